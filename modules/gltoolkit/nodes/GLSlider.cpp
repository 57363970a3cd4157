/*
 * Keeps a slider's grip and value in step. Setting the value through the holder places the grip at
 * its normalized fraction of the space, while presses and drags move the grip and ValueFromGrip
 * reads the value back from where it lands. The space is recomputed from the rect and the
 * fractions in m_spaceRel when the rect moves or resizes or the fractions change, and the grip is
 * then stretched across the direction of travel. Colour sets for the back quad and the grip follow
 * the pointer and the grab state. The scroll bar sizes its grip to the visible part of the range
 * and reports that part to its receiver.
 */
#include "gltoolkit/nodes/GLSlider.h"

#include <algorithm>
#include <new>

#include "gltoolkit/resources/TextConfig.h"

namespace plivor {

namespace {

// Gives 1, -1 or 0, and also 0 for NaN, because NaN fails both comparisons.
float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// The colour keys of one section into the five sets.
void ReadColourSets(CTextConfig* section, Float4 (&sets)[CGLSlider::kColourSets]) {
  // Indexed like the colour sets, so a key left out keeps whatever the caller seeded into that
  // set.
  static const char* const kKeys[CGLSlider::kColourSets] = {
      "Colour", "Colour_BackRollOver", "Colour_GripSpaceRollOver", "Colour_GripRollOver",
      "Colour_GripGrabbed"};
  if (!section) return;
  for (int32_t i = 0; i < CGLSlider::kColourSets; ++i)
    if (section->HasKey(kKeys[i])) sets[i] = section->GetColour();
}

}  // namespace

void CGLSlider::SliderValue::SetValue(float value, bool notify) {
  CGLValue::SetValue(value, notify);
  // Runs after the base stores the value, so the grip moves even when notify is false.
  m_owner.PlaceGrip();
}

CGLSlider::CGLSlider(CGLPicture* grip) : m_grip(grip) {}

// Null when allocation fails, which makes OnCreate return false.
CGLPicture* CGLSlider::CreateGrip() { return new (std::nothrow) CGLPicture(); }

bool CGLSlider::OnCreate() {
  m_quad.m_rect = m_rect;
  m_quad.m_depth = 0;
  // ComputeSpace runs even without a grip, so m_space is valid either way.
  if (!m_grip) m_grip.reset(CreateGrip());
  ComputeSpace();
  return m_grip != nullptr;
}

void CGLSlider::OnMoved(float dx, float dy) {
  m_quad.m_rect.Offset(dx, dy);
  ComputeSpace();
  // The grip is placed again from the value, so it keeps the same fraction of the moved space.
  PlaceGrip();
}

void CGLSlider::OnResize(int32_t edgeFlags) {
  m_quad.m_rect = m_rect;
  m_quad.m_depth = 0;
  ComputeSpace();
  PlaceGrip();
}

void CGLSlider::ComputeSpace() {
  const CGLRect& r = m_rect;
  const float w = r.Width(), h = r.Height();
  // Example: rect (100,50)-(300,70) with fractions {0.1,0,0.9,1} gives space (120,50)-(280,70).
  m_space = CGLRect(r.x0 + w * m_spaceRel[0], r.y0 + h * m_spaceRel[1], r.x0 + w * m_spaceRel[2],
                    r.y0 + h * m_spaceRel[3]);
}

void CGLSlider::SetSpaceRel(float x0, float y0, float x1, float y1) {
  m_spaceRel = {x0, y0, x1, y1};
  ComputeSpace();
  // The space comes first because UpdateGripSize stretches the grip across the new space.
  UpdateGripSize();
}

void CGLSlider::SetGripSize(float width, float height) {
  m_gripWidth = width;
  m_gripHeight = height;
  UpdateGripSize();
}

void CGLSlider::SetGripSizeRel(float fx, float fy) {
  ComputeSpace();
  // Example: fx 0.25 on a space 160 wide gives a grip 40 wide. UpdateGripSize then overwrites the
  // size across travel.
  SetGripSize(fx * m_space.Width(), fy * m_space.Height());
}

void CGLSlider::UpdateGripSize() {
  // Across travel the grip spans the space; along travel it keeps the size that was set.
  if (m_xMode)
    m_gripHeight = m_space.Height();
  else
    m_gripWidth = m_space.Width();
  if (!m_grip) return;
  m_grip->m_rect.SetSize(m_gripWidth, m_gripHeight);
  m_grip->OnResize(0);
}

void CGLSlider::PlaceGrip() {
  const float n = m_value.GetNormalized();
  const CGLRect& s = m_space;
  float x = s.x0, y = s.y0;
  if (m_xMode)
    x = s.x0 + n * ((s.x1 - m_gripWidth) - s.x0);
  else
    y = (s.y1 - m_gripHeight) + n * (s.y0 - (s.y1 - m_gripHeight));
  // Recorded even without a grip; CopySettingsTo copies it.
  m_gripPos = {x, y};
  if (!m_grip) return;
  m_grip->SetPos(x, y);
  m_grip->SetRect(CGLRect(x, y, x + m_gripWidth, y + m_gripHeight), 15);
}

void CGLSlider::MoveGripTo(float x, float y) {
  if (!m_grip) return;
  const CGLRect& s = m_space;
  if (m_xMode) {
    // The grip's corner is held between the space's start and its end minus the grip length, and
    // the other coordinate is pinned to the space's edge.
    x = LimitTo(x, s.x0, s.x1 - m_gripWidth);
    y = s.y0;
  } else {
    y = LimitTo(y, s.y0, s.y1 - m_gripHeight);
    x = s.x0;
  }
  m_grip->SetPos(x, y);
}

void CGLSlider::ValueFromGrip(bool notify) {
  if (!m_grip) return;
  const CGLRect& s = m_space;
  const CGLRect& g = m_grip->m_rect;
  float from = 0, to = 0, at = 0;
  if (m_xMode) {
    from = s.x0;
    to = s.x1 - m_gripWidth;
    at = g.x0;
  } else {
    from = s.y1 - m_gripHeight;
    to = s.y0;
    at = g.y0;
  }
  // Inverts PlaceGrip's mapping. Example: from 120, to 240, at 180 gives 0.5. When the grip is as
  // long as the space, from equals to and n is 0, which avoids dividing by zero.
  const float n = to == from ? 0.0f : (at - from) / (to - from);
  m_value.SetValueNorm(n, false);
  // Notify goes through NotifyValue, so the scroll bar reports its range here.
  if (notify) m_value.Notify();
}

bool CGLSlider::OnMouseDown(float x, float y) {
  if (!m_grip || !m_space.Contains(x, y)) return false;
  const CGLRect& g = m_grip->m_rect;
  if (g.Contains(x, y)) {
    m_grabbed = true;
    // Storing both corners lets a drag move the grip by the pointer's offset instead of snapping
    // its corner to the pointer.
    m_gripAtPress = {g.x0, g.y0};
    m_pointAtPress = {x, y};
    ApplyColourSet(4);
    return true;
  }
  // The direction comes from the sign relative to the grip's corner. Example: grip width 40, jump
  // 1, press to the right moves the grip 40 right, held inside the space.
  const float sx = Sign(x - g.x0), sy = Sign(y - g.y0);
  if (m_xMode)
    MoveGripTo(g.x0 + sx * m_gripWidth * m_pageJump, g.y0);
  else
    MoveGripTo(g.x0, g.y0 + sy * m_gripHeight * m_pageJump);
  ValueFromGrip(true);
  return true;
}

void CGLSlider::OnMouseMove(float x, float y) {
  if (!m_grabbed) {
    ApplyHoverColours(x, y);
    return;
  }
  // Example: grip at 150 pressed at 160, pointer now at 175, moves the grip to 165.
  MoveGripTo(m_gripAtPress[0] + x - m_pointAtPress[0], m_gripAtPress[1] + y - m_pointAtPress[1]);
  ValueFromGrip(true);
}

void CGLSlider::ApplyHoverColours(float x, float y) {
  // The grip is tested first because it lies inside the space. While grabbed this is skipped, so
  // set 4 stays.
  int32_t set = 1;
  if (m_grip && m_grip->m_rect.Contains(x, y))
    set = 3;
  else if (m_space.Contains(x, y))
    set = 2;
  ApplyColourSet(set);
}

void CGLSlider::ApplyColourSet(int32_t set) {
  if (set < 0 || set >= kColourSets) return;
  m_quad.m_colour = m_backColours[set];
  if (m_grip) m_grip->m_quad.m_colour = m_gripColours[set];
}

void CGLSlider::Render() {
  Draw();
  if (m_grip) m_grip->Draw();
}

bool CGLSlider::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  CGLPicture::ConfigureOwn(section, textures);
  if (!section) return true;
  // Every set is seeded with the configured quad colour, so sets without a key fall back to it.
  for (Float4& c : m_backColours) c = m_quad.m_colour;
  ReadColourSets(section, m_backColours);
  CTextConfig* grip = section->FindSection("Grip");
  if (m_grip) {
    m_grip->Configure(grip, textures);
    for (Float4& c : m_gripColours) c = m_grip->m_quad.m_colour;
    ReadColourSets(grip, m_gripColours);
  }
  if (grip) {
    CTextConfig* space = grip->FindSection("Space");
    // Goes through the virtual SetSpaceRel, so a scroll bar's grip refills the space.
    if (IsUsableSection(space)) {
      CGLConfigRect r;
      r.Configure(space, textures);
      SetSpaceRel(r.x0, r.y0, r.x1, r.y1);
    }
  }
  if (section->HasKey("XMode")) m_xMode = section->GetBool();
  if (section->HasKey("PageJumpRel")) m_pageJump = section->GetFloat();
  return true;
}

void CGLSlider::CopySettingsTo(IGLConfigurable* other) {
  CGLPicture::CopySettingsTo(other);
  auto* slider = dynamic_cast<CGLSlider*>(other);
  if (!slider) return;
  // SetSpaceRel runs last, so the target's size across travel follows its own space.
  slider->m_gripPos = m_gripPos;
  slider->SetGripSize(m_gripWidth, m_gripHeight);
  slider->SetSpaceRel(m_spaceRel[0], m_spaceRel[1], m_spaceRel[2], m_spaceRel[3]);
}

// ---------------------------------------------------------------- scroll bar

void CGLScrollBar::SetSpaceRel(float x0, float y0, float x1, float y1) {
  CGLSlider::SetSpaceRel(x0, y0, x1, y1);
  // The grip fills the space both ways until SetVisibleRange shortens it along travel.
  m_gripWidth = m_space.Width();
  m_gripHeight = m_space.Height();
}

void CGLScrollBar::SetVisibleRange(float a, float b) {
  const float range = m_value.GetRange();
  // The negated comparisons also reject NaN.
  if (!(b > a) || !(range > 0)) return;
  // Example: range 100, a 20, b 45 gives fraction 0.25; with a space 200 high the grip is 50 high.
  const float fraction = (b - a) / range;
  if (m_xMode)
    SetGripSize(fraction * m_space.Width(), m_gripHeight);
  else
    SetGripSize(m_gripWidth, fraction * m_space.Height());
  // The holder's SetValue places the grip using the new size.
  m_value.SetValue(a, false);
}

void CGLScrollBar::SetVisibleRangeRel(float fa, float fb) {
  const float low = m_value.GetMin(), range = m_value.GetRange();
  // Example: min 10, range 100, fa 0.2, fb 0.45 gives 30..55.
  SetVisibleRange(low + range * fa, low + range * fb);
}

float CGLScrollBar::GetVisibleEnd() const {
  const float space = m_xMode ? m_space.Width() : m_space.Height();
  const float grip = m_xMode ? m_gripWidth : m_gripHeight;
  if (space == 0) return m_value.m_value;
  // Example: value 30, range 100, grip 50 in a space 200 gives 30 + 100 * 0.25 = 55.
  return m_value.m_value + m_value.GetRange() * (grip / space);
}

void CGLScrollBar::NotifyValue() {
  if (IGLValueReceiver* receiver = m_value.GetReceiver())
    receiver->OnRangeChanged(&m_value, m_value.GetIdentifier(), m_value.m_value, GetVisibleEnd());
}

bool CGLScrollBar::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  CGLSlider::ConfigureOwn(section, textures);
  // Runs after the base has read XMode, so the grip fills the space along the configured
  // direction.
  SetSpaceRel(m_spaceRel[0], m_spaceRel[1], m_spaceRel[2], m_spaceRel[3]);
  return true;
}

}  // namespace plivor
