// The window-fixed layers behind the tracks (the background picture, the
// grid and the edge fade) cost most of a frame's pixels in a software GL,
// yet change only with the window's size, the scene or the picture. They
// are drawn once into an offscreen buffer, and each frame copies that
// buffer into the window while the description of the layers (the key)
// stays the same; a new key draws them into the buffer again.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "arranger/items/CoverageGrid.h"
#include "gl/GlFrameBuffer.h"

namespace plivor {

// What the cached layers look like, as bytes: two keys are equal when
// every value written into them is.
class CBackdropKey {
 public:
  template <class T>
  CBackdropKey& Add(const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    m_bytes.append(bytes, sizeof(T));
    return *this;
  }
  CBackdropKey& AddText(const std::string& text) {
    Add(text.size());
    m_bytes += text;
    return *this;
  }
  bool operator==(const CBackdropKey& other) const { return m_bytes == other.m_bytes; }
  bool operator!=(const CBackdropKey& other) const { return !(*this == other); }

 private:
  std::string m_bytes;
};

class CBackdropCache {
 public:
  // How the buffer comes into the window: copied over what is there, or
  // blended over it (source alpha, one minus source alpha) texel for pixel.
  // A blended cache holds one layer drawn unblended into a transparent
  // buffer, so that blending it gives what blending the layer itself gives.
  enum class Kind { Copied, Blended };
  explicit CBackdropCache(Kind kind = Kind::Copied) : m_kind(kind) {}
  ~CBackdropCache() { Release(); }
  CBackdropCache(const CBackdropCache&) = delete;
  CBackdropCache& operator=(const CBackdropCache&) = delete;

  // The layers of `key` in the bound frame buffer of a window of this size:
  // drawn by `draw` into the offscreen buffer (cleared to the clear colour
  // first, or to transparent black for a blended cache) when the key or size
  // changed, then copied or blended. False, with nothing
  // drawn, when the cache is off or the context has no offscreen buffers:
  // the caller draws the layers itself.
  // Pixels in `covered` (window columns x0..x1, rows y0..y1 from the
  // bottom, inclusive) are left out: what is drawn next paints over them
  // whatever lies below.
  using PixelRect = CPixelRect;
  bool Show(const CBackdropKey& key, int32_t width, int32_t height,
            const std::function<void()>& draw, const std::vector<PixelRect>& covered = {});
  // The buffer freed (with its context current) and the key forgotten.
  void Release();
  // How often the layers were drawn into the buffer.
  int64_t GetBuilds() const { return m_builds; }

  // Every cache draws its layers into the window as if it were not there
  // (on) or caches them (off, the default): for comparing the two.
  static void SetBypass(bool on);
  static bool IsBypassed();

 private:
  // The buffer's pixels in the rects, copied or blended, in one draw.
  void DrawParts(const std::vector<PixelRect>& parts, bool blended) const;

  Kind m_kind;
  platform::gl::GlFrameBuffer m_buffer;
  CBackdropKey m_key;
  bool m_valid = false;
  bool m_failed = false;  // the context has no offscreen buffers
  int64_t m_builds = 0;
};

}  // namespace plivor
