#pragma once
#include "sound/SampleFile.h"
#include "sound/SoundObject.h"

// A sound object with one property slot, "Wave played by clip", that holds
// a sample player. It does not own the player. Each kind of clip derives
// from it with its own type.
class WaveClipSound : public SoundObject {
public:
  IPropertyObj* ModuleSpecific23(const ZVGUID&) override { return player_; }
  IPropertyObj* ModuleSpecific24(int) override { return player_; }
  int GetPropertySlotCnt() override { return 1; }
  const char* ModuleSpecific26(const ZVGUID&) override { return "Wave played by clip"; }
  void GetPropertySlotGUID(int index, ZVGUID& slot) override;
  int AcceptsPropertyObj(const ZVGUID& slot, IPropertyObj* obj) override;
  void SetPropertyObj(const ZVGUID& slot, IPropertyObj* obj) override;
  // Attaches the sample player behind obj; null (or an object that is no
  // sample player) leaves the slot empty.
  void SetPropertyObjAt(int index, IPropertyObj* obj) override;

  SamplePlayer* GetPlayer() const { return player_; }

protected:
  WaveClipSound() = default;
  // The copy rule: no player; the document assigns the copy's slots itself.
  WaveClipSound(const WaveClipSound& source) : SoundObject(source) {}

private:
  SamplePlayer* player_ = nullptr;
};
