// The skinned message box: a modal window with a main text, one to three
// buttons and an optional check box with its text, in the look of a dialog
// skin file. Its run lays the controls out from the window's size and the
// measured texts, waits for a button, Enter, Space or Esc, and hands back the
// button's number and the check box's state. The window object keeps its
// settings (font, sizes, colour, callback) across runs; the window itself is
// loaded by the set-up and unloaded at the end of every run.
//
// RQMessagebox2 is the facade that owns one window object and forwards.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/DialogFacade.h"
#include "dialogs/SkinnedDialog.h"

namespace korvan {

class MessageboxSkin final : public SkinnedDialog {
 public:
  // The window's outer size at 96 pixels per inch.
  static constexpr int32_t kOuterWidth = 444, kOuterHeight = 205;

  explicit MessageboxSkin(DialogPump pump = {});

  // Loads the window in the look of the skin file; the font back to "ARIAL"
  // at 8.8 points.
  void MeldungInit(const std::string& pfad);
  // Points at 96 pixels per inch for buttons and labels; after MeldungInit,
  // which resets it (and the face).
  void SetLabelFontSize(int32_t fontsize);
  // Lays out, runs modally and unloads: the button pressed (1 to 3; 1 for
  // Enter or Space; 0 for Esc or a window closed otherwise); the check box's
  // state in and out.
  int32_t Meldung(const std::string& MeldungsText, const std::string& Butt01,
                  const std::string& Butt02, const std::string& Butt03,
                  const std::string& CheckText, bool& CheckStatusVar);

  // ---- what the window shows, and the user's acts (the window's own mouse
  // and keys come here; tests call them from the pump)
  const Control& Label(int32_t n) const { return n == 1 ? m_label1 : m_label2; }
  const Control& Button(int32_t n) const { return m_buttons[size_t(n - 1)]; }
  const Control& CheckPicture() const { return m_check; }
  bool Ticked() const { return m_ticked; }
  void ClickButton(int32_t n);
  void KeyDown(int16_t keyCode) { OnKeyDown(keyCode); }
  // A press on the check box, any mouse button.
  void PressCheck();

 private:
  void ResetControls() override;
  void PaintControls(platform::gfx::Canvas& canvas) override;
  void OnMouseDown(float x, float y) override;
  void OnKeyDown(int16_t keyCode) override;

  double m_fontSize = 0;
  bool m_checkState = false;

  // The controls while the window is loaded.
  Control m_label1, m_label2;
  std::array<Control, 3> m_buttons;
  Control m_check;
  bool m_ticked = false;
};

class RQMessagebox2 : public LabelledDialogFacade<MessageboxSkin> {
 public:
  explicit RQMessagebox2(DialogPump pump = {}) : LabelledDialogFacade(std::move(pump)) {}

  int32_t SetFontNameMessagebox(const std::string& NewFontName) { return SetFontName(NewFontName); }
  int32_t InitSkinMessagebox(const std::string& skinpath);
  int32_t ShowSkinMessagebox(const std::string& Meldungstitel, const std::string& MeldungsText,
                             const std::string& Butt01, const std::string& Butt02,
                             const std::string& Butt03, const std::string& CheckText,
                             bool* CheckStatusVar = nullptr);
};

}  // namespace korvan
