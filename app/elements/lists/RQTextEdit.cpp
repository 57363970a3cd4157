/*
 * Builds and drives the text edit element. CreateElement sets up the base element, the five
 * pictures and the context menu, then reads the "Multiline" special to choose a SingleLineText or
 * MultiLineText window, writes the look into that window with defaults for empty specials, and
 * only then creates it. Every later setter and text call goes through m_form and does nothing, or
 * answers an empty value, while no window exists, both before CreateElement and after UnloadAll.
 * Paint lays the window over the element's rectangle on each call and shows it only in the passive
 * state.
 */
#include "elements/lists/RQTextEdit.h"

#include "elements/lists/TextBoxForms.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Surface.h"
#include "window/Window.h"

namespace korvan {

namespace {

// The look a special gives, or the default where the table asks for one.
std::string OrDefault(const std::string& value, const char* fallback) {
  // An empty special and a missing one both get the fallback.
  return value.empty() ? std::string(fallback) : value;
}

}  // namespace

RQTextEdit::RQTextEdit() { ActiveElement = false; }
RQTextEdit::~RQTextEdit() = default;

void RQTextEdit::CreateElement(const RQTransferbutton& transferButton,
                               KeyedList<RQTransferBitmap*>* bitmapcoll,
                               KeyedList<RQTransferbutton*>* buttoncoll,
                               RQPersistanceMaster2* PersistanceMaster, RQSourceMaster*,
                               RQToolBox2* toolobject, RQInterface* interfaceobject,
                               int32_t elementindex) {
  CreateBase(transferButton, buttoncoll, PersistanceMaster, toolobject, interfaceobject,
             elementindex);
  // The order matches m_pictures: slot 0 is the invisible picture, then the four resize patterns.
  // The loop runs over m_pictures.size(), so this array needs all five names.
  const std::string* names[] = {&transferButton.Invisible, &transferButton.ResizePattern_P,
                                &transferButton.ResizePattern_A, &transferButton.ResizePattern_PR,
                                &transferButton.ResizePattern_AR};
  for (size_t i = 0; i < m_pictures.size(); ++i)
    m_pictures[i] = MakePicture(bitmapcoll, *names[i], false);
  TakeInitialState(transferButton);

  // Specials are numbered from 1. m_multiLine is only ever set to true, so once one "Multiline"
  // "TRUE" is read, no later special turns it off.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    if (EqualsText(name, "CONTEXTMENU")) {
      MakeContextMenu(value, buttoncoll);
    } else if (EqualsText(name, "Multiline") && EqualsText(value, "TRUE")) {
      m_multiLine = true;
    }
  }
  // The window type is fixed here. No setter below can switch between single and multiple lines
  // afterwards.
  if (m_multiLine) {
    m_form = std::make_unique<MultiLineText>();
  } else {
    m_form = std::make_unique<SingleLineText>();
  }

  TextBoxForm& f = *m_form;
  f.TEAlignment = OrDefault(GetSpecialValue("ALIGNMENT"), "CENTER");
  f.TEBackcolor = OrDefault(GetSpecialValue("BACKCOLOR"), "&HFFFFFF");
  f.TEFont = OrDefault(GetSpecialValue("FONT"), "ARIAL");
  f.TEStyle = GetSpecialValue("STYLE");
  // Both an empty style and "NORMAL" become "STANDARD"; any other word passes unchanged.
  if (f.TEStyle.empty() || EqualsText(f.TEStyle, "NORMAL")) f.TEStyle = "STANDARD";
  const std::string size = GetSpecialValue("FontSize");
  // A size that is no number, or is zero, ends as 8: "abc" gives 0 and then 8, while "12" stays
  // 12.
  f.TEFontSize = IsNumeric(size) ? CLng(Val(size)) : 0;
  if (f.TEFontSize == 0) f.TEFontSize = 8;
  f.TEForeColor = OrDefault(GetSpecialValue("ForeColor"), "&H000000");
  f.TEText = GetSpecialValue("Text");
  // All settings are in place before the window is created.
  f.CreateElement(this, m_persistence, m_tool, m_bridge, elementindex, AppPath());
}

// ---- the look

std::string RQTextEdit::GetTEText() { return GetEditText(); }

// Setters only store the value. With refresh false, several of them can be batched and applied
// together by one RefreshElement.
void RQTextEdit::SetTEText(const std::string& text, bool refresh) {
  if (m_form) m_form->TEText = text;
  if (refresh) RefreshElement();
}

void RQTextEdit::SetTEAlignment(const std::string& alignment, bool refresh) {
  if (m_form) m_form->TEAlignment = alignment;
  if (refresh) RefreshElement();
}
std::string RQTextEdit::GetTEAlignment() const { return m_form ? m_form->TEAlignment : ""; }

void RQTextEdit::SetTEBackcolor(const std::string& colour, bool refresh) {
  // Colours go through the toolbox's RGBHexen when a toolbox exists; without one they are stored
  // as given. Only the two colour setters convert.
  if (m_form) m_form->TEBackcolor = m_tool != nullptr ? m_tool->RGBHexen(colour) : colour;
  if (refresh) RefreshElement();
}
std::string RQTextEdit::GetTEBackcolor() const { return m_form ? m_form->TEBackcolor : ""; }

void RQTextEdit::SetTEFont(const std::string& font, bool refresh) {
  if (m_form) m_form->TEFont = font;
  if (refresh) RefreshElement();
}
std::string RQTextEdit::GetTEFont() const { return m_form ? m_form->TEFont : ""; }

void RQTextEdit::SetTEStyle(const std::string& style, bool refresh) {
  if (m_form) m_form->TEStyle = style;
  if (refresh) RefreshElement();
}
std::string RQTextEdit::GetTEStyle() const { return m_form ? m_form->TEStyle : ""; }

void RQTextEdit::SetTEFontSize(int32_t size, bool refresh) {
  if (m_form) m_form->TEFontSize = size;
  if (refresh) RefreshElement();
}
int32_t RQTextEdit::GetTEFontSize() const { return m_form ? m_form->TEFontSize : 0; }

void RQTextEdit::SetTEForeColor(const std::string& colour, bool refresh) {
  if (m_form) m_form->TEForeColor = m_tool != nullptr ? m_tool->RGBHexen(colour) : colour;
  if (refresh) RefreshElement();
}
std::string RQTextEdit::GetTEForeColor() const { return m_form ? m_form->TEForeColor : ""; }

void RQTextEdit::RefreshElement() {
  if (m_form) m_form->RefreshTE();
}

// ---- the text

void RQTextEdit::SetSelectedText(int32_t selStart, int32_t selEnd, bool repaint) {
  // A repaint here runs a full RefreshElement of the look.
  if (m_form) m_form->Set_SelectedText(selStart, selEnd);
  if (repaint) RefreshElement();
}

std::string RQTextEdit::GetEditText() { return m_form ? m_form->Get_EditText() : std::string(); }

std::string RQTextEdit::GetEditSelectedText() {
  return m_form ? m_form->Get_EditSelectedText() : std::string();
}

// Answers 0 whether or not a window exists.
int32_t RQTextEdit::SetEditTextSilent(const std::string& text) {
  if (m_form) m_form->Set_EditTextSilent(text);
  return 0;
}

int32_t RQTextEdit::SetSignString(const std::string& signstring) {
  if (m_form) m_form->Set_SignString(signstring);
  return 0;
}

int32_t RQTextEdit::SetMaxLength(int32_t length) {
  if (m_form) m_form->Set_MaxLength(length);
  return 0;
}

// ---- the element protocol

void RQTextEdit::LoadGraphics(RQSourceMaster* sourcemaster) {
  for (auto& picture : m_pictures)
    if (picture) picture->LoadGraphics(sourcemaster, false);
}

void RQTextEdit::Paint() {
  if (!m_form) return;
  platform::win::Window* window = m_form->Window();
  if (window != nullptr) {
    // Negative sizes are clamped to 0. Geometry and parent are applied again on every paint, so
    // the window follows the element's rectangle and stays raised above the scene drawing.
    window->setGeometry(BLeft, BTop, std::max(0, BWidth), std::max(0, BHeight));
    if (m_canvasForm != nullptr) window->setParent(m_canvasForm->handle());
    window->raise();
  }
  // The window's style is written afresh without the visible flag: only
  // state 0 shows it again.
  m_form->SetVisible(BStatus == ElementState::Passive);
  // The invisible picture is drawn only in the invisible state, and only if one was made.
  if (BStatus == ElementState::Invisible && m_pictures[0])
    m_pictures[0]->Paint(m_canvasForm, *this, 0, 0, false, true);
}

void RQTextEdit::SetElementVisible(bool visiblestate) {
  if (m_form) m_form->SetVisible(visiblestate);
}

void RQTextEdit::UnloadAll() {
  if (m_form) {
    // The form is unloaded and detached before it is destroyed. The base is released next, and the
    // pictures are unloaded before they are dropped.
    m_form->UnloadAll();
    // Out of the scene window, which may go before the form does.
    if (platform::win::Window* window = m_form->Window()) window->setParent(0);
  }
  m_form.reset();
  ReleaseBase();
  for (auto& picture : m_pictures) {
    if (picture) picture->UnloadAll();
    picture.reset();
  }
}

}  // namespace korvan
