// One skin picture of an element: a picture file (or a strip of picture
// phases) held in the picture cache, or a brush that fills the element's
// rectangle, with an optional text drawn over it. Painting copies the current
// phase of the picture into the element's rectangle on the canvas; the same
// class shapes windows after its picture (Stanzen, UseMaskStanzen).
#pragma once

#include "foundation/skinrecords/RQTransferRecords.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::gfx {
class Surface;
}

namespace korvan {

class ElementMembers;
class RQInterface;
class RQSourceMaster;
class RQText;
class RQToolBox2;

class RQBitmap {
 public:
  RQBitmap();
  ~RQBitmap();
  RQBitmap(const RQBitmap&) = delete;
  RQBitmap& operator=(const RQBitmap&) = delete;

  // Source types.
  static constexpr int32_t kSingleBitmap = 0, kMultiBitmap = 1, kSingleJpeg = 2, kMultiJpeg = 3,
                           kPatternBrush = 4, kRGBBrush = 5;

  int32_t BMPSourceType = 0;
  std::string BMPSourcePath;
  int32_t BMPTop = 0;    // y in the source picture; the phase position of stacked phases
  int32_t BMPLeft = 0;   // x in the source picture; the phase position of side-by-side phases
  int32_t BMPwidth = 0;  // the whole picture (all phases)
  int32_t BMPheight = 0;
  std::string BMPName;
  bool loaded = false;
  int32_t memdc = 0;  // memory canvas handle (picture cache)
  intptr_t data = 0;  // address of the canvas's pixel memory
  int32_t pitch = 0;
  int32_t memTop = 0;  // row of memdc at which the picture starts
  bool hasText = false;

  void SetMultilineText(bool multiline);
  void SetShortenString(const std::string& shortenstring);
  void SetLeadingChars(int32_t leadingChars);
  std::any GetValue(const std::string& parameter) { return {}; }
  void SetValue(const std::string& parameter, const std::any& value) {}
  std::any UniversalObjectBefehl(const std::string& functionName) { return {}; }
  std::any SetText(const std::string& text, const std::string& textColor);

  void LoadGraphics(RQSourceMaster* sourcemaster, bool exclusive);
  std::any CreateBitmap(const RQTransferBitmap& bitmap, RQInterface* interfaceobject,
                        bool ForceText, RQToolBox2* toolobject);
  // Draws into the element's rectangle shifted by the offsets; onscreen has
  // no effect (the canvas shows what was drawn into it).
  void Paint(platform::gfx::Surface* Leinwand, const ElementMembers& element, int32_t X_Offset,
             int32_t Y_Offset, bool onscreen, bool paintText);
  void PaintScrollhead(platform::gfx::Surface* Leinwand, const ElementMembers& element,
                       int32_t X_Offset, int32_t Y_Offset);
  void PartialPaint(platform::gfx::Surface* Leinwand, int32_t left, int32_t top, int32_t width,
                    int32_t height, int32_t X_Offset, int32_t Y_Offset, int32_t SourceLeft,
                    int32_t SourceTop, bool textPaint);
  void UnloadAll();

  // The text renderer when the picture has text, else nullptr; a new one is
  // taken only when the picture has text.
  RQText* GetRQText() const { return m_text.get(); }
  void SetRQText(std::shared_ptr<RQText> vData);

  // ---- window shapes
  // Shapes the window after the pixels of its canvas that are not the
  // transparency colour, and writes the runs to the mask file (unless maskpath
  // is empty). killhandle deletes the region handle at once.
  void Stanzen(platform::gfx::Surface* Leinwand, int32_t transparency, bool killhandle,
               const std::string& maskpath);
  // Shapes the window from a mask file written earlier. A missing file or one
  // of another program gives the window its full rectangle. A damaged file of
  // ours is rebuilt from the canvas when the transparency colour is given
  // (else it counts as missing).
  void UseMaskStanzen(platform::gfx::Surface* Leinwand, const std::string& maskpath,
                      bool killhandle, std::optional<int32_t> transparency = std::nullopt);
  void DestroyRegion();
  int32_t RegionHandle() const { return m_region; }

  // The source type of a keyword (letter case ignored).
  static int32_t ParseSourceType(const std::string& subTyp);
  // The phase position along the strip, rounded half to even: phase x length /
  // phases; 0 for no phases.
  static int32_t PhasePosition(int64_t phase, int64_t length, int64_t phases);
  int32_t CurrentPhase() const { return m_phase; }

 private:
  void FillAndInvalidate(platform::gfx::Surface* canvas, int32_t x, int32_t y, int32_t width,
                         int32_t height, int32_t brush);
  void BlitAndInvalidate(platform::gfx::Surface* canvas, int32_t x, int32_t y, int32_t width,
                         int32_t height, int32_t sourceX, int32_t sourceY);
  void ComputePhasePosition(const ElementMembers& element);
  void NoPhases(const ElementMembers& element) const;
  void ApplyRegion(platform::gfx::Surface* canvas, int32_t region, bool killhandle);
  int32_t RegionFromBitmap(platform::gfx::Surface* canvas, int32_t transparency,
                           const std::string& maskpath);

  RQToolBox2* m_tool = nullptr;
  RQInterface* m_interface = nullptr;
  std::shared_ptr<RQText> m_text;
  int32_t m_phase = 0;
  int32_t m_brush = 0;
  int32_t m_region = 0;
  // Size of the loaded picture itself, which limits what a copy may read.
  int32_t m_pictureWidth = 0;
  int32_t m_pictureHeight = 0;
};

}  // namespace korvan
