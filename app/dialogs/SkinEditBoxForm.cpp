/*
 * Shows the skinned edit box. EditBoxInit empties the stored text, loads the window and reads the
 * skin. EditMessage lays out two labels, the field and up to three buttons from the reference
 * sizes, then waits. Typed characters go straight into the field. End records the result and, for
 * a button or Enter, copies the field into m_stored, which the caller gets back.
 */
#include "dialogs/SkinEditBoxForm.h"

#include <algorithm>
#include <utility>

#include "foundation/forms/Forms.h"
#include "window/events/Keys.h"

namespace korvan {

namespace gfx = platform::gfx;
namespace win = platform::win;

namespace {
constexpr double kEditFieldHeight = 25;
}  // namespace

SkinEditBoxForm::SkinEditBoxForm(DialogPump pump)
    : FieldDialog(kOuterWidth, kOuterHeight, std::move(pump)) {}

void SkinEditBoxForm::ResetControls() {
  m_label1 = m_label2 = m_text1 = Control{};
  m_text1.height = kEditFieldHeight;
  m_buttons = {};
  m_charset = 0;
}

void SkinEditBoxForm::EditBoxInit(const std::string& pfad) {
  m_stored.clear();
  LoadWindow();
  m_fontName = "ARIAL";
  ApplySkin(pfad);
}

int32_t SkinEditBoxForm::EditMessage(const std::string& Label2Text, std::string& EditText1,
                                     const std::string& Butt01, const std::string& Label1Text,
                                     const std::string& Butt02, const std::string& Butt03) {
  LoadWindow();
  m_result = 0;
  const gfx::Font labelFont = LabelFont();
  m_label1.font = m_label2.font = m_text1.font = labelFont;
  m_label1.fore = m_label2.fore = m_labelColour;
  // The captions are measured in the label font.
  const std::string* captions[] = {&Butt01, &Butt02, &Butt03};
  // Captions are drawn in ButtonFont at 8.8 points, so a larger label size widens the buttons
  // without enlarging their captions.
  SizeButtons(m_buttons.data(), captions, 3, labelFont, ButtonFont());

  const auto [W, L, T] = References();
  PlaceButtons(m_buttons.data(), 3, !Butt03.empty() ? 3 : !Butt02.empty() ? 2 : 1, W, T);

  // Two lines centred at a tenth and a quarter of L.
  const std::pair<Control*, const std::string*> lines[] = {{&m_label1, &Label1Text},
                                                           {&m_label2, &Label2Text}};
  const double heights[] = {0.1, 0.25};
  for (size_t i = 0; i < 2; ++i) {
    Control& label = *lines[i].first;
    const auto [w, h] = Measure(*lines[i].second, labelFont);
    // With L = 130, the lines centre at 13 and 32.5 pixels down; the extra 3 pixels move each line
    // left.
    label.left = CLng(0.5 * W - w / 2.0 - 3);
    label.top = CLng(heights[i] * L - h / 2.0);
    label.width = w;
    label.height = h;
    label.text = *lines[i].second;
  }
  m_text1.left = 0.075 * W;
  // With L = 130 and W = 422, the field's top is 71.5 - 12.5 = 59, its left 31.65 and its width
  // 337.6.
  m_text1.top = 0.55 * L - m_text1.height / 2;
  m_text1.width = 0.8 * W;
  m_text1.text = EditText1;
  Paint();

  // The callback timer stays off during the run.
  RunModal(false);

  // After Esc or a close, m_stored still holds what EditBoxInit emptied or what an earlier run
  // read.
  EditText1 = m_stored;
  const int32_t result = m_result;
  UnloadWindow();
  return result;
}

void SkinEditBoxForm::End(int32_t result, bool read) {
  // A second End in the same run is ignored, so the first result stands.
  if (!Loaded()) return;
  m_result = result;
  if (read) m_stored = m_text1.text;
  UnloadWindow();
}

void SkinEditBoxForm::ClickButton(int32_t n) {
  if (n >= 1 && n <= 3) End(n, true);
}

void SkinEditBoxForm::OnKeyDown(int16_t keyCode) {
  if (keyCode == win::vk::Return) {
    End(2, true);
  } else if (keyCode == win::vk::Escape) {
    End(1, false);
  }
}

void SkinEditBoxForm::OnChar(uint8_t character) {
  if (!Loaded()) return;
  Type(m_text1, character);
  Paint();
}

void SkinEditBoxForm::OnMouseDown(float x, float y) {
  for (int32_t n = 1; n <= 3; ++n) {
    if (Inside(m_buttons[size_t(n - 1)], x, y)) return ClickButton(n);
  }
}

void SkinEditBoxForm::PaintControls(gfx::Canvas& canvas) {
  DrawLabel(canvas, m_label1);
  DrawLabel(canvas, m_label2);
  DrawField(canvas, m_text1, true);
  for (const Control& b : m_buttons) DrawButton(canvas, b);
}

}  // namespace korvan
