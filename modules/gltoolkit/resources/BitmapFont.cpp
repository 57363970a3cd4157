/*
 * Turns the toolkit's glyph files into a glyph table, one packed texture and per-glyph quads. Load
 * reads the whole file, then Parse fixes widths, file offsets and each glyph's texture cell.
 * PackImage copies the same bytes into those cells before the picture goes to the texture manager.
 * Configure sets the space width and the ramp before Load and builds the face afterwards. The ramp
 * factors are one static shared by all fonts, so each Configure resets what every later PackImage
 * uses.
 */
#include "gltoolkit/resources/BitmapFont.h"

#include <algorithm>
#include <cstring>

#include "gltoolkit/GLState.h"
#include "gltoolkit/resources/BitmapImage.h"
#include "gltoolkit/resources/FileStream.h"
#include "gltoolkit/resources/TextConfig.h"
#include "gltoolkit/resources/TextureManager.h"
#include "zvac/ZvException.h"

namespace plivor {

namespace {

struct RampFactors {
  float top = 1.0f, bottom = 1.0f;
};

// This is created on first use; SetRampFactors and Configure write it, and PackImage copies it
// once per picture.
RampFactors& Ramp() {
  static RampFactors factors;
  return factors;
}

int16_t I16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

}  // namespace

void CBitmapFont::SetRampFactors(float top, float bottom) { Ramp() = {top, bottom}; }

CBitmapFont::CBitmapFont(const char* file, int32_t bytesPerTexel) : m_bytesPerTexel(bytesPerTexel) {
  if (file) Load(file, bytesPerTexel);
}

// Indices outside 0..m_count-1 give one shared zero glyph instead of indexing past the table.
const CBitmapFont::Glyph& CBitmapFont::GetGlyphInfo(int32_t n) const {
  static const Glyph kNone;
  return n >= 0 && n < m_count ? m_glyphs[static_cast<size_t>(n)] : kNone;
}

bool CBitmapFont::Parse(const uint8_t* data, int32_t size, int32_t maxWidth) {
  if (!data || size < 2 || maxWidth <= 0) return false;
  const int32_t h = I16(data);
  if (h <= 0) return false;
  // A negative SpaceWidth means half the height: h 20 gives a 10-pixel space.
  const int32_t space = m_spaceWidth < 0 ? h / 2 : m_spaceWidth;

  // Everything is built in locals and committed at the end, so a rejected file leaves the font
  // unchanged.
  std::array<Glyph, kMaxGlyphs> glyphs{};
  glyphs[0].width = static_cast<int16_t>(std::min(space, 32767));
  // The unstored space still takes the first cell of row 0, so packing starts past it.
  int64_t x = space + kGlyphGap;
  int64_t rows = 1;
  int32_t n = 1;
  int64_t p = 2;
  while (p < size) {
    if (n >= kMaxGlyphs || p + 2 > size) return false;
    const int32_t w = I16(data + p);
    if (w < 0 || w > maxWidth) return false;
    // This is computed in 64 bits so w * h cannot wrap before the comparison with size.
    const int64_t end = p + 2 + static_cast<int64_t>(w) * h;
    if (end > size) return false;
    glyphs[static_cast<size_t>(n)].width = static_cast<int16_t>(w);
    glyphs[static_cast<size_t>(n)].offset = static_cast<int32_t>(p + 2);
    // A glyph that would reach maxWidth opens a new row: with maxWidth 64, x 50 and w 14, 64 >=
    // 64, so x becomes 18.
    if (x + w >= maxWidth) {
      ++rows;
      x = w + kGlyphGap;
    } else {
      x += w + kGlyphGap;
    }
    p = end;
    ++n;
  }

  // The smallest power of two that holds every row.
  int64_t texHeight = 1;
  while (texHeight < rows * (h + kGlyphGap)) texHeight <<= 1;
  // The height may not exceed maxWidth, the side limit Load passes: h 16 and 3 rows need 60
  // texels, so texHeight is 64.
  if (texHeight > maxWidth) return false;

  const auto tw = static_cast<float>(maxWidth);
  const auto th = static_cast<float>(texHeight);
  int64_t column = space + kGlyphGap, row = 0;
  for (int32_t i = 1; i < n; ++i) {
    Glyph& g = glyphs[static_cast<size_t>(i)];
    // This uses the same wrap test and widths as the first pass, so the rows placed here never
    // outnumber those counted.
    if (column + g.width >= maxWidth) {
      row += h + kGlyphGap;
      column = 0;
    }
    g.column = static_cast<int32_t>(column);
    g.row = static_cast<int32_t>(row);
    g.u = static_cast<float>(column) / tw;
    g.v = static_cast<float>(row) / th;
    column += g.width + kGlyphGap;
  }

  m_height = h;
  m_spaceWidth = space;
  m_glyphs = glyphs;
  m_count = n;
  m_rows = static_cast<int32_t>(rows);
  m_texWidth = maxWidth;
  m_texHeight = static_cast<int32_t>(texHeight);
  return true;
}

std::unique_ptr<CBitmapImage> CBitmapFont::PackImage(const uint8_t* data, int32_t size) const {
  if (!data || m_count <= 0 || (m_bytesPerTexel != 1 && m_bytesPerTexel != 4)) return nullptr;
  auto image = std::make_unique<CBitmapImage>();
  if (!image->Allocate(m_texWidth, m_texHeight, m_bytesPerTexel, true, nullptr)) return nullptr;
  const int32_t h = m_height;
  const RampFactors ramp = Ramp();
  // f runs from 0 at the first stored row to 1 at the last: h 5 gives a step of 0.25.
  const float step = h > 1 ? 1.0f / static_cast<float>(h - 1) : 0.0f;
  for (int32_t i = 1; i < m_count; ++i) {
    const Glyph& g = m_glyphs[static_cast<size_t>(i)];
    const int64_t w = g.width;
    // The cell stays zero when its source bytes or its texels would fall outside the buffers.
    if (g.offset < 0 || g.offset + w * h > size || g.column + w > m_texWidth ||
        g.row + h > m_texHeight)
      continue;  // not the bytes this font was parsed from
    const uint8_t* src = data + g.offset;
    float f = 0;
    for (int32_t r = 0; r < h; ++r, f += step, src += w) {
      uint8_t* dst = image->PixelAt(g.column, g.row + r);
      if (m_bytesPerTexel == 1) {
        std::memcpy(dst, src, static_cast<size_t>(w));
        continue;
      }
      uint8_t colour = 255;
      if (m_rampOn)
        colour = static_cast<uint8_t>(
            std::clamp(TruncToInt(255.0f * (ramp.top + (ramp.bottom - ramp.top) * f)), 0, 255));
      for (int64_t c = 0; c < w; ++c, dst += 4) {
        dst[0] = dst[1] = dst[2] = colour;
        dst[3] = src[c];
      }
    }
  }
  return image;
}

bool CBitmapFont::Load(const std::string& file, int32_t bytesPerTexel) {
  // This is cleared first so every failing step leaves the font without a texture.
  m_texture = 0;
  if (bytesPerTexel != 1 && bytesPerTexel != 4) return false;
  CFileStream stream;
  if (!stream.Open(file, CFileStream::kRead, true)) return false;
  const int32_t size = stream.GetSize();
  const bool read = size > 0 && stream.ReadAll() == size;
  stream.Close();
  if (!read) return false;
  const uint8_t* data = stream.GetBuffer();
  m_bytesPerTexel = bytesPerTexel;
  // Parse has already replaced the glyph table when a missing texture manager makes Load return
  // false.
  if (!Parse(data, size, GLGetMaxTextureSize()) || !m_textures) return false;
  std::unique_ptr<CBitmapImage> image = PackImage(data, size);
  if (!image) return false;
  const int32_t texture = m_textures->AddImage(stream.GetPath(), std::move(image));
  if (texture <= 0) return false;
  m_texture = texture;
  return true;
}

bool CBitmapFont::Configure(CGLFontFace* face, CBitmapFont* font, CTextConfig* section,
                            CTextureManager* textures) {
  if (!face || !font || !IsUsableSectionWith(section, textures)) return false;
  if (section->HasKey("SpaceWidth")) font->SetSpaceWidth(section->GetInt());
  // Without TopAlpha or BottomAlpha the ramp is off and the shared factors are back at 1.0, also
  // for fonts packed later.
  font->m_rampOn = false;
  RampFactors& ramp = Ramp();
  ramp = {1.0f, 1.0f};
  if (section->HasKey("TopAlpha")) {
    ramp.top = section->GetFloat();
    font->m_rampOn = true;
  }
  if (section->HasKey("BottomAlpha")) {
    ramp.bottom = section->GetFloat();
    font->m_rampOn = true;
  }
  if (section->HasKey("FontFile")) {
    const std::string name = section->GetString();
    if (!IsNameInsideBase(name)) {
      zvac::ZvSendReport(zvac::zvReportCheck, "Plivor",
                         ("font name leaves the resource folder: " + name).c_str());
      return false;
    }
    font->m_textures = textures;
    // This always uses 4 bytes a texel, whatever the constructor was given.
    if (!font->Load(name, 4)) return false;
  }
  const float height = section->HasKey("Height") ? section->GetFloat() : 1.0f;
  return face->Build(*font, CVector3(1, 0, 0), CVector3(0, height, 0));
}

// ---------------------------------------------------------------- face

bool CGLFontFace::Build(const CBitmapFont& font, const CVector3& xAxis, const CVector3& yAxis) {
  const int32_t count = font.GetGlyphCount();
  if (count <= 0 || font.GetTextureWidth() <= 0 || font.GetTextureHeight() <= 0) return false;
  TexQuad* quads = m_quads.Allocate(count);
  if (!quads) return false;
  const auto tw = static_cast<float>(font.GetTextureWidth());
  const auto th = static_cast<float>(font.GetTextureHeight());
  const auto h = static_cast<float>(font.GetHeight());
  const float yLength = yAxis.Length();
  const float xLength = xAxis.Length();
  for (int32_t n = 0; n < count; ++n) {
    const CBitmapFont::Glyph& g = font.GetGlyphInfo(n);
    const auto w = static_cast<float>(g.width);
    CVector3 x = xAxis;
    // The target length is the line height times w / h, which keeps the pixel aspect: w 8, h 16
    // and height 1 give 0.5.
    x.Rescale(xLength, yLength * w / h);
    // A glyph of width 0 spans no texels (and no negative coordinates).
    const float du = std::max(w - 1, 0.0f) / tw;
    const float dv = std::max(h - 1, 0.0f) / th;
    TexQuad& q = quads[n];
    // Corners run origin, up, up-right, right; v grows along y, so the first stored row sits at
    // the origin.
    q.v[0] = {g.u, g.v, 0, 0, 0};
    q.v[1] = {g.u, g.v + dv, yAxis.x, yAxis.y, yAxis.z};
    q.v[2] = {g.u + du, g.v + dv, yAxis.x + x.x, yAxis.y + x.y, yAxis.z + x.z};
    q.v[3] = {g.u + du, g.v, x.x, x.y, x.z};
  }
  m_texture = font.GetTexture();
  m_lineHeight = yLength;
  return true;
}

const TexQuad& CGLFontFace::GetGlyph(char c) const {
  static const TexQuad kEmpty;
  if (!m_quads.Get()) return kEmpty;
  // Code 32 is index 0 and 'A' (65) is 33; codes below 32 or past the glyph count use the space.
  int32_t index = static_cast<unsigned char>(c) - 32;
  if (index < 0 || index >= m_quads.GetCount()) index = 0;
  return m_quads.Get()[index];
}

}  // namespace plivor
