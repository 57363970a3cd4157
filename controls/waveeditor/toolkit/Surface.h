// Pixel surfaces: rectangular colour buffers of 2 to 4 bytes a pixel (blue,
// green, red first; 3 for everything the control makes), rows padded to a
// multiple of 4 bytes, lying top first (top-down 1) or bottom first (0, as
// in a BMP file).
//
// CSurface keeps its pixels in memory; CDibSurface in a device-independent
// bitmap that a window shows with one copy (the double buffer of a window
// widget); CAlphaSurface adds an 8-bit alpha plane (0 transparent, 255
// opaque) in the same row order, and draws through it.
//
// Pictures are outside input: the loaders refuse pictures of no pixels or
// more than 16384 a side, pixel data that lies past the end and short
// files, and keep the old pixels then. Sizes are computed in 64 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "waveeditor/toolkit/Geometry.h"
#include "waveeditor/toolkit/PaintContext.h"

namespace platform::gfx {
class DibSection;
}
namespace plivor {
class CFileStream;
}

namespace waveeditor {

// Kinds of CSurface::Load.
inline constexpr int32_t kLoadBmp = 0, kLoadFile = 1, kLoadTga = 2;
// Modes of the blends: mix, add, multiply.
inline constexpr int32_t kBlendMix = 0, kBlendAdd = 1, kBlendMultiply = 2;
// The largest picture side the loaders take.
inline constexpr int32_t kMaxPictureSide = 16384;

class CSurface {
 public:
  CSurface() = default;
  virtual ~CSurface();
  CSurface(const CSurface&) = delete;
  CSurface& operator=(const CSurface&) = delete;

  // Deep copy of geometry and pixels; 0 when memory cannot be had.
  virtual int32_t CopyFrom(const CSurface& source);
  // A new zeroed buffer: width and height above 0, 2 to 4 bytes a pixel.
  // window: the window the pixels are meant for (a bitmap takes its format).
  virtual int32_t Create(CSize size, int32_t bytesPerPixel = 3, int32_t topDown = 1,
                         int32_t window = 0);
  // kLoadBmp and kLoadTga read the file named source, kLoadFile loads it
  // through the picture library; other kinds fail, the surface untouched.
  virtual int32_t Load(const std::string& source, int32_t kind);
  virtual int32_t Spare1() { return 0; }
  // A new buffer of the size with the same depth; the pixels are lost.
  virtual int32_t Resize(CSize size);
  // n outside 2 to 4: 0. An empty surface takes n; one with pixels keeps its
  // depth (1).
  virtual int32_t SetBytesPerPixel(int32_t n);
  // Only the flag: the pixels stay where they are.
  virtual void SetTopDown(int32_t flag);
  // An area-averaged copy of the size (both sides above 1) into target, or
  // into this surface when target is null; the target takes this surface's
  // depth and row order.
  virtual int32_t ResampleTo(CSize size, CSurface* target);
  // Reverses the rows in memory.
  virtual void FlipVertical();
  // Copies the surface, placed at position, into the context's target,
  // clipped to clip and the context's clip.
  virtual void BlitTo(CPaintContext& context, CPoint position, const CRect& clip);
  virtual void DrawOn(CSurface& surface, CPoint position);
  virtual void DrawAt(CPaintContext& context, CPoint position);
  // Fills clip with copies of the surface; one copy starts at origin.
  virtual void Tile(CPaintContext& context, CPoint origin, const CRect& clip);
  virtual void BlendOn(CSurface& surface, CPoint position, int32_t amount, int32_t mode);
  // Per colour byte s (this surface) and d (the target), amount a at most
  // 256: mix d = (a s + (256 - a) d) / 256; add d = min(255, d + a s / 256);
  // multiply d = min(255, s d >> (a mod 32)); other modes change nothing.
  virtual void BlendTo(CPaintContext& context, CPoint position, const CRect& clip, int32_t amount,
                       int32_t mode);
  virtual void BlendAt(CPaintContext& context, CPoint position, int32_t amount, int32_t mode);
  virtual void TileBlend(CPaintContext& context, CPoint origin, const CRect& clip, int32_t amount,
                         int32_t mode);
  // Every pixel byte 0.
  virtual void Clear();
  // Back to an empty surface.
  virtual void Free();
  // Whether the surface is solid at the point for hit tests.
  virtual int32_t IsOpaqueAt(CPoint point, uint32_t threshold) const;
  // A 24-bit BMP from the stream.
  virtual int32_t LoadBmp(plivor::CFileStream& stream);
  virtual int32_t LoadTga(plivor::CFileStream& stream);
  // Any picture file the picture library reads, converted to 3 bytes a
  // pixel, upright.
  virtual int32_t LoadFile(const std::string& path);
  // A 24-bit BMP file image of length bytes in memory.
  virtual int32_t LoadBmpImage(const uint8_t* image, size_t length);
  virtual int32_t Spare2() { return 0; }

  CSize GetSize() const { return m_size; }
  int32_t GetBytesPerPixel() const { return m_bytesPerPixel; }
  uint8_t* GetPixels() { return m_pixels; }
  const uint8_t* GetPixels() const { return m_pixels; }
  int32_t GetStride() const { return m_stride; }
  int32_t GetTopDown() const { return m_topDown; }
  bool HasPixels() const { return m_pixels != nullptr; }
  // The first byte of picture row y (0 at the top), whatever the row order.
  uint8_t* Row(int32_t y) { return m_pixels + RowOffset(y); }
  const uint8_t* Row(int32_t y) const { return m_pixels + RowOffset(y); }

  // Width x bytes per pixel rounded up to 4, in 64 bits; -1 when the row or
  // height x row is too large.
  static int64_t StrideFor(int64_t width, int64_t height, int64_t bytesPerPixel);

 protected:
  // Takes over a finished buffer (stride from StrideFor); a surface that
  // cannot keeps its old pixels and answers false.
  virtual bool Adopt(std::unique_ptr<uint8_t[]> buffer, CSize size, int32_t bytesPerPixel,
                     int32_t topDown);
  // A zeroed buffer for the geometry; null when it is too large or memory
  // cannot be had.
  static std::unique_ptr<uint8_t[]> NewBuffer(CSize size, int32_t bytesPerPixel);
  size_t RowOffset(int32_t y) const {
    return static_cast<size_t>(m_topDown ? y : m_size.height - 1 - y) *
           static_cast<size_t>(m_stride);
  }
  // The geometry a Create or Adopt leaves.
  void SetGeometry(uint8_t* pixels, CSize size, int32_t bytesPerPixel, int32_t topDown);
  void ResetGeometry();
  std::unique_ptr<uint8_t[]>& OwnedBuffer() { return m_buffer; }

 private:
  CSize m_size;
  uint8_t m_bytesPerPixel = 3;
  uint8_t* m_pixels = nullptr;
  int32_t m_topDown = 1;
  int32_t m_stride = 0;
  std::unique_ptr<uint8_t[]> m_buffer;  // the pixels, when this surface owns them
};

// A surface whose pixels are a bitmap that windows show directly: at least 4
// pixels wide.
class CDibSurface : public CSurface {
 public:
  CDibSurface();
  ~CDibSurface() override;

  int32_t Create(CSize size, int32_t bytesPerPixel = 3, int32_t topDown = 1,
                 int32_t window = 0) override;
  int32_t Resize(CSize size) override { return 0; }
  int32_t SetBytesPerPixel(int32_t n) override { return 0; }
  void SetTopDown(int32_t flag) override {}
  // With the context's window: the clip rectangle goes to the window in one
  // copy (source at the clip's top-left minus position), without the
  // context's clip or origin.
  void BlitTo(CPaintContext& context, CPoint position, const CRect& clip) override;
  void DrawAt(CPaintContext& context, CPoint position) override;
  void Free() override;
  int32_t CopyFromAlpha(const CSurface& source) { return 0; }
  int32_t LoadAlpha(plivor::CFileStream& stream) { return 0; }
  void BlendToAlpha(CPaintContext&, CPoint, const CRect&, int32_t, int32_t) {}

  const platform::gfx::DibSection* GetSection() const { return m_section.get(); }

 protected:
  // Copies, loads and resamples land in a new bitmap of their geometry, so
  // that the pixels stay the bitmap's memory.
  bool Adopt(std::unique_ptr<uint8_t[]> buffer, CSize size, int32_t bytesPerPixel,
             int32_t topDown) override;

 private:
  std::unique_ptr<platform::gfx::DibSection> m_section;
};

class CAlphaSurface : public CSurface {
 public:
  ~CAlphaSurface() override;

  int32_t Create(CSize size, int32_t bytesPerPixel = 3, int32_t topDown = 1,
                 int32_t window = 0) override;
  int32_t Resize(CSize size) override;
  int32_t ResampleTo(CSize size, CSurface* target) override;
  void FlipVertical() override;
  // Mixes by the alpha value al: d = (s al + d (255 - al)) / 255.
  void BlitTo(CPaintContext& context, CPoint position, const CRect& clip) override;
  void Tile(CPaintContext& context, CPoint origin, const CRect& clip) override;
  void BlendAt(CPaintContext& context, CPoint position, int32_t amount, int32_t mode) override;
  void TileBlend(CPaintContext& context, CPoint origin, const CRect& clip, int32_t amount,
                 int32_t mode) override;
  // The colour plane only.
  void Clear() override;
  void Free() override;
  // The alpha value at the point (wrapping around the size) against the
  // threshold.
  int32_t IsOpaqueAt(CPoint point, uint32_t threshold) const override;
  // A 32-bit uncompressed true-colour TGA: colour and alpha.
  int32_t LoadTga(plivor::CFileStream& stream) override;

  // Both planes of another alpha surface.
  int32_t CopyFromAlpha(const CAlphaSurface& source);
  // The alpha plane from a BMP mask of this surface's size: the first byte
  // of each pixel.
  int32_t LoadAlpha(plivor::CFileStream& stream);
  // The blend's value mixed in by the alpha value.
  void BlendToAlpha(CPaintContext& context, CPoint position, const CRect& clip, int32_t amount,
                    int32_t mode);

  const uint8_t* GetAlpha() const { return m_alpha.get(); }
  uint8_t* GetAlpha() { return m_alpha.get(); }
  // The first alpha byte of picture row y.
  const uint8_t* AlphaRow(int32_t y) const;

 protected:
  // Keeps the alpha plane for pixels of the same size; another size gets an
  // opaque plane.
  bool Adopt(std::unique_ptr<uint8_t[]> buffer, CSize size, int32_t bytesPerPixel,
             int32_t topDown) override;

 private:
  void TileAlpha(CPaintContext& context, CPoint origin, const CRect& clip, int32_t amount,
                 int32_t mode);
  std::unique_ptr<uint8_t[]> m_alpha;
};

}  // namespace waveeditor
