/*
 * The clip's one slot accepts only sample-wave or pxd-sample property objects; both setter routes
 * attach the player under the lock.
 */
#include "WaveClipSound.h"

#include "ZvGuids.h"

// Every index names that same slot.
void WaveClipSound::GetPropertySlotGUID(int, ZVGUID& slot) { slot = GUID_WaveClipSlot; }

int WaveClipSound::AcceptsPropertyObj(const ZVGUID& slot, IPropertyObj* obj) {
  if (slot != GUID_WaveClipSlot || obj == nullptr)
    return 0;
  ZVGUID type;
  obj->GetGUID(type);
  return type == GUID_SampleWave || type == GUID_PxdSample ? 1 : 0;
}

void WaveClipSound::SetPropertyObj(const ZVGUID& slot, IPropertyObj* obj) {
  if (slot == GUID_WaveClipSlot)
    SetPropertyObjAt(0, obj);
}

void WaveClipSound::SetPropertyObjAt(int, IPropertyObj* obj) {
  Locked([&] { player_ = dynamic_cast<SamplePlayer*>(obj); });
}
