#pragma once
// The animator's tracks: object tracks carry clips of the foreground
// objects, the background track clips of the background objects and the
// scene's own camera and light. Each frame a track draws the clip under the
// song time in two passes.
#include <cstdint>

#include "animator/AnimArrangeObj.h"
#include "animator/CameraLight.h"

namespace animator {

struct ClipNode {
  quillet::IArrangeObj* object = nullptr;  // owned by the document
  CAnimArrangeObj* drawn = nullptr;        // the same object, null for a foreign one
  double start = 0.0, length = 0.0, offset = 0.0;
  ClipNode* prev = nullptr;
  ClipNode* next = nullptr;
};

class CAnimTrack : public CAnimArrangeObj {
 public:
  CAnimTrack();
  ~CAnimTrack() override;

  // IParamObj / IArrangeObj
  std::intptr_t AddRef() override { return 0; }
  IArrangeObj* Clone() override { return nullptr; }
  void ModuleSpecific15() override { EmptyChildren(); }
  IArrangeObj* ModuleSpecific16(void* handle) override;
  void* GetChildPos(int index) override;
  int GetChildPosCnt() override { return m_count; }
  double GetLength(void* handle) override;
  double GetTotalLength() override;
  double GetPosition(void* handle) override;
  double GetOffset(void* handle) override;
  void* InsertArrangeObj(IArrangeObj* child, double position, double length,
                         double offset) override;
  void MoveArrangeObj(void* handle, double position, double length, double offset) override;
  void* MoveArrangeObjToOther(void* handle, IArrangeObj* newParent, double position) override;
  int ArrangeObjDropable(const quillet::ZVGUID& type) override;
  int ModuleSpecific32(IArrangeObj* obj) override;
  int AcceptsPropertyObj(const quillet::ZVGUID&, quillet::IPropertyObj*) override { return 0; }
  int Release() override { return 1; }
  void RemoveArrangeObj(void* handle) override;
  void Draw(RenderContext&) override {}

  // Frees every clip; the track is empty and nothing is current.
  void EmptyChildren();
  // Follows the time: the clip under it becomes current; the active clip
  // stays only while it is still the one under the time.
  void TimeIs(double time);
  void FirstPass(RenderContext& context);
  void SecondPass(RenderContext& context);
  // Tells the active clip's object that playback stopped.
  void StopObject();

  // Drawing of one object, per track type.
  virtual bool Accepts(const quillet::ZVGUID& type) const = 0;
  virtual void PreviewFirst(CAnimArrangeObj* object, RenderContext& context) = 0;
  virtual void PreviewSecond(CAnimArrangeObj* object, RenderContext& context) = 0;
  virtual void DrawClip(CAnimArrangeObj* object, RenderContext& context) = 0;
  virtual void ActivateClip(CAnimArrangeObj* object, RenderContext& context) = 0;
  virtual void DrawClipSecond(CAnimArrangeObj* object, RenderContext& context) = 0;
  virtual void DrawEmpty(RenderContext&) {}

  int32_t TrackIndex() const { return m_trackIndex; }
  void SetTrackIndex(int32_t index) { m_trackIndex = index; }
  const ClipNode* CurrentClip() const { return m_current; }
  // The time of the last TimeIs.
  double StoredTime() const { return m_time; }
  const ClipNode* ActiveClip() const { return m_active; }
  double Scale() const { return m_scale; }
  int32_t Muted() const { return m_mute; }

 protected:
  bool AcceptsObject(IArrangeObj* obj) const;

 private:
  ClipNode* NodeOf(void* handle) const;
  void Link(ClipNode* node);
  void Unlink(ClipNode* node);
  void CopyAudioFeed(RenderContext& context) const;

  double m_time = 0.0;
  ClipNode* m_first = nullptr;
  ClipNode* m_last = nullptr;
  int32_t m_count = 0;
  int32_t m_mute = 0;
  ClipNode* m_current = nullptr;
  ClipNode* m_active = nullptr;
  void* m_bufferAddress = nullptr;
  int32_t m_bufferLength = 0;
  int32_t m_unsetWord = 0;
  int32_t m_stereo = 0;
  int32_t m_ringBuffer = 0;
  double m_scale = 1.0;
  int32_t m_trackIndex = 0;
};

class CAnimObjTrack : public CAnimTrack {
 public:
  void GetGUID(quillet::ZVGUID& id) override;
  bool Accepts(const quillet::ZVGUID& type) const override;
  void PreviewFirst(CAnimArrangeObj* object, RenderContext& context) override;
  void PreviewSecond(CAnimArrangeObj* object, RenderContext& context) override;
  void DrawClip(CAnimArrangeObj* object, RenderContext& context) override;
  void ActivateClip(CAnimArrangeObj* object, RenderContext& context) override;
  void DrawClipSecond(CAnimArrangeObj* object, RenderContext& context) override;
};

class CAnimBackTrack : public CAnimTrack {
 public:
  CAnimBackTrack();
  void GetGUID(quillet::ZVGUID& id) override;
  bool Accepts(const quillet::ZVGUID& type) const override;
  void PreviewFirst(CAnimArrangeObj* object, RenderContext& context) override;
  void PreviewSecond(CAnimArrangeObj* object, RenderContext& context) override;
  void DrawClip(CAnimArrangeObj* object, RenderContext& context) override;
  void ActivateClip(CAnimArrangeObj* object, RenderContext& context) override;
  void DrawClipSecond(CAnimArrangeObj* object, RenderContext& context) override;
  void DrawEmpty(RenderContext& context) override;

  CAnimCamera& EmptyCamera() { return m_emptyCamera; }
  CAnimLight& EmptyLight() { return m_emptyLight; }
  CAnimCamera& ClipCamera() { return m_clipCamera; }
  CAnimLight& ClipLight() { return m_clipLight; }

 private:
  CAnimCamera m_emptyCamera;
  CAnimLight m_emptyLight;
  CAnimCamera m_clipCamera;
  CAnimLight m_clipLight;
};

}  // namespace animator
