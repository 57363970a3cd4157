/*
 * Paints the wave display. CPictureScaler resamples 24-bit pictures with 11-bit fixed-point
 * weights. CWavePainter keeps a background, either a two-colour gradient or a scaled picture
 * scrolled by a phase, and a routine that colours each wave column. Setters record colours, paths
 * and the mode and choose the routine; while the solid routine is on they write into the saved
 * routine, so turning it off restores their choice. Prepare attaches the pixel window and, when
 * the size changes, rebuilds the lane table and rescales both pictures to the new size.
 */
#include "waveeditor/display/WavePainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gltoolkit/resources/FileStream.h"
#include "waveeditor/toolkit/Surface.h"

namespace waveeditor {
namespace {

// Bytes per row of a 24-bit picture, rounded up to a multiple of 4: width 5 gives 15 + 3 = 18,
// masked down to 16.
int32_t PictureStride(int32_t width) { return (width * 3 + 3) & ~3; }

// Where target index i of steps of d (1/2048) falls in a source of last
// index `last`: the index before, the one after (at most last) and the
// fraction between them.
struct Between {
  int32_t before, after;
  int64_t fraction;
};
// p is a position in 1/2048 steps: its upper bits give the source index and its low 11 bits the
// weight of the next one. With last 3 and a target of 8, d = 3 * 2048 / 8 = 768, so i = 3 gives p
// = 2304, before 1, after 2 and fraction 256.
Between At(int32_t i, int64_t d, int32_t last) {
  const int64_t p = i * d;
  const auto before = static_cast<int32_t>(p >> 11);
  return {before, std::min(before + 1, last), p & 2047};
}

}  // namespace

// ---- picture scaler

void CPictureScaler::SetSource(const uint8_t* pixels, int32_t width, int32_t height,
                               int32_t stride) {
  m_pixels = pixels;
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  // A stride of zero or less falls back to the packed row length, rounded to 4 bytes.
  m_stride = stride > 0 ? stride : PictureStride(m_width);
  m_lastX = std::max(m_width - 1, 0);
  m_lastY = std::max(m_height - 1, 0);
}

void CPictureScaler::ScaleTo(uint8_t* target, int32_t width, int32_t height, int32_t stride) const {
  if (!m_pixels || !target || m_width <= 0 || m_height <= 0 || width <= 0 || height <= 0) return;
  // The step spreads the last index over the target size. p therefore stays below last * 2048, and
  // before + 1 reaches at most last; the clamp in At only matters for a one-pixel source.
  const int64_t dx = int64_t{m_lastX} * 2048 / width, dy = int64_t{m_lastY} * 2048 / height;
  for (int32_t ty = 0; ty < height; ++ty) {
    const Between y = At(ty, dy, m_lastY);
    const int64_t fy = y.fraction;
    const uint8_t* row0 = m_pixels + int64_t{y.before} * m_stride;
    const uint8_t* row1 = m_pixels + int64_t{y.after} * m_stride;
    uint8_t* out = target + int64_t{ty} * stride;
    for (int32_t tx = 0; tx < width; ++tx, out += 3) {
      const Between x = At(tx, dx, m_lastX);
      const int64_t fx = x.fraction;
      const int64_t o0 = int64_t{x.before} * 3, o1 = int64_t{x.after} * 3;
      // The four weights sum to 2048 * 2048 = 2^22, hence the shift by 22. When both fractions are
      // 0, only w00 is nonzero and the source pixel is copied unchanged.
      const int64_t w00 = (2048 - fx) * (2048 - fy), w10 = fx * (2048 - fy), w01 = (2048 - fx) * fy,
                    w11 = fx * fy;
      for (int i = 0; i < 3; ++i)
        out[i] = static_cast<uint8_t>(
            (w00 * row0[o0 + i] + w10 * row0[o1 + i] + w01 * row1[o0 + i] + w11 * row1[o1 + i]) >>
            22);
    }
  }
}

void CPictureScaler::ScaleColumnTo(int32_t x, uint8_t* target, int32_t targetStride,
                                   int32_t count) const {
  // x must name a source column; any other call writes nothing.
  if (!m_pixels || !target || count <= 0 || x < 0 || x >= m_width || m_height <= 0) return;
  const int64_t dy = int64_t{m_lastY} * 2048 / count;
  const uint8_t* column = m_pixels + int64_t{x} * 3;
  for (int32_t ty = 0; ty < count; ++ty) {
    const Between y = At(ty, dy, m_lastY);
    const int64_t f = y.fraction;
    const uint8_t* a = column + int64_t{y.before} * m_stride;
    const uint8_t* b = column + int64_t{y.after} * m_stride;
    uint8_t* out = target + int64_t{ty} * targetStride;
    // Two weights summing to 2048, hence the shift by 11.
    for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>((a[i] * (2048 - f) + b[i] * f) >> 11);
  }
}

// ---- wave painter

CWavePainter::CWavePainter() { SetLaneGradient(0x808080, 0xC0C0C0, 0x808080); }

void CWavePainter::Prepare(const PaintArea& area) {
  m_window.Attach(area);
  m_stride = area.stride;
  // The window and stride are taken from every area; the rebuilding below runs only when the size
  // differs from the last one.
  if (area.width == m_width && area.height == m_height) return;
  m_width = std::max(area.width, 0);
  m_height = std::max(area.height, 0);
  m_pictureStride = PictureStride(m_width);
  BuildLaneTable();
  // Pictures are kept at surface size, so a size change reloads them from their paths; a
  // background path whose earlier load failed is tried again here.
  if (!m_backgroundPath.empty()) m_hasBackground = LoadScaled(m_backgroundPath, m_background);
  if (!m_foregroundPath.empty()) LoadForeground();
  // Comes after the foreground load because the routine depends on whether a foreground picture is
  // present.
  SelectModeRoutine();
}

void CWavePainter::SelectModeRoutine() {
  // The result goes into the saved routine while solid drawing is on, so the solid colour stays in
  // use until UseSolidRoutine(false).
  Routine r = Routine::LaneGradient;
  if (m_mode == kColumnGradient) {
    r = Routine::ColumnGradient;
  } else if (m_mode == kForegroundPicture) {
    // In foreground mode without a picture, the painter falls back to the lane gradient and resets
    // its three colours to the grey defaults, overwriting colours set earlier.
    if (!m_foreground.empty()) {
      r = m_stretch ? Routine::PictureStretched : Routine::Picture;
    } else {
      m_top = 0x808080, m_middle = 0xC0C0C0, m_bottom = 0x808080;
      BuildLaneTable();
    }
  }
  (m_solid ? m_savedRoutine : m_routine) = r;
}

void CWavePainter::BuildLaneTable() {
  // Stereo lanes halve the height. With height 200 and lanes on, e is 100: rows 0 to 49 run top to
  // middle and rows 50 to 99 run middle to bottom.
  const int32_t e = m_lanes ? m_height / 2 : m_height;
  m_laneTable.assign(static_cast<size_t>(std::max(e, 0)) * 4, 0);
  if (e <= 0) return;
  CPixelWindow table;
  // A one-pixel-wide window of e rows, 4 bytes apart, which Column later copies from at the span's
  // laneRow.
  table.Attach({m_laneTable.data(), 1, e, 4});
  table.GradientColumn(0, 0, e / 2, m_top, m_middle);
  table.GradientColumn(0, e / 2, e / 2, m_middle, m_bottom);
}

bool CWavePainter::LoadScaled(const std::string& path, std::vector<uint8_t>& picture) const {
  // Cleared first, so every false return leaves an empty picture.
  picture.clear();
  plivor::CFileStream stream;
  if (!stream.Open(path, plivor::CFileStream::kRead, true)) return false;
  CSurface source;
  // Only loads that report 1 and have 3 bytes per pixel are accepted.
  if (source.LoadBmp(stream) != 1 || source.GetBytesPerPixel() != 3) return false;
  // Rows are turned top-down so that row 0 is the picture's top, as the scaler and Column index
  // them.
  if (!source.GetTopDown()) source.FlipVertical();
  // Before the first Prepare there is no size. The file then counts as loaded, but the picture
  // stays empty until Prepare reloads it.
  if (m_width <= 0 || m_height <= 0) return true;
  CPictureScaler scaler;
  scaler.SetSource(source.GetPixels(), source.GetSize().width, source.GetSize().height,
                   source.GetStride());
  picture.assign(static_cast<size_t>(m_pictureStride) * static_cast<size_t>(m_height), 0);
  scaler.ScaleTo(picture.data(), m_width, m_height, m_pictureStride);
  return true;
}

bool CWavePainter::LoadForeground() {
  const bool loaded = LoadScaled(m_foregroundPath, m_foreground);
  // The scaler reads the foreground already scaled to the surface, so a stretched column resamples
  // a surface-height column. An empty foreground gives a null source, and ScaleColumnTo then
  // writes nothing.
  m_scaler.SetSource(m_foreground.empty() ? nullptr : m_foreground.data(), m_width, m_height,
                     m_pictureStride);
  return loaded;
}

bool CWavePainter::SetForegroundPicture(const std::string& path, bool stretch) {
  // Mode, stretch and path are recorded even when loading fails, so the next size change retries
  // the file. A failure here leaves the routine as it was.
  m_mode = kForegroundPicture;
  m_stretch = stretch;
  m_foregroundPath = path;
  if (!LoadForeground()) return false;
  (m_solid ? m_savedRoutine : m_routine) = stretch ? Routine::PictureStretched : Routine::Picture;
  return true;
}

bool CWavePainter::SetBackgroundPicture(const std::string& path) {
  // The path is kept on failure, so Prepare tries the file again at the next size.
  m_backgroundPath = path;
  m_hasBackground = LoadScaled(path, m_background);
  return m_hasBackground;
}

void CWavePainter::SetBackgroundColours(uint32_t top, uint32_t bottom) {
  m_backTop = top;
  m_backBottom = bottom;
  m_hasBackground = false;
  m_background.clear();
  m_backgroundPath.clear();
}

void CWavePainter::SetColumnGradient(uint32_t top, uint32_t bottom) {
  m_mode = kColumnGradient;
  // The column gradient shares m_top and m_bottom with the lane gradient; SetColumnColourForZoom
  // later blends from these.
  m_top = m_columnTop = top;
  m_bottom = m_columnBottom = bottom;
  (m_solid ? m_savedRoutine : m_routine) = Routine::ColumnGradient;
}

void CWavePainter::SetLaneGradient(uint32_t top, uint32_t middle, uint32_t bottom) {
  // The constructor calls this with grey defaults, so a new painter starts in lane-gradient mode
  // even though the member defaults name the picture mode.
  m_mode = kLaneGradient;
  m_top = top;
  m_middle = middle;
  m_bottom = bottom;
  BuildLaneTable();
  (m_solid ? m_savedRoutine : m_routine) = Routine::LaneGradient;
}

void CWavePainter::SetLanes(bool stereo) {
  m_lanes = stereo;
  BuildLaneTable();
}

void CWavePainter::UseSolidRoutine(bool solid) {
  // Repeated calls do nothing, which keeps Solid from overwriting the saved routine.
  if (solid == m_solid) return;
  if (solid) {
    m_savedRoutine = m_routine;
    m_routine = Routine::Solid;
  } else {
    m_routine = m_savedRoutine;
  }
  m_solid = solid;
}

void CWavePainter::SetColumnColourForZoom(double samplesPerColumn) {
  // One sample per column gives t = 0, and 50 or more give t = 1. For example, 25.5 samples give t
  // = 0.5 for BlendColour.
  const double t = std::clamp((samplesPerColumn - 1.0) / 49.0, 0.0, 1.0);
  m_columnTop = m_top;
  m_columnBottom = BlendColour(m_top, m_bottom, static_cast<float>(t));
}

void CWavePainter::PaintBackground(float phase) {
  if (!m_window.IsValid()) return;
  // Without a loaded picture, the whole surface gets the two-colour gradient.
  if (!m_hasBackground || m_background.empty()) {
    m_window.GradientRect({0, 0, m_width - 1, m_height - 1}, m_backTop, m_backBottom);
    return;
  }
  // A NaN phase counts as 0.
  const float p = std::isnan(phase) ? 0.0f : std::clamp(phase, 0.0f, 1.0f);
  // Width 100 and phase 0.5 give d = 49 (0.5 * 99, truncated). Each row then copies picture
  // columns 0 to 50 to surface columns 49 to 99, and picture columns 51 to 99 to surface columns 0
  // to 48.
  const auto d = static_cast<int32_t>(p * static_cast<float>(m_width - 1));
  // Surface column x shows picture column (x - d) mod width.
  const PaintArea& area = m_window.GetArea();
  // Rows and columns are limited to both the picture and the attached area.
  const int32_t width = std::min(m_width, area.width), rows = std::min(m_height, area.height);
  const size_t tail = static_cast<size_t>(width - d) * 3, head = static_cast<size_t>(d) * 3;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* src = m_background.data() + int64_t{y} * m_pictureStride;
    uint8_t* dst = area.pixels + int64_t{y} * area.stride;
    std::memcpy(dst + head, src, tail);
    std::memcpy(dst, src + tail, head);
  }
}

void CWavePainter::Shadow(const WaveColumn& c) {
  // The shadow lies o columns right and o rows down, o being the shadow height times the surface
  // height: 0.05 of 200 rows is 10. It is skipped when o is zero or its column would fall past the
  // right edge, and both row ends are clamped to the last row before ScaleColumn gets
  // m_shadowBrightness.
  const auto o = static_cast<int32_t>(m_shadowHeight * static_cast<float>(m_height));
  if (o <= 0 || int64_t{c.x} + o >= m_width) return;
  m_window.ScaleColumn(c.x + o, std::min(c.top + o, m_height - 1),
                       std::min(c.bottom + o + 1, m_height - 1), m_shadowBrightness);
}

void CWavePainter::Column(const WaveColumn& c) {
  const int32_t count = c.bottom - c.top + 1;
  if (count <= 0) return;
  Routine r = m_routine;
  // Picture routines need a foreground and a column inside it; any other span falls back to the
  // lane gradient.
  const bool inPicture = c.x >= 0 && c.x < m_width && !m_foreground.empty();
  if ((r == Routine::Picture || r == Routine::PictureStretched) && !inPicture)
    r = Routine::LaneGradient;
  // Every routine except Solid draws the shadow first, before the column's own pixels.
  if (r != Routine::Solid) Shadow(c);
  switch (r) {
    case Routine::ColumnGradient:
      m_window.GradientColumn(c.x, c.top, count, m_columnTop, m_columnBottom);
      break;
    case Routine::LaneGradient: {
      const int32_t rows = static_cast<int32_t>(m_laneTable.size() / 4);
      // laneRow indexes the table. Spans starting outside it draw nothing, and spans running past
      // its end are cut at its last row.
      if (c.laneRow < 0 || c.laneRow >= rows) break;
      m_window.CopyColumnFrom(c.x, c.top, std::min(count, rows - c.laneRow),
                              m_laneTable.data() + int64_t{c.laneRow} * 4, 4);
      break;
    }
    case Routine::Picture:
      // The picture is copied from the same surface position, so it shows through exactly where
      // the span lies.
      if (c.top >= 0 && c.top < m_height)
        m_window.CopyColumnFrom(
            c.x, c.top, std::min(count, m_height - c.top),
            m_foreground.data() + int64_t{c.top} * m_pictureStride + int64_t{c.x} * 3,
            m_pictureStride);
      break;
    case Routine::PictureStretched:
      // Spans taller than a sixteenth of the surface get the whole picture column squeezed onto
      // them; height 320 makes the threshold 20 rows. Shorter spans copy the picture's column from
      // its top row, without scaling.
      if (count > m_height / 16) {
        // A temporary buffer for each such call, 3 bytes a row.
        std::vector<uint8_t> column(static_cast<size_t>(count) * 3);
        m_scaler.ScaleColumnTo(c.x, column.data(), 3, count);
        m_window.CopyColumnFrom(c.x, c.top, count, column.data(), 3);
      } else {
        m_window.CopyColumnFrom(c.x, c.top, std::min(count, m_height),
                                m_foreground.data() + int64_t{c.x} * 3, m_pictureStride);
      }
      break;
    case Routine::Solid:
      m_window.FillColumn(c.x, c.top, count, m_solidColour);
      break;
  }
}

}  // namespace waveeditor
