/*
 * Serves the clip's single slot, accepting only sample objects and holding them as a SamplePlayer
 * under the event lock.
 */
#include "sound/WaveClipSound.h"

#include "interfaces/ZvGuids.h"

namespace vandrel {

void WaveClipSound::GetPropertySlotGUID(int, quillet::ZVGUID& slot) {
  slot = quillet::GUID_WaveClipSlot;
}

int WaveClipSound::AcceptsPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) {
  if (slot != quillet::GUID_WaveClipSlot || obj == nullptr) return 0;
  quillet::ZVGUID type;
  obj->GetGUID(type);
  // SamplePlayer reports GUID_SampleWave, so it is accepted here.
  return type == quillet::GUID_SampleWave || type == quillet::GUID_PxdSample ? 1 : 0;
}

void WaveClipSound::SetPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) {
  if (slot == quillet::GUID_WaveClipSlot) SetPropertyObjAt(0, obj);
}

void WaveClipSound::SetPropertyObjAt(int, quillet::IPropertyObj* obj) {
  // The dynamic_cast gives null for anything that is not a SamplePlayer, which leaves the slot
  // empty.
  Locked([&] { m_player = dynamic_cast<SamplePlayer*>(obj); });
}

}  // namespace vandrel
