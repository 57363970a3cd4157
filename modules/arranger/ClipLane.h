// The lane of a track: the row part that holds the track's clips. It takes
// the clips whose accept mask is its kind flag and answers its track's
// document object. Clips are not placed on it yet.
#pragma once

#include "arranger/ArrangeItem.h"

namespace plivor {

class CClipLane : public CArrangeItem {
 public:
  // Every lane kind: audio, 3D object, 3D background, chord, hyper, drum,
  // bass.
  static constexpr int32_t kAnyLane = 0x7F00;

  explicit CClipLane(int32_t kind) : m_kind(kind) {}
  int32_t GetTypeFlags() override { return m_kind; }
  // The track's document object.
  void* GetDocObject() override { return GetParentDocObject(); }
  // Nothing of its own to draw yet; clicks pass to the track.
  bool IsBackground() override { return false; }
  // No clips to sort yet: a refresh changes nothing.
  void Invalidate(int32_t flags) override {}

 private:
  int32_t m_kind;
};

}  // namespace plivor
