#include "elements/pictures/RQTrackwindow.h"

#include "elements/lists/RQContextMenu.h"
#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "skindb/RQTransferRecords.h"

namespace korvan {

namespace {

// The picture names of the description, in the order of m_pictures.
constexpr std::string RQTransferbutton::*kTrackPictures[] = {
    &RQTransferbutton::Active,          &RQTransferbutton::Invisible,
    &RQTransferbutton::ActiveRollover,  &RQTransferbutton::Passive,
    &RQTransferbutton::PassiveRollover, &RQTransferbutton::ResizePattern_P,
    &RQTransferbutton::ResizePattern_A, &RQTransferbutton::ResizePattern_PR,
    &RQTransferbutton::ResizePattern_AR};
constexpr size_t kTrackPassive = 3;
constexpr size_t kTrackFirstPattern = 5;

}  // namespace

RQTrackwindow::RQTrackwindow(ContextFormMaker maker) : m_maker(std::move(maker)) {
  MAUSDOWNEVENT = false;
}

RQTrackwindow::~RQTrackwindow() { RQTrackwindow::UnloadAll(); }

void RQTrackwindow::CreateElement(const RQTransferbutton& transferButton,
                                  KeyedList<RQTransferBitmap*>* bitmapcoll,
                                  KeyedList<RQTransferbutton*>* buttoncoll,
                                  RQPersistanceMaster2* PersistanceMaster,
                                  RQSourceMaster* sourcemaster, RQToolBox2* toolobject,
                                  RQInterface* interfaceobject, int32_t elementindex) {
  m_bridge = interfaceobject;
  // Keeps the parts, copies the description, its shortcuts and specials.
  RQCommon::CreateElement(transferButton, bitmapcoll, buttoncoll, PersistanceMaster, sourcemaster,
                          toolobject, interfaceobject, elementindex);
  for (size_t i = 0; i < m_pictures.size(); ++i) {
    const std::string& name = transferButton.*kTrackPictures[i];
    if (name.empty() || bitmapcoll == nullptr) continue;
    RQTransferBitmap* const* description = bitmapcoll->Find(name);
    if (description == nullptr || *description == nullptr) continue;
    bool made = false;
    CF::CreateRQBitmap(made, m_pictures[i], **description, false);
  }
  BStatus = CF::ParseStateWord(transferButton.state);
  // A second menu special replaces the first menu; a name without a
  // description leaves an empty menu.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    if (!EqualsText(name, "CONTEXTMENU")) continue;
    if (m_menu) m_menu->UnloadAll();
    m_menu = std::make_unique<RQContextMenu>(m_maker);
    RQTransferbutton* const* description =
        buttoncoll != nullptr ? buttoncoll->Find(value) : nullptr;
    if (description != nullptr && *description != nullptr)
      m_menu->CreateElement(**description, this, m_bridge);
  }
}

int32_t RQTrackwindow::GetMemDC(const std::string& picture) {
  const RQBitmap* passive = m_pictures[kTrackPassive].get();
  if (!EqualsText(picture, "passive") || passive == nullptr || !passive->loaded) return 0;
  return passive->memdc;
}

int32_t RQTrackwindow::GetMemDCHeight(const std::string& picture) {
  const RQBitmap* passive = m_pictures[kTrackPassive].get();
  if (!EqualsText(picture, "passive") || passive == nullptr || !passive->loaded) return 0;
  return passive->memTop;
}

void RQTrackwindow::LoadGraphics(RQSourceMaster* sourcemaster) {
  if (m_pictures[kTrackPassive]) m_pictures[kTrackPassive]->LoadGraphics(sourcemaster, false);
  for (size_t i = kTrackFirstPattern; i < m_pictures.size(); ++i) {
    if (m_pictures[i]) m_pictures[i]->LoadGraphics(sourcemaster, false);
  }
}

bool RQTrackwindow::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                  bool itsme) {
  if (!CF::InsideElement(*this, mausx, mausy)) return false;
  PushMe(true);
  if (m_menu) m_menu->ShowContext(-1, -1);
  return true;
}

bool RQTrackwindow::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  return CF::InsideElement(*this, mausx, mausy);
}

bool RQTrackwindow::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return CF::InsideElement(*this, mausx, mausy);
}

void RQTrackwindow::PushMe(bool DoCalls) {
  if (DoCalls && m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex(), "");
}

void RQTrackwindow::UnloadAll() {
  if (m_menu) {
    m_menu->UnloadAll();
    m_menu.reset();
  }
  RQCommon::UnloadAll();
  for (auto& picture : m_pictures) {
    if (!picture) continue;
    picture->UnloadAll();
    picture.reset();
  }
  m_bridge = nullptr;
}

}  // namespace korvan
