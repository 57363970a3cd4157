/*
 * Holds what the skinned dialogs share: reading a skin file into colours, creating a surface and,
 * when it has one, a platform window once per dialog object, and the modal run that pumps until
 * the dialog unloads. Loading resets the controls through ResetControls, and unloading only hides
 * the window, so both are reused on every run. Window messages go through Procedure to the timer
 * callback, the close path, OnChar or the form dispatcher. Paint fills the skin background and,
 * while loaded, draws the dialog's controls.
 */
#include "dialogs/SkinnedDialog.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <utility>

#include "foundation/forms/Cp1252.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/windows/FormMessages.h"
#include "gfx/Surface.h"
#include "window/Message.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"

namespace korvan {

namespace gfx = platform::gfx;
namespace win = platform::win;

namespace {

constexpr int32_t kTimerId = 1;
constexpr uint32_t kLabelFlags = gfx::TextFlag::Left | gfx::TextFlag::NoPrefix;

// "&H" and hexadecimal digits of blue, green, red.
bool ParseColour(const std::string& text, gfx::Colour& colour) {
  // Needs at least one digit after the prefix and nothing after the digits. For example, "&HFF"
  // gives 0x0000FF, and "&H1FFFFFF" is cut to 0xFFFFFF.
  if (text.size() < 3 || text[0] != '&' || (text[1] != 'H' && text[1] != 'h')) return false;
  uint32_t value = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data() + 2, last, value, 16);
  if (error != std::errc() || end != last) return false;
  colour = value & 0xFFFFFF;
  return true;
}

// Captions break lines at "\r\n" as well as "\n".
std::string Lines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // "a\r\nb" becomes "a\nb", and a lone "\r" becomes "\n", so each form breaks the line once.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i] == '\r' ? '\n' : text[i]);
  }
  return out;
}

// Whole pixels, as the window draws.
gfx::Rect PixelRect(const SkinnedDialog::Control& c) {
  // std::lround rounds halves away from zero, so left 10.5 and width 20 give 11 to 31.
  const auto px = [](double v) { return int32_t(std::lround(v)); };
  return gfx::Rect{px(c.left), px(c.top), px(c.left + c.width), px(c.top + c.height)};
}

void DefaultPump() {
  // When nothing was pumped, the 2 ms sleep keeps the waiting loop from spinning.
  if (!win::pumpOnce()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace

DialogSkin ReadDialogSkin(const std::string& path) {
  DialogSkin skin;
  // A file that cannot be opened makes the first getline fail, so the defaults come back.
  std::ifstream file(path);
  struct Entry {
    const char* key;
    gfx::Colour DialogSkin::*colour;
  };
  static constexpr Entry kEntries[] = {{"form.back", &DialogSkin::formBack},
                                       {"SkinButton.back", &DialogSkin::buttonBack},
                                       {"SkinButton.fore", &DialogSkin::buttonFore},
                                       {"SkinButton.frame", &DialogSkin::buttonFrame}};
  std::string line;
  while (std::getline(file, line)) {
    // Drops the carriage return of CRLF files, which would otherwise stay at the end of the colour
    // text and fail the parse.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    for (const Entry& e : kEntries) {
      // The key is the text before the first '='. A later line for the same key overrides an
      // earlier one, and a bad colour keeps the previous value, because ParseColour writes only on
      // success.
      if (EqualsText(key, e.key)) ParseColour(line.substr(equals + 1), skin.*e.colour);
    }
  }
  return skin;
}

// An empty pump means the platform pump; m_defaultPump remembers this so RunModal can tell a
// test's pump apart.
SkinnedDialog::SkinnedDialog(int32_t outerWidth, int32_t outerHeight, DialogPump pump)
    : m_outerWidth(outerWidth),
      m_outerHeight(outerHeight),
      m_pump(pump ? std::move(pump) : DialogPump(DefaultPump)),
      m_defaultPump(!pump) {}

SkinnedDialog::~SkinnedDialog() {
  // The window wraps the surface's platform window: it goes first.
  m_window.reset();
  m_surface.reset();
}

void SkinnedDialog::LoadWindow() {
  if (m_loaded) return;
  // Set before ResetControls and Paint so that Paint already draws the reset controls.
  m_loaded = true;
  ResetControls();
  // The surface is created once per dialog object and survives unloading. A surface without a
  // window is still painted, and InnerPixel reads it.
  if (!m_surface) {
    m_surface = std::make_unique<gfx::Surface>(InnerWidth(), InnerHeight());
    if (m_surface->hasWindow()) {
      m_window = std::make_unique<win::Window>(*m_surface);
      m_window->hide();
      m_window->setTaskbar(false);
      m_window->setCharMessages(true);
      m_window->setWantAllKeys(true);
      m_window->setProcedure([this](win::Message& m) { return Procedure(m); });
    }
  }
  if (m_window) m_window->setTitle(m_title);
  Paint();
}

void SkinnedDialog::SetOuterSize(int32_t outerWidth, int32_t outerHeight) {
  // The lower bounds keep the inner size at least 1 pixel; for example, an outer width of 3
  // becomes 7, giving an inner width of 1.
  m_outerWidth = std::clamp(outerWidth, kFrameWidth + 1, 32767);
  m_outerHeight = std::clamp(outerHeight, kFrameHeight + 1, 32767);
  if (m_surface) m_surface->resize(InnerWidth(), InnerHeight());
  if (m_window) m_window->resize(InnerWidth(), InnerHeight());
  Paint();
}

void SkinnedDialog::UnloadWindow() {
  if (!m_loaded) return;
  m_loaded = false;
  // The window is only hidden: this may run inside its own message handling.
  if (m_window) {
    if (m_timerOn) m_window->killTimer(kTimerId);
    m_window->hide();
  }
  m_timerOn = false;
}

void SkinnedDialog::ApplySkin(const std::string& path) {
  ResumeNext("skinned dialog", [&] { m_skin = ReadDialogSkin(path); });
  Paint();
}

void SkinnedDialog::SetModalTimerCallBackObject(std::shared_ptr<ModalTimerCallback> o,
                                                int32_t timeConst_ms) {
  // A running timer stops now and is not restarted. The new interval applies from the next
  // RunModal's setTimer.
  m_callbackFlag = true;
  if (m_window && m_timerOn) m_window->killTimer(kTimerId);
  m_timerOn = false;
  m_interval = timeConst_ms;
  m_callback = std::move(o);
}

void SkinnedDialog::SetTitle(const std::string& title) {
  m_title = title;
  if (m_window) m_window->setTitle(title);
}

void SkinnedDialog::UnloadAll() {
  UnloadWindow();
  m_callback.reset();
}

gfx::Colour SkinnedDialog::InnerPixel(int32_t x, int32_t y) const {
  return m_surface ? m_surface->canvas().pixel(x, y) : 0;
}

std::array<int32_t, 2> SkinnedDialog::Measure(const std::string& text,
                                              const gfx::Font& font) const {
  const gfx::Rect r = gfx::measureText(Lines(text), gfx::Rect{0, 0, 4096, 4096}, font,
                                       kLabelFlags | gfx::TextFlag::CalcRect);
  return {r.right - r.left, r.bottom - r.top};
}

gfx::Font SkinnedDialog::FontOf(const std::string& face, double points) {
  gfx::Font font;
  font.face = face;
  // 8.8 points give 8.8 * 96 / 72 = 11.73 before CLng, and the result is at least 1 pixel.
  font.pixelSize = std::max(1, CLng(points * 96.0 / 72.0));
  return font;
}

bool SkinnedDialog::Inside(const Control& c, float x, float y) {
  return c.visible && x >= c.left && y >= c.top && x < c.left + c.width && y < c.top + c.height;
}

int32_t SkinnedDialog::SizeButtons(Control* buttons, const std::string* const* captions,
                                   int32_t count, const gfx::Font& measureFont,
                                   const gfx::Font& buttonFont) const {
  // The measure of " Normal " is the least width, so short or empty captions still give buttons of
  // a usable width; each width then adds 28.
  int32_t widest = Measure(" Normal ", measureFont)[0];
  for (int32_t i = 0; i < count; ++i)
    widest = std::max(widest, Measure(*captions[i], measureFont)[0]);
  for (int32_t i = 0; i < count; ++i) {
    buttons[i].font = buttonFont;
    buttons[i].height = kButtonHeight;
    buttons[i].width = widest + 28;
    buttons[i].text = *captions[i];
  }
  return widest;
}

void SkinnedDialog::PlaceButtons(Control* buttons, int32_t count, int32_t shown, int32_t W,
                                 double top) {
  static constexpr double kCentres[3][3] = {{0.5}, {0.35, 0.65}, {0.27, 0.5, 0.73}};
  for (int32_t i = 0; i < count; ++i) {
    Control& b = buttons[i];
    b.visible = i < shown;
    // shown must be 1 to 3 to index kCentres. For example, two buttons 100 wide with W = 422 get
    // lefts CLng(97.7) and CLng(224.3).
    b.left = b.visible ? CLng(kCentres[shown - 1][i] * W - b.width / 2.0) : 0;
    b.top = top;
  }
}

gfx::Font FieldDialog::LabelFont() const {
  return FontOf(m_fontName,
                m_labelSize != 0 ? m_labelSize * 15.0 / kTwipsPerPixel : kDefaultPoints);
}

FieldDialog::Reference FieldDialog::References() const {
  // For 444 by 200: W = 422, L = 0.8 * 200 - 30 = 130 and T = 200 - 75 = 125.
  return {CLng(OuterWidth() - 22.0), CLng(0.8 * OuterHeight() - 30), CLng(OuterHeight() - 75.0)};
}

void SkinnedDialog::Type(Control& field, uint8_t character) {
  if (character == 8) {
    // For example, "é" is 0xC3 0xA9 in UTF-8: the continuation byte 0xA9 goes first, then the lead
    // byte 0xC3. An ASCII character takes a single pop.
    std::string& t = field.text;
    // The last character with its UTF-8 continuation bytes.
    while (!t.empty() && (uint8_t(t.back()) & 0xC0) == 0x80) t.pop_back();
    if (!t.empty()) t.pop_back();
  } else if (character >= 32 && character != 127) {
    field.text += Cp1252ToUtf8(std::string(1, char(character)));
  }
}

void SkinnedDialog::RunModal(bool timer) {
  if (m_window) {
    const win::ScreenInfo screen = win::screenInfo();
    // Centres the inner area; for example, a 1920-pixel-wide screen and an inner width of 438 give
    // x = 741.
    m_window->setGeometry((screen.width - InnerWidth()) / 2, (screen.height - InnerHeight()) / 2,
                          InnerWidth(), InnerHeight());
    m_window->show();
    m_window->raise();
    m_window->activate();
    m_window->setFocus();
    // Intervals below 1 ms are raised to 1. m_timerOn records whether setTimer succeeded, so only
    // a started timer is killed.
    if (timer) m_timerOn = m_window->setTimer(kTimerId, uint32_t(std::max(m_interval, 1)));
  }
  // Without a window only a pump of a test can end the run.
  while (m_loaded && (m_window || !m_defaultPump)) m_pump();
  if (m_window && m_timerOn) m_window->killTimer(kTimerId);
  m_timerOn = false;
}

int32_t SkinnedDialog::Procedure(win::Message& m) {
  // Messages that still arrive after the window was hidden do nothing.
  if (!m_loaded) return 0;
  switch (m.message) {
    case win::msg::Timer:
      // A failing callback is passed over.
      if (m.wParam == kTimerId && m_callbackFlag && m_callback) {
        ResumeNext("skinned dialog timer", [&] { m_callback->TimerCallbackEvent(); });
      }
      return 0;
    case win::msg::Close:
      // Closing from the title bar hides the window and leaves m_result as the run set it, so
      // Meldung and EditMessage answer 0.
      CloseWindow();
      return 0;
    case win::msg::Char:
      OnChar(uint8_t(m.wParam));
      return 0;
    default:
      return DispatchFormMessage(m, *this);
  }
}

void SkinnedDialog::Paint() {
  if (!m_surface) return;
  gfx::Canvas& canvas = m_surface->canvas();
  canvas.fill(m_skin.formBack);
  // While unloaded, the window shows only the skin's background.
  if (m_loaded) PaintControls(canvas);
  m_surface->invalidate(canvas.bounds());
}

void SkinnedDialog::DrawLabel(gfx::Canvas& canvas, const Control& label) const {
  if (!label.visible || label.text.empty()) return;
  gfx::drawText(canvas, Lines(label.text), PixelRect(label), label.font, label.fore, kLabelFlags);
}

void SkinnedDialog::DrawButton(gfx::Canvas& canvas, const Control& button) const {
  if (!button.visible || button.width <= 0) return;
  const gfx::Rect r = PixelRect(button);
  canvas.fillRect(r, m_skin.buttonFrame);
  canvas.fillRect(gfx::Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, m_skin.buttonBack);
  gfx::drawText(canvas, button.text, r, button.font, m_skin.buttonFore,
                gfx::TextFlag::Center | gfx::TextFlag::VCenter | gfx::TextFlag::SingleLine |
                    gfx::TextFlag::NoPrefix);
}

void SkinnedDialog::DrawField(gfx::Canvas& canvas, const Control& field, bool focus) const {
  if (!field.visible || field.width <= 0) return;
  const gfx::Rect r = PixelRect(field);
  canvas.fillRect(r, 0x808080);
  const gfx::Rect inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  canvas.fillRect(inside, 0xFFFFFF);
  const gfx::Rect text{inside.left + 2, inside.top, inside.right - 2, inside.bottom};
  gfx::drawText(canvas, field.text, text, field.font, 0,
                gfx::TextFlag::VCenter | gfx::TextFlag::SingleLine | gfx::TextFlag::NoPrefix);
  if (focus) {
    // The caret follows the text's measured width but stays within the text area when the text is
    // wider.
    const int32_t caret =
        text.left + std::min(Measure(field.text, field.font)[0], text.right - text.left - 1);
    canvas.fillRect(gfx::Rect{caret, inside.top + 2, caret + 1, inside.bottom - 2}, 0);
  }
}

}  // namespace korvan
