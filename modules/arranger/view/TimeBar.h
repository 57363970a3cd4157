// The strip above the tracks: bar numbers centred on their bars, the bar that
// holds the play position and the selected bars in their own colours. A
// click on the time bar moves the song to the start of that bar; a drag
// selects a range of bars that becomes the loop. The play-line overlay is a
// textured strip the view keeps on the play position while the song plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gltoolkit/nodes/GLPicture.h"
#include "gltoolkit/nodes/GLRoot.h"
#include "gltoolkit/nodes/GLText.h"

namespace plivor {

class CBitmapFont;
class CGLFontFace;
class CArrangerRoot;

// Rounding of the strip: the nearest integer with halves away from zero,
// and v snapped to multiples of s (v itself when s is not positive).
double NearestHalfAway(double v);
double SnapTo(double v, double s);

class CBarNumbers : public CGLPicture {
 public:
  // What a label shows; the text node exists only with a font face.
  struct Label {
    double value = 0.0;
    std::string text;
    Float4 colour{};
    std::unique_ptr<CGLText> node;
  };

  CBarNumbers();
  ~CBarNumbers() override;

  void SetFont(CGLFontFace* face, CBitmapFont* font) {
    m_face = face;
    m_font = font;
  }
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;
  bool OnCreate() override { return true; }
  // The strip keeps to the window (its anchor), so every visible rect holds
  // it: it is laid out again wherever the view looks. Judged by the place of
  // its last layout, a view that moved further at once than the strip is
  // high (back from another screen, a jump) would leave it out for good.
  bool Intersects(const CGLRect&) override { return true; }
  void GatherChildrenInRect(const CGLRect& r) override;
  void Render() override;

  virtual void CommitSelection() {}
  virtual void DrawExtras() {}
  virtual void SetColour(float r, float g, float b, float a) { m_quad.m_colour = {r, g, b, a}; }
  virtual void ApplyLabelOffset();

  const std::vector<Label>& GetLabels() const { return m_labels; }
  Float2 GetHighlighted() const { return {m_highlighted[0], m_highlighted[1]}; }
  Float2 GetPlayRange() const { return {m_playRange[0], m_playRange[1]}; }

  float m_labelWidth = 1.0f, m_labelHeight = 1.0f;
  Float2 m_numberOffset{0.0f, 0.0f};
  float m_barWidth = 4.0f;
  float m_numberStep = 1.0f;
  float m_maximum = 400.0f;
  float m_fadeOutTime = 0.5f;
  Float4 m_normalColour{1, 1, 1, 0.5f};
  Float4 m_hoverColour{1, 1, 1, 0.5f};
  Float4 m_labelColour{99 / 255.0f, 154 / 255.0f, 247 / 255.0f, 1 / 255.0f};
  Float4 m_highlightColour{1, 1, 1, 1};
  Float4 m_playColour{0, 0, 0, 0};

 protected:
  // Labels laid out again for the visible rectangle.
  void LayoutLabels(const CGLRect& r);

  CGLFontFace* m_face = nullptr;
  CBitmapFont* m_font = nullptr;
  float m_highlighted[2] = {-1.0f, -1.0f};
  float m_playRange[2] = {-1.0f, -1.0f};  // the selected bar as first = last
  CGLRect m_visibleRect;
  std::vector<Label> m_labels;
};

// A track area answers the arrangement's length for a loop over everything.
class ILengthSource {
 public:
  virtual double GetLength() = 0;

 protected:
  ~ILengthSource() = default;
};

class CTimeBar : public CBarNumbers {
 public:
  // The loop and seek go to root; the length of a loop over everything
  // comes from area (either may be null: nothing is sent, length 0).
  CTimeBar(CArrangerRoot* root, ILengthSource* area);

  void CommitSelection() override;
  void DrawExtras() override;
  virtual void SetPlayPosition(double position);
  virtual void SetSelectionRect(float x0, float y0, float x1, float y1);

  // The loop from the highlighted bars (everything without a range).
  void CommitLoop();
  // The song to the start of the selected bar.
  void SeekToSelectedBar();
  // outOfRange: the highlight cleared; otherwise taken from the frame.
  void UpdateHighlight(bool outOfRange);

  bool OnMouseDown(float x, float y) override;
  void OnMouseMove(float x, float y) override;
  void OnMouseUp(float x, float y) override;
  void OnMouseEnter(float x, float y) override;
  void OnMouseLeave() override;
  bool OnTimer() override;
  bool GetQuickTip(CGLEffectStyle& style) override;
  Int2 GetAutoScroll() override { return {1, 0}; }

  float GetSelectedBar() const { return m_playRange[0]; }

 private:
  void SelectBar(float bar) { m_playRange[0] = m_playRange[1] = bar; }
  bool OutsideHighlight() const;

  CArrangerRoot* m_root;
  ILengthSource* m_area;
  bool m_selecting = false, m_moved = false;
  float m_pressX = 0, m_pressY = 0;
  bool m_pressing = false;
  CGLSelectionFrame m_frame;
  uint32_t m_leaveTick;
  float m_dragThreshold = 1.0f;
};

class CPlayLineOverlay : public CGLNode {
 public:
  CPlayLineOverlay();

  void SetWidth(float width);
  void SetColour(float r, float g, float b, float a) { m_quad.m_colour = {r, g, b, a}; }
  void SetTexture(int32_t texture) { m_quad.SetTexture(texture); }
  // The quad ends at x.
  void SetPosition(float x);
  float GetPosition() const { return m_position; }
  const CGLQuad& GetQuad() const { return m_quad; }

  // The quad spans the visible height; nothing is gathered.
  void GatherChildrenInRect(const CGLRect& r) override;
  // Wherever the view looks, the line is there to be drawn.
  bool Intersects(const CGLRect& r) override { return true; }
  void Draw() override;

 private:
  CGLQuad m_quad;
  float m_width = 12.5f;
  float m_position = 0.0f;
};

}  // namespace plivor
