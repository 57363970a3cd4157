/*
 * Buffers and immediate-mode GL drawing for quads and outlined rectangles, plus the picture and
 * picture-strip nodes built on them. A CGLPicture keeps its PictureQuad in step with the node's
 * rect through OnCreate, OnMoved and OnResize. Setting a texture through that quad marks the
 * picture as textured, and Draw uses that flag to choose between the textured path and a plain
 * fill. Configuration reads a section into the quad and then copies the quad's rect back to the
 * node. CGLMultiPic shows one cell of a texture grid by rewriting the quad's texture coordinates,
 * and a picture index has no effect until the sizes and the count are positive.
 */
#include "gltoolkit/nodes/GLPicture.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>
#include <string>

#include "gltoolkit/resources/TextConfig.h"
#include "gltoolkit/resources/TextureManager.h"
#include "zvac/ZvException.h"

namespace plivor {

uint8_t* CByteBuffer::Allocate(int64_t n) {
  // The old block is freed first, so a non-positive or failed request leaves the buffer empty with
  // size 0.
  Free();
  if (n <= 0) return nullptr;
  m_bytes.reset(new (std::nothrow) uint8_t[static_cast<size_t>(n)]);
  // The nothrow new yields null when memory runs out, so the size is recorded only on success.
  if (m_bytes) m_size = n;
  return m_bytes.get();
}

// ---------------------------------------------------------------- quads

void TranslateQuad(TexQuad& quad, float dx, float dy, float dz) {
  for (TexVertex& v : quad.v) {
    v.x += dx;
    v.y += dy;
    v.z += dz;
  }
}

CVector3 GetQuadAdvance(const TexQuad& quad) {
  // Example: with vertex 0 at x 10 and vertex 3 at x 18 on the same y, the advance is (8, 0, 0).
  return {quad.v[3].x - quad.v[0].x, quad.v[3].y - quad.v[0].y, quad.v[3].z - quad.v[0].z};
}

CVector3 GetQuadFarCorner(const TexQuad& quad) { return {quad.v[2].x, quad.v[2].y, quad.v[2].z}; }

TexQuad* CGLQuadArray::Allocate(int64_t n) {
  // A text laid out again at its length (a clip resized, a lane clamping
  // its ends) keeps its block: zeroed, not freed and made anew.
  if (n > 0 && n == m_count && m_quads) {
    // Same count: each quad is reset to all-zero vertices in place, and the count stays.
    std::fill_n(m_quads.get(), static_cast<size_t>(n), TexQuad{});
    return m_quads.get();
  }
  // Any other count frees the old array before making a new one.
  Free();
  if (n <= 0) return nullptr;
  // Value-initialised: every vertex zero.
  m_quads.reset(new (std::nothrow) TexQuad[static_cast<size_t>(n)]());
  if (m_quads) m_count = n;
  return m_quads.get();
}

void CGLQuad::Draw() const {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glColor4f(m_colour[0], m_colour[1], m_colour[2], m_colour[3]);
  glBegin(GL_QUADS);
  // The v coordinate runs against y: the y0 edge gets v 1 and the y1 edge gets v 0.
  glTexCoord2f(0, 1);
  glVertex3f(m_rect.x0, m_rect.y0, m_depth);
  glTexCoord2f(0, 0);
  glVertex3f(m_rect.x0, m_rect.y1, m_depth);
  glTexCoord2f(1, 0);
  glVertex3f(m_rect.x1, m_rect.y1, m_depth);
  glTexCoord2f(1, 1);
  glVertex3f(m_rect.x1, m_rect.y0, m_depth);
  glEnd();
}

void CGLQuad::CopyTo(CGLQuad& other) const {
  other.m_u0 = m_u0;
  other.m_v0 = m_v0;
  other.m_u1 = m_u1;
  other.m_v1 = m_v1;
  // This goes through the virtual setter, so when the target is a PictureQuad its picture is
  // marked as textured.
  other.SetTexture(m_texture);
  other.m_colour = m_colour;
}

namespace {

// The corners (x0, y0), (x0, y1), (x1, y1), (x1, y0) as one primitive.
void Corners(GLenum mode, const CGLRect& r, float depth, const Float4& colour) {
  glColor4f(colour[0], colour[1], colour[2], colour[3]);
  glBegin(mode);
  glVertex3f(r.x0, r.y0, depth);
  glVertex3f(r.x0, r.y1, depth);
  glVertex3f(r.x1, r.y1, depth);
  glVertex3f(r.x1, r.y0, depth);
  glEnd();
}

// A texture named by a configuration key, loaded with the manager in the
// given mode (the manager's mode is kept around the load).
template <class SetMode>
void LoadConfiguredTexture(CGLQuad& quad, CTextureManager& textures, const std::string& name,
                           SetMode setMode) {
  // A name leaving the base folder is reported and nothing is loaded, so the quad keeps its
  // previous texture.
  if (!IsNameInsideBase(name)) {
    zvac::ZvSendReport(zvac::zvReportCheck, "Plivor",
                       ("picture name leaves the resource folder: " + name).c_str());
    return;
  }
  // Pushing and popping around the load restores the manager's mode after the mode set for this
  // load.
  textures.PushMode();
  setMode();
  quad.SetTexture(textures.Load(name, nullptr));
  textures.PopMode();
}

}  // namespace

void CGLRectOutline::DrawFill() const {
  // Texturing is turned off so the fill shows only the colour, and it is turned back on
  // afterwards.
  glDisable(GL_TEXTURE_2D);
  Corners(GL_QUADS, m_rect, m_depth, m_colour);
  glEnable(GL_TEXTURE_2D);
}

void CGLRectOutline::DrawOutline() const { Corners(GL_LINE_LOOP, m_rect, m_depth, m_outline); }

// ---------------------------------------------------------------- picture

CGLPicture::CGLPicture() { m_quad.SetTexCoords(CGLRect(0, 0, 1, 1)); }

bool CGLPicture::OnCreate() {
  // The quad copies the node's rect, and the depth is reset to 0 on creation and on every resize.
  m_quad.m_rect = m_rect;
  m_quad.m_depth = 0;
  return true;
}

// A move only offsets the quad, leaving its size as it was.
void CGLPicture::OnMoved(float dx, float dy) { m_quad.m_rect.Offset(dx, dy); }

void CGLPicture::OnResize(int32_t edgeFlags) {
  m_quad.m_rect = m_rect;
  m_quad.m_depth = 0;
}

void CGLPicture::DrawTextured() const {
  const CGLQuad& q = m_quad;
  const CGLRect& r = q.m_rect;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(q.m_texture));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glColor4f(q.m_colour[0], q.m_colour[1], q.m_colour[2], q.m_colour[3]);
  glBegin(GL_QUADS);
  glTexCoord2f(q.m_u0, q.m_v0);
  glVertex3f(r.x0, r.y0, q.m_depth);
  glTexCoord2f(q.m_u0, q.m_v1);
  glVertex3f(r.x0, r.y1, q.m_depth);
  glTexCoord2f(q.m_u1, q.m_v1);
  glVertex3f(r.x1, r.y1, q.m_depth);
  glTexCoord2f(q.m_u1, q.m_v0);
  glVertex3f(r.x1, r.y0, q.m_depth);
  glEnd();
}

void CGLPicture::Draw() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The flag is set by the quad's SetTexture and assigned by CopySettingsTo.
  if (m_hasTexture) {
    DrawTextured();
    return;
  }
  glDisable(GL_TEXTURE_2D);
  Corners(GL_QUADS, m_quad.m_rect, m_quad.m_depth, m_quad.m_colour);
}

void CGLPicture::CopyQuadTo(CGLPicture& other) { m_quad.CopyTo(other.m_quad); }

bool ConfigureQuad(CGLQuad& quad, CTextConfig* section, CTextureManager* textures) {
  // With a null section nothing changes and the result is still true.
  if (!section) return true;
  if (section->HasKey("Colour")) quad.m_colour = section->GetColour();
  const bool raw = section->HasKey("Tex_rgba_raw");
  // A raw name without "Width_Pixel" loads nothing, and the "Tex_rgb" branch is skipped as well
  // because raw is set.
  if (raw && section->HasKey("Width_Pixel") && textures) {
    const int32_t width = section->GetInt();
    LoadConfiguredTexture(quad, *textures, section->GetString("Tex_rgba_raw"),
                          [&] { textures->SetRawRgbaMode(width); });
  } else if (!raw && section->HasKey("Tex_rgb") && textures) {
    LoadConfiguredTexture(quad, *textures, section->GetString(), [&] { textures->SetPlainMode(); });
  }
  if (section->HasSection("TexCoords")) {
    CGLConfigRect uv;
    uv.Configure(section->FindSection("TexCoords"), textures);
    quad.SetTexCoords(CGLRect(uv.x0, uv.y0, uv.x1, uv.y1));
  }
  CGLRect& r = quad.m_rect;
  // The rect is read last, into the quad.
  ReadConfigRect(r.x0, r.y0, r.x1, r.y1, section);
  return true;
}

bool CGLPicture::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  CGLNode::ConfigureOwn(section, textures);
  if (!section) return true;
  ConfigureQuad(m_quad, section, textures);
  // The node takes the quad's configured rect after the base class has read its own settings.
  m_rect = m_quad.m_rect;
  return true;
}

void CGLPicture::CopySettingsTo(IGLConfigurable* other) {
  auto* picture = dynamic_cast<CGLPicture*>(other);
  // A target that is not a picture receives nothing.
  if (!picture) return;
  m_quad.CopyTo(picture->m_quad);
  picture->m_hasTexture = m_hasTexture;
}

// ---------------------------------------------------------------- picture strip

CGLMultiPic::CGLMultiPic() { m_quad.SetTexCoords(CGLRect(0, 1, 1, 0)); }

void CGLMultiPic::ShowPicture(int32_t index) {
  if (m_count <= 0 || !(m_picWidth > 0) || !(m_texWidth > 0) || !(m_texHeight > 0)) return;
  // Example: a texture 256 wide with pictures 64 wide gives 4 per row; a picture wider than the
  // texture gives 0, and the next line then returns.
  const int32_t perRow = TruncToInt(m_texWidth / m_picWidth);
  if (perRow <= 0) return;
  index = std::max(std::min(index, m_count - 1), 0);
  m_current = index;
  const auto column = static_cast<float>(index % perRow);
  const auto row = static_cast<float>(index / perRow);
  // Example: index 6 with 4 per row is column 2, row 1, so u0 is 128.5/256 ≈ 0.502 and u1 is
  // 191.5/256 ≈ 0.748.
  m_quad.m_u0 = (m_picWidth * column + 0.5f) / m_texWidth;
  m_quad.m_u1 = (m_picWidth * (column + 1) - 0.5f) / m_texWidth;
  // Rows are counted from the texture's top. With pictures 32 high in a texture 128 high, row 1
  // gives v0 = 1 − 32.5/128 ≈ 0.746 and v1 = 1 − 63.5/128 ≈ 0.504.
  m_quad.m_v0 = 1 - (row * m_picHeight + 0.5f) / m_texHeight;
  m_quad.m_v1 = 1 - (m_picHeight * (row + 1) - 0.5f) / m_texHeight;
}

void CGLMultiPic::ShowPictureRel(float fraction) {
  // This rounds to the nearest index: with 5 pictures, a fraction of 0.6 gives 2.9, which
  // truncates to picture 2.
  ShowPicture(TruncToInt(static_cast<float>(m_count - 1) * fraction + 0.5f));
}

void CGLMultiPic::SetSizes(float textureWidth, float textureHeight, float pictureWidth,
                           float pictureHeight) {
  m_texWidth = textureWidth;
  m_texHeight = textureHeight;
  m_picWidth = pictureWidth;
  m_picHeight = pictureHeight;
  // While the count is still 0, this call leaves the texture coordinates unchanged.
  ShowPicture(0);
}

bool CGLMultiPic::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  CGLPicture::ConfigureOwn(section, textures);
  if (!section) return true;
  Float2 texture{0, 0}, picture{0, 0};
  ReadConfigSize(texture, section->FindSection("TexSize"));
  ReadConfigSize(picture, section->FindSection("PicSize"));
  // The sizes are applied before "nPics" is read, so with a previous count of 0 no picture is
  // shown yet.
  SetSizes(texture[0], texture[1], picture[0], picture[1]);
  if (section->HasKey("nPics")) m_count = section->GetInt();
  return true;
}

void CGLMultiPic::CopySettingsTo(IGLConfigurable* other) {
  // The base copies the quad settings and the texture flag first, and the strip fields follow only
  // when the target is also a strip.
  CGLPicture::CopySettingsTo(other);
  auto* strip = dynamic_cast<CGLMultiPic*>(other);
  if (!strip) return;
  strip->m_texWidth = m_texWidth;
  strip->m_texHeight = m_texHeight;
  strip->m_picWidth = m_picWidth;
  strip->m_picHeight = m_picHeight;
  strip->m_count = m_count;
  strip->m_current = m_current;
}

}  // namespace plivor
