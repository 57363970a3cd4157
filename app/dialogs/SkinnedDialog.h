// What the skinned modal dialogs share: a window drawn in the look of a
// dialog skin file, with labels, buttons and single-line text fields placed by
// the dialog in pixels of the window's inner area; text measuring with the
// dialog's label font; the modal run that waits for the dialog to unload its
// window; and the modal callback timer. The window is loaded by a dialog's
// set-up and unloaded at the end of every run, which discards the controls'
// places, texts and visibility; the dialog object's settings stay.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Text.h"
#include "gfx/Types.h"

namespace platform::gfx {
class Canvas;
class Surface;
}  // namespace platform::gfx
namespace platform::win {
class Window;
struct Message;
}  // namespace platform::win

namespace korvan {

// The look that a dialog skin file gives the window and its controls. The
// file holds lines "<element>.<property>=<colour>": the element "form" or
// "SkinButton", the property "back", "fore" or "frame", the colour an "&H"
// text of its blue, green and red bytes. Lines of any other form are passed
// over; what the file does not give keeps its default.
struct DialogSkin {
  platform::gfx::Colour formBack = 0xD8E9EC;
  platform::gfx::Colour buttonBack = 0xE0E0E0;
  platform::gfx::Colour buttonFore = 0x000000;
  platform::gfx::Colour buttonFrame = 0x707070;
};
// The defaults for a missing or unreadable file.
DialogSkin ReadDialogSkin(const std::string& path);

// An object whose TimerCallbackEvent a modal dialog calls while it waits.
class ModalTimerCallback {
 public:
  virtual ~ModalTimerCallback() = default;
  virtual void TimerCallbackEvent() = 0;
};

// One pass of the waiting loop of a modal run; tests act in it.
using DialogPump = std::function<void()>;

class SkinnedDialog {
 public:
  // A control as the dialog placed it, in pixels of the window's inner area.
  struct Control {
    std::string text;
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    platform::gfx::Font font;
    platform::gfx::Colour fore = 0;
  };
  // What the window's frame and title bar take of its outer size.
  static constexpr int32_t kFrameWidth = 6, kFrameHeight = 29;
  static constexpr int32_t kButtonHeight = 26;
  // The size in points of 132 twips at 15 twips per pixel (8.8).
  static constexpr double kDefaultPoints = 8.8;

  SkinnedDialog(int32_t outerWidth, int32_t outerHeight, DialogPump pump);
  virtual ~SkinnedDialog();
  SkinnedDialog(const SkinnedDialog&) = delete;
  SkinnedDialog& operator=(const SkinnedDialog&) = delete;

  void SetModalTimerCallBackObject(std::shared_ptr<ModalTimerCallback> o, int32_t timeConst_ms);
  // The face of the dialog's texts; after the set-up, which resets it.
  void SetFontName(const std::string& NewFontName) { m_fontName = NewFontName; }
  // The labels' text colour, 0xBBGGRR.
  void SetLabelFontColor(int32_t FontColor) {
    m_labelColour = platform::gfx::Colour(uint32_t(FontColor) & 0xFFFFFF);
  }
  void SetTitle(const std::string& title);
  const std::string& Title() const { return m_title; }
  bool Loaded() const { return m_loaded; }
  // Hides the window and drops the callback object (its flag stays set).
  void UnloadAll();
  // The window closed by other means than the dialog's buttons and keys.
  void CloseWindow() { UnloadWindow(); }
  // A pixel of the inner area as last painted; 0 without a window surface.
  platform::gfx::Colour InnerPixel(int32_t x, int32_t y) const;

  int32_t OuterWidth() const { return m_outerWidth; }
  int32_t OuterHeight() const { return m_outerHeight; }
  int32_t InnerWidth() const { return m_outerWidth - kFrameWidth; }
  int32_t InnerHeight() const { return m_outerHeight - kFrameHeight; }

  // Window events; the dialogs answer them through the On... members.
  void Form_MouseDown(int16_t button, int16_t shift, float x, float y) { OnMouseDown(x, y); }
  void Form_KeyDown(int16_t keyCode, int16_t shift) { OnKeyDown(keyCode); }

 protected:
  // Loads the window (controls reset by ResetControls); a loaded window stays.
  void LoadWindow();
  // A dialog that sizes itself at its set-up: the window's new outer size.
  void SetOuterSize(int32_t outerWidth, int32_t outerHeight);
  void UnloadWindow();
  void ApplySkin(const std::string& path);
  // Shows the window in the middle of the screen and waits until it is
  // unloaded; the callback timer runs meanwhile when `timer` is set.
  void RunModal(bool timer);
  // The width and height of the text as the measuring label sizes itself.
  std::array<int32_t, 2> Measure(const std::string& text, const platform::gfx::Font& font) const;
  void Paint();
  bool CallbackFlag() const { return m_callbackFlag; }

  // Settings of the dialog object, kept across runs.
  std::string m_fontName;
  platform::gfx::Colour m_labelColour = 0;
  int16_t m_charset = 0;  // the window's own font has the default set
  int32_t m_result = 0;

  virtual void ResetControls() = 0;
  // Draws the controls over the form's background.
  virtual void PaintControls(platform::gfx::Canvas& canvas) = 0;
  virtual void OnMouseDown(float x, float y) {}
  virtual void OnKeyDown(int16_t keyCode) {}
  // A typed character (Windows-1252).
  virtual void OnChar(uint8_t character) {}

  void DrawLabel(platform::gfx::Canvas& canvas, const Control& label) const;
  void DrawButton(platform::gfx::Canvas& canvas, const Control& button) const;
  // A white single-line text field with its text; the caret at its end when
  // it has the focus.
  void DrawField(platform::gfx::Canvas& canvas, const Control& field, bool focus) const;
  static bool Inside(const Control& c, float x, float y);
  // Gives the buttons their captions, the height of a button and one width:
  // the widest of " Normal " and the captions as measured in `measureFont`,
  // plus 28. Answers that widest measure.
  int32_t SizeButtons(Control* buttons, const std::string* const* captions, int32_t count,
                      const platform::gfx::Font& measureFont,
                      const platform::gfx::Font& buttonFont) const;
  // The first `shown` buttons in a row at `top`, centred on fractions of the
  // reference width W (one: 0.5; two: 0.35 and 0.65; three: 0.27, 0.5 and
  // 0.73), each left edge rounded; the others hidden at left edge 0.
  static void PlaceButtons(Control* buttons, int32_t count, int32_t shown, int32_t W, double top);
  // A typed character into a text field: Backspace takes the last character
  // away, a printable one is added at the end, others do nothing.
  static void Type(Control& field, uint8_t character);
  // A font of the face at the size in points (96 pixels per inch).
  static platform::gfx::Font FontOf(const std::string& face, double points);

 private:
  int32_t Procedure(platform::win::Message& m);

  int32_t m_outerWidth;
  int32_t m_outerHeight;
  DialogPump m_pump;
  bool m_defaultPump;
  DialogSkin m_skin;
  std::string m_title;
  bool m_loaded = false;
  bool m_timerOn = false;
  std::shared_ptr<ModalTimerCallback> m_callback;
  bool m_callbackFlag = false;
  int32_t m_interval = 25;
  std::unique_ptr<platform::gfx::Surface> m_surface;
  std::unique_ptr<platform::win::Window> m_window;
};

// A dialog with text fields: its buttons keep 8.8 points, its labels and
// fields take the label size when one is set.
class FieldDialog : public SkinnedDialog {
 public:
  using SkinnedDialog::SkinnedDialog;
  // Points at 96 pixels per inch; 0: the buttons' size.
  void SetLabelFontSize(int32_t fontsize) { m_labelSize = fontsize; }

 protected:
  platform::gfx::Font LabelFont() const;
  platform::gfx::Font ButtonFont() const { return FontOf(m_fontName, kDefaultPoints); }
  // The layout's reference sizes from the outer size, rounded: the width W,
  // the height L of the lines' area and the buttons' top T.
  struct Reference {
    int32_t W, L, T;
  };
  Reference References() const;

 private:
  int32_t m_labelSize = 0;
};

}  // namespace korvan
