// The lane of a track: the row part that holds the track's clips, sorted by
// left edge. It places clips at their position and length, cuts every clip
// off where the next one starts, answers a clip's neighbours and the clip
// under a time position. The document's child operations on a track arrive
// here through the track.
#pragma once

#include "arranger/items/ArrangeItem.h"

namespace plivor {

class CClipItem;

class CClipLane : public CArrangeItem {
 public:
  // Every lane kind: audio, 3D object, 3D background, chord, hyper, drum,
  // bass.
  static constexpr int32_t kAnyLane = 0x7F00;
  // Clips ending here or beyond do not count towards the track's length.
  static constexpr double kLengthLimit = 4000.125;

  explicit CClipLane(int32_t kind) : m_kind(kind) {}
  int32_t GetTypeFlags() override { return m_kind; }
  // The track's document object, so that a clip's pair names its track.
  void* GetDocObject() override { return GetParentDocObject(); }
  void* GetParentDocObject() override;
  // A press on the empty lane starts a rubber band.
  bool IsBackground() override { return true; }
  void Invalidate(int32_t flags) override { Refresh(); }
  void AddToSelectionInRect(const CGLRect& r, NodeList& list) override {
    AddToSelectionSortedByLeft(r, list);
  }
  void GatherChildrenInRect(const CGLRect& r) override { GatherSortedByLeft(r); }
  // The gathered clips drawn part by part, each texture bound once.
  void Render() override { DrawClips(); }
  void DrawClips();
  bool GetQuickTip(CGLEffectStyle& style) override;

  // ---- the facet's child operations (handles are clip facets)
  void ModuleSpecific15() override;
  // From the last clip back: the first right edge below the limit; 0.
  double GetTotalLength() override;
  void* InsertArrangeObj(quillet::IArrangeObj* child, double position, double length,
                         double offset) override;
  void MoveArrangeObj(void* handle, double position, double length, double offset) override;
  void* MoveArrangeObjToOther(void* handle, quillet::IArrangeObj* newParent,
                              double position) override;
  void RemoveArrangeObj(void* handle) override;

  // ---- the lane's own operations
  // Centred vertically, at least the minimum length wide; sorted and
  // clamped on the next frame. False when the clip could not be created.
  bool PlaceClip(CClipItem* clip, float position, float length, float offset);
  // Sort by left edge, then ClampEnds.
  void Refresh();
  void ClampEnds();
  // The right edge of the last clip left of the clip; 0 without one.
  float GetPrevEnd(CClipItem* clip);
  // The left edge of the clip after it; the lane's right edge without one.
  float GetNextStart(CClipItem* clip);
  // The clip whose left edge equals the position, else the clip before it
  // when it reaches the position; null otherwise.
  CClipItem* ClipAt(double position);
  void ScheduleRefresh() { RequestRefresh(false, 0); }

 private:
  CClipItem* ClipOf(size_t index) const;

  int32_t m_kind;
};

}  // namespace plivor
