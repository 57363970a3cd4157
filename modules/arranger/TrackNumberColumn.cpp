/*
 * Builds each row's label. It finds the track through the area, picks a description by type (and
 * for a track display object by solo and mute state), then numbers it within its type.
 */
#include "arranger/TrackNumberColumn.h"

#include "arranger/TrackArea.h"
#include "arranger/TrackItems.h"

namespace plivor {

bool CTrackNumberColumn::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  m_descriptions.AddAll(section, textures);
  return true;
}

std::string CTrackNumberColumn::LabelAt(int32_t row) const {
  if (!m_area) return {};
  quillet::IArrangeObj* facet = m_area->GetTrack(row);
  if (!facet) return {};
  quillet::ZVGUID type;
  facet->GetGUID(type);
  auto* track = dynamic_cast<CTrackItem*>(CArrangeItem::FromFacet(facet));
  // Only a track display object carries solo and mute state; any other facet is described by its
  // type alone.
  const CTrackDescription* description =
      track ? m_descriptions.FindFor(type, track->IsSoloed(), track->IsActualMute())
            : m_descriptions.Find(type);
  return description ? description->MakeLabel(row, m_area->IndexOfType(type)) : std::string();
}

}  // namespace plivor
