/*
 * Decides whether the element bridge may use a font, remembering each verdict in two marked text
 * lists, and picks the fallback font. CheckFont looks the name up in the font collection, which
 * FillFontCollection fills from the screen's font families, then measures "test" at 10 points
 * through the replaceable measure or the calc form. SetDefaultFont and ChooseFallbackFont both
 * decide through CheckFont.
 */
#include "foundation/windows/FontChecks.h"

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQCalcForm.h"
#include "window/ScreenFonts.h"

namespace korvan {

namespace {

// Goes before each name in the verdict lists, so "$%$Arial$%$Tahoma" holds two entries.
constexpr const char* kListMark = "$%$";

// One measure for the whole process; while it is empty, CheckFont measures with the calc form
// instead.
FontMeasure& Measure() {
  static FontMeasure measure;
  return measure;
}

}  // namespace

void SetFontMeasure(FontMeasure measure) { Measure() = std::move(measure); }

bool RQInterface::CheckFont(const std::string& checkfontname) {
  // While a default font is set, every check answers false and the lists stay untouched.
  if (!DefaultFont.empty()) {
    return false;
  }
  const std::string entry = kListMark + checkfontname;
  // The lists are searched as text: a name that begins a listed name takes
  // that name's verdict.
  if (InStrText(checkedFontString, entry) > 0) {
    return true;
  }
  if (InStrText(checkedFontButNotWorking, entry) > 0) {
    return false;
  }
  // A name missing from the collection is rejected and remembered, so it is never measured.
  if (FontCollection == nullptr || FontCollection->Find(checkfontname) == nullptr) {
    checkedFontButNotWorking += entry;
    return false;
  }
  int32_t w = 0, h = 0;
  if (Measure()) {
    Measure()("test", w, h, checkfontname, 10, false, false);
  } else {
    RQCalcForm form;
    form.CalcSize("test", w, h, checkfontname, 10, false, false);
  }
  // A usable font draws "test" with a non-zero size of at most 100 x 50 pixels; for example, 0 x
  // 12 or 120 x 14 count as not working.
  if (w != 0 && h != 0 && w <= 100 && h <= 50) {
    checkedFontString += entry;
    return true;
  }
  checkedFontButNotWorking += entry;
  return false;
}

void RQInterface::FillFontCollection() {
  if (FontCollection == nullptr) {
    return;
  }
  for (const std::string& name : platform::win::screenFontFamilies()) {
    if (!name.empty()) {
      FontCollection->Add(name, name);  // a name already there stays once
    }
  }
}

int32_t RQInterface::SetDefaultFont(const std::string& checkfontname) {
  if (!CheckFont(checkfontname)) {
    DefaultFont.clear();
    return 0;
  }
  DefaultFont = checkfontname;
  NotSchrift = checkfontname;
  return 0;
}

void ChooseFallbackFont(RQInterface& bridge, const std::string& fontFile) {
  if (bridge.CheckFont("Arial")) {
    bridge.NotSchrift = "Arial";
    return;
  }
  if (!fontFile.empty()) {
    const std::string family = platform::win::addFontFile(fontFile);
    if (!family.empty() && bridge.FontCollection != nullptr) {
      bridge.FontCollection->Add(family, family);
    }
  }
  if (bridge.CheckFont(kBundledFallbackFont)) {
    bridge.NotSchrift = kBundledFallbackFont;
  }
}

}  // namespace korvan
