// The column of track labels at the left edge of the visible area: one
// label per track, level with its track, with the type's text and running
// number on the type's label picture, in the look of the track's state
// (plain, soloed or muted). It stays at the visible left edge while the
// arrangement scrolls sideways and owns the track descriptions.
#pragma once

#include <cstdint>
#include <string>

#include "arranger/items/TrackDescriptions.h"
#include "gltoolkit/GLQuadBatch.h"
#include "gltoolkit/nodes/GLPicture.h"
#include "gltoolkit/nodes/GLText.h"

namespace plivor {

class CBitmapFont;
class CGLFontFace;
class CSceneContext;
class CTrackArea;
class CTrackItem;

// One track's label: its back picture, then the text.
class CTrackNumberLabel : public CGLText {
 public:
  explicit CTrackNumberLabel(CTrackItem* track) : m_track(track) {}
  void Render() override;
  CTrackItem* GetTrack() const { return m_track; }
  CGLPicture m_back;

 private:
  CTrackItem* m_track;  // the label's track: looks pair by track
};

class CTrackNumberColumn : public CGLPicture {
 public:
  explicit CTrackNumberColumn(CTrackArea* area);

  // ---- node operations
  bool Intersects(const CGLRect& r) override { return true; }
  // Drawn translated to the visible left edge; plain labels in batches.
  void Render() override;
  bool GetQuickTip(CGLEffectStyle& style) override;
  // The placed rect; the column spans the back position's width from R.x0.
  void GatherChildrenInRect(const CGLRect& r) override;
  // The back look, "NumberOffset", "BackPos", the descriptions of the track
  // types' sub-sections, then the font from "Font" (its result).
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;

  void SetContext(CSceneContext* context) { m_context = context; }
  CTrackDescriptions& GetDescriptions() { return m_descriptions; }
  // The face and font the labels are drawn with.
  void SetFont(CGLFontFace* face, CBitmapFont* font) {
    m_face = face;
    m_font = font;
  }
  // The description for the track's type and state; null without one.
  const CTrackDescription* FindDescription(CTrackItem* track) const;
  // The labels made anew, one per described track (nothing while hidden;
  // labels of a hidden column are dropped).
  void Rebuild();
  // Every label takes its track's current look (nothing while hidden).
  void Refresh();
  // The label of the track in the row; empty without a track or a
  // description of its type.
  std::string LabelAt(int32_t row) const;
  CTrackNumberLabel* LabelOf(CTrackItem* track) const;
  const CGLRect& GetPlacedRect() const { return m_placedRect; }
  // How far right of the visible left edge the column stands (the mixer
  // panel's width in the mixer scene, else 0).
  void SetShift(float shift) { m_shift = shift; }
  float GetShift() const { return m_shift; }

  Float2 m_numberOffset{0, 0};
  CGLRect m_backPos;

 private:
  void CreateLabel(int32_t index, const CGLRect& rect, CTrackItem* track);
  void ApplyLook(CTrackNumberLabel& label, CTrackItem* track);
  // The labels' backs and texts, one draw per texture; false (nothing
  // drawn) when a label is not plain.
  bool DrawLabelsInBatches();

  CGLQuadBatch m_batch;  // the quads of one texture

  CTrackArea* m_area;
  CTrackDescriptions m_descriptions;
  CSceneContext* m_context = nullptr;
  CGLFontFace* m_face = nullptr;
  CBitmapFont* m_font = nullptr;
  CGLRect m_placedRect;
  float m_shift = 0;
};

}  // namespace plivor
