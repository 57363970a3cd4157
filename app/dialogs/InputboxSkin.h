// The skinned input box: a modal window with four lines of text, two
// single-line text fields preset by the caller and one or two buttons. It
// answers the button or key that ended it and, by reference, both fields'
// texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dialogs/SkinnedDialog.h"

namespace korvan {

class InputboxSkin final : public FieldDialog {
 public:
  // The window's outer size at 96 pixels per inch.
  static constexpr int32_t kOuterWidth = 424, kOuterHeight = 205;

  explicit InputboxSkin(DialogPump pump = {});

  // Empties both stored texts and loads the window in the look of the skin
  // file; the font back to "ARIAL".
  void InputBoxInit(const std::string& pfad);
  // Lays out, runs modally and unloads: 1 or 2 for the button, 2 for Enter,
  // 1 for Esc, 0 for a window closed otherwise; both texts in: the preset
  // texts, out: the texts read when the run ended (the stored texts after
  // Esc or closing).
  int32_t InputMessage(const std::string& Label1Text, const std::string& Label2Text,
                       const std::string& Label3Text, const std::string& Label4Text,
                       std::string& EditText1, std::string& EditText2, const std::string& Butt01,
                       const std::string& Butt02);

  // ---- what the window shows, and the user's acts
  const Control& Label(int32_t n) const { return m_labels[size_t(n - 1)]; }
  const Control& Button(int32_t n) const { return m_buttons[size_t(n - 1)]; }
  const Control& Field(int32_t n) const { return m_fields[size_t(n - 1)]; }
  // The field that takes typed characters (1 or 2).
  int32_t Focus() const { return m_focus; }
  void ClickButton(int32_t n);
  // A press at a point of the inner area: a button or a field.
  void Press(float x, float y) { OnMouseDown(x, y); }
  void KeyDown(int16_t keyCode) { OnKeyDown(keyCode); }
  void TypeChar(uint8_t character) { OnChar(character); }

 private:
  void ResetControls() override;
  void PaintControls(platform::gfx::Canvas& canvas) override;
  void OnMouseDown(float x, float y) override;
  void OnKeyDown(int16_t keyCode) override;
  void OnChar(uint8_t character) override;
  void End(int32_t result, bool read);

  std::array<std::string, 2> m_stored;

  std::array<Control, 4> m_labels;
  std::array<Control, 2> m_fields;
  std::array<Control, 2> m_buttons;
  int32_t m_focus = 1;
};

}  // namespace korvan
