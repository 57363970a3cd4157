// The skinned colour picker: a modal window with a palette of coloured boxes
// in rows, a red frame around the selected box and two buttons, the first to
// cancel, the second to take the selection. It answers the number of the box
// chosen (1 to the number of boxes), or 0; the caller knows which colour it
// gave to which box. The window sizes itself to the palette and the buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/SkinnedDialog.h"

namespace korvan {

class ColorPickForm final : public SkinnedDialog {
 public:
  static constexpr int32_t kBoxSize = 30, kBoxGap = 20, kFrameSize = 34;
  static constexpr int32_t kButtonWidth = 129, kButtonHeightPick = 33;

  explicit ColorPickForm(DialogPump pump = {});

  // Loads the window in the look of the skin file, sizes it and places the
  // boxes (none for fewer than one box or one per row), box 1 selected. The
  // title is not shown.
  void InitColorPick(const std::string& pfad, const std::string& title, const std::string& button1,
                     const std::string& button2, int32_t LabelsN, int32_t LabelsX);
  // Box `Field` takes the colour of the text (decimal, or hexadecimal after
  // "&H", red in the low byte); a box that does not exist changes nothing.
  void InitColors(int32_t Field, const std::string& Color);
  // Runs modally and unloads: the selected box for the second button or
  // Enter, 0 for the first button, Escape or a window closed otherwise.
  int32_t ColorPicker();
  // The selected box's colour as decimal text; empty with no box selected.
  std::string GetSelectedColor() const;

  // ---- what the window shows, and the user's acts
  int32_t Boxes() const { return int32_t(m_boxes.size()); }
  const Control& Box(int32_t k) const { return m_boxes[size_t(k - 1)]; }
  const Control& Button(int32_t n) const { return n == 1 ? m_button1 : m_button2; }
  const Control& Frame() const { return m_frame; }
  int32_t Selected() const { return m_selected; }
  int32_t LeftMargin() const { return m_margin; }
  void ClickBox(int32_t k);
  void ClickButton(int32_t n);
  void KeyDown(int16_t keyCode) { OnKeyDown(keyCode); }
  void Press(float x, float y) { OnMouseDown(x, y); }

 private:
  void ResetControls() override;
  void PaintControls(platform::gfx::Canvas& canvas) override;
  void OnMouseDown(float x, float y) override;
  void OnKeyDown(int16_t keyCode) override;
  void End(int32_t result);

  int32_t m_selected = 0;
  int32_t m_margin = 30;
  std::vector<Control> m_boxes;
  std::vector<platform::gfx::Colour> m_colours;
  Control m_frame, m_button1, m_button2;
};

}  // namespace korvan
