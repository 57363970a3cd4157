#include "gfx/Region.h"

#include <QRegion>

#include "gfx/Canvas.h"
#include "gfx/HandleTable.h"
#include "gfx/QtBridge.h"

namespace platform::gfx {

struct Region::Impl {
  QRegion region;
};

namespace {

HandleTable<Region>& regionTable() {
  static HandleTable<Region> table;
  return table;
}

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// Edge e of a box of size from, moved to a box of size to, to the nearest
// pixel (halves away from zero; edges are never negative here).
int32_t scaleEdge(int32_t e, int32_t from, int32_t to) {
  if (from <= 0) return 0;
  return int32_t((int64_t(e) * to * 2 + from) / (int64_t(from) * 2));
}

}  // namespace

Region::Region() : m_d(std::make_unique<Impl>()) {}
Region::~Region() = default;
Region::Region(const Region& other) : m_d(std::make_unique<Impl>(*other.m_d)) {}
Region& Region::operator=(const Region& other) {
  if (this != &other) *m_d = *other.m_d;
  return *this;
}

Region Region::fromRect(const Rect& r) {
  Region out;
  if (!r.isEmpty()) out.m_d->region = QRegion(toQRect(r));
  return out;
}

Region Region::fromRuns(const std::vector<MaskRun>& runs) {
  std::vector<QRect> rects;
  rects.reserve(runs.size());
  for (const MaskRun& m : runs)
    if (m.right > m.left && m.bottom > m.top)
      rects.emplace_back(m.left, m.top, m.right - m.left, m.bottom - m.top);
  // Rows come as bands of disjoint runs: a band in order is set at once. Runs
  // from a file may overlap or come unsorted: those of such a band are parts
  // of their own. Parts that follow one another downwards are chained (Qt
  // appends those cheaply); a part above the chain's bottom starts a new chain.
  std::vector<QRegion> parts;
  QRegion chain;
  int chainBottom = 0;  // one past the chain's last row
  const auto add = [&](const QRegion& part, int top, int bottom) {
    if (!chain.isEmpty() && top < chainBottom) {
      parts.push_back(chain);
      chain = QRegion();
    }
    chain += part;
    chainBottom = bottom;
  };
  for (size_t i = 0; i < rects.size();) {
    const int top = rects[i].top();
    const size_t start = i;
    while (i < rects.size() && rects[i].top() == top && rects[i].height() == rects[start].height())
      ++i;
    const int bottom = top + rects[start].height();
    bool ordered = true;
    for (size_t k = start + 1; k < i; ++k)
      ordered = ordered && rects[k].left() > rects[k - 1].right() + 1;
    if (ordered) {
      QRegion band;
      band.setRects(&rects[start], int(i - start));
      add(band, top, bottom);
    } else {
      for (size_t k = start; k < i; ++k) add(QRegion(rects[k]), top, bottom);
    }
  }
  if (!chain.isEmpty()) parts.push_back(chain);
  // The parts are united in pairs, level by level, so that each takes part in
  // about log2(n) unions rather than one union with an ever larger region per
  // part (minutes for a damaged file of some ten thousand scattered runs).
  while (parts.size() > 1) {
    std::vector<QRegion> united;
    united.reserve((parts.size() + 1) / 2);
    for (size_t k = 0; k + 1 < parts.size(); k += 2) united.push_back(parts[k] + parts[k + 1]);
    if (parts.size() % 2 != 0) united.push_back(parts.back());
    parts.swap(united);
  }
  Region out;
  if (!parts.empty()) out.m_d->region = parts.front();
  return out;
}

void Region::unite(const Rect& r) {
  if (!r.isEmpty()) m_d->region += toQRect(r);
}
void Region::unite(const Region& r) { m_d->region += r.m_d->region; }
bool Region::isEmpty() const { return m_d->region.isEmpty(); }
bool Region::contains(int32_t x, int32_t y) const { return m_d->region.contains(QPoint(x, y)); }

Rect Region::boundingRect() const {
  const QRect b = m_d->region.boundingRect();
  return b.isEmpty() ? Rect{} : Rect::sized(b.x(), b.y(), b.width(), b.height());
}

std::vector<Rect> Region::rects() const {
  std::vector<Rect> out;
  for (const QRect& q : m_d->region)
    out.push_back(Rect::sized(q.x(), q.y(), q.width(), q.height()));
  return out;
}

Region Region::scaled(Size from, Size to) const {
  Region out;
  if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0) return out;
  QRegion acc;
  for (const QRect& q : m_d->region) {
    const int32_t l = scaleEdge(q.left(), from.width, to.width);
    const int32_t r = scaleEdge(q.left() + q.width(), from.width, to.width);
    const int32_t t = scaleEdge(q.top(), from.height, to.height);
    const int32_t b = scaleEdge(q.top() + q.height(), from.height, to.height);
    if (r > l && b > t) acc += QRect(l, t, r - l, b - t);
  }
  out.m_d->region = acc;
  return out;
}

bool operator==(const Region& a, const Region& b) { return a.m_d->region == b.m_d->region; }

std::vector<MaskRun> opaqueRuns(const Canvas& canvas, int32_t w, int32_t h, Colour transparent) {
  std::vector<MaskRun> runs;
  w = std::min(w, canvas.width());
  h = std::min(h, canvas.height());
  for (int32_t y = 0; y < h; ++y) {
    int32_t x = 0;
    while (x < w) {
      while (x < w && canvas.pixel(x, y) == transparent) ++x;
      if (x == w) break;
      const int32_t x0 = x;
      while (x < w && canvas.pixel(x, y) != transparent) ++x;
      runs.push_back(MaskRun{x0, x, y, y + 1});
    }
  }
  return runs;
}

QRegion toQRegion(const Region& r) { return r.impl().region; }
Region fromQRegion(const QRegion& q) {
  Region out;
  out.impl().region = q;
  return out;
}

int32_t createRegion(const Region& r) { return regionTable().add(std::make_unique<Region>(r)); }
Region* regionFromHandle(int32_t handle) { return regionTable().get(handle); }
bool deleteRegion(int32_t handle) { return regionTable().remove(handle); }

}  // namespace platform::gfx