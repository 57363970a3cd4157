/*
 * Shows the skinned message box. MeldungInit loads the window and reads the skin. Meldung lays out
 * the main text, up to three buttons and the check box from the inner size and the measured texts,
 * paints, then waits in RunModal until a button, a key or a close unloads the window. The check
 * box is a white square with a cross while ticked; PressCheck flips both that tick and the state
 * Meldung hands back. RQMessagebox2 turns an optional pointer into the reference Meldung needs and
 * runs it through Show with the title.
 */
#include "dialogs/MessageboxSkin.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/forms/Forms.h"
#include "gfx/Canvas.h"
#include "window/events/Keys.h"

namespace korvan {

namespace gfx = platform::gfx;
namespace win = platform::win;

namespace {

// The check box's design size: 300 twips square.
constexpr double kCheckDesign = 300.0 / kTwipsPerPixel;

// A line two pixels wide from (x0, y0) to (x1, y1).
void ThickLine(gfx::Canvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
               gfx::Colour colour) {
  // Steps follow the longer axis so the squares touch. For example, (0,0) to (4,2) gives 5 squares
  // with y = 2*i/4 truncated: 0, 0, 1, 1, 2. Equal end points draw one square.
  const int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int32_t i = 0; i <= steps; ++i) {
    const int32_t x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps;
    const int32_t y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
    canvas.fillRect(gfx::Rect{x, y, x + 2, y + 2}, colour);
  }
}

}  // namespace

MessageboxSkin::MessageboxSkin(DialogPump pump)
    : SkinnedDialog(kOuterWidth, kOuterHeight, std::move(pump)) {}

void MessageboxSkin::ResetControls() {
  // Fresh controls: everything visible, the check box at its design size.
  m_label1 = m_label2 = Control{};
  m_buttons = {};
  m_check = Control{};
  m_check.width = m_check.height = kCheckDesign;
  m_ticked = false;
  m_charset = 0;
}

void MessageboxSkin::MeldungInit(const std::string& pfad) {
  LoadWindow();
  m_fontName = "ARIAL";
  // The same 8.8 points as SetLabelFontSize(8.8) would give, converted through kTwipsPerPixel.
  m_fontSize = 8.8 * 15.0 / kTwipsPerPixel;
  ApplySkin(pfad);
}

void MessageboxSkin::SetLabelFontSize(int32_t fontsize) {
  m_fontSize = double(fontsize) * 15.0 / kTwipsPerPixel;
}

int32_t MessageboxSkin::Meldung(const std::string& MeldungsText, const std::string& Butt01,
                                const std::string& Butt02, const std::string& Butt03,
                                const std::string& CheckText, bool& CheckStatusVar) {
  // A run without set-up loads the window without a skin.
  LoadWindow();
  m_result = 0;
  const gfx::Font font = FontOf(m_fontName, m_fontSize);
  for (Control* c : {&m_label1, &m_label2}) {
    c->font = font;
    c->fore = m_labelColour;
  }
  const std::string* captions[] = {&Butt01, &Butt02, &Butt03};
  const int32_t widest = SizeButtons(m_buttons.data(), captions, 3, font, font);

  const int32_t W = InnerWidth(), H = InnerHeight(), T0 = 0, innerLeft = 0;
  // With the 444 by 205 outer size, W is 438 and H is 176. The check box then sits at left
  // CLng(21.9) and top 0.75*176-20 = 112, and the button row at 205-68-7 = 130.
  m_check.left = CLng(innerLeft + 0.05 * W);
  m_check.height = 20;
  m_check.top = CLng(T0 + 0.75 * H - 20);

  // The check box's text, raised by half the difference of the heights.
  const auto [checkW, checkH] = Measure(CheckText, font);
  m_label2.text = CheckText;
  m_label2.width = checkW;
  m_label2.height = checkH;
  m_label2.left = CLng(m_check.left + m_check.width + 10);
  m_label2.top = m_check.top - CLng(m_check.height - checkH) / 2;

  const int32_t row = CLng(double(OuterHeight()) - 68 - 7);
  PlaceButtons(m_buttons.data(), 3, !Butt03.empty() ? 3 : !Butt02.empty() ? 2 : 1, W, row);
  // The third of three is placed as if it were four pixels narrower.
  if (!Butt03.empty()) m_buttons[2].left = CLng(0.73 * W - (widest + 24) / 2.0);

  // The main text centred; a text wider than the window starts at its left.
  const auto [textW, textH] = Measure(MeldungsText, font);
  m_label1.width = textW;
  m_label1.height = textH;
  m_label1.left = std::max(CLng((W - textW) * 0.5), CLng(innerLeft));
  // With a check text, the main text is centred in the space above the box, at (112 - textH) / 2;
  // without one, it is centred in H minus 26, at (150 - textH) / 2.
  m_label1.top =
      !CheckText.empty() ? CLng((m_check.top - textH) * 0.5) : CLng((T0 + H - 26 - textH) * 0.5);
  m_label1.text = MeldungsText;

  m_checkState = false;
  if (!CheckText.empty()) {
    m_check.width = m_check.height;
    m_check.visible = true;
    // m_checkState was just cleared, so one PressCheck turns both it and the drawn tick on. The
    // window is already loaded here, which PressCheck requires.
    if (CheckStatusVar) PressCheck();
  } else {
    m_check.visible = false;
  }
  Paint();

  // The timer runs only after SetModalTimerCallBackObject has set the flag.
  RunModal(CallbackFlag());

  CheckStatusVar = m_checkState;
  // Read before UnloadWindow, which does nothing if a button or key already unloaded the window.
  const int32_t result = m_result;
  UnloadWindow();
  return result;
}

void MessageboxSkin::ClickButton(int32_t n) {
  // Clicks count only while the run is on and for numbers 1 to 3.
  if (!Loaded() || n < 1 || n > 3) return;
  m_result = n;
  UnloadWindow();
}

void MessageboxSkin::OnKeyDown(int16_t keyCode) {
  if (!Loaded()) return;
  if (keyCode == win::vk::Return || keyCode == win::vk::Space) {
    m_result = 1;
    UnloadWindow();
  } else if (keyCode == win::vk::Escape) {
    UnloadWindow();
  }
}

void MessageboxSkin::PressCheck() {
  if (!Loaded()) return;
  m_ticked = !m_ticked;
  m_checkState = !m_checkState;
  Paint();
}

void MessageboxSkin::OnMouseDown(float x, float y) {
  // The check box is tested first. Hidden controls never match, because Inside requires
  // visibility.
  if (Inside(m_check, x, y)) return PressCheck();
  for (int32_t n = 1; n <= 3; ++n) {
    if (Inside(m_buttons[size_t(n - 1)], x, y)) return ClickButton(n);
  }
}

void MessageboxSkin::PaintControls(gfx::Canvas& canvas) {
  DrawLabel(canvas, m_label1);
  DrawLabel(canvas, m_label2);
  for (const Control& b : m_buttons) DrawButton(canvas, b);
  if (m_check.visible) {
    const int32_t l = CLng(m_check.left), t = CLng(m_check.top);
    const int32_t w = CLng(m_check.width), h = CLng(m_check.height);
    canvas.fillRect(gfx::Rect{l, t, l + w, t + h}, 0xFFFFFF);
    if (m_ticked) {
      // For the 20-pixel box, each 2-pixel-wide diagonal runs from 2 to 15 pixels in from its
      // corner, and the two cross in the middle.
      ThickLine(canvas, l + 2, t + 2, l + w - 5, t + h - 5, 0);
      ThickLine(canvas, l + w - 5, t + 2, l + 2, t + h - 5, 0);
    }
  }
}

// ---------------------------------------------------------------- facade

int32_t RQMessagebox2::InitSkinMessagebox(const std::string& skinpath) {
  if (m_window) m_window->MeldungInit(skinpath);
  return 0;
}

int32_t RQMessagebox2::ShowSkinMessagebox(const std::string& Meldungstitel,
                                          const std::string& MeldungsText,
                                          const std::string& Butt01, const std::string& Butt02,
                                          const std::string& Butt03, const std::string& CheckText,
                                          bool* CheckStatusVar) {
  return Show(Meldungstitel, [&](MessageboxSkin& box) {
    // A null pointer runs the box unticked and writes nothing back.
    bool check = CheckStatusVar != nullptr && *CheckStatusVar;
    const int32_t result = box.Meldung(MeldungsText, Butt01, Butt02, Butt03, CheckText, check);
    if (CheckStatusVar != nullptr) *CheckStatusVar = check;
    return result;
  });
}

}  // namespace korvan
