// The skinned edit box: a modal window with up to two centred lines of text,
// one single-line text field preset by the caller and one to three buttons
// (as many as the captions given ask for). It answers the button or key that
// ended it and, by reference, the field's text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dialogs/SkinnedDialog.h"

namespace korvan {

class SkinEditBoxForm final : public FieldDialog {
 public:
  // The window's outer size at 96 pixels per inch.
  static constexpr int32_t kOuterWidth = 444, kOuterHeight = 200;

  explicit SkinEditBoxForm(DialogPump pump = {});

  // Empties the stored text and loads the window in the look of the skin
  // file; the font back to "ARIAL".
  void EditBoxInit(const std::string& pfad);
  // Lays out, runs modally and unloads: 1 to 3 for the button, 2 for Enter,
  // 1 for Esc, 0 for a window closed otherwise; EditText1 in: the preset
  // text, out: the text read when the run ended (the stored text after Esc
  // or closing).
  int32_t EditMessage(const std::string& Label2Text, std::string& EditText1,
                      const std::string& Butt01, const std::string& Label1Text,
                      const std::string& Butt02, const std::string& Butt03);

  // ---- what the window shows, and the user's acts
  const Control& Label(int32_t n) const { return n == 1 ? m_label1 : m_label2; }
  const Control& Button(int32_t n) const { return m_buttons[size_t(n - 1)]; }
  const Control& Field() const { return m_text1; }
  void ClickButton(int32_t n);
  void KeyDown(int16_t keyCode) { OnKeyDown(keyCode); }
  void TypeChar(uint8_t character) { OnChar(character); }

 private:
  void ResetControls() override;
  void PaintControls(platform::gfx::Canvas& canvas) override;
  void OnMouseDown(float x, float y) override;
  void OnKeyDown(int16_t keyCode) override;
  void OnChar(uint8_t character) override;
  // Ends the run with the result; the field's text is kept when `read`.
  void End(int32_t result, bool read);

  std::string m_stored;

  Control m_label1, m_label2, m_text1;
  std::array<Control, 3> m_buttons;
};

}  // namespace korvan
