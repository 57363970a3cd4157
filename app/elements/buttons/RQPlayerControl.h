// The transport button group: record, play, stop and loop kept consistent.
// Its members (specials RECORD, FIRSTPOSITION, REWIND, PLAY, STOP, FORWARD,
// LASTPOSITION, LOOP, PAUSE in slots 1 to 9) report each push; the group
// then pushes other members as a click would. It draws nothing and sends
// nothing itself.
#pragma once

#include <array>
#include <cstdint>

#include "elements/pictures/RQCoordinator.h"
#include "foundation/elementbridge/ElementFamilies.h"

namespace korvan {

class ISkinEngine;
class RQButton;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQTransferBitmap;
class RQTransferbutton;

class RQPlayerControl : public RQCoordinator, public PlayerGroupFamily {
 public:
  enum Slot {
    kRecord = 1,
    kFirstPosition,
    kRewind,
    kPlay,
    kStop,
    kForward,
    kLastPosition,
    kLoop,
    kPause
  };
  // Pushes nested deeper than this run no further rules: members whose
  // pushes never change their state would push each other without end.
  static constexpr int32_t kMaxNesting = 16;

  RQPlayerControl() = default;

  // Finds the members (described before the group) by name through the
  // engine and registers with each.
  void CreateElement(const RQTransferbutton& description, KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQInterface* interfaceobject, ISkinEngine* caller);
  // A member reports its push (after its new state, before its command).
  void Memberpushed(int32_t memberindex) override;
  void ResetMe() override;
  // No step length is ever set: the playhead does not move.
  void PlayMe() override {}
  void UnloadAll() override;

  // Slot 1 to 9; nullptr for an empty slot or an index outside.
  RQButton* Member(int32_t slot) const;

 private:
  bool Active(int32_t slot) const;
  bool Passive(int32_t slot) const;
  void Push(int32_t slot);

  std::array<RQButton*, 10> m_members{};
  std::array<bool, 10> m_present{};
  int32_t m_actualMember = 0;
  int32_t m_nesting = 0;
};

}  // namespace korvan
