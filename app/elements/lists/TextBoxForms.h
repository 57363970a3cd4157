// The text windows of the text edit element: a borderless window, hidden until
// its owner shows it, carrying one text box. SingleLineText holds a one-line
// box centred in the element's height (a second, never shown box measures the
// height of one line); MultiLineText holds a wrapping multi-line box that
// fills the element.
//
// The owner writes the TE look values, runs CreateElement, then lays the
// window into its scene window. The form reports every change of the text as
// the owner's command "textChanged", the lost focus (and, in one line, Enter)
// as the universal event "LostFocus", Escape (and, in one line, Enter) to the
// skin engine's keys, and drops on the window to the owner. Enter in one line
// then gives the keyboard back to the scenes and goes no further. A silent text
// change (Set_EditTextSilent) reports nothing and keeps the caret where it
// stood.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Types.h"

namespace platform::win {
class TextBox;
class Window;
struct DropEvent;
struct Message;
}  // namespace platform::win

namespace korvan {

class RQElement;
class RQInterface;
class RQPersistanceMaster2;
class RQToolBox2;

class TextBoxForm {
 public:
  virtual ~TextBoxForm();
  TextBoxForm(const TextBoxForm&) = delete;
  TextBoxForm& operator=(const TextBoxForm&) = delete;

  // ---- the look the owner writes before CreateElement
  std::string TEText;
  std::string TEAlignment;  // kept for the owner; the text stays centred
  std::string TEBackcolor;
  std::string TEFont;
  std::string TEStyle;
  int32_t TEFontSize = 0;
  std::string TEForeColor;

  // Applies the look, puts TEText (or the text table's text for it) into the
  // box, which reports the change at once, and places the window at the
  // owner's rectangle. The persistence store and the folder are not used.
  void CreateElement(RQElement* owner, RQPersistanceMaster2* persistence, RQToolBox2* tool,
                     RQInterface* bridge, int32_t elementindex, const std::string& appPath);
  // The look again (the window's own background and the places stay);
  // TEText then takes the box's text.
  void RefreshTE();
  // Hides the window and lets go of the bridge, the tool box and the owner.
  void UnloadAll();

  std::string Get_EditText() const;
  // The box shows the text without a report; the caret stays where it stood
  // (at the end of a shorter text).
  void Set_EditTextSilent(const std::string& text);
  std::string Get_EditSelectedText() const;
  // The caret at start, then end - start characters selected from there.
  void Set_SelectedText(int32_t start, int32_t end);
  void Set_SignString(const std::string& signs) { m_signString = signs; }
  void Set_MaxLength(int32_t length) { m_maxLength = length; }
  int32_t MaxLength() const { return m_maxLength; }

  // ---- the window
  int32_t hWnd() const;
  platform::win::Window* Window() const { return m_window.get(); }
  bool Visible() const;
  void SetVisible(bool visible);
  bool MultiLine() const { return m_multiLine; }
  // The visible box; nullptr without a platform that shows windows.
  platform::win::TextBox* Text1() const;
  // The height of one line as the measuring box found it (one-line form).
  int32_t LineHeight() const { return m_lineHeight; }
  int32_t SavedCaret() const { return m_savedCaret; }

  // ---- the window's events
  void Text1_Change();
  void Text1_KeyDown(int16_t keyCode, int16_t shift);
  void Form_KeyDown(int16_t keyCode, int16_t shift);
  void Text1_LostFocus();
  void Form_OLEDragDrop(platform::win::DropEvent& drop);

 protected:
  explicit TextBoxForm(bool multiLine);

 private:
  void ApplyLook(bool creating);
  platform::gfx::Colour ColourOf(std::string& text, platform::gfx::Colour current) const;
  int32_t Procedure(platform::win::Message& m);
  // Enter in the one-line box: it takes the value and hands the keyboard on.
  bool EndsWithEnter(int16_t keyCode) const;

  bool m_multiLine;
  RQElement* m_owner = nullptr;
  RQInterface* m_bridge = nullptr;
  RQToolBox2* m_tool = nullptr;
  int32_t m_elementIndex = 0;
  std::string m_elementName;
  std::string m_commandName;
  bool m_silent = false;
  bool m_handingBack = false;  // Enter gives the focus back to the scenes
  int32_t m_savedCaret = 0;
  std::string m_signString;
  int32_t m_maxLength = 0;
  int32_t m_lineHeight = 0;
  bool m_shown = false;
  std::unique_ptr<platform::win::Window> m_window;
  std::unique_ptr<platform::win::TextBox> m_text1;
  std::unique_ptr<platform::win::TextBox> m_text2;  // one-line form: the measuring box
};

class SingleLineText final : public TextBoxForm {
 public:
  SingleLineText() : TextBoxForm(false) {}
};

class MultiLineText final : public TextBoxForm {
 public:
  MultiLineText() : TextBoxForm(true) {}
};

}  // namespace korvan
