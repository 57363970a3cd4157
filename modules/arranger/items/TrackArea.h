// The track area: the tracks of the arrangement as rows, one track height
// each, across the arrangement's width. It holds the document's top-level
// objects, knows the track orders of the constants and the track types a
// scene shows, and finds the lane and clips under a drop point.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "arranger/items/ArrangeItem.h"
#include "arranger/items/CoverageGrid.h"
#include "arranger/items/ItemAnimation.h"
#include "arranger/view/TimeBar.h"

namespace plivor {

class CArrangerResources;

// The short type names: "Audio", "Hyper", "Drum", "Bass", "AnimBack",
// "AnimObj" (exact case). False for any other name.
bool TrackTypeByName(const std::string& name, quillet::ZVGUID& type);

// The orders of "Mix_TrackOrders": one per sub-section in file order (the
// mode number is the position), entries sorted by their sort key.
class CTrackOrderList : public IGLConfigurable {
 public:
  struct Entry {
    quillet::ZVGUID type;
    bool shown;
    int32_t key;
  };
  using Order = std::vector<Entry>;

  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;
  int32_t GetCount() const { return static_cast<int32_t>(m_orders.size()); }
  const Order* At(int32_t mode) const;

 private:
  std::vector<Order> m_orders;
};

class CCrossesColumn;

class CTrackArea : public CArrangeItem, public ILengthSource {
 public:
  // Track height and spaces come from the constants.
  explicit CTrackArea(const CArrangerResources& constants);
  ~CTrackArea() override;

  // ---- the top-level objects of the document
  // Row index (negative: after the last track). The track's facet, which is
  // its handle; null without a facet.
  void* InsertTrack(quillet::IArrangeObj* facet, int32_t index);
  // Taken out, not destroyed; the tracks below move up by its height.
  void RemoveTrack(void* handle);
  void RemoveAllTracks();
  // The crosses column that follows the tracks (none: null).
  void SetCrosses(CCrossesColumn* crosses) { m_crosses = crosses; }
  int32_t GetTrackCnt() const { return static_cast<int32_t>(m_children.size()); }
  quillet::IArrangeObj* GetTrack(int32_t index) const;
  // The longest track; 0 without tracks.
  double GetLength() override;
  // The row of the first track of the type; -1 when none.
  int32_t IndexOfType(const quillet::ZVGUID& type) const;
  // The song's order of the tracks, as the document inserted and moved them,
  // whatever order the rows show (an order mode groups them by type): the
  // handle's place in it, the count for a handle not held.
  int32_t SongIndexOf(void* handle) const;
  // Moved to that place of the song's order (past the end: the last).
  void MoveInSong(void* handle, int32_t index);

  void RemoveArrangeObj(void* handle) override { RemoveTrack(handle); }
  void ModuleSpecific15() override { RemoveAllTracks(); }

  // ---- orders and shown types
  void ReadTrackOrders(CTextConfig* constants);
  // Mode: the position of an order; out of range does nothing.
  void ApplyOrder(int32_t mode);
  // The types whose keys are true in the section are shown, every other
  // type is hidden (no section: everything hidden).
  void ApplyShownTypes(CTextConfig* section);
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;

  // ---- the arrangement's animation
  // Every track flashes, each a step later than the one above from the
  // record's first index on; the area's own turn runs as long as the last.
  void StartFlashCascade(const CCascadeRecord& record);
  bool IsCascadeRunning() const { return m_cascadeRunning; }
  // Bit 0 ends a running cascade; otherwise the area regathers.
  void Invalidate(int32_t flags) override;
  // The cascade's step: it ends when its progress reaches 1.
  void Draw() override;

  // ---- queries
  // The lane under a point (world units), the position there and the pairs
  // of the clips near it; false when there is no lane or the point lies at
  // the right end.
  bool FindLaneAt(float x, float y, void*& object, double& position,
                  std::vector<quillet::ArrangerObjectPair>& near);
  // The bounds of the visible tracks, grown from (0, 0, 0, 0).
  CGLRect GetVisibleBounds() const;
  CGLRect GetBorder() const { return m_border; }

  // ---- node
  bool OnCreate() override;
  void GatherChildrenInRect(const CGLRect& r) override;
  void AddToSelectionInRect(const CGLRect& r, NodeList& list) override {
    AddToSelectionSortedByTop(r, list);
  }

  // Window pixels (columns x0..x1, rows y0..y1 counted from the bottom,
  // inclusive) that the tracks' backs paint with opaque colour when the area
  // is drawn next under the current matrices and viewport: whatever lies
  // below them there changes no pixel. Only backs at full alpha from
  // textures without an alpha channel count, each one pixel in from its
  // edges; none while the area or a track is animated.
  using PixelRect = CPixelRect;
  void GetOpaqueBackPixels(std::vector<PixelRect>& rects) const;
  // Non-null: each area about to be drawn writes its opaque back pixels
  // there first (for comparing them with what it draws).
  static void RecordOpaqueBacks(std::vector<PixelRect>* into);

  // The rect last gathered for: what the tracks' effects work around.
  const CGLRect& GetVisibleRect() const { return m_visibleRect; }

 private:
  void PlaceTrack(CGLNode* track, int32_t row);
  // Into the song's order before index (negative or past the end: last).
  void PutInSong(void* handle, int32_t index);
  void Layout();
  void SortByTop();
  float TrackHeight() const;

  const CArrangerResources& m_constants;
  CGLRect m_border;
  CTrackOrderList m_orders;
  CGLRect m_visibleRect;
  CCrossesColumn* m_crosses = nullptr;
  std::vector<void*> m_songOrder;  // the tracks' handles in the song's order
  float m_widthAtCreation = 0;
  CCascadeRecord m_cascade;
  bool m_cascadeRunning = false;
};

}  // namespace plivor
