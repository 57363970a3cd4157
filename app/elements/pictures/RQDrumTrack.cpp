/*
 * Implements a scene rectangle that loads up to ten pictures but paints none, sends its command to
 * the application when clicked and then opens an optional context menu. CreateElement must run
 * first. It stores the interface bridge that both the pictures and PushMe use, builds the pictures
 * from the bitmap collection, and makes a menu for each "CONTEXTMENU" special. The mouse checks
 * only hit-test. UnloadAll tears down the menu, the pictures and the bridge before the base
 * element unloads.
 */
#include "elements/pictures/RQDrumTrack.h"

#include <utility>

#include "elements/lists/RQContextMenu.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"

namespace korvan {

RQDrumTrack::RQDrumTrack(MenuMaker maker) : m_maker(std::move(maker)) {
  // An empty maker is replaced here, so creating a menu never calls an empty std::function.
  if (!m_maker) m_maker = [] { return std::make_unique<RQContextMenu>(); };
}

RQDrumTrack::~RQDrumTrack() = default;

void RQDrumTrack::CreateElement(const RQTransferbutton& transferButton,
                                KeyedList<RQTransferBitmap*>* BMPC,
                                KeyedList<RQTransferbutton*>* buttoncoll,
                                RQPersistanceMaster2* PersistanceMaster,
                                RQSourceMaster* sourcemaster, RQToolBox2* toolobject,
                                RQInterface* interfaceobject, int32_t elementindex) {
  // This is set before the pictures are made, because MakePicture hands m_bridge to each bitmap.
  m_bridge = interfaceobject;
  RQCommon::CreateElement(transferButton, BMPC, buttoncoll, PersistanceMaster, sourcemaster,
                          toolobject, interfaceobject, elementindex);
  MakePicture(kActive, transferButton.Active, BMPC, toolobject);
  MakePicture(kInvisible, transferButton.Invisible, BMPC, toolobject);
  MakePicture(kActiveRollover, transferButton.ActiveRollover, BMPC, toolobject);
  MakePicture(kPassive, transferButton.Passive, BMPC, toolobject);
  MakePicture(kPassiveRollover, transferButton.PassiveRollover, BMPC, toolobject);
  // The copy uses the passive picture's name, so it exists only when a rollover picture and a
  // passive picture are both named.
  if (!transferButton.ActiveRollover.empty() || !transferButton.PassiveRollover.empty())
    MakePicture(kPassiveCopy, transferButton.Passive, BMPC, toolobject);
  MakePicture(kResizeP, transferButton.ResizePattern_P, BMPC, toolobject);
  MakePicture(kResizeA, transferButton.ResizePattern_A, BMPC, toolobject);
  MakePicture(kResizePR, transferButton.ResizePattern_PR, BMPC, toolobject);
  MakePicture(kResizeAR, transferButton.ResizePattern_AR, BMPC, toolobject);
  BStatus = CF::ParseStateWord(transferButton.state);

  // Specials are numbered from 1. Each "CONTEXTMENU" special makes a new menu that replaces any
  // earlier one, so the last such special wins. Its value is the key of the menu's description in
  // buttoncoll.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    if (!EqualsText(name, "CONTEXTMENU")) continue;
    // A name without a description still gives a menu, one without entries.
    m_menu = m_maker();
    RQTransferbutton* const* description =
        buttoncoll != nullptr ? buttoncoll->Find(value) : nullptr;
    // A maker that returns nullptr leaves the element without a menu. A missing description leaves
    // a menu with no entries.
    if (m_menu && description != nullptr && *description != nullptr)
      m_menu->CreateElement(**description, this, m_bridge);
  }
}

void RQDrumTrack::MakePicture(Picture slot, const std::string& name,
                              KeyedList<RQTransferBitmap*>* BMPC, RQToolBox2* tool) {
  // A missing name, collection or description leaves the slot empty and reports no error.
  if (name.empty() || BMPC == nullptr) return;
  RQTransferBitmap* const* description = BMPC->Find(name);
  if (description == nullptr || *description == nullptr) return;
  auto picture = std::make_unique<RQBitmap>();
  picture->CreateBitmap(**description, m_bridge, false, tool);
  m_pictures[slot] = std::move(picture);
}

bool RQDrumTrack::HitTest(int32_t x, int32_t y) const { return CF::InsideElement(*this, x, y); }

bool RQDrumTrack::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                bool itsme) {
  if (!HitTest(mausx, mausy)) return false;
  // The command goes out before the menu opens, and the menu is given (-1, -1) as its position.
  PushMe(true);
  if (m_menu) m_menu->ShowContext(-1, -1);
  return true;
}

bool RQDrumTrack::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return HitTest(mausx, mausy);
}

bool RQDrumTrack::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  return HitTest(mausx, mausy);
}

void RQDrumTrack::PushMe(bool DoCalls) {
  // When DoCalls is false, or when there is no bridge (before CreateElement or after UnloadAll),
  // nothing is sent.
  if (DoCalls && m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex(), "");
}

void RQDrumTrack::LoadGraphics(RQSourceMaster* sourcemaster) {
  // Only these five slots load their graphics; the other pictures are created but never loaded.
  for (const Picture slot : {kPassive, kResizeP, kResizeA, kResizePR, kResizeAR})
    if (m_pictures[slot]) m_pictures[slot]->LoadGraphics(sourcemaster, false);
}

void RQDrumTrack::UnloadAll() {
  // The menu is unloaded before it is destroyed. The bridge is cleared before the base unload, so
  // a later PushMe sends nothing.
  if (m_menu) m_menu->UnloadAll();
  m_menu.reset();
  for (auto& picture : m_pictures) {
    if (picture) picture->UnloadAll();
    picture.reset();
  }
  m_bridge = nullptr;
  RQCommon::UnloadAll();
}

}  // namespace korvan
