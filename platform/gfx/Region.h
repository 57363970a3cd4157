#pragma once
// Window regions: unions of rectangles, built from the runs of opaque pixels
// of a picture or from a mask file, and handed to windows as their shape.
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Types.h"

namespace platform::gfx {

class Canvas;

// One run of a mask: the rectangle (left, top) to (right, bottom), right and
// bottom exclusive.
struct MaskRun {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  friend constexpr bool operator==(const MaskRun&, const MaskRun&) = default;
};

class Region {
 public:
  Region();
  ~Region();
  Region(const Region& other);
  Region& operator=(const Region& other);

  static Region fromRect(const Rect& r);
  static Region fromRuns(const std::vector<MaskRun>& runs);

  void unite(const Rect& r);
  void unite(const Region& r);
  bool isEmpty() const;
  bool contains(int32_t x, int32_t y) const;
  Rect boundingRect() const;
  // Disjoint rectangles covering the region, top to bottom, left to right.
  std::vector<Rect> rects() const;
  // The region drawn for a from-size box, fitted to a to-size box: every
  // edge is scaled and rounded, so neighbouring rectangles stay joined.
  Region scaled(Size from, Size to) const;

  friend bool operator==(const Region& a, const Region& b);

  struct Impl;
  Impl& impl() { return *m_d; }
  const Impl& impl() const { return *m_d; }

 private:
  std::unique_ptr<Impl> m_d;
};

// Rows of the w x h top-left area of a canvas turned into runs of pixels
// that are not the transparent colour: rows from the top, runs of a row from
// the left, each run one row high.
std::vector<MaskRun> opaqueRuns(const Canvas& canvas, int32_t w, int32_t h, Colour transparent);

int32_t createRegion(const Region& r);
Region* regionFromHandle(int32_t handle);
bool deleteRegion(int32_t handle);

}  // namespace platform::gfx