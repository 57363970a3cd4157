#pragma once
#include "sound/SampleFile.h"
#include "sound/SoundObject.h"

namespace vandrel {

// A sound object with one property slot, "Wave played by clip", that holds
// a sample player. It does not own the player. Each kind of clip derives
// from it with its own type.
class WaveClipSound : public SoundObject {
 public:
  quillet::IPropertyObj* ModuleSpecific23(const quillet::ZVGUID&) override { return m_player; }
  quillet::IPropertyObj* ModuleSpecific24(int) override { return m_player; }
  int GetPropertySlotCnt() override { return 1; }
  const char* ModuleSpecific26(const quillet::ZVGUID&) override { return "Wave played by clip"; }
  void GetPropertySlotGUID(int index, quillet::ZVGUID& slot) override;
  int AcceptsPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) override;
  void SetPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) override;
  // Attaches the sample player behind obj; null (or an object that is no
  // sample player) leaves the slot empty.
  void SetPropertyObjAt(int index, quillet::IPropertyObj* obj) override;

  SamplePlayer* GetPlayer() const { return m_player; }

 protected:
  WaveClipSound() = default;
  // The copy rule: no player; the document assigns the copy's slots itself.
  WaveClipSound(const WaveClipSound& source) : SoundObject(source) {}

 private:
  SamplePlayer* m_player = nullptr;
};

}  // namespace vandrel
