#include "elements/lists/TextBoxForms.h"

#include <algorithm>
#include <any>

#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Colour.h"
#include "window/DragDrop.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/dialogs/TextBox.h"

namespace korvan {

namespace gfx = platform::gfx;
namespace win = platform::win;

namespace {

// The system colours the window and its box have until creation: window
// frame, window and menu text.
constexpr gfx::Colour kWindowFrame = gfx::rgb(0, 0, 0);
constexpr gfx::Colour kWindowColour = gfx::rgb(255, 255, 255);
constexpr gfx::Colour kMenuText = gfx::rgb(0, 0, 0);
// The longest text the form lets its owner ask for.
constexpr int32_t kFormMaxLength = 32000;

constexpr int16_t kEscapeKey = 27, kEnterKey = 13;

}  // namespace

TextBoxForm::TextBoxForm(bool multiLine) : m_multiLine(multiLine) {
  win::Window::Options options;
  options.taskbar = false;
  options.background = kWindowFrame;
  m_window = std::make_unique<win::Window>(options);
  m_window->hide();
  m_window->setKeyPreview(true);
  m_window->setProcedure([this](win::Message& m) { return Procedure(m); });
  m_window->setDropHandler([this](win::DropEvent& drop) { Form_OLEDragDrop(drop); });
  m_text1 = std::make_unique<win::TextBox>(*m_window, multiLine);
  if (!m_text1->usable()) {
    m_text1.reset();
    return;
  }
  m_text1->setBackground(kWindowColour);
  m_text1->setForeground(multiLine ? kWindowFrame : kMenuText);
  m_text1->onChange = [this] { Text1_Change(); };
  m_text1->onKeyDown = [this](int32_t key, int32_t shift) {
    Text1_KeyDown(int16_t(key), int16_t(shift));
  };
  m_text1->onLostFocus = [this] { Text1_LostFocus(); };
  if (!multiLine) {
    m_text2 = std::make_unique<win::TextBox>(*m_window, false);
    m_text2->setVisible(false);
    m_text2->setText("Testypsilon");
  }
}

TextBoxForm::~TextBoxForm() {
  // The boxes go before the window that holds them.
  m_text2.reset();
  m_text1.reset();
  m_window.reset();
}

win::TextBox* TextBoxForm::Text1() const { return m_text1.get(); }

int32_t TextBoxForm::hWnd() const { return m_window ? m_window->handle() : 0; }

bool TextBoxForm::Visible() const { return m_shown; }

void TextBoxForm::SetVisible(bool visible) {
  m_shown = visible;
  if (!m_window) return;
  if (visible) {
    m_window->show();
  } else {
    m_window->hide();
  }
}

gfx::Colour TextBoxForm::ColourOf(std::string& text, gfx::Colour current) const {
  if (m_tool != nullptr) text = m_tool->RGBHexen(text);
  return gfx::colourFromText(text).value_or(current);
}

void TextBoxForm::ApplyLook(bool creating) {
  win::TextBox* boxes[] = {m_text1.get(), m_text2.get()};
  // 1. Background.
  if (m_text1) {
    const gfx::Colour back = ColourOf(TEBackcolor, m_text1->background());
    if (creating && m_window) m_window->setBackground(back);
    m_text1->setBackground(back);
  }
  // 2. Font name: the forced font, then a font the screen cannot show
  // replaced by the fallback font.
  if (m_bridge != nullptr) {
    if (!m_bridge->DefaultFont.empty()) TEFont = m_bridge->DefaultFont;
    if (!m_bridge->CheckFont(TEFont)) TEFont = m_bridge->NotSchrift;
  }
  for (win::TextBox* box : boxes) {
    if (box == nullptr) continue;
    win::TextBoxFont font = box->font();
    font.face = TEFont;
    // 3. Character set, after the name.
    if (m_bridge != nullptr) font.charset = m_bridge->QT_CharSet;
    // 4. Style: the plain words switch every attribute off; otherwise each
    // word found switches its attribute on.
    if (TEStyle.empty() || EqualsText(TEStyle, "Normal") || EqualsText(TEStyle, "Standard")) {
      font.bold = font.italic = font.strikeOut = font.underline = false;
    } else {
      if (InStrText(TEStyle, "Bold") > 0) font.bold = true;
      if (InStrText(TEStyle, "Italic") > 0) font.italic = true;
      if (InStrText(TEStyle, "Strikethru") > 0) font.strikeOut = true;
      if (InStrText(TEStyle, "underline") > 0) font.underline = true;
    }
    // 5. Size; a size the box cannot take leaves the one it has.
    if (TEFontSize > 0 && TEFontSize <= 2048) font.points = TEFontSize;
    box->setFont(font);
  }
  // 6. Measuring: a one-line box asked for one pixel keeps one line.
  if (creating && m_text2 && m_owner != nullptr) {
    m_text2->setGeometry(0, 0, std::max(0, m_owner->BWidth),
                         int32_t(std::clamp<int64_t>(int64_t(m_owner->BHeight) * 2, 0, 32767)));
    m_text2->setGeometry(0, 0, std::max(0, m_owner->BWidth), 1);
    m_lineHeight = m_text2->geometry().height();
  }
  // 7. Text colour.
  if (m_text1) m_text1->setForeground(ColourOf(TEForeColor, m_text1->foreground()));
}

void TextBoxForm::CreateElement(RQElement* owner, RQPersistanceMaster2*, RQToolBox2* tool,
                                RQInterface* bridge, int32_t elementindex, const std::string&) {
  m_maxLength = kFormMaxLength;
  m_tool = tool;
  m_bridge = bridge;
  m_owner = owner;
  m_elementIndex = elementindex;
  if (owner != nullptr) {
    m_elementName = owner->BName;
    m_commandName = owner->BFunctionName;
  }
  ApplyLook(true);
  if (m_bridge != nullptr) {
    const std::string text = m_bridge->GetText(TEText);
    if (!text.empty()) TEText = text;
  }
  // Not silent: a changed text reports at once.
  if (m_text1) m_text1->setText(TEText);
  if (owner == nullptr) return;
  const int32_t width = std::max(0, owner->BWidth), height = std::max(0, owner->BHeight);
  if (m_text1) m_text1->setGeometry(0, 0, width, height);
  if (m_window) {
    m_window->setGeometry(owner->BLeft, owner->BTop, width, height);
    m_window->raise();
  }
  // A taller element shows the box centred; an odd rest puts it a pixel
  // nearer the top.
  if (!m_multiLine && m_text1 && m_lineHeight > 0 && m_lineHeight < m_text1->geometry().height())
    m_text1->setGeometry(0, (height - m_lineHeight) / 2, width, m_lineHeight);
}

void TextBoxForm::RefreshTE() {
  ApplyLook(false);
  if (!m_text1) return;
  m_text1->repaint();
  TEText = m_text1->text();
}

void TextBoxForm::UnloadAll() {
  SetVisible(false);
  m_bridge = nullptr;
  m_tool = nullptr;
  m_owner = nullptr;
}

std::string TextBoxForm::Get_EditText() const { return m_text1 ? m_text1->text() : std::string(); }

void TextBoxForm::Set_EditTextSilent(const std::string& text) {
  m_silent = true;
  if (m_text1) m_text1->setText(text);
}

std::string TextBoxForm::Get_EditSelectedText() const {
  return m_text1 ? m_text1->selectedText() : std::string();
}

void TextBoxForm::Set_SelectedText(int32_t start, int32_t end) {
  if (!m_text1) return;
  m_text1->setCaret(start);
  m_text1->select(m_text1->caret(), int32_t(std::clamp<int64_t>(int64_t(end) - start, -1, 65535)));
}

// ---- events

void TextBoxForm::Text1_Change() {
  if (!m_silent) {
    if (m_text1) m_savedCaret = m_text1->caret();
    if (m_bridge != nullptr)
      m_bridge->BefehlDown(m_commandName, "textChanged", m_elementName, m_elementIndex, "");
  } else if (m_text1) {
    // The box clamps a position past the end of a shorter text to its end.
    m_text1->setCaret(m_savedCaret);
  }
  m_silent = false;
}

void TextBoxForm::Text1_KeyDown(int16_t, int16_t) {
  if (m_text1) m_savedCaret = m_text1->caret();
}

bool TextBoxForm::EndsWithEnter(int16_t keyCode) const {
  return !m_multiLine && keyCode == kEnterKey;
}

void TextBoxForm::Form_KeyDown(int16_t keyCode, int16_t shift) {
  const bool enter = EndsWithEnter(keyCode);
  if (keyCode != kEscapeKey && !enter) return;
  if (m_bridge != nullptr) m_bridge->KeyDown(keyCode, shift);
  // The skin engine's answer to the key may have unloaded the form.
  if (!enter || m_bridge == nullptr) return;
  m_bridge->SendUniversalereignis("LostFocus", {std::any(m_elementIndex)});
  // The typed value is taken: the keyboard goes back to the scenes, so that
  // their shortcuts work at once. The box's own loss of the focus then
  // reports nothing more.
  if (m_bridge != nullptr) {
    m_handingBack = true;
    m_bridge->SetFocusTo(0);
    m_handingBack = false;
  }
}

void TextBoxForm::Text1_LostFocus() {
  if (m_handingBack) return;
  if (m_bridge != nullptr) m_bridge->SendUniversalereignis("LostFocus", {std::any(m_elementIndex)});
}

void TextBoxForm::Form_OLEDragDrop(win::DropEvent& drop) {
  if (!drop.drop) {
    // Drags over the window are taken as the source offers them.
    drop.effect &= win::dropeffect::Copy | win::dropeffect::Move | win::dropeffect::Link;
    return;
  }
  if (m_owner == nullptr) return;
  m_owner->UniversalObjectBefehl("OLEDragDrop",
                                 {std::any(drop.data), std::any(drop.effect), std::any(drop.button),
                                  std::any(drop.shift), std::any(drop.x), std::any(drop.y)});
}

int32_t TextBoxForm::Procedure(win::Message& m) {
  if (m.message != win::msg::KeyDown) return 0;
  const auto keyCode = int16_t(m.wParam);
  Form_KeyDown(keyCode, m.shift);
  // Enter in one line ends here: the box has no use for it, and it must not
  // reach the scene's keys a second time once the focus has gone there.
  if (EndsWithEnter(keyCode)) m.wParam = 0;
  return 0;
}

}  // namespace korvan
