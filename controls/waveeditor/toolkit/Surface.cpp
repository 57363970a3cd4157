/*
 * Holds pictures as rows of 2 to 4 bytes a pixel and copies, tiles and blends them onto a paint
 * context's target, placed through the context's origin and clip. A CSurface owns its pixels in
 * one buffer. CDibSurface moves them into a platform DIB section that a window can present
 * directly. CAlphaSurface adds a plane of one alpha byte per pixel, in the colour rows' order,
 * that its blits and tiles mix through. Most paths that build a picture make a buffer with
 * NewBuffer and hand it to Adopt, which sets the geometry the drawing code reads. Loaders read
 * 24-bit BMP, 32-bit TGA for alpha surfaces, a BMP mask as alpha, or any format the IL image
 * library reads.
 */
#include "waveeditor/toolkit/Surface.h"

#include <IL/il.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "gfx/DibSection.h"
#include "gltoolkit/resources/FileStream.h"
#include "window/Window.h"

namespace waveeditor {

namespace {

// A modulo that never goes negative: v = -3 and m = 5 give 2, the wrap a tiling needs left of its
// origin.
int32_t PositiveMod(int64_t v, int32_t m) {
  const int64_t r = v % m;
  return static_cast<int32_t>(r < 0 ? r + m : r);
}

// Little-endian reads, the byte order of the BMP and TGA header fields.
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A per-byte blend with an amount of 0 to 256. For s 200 over d 100 at amount 128, mix gives 150
// and add gives 100 + 200 x 128 / 256 = 200. Multiply shifts s x d right by amount mod 32, so
// amount 8 gives 20000 >> 8 = 78. Any other mode leaves the target byte.
uint8_t BlendByte(uint32_t s, uint32_t d, uint32_t amount, int32_t mode) {
  switch (mode) {
    case kBlendMix:
      return static_cast<uint8_t>((amount * s + (256 - amount) * d) >> 8);
    case kBlendAdd:
      return static_cast<uint8_t>(std::min<uint32_t>(255, d + amount * s / 256));
    case kBlendMultiply:
      return static_cast<uint8_t>(std::min<uint32_t>(255, (s * d) >> (amount % 32)));
    default:
      return static_cast<uint8_t>(d);
  }
}

// One row of a blend: n pixels of sb and tb bytes, `bytes` colour bytes
// each; the mode is chosen once for the row, and rows of equal depth are
// blended as one run of bytes.
template <class F>
void BlendBytes(const uint8_t* s, int32_t sb, uint8_t* d, int32_t tb, int32_t n, int32_t bytes,
                F f) {
  // Both sides have the same depth and every byte is a colour byte, so the row is one run of n x
  // sb bytes.
  if (sb == tb && bytes == sb) {
    for (int64_t i = 0, end = int64_t{n} * sb; i < end; ++i) d[i] = f(s[i], d[i]);
    return;
  }
  for (int32_t i = 0; i < n; ++i, s += sb, d += tb)
    for (int32_t c = 0; c < bytes; ++c) d[c] = f(s[c], d[c]);
}

void BlendRun(const uint8_t* s, int32_t sb, uint8_t* d, int32_t tb, int32_t n, int32_t bytes,
              uint32_t a, int32_t mode) {
  // The same formulas as BlendByte, with the mode's switch taken once per row instead of once per
  // byte.
  switch (mode) {
    case kBlendMix:
      BlendBytes(s, sb, d, tb, n, bytes, [a](uint32_t sv, uint32_t dv) {
        return static_cast<uint8_t>((a * sv + (256 - a) * dv) >> 8);
      });
      break;
    case kBlendAdd:
      BlendBytes(s, sb, d, tb, n, bytes, [a](uint32_t sv, uint32_t dv) {
        return static_cast<uint8_t>(std::min<uint32_t>(255, dv + a * sv / 256));
      });
      break;
    case kBlendMultiply:
      BlendBytes(s, sb, d, tb, n, bytes, [shift = a % 32](uint32_t sv, uint32_t dv) {
        return static_cast<uint8_t>(std::min<uint32_t>(255, (sv * dv) >> shift));
      });
      break;
    default:
      break;
  }
}

uint8_t AlphaMix(uint32_t s, uint32_t d, uint32_t alpha) {
  // Alpha 255 gives the source byte and 0 keeps the target byte; s 200 over d 100 at alpha 128
  // gives (25600 + 12700) / 255 = 150.
  return static_cast<uint8_t>((s * alpha + d * (255 - alpha)) / 255);
}

// Amounts are held to 0 through 256, so 256 in mix mode is a full copy.
uint32_t ClampAmount(int32_t amount) { return static_cast<uint32_t>(std::clamp(amount, 0, 256)); }

// The colour bytes two surfaces of these depths share per pixel.
int32_t ColourBytes(int32_t a, int32_t b) { return std::min({3, a, b}); }

CRect AreaOf(const CSurface& s) { return CRect::Sized({0, 0}, s.GetSize()); }

// A context that paints over the whole surface.
CPaintContext Covering(CSurface& s) { return {nullptr, &s, {0, 0}, AreaOf(s)}; }

// Where a copy of source placed at position lands in the context's target:
// dst in target coordinates; a target pixel (x, y) takes the source pixel
// (x - shift.x, y - shift.y).
bool PlaceCopy(const CSurface& source, const CPaintContext& context, CPoint position,
               const CRect& clip, CRect& dst, CPoint& shift) {
  // The picture's own rectangle is cut by the given clip and the context clip in widget
  // coordinates, then moved by the origin and cut by the target's area. For example, a 10 by 10
  // source at (-4, 0), with a context clip starting at 0 and origin (100, 50), covers target
  // columns 100 to 105. Its shift (96, 50) maps target x 100 back to source x 4.
  if (!context.target || !context.target->HasPixels() || !source.HasPixels()) return false;
  dst = CRect::Sized(position, source.GetSize())
            .Intersect(clip)
            .Intersect(context.clip)
            .Offset(context.origin)
            .Intersect(AreaOf(*context.target));
  shift = position + context.origin;
  return !dst.IsEmpty();
}

// Where a tiling lands: dst in target coordinates; a target pixel (x, y)
// takes the source pixel ((x - shift.x) mod width, (y - shift.y) mod height).
bool PlaceTile(const CSurface& source, const CPaintContext& context, CPoint origin,
               const CRect& clip, CRect& dst, CPoint& shift) {
  if (!context.target || !context.target->HasPixels() || !source.HasPixels()) return false;
  // Unlike a copy, a tiling fills the whole clip; only the clip, the context clip and the target
  // area bound it.
  dst = clip.Intersect(context.clip).Offset(context.origin).Intersect(AreaOf(*context.target));
  shift = origin + context.origin;
  return !dst.IsEmpty();
}

// Per-pixel visit of a tiling: f(targetPixel, sourceX, sourceY, sourcePixel).
template <class F>
void ForTiled(const CSurface& source, CSurface& target, const CRect& dst, CPoint shift, F f) {
  const CSize size = source.GetSize();
  const int32_t sb = source.GetBytesPerPixel(), tb = target.GetBytesPerPixel();
  for (int32_t y = dst.top; y <= dst.bottom; ++y) {
    const int32_t sy = PositiveMod(int64_t(y) - shift.y, size.height);
    const uint8_t* srow = source.Row(sy);
    uint8_t* trow = target.Row(y);
    // The source column is found with one modulo per row and then stepped with a wrap, so no pixel
    // needs a division.
    int32_t sx = PositiveMod(int64_t(dst.left) - shift.x, size.width);
    for (int32_t x = dst.left; x <= dst.right; ++x) {
      f(trow + static_cast<size_t>(x) * tb, sx, sy, srow + static_cast<size_t>(sx) * sb);
      if (++sx == size.width) sx = 0;
    }
  }
}

// Weights of an area-averaging resample along one axis: target index i
// covers source positions [i s, i s + s) with s = (from - 1) / (to - 1);
// when s is below 1 it mixes the two neighbours at i s.
struct Span {
  // weights[k] belongs to source index first + k.
  int32_t first = 0;
  std::vector<double> weights;
};

std::vector<Span> ResampleSpans(int32_t from, int32_t to) {
  std::vector<Span> spans(static_cast<size_t>(to));
  // to must be above 1, or this divides by zero; ResampleTo refuses sizes of 1 and below.
  const double scale = static_cast<double>(from - 1) / (to - 1);
  for (int32_t i = 0; i < to; ++i) {
    Span& span = spans[static_cast<size_t>(i)];
    const double start = i * scale;
    // When enlarging, each target index mixes the two neighbours at start. From 3 to 5 the scale
    // is 0.5, so i = 1 starts at 0.5 and gets weights 0.5 and 0.5 on sources 0 and 1.
    if (scale < 1.0) {
      const int32_t k = std::min(static_cast<int32_t>(start), from - 1);
      const double f = start - k;
      span.first = k;
      span.weights.push_back(1.0 - f);
      // The second neighbour is left out past the last source index, or when start falls exactly
      // on a source index, which then takes the weight 1 alone.
      if (k + 1 < from && f > 0) span.weights.push_back(f);
      continue;
    }
    // When shrinking, each covered source index weighs by its overlap with [start, start + scale),
    // cut at from. From 5 to 3 the scale is 2, giving weights 1, 1 on sources 0, 1 and 2, 3, while
    // i = 2 starts at 4 and gets the single weight 1 on source 4.
    const double end = std::min(start + scale, static_cast<double>(from));
    const int32_t first = std::min(static_cast<int32_t>(start), from - 1);
    span.first = first;
    for (int32_t k = first; k < from && k < end; ++k) {
      const double w = std::min<double>(k + 1, end) - std::max<double>(k, start);
      span.weights.push_back(w > 0 ? w : 0);
    }
    // A span that reaches no source gets one full weight on first, so every target index reads at
    // least one source.
    if (span.weights.empty()) span.weights.push_back(1.0);
  }
  return spans;
}

// Resamples a plane of `channels` bytes a pixel (at `step` bytes apart)
// whose picture row y starts at row(y) into out (rows in picture order,
// outStep bytes a pixel, outStride a row): rows first, then columns.
template <class RowOf>
void ResamplePlane(RowOf row, CSize from, int32_t step, int32_t channels, CSize to, uint8_t* out,
                   int32_t outStep, int64_t outStride) {
  const std::vector<Span> xs = ResampleSpans(from.width, to.width);
  const std::vector<Span> ys = ResampleSpans(from.height, to.height);
  // Horizontal pass into sums for every source row.
  std::vector<double> rows(static_cast<size_t>(from.height) * to.width * channels);
  // The total weight of each column span, used later to turn weighted sums back into averages.
  std::vector<double> xweight(static_cast<size_t>(to.width));
  for (int32_t i = 0; i < to.width; ++i) {
    double total = 0;
    for (double w : xs[static_cast<size_t>(i)].weights) total += w;
    xweight[static_cast<size_t>(i)] = total;
  }
  // Each source row becomes to.width x channels weighted sums, so the vertical pass reads these
  // sums instead of source bytes.
  for (int32_t y = 0; y < from.height; ++y) {
    const uint8_t* src = row(y);
    double* acc = rows.data() + static_cast<size_t>(y) * to.width * channels;
    for (int32_t i = 0; i < to.width; ++i) {
      const Span& span = xs[static_cast<size_t>(i)];
      for (size_t k = 0; k < span.weights.size(); ++k) {
        const uint8_t* p = src + (static_cast<size_t>(span.first) + k) * step;
        for (int32_t c = 0; c < channels; ++c)
          acc[static_cast<size_t>(i) * channels + c] += span.weights[k] * p[c];
      }
    }
  }
  for (int32_t j = 0; j < to.height; ++j) {
    const Span& span = ys[static_cast<size_t>(j)];
    double ytotal = 0;
    for (double w : span.weights) ytotal += w;
    // outStride may be negative: row 0 written at the buffer's last row then climbs backwards,
    // storing picture order in bottom-first memory.
    uint8_t* dst = out + j * outStride;
    for (int32_t i = 0; i < to.width; ++i) {
      // Dividing by the product of the two spans' weight totals makes each output a weighted
      // average, whatever the span widths.
      const double total = ytotal * xweight[static_cast<size_t>(i)];
      for (int32_t c = 0; c < channels; ++c) {
        double sum = 0;
        for (size_t k = 0; k < span.weights.size(); ++k)
          sum +=
              span.weights[k] * rows[(static_cast<size_t>(span.first) + k) * to.width * channels +
                                     static_cast<size_t>(i) * channels + c];
        const double v = total > 0 ? sum / total : 0;
        // The result is clamped to 0 through 255 and truncated toward zero.
        dst[static_cast<size_t>(i) * outStep + c] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
      }
    }
  }
}

// The BMP header fields the loaders read (the first 30 bytes of the file).
struct BmpHeader {
  uint32_t offset = 0;
  int32_t width = 0;
  int32_t height = 0;  // negative: rows top first
  uint16_t bits = 0;
};
constexpr size_t kBmpHeaderBytes = 30;

BmpHeader ParseBmpHeader(const uint8_t* h) {
  BmpHeader b;
  // Fixed positions in the BMP file header and info header: pixel data offset, width, height and
  // bits per pixel.
  b.offset = ReadU32(h + 10);
  b.width = static_cast<int32_t>(ReadU32(h + 18));
  b.height = static_cast<int32_t>(ReadU32(h + 22));
  b.bits = ReadU16(h + 28);
  return b;
}

// Size and row order of a picture header; false for no pixels, a side over
// the limit or a data offset that cannot be addressed.
bool PictureGeometry(const BmpHeader& b, CSize& size, int32_t& topDown) {
  // The lowest int32 height is refused because its negation overflows, and data offsets above the
  // int32 range because the stream seeks with int32 positions.
  if (b.width <= 0 || b.height == 0 || b.height == std::numeric_limits<int32_t>::min() ||
      b.offset > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    return false;
  size = {b.width, b.height < 0 ? -b.height : b.height};
  topDown = b.height < 0 ? 1 : 0;
  return size.width <= kMaxPictureSide && size.height <= kMaxPictureSide;
}

bool ReadExactly(plivor::CFileStream& stream, void* into, int64_t count) {
  // The stream reads at most an int32 count at a time; a short read counts as a failure.
  return count >= 0 && count <= std::numeric_limits<int32_t>::max() &&
         stream.Read(into, static_cast<int32_t>(count)) == count;
}

}  // namespace

// ------------------------------------------------------------------ CSurface

CSurface::~CSurface() = default;

int64_t CSurface::StrideFor(int64_t width, int64_t height, int64_t bytesPerPixel) {
  // Row size from the platform DIB's stride rule; negative when that rule fails or the height is
  // negative.
  const int64_t stride = platform::gfx::DibSection::strideFor(width, bytesPerPixel);
  if (stride < 0 || height < 0) return -1;
  // Whole pictures must stay addressable in 32-bit row arithmetic too.
  if (height > 0 && stride > std::numeric_limits<int64_t>::max() / height) return -1;
  return stride;
}

std::unique_ptr<uint8_t[]> CSurface::NewBuffer(CSize size, int32_t bytesPerPixel) {
  const int64_t stride = StrideFor(size.width, size.height, bytesPerPixel);
  if (stride < 0 || size.width <= 0 || size.height <= 0) return nullptr;
  const uint64_t bytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(size.height);
  // Sizes over half the address range are refused. nothrow new gives null instead of throwing, and
  // the trailing () zeroes the new buffer.
  if (bytes > std::numeric_limits<size_t>::max() / 2) return nullptr;
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]());
}

void CSurface::SetGeometry(uint8_t* pixels, CSize size, int32_t bytesPerPixel, int32_t topDown) {
  m_pixels = pixels;
  m_size = size;
  m_bytesPerPixel = static_cast<uint8_t>(bytesPerPixel);
  m_topDown = topDown ? 1 : 0;
  // The stride is kept as int32, and the copy and clear code multiply it by row counts.
  m_stride = static_cast<int32_t>(StrideFor(size.width, size.height, bytesPerPixel));
}

void CSurface::ResetGeometry() {
  m_buffer.reset();
  m_pixels = nullptr;
  m_size = {};
  // An emptied surface goes back to three bytes a pixel with the top row first.
  m_bytesPerPixel = 3;
  m_topDown = 1;
  m_stride = 0;
}

bool CSurface::Adopt(std::unique_ptr<uint8_t[]> buffer, CSize size, int32_t bytesPerPixel,
                     int32_t topDown) {
  // A null buffer, such as one from a failed NewBuffer, leaves the surface unchanged.
  if (!buffer) return false;
  m_buffer = std::move(buffer);
  SetGeometry(m_buffer.get(), size, bytesPerPixel, topDown);
  return true;
}

int32_t CSurface::CopyFrom(const CSurface& source) {
  // Copying onto itself changes nothing; an empty source empties this surface.
  if (&source == this) return 1;
  if (!source.HasPixels()) {
    Free();
    return 1;
  }
  std::unique_ptr<uint8_t[]> copy = NewBuffer(source.m_size, source.m_bytesPerPixel);
  if (!copy) return 0;
  // The new buffer has the source's size and depth, so the strides match and the whole buffer,
  // padding included, goes across as one block.
  std::memcpy(copy.get(), source.m_pixels,
              static_cast<size_t>(source.m_stride) * static_cast<size_t>(source.m_size.height));
  return Adopt(std::move(copy), source.m_size, source.m_bytesPerPixel, source.m_topDown) ? 1 : 0;
}

int32_t CSurface::Create(CSize size, int32_t bytesPerPixel, int32_t topDown, int32_t window) {
  // window is not read here.
  if (size.width <= 0 || size.height <= 0 || bytesPerPixel < 2 || bytesPerPixel > 4) return 0;
  return Adopt(NewBuffer(size, bytesPerPixel), size, bytesPerPixel, topDown) ? 1 : 0;
}

int32_t CSurface::Load(const std::string& source, int32_t kind) {
  if (kind == kLoadFile) return LoadFile(source);
  if (kind != kLoadBmp && kind != kLoadTga) return 0;
  plivor::CFileStream stream;
  if (!stream.Open(source, plivor::CFileStream::kRead, true)) return 0;
  return kind == kLoadBmp ? LoadBmp(stream) : LoadTga(stream);
}

// A new picture is built through Create with the current depth and row order; the old pixels are
// not carried over.
int32_t CSurface::Resize(CSize size) { return Create(size, m_bytesPerPixel, m_topDown, 0); }

int32_t CSurface::SetBytesPerPixel(int32_t n) {
  if (n < 2 || n > 4) return 0;
  // While pixels exist the depth stays as it is, yet the call still returns 1.
  if (!HasPixels()) m_bytesPerPixel = static_cast<uint8_t>(n);
  return 1;
}

// Only the flag changes; the rows in memory are not moved.
void CSurface::SetTopDown(int32_t flag) { m_topDown = flag ? 1 : 0; }

int32_t CSurface::ResampleTo(CSize size, CSurface* target) {
  if (!target) target = this;
  // Both sides must exceed 1, since the spans divide by to - 1.
  if (size.width <= 1 || size.height <= 1 || !HasPixels()) return 0;
  std::unique_ptr<uint8_t[]> buffer = NewBuffer(size, m_bytesPerPixel);
  if (!buffer) return 0;
  const int64_t stride = StrideFor(size.width, size.height, m_bytesPerPixel);
  // Written in picture order, then stored in this surface's row order.
  uint8_t* out = buffer.get();
  // A bottom-first surface writes picture row 0 at the buffer's last row and steps back one stride
  // per row.
  const int64_t rowStep = m_topDown ? stride : -stride;
  uint8_t* first = m_topDown ? out : out + (size.height - 1) * stride;
  // At most three colour bytes are resampled; a fourth byte stays zero from NewBuffer.
  ResamplePlane([this](int32_t y) { return Row(y); }, m_size, m_bytesPerPixel,
                std::min<int32_t>(3, m_bytesPerPixel), size, first, m_bytesPerPixel, rowStep);
  // target may be another surface: it takes this surface's depth and row order, and this surface
  // is then left unchanged.
  return target->Adopt(std::move(buffer), size, m_bytesPerPixel, m_topDown) ? 1 : 0;
}

void CSurface::FlipVertical() {
  if (!HasPixels()) return;
  std::vector<uint8_t> row(static_cast<size_t>(m_stride));
  // Swaps memory rows from both ends inward, leaving the middle row of an odd height in place; the
  // row-order flag is not changed.
  for (int32_t top = 0, bottom = m_size.height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = m_pixels + static_cast<size_t>(top) * m_stride;
    uint8_t* b = m_pixels + static_cast<size_t>(bottom) * m_stride;
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
}

void CSurface::BlitTo(CPaintContext& context, CPoint position, const CRect& clip) {
  CRect dst;
  CPoint shift;
  if (!PlaceCopy(*this, context, position, clip, dst, shift)) return;
  CSurface& target = *context.target;
  const int32_t sb = m_bytesPerPixel, tb = target.m_bytesPerPixel;
  const int32_t n = dst.Width();
  for (int32_t y = dst.top; y <= dst.bottom; ++y) {
    // Target pixel (x, y) reads source pixel (x - shift.x, y - shift.y).
    const uint8_t* s = Row(y - shift.y) + static_cast<size_t>(dst.left - shift.x) * sb;
    uint8_t* d = target.Row(y) + static_cast<size_t>(dst.left) * tb;
    if (sb == tb) {
      // memmove, because source and target may be the same surface with overlapping rows.
      std::memmove(d, s, static_cast<size_t>(n) * sb);
      continue;
    }
    const int32_t bytes = ColourBytes(sb, tb);
    // When the depths differ, only the shared colour bytes of each pixel are copied, and extra
    // target bytes keep their values.
    for (int32_t i = 0; i < n; ++i, s += sb, d += tb) std::memcpy(d, s, static_cast<size_t>(bytes));
  }
}

void CSurface::DrawOn(CSurface& surface, CPoint position) {
  // The context covers all of surface with no origin, so position is in that surface's pixel
  // coordinates.
  CPaintContext context = Covering(surface);
  DrawAt(context, position);
}

void CSurface::DrawAt(CPaintContext& context, CPoint position) {
  // The clip is the picture's own rectangle at position, so only the context clip and the target
  // area limit it.
  BlitTo(context, position, CRect::Sized(position, m_size));
}

void CSurface::Tile(CPaintContext& context, CPoint origin, const CRect& clip) {
  CRect dst;
  CPoint shift;
  if (!PlaceTile(*this, context, origin, clip, dst, shift)) return;
  CSurface& target = *context.target;
  const int32_t sb = m_bytesPerPixel, tb = target.m_bytesPerPixel;
  // When the depths differ, each pixel is visited and only the shared colour bytes are copied.
  if (sb != tb) {
    const int32_t bytes = ColourBytes(sb, tb);
    ForTiled(*this, target, dst, shift, [bytes](uint8_t* d, int32_t, int32_t, const uint8_t* s) {
      std::memcpy(d, s, static_cast<size_t>(bytes));
    });
    return;
  }
  // Whole runs of a source row at a time.
  for (int32_t y = dst.top; y <= dst.bottom; ++y) {
    const uint8_t* srow = Row(PositiveMod(int64_t(y) - shift.y, m_size.height));
    uint8_t* d = target.Row(y) + static_cast<size_t>(dst.left) * tb;
    int32_t sx = PositiveMod(int64_t(dst.left) - shift.x, m_size.width);
    for (int32_t left = dst.Width(); left > 0;) {
      // Each run reaches the end of the source row, and later runs are whole rows from column 0:
      // width 10, start column 7 and 25 pixels go as runs of 3, 10, 10 and 2.
      const int32_t run = std::min(left, m_size.width - sx);
      std::memmove(d, srow + static_cast<size_t>(sx) * sb, static_cast<size_t>(run) * sb);
      d += static_cast<size_t>(run) * tb;
      left -= run;
      sx = 0;
    }
  }
}

void CSurface::BlendOn(CSurface& surface, CPoint position, int32_t amount, int32_t mode) {
  CPaintContext context = Covering(surface);
  BlendAt(context, position, amount, mode);
}

void CSurface::BlendTo(CPaintContext& context, CPoint position, const CRect& clip, int32_t amount,
                       int32_t mode) {
  CRect dst;
  CPoint shift;
  if (!PlaceCopy(*this, context, position, clip, dst, shift)) return;
  CSurface& target = *context.target;
  const uint32_t a = ClampAmount(amount);
  const int32_t sb = m_bytesPerPixel, tb = target.m_bytesPerPixel;
  const int32_t bytes = ColourBytes(sb, tb);
  for (int32_t y = dst.top; y <= dst.bottom; ++y) {
    const uint8_t* s = Row(y - shift.y) + static_cast<size_t>(dst.left - shift.x) * sb;
    uint8_t* d = target.Row(y) + static_cast<size_t>(dst.left) * tb;
    BlendRun(s, sb, d, tb, dst.Width(), bytes, a, mode);
  }
}

void CSurface::BlendAt(CPaintContext& context, CPoint position, int32_t amount, int32_t mode) {
  BlendTo(context, position, CRect::Sized(position, m_size), amount, mode);
}

void CSurface::TileBlend(CPaintContext& context, CPoint origin, const CRect& clip, int32_t amount,
                         int32_t mode) {
  CRect dst;
  CPoint shift;
  if (!PlaceTile(*this, context, origin, clip, dst, shift)) return;
  const uint32_t a = ClampAmount(amount);
  const int32_t bytes = ColourBytes(m_bytesPerPixel, context.target->m_bytesPerPixel);
  // Each byte goes through BlendByte, so the mode's switch is taken per byte.
  ForTiled(*this, *context.target, dst, shift, [=](uint8_t* d, int32_t, int32_t, const uint8_t* s) {
    for (int32_t c = 0; c < bytes; ++c) d[c] = BlendByte(s[c], d[c], a, mode);
  });
}

void CSurface::Clear() {
  // Zeroes the whole buffer, row padding included.
  if (HasPixels())
    std::memset(m_pixels, 0, static_cast<size_t>(m_stride) * static_cast<size_t>(m_size.height));
}

void CSurface::Free() { ResetGeometry(); }

// A plain surface reports every point as opaque.
int32_t CSurface::IsOpaqueAt(CPoint point, uint32_t threshold) const { return 1; }

int32_t CSurface::LoadBmp(plivor::CFileStream& stream) {
  uint8_t header[kBmpHeaderBytes];
  stream.Seek(0);
  // The header is read from the file's start, whatever the stream's position.
  if (!ReadExactly(stream, header, sizeof header)) return 0;
  const BmpHeader b = ParseBmpHeader(header);
  CSize size;
  int32_t topDown = 0;
  // Only 24-bit pictures are loaded.
  if (b.bits != 24 || !PictureGeometry(b, size, topDown)) return 0;
  const int64_t stride = StrideFor(size.width, size.height, 3);
  std::unique_ptr<uint8_t[]> buffer = NewBuffer(size, 3);
  if (!buffer) return 0;
  // The seek is checked through Tell before any pixel is read.
  stream.Seek(static_cast<int32_t>(b.offset));
  // Rows are read as they lie in the file, padding included, and the sign of the header's height
  // sets the row order.
  if (stream.Tell() != static_cast<int32_t>(b.offset) ||
      !ReadExactly(stream, buffer.get(), stride * size.height))
    return 0;
  return Adopt(std::move(buffer), size, 3, topDown) ? 1 : 0;
}

// A plain surface does not load TGA files.
int32_t CSurface::LoadTga(plivor::CFileStream& stream) { return 0; }

int32_t CSurface::LoadBmpImage(const uint8_t* image, size_t length) {
  if (!image || length < kBmpHeaderBytes) return 0;
  const BmpHeader b = ParseBmpHeader(image);
  CSize size;
  int32_t topDown = 0;
  if (b.bits != 24 || !PictureGeometry(b, size, topDown)) return 0;
  const int64_t stride = StrideFor(size.width, size.height, 3);
  const uint64_t bytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(size.height);
  // offset + bytes is checked without forming the sum, which could wrap: offset first against
  // length, then bytes against what remains.
  if (b.offset > length || bytes > length - b.offset) return 0;
  std::unique_ptr<uint8_t[]> buffer = NewBuffer(size, 3);
  if (!buffer) return 0;
  std::memcpy(buffer.get(), image + b.offset, static_cast<size_t>(bytes));
  return Adopt(std::move(buffer), size, 3, topDown) ? 1 : 0;
}

int32_t CSurface::LoadFile(const std::string& path) {
  // The library is initialised once, on the first load.
  static const bool initialised = (ilInit(), true);
  (void)initialised;
  ILuint name = 0;
  ilGenImages(1, &name);
  ilBindImage(name);
  // Deletes the library image on every return below.
  struct Release {
    ILuint name;
    ~Release() { ilDeleteImages(1, &name); }
  } release{name};
  if (!ilLoadImage(path.c_str())) return 0;
  // Grey, grey with alpha, paletted and four-byte pictures all become three
  // bytes red, green, blue.
  if (!ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE)) return 0;
  const ILubyte* data = ilGetData();
  const CSize size{ilGetInteger(IL_IMAGE_WIDTH), ilGetInteger(IL_IMAGE_HEIGHT)};
  // Sides over kMaxPictureSide are refused, as in the BMP loaders.
  if (!data || size.width <= 0 || size.height <= 0 || size.width > kMaxPictureSide ||
      size.height > kMaxPictureSide)
    return 0;
  std::unique_ptr<uint8_t[]> buffer = NewBuffer(size, 3);
  if (!buffer) return 0;
  // The surface keeps its rows bottom first: picture row r lies at memory
  // row height - 1 - r. The library hands rows over in its image's origin.
  const bool lowerLeft = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
  const int64_t stride = StrideFor(size.width, size.height, 3);
  for (int32_t i = 0; i < size.height; ++i) {
    // The library's rows are packed at width x 3 bytes, while the surface's rows are padded to its
    // stride.
    const ILubyte* src = data + static_cast<size_t>(i) * size.width * 3;
    // A lower-left origin already delivers the bottom row first, matching memory row i; any other
    // origin is reversed.
    const int32_t memoryRow = lowerLeft ? i : size.height - 1 - i;
    uint8_t* dst = buffer.get() + memoryRow * stride;
    for (int32_t x = 0; x < size.width; ++x, src += 3, dst += 3) {
      // Red, green, blue from the library become blue, green, red in the surface.
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  // Row-order flag 0: bottom row first.
  return Adopt(std::move(buffer), size, 3, 0) ? 1 : 0;
}

// --------------------------------------------------------------- CDibSurface

CDibSurface::CDibSurface() = default;
CDibSurface::~CDibSurface() = default;

bool CDibSurface::Adopt(std::unique_ptr<uint8_t[]> buffer, CSize size, int32_t bytesPerPixel,
                        int32_t topDown) {
  if (!buffer) return false;
  // A DIB section needs a width of 4 or more, so narrower pictures fail here.
  std::unique_ptr<platform::gfx::DibSection> section =
      size.width >= 4
          ? platform::gfx::DibSection::create(size.width, size.height, bytesPerPixel, topDown != 0)
          : nullptr;
  if (!section) return false;
  // The pixels are copied into the section and the owned buffer is released, so afterwards the
  // section alone holds them.
  std::memcpy(section->bits(), buffer.get(), section->byteSize());
  OwnedBuffer().reset();
  m_section = std::move(section);
  SetGeometry(m_section->bits(), size, bytesPerPixel, topDown);
  return true;
}

int32_t CDibSurface::Create(CSize size, int32_t bytesPerPixel, int32_t topDown, int32_t window) {
  if (size.width < 4 || size.height <= 0 || bytesPerPixel < 2 || bytesPerPixel > 4) return 0;
  std::unique_ptr<platform::gfx::DibSection> section =
      platform::gfx::DibSection::create(size.width, size.height, bytesPerPixel, topDown != 0);
  if (!section) return 0;
  OwnedBuffer().reset();
  m_section = std::move(section);
  SetGeometry(m_section->bits(), size, bytesPerPixel, topDown);
  return 1;
}

// With a window, the section is presented straight to it; without one, the pixels are copied into
// the context's target surface.
void CDibSurface::BlitTo(CPaintContext& context, CPoint position, const CRect& clip) {
  if (!context.window) {
    CSurface::BlitTo(context, position, clip);
    return;
  }
  if (!m_section || clip.IsEmpty()) return;
  // clip is in the window's coordinates here, since its corner is the destination. Moving it back
  // by position gives the section rectangle, whose right and bottom are exclusive, hence the + 1.
  const CRect source = clip.Offset({-position.x, -position.y});
  context.window->present(
      *m_section, platform::gfx::Rect{source.left, source.top, source.right + 1, source.bottom + 1},
      clip.left, clip.top);
}

void CDibSurface::DrawAt(CPaintContext& context, CPoint position) {
  if (!context.window) {
    CSurface::DrawAt(context, position);
    return;
  }
  // The whole section goes to the window with its corner at position.
  if (m_section)
    context.window->present(*m_section,
                            platform::gfx::Rect{0, 0, m_section->width(), m_section->height()},
                            position.x, position.y);
}

void CDibSurface::Free() {
  // The section goes first; base Free then resets the geometry that pointed into it.
  m_section.reset();
  CSurface::Free();
}

// ------------------------------------------------------------- CAlphaSurface

CAlphaSurface::~CAlphaSurface() = default;

const uint8_t* CAlphaSurface::AlphaRow(int32_t y) const {
  const CSize size = GetSize();
  // The plane has width bytes a row with no padding, in the same row order as the colours: in a
  // bottom-first surface of height 4, picture row 0 is plane row 3.
  return m_alpha.get() + static_cast<size_t>(GetTopDown() ? y : size.height - 1 - y) *
                             static_cast<size_t>(size.width);
}

bool CAlphaSurface::Adopt(std::unique_ptr<uint8_t[]> buffer, CSize size, int32_t bytesPerPixel,
                          int32_t topDown) {
  if (!buffer) return false;
  // An existing plane of the same size is kept, so new colours keep the picture's alpha; a new
  // plane starts fully opaque at 255.
  if (!m_alpha || GetSize() != size) {
    const size_t bytes = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    std::unique_ptr<uint8_t[]> alpha(new (std::nothrow) uint8_t[bytes]);
    if (!alpha) return false;
    std::memset(alpha.get(), 255, bytes);
    m_alpha = std::move(alpha);
  }
  return CSurface::Adopt(std::move(buffer), size, bytesPerPixel, topDown);
}

int32_t CAlphaSurface::Create(CSize size, int32_t bytesPerPixel, int32_t topDown, int32_t window) {
  if (size.width <= 0 || size.height <= 0 || bytesPerPixel < 2 || bytesPerPixel > 4) return 0;
  std::unique_ptr<uint8_t[]> buffer = NewBuffer(size, bytesPerPixel);
  if (!buffer) return 0;
  const size_t bytes = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  // Create starts the plane at 0, every pixel transparent, unlike the opaque plane Adopt makes.
  std::unique_ptr<uint8_t[]> alpha(new (std::nothrow) uint8_t[bytes]());
  if (!alpha) return 0;
  m_alpha = std::move(alpha);
  return CSurface::Adopt(std::move(buffer), size, bytesPerPixel, topDown) ? 1 : 0;
}

int32_t CAlphaSurface::Resize(CSize size) {
  return Create(size, GetBytesPerPixel(), GetTopDown(), 0);
}

int32_t CAlphaSurface::ResampleTo(CSize size, CSurface* target) {
  if (!target) target = this;
  if (size.width <= 1 || size.height <= 1 || !HasPixels()) return 0;
  // The alpha plane first: resampling the colours may replace this
  // surface's planes.
  std::unique_ptr<uint8_t[]> alpha;
  // The alpha is resampled only when the target can hold an alpha plane.
  auto* alphaTarget = dynamic_cast<CAlphaSurface*>(target);
  if (alphaTarget && m_alpha) {
    const size_t bytes = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    alpha.reset(new (std::nothrow) uint8_t[bytes]());
    if (!alpha) return 0;
    // A bottom-first surface writes its alpha from the last row backwards, as it does the colours.
    const int64_t step = GetTopDown() ? size.width : -int64_t(size.width);
    uint8_t* first = GetTopDown() ? alpha.get() : alpha.get() + (size.height - 1) * size.width;
    ResamplePlane([this](int32_t y) { return AlphaRow(y); }, GetSize(), 1, 1, size, first, 1, step);
  }
  if (!CSurface::ResampleTo(size, target)) return 0;
  // Set after the colours, replacing whatever plane the colour step left on the target.
  if (alpha) alphaTarget->m_alpha = std::move(alpha);
  return 1;
}

void CAlphaSurface::FlipVertical() {
  CSurface::FlipVertical();
  // The alpha rows follow their colour rows.
  if (!m_alpha) return;
  const CSize size = GetSize();
  for (int32_t top = 0, bottom = size.height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(m_alpha.get() + static_cast<size_t>(top) * size.width,
                     m_alpha.get() + static_cast<size_t>(top + 1) * size.width,
                     m_alpha.get() + static_cast<size_t>(bottom) * size.width);
}

void CAlphaSurface::BlitTo(CPaintContext& context, CPoint position, const CRect& clip) {
  // An alpha blit is a blend at full amount with mode -1: each byte is the source byte mixed over
  // the target by the pixel's alpha.
  BlendToAlpha(context, position, clip, 256, -1);
}

void CAlphaSurface::BlendAt(CPaintContext& context, CPoint position, int32_t amount, int32_t mode) {
  BlendToAlpha(context, position, CRect::Sized(position, GetSize()), amount, mode);
}

void CAlphaSurface::BlendToAlpha(CPaintContext& context, CPoint position, const CRect& clip,
                                 int32_t amount, int32_t mode) {
  CRect dst;
  CPoint shift;
  // Without an alpha plane nothing is drawn.
  if (!m_alpha || !PlaceCopy(*this, context, position, clip, dst, shift)) return;
  CSurface& target = *context.target;
  const uint32_t a = ClampAmount(amount);
  const int32_t sb = GetBytesPerPixel(), tb = target.GetBytesPerPixel();
  const int32_t bytes = ColourBytes(sb, tb);
  for (int32_t y = dst.top; y <= dst.bottom; ++y) {
    const uint8_t* s = Row(y - shift.y) + static_cast<size_t>(dst.left - shift.x) * sb;
    // One alpha byte per pixel, at the same column as the source pixel.
    const uint8_t* al = AlphaRow(y - shift.y) + (dst.left - shift.x);
    uint8_t* d = target.Row(y) + static_cast<size_t>(dst.left) * tb;
    for (int32_t x = dst.left; x <= dst.right; ++x, s += sb, d += tb, ++al)
      for (int32_t c = 0; c < bytes; ++c) {
        // mode -1: the plain copy of an alpha blit.
        const uint32_t v = mode < 0 ? s[c] : BlendByte(s[c], d[c], a, mode);
        // The blend result is then weighed by the pixel's alpha, so with alpha 0 the target keeps
        // its byte whatever the mode.
        d[c] = AlphaMix(v, d[c], *al);
      }
  }
}

void CAlphaSurface::TileAlpha(CPaintContext& context, CPoint origin, const CRect& clip,
                              int32_t amount, int32_t mode) {
  CRect dst;
  CPoint shift;
  if (!m_alpha || !PlaceTile(*this, context, origin, clip, dst, shift)) return;
  const uint32_t a = ClampAmount(amount);
  const int32_t bytes = ColourBytes(GetBytesPerPixel(), context.target->GetBytesPerPixel());
  ForTiled(*this, *context.target, dst, shift,
           [&](uint8_t* d, int32_t sx, int32_t sy, const uint8_t* s) {
             const uint32_t al = AlphaRow(sy)[sx];
             for (int32_t c = 0; c < bytes; ++c) {
               const uint32_t v = mode < 0 ? s[c] : BlendByte(s[c], d[c], a, mode);
               d[c] = AlphaMix(v, d[c], al);
             }
           });
}

void CAlphaSurface::Tile(CPaintContext& context, CPoint origin, const CRect& clip) {
  TileAlpha(context, origin, clip, 256, -1);
}

void CAlphaSurface::TileBlend(CPaintContext& context, CPoint origin, const CRect& clip,
                              int32_t amount, int32_t mode) {
  TileAlpha(context, origin, clip, amount, mode);
}

// Only the colours are cleared; the alpha plane is kept.
void CAlphaSurface::Clear() { CSurface::Clear(); }

void CAlphaSurface::Free() {
  m_alpha.reset();
  CSurface::Free();
}

int32_t CAlphaSurface::IsOpaqueAt(CPoint point, uint32_t threshold) const {
  const CSize size = GetSize();
  if (!m_alpha || size.width <= 0 || size.height <= 0) return 0;
  // Points wrap around the picture as in a tiling, so (-1, 0) on a width of 10 reads column 9; the
  // result is 1 when that alpha is at least threshold.
  const int32_t x = PositiveMod(point.x, size.width), y = PositiveMod(point.y, size.height);
  return AlphaRow(y)[x] >= threshold ? 1 : 0;
}

int32_t CAlphaSurface::CopyFromAlpha(const CAlphaSurface& source) {
  if (&source == this) return 1;
  // A source without alpha is copied as a plain surface, and this surface keeps its own plane.
  if (!source.HasPixels() || !source.m_alpha) return CopyFrom(source);
  const CSize size = source.GetSize();
  const size_t bytes = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  std::unique_ptr<uint8_t[]> alpha(new (std::nothrow) uint8_t[bytes]);
  if (!alpha) return 0;
  // The plane is copied first, so a failed colour copy returns 0 with this surface unchanged.
  std::memcpy(alpha.get(), source.m_alpha.get(), bytes);
  if (!CopyFrom(source)) return 0;
  m_alpha = std::move(alpha);
  return 1;
}

int32_t CAlphaSurface::LoadTga(plivor::CFileStream& stream) {
  uint8_t h[18];
  stream.Seek(0);
  if (!ReadExactly(stream, h, sizeof h)) return 0;
  const uint8_t idLength = h[0], mapType = h[1], imageType = h[2];
  const uint16_t mapLength = ReadU16(h + 5);
  const uint8_t mapEntryBits = h[7];
  const CSize size{ReadU16(h + 12), ReadU16(h + 14)};
  const uint8_t depth = h[16], descriptor = h[17];
  // Only uncompressed true-colour pictures of 32 bits are read, and the fourth byte of each pixel
  // becomes alpha.
  if (imageType != 2 || depth != 32 || size.width == 0 || size.height == 0 ||
      size.width > kMaxPictureSide || size.height > kMaxPictureSide)
    return 0;
  stream.SeekRelative(idLength);
  // The image ID field and any colour map lie between the header and the pixels and are skipped.
  if (mapType != 0) stream.SeekRelative(mapEntryBits * mapLength / 8);
  std::unique_ptr<uint8_t[]> colour = NewBuffer(size, 3);
  const size_t planeBytes = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  std::unique_ptr<uint8_t[]> alpha(new (std::nothrow) uint8_t[planeBytes]);
  std::vector<uint8_t> row(static_cast<size_t>(size.width) * 4);
  if (!colour || !alpha) return 0;
  const int64_t stride = StrideFor(size.width, size.height, 3);
  for (int32_t y = 0; y < size.height; ++y) {
    if (!ReadExactly(stream, row.data(), static_cast<int64_t>(row.size()))) return 0;
    uint8_t* c = colour.get() + y * stride;
    uint8_t* a = alpha.get() + static_cast<size_t>(y) * size.width;
    for (int32_t x = 0; x < size.width; ++x) {
      // The first three bytes of each pixel are copied unchanged as colour. Each file row goes to
      // the same row index in both the colour and the alpha plane, so both keep the file's row
      // order.
      std::memcpy(c + x * 3, &row[static_cast<size_t>(x) * 4], 3);
      a[x] = row[static_cast<size_t>(x) * 4 + 3];
    }
  }
  // Bit 5 of the descriptor gives the row order; the base Adopt is called directly, and the alpha
  // plane is set only once it succeeds.
  if (!CSurface::Adopt(std::move(colour), size, 3, (descriptor >> 5) & 1)) return 0;
  m_alpha = std::move(alpha);
  return 1;
}

int32_t CAlphaSurface::LoadAlpha(plivor::CFileStream& stream) {
  // Needs an existing plane to fill.
  if (!m_alpha) return 0;
  uint8_t header[kBmpHeaderBytes];
  stream.Seek(0);
  if (!ReadExactly(stream, header, sizeof header)) return 0;
  const BmpHeader b = ParseBmpHeader(header);
  CSize size;
  int32_t maskTopDown = 0;
  // The mask must have the surface's size and whole bytes per pixel, 8 to 32 bits.
  if (!PictureGeometry(b, size, maskTopDown) || size != GetSize() || b.bits < 8 ||
      b.bits % 8 != 0 || b.bits > 32)
    return 0;
  // The mask's own rows: its own depth, padded to 4 bytes.
  const int32_t bytes = b.bits / 8;
  const int64_t maskStride = StrideFor(size.width, size.height, bytes);
  std::vector<uint8_t> mask(static_cast<size_t>(maskStride * size.height));
  stream.Seek(static_cast<int32_t>(b.offset));
  if (stream.Tell() != static_cast<int32_t>(b.offset) ||
      !ReadExactly(stream, mask.data(), static_cast<int64_t>(mask.size())))
    return 0;
  for (int32_t r = 0; r < size.height; ++r) {
    // Each mask row goes to its picture row and then to this surface's plane row: with both
    // bottom-first and a height of 4, mask row 0 is picture row 3 and plane row 0.
    const int32_t pictureRow = maskTopDown ? r : size.height - 1 - r;
    uint8_t* a =
        m_alpha.get() +
        static_cast<size_t>(GetTopDown() ? pictureRow : size.height - 1 - pictureRow) * size.width;
    const uint8_t* m = mask.data() + r * maskStride;
    // Only the first byte of each mask pixel becomes alpha.
    for (int32_t x = 0; x < size.width; ++x) a[x] = m[static_cast<size_t>(x) * bytes];
  }
  return 1;
}

}  // namespace waveeditor
