/*
 * Builds an element from a description record: CreateElement copies up to five state pictures and
 * the shortcuts, and Paint draws the picture whose slot matches the current state number onto the
 * canvas given by SetLeinwand. Nothing is drawn until a canvas is set, and the pictures need
 * LoadGraphics before they can paint. UnloadAll releases the pictures and clears every held
 * pointer.
 */
#include "skin/elementops/StandInElement.h"

#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "skindb/RQTransferRecords.h"

namespace korvan {

StandInElement::StandInElement() = default;
StandInElement::~StandInElement() = default;

void StandInElement::CreateElement(const std::string& letters, const ElementArguments& arguments) {
  // The letters and the created flag are set before the description check, so an element without a
  // description still counts as created and has no pictures.
  m_letters = letters;
  m_created = true;
  const ElementArguments a = arguments.Only(letters);
  if (a.D == nullptr) return;
  const RQTransferbutton& description = *a.D;
  RQCommon::CreateElement(description, a.B, a.E, a.P, a.S, a.T, a.I, a.X);
  m_bridge = a.I;
  m_openListColl = a.L;
  BStatus = CF::ParseStateWord(description.state);

  if (a.B != nullptr) {
    // Slot order matches the state numbers Paint uses as indexes; an empty name, or a name absent
    // from a.B, leaves that slot empty.
    const std::string* names[] = {&description.Passive, &description.PassiveRollover,
                                  &description.Active, &description.ActiveRollover,
                                  &description.Invisible};
    for (size_t state = 0; state < m_pictures.size(); ++state) {
      if (names[state]->empty()) continue;
      RQTransferBitmap* const* picture = a.B->Find(*names[state]);
      if (picture == nullptr || *picture == nullptr) continue;
      m_pictures[state] = std::make_unique<RQBitmap>();
      m_pictures[state]->CreateBitmap(**picture, a.I, false, a.T);
    }
  }

  if (m_bridge != nullptr) {
    const int32_t sceneIndex = m_bridge->GetSceneIndex(scene);
    // Shortcuts are numbered from 1 to ShortcutCount(), each registered under this element's scene
    // index.
    for (int32_t i = 1; i <= ShortcutCount(); ++i) {
      const auto [message, keys] = Shortcut(i);
      m_bridge->SetShorcut(sceneIndex, ElementIndex(), message, keys);
    }
  }
}

void StandInElement::SetLeinwand(platform::gfx::Surface* F) {
  RQCommon::SetLeinwand(F);
  m_canvas = F;
}

void StandInElement::LoadGraphics(RQSourceMaster* sourcemaster) {
  for (auto& picture : m_pictures) {
    if (picture) picture->LoadGraphics(sourcemaster, false);
  }
}

void StandInElement::Paint() {
  // The counter rises on every call, including calls that draw nothing.
  ++m_paints;
  if (m_canvas == nullptr || BStatus < 0 || size_t(BStatus) >= m_pictures.size()) return;
  if (RQBitmap* picture = m_pictures[size_t(BStatus)].get()) {
    picture->Paint(m_canvas, *this, 0, 0, true, true);
  }
}

void StandInElement::SetElementState(int32_t elementState, bool Paintforceflag, bool fromfade) {
  const bool changed = BStatus != elementState;
  BStatus = elementState;
  // An unchanged state repaints only when forced.
  if (changed || Paintforceflag) Paint();
}

void StandInElement::SetElementVisible(bool visiblestate) {
  // Showing an element that is not invisible, or hiding one that already is, does nothing.
  if (!visiblestate && BStatus != ElementState::Invisible) {
    SetElementState(ElementState::Invisible);
  } else if (visiblestate && BStatus == ElementState::Invisible) {
    SetElementState(ElementState::Passive);
  }
}

bool StandInElement::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return CF::InsideElement(*this, mausx, mausy);
}

std::any StandInElement::UniversalObjectBefehl(const std::string& FunctionName,
                                               const EventArgs& values) {
  if (EqualsText(FunctionName, "CloseList")) {
    // Handled here and not passed to RQCommon; the key removed is the element's index as decimal
    // text.
    if (m_openListColl != nullptr) m_openListColl->Remove(std::to_string(ElementIndex()));
    return {};
  }
  return RQCommon::UniversalObjectBefehl(FunctionName, values);
}

void StandInElement::UnloadAll() {
  RQCommon::UnloadAll();
  for (auto& picture : m_pictures) {
    if (picture) picture->UnloadAll();
    picture.reset();
  }
  // Cleared after the pictures are freed, so a later Paint returns at the canvas check.
  m_bridge = nullptr;
  m_canvas = nullptr;
  m_fadeColl = nullptr;
  m_openListColl = nullptr;
  m_listScroller = nullptr;
}

}  // namespace korvan
