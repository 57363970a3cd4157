// The tracks of the arranger: one row of the track area each. Every track has
// a lane for its clips; the five sound tracks also carry the parameters of a
// mixer strip (level, volume, panorama, echo, chorus, reverb, solo, mute)
// that the document reads and sets, and report a user's change of a strip
// value to the document controller.
#pragma once

#include <atomic>
#include <cstdint>

#include "arranger/items/ArrangeItem.h"
#include "arranger/items/ClipLane.h"
#include "arranger/items/ItemAnimation.h"
#include "arranger/items/MixerPanel.h"
#include "gltoolkit/nodes/GLPicture.h"
#include "interfaces/ZvGuids.h"

namespace plivor {

class CTrackItem;

// The glow of a track at the play position: a back picture across the
// track's row, placed in the screen's play-line layer while the document
// arranger plays. The wave bands over a clip come with the clips.
class CTrackPlayGlow : public CArrangeItem {
 public:
  // Shared by every glow; the screen sets them from the constants.
  struct Settings {
    float backColour[3] = {1, 1, 1};
    float backAlpha = 0.5f;
    float backWidth = 16.0f;
    float waveWidth = 12.0f;
    bool added = false;
  };
  static Settings& Shared();

  // Takes the scene context of its root.
  bool OnCreate() override;
  // The back quad at the layer's play position over the glow's rows.
  void Render() override;
  bool IsBackground() override { return false; }
  bool IsClickTransparent() override { return true; }
  // The quad drawn last (world units).
  const CGLRect& GetBackRect() const { return m_backRect; }

  CTrackItem* m_owner = nullptr;

 private:
  CGLRect m_backRect;
};

class CTrackItem : public CArrangeItem {
 public:
  CTrackItem();
  // The glow leaves the play-line layer.
  ~CTrackItem() override;
  // In the document arranger the glow goes into the play-line layer at the
  // track's rect.
  bool OnCreate() override;
  void Detach() override;
  CTrackPlayGlow& GetPlayGlow() { return m_glow; }

  // The back quad over the row: the full rect, white at half alpha without
  // a description of the track's state; with one, its back picture's
  // vertical edges as fractions of the row and its texture and colour.
  virtual void UpdateBack();
  virtual float GetLevel() { return 0.0f; }
  virtual bool IsSoundTrack() { return true; }
  virtual bool IsActualMute() { return false; }
  virtual bool IsSoloed() { return false; }
  // The strip's buttons; none without a strip.
  virtual CGLButton* GetMuteButton() { return nullptr; }
  virtual CGLButton* GetSoloButton() { return nullptr; }
  // Set by the mixer panel's solo and mute sets.
  virtual void SetActualMute(bool on) {}
  // The mixer panel is being destroyed: no more calls to it.
  virtual void OnMixerPanelGone() {}
  // The key of the track's quick tip in the constants' "QuickTipps".
  virtual const char* GetQuickTipKey() { return "Track"; }

  bool GetQuickTip(CGLEffectStyle& style) override;
  // The back and the glow follow the track.
  void OnMoved(float dx, float dy) override;
  const CGLQuad& GetBackQuad() const { return m_back; }
  // A copy of the record runs from now.
  void StartFlash(const CItemAnimation& record);
  bool IsFlashing() const { return m_flashActive; }
  // Bit 0 ends a running flash. A track does not regather on a refresh.
  void Invalidate(int32_t flags) override {
    if (flags & 1) m_flashActive = false;
  }
  // The flash's progress (its end once it reaches 1), then the back.
  void Draw() override;
  // A track's parent is the track area, which has no document object.
  void* GetParentDocObject() override { return nullptr; }

 private:
  void RemoveGlow();

  CTrackPlayGlow m_glow;
  CGLQuad m_back;
  bool m_flashActive = false;
  CItemAnimation m_flash;
};

// A track whose lane spans its row.
class CLaneTrack : public CTrackItem {
 public:
  explicit CLaneTrack(int32_t laneKind) : m_lane(laneKind) {}
  ~CLaneTrack() override;
  bool OnCreate() override;
  CClipLane& GetLane() { return m_lane; }

  // The document's child operations on the track go to the lane.
  void ModuleSpecific15() override { m_lane.ModuleSpecific15(); }
  void* GetChildPos(int index) override { return m_lane.GetChildPos(index); }
  int GetChildPosCnt() override { return m_lane.GetChildPosCnt(); }
  double GetLength(void* handle) override { return m_lane.GetLength(handle); }
  double GetTotalLength() override { return m_lane.GetTotalLength(); }
  double GetPosition(void* handle) override { return m_lane.GetPosition(handle); }
  double GetOffset(void* handle) override { return m_lane.GetOffset(handle); }
  void* InsertArrangeObj(quillet::IArrangeObj* child, double position, double length,
                         double offset) override {
    return m_lane.InsertArrangeObj(child, position, length, offset);
  }
  void MoveArrangeObj(void* handle, double position, double length, double offset) override {
    m_lane.MoveArrangeObj(handle, position, length, offset);
  }
  void* MoveArrangeObjToOther(void* handle, quillet::IArrangeObj* newParent,
                              double position) override {
    return m_lane.MoveArrangeObjToOther(handle, newParent, position);
  }
  void RemoveArrangeObj(void* handle) override { m_lane.RemoveArrangeObj(handle); }

 private:
  CClipLane m_lane;
};

class CMixerTrackItem : public CLaneTrack, public IGLValueReceiver {
 public:
  // The parameter entries, in table order.
  enum Param {
    kVU,
    kVolume,
    kPanorama,
    kEcho,
    kChorus,
    kReverb,
    kSoloState,
    kMuteState,
    kActualMute,
    kParamCount
  };

  explicit CMixerTrackItem(int32_t laneKind) : CLaneTrack(laneKind) {}
  // The buttons leave the mixer panel, the track its sets.
  ~CMixerTrackItem() override;

  // In the document arranger: the strip's controls and buttons configured
  // from the constants' "Mixer" section; the controls report to the track,
  // the buttons to the mixer panel.
  void OnContextSet() override;
  // In the document arranger the strip is placed in the mixer panel and the
  // track joins the panel's sets.
  bool OnCreate() override;
  void Detach() override;
  // The strip follows the track.
  void OnMoved(float dx, float dy) override;
  CGLButton* GetMuteButton() override { return &m_muteButton; }
  CGLButton* GetSoloButton() override { return &m_soloButton; }
  void SetActualMute(bool on) override { m_actualMute = on; }
  void OnMixerPanelGone() override;

  const CItemParamTable& GetParamTable() override;
  void GetParamByIndex(int index, quillet::UNIPARAM& value) override;
  // From the document: the strip follows, nothing goes back.
  void SetParamByIndex(int index, const quillet::UNIPARAM& value) override;

  // A strip value the user changed (volume to reverb): held inside the
  // control's range, kept and sent to the document controller through the
  // root. A value that is no number is dropped.
  void OnStripValueChanged(Param param, double value);
  // A strip control moved by the user; its identifier is its parameter.
  void OnValueChanged(CGLValue* sender, int32_t identifier, float value) override;
  void OnRangeChanged(CGLValue*, int32_t, float, float) override {}
  // The control of a strip parameter (volume to reverb); null for others.
  CStripControl* GetStripControl(Param param);

  float GetLevel() override { return m_levelSource ? m_levelSource->load() : m_ownLevel.load(); }
  bool IsActualMute() override { return m_actualMute; }
  bool IsSoloed() override { return m_soloButton.GetState() == 1; }
  double GetStripValue(Param param) const;

 private:
  void LeavePanel();
  void LayoutStrip();

  std::atomic<float>* m_levelSource = nullptr;  // null: the own level
  std::atomic<float> m_ownLevel{1.0f};
  double m_values[kParamCount] = {};
  static constexpr int kStripControls = kReverb - kVolume + 1;
  CStripControl m_controls[kStripControls];
  CStripButton m_soloButton{this, CStripButton::kSolo};
  CStripButton m_muteButton{this, CStripButton::kMute};
  // The controls' and buttons' rects from the constants, in world units,
  // relative to the track's corner in the panel.
  CGLRect m_controlRects[kStripControls];
  bool m_written[kStripControls] = {};  // the document set the value
  CGLRect m_soloRect, m_muteRect;
  CMixerPanel* m_panel = nullptr;  // while the track is in its sets
  bool m_actualMute = false;
};

// One class per track type: its identifier, quick tip key and lane kind.
template <const quillet::ZVGUID& Type, class Base, int32_t LaneKind>
class CTrackOfType : public Base {
 public:
  explicit CTrackOfType(const char* tipKey) : Base(LaneKind), m_tipKey(tipKey) {}
  void GetGUID(quillet::ZVGUID& id) override { id = Type; }
  const char* GetQuickTipKey() override { return m_tipKey; }

 protected:
  const char* m_tipKey;
};

class CAudioTrackItem : public CTrackOfType<quillet::GUID_AudioTrack, CMixerTrackItem, 256> {
 public:
  CAudioTrackItem() : CTrackOfType("AudioTrack") {}
  CArrangeItem* CreateNew() override { return new CAudioTrackItem; }
};
class CDrumTrackItem : public CTrackOfType<quillet::GUID_DrumTrack, CMixerTrackItem, 8192> {
 public:
  CDrumTrackItem() : CTrackOfType("DrumTrack") {}
  CArrangeItem* CreateNew() override { return new CDrumTrackItem; }
};
class CChordTrackItem : public CTrackOfType<quillet::GUID_ChordTrack, CMixerTrackItem, 2048> {
 public:
  CChordTrackItem() : CTrackOfType("ChordTrack") {}
  CArrangeItem* CreateNew() override { return new CChordTrackItem; }
};
class CBassTrackItem : public CTrackOfType<quillet::GUID_BassTrack, CMixerTrackItem, 16384> {
 public:
  CBassTrackItem() : CTrackOfType("BassTrack") {}
  CArrangeItem* CreateNew() override { return new CBassTrackItem; }
};
class CHyperTrackItem : public CTrackOfType<quillet::GUID_HyperTrack, CMixerTrackItem, 4096> {
 public:
  CHyperTrackItem() : CTrackOfType("HyperTrack") {}
  CArrangeItem* CreateNew() override { return new CHyperTrackItem; }
};
class CAnimBackTrackItem : public CTrackOfType<quillet::GUID_AnimBackTrack, CLaneTrack, 1024> {
 public:
  CAnimBackTrackItem() : CTrackOfType("AnimBackTrack") {}
  CArrangeItem* CreateNew() override { return new CAnimBackTrackItem; }
  bool IsSoundTrack() override { return false; }
};
class CAnimObjTrackItem : public CTrackOfType<quillet::GUID_AnimObjTrack, CLaneTrack, 512> {
 public:
  CAnimObjTrackItem() : CTrackOfType("AnimObjTrack") {}
  CArrangeItem* CreateNew() override { return new CAnimObjTrackItem; }
  bool IsSoundTrack() override { return false; }
};

}  // namespace plivor
