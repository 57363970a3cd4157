/*
 * Animates a field of randomly placed, lit boxes as a 3-D backdrop. ConfigureOwn reads a style and
 * rebuilds the boxes. Animate advances travel, speed, roll and view angle each tick, while
 * GatherChildrenInRect turns scrolling into extra travel. Render builds the camera from those
 * values, stores its depth base and draws through DrawBoxes, which wraps every box into one
 * repeating cell (PlaceBoxes). It then renders each box itself or batches the visible faces,
 * dropping hidden ones when there is no depth buffer.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "arranger/items/BackgroundLayers.h"
#include "arranger/items/ItemAnimation.h"
#include "gltoolkit/GLState.h"
#include "zvac/ZvClock.h"

namespace plivor {

namespace {

// (1, 2, 3) / sqrt(14) is a unit vector since 1 + 4 + 9 = 14.
const CVector3 kLight(1.0f / std::sqrt(14.0f), 2.0f / std::sqrt(14.0f), 3.0f / std::sqrt(14.0f));

// Next divided by 32768; for Next within 0..32767 the result lies in [0, 1).
float Random() { return static_cast<float>(ModuleRandom().Next()) / 32768.0f; }

std::array<float, 4> ToArray(const Float4& v) { return {v[0], v[1], v[2], v[3]}; }

}  // namespace

CBoxesBackground::CBoxesBackground() : m_startTick(zvac::TimeGetTime()) {
  for (size_t i = 0; i < m_fade.size(); ++i) {
    const float x = static_cast<float>(i) / 1024.0f;
    // Fade over one cell: rises linearly over the first tenth, falls over the last tenth, 1
    // between; i = 51 gives x ≈ 0.0498 and a fade of 0.498.
    m_fade[i] = x < 0.1f ? 10.0f * x : x > 0.9f ? 10.0f * (1.0f - x) : 1.0f;
  }
  // The light direction is static on CLitBox, so it holds for every box.
  CLitBox::SetLightDirection(kLight);
}

bool CBoxesBackground::OnCreate() {
  StartTimer(1, 0);
  return true;
}

void CBoxesBackground::GatherChildrenInRect(const CGLRect& r) {
  // Scrolling becomes travel: the visible rect moving down by 2 with ZFactor (0, 0.5) lowers
  // m_travel by 1.
  m_travel -= (r.y0 - m_visibleRect.y0) * m_zFactor[1] + (r.x0 - m_visibleRect.x0) * m_zFactor[0];
  m_visibleRect = r;
}

bool CBoxesBackground::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  if (!section) return false;
  if (section->HasKey("Colour0")) m_colour0 = ToArray(section->GetVector4("Colour0"));
  if (section->HasKey("Colour1")) m_colour1 = ToArray(section->GetVector4("Colour1"));
  if (section->HasKey("RandColourRange"))
    m_colourRange = ToArray(section->GetVector4("RandColourRange"));
  if (section->HasKey("MoveToScroll")) m_moveToScroll = section->GetVector2("MoveToScroll");
  if (section->HasKey("BoxSizes")) m_boxSizes = section->GetVector3("BoxSizes");
  if (section->HasKey("NumberOfBoxes")) m_numberOfBoxes = section->GetInt("NumberOfBoxes");
  // Each key is optional; a missing key keeps the current value.
  const std::pair<const char*, float*> floats[] = {
      {"Speed0", &m_speed0}, {"Speed1", &m_speed1}, {"AccPos", &m_accPos},    {"AccNeg", &m_accNeg},
      {"Rot0", &m_rot0},     {"Rot1", &m_rot1},     {"RotSpeed", &m_rotSpeed}};
  for (auto [key, value] : floats)
    if (section->HasKey(key)) *value = section->GetFloat(key);
  if (section->HasKey("ZFactor")) m_zFactor = section->GetVector2("ZFactor");
  // CameraAngle sets both ends of the view-angle range; CameraAngle1, read after it, overrides
  // only the second.
  if (section->HasKey("CameraAngle"))
    m_cameraAngle = m_cameraAngle1 = section->GetFloat("CameraAngle");
  if (section->HasKey("CameraAngle1")) m_cameraAngle1 = section->GetFloat("CameraAngle1");
  if (section->HasKey("Stoer")) m_stoer = section->GetVector3("Stoer");
  if (section->HasKey("View")) m_view = section->GetVector3("View");
  // Capped at kMaxBoxes; every configure replaces all boxes.
  m_numberOfBoxes = std::min(m_numberOfBoxes, kMaxBoxes);
  CreateBoxes(m_numberOfBoxes, m_boxSizes.x, m_boxSizes.y, m_boxSizes.z);
  return true;
}

void CBoxesBackground::CreateBoxes(int32_t n, float sx, float sy, float sz) {
  // Old boxes go first; n of 0 or less leaves none.
  DeleteChildren();
  if (n <= 0) return;
  m_children.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    auto* box = new CBackgroundBox;
    // For Random in [0, 1) each coordinate lies in -20..20.
    const float px = (Random() * 20 - 10) * 2;
    const float py = (Random() * 20 - 10) * 2;
    const float pz = (Random() * 20 - 10) * 2;
    // Each extent is 1% to 100% of the configured size.
    const float ez = sz * (0.01f + 0.99f * Random());
    const float ey = sy * (0.01f + 0.99f * Random());
    const float ex = sx * (0.01f + 0.99f * Random());
    box->m_box.SetPosition({px, py, pz});
    box->m_box.SetAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    box->m_box.ScaleAxes(ex, ey, ez);
    CLitBox::Colour colour;
    // Each channel is Colour1 plus a random share of RandColourRange.
    for (size_t c = 0; c < 4; ++c) colour[c] = m_colour1[c] + Random() * m_colourRange[c];
    box->m_box.SetColours(m_colour0, colour);
    CLitBox::SetLightDirection(kLight);
    box->m_box.UpdateLight();
    // A box that fails to create is deleted and left out.
    if (!box->Create(0, 0, 0, 0, this, -1, true)) delete box;
  }
}

void CBoxesBackground::MultiplyBoxes(float a, float b, float c) {
  for (CGLNode* child : m_children)
    if (auto* box = dynamic_cast<CBackgroundBox*>(child)) box->m_box.MultiplyAxes(a, b, c);
}

void CBoxesBackground::Animate(float dt) {
  // The default tempo 7/3 gives q = 1; twice that tempo gives q = 2, so travel moves 16 times as
  // fast.
  const float q = static_cast<float>(m_tempo * 3.0 / 7.0);
  // Uses the speed from before this call's update below.
  m_travel -= q * q * q * q * m_speed;
  const float seconds =
      static_cast<float>(zvac::ClockDiff(zvac::TimeGetTime(), m_startTick)) * 0.001f;
  // Swings between Rot0 and Rot1, RotSpeed cycles per second.
  m_rotation = m_rot0 + (std::sin(seconds * m_rotSpeed * 6.28f) + 1.0f) * (m_rot1 - m_rot0) / 2.0f;
  const float s = m_speed1 != m_speed0 ? (m_speed - m_speed0) / (m_speed1 - m_speed0) : 0.0f;
  const float f = std::sin(s * 1.570796f);
  // sin² of the speed's share of Speed0..Speed1: 0 at Speed0, 1 at Speed1, 0.5 halfway; equal
  // speeds give 0.
  m_speedFactor = f * f;
  // q^(1 / log2(9/7)): the view widens with the tempo.
  const float widen = q > 0 ? std::pow(q, 1.0f / std::log2(9.0f / 7.0f)) : 0.0f;
  // At q = 1 widen is 1 and the angle stays CameraAngle; any widening grows with the speed factor.
  m_viewAngle = m_cameraAngle + (widen - 1.0f) * (m_cameraAngle1 - m_cameraAngle) * m_speedFactor;
  // Running accelerates up to Speed1 by AccPos; stopped slows down to Speed0 by AccNeg.
  if (m_running)
    m_speed = std::min(m_speed + dt * m_accPos, m_speed1);
  else
    m_speed = std::max(m_speed - dt * m_accNeg, m_speed0);
}

CBoxesCamera CBoxesBackground::Camera() const {
  const CGLRect& r = m_visibleRect;
  // The visible rect's origin scaled per axis by MoveToScroll; its centre with travel as depth is
  // the camera's base point.
  const float ax0 = r.x0 * m_moveToScroll[0], ay0 = r.y0 * m_moveToScroll[1];
  const float w = r.x1 - r.x0, h = r.y1 - r.y0;
  const CVector3 c(ax0 + w / 2, ay0 + h / 2, m_travel);
  CVector3 v = m_view;
  const float length = v.Length();
  // The view direction brought to length 20; a zero View stays zero and reaches the -z case below.
  if (length > 0) v.Rescale(length, 20.0f);
  CBoxesCamera cam;
  // Kept by Render for PlaceBoxes as the depth origin of the wrapping cell.
  cam.depthBase = c.z + v.z - 25.0f;
  cam.eye = CVector3(c.x + 20, c.y + 20, c.z - 10);
  cam.target = CVector3(cam.eye.x + v.x + m_stoer.x, cam.eye.y + v.y + m_stoer.y,
                        cam.eye.z + v.z + m_stoer.z);
  CVector3 look(cam.target.x - cam.eye.x, cam.target.y - cam.eye.y, cam.target.z - cam.eye.z);
  if (look.Length() == 0.0f) {
    // Nowhere to look: along -z.
    look = CVector3(0, 0, -1);
    cam.target = CVector3(cam.eye.x, cam.eye.y, cam.eye.z - 1);
  }
  // (1, 0, 0) x look, then turned in the x-y plane.
  CVector3 up(0, -look.z, look.y);
  const float upLength = up.Length();
  if (upLength > 0) up.Rescale(upLength, 1.0f);
  // Roll from degrees to radians, scaled by the speed factor, so there is no roll at Speed0.
  const float a = m_speedFactor * m_rotation * 3.14159265f / 180.0f;
  cam.up = CVector3(up.x * std::cos(a) - up.y * std::sin(a),
                    up.y * std::cos(a) + up.x * std::sin(a), up.z);
  // A height of 0 gives aspect 1.
  cam.aspect = h != 0 ? std::fabs(w / h) : 1.0f;
  return cam;
}

void CBoxesBackground::Render() {
  const CBoxesCamera cam = Camera();
  // Set before DrawBoxes because PlaceBoxes reads it.
  m_depthBase = cam.depthBase;
  GLSetPerspective(cam.eye.x, cam.eye.y, cam.eye.z, cam.target.x, cam.target.y, cam.target.z,
                   cam.up.x, cam.up.y, cam.up.z, true, m_viewAngle, cam.aspect);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  // Only depth is cleared: boxes test against each other while the colour beneath stays.
  glClear(GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  DrawBoxes();
  // Depth test, blending and culling are turned off again for whatever draws after.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

void CBoxesBackground::PlaceBoxes() {
  const CGLRect& r = m_visibleRect;
  const float w = r.x1 - r.x0, h = r.y1 - r.y0;
  const float o[3] = {r.x0 * m_moveToScroll[0] + w / 2, r.y0 * m_moveToScroll[1] + h / 2,
                      m_depthBase};
  const auto table = [this](float v) {
    // Maps an offset in [0, kCell) to the table: 0.5 kCell gives index 512 and a fade of 1.
    const int32_t i = static_cast<int32_t>(1024.0f * v / kCell);
    return m_fade[static_cast<size_t>(std::clamp(i, 0, 1023))];
  };
  for (CGLNode* child : m_children) {
    auto* box = static_cast<CBackgroundBox*>(child);
    const CVector3 p = box->m_box.GetPosition();
    float d[3] = {p.x - o[0], p.y - o[1], p.z - o[2]};
    // Wraps each offset into [0, kCell), so the field repeats around the origin however far travel
    // goes: -0.25 kCell becomes 0.75 kCell.
    for (float& v : d) v -= std::floor(v / kCell) * kCell;
    box->m_box.SetPosition({o[0] + d[0], o[1] + d[1], o[2] + d[2]});
    // Fades a box out near any face of the cell, the product over all three axes.
    box->m_alpha = table(d[2]) * table(d[0]) * table(d[1]);
  }
}

void CBoxesBackground::DrawBoxes() {
  PlaceBoxes();
  glEnable(GL_BLEND);
  CLitBox::SetLightDirection(kLight);
  // Per-box path: each box renders itself and no hidden faces are removed.
  if (CGLQuadBatch::DrawsEachQuad()) {
    for (CGLNode* child : m_children) {
      auto* box = static_cast<CBackgroundBox*>(child);
      box->m_box.SetAlpha(box->m_alpha);
      box->m_box.SetBrightness(1.0f);
      box->Render();
    }
    return;
  }
  // Every box in one draw: the corners come transformed, so the current
  // matrix is the identity (each box used to load its own). Boxes wholly
  // outside the view are left out.
  glLoadIdentity();
  float clip[16] = {};
  glGetFloatv(GL_PROJECTION_MATRIX, clip);
  m_inView.clear();
  for (CGLNode* child : m_children) {
    auto* box = static_cast<CBackgroundBox*>(child);
    box->m_box.SetAlpha(box->m_alpha);
    box->m_box.SetBrightness(1.0f);
    const CLitBox::Corners corners = box->m_box.TransformedCorners();
    // 0x3F marks all six faces (bits 0..5) for drawing.
    if (!CLitBox::OutsideClipVolume(corners, clip)) m_inView.push_back({box, corners, 0x3F});
  }
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  // The coverage rule needs a later box to paint over earlier ones, which holds only without a
  // depth test.
  if (m_dropHidden && depthBits == 0) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    MarkHiddenBoxes(clip, viewport[2], viewport[3]);
  }
  m_batch.Clear();
  m_boxesDrawn = 0;
  for (const InView& seen : m_inView) {
    // All faces hidden, or the box was cleared by the marking.
    if (seen.faces == 0) continue;
    seen.box->m_box.AddFaces(m_batch, seen.corners, seen.faces);
    ++m_boxesDrawn;
  }
  // Flat shading only for the batch, smooth again after.
  glShadeModel(GL_FLAT);
  m_batch.Draw(false);
  glShadeModel(GL_SMOOTH);
}

void CBoxesBackground::MarkHiddenBoxes(const float* clip, int32_t width, int32_t height) {
  // Backwards through the draw order: a pixel shows the last opaque box
  // drawn over it and what was blended over that, so a box falling wholly
  // on pixels an opaque box drawn later paints has no effect.
  m_coverage.Reset(width, height);
  const float halfWidth = static_cast<float>(width) * 0.5f;
  const float halfHeight = static_cast<float>(height) * 0.5f;
  for (auto it = m_inView.rbegin(); it != m_inView.rend(); ++it) {
    const float alpha = it->box->m_alpha;
    if (alpha <= 0.0f) {
      // Blended with alpha 0 a box leaves every pixel as it was.
      it->faces = 0;
      continue;
    }
    // The corners in window pixels; a corner behind the near plane (the
    // box is cut there) leaves its extent unknown.
    std::array<Float2, 8> window{};
    bool bounded = true, opaque = alpha >= 1.0f;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < 8 && bounded; ++i) {
      const auto [cx, cy, cz, cw] = CLitBox::ToClip(it->corners[i], clip);
      // w of 0 or less, or z below -w, puts the corner behind the eye or the near plane.
      if (!(cw > 0.0f) || cz < -cw) {
        bounded = false;
        break;
      }
      // An opaque box paints its whole outline only when GL need not cut
      // it: well inside the near and far planes and not far off the window.
      const float margin = 0.01f * cw;
      if (cz < -cw + margin || cz > cw - margin || std::fabs(cx) > 4.0f * cw ||
          std::fabs(cy) > 4.0f * cw)
        opaque = false;
      // Clip to window pixels: cx / cw of -1 gives 0, 0 gives halfWidth and 1 gives width.
      window[i] = {(cx / cw + 1.0f) * halfWidth, (cy / cw + 1.0f) * halfHeight};
      // The first corner starts the bounds; the rest widen them.
      x0 = i == 0 ? window[i][0] : std::min(x0, window[i][0]);
      x1 = i == 0 ? window[i][0] : std::max(x1, window[i][0]);
      y0 = i == 0 ? window[i][1] : std::min(y0, window[i][1]);
      y1 = i == 0 ? window[i][1] : std::max(y1, window[i][1]);
    }
    // A box of unknown extent keeps its faces and covers nothing.
    if (!bounded) continue;
    // Bounds wholly covered: the whole box is dropped.
    if (m_coverage.Hides(x0, y0, x1, y1)) {
      it->faces = 0;
      continue;
    }
    // Faces of their own: a large box often lies only partly under others.
    for (int32_t face = 0; face < 6; ++face) {
      const std::array<int32_t, 4> c = CLitBox::FaceCorners(face);
      float fx0 = window[c[0]][0], fx1 = fx0, fy0 = window[c[0]][1], fy1 = fy0;
      for (size_t k = 1; k < 4; ++k) {
        const Float2& p = window[static_cast<size_t>(c[k])];
        fx0 = std::min(fx0, p[0]);
        fx1 = std::max(fx1, p[0]);
        fy0 = std::min(fy0, p[1]);
        fy1 = std::max(fy1, p[1]);
      }
      // Clears only this face's bit; the other faces stay.
      if (m_coverage.Hides(fx0, fy0, fx1, fy1)) it->faces &= ~(1u << face);
    }
    // The faces turned to the camera of a closed box (or those turned away,
    // when a mirrored axis turns its faces inside out) paint exactly the
    // pixels inside the hull of its corners.
    if (opaque) m_coverage.CoverHull(window.data(), 8);
  }
}

}  // namespace plivor
