// The radio group: up to 99 buttons (specials "member01" on, up to the first
// gap) of which one is the choice; the member that becomes active paints the
// previous choice passive. A "MASTER" button is switched on, loud, at the
// user's first pick. The group draws nothing and sends nothing itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "elements/pictures/RQCoordinator.h"
#include "foundation/elementbridge/ElementFamilies.h"

namespace korvan {

class ISkinEngine;
class RQButton;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQTransferBitmap;
class RQTransferbutton;

class RQRADIOGROUP : public RQCoordinator, public RadioGroupFamily {
 public:
  RQRADIOGROUP();

  // Finds the members (described before the group) by name through the
  // engine and registers with each; the first is the choice when none is
  // active.
  void CreateElement(const RQTransferbutton& description, KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     ISkinEngine* caller);
  // A member reports itself as the new choice.
  void Memberpushed(int32_t memberindex, bool loud) override;
  // Paints the choice passive, silently; the choice stays.
  void ResetMe() override;
  // No step length is ever set: the playhead does not move.
  void PlayMe() override {}
  void UnloadAll() override;

  int32_t MemberCount() const { return m_memberCount; }
  int32_t ActualMember() const { return m_actualMember; }
  // Slot 1 to MemberCount (and the master's slot after them); nullptr for an
  // empty slot or an index outside.
  RQButton* Member(int32_t index) const;

 private:
  // A member no longer chosen, painted passive silently unless hidden.
  static void PaintPassive(RQButton* member);

  std::vector<RQButton*> m_members;  // slot 0 stays empty
  int32_t m_memberCount = 0;
  int32_t m_actualMember = 0;
  RQButton* m_master = nullptr;
  bool m_masterPresent = false;
};

}  // namespace korvan
