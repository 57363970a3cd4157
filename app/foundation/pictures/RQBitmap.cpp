/*
 * Draws one skin picture of an element and shapes windows after pictures. CreateBitmap copies a
 * transfer record and makes the text renderer. LoadGraphics then takes the pixels from the
 * RQSourceMaster cache, or a brush from the interface's brush manager. Paint, PaintScrollhead and
 * PartialPaint copy from the cached memory canvas, offset by memTop, into the surface and
 * invalidate the rectangle drawn. For phase strips, ComputePhasePosition turns element members
 * into BMPTop or BMPLeft before each Paint, keeping m_phase between calls. Stanzen and
 * UseMaskStanzen build a region from a canvas or a mask file, and ApplyRegion owns the one handle
 * held in m_region.
 */
#include "foundation/pictures/RQBitmap.h"

#include "foundation/elementbridge/ElementMembers.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBrushManager.h"
#include "foundation/pictures/RQSourceMaster.h"
#include "foundation/pictures/RQText.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/Reporter.h"
#include "gfx/Brush.h"
#include "gfx/Canvas.h"
#include "gfx/MaskFile.h"
#include "gfx/Region.h"
#include "gfx/Surface.h"

#include <limits>

namespace korvan {

namespace {

// A source-type keyword and the source-type constant it stands for; the numbers match RQBitmap's
// kSingleBitmap through kRGBBrush.
struct Keyword {
  const char* word;
  int32_t type;
};
// Searched in order by ParseSourceType, so the first keyword equal to the subtype wins; several
// spellings share one type.
constexpr Keyword kKeywords[] = {
    {"SingleBitmap", 0},  {"Bitmap", 0},   {"BMP", 0},        {"MultiBitmap", 1}, {"MBM", 1},
    {"MultiBmp", 1},      {"MBmp", 1},     {"SingleJpeg", 2}, {"Jpeg", 2},        {"Jpg", 2},
    {"MultiJpeg", 3},     {"MultiJpg", 3}, {"MJpeg", 3},      {"MJpg", 3},        {"BMPPattern", 4},
    {"BitmapPattern", 4}, {"Pattern", 4},  {"RGBBrush", 5},   {"Brush", 5},       {"RGB", 5},
};

// Phase strips: the only types ComputePhasePosition is run for before a Paint.
bool IsMulti(int32_t type) {
  return type == RQBitmap::kMultiBitmap || type == RQBitmap::kMultiJpeg;
}
// Single pictures: the only types PartialPaint copies pixels for.
bool IsSingle(int32_t type) {
  return type == RQBitmap::kSingleBitmap || type == RQBitmap::kSingleJpeg;
}
// Brushes: Paint fills the rectangle with m_brush instead of copying pixels, and needs no loaded
// picture.
bool IsBrush(int32_t type) {
  return type == RQBitmap::kPatternBrush || type == RQBitmap::kRGBBrush;
}

// Saturates rather than wraps: 3000000000 gives 2147483647, and -3000000000 gives -2147483648.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

RQBitmap::RQBitmap() = default;
RQBitmap::~RQBitmap() = default;

// Compares each keyword with EqualsText; an empty or unknown subtype falls back to kSingleBitmap.
int32_t RQBitmap::ParseSourceType(const std::string& subTyp) {
  for (const Keyword& k : kKeywords) {
    if (EqualsText(subTyp, k.word)) {
      return k.type;
    }
  }
  return kSingleBitmap;
}

// Zero phases returns 0 before any division.
int32_t RQBitmap::PhasePosition(int64_t phase, int64_t length, int64_t phases) {
  if (phases == 0) {
    return 0;
  }
  // Exact division, rounded to the nearest whole number, a half to the even one.
  int64_t num = phase * length;
  int64_t den = phases;
  // A negative phase count flips both signs, so the remainder logic below always works on a
  // positive divisor.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  int64_t q = num / den;
  int64_t r = num % den;
  // C++ division truncates toward zero; this turns it into floor division, e.g. -7 / 2 gives q -3,
  // r -1, corrected to q -4, r 1.
  if (r < 0) {
    r += den;
    --q;
  }
  // Half-even examples: phase 1, length 3, phases 2 gives q 1, r 1, 2r equals 2 and q is odd, so
  // 2; length 5 gives q 2, which is even, so it stays 2; -7/2 stays -4; phase 1, length 100,
  // phases 3 gives 33 remainder 1, so 33.
  if (2 * r > den || (2 * r == den && (q % 2 != 0))) {
    ++q;
  }
  return Clamp32(q);
}

// The three setters and SetText reach the renderer only when the picture was created with text;
// otherwise they do nothing.
void RQBitmap::SetMultilineText(bool multiline) {
  if (hasText && m_text) {
    m_text->SetMultilineText(multiline);
  }
}

void RQBitmap::SetShortenString(const std::string& shortenstring) {
  if (hasText && m_text) {
    m_text->SetShortenString(shortenstring);
  }
}

void RQBitmap::SetLeadingChars(int32_t leadingChars) {
  if (hasText && m_text) {
    m_text->SetLeadingChars(leadingChars);
  }
}

// Always returns an empty std::any.
std::any RQBitmap::SetText(const std::string& text, const std::string& textColor) {
  if (hasText && m_text) {
    m_text->SetText(text, textColor);
  }
  return {};
}

// Takes every field from the record; BMPSourceType is parsed from the subtype text. A new RQText
// is made when the record carries text or ForceText is set; otherwise any previous renderer is
// dropped and hasText cleared.
std::any RQBitmap::CreateBitmap(const RQTransferBitmap& bitmap, RQInterface* interfaceobject,
                                bool ForceText, RQToolBox2* toolobject) {
  m_tool = toolobject;
  m_interface = interfaceobject;
  BMPheight = bitmap.height;
  BMPLeft = bitmap.left;
  BMPName = bitmap.name;
  BMPSourcePath = bitmap.Path;
  BMPSourceType = ParseSourceType(bitmap.SubTyp);
  BMPTop = bitmap.top;
  BMPwidth = bitmap.width;
  data = bitmap.data;
  loaded = bitmap.loaded != 0;
  memdc = bitmap.memdc;
  pitch = bitmap.pitch;
  memTop = bitmap.memTop;
  if (!bitmap.text.empty() || ForceText) {
    m_text = std::make_shared<RQText>();
    hasText = true;
    m_text->CreateText(bitmap, interfaceobject);
  } else {
    m_text.reset();
    hasText = false;
  }
  return {};
}

// Without a tool box from CreateBitmap, the shared one is used.
void RQBitmap::LoadGraphics(RQSourceMaster* sourcemaster, bool exclusive) {
  const RQToolBox2& tool = m_tool != nullptr ? *m_tool : SharedToolBox2();
  // Types up to kMultiJpeg are picture files; an empty path leaves the fields from CreateBitmap as
  // they are.
  if (BMPSourceType <= kMultiJpeg && !BMPSourcePath.empty()) {
    if (sourcemaster == nullptr) {
      return;
    }
    // exclusive asks the cache for an entry of its own; -1 means the file was refused or not
    // found, and the picture keeps its earlier fields.
    const int32_t n = sourcemaster->AddSource(BMPSourcePath, exclusive);
    if (n == -1) {
      return;
    }
    data = sourcemaster->GetData(n);
    loaded = sourcemaster->GetState(n);
    memdc = sourcemaster->GetMemDC(n);
    pitch = sourcemaster->GetPitch(n);
    memTop = sourcemaster->GetmemTop(n);
    m_pictureWidth = sourcemaster->GetWidth(n);
    m_pictureHeight = sourcemaster->GetHeight(n);
    // A width or height of 0 in the record means the size of the whole loaded picture.
    if (BMPwidth == 0) {
      BMPwidth = m_pictureWidth;
    }
    if (BMPheight == 0) {
      BMPheight = m_pictureHeight;
    }
  } else if (BMPSourceType == kPatternBrush && !BMPSourcePath.empty()) {
    if (m_interface != nullptr && m_interface->BrushManager) {
      // Only the file name counts: patterns come from the tier's graphics folder.
      m_brush = m_interface->BrushManager->CreateBMPBrush(m_interface->GrafikPath +
                                                          tool.FindFile(BMPSourcePath));
    }
  } else if (BMPSourceType == kRGBBrush) {
    if (m_interface != nullptr && m_interface->BrushManager) {
      // The colour text without the graphics folder word put in front of it.
      m_brush = m_interface->BrushManager->CreateRGBBrush(tool.FindFile(BMPSourcePath));
    }
  }
}

// Reports only when the interface's SPY flag is set.
void RQBitmap::NoPhases(const ElementMembers& element) const {
  if (m_interface != nullptr && m_interface->SPY) {
    CurrentReporter().ShowMessage(
        "", "button has no phases " + element.TextMember("BName").value_or(""));
  }
}

// Example for an animated or STRIP subtype: ActualPhase 3, Phases 4 and BMPheight 400 give
// PhasePosition(2, 400, 4) = 200 as BMPTop. An absent member leaves m_phase or the position as set
// by the previous call.
void RQBitmap::ComputePhasePosition(const ElementMembers& element) {
  const std::string subTyp = element.TextMember("BSubTyp").value_or("");
  if (InStrText(subTyp, "animated") > 0 || EqualsText(subTyp, "STRIP")) {
    // Phase-driven: phases stacked from the top, counted from 1.
    if (const auto actual = element.NumberMember("ActualPhase")) {
      m_phase = *actual;
    }
    if (const auto phases = element.NumberMember("Phases")) {
      if (*phases == 0) {
        NoPhases(element);
      }
      // m_phase is counted from 1 here, hence the minus one; with Phases 0, NoPhases reports it
      // and PhasePosition gives 0.
      BMPTop = PhasePosition(int64_t(m_phase) - 1, BMPheight, *phases);
    }
    return;
  }
  // Scroller-driven: phase counted from 0, from the scroller value in thousandths.
  const auto count = element.NumberMember("MBMPhases");
  const auto promille = element.NumberMember("GetScrollerByPromille");
  if (count && promille) {
    // Example: MBMPhases 10 and promille 500 give 9 * 500 / 1000 = 4, truncated; promille 1000
    // gives the last phase, 9.
    m_phase = Clamp32((int64_t(*count) - 1) * int64_t(*promille) / 1000);
  }
  const std::string orientation = element.TextMember("ScrollerOrientation").value_or("");
  if (!count) {
    return;  // nothing to divide by: the position stays
  }
  // The zero-count report is given only for the layouts below that divide by the count.
  if (*count == 0 && (EqualsText(subTyp, "turner") || EqualsText(orientation, "horizontal") ||
                      EqualsText(orientation, "vertical") || EqualsText(subTyp, "turntable"))) {
    NoPhases(element);
  }
  // turner and horizontal step down the strip through BMPTop, while vertical steps across it
  // through BMPLeft; with height 200 and count 10, phase 4 gives BMPTop 80. Any other subtype
  // leaves the position unchanged.
  if (EqualsText(subTyp, "turner") || EqualsText(orientation, "horizontal")) {
    BMPTop = PhasePosition(m_phase, BMPheight, *count);
  } else if (EqualsText(orientation, "vertical")) {
    BMPLeft = PhasePosition(m_phase, BMPwidth, *count);
  } else if (EqualsText(subTyp, "turntable")) {
    if (const auto offset = element.NumberMember("phasenOffset")) {
      m_phase = Clamp32(int64_t(m_phase) + *offset);
    }
    // Wraps once in each direction: count 10, phase 4 and offset 8 give 12, then 2.
    if (m_phase > *count - 1) {
      m_phase -= *count;
    }
    if (m_phase < 0) {
      m_phase += *count;
    }
    BMPTop = PhasePosition(m_phase, BMPheight, *count);
  }
}

// The destination comes from the element's BLeft, BTop, BWidth and BHeight, each missing one
// counting as 0, shifted by the offsets.
void RQBitmap::Paint(platform::gfx::Surface* Leinwand, const ElementMembers& element,
                     int32_t X_Offset, int32_t Y_Offset, bool onscreen, bool paintText) {
  const int32_t x = X_Offset + element.NumberMember("BLeft").value_or(0);
  const int32_t y = Y_Offset + element.NumberMember("BTop").value_or(0);
  const int32_t w = element.NumberMember("BWidth").value_or(0);
  const int32_t h = element.NumberMember("BHeight").value_or(0);
  if (IsBrush(BMPSourceType)) {
    FillAndInvalidate(Leinwand, x, y, w, h, m_brush);
  } else {
    if (!loaded) {
      return;  // not even the text
    }
    if (IsMulti(BMPSourceType)) {
      ComputePhasePosition(element);
    }
    // The source row adds memTop because the picture starts at that row of the memory canvas.
    BlitAndInvalidate(Leinwand, x, y, w, h, BMPLeft, BMPTop + memTop);
  }
  // Text is drawn after the picture or fill, so it lies on top.
  if (paintText && hasText && m_text) {
    m_text->Paint(Leinwand, this, element);
  }
}

// Only horizontal or vertical scrollers get a head; it copies BMPwidth by BMPheight from the
// current source position, not the element's size.
void RQBitmap::PaintScrollhead(platform::gfx::Surface* Leinwand, const ElementMembers& element,
                               int32_t X_Offset, int32_t Y_Offset) {
  const std::string orientation = element.TextMember("ScrollerOrientation").value_or("");
  if (!loaded || !(EqualsText(orientation, "horizontal") || EqualsText(orientation, "vertical"))) {
    return;
  }
  BlitAndInvalidate(Leinwand, X_Offset + element.NumberMember("BLeft").value_or(0),
                    Y_Offset + element.NumberMember("BTop").value_or(0), BMPwidth, BMPheight,
                    BMPLeft, BMPTop + memTop);
}

void RQBitmap::PartialPaint(platform::gfx::Surface* Leinwand, int32_t left, int32_t top,
                            int32_t width, int32_t height, int32_t X_Offset, int32_t Y_Offset,
                            int32_t SourceLeft, int32_t SourceTop, bool textPaint) {
  if (!loaded) {
    return;
  }
  // Strips copy no pixels here; only their text can be drawn.
  if (IsSingle(BMPSourceType)) {
    BlitAndInvalidate(Leinwand, left + X_Offset, top + Y_Offset, width, height, SourceLeft,
                      SourceTop + memTop);
  }
  // The text lies where the picture's part was copied to.
  if (textPaint && hasText && m_text) {
    m_text->PartialPaint(Leinwand, this, left + X_Offset, top + Y_Offset, width, height);
  }
}

// The renderer is let go of but hasText stays as it was, so the text setters afterwards find no
// renderer and do nothing.
void RQBitmap::UnloadAll() {
  if (hasText && m_text) {
    m_text->UnloadAll();
  }
  m_text.reset();
  m_tool = nullptr;
}

// A renderer is accepted only for a picture created with text; otherwise vData is dropped.
void RQBitmap::SetRQText(std::shared_ptr<RQText> vData) {
  if (hasText) {
    m_text = std::move(vData);
  }
}

// The rectangle is invalidated even when memdc names no memory canvas, so the area is repainted
// either way.
void RQBitmap::BlitAndInvalidate(platform::gfx::Surface* canvas, int32_t x, int32_t y,
                                 int32_t width, int32_t height, int32_t sourceX, int32_t sourceY) {
  if (canvas == nullptr) {
    return;
  }
  if (const platform::gfx::Canvas* source = platform::gfx::memoryCanvas(memdc)) {
    // Only the picture's own rows and columns may be read: a phase or position
    // outside the picture clips the copy.
    platform::gfx::Rect area = source->bounds();
    // Without a known picture size, reading is bounded by the canvas from row memTop down.
    area.top = memTop;
    if (m_pictureWidth > 0 && m_pictureHeight > 0) {
      area = platform::gfx::Rect::sized(0, memTop, m_pictureWidth, m_pictureHeight);
    }
    canvas->canvas().blit(x, y, width, height, *source, sourceX, sourceY,
                          platform::gfx::RasterOp::Copy, area);
  }
  canvas->invalidate(platform::gfx::Rect::sized(x, y, width, height));
}

// A brush handle that names no brush leaves the rectangle unfilled but still invalidated.
void RQBitmap::FillAndInvalidate(platform::gfx::Surface* canvas, int32_t x, int32_t y,
                                 int32_t width, int32_t height, int32_t brush) {
  if (canvas == nullptr) {
    return;
  }
  if (const platform::gfx::Brush* b = platform::gfx::brushFromHandle(brush)) {
    canvas->canvas().fillRect(platform::gfx::Rect::sized(x, y, width, height), *b);
  }
  canvas->invalidate(platform::gfx::Rect::sized(x, y, width, height));
}

// ---- window shapes

int32_t RQBitmap::RegionFromBitmap(platform::gfx::Surface* canvas, int32_t transparency,
                                   const std::string& maskpath) {
  // With no canvas the mask stays without runs and no file is written.
  platform::gfx::MaskFile mask;
  if (canvas != nullptr) {
    mask.runs = platform::gfx::opaqueRuns(canvas->canvas(), canvas->width(), canvas->height(),
                                          static_cast<platform::gfx::Colour>(transparency));
  }
  if (!maskpath.empty() && canvas != nullptr) {
    const RQToolBox2& tool = m_tool != nullptr ? *m_tool : SharedToolBox2();
    // An existing mask file is removed with WaitKill before the new one is written.
    if (tool.CheckFile(maskpath)) {
      tool.WaitKill(maskpath);
    }
    platform::gfx::writeMaskFile(ResolveCaseForWrite(maskpath),
                                 mask);  // unwritable: the next load scans again
  }
  // The new handle goes to ApplyRegion, which takes it over.
  return platform::gfx::createRegion(platform::gfx::Region::fromRuns(mask.runs));
}

void RQBitmap::ApplyRegion(platform::gfx::Surface* canvas, int32_t region, bool killhandle) {
  // The window keeps a copy of its shape; the handle is ours alone. A region
  // made before is let go of here rather than kept forever.
  if (m_region != 0 && m_region != region) {
    platform::gfx::deleteRegion(m_region);
  }
  m_region = region;
  if (canvas != nullptr) {
    canvas->setRegion(platform::gfx::regionFromHandle(region));
  }
  // killhandle deletes the handle only after the surface has been given the region.
  if (killhandle) {
    platform::gfx::deleteRegion(m_region);
    m_region = 0;
  }
}

void RQBitmap::Stanzen(platform::gfx::Surface* Leinwand, int32_t transparency, bool killhandle,
                       const std::string& maskpath) {
  ApplyRegion(Leinwand, RegionFromBitmap(Leinwand, transparency, maskpath), killhandle);
}

void RQBitmap::UseMaskStanzen(platform::gfx::Surface* Leinwand, const std::string& maskpath,
                              bool killhandle, std::optional<int32_t> transparency) {
  platform::gfx::MaskFile mask;
  const platform::gfx::MaskReadResult read = platform::gfx::readMaskFile(maskpath, mask);
  // A damaged file with a known transparency colour is rebuilt from the canvas, which also
  // rewrites the file.
  if (read == platform::gfx::MaskReadResult::Damaged && transparency) {
    Stanzen(Leinwand, *transparency, killhandle, maskpath);
    return;
  }
  // Any result other than Ok, including a damaged file without a colour, gives region 0.
  const int32_t region =
      read == platform::gfx::MaskReadResult::Ok
          ? platform::gfx::createRegion(platform::gfx::Region::fromRuns(mask.runs))
          : 0;
  ApplyRegion(Leinwand, region, killhandle);
}

// Clears m_region so that ApplyRegion will not delete the same handle a second time.
void RQBitmap::DestroyRegion() {
  platform::gfx::deleteRegion(m_region);
  m_region = 0;
}

}  // namespace korvan
