/*
 * The list box element loads its pictures, reads its switches from the specials and hands them
 * with the text settings to its list window (RQListBoxForm), which chooses and shows one list
 * control, List1. Every list operation goes through m_form->List1 and first checks that both the
 * window and the list exist, so once UnloadAll has run each one returns its empty value: 0, "" or
 * -1. Paint lays the window over the element's rectangle in the scene window. The window must be
 * set up by CreateElement before Paint, LoadGraphics or any list operation can do anything.
 */
#include "elements/lists/RQListBox.h"

#include "elements/lists/ListSupport.h"
#include "elements/lists/RQListBoxForm.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Surface.h"

namespace korvan {

RQListBox::RQListBox() { ActiveElement = false; }
RQListBox::~RQListBox() = default;

void RQListBox::CreateElement(const RQTransferbutton& transferButton,
                              KeyedList<RQTransferBitmap*>* bitmapcoll,
                              KeyedList<RQTransferbutton*>* buttoncoll,
                              RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                              RQToolBox2* toolobject, RQInterface* interfaceobject,
                              int32_t elementindex) {
  CreateBase(transferButton, buttoncoll, PersistanceMaster, toolobject, interfaceobject,
             elementindex);

  // The order of the names gives the slots of m_pictures: slot 0 is the invisible picture that
  // Paint draws, and slots 1 to 4 are the resize patterns P, A, PR and AR.
  const std::string* names[] = {&transferButton.Invisible, &transferButton.ResizePattern_P,
                                &transferButton.ResizePattern_A, &transferButton.ResizePattern_PR,
                                &transferButton.ResizePattern_AR};
  for (size_t i = 0; i < m_pictures.size(); ++i)
    m_pictures[i] = MakePicture(bitmapcoll, *names[i], false);

  TakeInitialState(transferButton);

  m_form = std::make_unique<RQListBoxForm>();
  // Specials count from 1. The window takes the text specials first (BACKCOLOR, FONT, STYLE,
  // FontSize, ForeColor). The two switches turn on only for the value "TRUE"; any other value
  // leaves them off, and once on they stay on even if a later duplicate says otherwise.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    if (m_form->TakeTextSpecial(name, value)) {
      continue;
    } else if (EqualsText(name, "MULTISELECT")) {
      if (EqualsText(value, "TRUE")) m_multiSelect = true;
    } else if (EqualsText(name, "INTEGRALITEM")) {
      if (EqualsText(value, "TRUE")) m_integralHeight = true;
    } else if (EqualsText(name, "CONTEXTMENU")) {
      MakeContextMenu(value, buttoncoll);
    }
  }

  // These two fields must be set before m_form->CreateElement, which uses them to choose the list.
  // For example, INTEGRALITEM TRUE with MULTISELECT TRUE gives FullHeight false and multiSelect
  // true, which picks list 1: multi-select with whole-row height.
  m_form->FullHeight = !m_integralHeight;
  m_form->multiSelect = m_multiSelect;
  // This runs after the specials so that only settings the skin left empty get defaults, here the
  // font ARIAL.
  m_form->FillTextDefaults("ARIAL");
  m_form->CreateElement(this, m_persistence, m_tool, m_bridge, elementindex, AppPath(), 0, 0, 0, 0);
}

// ---- the list

int32_t RQListBox::FillListByTextfile(const std::string& textfilepath) {
  // The file is read even when there is no list; if the text cannot be read, the result is 0 and
  // nothing is added.
  const auto fields = ReadListTextFields(textfilepath);
  if (!fields || !m_form || m_form->List1 == nullptr) return 0;
  m_form->List1->AddItems(*fields);
  return int32_t(fields->size());
}

int32_t RQListBox::FillListByScanDir(const std::string& DirToScan, bool, const std::string&) {
  const std::vector<std::string> names = ScanListDirectory(m_tool, DirToScan);
  if (!m_form || m_form->List1 == nullptr) return 0;
  m_form->List1->AddItems(names);
  return int32_t(names.size());
}

int32_t RQListBox::AddToList(const std::string& entry) {
  if (!m_form || m_form->List1 == nullptr) return 0;
  m_form->List1->AddItem(entry);
  // The result is the count after adding, so a list of 3 entries returns 4.
  return m_form->List1->ListCount();
}

int32_t RQListBox::RemoveFromList(int32_t listindex) {
  if (!m_form || m_form->List1 == nullptr) return -1;
  // RemoveItem refuses an index outside 0 to count-1, and that refusal becomes -1.
  return m_form->List1->RemoveItem(listindex) ? listindex : -1;
}

int32_t RQListBox::ResetList() {
  if (!m_form || m_form->List1 == nullptr) return 0;
  // Removing from the last entry to the first keeps every remaining index valid. Each removal
  // triggers a redraw of the window.
  for (int32_t i = m_form->List1->ListCount() - 1; i >= 0; --i) m_form->List1->RemoveItem(i);
  return 0;
}

int32_t RQListBox::SetTopElement(int32_t itemindex) {
  // SetTopIndex ignores an index outside the list and lowers one that is too deep to the last full
  // page.
  if (m_form && m_form->List1 != nullptr) m_form->List1->SetTopIndex(itemindex);
  return 0;
}

int32_t RQListBox::SetTopElementUp(int32_t step) {
  if (!m_form || m_form->List1 == nullptr) return 0;
  const int64_t n = m_form->List1->ListCount();
  if (n == 0) return 0;  // nothing to wrap into
  // The arithmetic is done in 64 bits so a large step cannot overflow. Example: 5 entries, top 1,
  // step 3 gives -2, which wraps to ((-2 % 5) + 5) % 5 = 3.
  int64_t index = int64_t(m_form->List1->TopIndex()) - step;
  if (index < 0) index = ((index % n) + n) % n;
  // A negative step past the last entry asks for an index the list refuses.
  m_form->List1->SetTopIndex(index < n ? int32_t(index) : -1);
  return 0;
}

int32_t RQListBox::SetTopElementDown(int32_t step) {
  if (!m_form || m_form->List1 == nullptr) return 0;
  const int64_t n = m_form->List1->ListCount();
  if (n == 0) return 0;  // nothing to wrap into
  // Example: 5 entries, top 3, step 4 gives 7, and 7 % 5 = 2. A step of -3 from top 1 gives -2, so
  // -1 is passed on and the top stays where it is.
  int64_t index = int64_t(m_form->List1->TopIndex()) + step;
  if (index > n - 1) index %= n;
  // A negative step before the first entry asks for an index the list refuses.
  m_form->List1->SetTopIndex(index >= 0 ? int32_t(index) : -1);
  return 0;
}

std::string RQListBox::GetTopelement() {
  if (!m_form || m_form->List1 == nullptr) return {};
  // List gives "" for an index outside the list, so an empty list returns "".
  return m_form->List1->List(m_form->List1->TopIndex());
}

int32_t RQListBox::GetTopIndex() {
  return m_form && m_form->List1 != nullptr ? m_form->List1->TopIndex() : 0;
}

// The window computes this count once, in its CreateElement; font changes made later through
// RefreshElement do not update it.
int32_t RQListBox::GetElementsVisible() { return m_form ? m_form->elementsvisible : 0; }

int32_t RQListBox::GetElementNumber() {
  return m_form && m_form->List1 != nullptr ? m_form->List1->ListCount() : 0;
}

std::string RQListBox::GetElement(int32_t itemindex) {
  return m_form && m_form->List1 != nullptr ? m_form->List1->List(itemindex) : std::string();
}

std::string RQListBox::GetSelectedElement() {
  if (!m_form || m_form->List1 == nullptr) return {};
  // When no entry is current, ListIndex is -1 and List(-1) gives "".
  return m_form->List1->List(m_form->List1->ListIndex());
}

int32_t RQListBox::GetSelectedIndex() {
  return m_form && m_form->List1 != nullptr ? m_form->List1->ListIndex() : 0;
}

int32_t RQListBox::SetSelectedElement(int32_t itemindex, bool sendEvents) {
  if (!m_form) return 0;
  if (itemindex >= 0) {
    m_form->SetSelectedIndex(itemindex, sendEvents);
    return 0;
  }
  // The count is read on each turn: a report may change the list.
  for (int32_t i = 0; m_form && m_form->List1 != nullptr && i < m_form->List1->ListCount(); ++i)
    m_form->SetSelectedIndex(i, sendEvents);
  return 0;
}

int32_t RQListBox::DeSelectElement(int32_t itemindex) {
  if (!m_form || m_form->List1 == nullptr) return 0;
  if (itemindex >= 0) {
    // Unmarking never reports a click, and an index outside the list is ignored.
    m_form->List1->SetSelected(itemindex, false);
    return 0;
  }
  for (int32_t i = 0; i < m_form->List1->ListCount(); ++i) m_form->List1->SetSelected(i, false);
  return 0;
}

// ---- text settings

void RQListBox::SetTEAlignment(const std::string& Alignment, bool Refresh) {
  // The setting is kept only by the window. RefreshElement copies the stored settings onto the
  // list; without Refresh the stored value waits for the next refresh.
  if (m_form) m_form->TEAlignment = Alignment;
  if (Refresh) RefreshElement();
}
std::string RQListBox::GetTEAlignment() const { return m_form ? m_form->TEAlignment : ""; }

void RQListBox::SetTEBackcolor(const std::string& backColor, bool Refresh) {
  // The colour is stored in the tool box's normal form, which is also what GetTEBackcolor returns.
  if (m_form) m_form->TEBackcolor = m_tool != nullptr ? m_tool->RGBHexen(backColor) : backColor;
  if (Refresh) RefreshElement();
}
std::string RQListBox::GetTEBackcolor() const { return m_form ? m_form->TEBackcolor : ""; }

void RQListBox::SetTEFont(const std::string& Font, bool Refresh) {
  if (m_form) m_form->TEFont = Font;
  if (Refresh) RefreshElement();
}
std::string RQListBox::GetTEFont() const { return m_form ? m_form->TEFont : ""; }

void RQListBox::SetTEStyle(const std::string& style, bool Refresh) {
  if (m_form) m_form->TEStyle = style;
  if (Refresh) RefreshElement();
}
std::string RQListBox::GetTEStyle() const { return m_form ? m_form->TEStyle : ""; }

void RQListBox::SetTEFontSize(int32_t fontsize, bool Refresh) {
  if (m_form) m_form->TEFontSize = fontsize;
  if (Refresh) RefreshElement();
}
int32_t RQListBox::GetTEFontSize() const { return m_form ? m_form->TEFontSize : 0; }

void RQListBox::SetTEForeColor(const std::string& foreColor, bool Refresh) {
  if (m_form) m_form->TEForeColor = m_tool != nullptr ? m_tool->RGBHexen(foreColor) : foreColor;
  if (Refresh) RefreshElement();
}
std::string RQListBox::GetTEForeColor() const { return m_form ? m_form->TEForeColor : ""; }

void RQListBox::RefreshElement() {
  if (m_form) m_form->RefreshLB();
}

// ---- the element protocol

void RQListBox::LoadGraphics(RQSourceMaster* sourcemaster) {
  for (auto& picture : m_pictures)
    if (picture) picture->LoadGraphics(sourcemaster, false);
}

void RQListBox::Paint() {
  if (!m_form) return;
  // The window is moved and re-parented on every paint, so it follows the element's position and
  // the current scene window. States other than Passive and Invisible leave it shown or hidden as
  // it was.
  m_form->Move(BLeft, BTop);
  if (m_canvasForm != nullptr) m_form->SetParent(m_canvasForm->handle());
  if (BStatus == ElementState::Passive) {
    m_form->Show();
  } else if (BStatus == ElementState::Invisible) {
    m_form->Hide();
    if (m_pictures[0]) m_pictures[0]->Paint(m_canvasForm, *this, 0, 0, false, true);
  }
}

void RQListBox::UnloadAll() {
  // The window's UnloadAll hides it, takes it out of the scene window and clears the list's
  // callbacks before it is destroyed.
  if (m_form) m_form->UnloadAll();
  m_form.reset();
  ReleaseBase();
  for (auto& picture : m_pictures) {
    if (picture) picture->UnloadAll();
    picture.reset();
  }
}

}  // namespace korvan
