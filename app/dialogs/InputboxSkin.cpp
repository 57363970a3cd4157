/*
 * Runs a modal input box with four labels, two text fields and up to two buttons. InputBoxInit
 * loads the window, sets Arial and the skin, and clears the stored texts. InputMessage lays
 * everything out relative to the reference sizes, runs modally, then hands back the stored texts.
 * End records the answer and, for the buttons and Enter, copies the fields into m_stored before
 * unloading; Tab, clicks and typing act on the focused field.
 */
#include "dialogs/InputboxSkin.h"

#include <algorithm>
#include <utility>

#include "foundation/forms/Forms.h"
#include "window/events/Keys.h"

namespace korvan {

namespace gfx = platform::gfx;
namespace win = platform::win;

namespace {
constexpr double kInputFieldHeight = 13;
}  // namespace

InputboxSkin::InputboxSkin(DialogPump pump)
    : FieldDialog(kOuterWidth, kOuterHeight, std::move(pump)) {}

void InputboxSkin::ResetControls() {
  m_labels = {};
  m_fields = {};
  // The fields are rebuilt empty, so each one is given its fixed height again.
  for (Control& f : m_fields) f.height = kInputFieldHeight;
  m_buttons = {};
  m_focus = 1;
  m_charset = 0;
}

void InputboxSkin::InputBoxInit(const std::string& pfad) {
  m_stored = {};
  LoadWindow();
  m_fontName = "ARIAL";
  ApplySkin(pfad);
}

int32_t InputboxSkin::InputMessage(const std::string& Label1Text, const std::string& Label2Text,
                                   const std::string& Label3Text, const std::string& Label4Text,
                                   std::string& EditText1, std::string& EditText2,
                                   const std::string& Butt01, const std::string& Butt02) {
  LoadWindow();
  m_result = 0;
  const gfx::Font labelFont = LabelFont();
  // The captions are measured in the label font.
  const std::string* captions[] = {&Butt01, &Butt02};
  SizeButtons(m_buttons.data(), captions, 2, labelFont, ButtonFont());

  const auto [W, L, T] = References();
  PlaceButtons(m_buttons.data(), 2, !Butt02.empty() ? 2 : 1, W, T);

  // The first two lines centred, the last two at a tenth of W, each centred
  // vertically on its fraction of L.
  struct Line {
    const std::string* text;
    bool centred;
    double height;
  };
  const Line lines[] = {{&Label1Text, true, 0.1},
                        {&Label2Text, true, 0.25},
                        {&Label3Text, false, 0.4},
                        {&Label4Text, false, 0.7}};
  for (size_t i = 0; i < 4; ++i) {
    Control& label = m_labels[i];
    const auto [w, h] = Measure(*lines[i].text, labelFont);
    label.font = labelFont;
    label.fore = m_labelColour;
    // With W = 400 and a 100-wide text, a centred line starts at 200 - 50 - 3 = 147, and the other
    // lines start at 40.
    label.left = lines[i].centred ? CLng(0.5 * W - w / 2.0 - 3) : CLng(0.1 * W);
    // With L = 200, the second line's centre lies at 50, so its top is 50 minus half its height.
    label.top = CLng(lines[i].height * L - h / 2.0);
    label.width = w;
    label.height = h;
    label.text = *lines[i].text;
  }
  const double fieldCentres[] = {0.55, 0.85};
  const std::string* presets[] = {&EditText1, &EditText2};
  for (size_t i = 0; i < 2; ++i) {
    Control& field = m_fields[i];
    field.font = labelFont;
    field.left = 0.1 * W;
    // The fields run from a tenth to nine tenths of W and are centred at 0.55 and 0.85 of L.
    field.top = fieldCentres[i] * L - field.height / 2;
    field.width = 0.8 * W;
    field.text = *presets[i];
  }
  Paint();

  // The callback timer stays off during the run.
  RunModal(false);

  // Escape does not read the fields, so both texts come back as last stored: those of an earlier
  // read since InputBoxInit, or empty.
  EditText1 = m_stored[0];
  EditText2 = m_stored[1];
  const int32_t result = m_result;
  UnloadWindow();
  return result;
}

void InputboxSkin::End(int32_t result, bool read) {
  if (!Loaded()) return;
  m_result = result;
  if (read) m_stored = {m_fields[0].text, m_fields[1].text};
  UnloadWindow();
}

void InputboxSkin::ClickButton(int32_t n) {
  // Either button reads the fields, and the answer is the button's number.
  if (n == 1 || n == 2) End(n, true);
}

void InputboxSkin::OnKeyDown(int16_t keyCode) {
  if (keyCode == win::vk::Return) {
    End(2, true);
  } else if (keyCode == win::vk::Escape) {
    End(1, false);
  } else if (keyCode == win::vk::Tab && Loaded()) {
    // Tab toggles the focus between field 1 and field 2.
    m_focus = 3 - m_focus;
    Paint();
  }
}

void InputboxSkin::OnChar(uint8_t character) {
  if (!Loaded()) return;
  // Each character goes to the focused field only.
  Type(m_fields[size_t(m_focus - 1)], character);
  Paint();
}

void InputboxSkin::OnMouseDown(float x, float y) {
  for (int32_t n = 1; n <= 2; ++n) {
    // For each n, the button is tested before the field.
    if (Inside(m_buttons[size_t(n - 1)], x, y)) return ClickButton(n);
    if (Inside(m_fields[size_t(n - 1)], x, y)) {
      m_focus = n;
      Paint();
      return;
    }
  }
}

void InputboxSkin::PaintControls(gfx::Canvas& canvas) {
  for (const Control& label : m_labels) DrawLabel(canvas, label);
  for (int32_t n = 1; n <= 2; ++n) DrawField(canvas, m_fields[size_t(n - 1)], n == m_focus);
  for (const Control& b : m_buttons) DrawButton(canvas, b);
}

}  // namespace korvan
