#pragma once
// The root of every facet the animator hands the document: a table of
// parameters reached by identifier or index, a table of property slots, a
// use count, and the drawing operations the tracks call each frame with the
// frame's RenderContext.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "animator/objects/Axis.h"
#include "interfaces/Interfaces.h"

namespace zvac {
class ZvRand15;
}

namespace animator {

class CAnimCamera;
class CAnimLight;

// One per object track, in track order: where the track's object stands and
// how loud it is. Camera functions that follow the music look at the record
// with the highest level.
struct TrackRecord {
  Vec3 position;
  int32_t level = 0;
};

// The record of one frame, handed through every track and object.
struct RenderContext {
  double aspect = 4.0 / 3.0;
  double time = 0.0;           // song position in beats (shifted by a clip's offset)
  double frameDuration = 0.0;  // seconds, the mean over the last frames
  double tempo = 0.0;
  int32_t width = 0, height = 0;
  // Copied from the drawing track: buffer address, buffer length, an unset
  // word, stereo, ring buffer.
  int32_t audioFeed[5] = {};
  CAnimCamera* camera = nullptr;
  CAnimLight* light = nullptr;
  TrackRecord* currentRecord = nullptr;
  TrackRecord* records = nullptr;
  int32_t recordCount = 0;
  float ambient[4] = {};
  float diffuse[4] = {};
  // The module's own generator, for random motion; never null in a frame.
  zvac::ZvRand15* random = nullptr;
};

class CAnimArrangeObj : public quillet::IArrangeObj {
 public:
  using Getter = std::function<void(quillet::UNIPARAM&)>;
  using Setter = std::function<void(const quillet::UNIPARAM&)>;
  using SlotGetter = std::function<quillet::IPropertyObj*()>;
  using SlotSetter = std::function<void(quillet::IPropertyObj*)>;

  CAnimArrangeObj() = default;
  CAnimArrangeObj(const CAnimArrangeObj&) = delete;
  CAnimArrangeObj& operator=(const CAnimArrangeObj&) = delete;
  ~CAnimArrangeObj() override = default;

  // IParamObj
  int GetParamCnt() override { return static_cast<int>(m_params.size()); }
  void GetParamGUID(int index, quillet::ZVGUID& id) override;
  void GetParam(const quillet::ZVGUID& id, quillet::UNIPARAM& value) override;
  void GetParamByIndex(int index, quillet::UNIPARAM& value) override;
  quillet::PARAMTYPE GetParamType(int index) override;
  const char* GetParamDescr(int index) override;
  void Realize() override {}
  void SetOwner(void*) override {}
  void SetParam(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) override;
  void SetParamByIndex(int index, const quillet::UNIPARAM& value) override;

  // IArrangeObj
  void GetModuleGUID(quillet::ZVGUID& id) override;
  std::intptr_t AddRef() override { return ++m_uses; }
  void* GetChildPos(int) override { return nullptr; }
  int GetChildPosCnt() override { return 0; }
  double GetLength(void*) override { return 0.0; }
  double GetTotalLength() override { return 0.0; }
  double GetPosition(void*) override { return 0.0; }
  double GetOffset(void*) override { return 0.0; }
  quillet::IPropertyObj* ModuleSpecific23(const quillet::ZVGUID& slot) override;
  quillet::IPropertyObj* ModuleSpecific24(int index) override;
  int GetPropertySlotCnt() override { return static_cast<int>(m_slots.size()); }
  const char* ModuleSpecific26(const quillet::ZVGUID& slot) override;
  void GetPropertySlotGUID(int index, quillet::ZVGUID& slot) override;
  void* InsertArrangeObj(IArrangeObj*, double, double, double) override { return nullptr; }
  void MoveArrangeObj(void*, double, double, double) override {}
  void* MoveArrangeObjToOther(void* handle, IArrangeObj*, double) override { return handle; }
  int ArrangeObjDropable(const quillet::ZVGUID&) override { return 0; }
  int AcceptsPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) override;
  int Release() override;
  void RemoveArrangeObj(void*) override {}
  // A null object leaves the slot as it was.
  void SetPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) override;

  // The animator's own operations, called by the tracks.
  virtual void SetPropertyObjByIndex(int index, quillet::IPropertyObj* obj);
  // The object's clip became the current clip of its track.
  virtual void Activate(RenderContext&) {}
  // Playback stopped, or another clip took over.
  virtual void Stop() {}
  // First pass of a frame.
  virtual void Draw(RenderContext& context) = 0;
  // Second pass of a frame.
  virtual void DrawSecond(RenderContext&) {}

  std::intptr_t UseCount() const { return m_uses; }

 protected:
  void AddParam(quillet::PARAMTYPE type, const char* name, const quillet::ZVGUID& id, Getter getter,
                Setter setter);
  void AddPropertySlot(const char* description, const quillet::ZVGUID& id, SlotGetter getter,
                       SlotSetter setter);
  void SetPropertySlotDescr(int index, const std::string& description);
  // Finishes a clone: every parameter copied by index, then the clone
  // realized; slots are not copied. Null stays null.
  IArrangeObj* FinishClone(CAnimArrangeObj* clone);
  // The index of the first slot with that identifier, -1 when none.
  int FindSlotIndex(const quillet::ZVGUID& id) const;

 private:
  struct Param {
    quillet::PARAMTYPE type;
    std::string name;
    quillet::ZVGUID id;
    Getter get;
    Setter set;
  };
  struct Slot {
    std::string description;
    quillet::ZVGUID id;
    SlotGetter get;
    SlotSetter set;
  };
  const Param* FindParam(const quillet::ZVGUID& id) const;
  const Slot* FindSlot(const quillet::ZVGUID& id) const;

  std::intptr_t m_uses = 0;
  std::vector<Param> m_params;
  std::vector<Slot> m_slots;
};

}  // namespace animator
