/*
 * Makes trails by feedback. DrawSecond copies the finished frame into a texture, and the next
 * frame's DrawScene draws that texture across the screen through a 32 × 24 grid whose texture
 * coordinates and brightness a CFluidProgramme holds. The programme's constructor sets the
 * starting coordinates by number, and Update moves them each frame for the animated numbers.
 * BindAndCheck gates both passes: until DrawSecond has sized the texture for the current viewport,
 * DrawScene only clears the colour buffer.
 */
#include "animator/objects/AnimFluids.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "animator/graphics/ModuleUtilities.h"
#include "animator/graphics/TextureList.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvRand15.h"

namespace animator {

using quillet::UNIPARAM;

namespace {

// A vertex brightness factor per programme number 0 to 11, multiplied into the tint.
const float kBrightness[12] = {0.95f, 1.0f, 1.0f,  0.95f, 0.95f, 0.95f,
                               0.95f, 0.5f, 0.95f, 0.9f,  0.9f,  0.9f};

}  // namespace

CFluidProgramme::CFluidProgramme(int32_t number, zvac::ZvRand15& random)
    : m_number(std::clamp(number, 0, 11)) {
  const auto rnd = [&] { return random.Next() / 32767.0; };
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kColumns; ++j) {
      const int p = kColumns * i + j;
      const double x = j / 31.0, y = i / 23.0, X = x - 0.5, Y = y - 0.5;
      double& u = m_coords[p][0];
      double& v = m_coords[p][1];
      m_brightness[p] = kBrightness[m_number];
      switch (m_number) {
        // Each point is jittered up to half a cell around its place; for example, rnd 0 puts u
        // half a cell to the left.
        case 3:
          u = (rnd() + j - 0.5) / 31.0;
          v = (rnd() + i - 0.5) / 23.0;
          break;
        case 4:
          u = (0.3 * rnd() + j - 0.15) / 31.0;
          v = (i - 0.2 * rnd()) / 23.0;
          break;
        case 7:
          u = rnd();
          v = rnd();
          break;
        // A cubic bulge that keeps the edges: X = -0.5 gives u = 0 and X = 0.5 gives u = 1, while
        // the slope of 0.9 at the centre magnifies the middle.
        case 8:
          u = X * (0.4 * X * X + 0.9) + 0.5;
          v = Y * (0.4 * Y * Y + 0.9) + 0.5;
          break;
        case 9:
          u = 2.4 * X * X - 2.4 * Y * Y - 0.2 * X + 0.55;
          v = 0.4 - 4.8 * X * Y - 0.2 * Y;
          break;
        case 10:
          u = 1.4 * Y * Y - 2.3 * X * X - 0.2 * Y + 0.55;
          v = 0.3 - 5.0 * X * Y + 0.2 * X;
          break;
        default:
          u = x;
          v = y;
          break;
      }
    }
}

void CFluidProgramme::Update(RenderContext& c) {
  // One static fallback generator, shared by every programme when the context brings none.
  static zvac::ZvRand15 fallback;
  zvac::ZvRand15& random = c.random ? *c.random : fallback;
  const auto rnd = [&] { return random.Next() / 32767.0; };
  const double t = c.time;
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kColumns; ++j) {
      const int p = kColumns * i + j;
      const double x = j / 31.0, y = i / 23.0, X = x - 0.5, Y = y - 0.5;
      double& u = m_coords[p][0];
      double& v = m_coords[p][1];
      switch (m_number) {
        // Coordinates spread by f (1.02 to 1.10) about a wandering point (g, h), so the previous
        // frame is drawn smaller toward that point each frame.
        case 1: {
          const double f = 1.06 + 0.04 * std::cos(kPi * t), g = 0.5 + 0.4 * std::sin(kPi * t / 2.0),
                       h = 0.8 + 0.1 * std::cos(kPi * t);
          u = g + f * (x - g);
          v = h + f * (y - h);
          break;
        }
        case 2: {
          // The tangential offset (Y, -X) * k / r has length |k|, at most 0.02, at every radius;
          // the centre point, r = 0, gets none.
          const double k = 0.02 * std::cos(kPi * t / 4.0), r = std::sqrt(X * X + Y * Y);
          const double q = r > 0.0 ? k / r : 0.0;
          u = 0.5 + 0.98 * X + Y * q;
          v = 0.5 + 0.98 * Y - X * q;
          break;
        }
        // Eases 10% each frame toward fresh jitter, so the points keep wandering slowly.
        case 3:
          u = 0.9 * u + 0.1 * (rnd() + j - 0.5) / 31.0;
          v = 0.9 * v + 0.1 * (rnd() + i - 0.5) / 23.0;
          break;
        case 4:
          u = 0.95 * u + 0.05 * (0.8 * rnd() + j - 0.4) / 31.0;
          v = 0.95 * v + 0.05 * (i - 0.2 * rnd()) / 23.0;
          break;
        case 5: {
          const double a = 0.2 * kPi * t, b = 4.0 * std::cos(0.336 * a);
          u = (j + 0.1 * std::sin(a + b + 4.0 * kPi * i / 23.0)) / 31.0;
          v = (i + 0.1 * std::cos(a + 4.0 * kPi * j / 31.0)) / 23.0;
          break;
        }
        case 6: {
          const double A = kPi * t / 4.0, R = 0.3 * std::sin(0.1 * A);
          const double P = 0.5 + R * std::sin(A), Q = 0.5 + R * std::cos(A);
          // The offset turns each point a quarter turn about (P, Q), a centre circling the middle,
          // scaled by h between about 0.071 and 0.1.
          const double h = 0.5 / (x * x + y * y + 5.0);
          u = x + (Q - y) * h;
          v = y + (x - P) * h;
          break;
        }
        case 11: {
          const double s = (std::sin(0.2 * t) + 1.0) / 2.0, r = 1.0 - s;
          u = 2.3 * X * X - (1.4 * r + 2.4 * s) * Y * Y + (0.2 * r - 0.2 * s) * X + 0.5 + 0.05 * s -
              0.05 * r;
          v = 0.5 + 0.3 * r - 0.1 * s - (5.2 * r + 4.8 * s) * X * Y - 0.2 * Y;
          m_brightness[p] = 0.9f;
          break;
        }
        // Programmes 0 and 7 to 10 keep the constructor's coordinates.
        default:
          break;  // fixed
      }
    }
}

// m_random is declared before m_programme, so it is constructed first and can seed the programme
// here.
CAnimFluids::CAnimFluids() : m_programme(std::make_unique<CFluidProgramme>(0, m_random)) {
  AddParam(
      quillet::PT_INTEGER, "Funktion", quillet::GUID_AnimFunction,
      [this](UNIPARAM& v) { v.iValue = m_function; },
      [this](const UNIPARAM& v) { SetFunction(v.iValue); });
}

CAnimFluids::~CAnimFluids() {
  if (m_list && m_node) m_list->RemoveUse(m_node);
}

void CAnimFluids::GetGUID(quillet::ZVGUID& id) { id = quillet::GUID_FluidsClip; }

quillet::IArrangeObj* CAnimFluids::Clone() {
  auto* clone = new (std::nothrow) CAnimFluids;
  // The clone takes its own node and use from the same list; the picture in this texture is not
  // carried over.
  if (clone && m_list) clone->BindTextureList(m_list);
  return FinishClone(clone);
}

void CAnimFluids::SetFunction(int32_t number) {
  // Values below 1 become 0 and values above 10 become 11; a new programme restarts the
  // coordinates.
  const int32_t n = number < 1 ? 0 : number > 10 ? 11 : number;
  m_programme = std::make_unique<CFluidProgramme>(n, m_random);
  m_function = n;
}

void CAnimFluids::BindTextureList(CAnimTextureList* list) {
  // Zeroing the sizes makes BindAndCheck fail, so the next DrawSecond sizes the new texture.
  if (m_list && m_node) m_list->RemoveUse(m_node);
  m_list = list;
  m_node = nullptr;
  m_textureWidth = m_textureHeight = 0;
  if (!m_list) return;
  m_node = m_list->NewNode();
  m_list->AddUse(m_node);
}

int32_t CAnimFluids::TextureSide(int32_t viewport, int32_t limit) {
  // Returns the smallest power of two strictly above the side: with a limit of 2048, 640 gives
  // 1024, 512 also gives 1024 and 5 gives 8, while anything above the limit gives the limit.
  if (viewport < 1) return 1;
  if (viewport > limit) return limit;
  int32_t side = 8;
  while (side <= viewport && side < limit) side *= 2;
  return std::min(side, limit);
}

bool CAnimFluids::BindAndCheck(const RenderContext& c) {
  const uint32_t name = m_node ? m_node->texture.Name() : 0;
  if (name == 0) return false;
  glBindTexture(GL_TEXTURE_2D, name);
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  // False after a window resize, or when level 0 no longer has the stored size.
  return m_viewportWidth == c.width && m_viewportHeight == c.height && w == m_textureWidth &&
         h == m_textureHeight && m_textureWidth > 0;
}

void CAnimFluids::DrawScene(RenderContext& c) {
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  if (!BindAndCheck(c)) {
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  PushScreenSpace();
  glLoadIdentity();
  // The scales are viewport over texture side, for example 640 / 1024 = 0.625, set when DrawSecond
  // sized the texture.
  glScaled(m_scaleX, m_scaleY, 1.0);
  m_programme->Update(c);
  const float r = 5.0f * c.ambient[0], g = 5.0f * c.ambient[1], b = 5.0f * c.ambient[2];
  constexpr int kColumns = CFluidProgramme::kColumns;
  for (int i = 0; i + 1 < CFluidProgramme::kRows; ++i) {
    glBegin(GL_QUAD_STRIP);
    for (int j = 0; j < kColumns; ++j)
      for (int row : {i + 1, i}) {
        const int p = kColumns * row + j;
        const float w = m_programme->Brightness(p);
        glColor3f(r * w, g * w, b * w);
        glTexCoord2dv(m_programme->At(p));
        glVertex2d(j / 31.0, row / 23.0);
      }
    glEnd();
  }
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  PopScreenSpace();
  glEnable(GL_LIGHTING);
}

void CAnimFluids::DrawSecond(RenderContext& c) {
  CAnimSceneObject::DrawSecond(c);
  if (!BindAndCheck(c)) {
    if (!m_node || m_node->texture.Name() == 0) return;
    const int32_t limit = CAnimTexture::SizeLimit();
    const int32_t w = TextureSide(c.width, limit), h = TextureSide(c.height, limit);
    std::vector<uint8_t> zeros;
    try {
      zeros.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    } catch (const std::bad_alloc&) {
      return;  // nothing stored: the next frame tries again
    }
    // One luminance byte per texel fills the RGB texture black; unpack alignment 1 keeps rows of
    // any width unpadded, and the usual 4 is restored afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, zeros.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_textureWidth = w;
    m_textureHeight = h;
    m_viewportWidth = c.width;
    m_viewportHeight = c.height;
    m_scaleX = static_cast<double>(c.width) / w;
    m_scaleY = static_cast<double>(c.height) / h;
  }
  // Copies the lower-left corner of the frame, clipped to the texture size, to texel (0, 0).
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, std::min(c.width, m_textureWidth),
                      std::min(c.height, m_textureHeight));
}

}  // namespace animator
