/*
 * Builds and runs a modal palette picker. InitColorPick sizes the window from the box count and
 * the boxes per row, places the boxes row by row and the two buttons, and selects box 1;
 * InitColors then colours single boxes. ColorPicker runs the window until a button, Enter or
 * Escape calls End, which stores the answer in m_result and unloads. Mouse presses are tested on
 * boxes first, then on buttons, and painting draws the selection frame beneath the boxes.
 */
#include "dialogs/ColorPickForm.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/forms/Forms.h"
#include "gfx/Canvas.h"
#include "gfx/Colour.h"
#include "window/events/Keys.h"

namespace korvan {

namespace gfx = platform::gfx;
namespace win = platform::win;

namespace {

// The system window colour of a box without a colour of its own.
constexpr gfx::Colour kPickWindowColour = gfx::rgb(255, 255, 255);
constexpr gfx::Colour kPickFrameColour = gfx::rgb(255, 0, 0);
// Twips per pixel at 96 pixels per inch: the buttons keep their width there.
constexpr double kPickTwipsPerPixel = 15.0;
// More boxes than a screen could show are not placed.
constexpr int32_t kMostBoxes = 4096;

}  // namespace

ColorPickForm::ColorPickForm(DialogPump pump) : SkinnedDialog(445, 230, std::move(pump)) {}

void ColorPickForm::ResetControls() {
  m_boxes.clear();
  m_colours.clear();
  m_frame = m_button1 = m_button2 = Control{};
  m_button1.width = m_button2.width = kButtonWidth;
  m_button1.height = m_button2.height = kButtonHeightPick;
  m_frame.width = m_frame.height = kFrameSize;
  m_frame.visible = false;
}

void ColorPickForm::InitColorPick(const std::string& pfad, const std::string&,
                                  const std::string& button1, const std::string& button2,
                                  int32_t LabelsN, int32_t LabelsX) {
  m_result = 0;
  m_selected = 0;
  LoadWindow();
  // A set-up again before a run starts the palette afresh.
  m_boxes.clear();
  m_colours.clear();
  m_frame.visible = false;
  ApplySkin(pfad);
  SetTitle("");
  const int32_t n = std::clamp(LabelsN, 0, kMostBoxes);
  // Fewer than one box per row places no box and divides nothing.
  const int32_t x = LabelsX >= 1 ? std::min(LabelsX, kMostBoxes) : 0;
  // The row count comes from the box count and the row width: n = 7 and x = 3 give (7 - 1) / 3 + 1
  // = 3.
  const int32_t rows = x >= 1 ? (n - n % x) / x + 1 : 1;
  const double w1 = m_button1.width, w2 = m_button2.width;
  // For x = 3 this is 30 * 3 + 20 * 5 + 5 = 195. Two 129-wide buttons need 283, so the window
  // widens to 283 and the margin becomes 30 + 44 = 74, which centres the palette.
  int32_t outerWidth = kBoxSize * x + kBoxGap * (x + 2) + 5;
  m_margin = 30;
  if (w1 + w2 + 25 > outerWidth) {
    const int32_t widened = CLng(w1 + w2 + 25);
    m_margin = 30 + CLng((widened - outerWidth) / 2.0);
    outerWidth = widened;
  }
  // With three rows this is 90 + 140 = 230.
  const int32_t outerHeight = kBoxSize * rows + kBoxGap * (rows + 4);
  SetOuterSize(outerWidth, outerHeight);

  const double client = InnerWidth();
  // Both constants are 15, so the scale is 1 and the widths below stay as set.
  const double scale = 15.0 / kPickTwipsPerPixel;
  m_button1.text = button1;
  // The free width is split into thirds: one gap before each button and the last third after the
  // second.
  m_button1.left = (client - w1 - w2) / 3;
  m_button1.top = outerHeight - m_button1.height - 50;
  m_button1.width *= scale;
  m_button2.text = button2;
  m_button2.left = (client - m_button1.width - w2) / 3 + m_button1.left + m_button1.width;
  m_button2.top = outerHeight - m_button2.height - 50;
  m_button2.width *= scale;
  // Arial is used when no font name has been set.
  m_button1.font = m_button2.font = FontOf(m_fontName.empty() ? "ARIAL" : m_fontName, 8.25);

  if (x >= 1) {
    int32_t i = 1, j = 1;
    for (int32_t k = 1; k <= n; ++k) {
      Control box;
      // Row i and column j count from 1. With x = 3, box 4 starts row 2 at top 30 + 40 = 70 and
      // sits at the left margin.
      box.top = kBoxSize * (i - 1) + kBoxGap * i;
      box.left = m_margin + (kBoxSize + kBoxGap) * (j - 1);
      box.width = box.height = kBoxSize;
      m_boxes.push_back(box);
      // Every box starts in the window colour until InitColors colours it.
      m_colours.push_back(kPickWindowColour);
      if (j < x) {
        ++j;
      } else {
        j = 1;
        ++i;
      }
    }
  }
  // Selecting box 1 places the frame, so a run starts with a selection whenever there are boxes.
  if (!m_boxes.empty()) ClickBox(1);
  Paint();
}

void ColorPickForm::InitColors(int32_t Field, const std::string& Color) {
  // Out-of-range fields are ignored. Text that yields no colour leaves the box as it was, though
  // the window still repaints.
  if (Field < 1 || Field > Boxes()) return;
  if (const auto colour = gfx::colourFromText(Color)) m_colours[size_t(Field - 1)] = *colour;
  Paint();
}

int32_t ColorPickForm::ColorPicker() {
  LoadWindow();
  // The callback timer stays off during the run.
  RunModal(false);
  // The answer is taken before the window is unloaded.
  const int32_t result = m_result;
  UnloadWindow();
  return result;
}

std::string ColorPickForm::GetSelectedColor() const {
  if (m_selected < 1 || size_t(m_selected) > m_colours.size()) return {};
  return std::to_string(m_colours[size_t(m_selected - 1)]);
}

void ColorPickForm::ClickBox(int32_t k) {
  if (k < 1 || k > Boxes()) return;
  const Control& box = m_boxes[size_t(k - 1)];
  // The 34-pixel frame sits 2 pixels up and left of the 30-pixel box, which leaves a 2-pixel
  // border on every side.
  m_frame.top = box.top - 2;
  m_frame.left = box.left - 2;
  m_frame.visible = true;
  m_selected = k;
  Paint();
}

void ColorPickForm::End(int32_t result) {
  // Once the window is unloaded, later keys or clicks cannot overwrite the stored answer.
  if (!Loaded()) return;
  m_result = result;
  UnloadWindow();
}

void ColorPickForm::ClickButton(int32_t n) {
  if (n == 1) End(0);
  if (n == 2) End(m_selected);
}

void ColorPickForm::OnKeyDown(int16_t keyCode) {
  if (keyCode == win::vk::Return) End(m_selected);
  if (keyCode == win::vk::Escape) End(0);
}

void ColorPickForm::OnMouseDown(float x, float y) {
  // Boxes are tested before the buttons, and the first hit wins.
  for (int32_t k = 1; k <= Boxes(); ++k) {
    if (Inside(m_boxes[size_t(k - 1)], x, y)) return ClickBox(k);
  }
  if (Inside(m_button1, x, y)) return ClickButton(1);
  if (Inside(m_button2, x, y)) return ClickButton(2);
}

void ColorPickForm::PaintControls(gfx::Canvas& canvas) {
  // Each edge is rounded to the nearest whole pixel.
  const auto rect = [](const Control& c) {
    return gfx::Rect::sized(int32_t(std::lround(c.left)), int32_t(std::lround(c.top)),
                            int32_t(std::lround(c.width)), int32_t(std::lround(c.height)));
  };
  // The frame lies behind the boxes: a red border around the selected one.
  if (m_frame.visible) canvas.fillRect(rect(m_frame), kPickFrameColour);
  for (size_t k = 0; k < m_boxes.size(); ++k) canvas.fillRect(rect(m_boxes[k]), m_colours[k]);
  DrawButton(canvas, m_button1);
  DrawButton(canvas, m_button2);
}

}  // namespace korvan
