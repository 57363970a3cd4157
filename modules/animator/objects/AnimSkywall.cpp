/*
 * Draws one picture over the screen through a 32 × 24 grid in one to four layers, the first
 * unblended and the rest blended, each layer with texture coordinates of its own from a
 * CSkywallProgramme. The programme's constructor sets the coordinates, and Update moves them each
 * frame for numbers 1 to 4. Setting the picture adjusts its node's wrap and filter settings and
 * records its aspect, which DrawScene uses to scale the grid about the screen centre.
 */
#include "animator/objects/AnimSkywall.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "animator/TextureObj.h"
#include "animator/graphics/ModuleUtilities.h"
#include "animator/graphics/TextureList.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvRand15.h"

namespace animator {

using quillet::UNIPARAM;

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// Returns a value from 0 to 1, taken from the context's generator or from a static fallback shared
// by every wall.
double Rnd(RenderContext& c) {
  static zvac::ZvRand15 fallback;
  return (c.random ? c.random->Next() : fallback.Next()) / 32767.0;
}

}  // namespace

CSkywallProgramme::CSkywallProgramme(int32_t number) : m_number(std::clamp(number, 0, 4)) {
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kColumns; ++j) {
      const int p = kColumns * i + j;
      const double x = j / 31.0, y = i / 23.0;
      for (int k = 0; k < kLayers; ++k) {
        double* uv = m_coords[p * kLayers + k];
        // Layer k is zoomed by 1 - k / 30, so layer 3 spans 0.05 to 0.95 of the picture.
        if (m_number == 0) {
          // Each layer zoomed in a little further.
          const double c = 1.0 - k / 30.0;
          uv[0] = (x - 0.5) * c + 0.5;
          uv[1] = (y - 0.5) * c + 0.5;
        } else if (k == 0 || m_number == 4) {
          uv[0] = x;
          uv[1] = y;
        }
      }
      m_start[p][0] = m_target[p][0] = x;
      m_start[p][1] = m_target[p][1] = y;
    }
}

void CSkywallProgramme::Update(RenderContext& c) {
  const double t = c.time;
  switch (m_number) {
    case 1:
      // Shimmer: every point of every layer jitters around its place.
      for (int k = 0; k < kLayers; ++k)
        for (int i = 0; i < kRows; ++i)
          for (int j = 0; j < kColumns; ++j) {
            double* uv = m_coords[(kColumns * i + j) * kLayers + k];
            // A product of two uniform values leans toward 0 (mean 0.25), so most offsets are
            // negative, within half a cell.
            const double du = Rnd(c) * Rnd(c);
            uv[0] = (j + du - 0.5) / 31.0;
            const double dv = Rnd(c) * Rnd(c);
            uv[1] = (i + dv - 0.5) / 23.0;
          }
      break;
    case 2:
      // A swirl about the centre, each layer a little later.
      for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j) {
          const double X = j / 31.0 - 0.5, Y = i / 23.0 - 0.5;
          const double r = std::sqrt(X * X + Y * Y);
          for (int k = 0; k < kLayers; ++k) {
            // The offset (Y, -X) * d has length 0.1 |cos| at every radius, with a period of 8 in
            // time and each layer a quarter unit ahead; the centre gets none.
            const double d = r > 0.0 ? 0.1 * std::cos(kTwoPi * (t + 0.25 * k) / 8.0) / r : 0.0;
            double* uv = m_coords[(kColumns * i + j) * kLayers + k];
            uv[0] = 0.98 * X + Y * d + 0.5;
            uv[1] = 0.98 * Y - X * d + 0.5;
          }
        }
      break;
    case 3: {
      // Waves across rows and columns.
      const double a = 0.2 * kPi * t;
      for (int i = 0; i < kRows; ++i) {
        const double ci = 4.0 * kPi * i / 23.0;
        const double dr = std::cos(a - ci), e = 0.2 * std::sin(a + ci);
        for (int j = 0; j < kColumns; ++j) {
          const double A = a + 4.0 * kPi * j / 31.0;
          const double g = 0.2 * std::cos(A), h = std::sin(A);
          for (int k = 0; k < kLayers; ++k) {
            double* uv = m_coords[(kColumns * i + j) * kLayers + k];
            // e and g shift points by up to 0.2 cell, and layer k adds k * h / 15, up to 0.2 cell
            // on layer 3.
            uv[0] = (j + e + k * h / 15.0) / 31.0;
            uv[1] = (i + g + k * dr / 15.0) / 23.0;
          }
        }
      }
      break;
    }
    case 4: {
      // Jumps every two beats: scattered in two of four, home in the others.
      if (t >= m_due || t < m_due - 2.0) {
        // The next due time is the whole number one to two units ahead. For example, t = 3.4 gives
        // 5 (phase 1, home); reaching t = 5 then gives 7 (phase 3, scatter), so the targets
        // alternate every two units.
        m_due = std::floor(t + 2.0);
        double phase = std::fmod(m_due, 4.0);
        if (phase < 0.0) phase += 4.0;
        const bool scatter = phase >= 2.0;
        for (int i = 0; i < kRows; ++i)
          for (int j = 0; j < kColumns; ++j) {
            const int p = kColumns * i + j;
            // The jump starts from layer 0's current position, so a new jump in mid-transition
            // does not snap.
            m_start[p][0] = m_coords[p * kLayers][0];
            m_start[p][1] = m_coords[p * kLayers][1];
            if (scatter) {
              const double u = (4.0 * Rnd(c) + j - 2.0) / 31.0;
              m_target[p][0] = u;
              m_target[p][1] = (4.0 * Rnd(c) + i - 2.0) / 23.0;
            } else {
              m_target[p][0] = j / 31.0;
              m_target[p][1] = i / 23.0;
            }
          }
      }
      for (int p = 0; p < kPoints; ++p)
        for (int k = 0; k < kLayers; ++k) {
          // w is exp(-4 × the time since the interval began - k / 3): it is 1 at the start and
          // about 0.018 one unit later, and layer 3 starts at about 0.37, nearer the target than
          // layer 0.
          const double w = std::exp(-4.0 * (t - m_due + 2.0) - k / 3.0);
          double* uv = m_coords[p * kLayers + k];
          uv[0] = m_target[p][0] + w * (m_start[p][0] - m_target[p][0]);
          uv[1] = m_target[p][1] + w * (m_start[p][1] - m_target[p][1]);
        }
      break;
    }
    default:
      break;  // programme 0 is fixed
  }
}

CAnimSkywall::CAnimSkywall() : m_programme(std::make_unique<CSkywallProgramme>(0)) {
  AddParam(
      quillet::PT_DOUBLE, "Alpha", quillet::GUID_AnimAlpha,
      [this](UNIPARAM& v) { v.dValue = m_alpha; },
      [this](const UNIPARAM& v) { m_alpha = static_cast<float>(v.dValue < 0.0 ? 0.0 : v.dValue); });
  AddParam(
      quillet::PT_INTEGER, "Schichten", quillet::GUID_AnimLayers,
      [this](UNIPARAM& v) { v.iValue = m_layers; },
      [this](const UNIPARAM& v) { m_layers = std::clamp(v.iValue, 1, 4); });
  AddParam(
      quillet::PT_INTEGER, "Funktion", quillet::GUID_AnimFunction,
      [this](UNIPARAM& v) { v.iValue = m_function; },
      [this](const UNIPARAM& v) { SetFunction(v.iValue); });
  AddPropertySlot(
      "Bild", quillet::GUID_TextureFront, [this] { return m_picture; },
      [this](quillet::IPropertyObj* obj) { SetPicture(obj); });
}

void CAnimSkywall::GetGUID(quillet::ZVGUID& id) { id = quillet::GUID_SkywallClip; }

quillet::IArrangeObj* CAnimSkywall::Clone() { return FinishClone(new (std::nothrow) CAnimSkywall); }

void CAnimSkywall::SetFunction(int32_t number) {
  // Values below 1 become 0 and values above 3 become 4; a new programme restarts the coordinates.
  const int32_t n = number < 1 ? 0 : number > 3 ? 4 : number;
  m_programme = std::make_unique<CSkywallProgramme>(n);
  m_function = n;
}

void CAnimSkywall::SetPicture(quillet::IPropertyObj* obj) {
  m_picture = obj;
  auto* texture = dynamic_cast<CAnimTextureObj*>(obj);
  m_node = texture ? texture->Node() : nullptr;
  // Reset first, so a missing or non-texture picture counts as square.
  m_pictureAspect = 1.0;
  if (!m_node) return;
  CAnimTextureNode& n = *m_node;
  // Writes only on a change, then clears uploaded and marks the list out of date, so a re-upload
  // happens only when a setting actually moved.
  const auto set = [&n](int32_t& field, int32_t value) {
    if (field == value) return;
    field = value;
    n.uploaded = 0;
    if (n.list) n.list->MarkOutOfDate();
  };
  if (!n.keepEdgeColumns && !n.keepEdgeRows) {
    // A single picture: clamped, no mipmaps.
    if (!n.clampH || !n.clampV) {
      set(n.clampH, 1);
      set(n.clampV, 1);
    }
    if (n.filter > 0) set(n.filter, 0);
  } else {
    // A tiled picture: repeating, mipmapped, edges kept.
    if (n.clampH || n.clampV) {
      set(n.clampH, 0);
      set(n.clampV, 0);
    }
    if (n.filter == 0) set(n.filter, 1);
    set(n.keepEdgeColumns, 1);
    set(n.keepEdgeRows, 1);
  }
  // A picture without width or height counts as square.
  const int32_t w = n.picture.Width(), h = n.picture.Height();
  if (w > 0 && h > 0) m_pictureAspect = static_cast<double>(w) / h;
}

void CAnimSkywall::TextureScale(double pictureAspect, double viewAspect, double& x, double& y) {
  x = y = 1.0;
  // Written as !(a > 0) so that NaN also leaves both scales at 1. For example, a picture of 1.0 in
  // a 16:9 view (1.78) gives x = 1.78 and y = 1, and a picture of 2.0 in a 4:3 view gives y = 1.5.
  if (!(pictureAspect > 0.0) || !(viewAspect > 0.0)) return;
  if (pictureAspect < viewAspect)
    x = viewAspect / pictureAspect;
  else
    y = pictureAspect / viewAspect;
}

void CAnimSkywall::DrawScene(RenderContext& c) {
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  CAnimTextureNode* node = m_node ? m_node : &CAnimTextureList::EmptyNode();
  // Four-byte pictures blend by their alpha, while others add their colour.
  if (node->picture.BytesPerPixel() == 4)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  CAnimTextureList::BindNode(node);
  PushScreenSpace();
  m_programme->Update(c);
  glColor4f(c.ambient[0] * m_alpha, c.ambient[1] * m_alpha, c.ambient[2] * m_alpha,
            c.ambient[3] * m_alpha);
  glLoadIdentity();
  glTranslated(0.5, 0.5, 0.0);
  double sx = 1.0, sy = 1.0;
  TextureScale(m_pictureAspect, c.aspect, sx, sy);
  glScaled(sx, sy, 0.0);
  glTranslated(-0.5, -0.5, 0.0);
  constexpr int kColumns = CSkywallProgramme::kColumns;
  for (int k = 0; k < m_layers; ++k) {
    // Blending starts with layer 1, so layer 0 is drawn unblended.
    if (k == 1) glEnable(GL_BLEND);
    for (int i = 0; i + 1 < CSkywallProgramme::kRows; ++i) {
      glBegin(GL_QUAD_STRIP);
      for (int j = 0; j < kColumns; ++j) {
        for (int row : {i + 1, i}) {
          glTexCoord2dv(m_programme->At(kColumns * row + j, k));
          glVertex2d(j / 31.0, row / 23.0);
        }
      }
      glEnd();
    }
  }
  PopScreenSpace();
  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
}

}  // namespace animator
