// VBVerlauf: the modal progress window (title, framed bar, Cancel). Its
// controls are laid out from fractions of the window's size, so it looks the
// same at any screen resolution.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Types.h"
#include "media/convert/ProgressWindow.h"

namespace platform::win {
class ProgressDialog;
}

namespace korvan {

class VBVerlauf final : public IProgressWindow {
 public:
  // Window size as designed, in twips, and the screen's twips per pixel.
  static constexpr int32_t kWidthTwips = 4380;
  static constexpr int32_t kHeightTwips = 1425;
  static constexpr int32_t kTwipsPerPixel = 15;
  static constexpr uint32_t kBarColour = 0x0004AFFF;  // blue-green-red

  struct Control {
    platform::gfx::Rect rect;
    double fontSize = 0;  // points; 0 for the shapes
  };

  VBVerlauf();
  ~VBVerlauf() override;

  // ---- operations, in the form's order
  void Cancel_Click();
  void Starten(const std::string& title) override;
  void SetProzent(double fraction) override;
  void Beenden() override;

  void ShowModal() override;
  bool GetCancelClick() const override { return CancelClick; }
  void SetCancelClick(bool cancel) override { CancelClick = cancel; }

  bool CancelClick = false;
  double awert = 0;
  bool FontEinmal = false;

  // ---- the window as laid out (client pixels) and its controls
  platform::gfx::Rect Window() const { return m_window; }
  const Control& Titel() const { return m_titel; }
  const Control& Rahmen() const { return m_rahmen; }
  const Control& Farbe() const { return m_farbe; }
  const Control& Cancel() const { return m_cancel; }
  bool FarbeVisible() const { return m_farbeVisible; }
  const std::string& TitleText() const { return m_title; }
  // Times the bar was drawn.
  int32_t Draws() const { return m_draws; }
  platform::win::ProgressDialog& Dialog() { return *m_dialog; }

 private:
  void Present();

  std::unique_ptr<platform::win::ProgressDialog> m_dialog;
  platform::gfx::Rect m_window;
  Control m_titel, m_rahmen, m_farbe, m_cancel;
  bool m_farbeVisible = false;
  std::string m_title;
  int32_t m_draws = 0;
};

}  // namespace korvan
