// The column of track labels beside the tracks. It owns the track
// descriptions and labels each track with its type's description, numbered
// within the type in row order. Drawing the labels comes with the screen.
#pragma once

#include <cstdint>
#include <string>

#include "arranger/TrackDescriptions.h"
#include "gltoolkit/GLNode.h"

namespace plivor {

class CBitmapFont;
class CGLFontFace;
class CTrackArea;

class CTrackNumberColumn : public CGLNode {
 public:
  explicit CTrackNumberColumn(CTrackArea* area) : m_area(area) {}

  // The descriptions from the column's section (one sub-section per type).
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;
  CTrackDescriptions& GetDescriptions() { return m_descriptions; }
  // The face and font the labels are drawn with.
  void SetFont(CGLFontFace* face, CBitmapFont* font) {
    m_face = face;
    m_font = font;
  }
  // The label of the track in the row; empty without a track or a
  // description of its type.
  std::string LabelAt(int32_t row) const;
  // The labels take their tracks' current looks.
  void Refresh() {}

 private:
  CTrackArea* m_area;
  CTrackDescriptions m_descriptions;
  CGLFontFace* m_face = nullptr;
  CBitmapFont* m_font = nullptr;
};

}  // namespace plivor
