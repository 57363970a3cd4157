/*
 * Implements Canvas over an RGB32 QImage held in Impl, plus creation helpers and a process-wide
 * table of memory canvases. Blits and brush fills pass every pixel through combine, which applies
 * the raster op to the colour bits and sets the top byte to 0xFF. blit first trims its rectangle
 * with clip, and when source and destination are one canvas it copies the source rows aside before
 * writing. canvasFromImage and reservedCanvas create an empty canvas and then install their own
 * image through qimage.
 */
#include "gfx/Canvas.h"

#include <sys/mman.h>

#include <QPainter>
#include <cstring>
#include <vector>

#include "gfx/Brush.h"
#include "gfx/HandleTable.h"
#include "gfx/QtBridge.h"

namespace platform::gfx {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kColourBits = 0x00FFFFFFu;

// Each op works on whole words, then the result is masked. For example, AndNot with s = 0x00FF00
// and d = 0x12FF34 gives 0x120034, made opaque. Any other op value keeps d.
inline uint32_t combine(uint32_t s, uint32_t d, RasterOp op) {
  uint32_t r;
  switch (op) {
    case RasterOp::Copy:
      r = s;
      break;
    case RasterOp::And:
      r = s & d;
      break;
    case RasterOp::Or:
      r = s | d;
      break;
    case RasterOp::AndNot:
      r = d & ~s;
      break;
    case RasterOp::Xor:
      r = s ^ d;
      break;
    default:
      r = d;
      break;
  }
  return (r & kColourBits) | kOpaque;
}

QImage newImage(int32_t w, int32_t h) {
  // A negative size becomes 0 and gives a null image, which the other methods check with isNull.
  QImage img(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
  img.setDotsPerMeterX(kDotsPerMeter);
  img.setDotsPerMeterY(kDotsPerMeter);
  return img;
}

// Works out the copy rectangle clipped to both canvases.
struct Span {
  int32_t x, y, sx, sy, w, h;
};

// cut moves a start up to the edge lo, shifts its paired coordinate by the same amount and
// shortens the length. The width and height are then trimmed to the right and bottom edges of both
// rectangles. For example, x = -3, sx = 0, w = 10 with a left edge of 0 gives x = 0, sx = 3, w =
// 7. A source right edge of 8 then trims w to 8 - 3 = 5.
bool clip(Span& s, const Rect& dst, const Rect& src) {
  if (s.w <= 0 || s.h <= 0) return false;
  auto cut = [](int32_t& a, int32_t& b, int32_t& len, int32_t lo) {
    if (a < lo) {
      const int32_t d = lo - a;
      a += d;
      b += d;
      len -= d;
    }
  };
  cut(s.x, s.sx, s.w, dst.left);
  cut(s.y, s.sy, s.h, dst.top);
  // Cutting at the source edge also moves the destination, so both stay aligned.
  cut(s.sx, s.x, s.w, src.left);
  cut(s.sy, s.y, s.h, src.top);
  s.w = std::min({s.w, dst.right - s.x, src.right - s.sx});
  s.h = std::min({s.h, dst.bottom - s.y, src.bottom - s.sy});
  return s.w > 0 && s.h > 0;
}

HandleTable<Canvas>& canvasTable() {
  static HandleTable<Canvas> table;
  return table;
}

}  // namespace

Canvas::Canvas(int32_t width, int32_t height, Colour fill) : m_d(std::make_unique<Impl>()) {
  m_d->image = newImage(width, height);
  // A new QImage holds uninitialised pixels, so every canvas starts filled.
  this->fill(fill);
}

Canvas::~Canvas() = default;

int32_t Canvas::width() const { return m_d->image.width(); }
int32_t Canvas::height() const { return m_d->image.height(); }

uint8_t* Canvas::bits() { return m_d->image.isNull() ? nullptr : m_d->image.bits(); }
const uint8_t* Canvas::bits() const {
  return m_d->image.isNull() ? nullptr : m_d->image.constBits();
}
int32_t Canvas::pitch() const { return int32_t(m_d->image.bytesPerLine()); }

Colour Canvas::pixel(int32_t x, int32_t y) const {
  // The bounds check keeps scanLine and the column index inside the image.
  if (!bounds().contains(x, y)) return 0;
  return fromQRgb(reinterpret_cast<const QRgb*>(m_d->image.constScanLine(y))[x]);
}

void Canvas::setPixel(int32_t x, int32_t y, Colour c) {
  if (!bounds().contains(x, y)) return;
  reinterpret_cast<QRgb*>(m_d->image.scanLine(y))[x] = toQRgb(c);
}

void Canvas::fill(Colour c) {
  if (!m_d->image.isNull()) m_d->image.fill(toQRgb(c));
}

void Canvas::fillRect(const Rect& r, Colour c) {
  const Rect area = r.intersected(bounds());
  const QRgb q = toQRgb(c);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    auto* row = reinterpret_cast<QRgb*>(m_d->image.scanLine(y));
    std::fill(row + area.left, row + area.right, q);
  }
}

Rect Canvas::blit(int32_t x, int32_t y, int32_t w, int32_t h, const Canvas& src, int32_t sx,
                  int32_t sy, RasterOp op) {
  return blit(x, y, w, h, src, sx, sy, op, src.bounds());
}

Rect Canvas::blit(int32_t x, int32_t y, int32_t w, int32_t h, const Canvas& src, int32_t sx,
                  int32_t sy, RasterOp op, const Rect& sourceArea) {
  Span s{x, y, sx, sy, w, h};
  // sourceArea is first clipped to src, so it can never widen what is read.
  if (!clip(s, bounds(), sourceArea.intersected(src.bounds()))) return Rect{};
  // A copy within one canvas may overlap: read from a snapshot of the rows.
  std::vector<uint32_t> snapshot;
  // Copying in place row by row could read pixels already written. For example, a blit one row
  // down would repeat the first row.
  const bool same = &src == this;
  if (same) {
    snapshot.resize(size_t(s.w) * size_t(s.h));
    for (int32_t row = 0; row < s.h; ++row) {
      const auto* from =
          reinterpret_cast<const uint32_t*>(m_d->image.constScanLine(s.sy + row)) + s.sx;
      std::memcpy(&snapshot[size_t(row) * size_t(s.w)], from, size_t(s.w) * 4);
    }
  }
  for (int32_t row = 0; row < s.h; ++row) {
    const uint32_t* from =
        same ? &snapshot[size_t(row) * size_t(s.w)]
             : reinterpret_cast<const uint32_t*>(src.m_d->image.constScanLine(s.sy + row)) + s.sx;
    auto* to = reinterpret_cast<uint32_t*>(m_d->image.scanLine(s.y + row)) + s.x;
    for (int32_t i = 0; i < s.w; ++i) to[i] = combine(from[i], to[i], op);
  }
  return Rect::sized(s.x, s.y, s.w, s.h);
}

Rect Canvas::fillRect(const Rect& r, const Brush& brush, RasterOp op) {
  const Rect area = r.intersected(bounds());
  for (int32_t y = area.top; y < area.bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(m_d->image.scanLine(y));
    for (int32_t x = area.left; x < area.right; ++x) {
      // The brush colour is worked out per pixel from this canvas's brush origin, so patterns line
      // up across separate fills.
      const uint32_t s = toQRgb(brush.colourAt(x, y, m_d->originX, m_d->originY));
      row[x] = combine(s, row[x], op);
    }
  }
  return area;
}

void Canvas::setBrushOrigin(int32_t x, int32_t y) {
  m_d->originX = x;
  m_d->originY = y;
}
int32_t Canvas::brushOriginX() const { return m_d->originX; }
int32_t Canvas::brushOriginY() const { return m_d->originY; }

void Canvas::resize(int32_t width, int32_t height, Colour fill) {
  // The old pixels are drawn over the filled new image with Source mode, so they replace the fill
  // instead of blending with it. The image is replaced, so any earlier bits() address no longer
  // applies.
  QImage next = newImage(width, height);
  next.fill(toQRgb(fill));
  if (!m_d->image.isNull() && !next.isNull()) {
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, m_d->image);
  }
  m_d->image = std::move(next);
}

std::unique_ptr<Canvas> Canvas::copy() const {
  // The new canvas starts empty, then takes a deep copy of the image together with the brush
  // origin.
  auto c = std::make_unique<Canvas>(0, 0);
  c->m_d->image = m_d->image.copy();  // deep copy: the two never share pixels
  c->m_d->originX = m_d->originX;
  c->m_d->originY = m_d->originY;
  return c;
}

bool Canvas::savePng(const std::string& path) const {
  return !m_d->image.isNull() && m_d->image.save(QString::fromStdString(path), "PNG");
}

std::unique_ptr<Canvas> canvasFromImage(const QImage& image) {
  // The copy is handed to the rvalue overload, which does the conversion and detaching.
  return canvasFromImage(QImage(image));
}

std::unique_ptr<Canvas> canvasFromImage(QImage&& image) {
  auto c = std::make_unique<Canvas>(0, 0);
  if (image.isNull()) return c;
  QImage own = std::move(image).convertToFormat(QImage::Format_RGB32);
  // The pixels must be the canvas's own so that their address stays put: a
  // conversion that kept them shared with another image is copied once.
  if (!own.isDetached()) own = own.copy();
  own.setDotsPerMeterX(kDotsPerMeter);
  own.setDotsPerMeterY(kDotsPerMeter);
  qimage(*c) = std::move(own);
  return c;
}

std::unique_ptr<Canvas> reservedCanvas(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  // Rows are packed tightly at 4 bytes a pixel; for example, a width of 1000 gives 4000 bytes a
  // row.
  const size_t rowBytes = size_t(width) * 4u;
  const size_t bytes = rowBytes * size_t(height);
  // Anonymous pages: zero on first touch, none taken before.
  void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  struct Mapping {
    void* memory;
    size_t bytes;
  };
  // Mapping keeps the region for release, which QImage is given as its cleanup routine to unmap
  // the region and delete the record.
  auto* mapping = new Mapping{memory, bytes};
  const auto release = [](void* info) {
    auto* m = static_cast<Mapping*>(info);
    ::munmap(m->memory, m->bytes);
    delete m;
  };
  QImage image(static_cast<uchar*>(memory), width, height, qsizetype(rowBytes),
               QImage::Format_RGB32, release, mapping);
  if (image.isNull()) {
    // A null image gives the mapping back here and reports failure.
    release(mapping);
    return nullptr;
  }
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  auto c = std::make_unique<Canvas>(0, 0);
  qimage(*c) = std::move(image);
  return c;
}

int32_t addMemoryCanvas(std::unique_ptr<Canvas> canvas) {
  return canvasTable().add(std::move(canvas));
}
Canvas* memoryCanvas(int32_t handle) { return canvasTable().get(handle); }
bool deleteMemoryCanvas(int32_t handle) { return canvasTable().remove(handle); }

}  // namespace platform::gfx
