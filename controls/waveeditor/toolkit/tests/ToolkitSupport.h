// Small fixtures of the toolkit tests: widgets that record what reaches
// them, picture bytes, a glyph block, pixel probes.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/Screen.h"
#include "waveeditor/toolkit/Surface.h"
#include "waveeditor/toolkit/Text.h"
#include "waveeditor/toolkit/WidgetWindow.h"

namespace waveeditor::test {

using namespace waveeditor;

// A windowless widget that writes down the operations it receives.
class Probe : public CWidget {
 public:
  explicit Probe(std::string name) : m_name(std::move(name)) {}
  std::vector<std::string> log;
  bool Saw(const std::string& entry) const {
    for (const std::string& e : log)
      if (e == entry) return true;
    return false;
  }
  int32_t OnPress() override { return Note("press"); }
  int32_t OnRelease() override { return Note("release"); }
  int32_t OnReleaseOutside() override { return Note("releaseOutside"); }
  int32_t LButtonDown(int32_t m, CPoint p) override { return Note("ldown", m, p); }
  int32_t LButtonUp(int32_t m, CPoint p) override { return Note("lup", m, p); }
  int32_t LButtonDblClk(int32_t m, CPoint p) override { return Note("ldbl", m, p); }
  int32_t RButtonDown(int32_t m, CPoint p) override { return Note("rdown", m, p); }
  int32_t MouseMove(int32_t m, CPoint p) override { return Note("move", m, p); }
  int32_t MouseWheel(int32_t m, CPoint p, int32_t wheel) override {
    return Note("wheel " + std::to_string(wheel));
  }
  int32_t KeyDown(int32_t m, int32_t key, int32_t scan) override {
    Note("key " + std::to_string(key) + " scan " + std::to_string(scan) + " mods " +
         std::to_string(m));
    return keyResult;
  }
  int32_t keyResult = 1;

 private:
  int32_t Note(const std::string& what) {
    log.push_back(what);
    return 1;
  }
  int32_t Note(const std::string& what, int32_t m, CPoint p) {
    log.push_back(what);
    log.push_back(what + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " mods " +
                  std::to_string(m));
    return 1;
  }
  std::string m_name;
};

inline std::string U16(uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
inline std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// A BMP file image: header fields as given, then `pixels` at the offset.
inline std::string Bmp(int32_t width, int32_t height, uint16_t bits, const std::string& pixels,
                       uint32_t offset = 54) {
  std::string b = "BM" + U32(static_cast<uint32_t>(offset + pixels.size())) + U32(0) + U32(offset) +
                  U32(40) + U32(static_cast<uint32_t>(width)) + U32(static_cast<uint32_t>(height)) +
                  U16(1) + U16(bits) + U32(0) + U32(static_cast<uint32_t>(pixels.size())) +
                  U32(2835) + U32(2835) + U32(0) + U32(0);
  b.resize(offset, '\0');
  return b + pixels;
}

// 24-bit rows bottom first (as BMP files lie) of a picture whose pixel
// (x, y) is colour(x, y) (0x00RRGGBB), each row padded to 4 bytes.
template <class F>
std::string BmpRows(int32_t width, int32_t height, F colour, bool topDown = false) {
  std::string rows;
  const int32_t stride = (width * 3 + 3) & ~3;
  for (int32_t r = 0; r < height; ++r) {
    const int32_t y = topDown ? r : height - 1 - r;
    std::string row;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t c = colour(x, y);
      row += static_cast<char>(c & 0xFF);
      row += static_cast<char>((c >> 8) & 0xFF);
      row += static_cast<char>((c >> 16) & 0xFF);
    }
    row.resize(static_cast<size_t>(stride), '\0');
    rows += row;
  }
  return rows;
}

// A TGA of the given type and depth with pixel bytes as given.
inline std::string Tga(uint8_t type, uint8_t depth, uint16_t width, uint16_t height,
                       uint8_t descriptor, const std::string& pixels, const std::string& id = "") {
  std::string h;
  h += static_cast<char>(id.size());
  h += '\0';  // no colour map
  h += static_cast<char>(type);
  h += U16(0) + U16(0) + '\0';
  h += U16(0) + U16(0) + U16(width) + U16(height);
  h += static_cast<char>(depth);
  h += static_cast<char>(descriptor);
  return h + id + pixels;
}

// The colour (0x00RRGGBB) of picture pixel (x, y) of a 3- or 4-byte surface.
inline uint32_t PixelAt(const CSurface& s, int32_t x, int32_t y) {
  const uint8_t* p = s.Row(y) + static_cast<size_t>(x) * s.GetBytesPerPixel();
  return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

inline void Fill(CSurface& s, uint32_t colour) {
  for (int32_t y = 0; y < s.GetSize().height; ++y)
    for (int32_t x = 0; x < s.GetSize().width; ++x) {
      uint8_t* p = s.Row(y) + static_cast<size_t>(x) * s.GetBytesPerPixel();
      p[0] = colour & 0xFF;
      p[1] = (colour >> 8) & 0xFF;
      p[2] = (colour >> 16) & 0xFF;
    }
}

// A glyph block for the tests: 'A' 5 wide, 'B' 6 wide, every other glyph 4
// wide, each a solid block of ink with a clear first column; lines of
// `height` pixels.
struct TestGlyphs {
  GlyphBlock block;
  std::vector<std::vector<uint8_t>> maps;
  explicit TestGlyphs(uint16_t height = 8, int16_t spacing = 1) {
    maps.resize(kGlyphCount);
    for (int32_t i = 0; i < kGlyphCount; ++i) {
      const int32_t code = kFirstGlyph + i;
      const uint16_t width = code == 'A' ? 5 : code == 'B' ? 6 : 4;
      maps[static_cast<size_t>(i)].assign(static_cast<size_t>(width) * height, 255);
      for (int32_t y = 0; y < height; ++y) maps[static_cast<size_t>(i)][y * width] = 0;
      block.glyphs[static_cast<size_t>(i)] = maps[static_cast<size_t>(i)].data();
      block.widths[static_cast<size_t>(i)] = width;
    }
    block.lineHeight = height;
    block.spacing = spacing;
    block.spaceWidth = 3;
    block.valid = 1;
  }
};

// Saves a surface as a PNG in the screenshot folder (for a person to look at).
inline void SaveScreenshot(const CSurface& s, const std::string& name) {
  const std::string path = testsupport::ScreenshotPath(name);
  if (path.empty() || !s.HasPixels()) return;
  QImage image(s.GetSize().width, s.GetSize().height, QImage::Format_RGB32);
  for (int32_t y = 0; y < s.GetSize().height; ++y)
    for (int32_t x = 0; x < s.GetSize().width; ++x)
      image.setPixel(x, y, 0xFF000000u | PixelAt(s, x, y));
  image.save(QString::fromStdString(path));
}

}  // namespace waveeditor::test
