// Text of the toolkit: a line of glyph quads laid out with a font face, the
// text node that shows one line with an optional filled and outlined frame,
// the label that stays at a fixed place of the visible area, and the quick-tip
// description record with which nodes describe the tip the root shows.
//
// Texts are UTF-8 in memory; a text line lays out their Windows-1252 bytes
// (characters Windows-1252 lacks show as "?").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gltoolkit/Vector.h"
#include "gltoolkit/nodes/GLNode.h"
#include "gltoolkit/nodes/GLPicture.h"

namespace plivor {

class CGLFontFace;

// What a node answers when asked for its quick tip (CGLNode::GetQuickTip).
struct CGLEffectStyle {
  float pointerX = 0, pointerY = 0;  // where the pointer rests (set by the root)
  std::string text;
  float offsetX = 0, offsetY = 0;  // where the tip goes, relative to the pointer
  float fillColour[3] = {0.5f, 0.5f, 0.5f};
  float outlineColour[3] = {1.0f, 1.0f, 1.0f};
  float textColour[3] = {1.0f, 1.0f, 1.0f};
  float fillAlpha = 0.5f;
  float outlineBrightness = 0.5f;  // the tip's outline is a random colour below it
  float textAlpha = 0.5f;
  float tipMargin = 0.25f;
  float carriedFloat = 1.0f;  // carried along, not read by the toolkit
  int32_t carriedInt = 0;     // carried along, not read by the toolkit
};

// A string laid out as a row of glyph quads from the origin on. The line
// points to its face and never owns it.
class CGLTextLine {
 public:
  // Lays the whole text out; a null text as one space.
  void SetText(const char* text, CGLFontFace* face);
  void SetText(const std::string& text, CGLFontFace* face) { SetText(text.c_str(), face); }
  // Lays out only the glyphs whose far edge lies between the distances from
  // and to along the line (stopping at the first beyond to); the pen still
  // advances over the others, whose quads stay zero.
  void Layout(const std::string& text, CGLFontFace* face, float from, float to);
  // Moves every glyph quad, the origin and the end point.
  void Translate(float dx, float dy, float dz);

  CGLFontFace* GetFace() const { return m_face; }
  const TexQuad* GetQuads() const { return m_quads.Get(); }
  int32_t GetLength() const { return m_length; }
  int32_t GetVertexCount() const { return m_vertexCount; }
  float GetLineHeight() const { return m_lineHeight; }

  Float4 m_colour{1, 1, 1, 0.5f};
  CVector3 m_origin;  // where the string starts
  CVector3 m_end;     // the far corner of the last glyph laid out

 private:
  void LayoutBytes(std::string_view bytes, CGLFontFace* face, bool all, float from, float to);

  CGLQuadArray m_quads;
  float m_lineHeight = 0;
  CGLFontFace* m_face = nullptr;
  int32_t m_length = 0;
  int32_t m_vertexCount = 0;
};

// A node that shows one text line, with a frame reaching a margin beyond the
// text (fill on and outline off at first).
class CGLText : public CGLNode {
 public:
  // Moves the laid-out text so that its origin is the rect's top-left corner
  // at depth 0, then UpdateFrame. True.
  bool OnCreate() override;
  // The glyphs, origin, end point and frame follow.
  void OnMoved(float dx, float dy) override;
  // Blend function source alpha / one minus source alpha, texturing on; the
  // fill, the glyphs and the outline as the frame style says.
  void Draw() override;

  void SetText(const std::string& text, CGLFontFace* face);
  void SetColour(float r, float g, float b, float a) { m_line.m_colour = {r, g, b, a}; }
  void SetFrameStyle(bool fill, bool outline) {
    m_fill = fill;
    m_outlineOn = outline;
  }
  // The rect from the origin o and end point e widened by the margin m on
  // each side: (o - m (e - o), o + (1 + m)(e - o)); node and frame take it.
  void UpdateFrame();
  // The node rect widened by the margin (across by the margin times the line
  // height over the text's width); the frame stays.
  void ExpandBounds(float margin);

  CGLRectOutline m_frame;
  bool m_fill = true, m_outlineOn = false;
  float m_margin = 0.2f;
  CGLTextLine m_line;

 protected:
  // The glyph quads in the line's colour with the face's texture.
  void DrawGlyphs() const;
};

// A text node kept at a fixed place of the visible area by an anchor child
// (both axes static).
class CGLTextLabel : public CGLText {
 public:
  // Places the anchor at the label's rect; its result (the text's own
  // OnCreate does not run).
  bool OnCreate() override;
  // Moves the anchor to (x, y): the label's place relative to the visible
  // area's corner.
  void MoveAnchor(float x, float y);
  CGLStaticAnchor* GetAnchor();

 private:
  CGLStaticAnchor* m_anchor = nullptr;
};

// Lower-case letters a to z become upper case in place (as the C library
// does in the C locale); a null text is left alone.
void StrToUpper(char* text);
void StrToUpper(std::string& text);

}  // namespace plivor
