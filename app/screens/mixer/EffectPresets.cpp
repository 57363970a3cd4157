// The codec of effect preset strings and equaliser curves for both effect
// screens, and their application to a screen's controls.
#include "screens/mixer/EffectPresets.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "screens/arranger/ArrangerSupport.h"

namespace korvan {

namespace UniMatrix {
// Empty until something sizes it; until then PresetSlot returns null for every slot, so effect
// preset reads and writes do nothing.
std::vector<std::string> effectPresetStrings;
}  // namespace UniMatrix

namespace effectpresets {

using mainscreen::Skin;

// Each curve holds 21 values, one per studio band, in the order hi pass, lo pass, band pass;
// ClearEQ copies entry i into curve i only for i below 3.
const BuiltInCurves kStudioCurves = {
    "0$%$0$%$100$%$250$%$400$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$"
    "500$%$500$%$500$%$500$%$500$%$",
    "500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$"
    "500$%$400$%$250$%$100$%$0$%$0$%$",
    "0$%$0$%$100$%$250$%$400$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$500$%$"
    "400$%$250$%$100$%$0$%$0$%$"};

// Each curve holds ten values, one per mixer band, in the same order as the studio's.
const BuiltInCurves kMixerCurves = {"0$%$225$%$375$%$450$%$500$%$500$%$500$%$500$%$500$%$500$%$",
                                    "500$%$500$%$500$%$500$%$500$%$500$%$450$%$375$%$225$%$0$%$",
                                    "0$%$225$%$375$%$450$%$500$%$500$%$450$%$375$%$225$%$0$%$"};

namespace {

// Runs one step through ResumeNext under this codec's name; every skin and engine call below goes
// through it one call at a time.
template <class F>
void Try(F&& step) {
  ResumeNext("EffectPresets", std::forward<F>(step));
}

// Curve listIndex of the screen's eight, or null when the screen has no curve table or the index
// lies outside 0 to 7; every curve routine checks this first.
std::string* CurveOf(const EQCurves& eq, int32_t listIndex) {
  if (eq.presets == nullptr || listIndex < 0 || listIndex >= kEQPresets) return nullptr;
  return &(*eq.presets)[size_t(listIndex)];
}

}  // namespace

// ---------------------------------------------------------------- texts

std::string FourDigits(int32_t value) {
  char text[16];
  // The value is widened before the sign is taken off, so -2147483648 negates without overflow.
  // Examples: 7 gives "0007", -7 gives "-0007", and 12345 gives "12345", which is longer than the
  // four characters the reader takes.
  const int64_t wide = value;
  std::snprintf(text, sizeof text, wide < 0 ? "-%04lld" : "%04lld",
                static_cast<long long>(wide < 0 ? -wide : wide));
  return text;
}

std::string FormatPreset(const std::vector<int32_t>& values, const int32_t* type) {
  std::string text;
  for (int32_t value : values) {
    if (!text.empty()) text += ' ';
    text += FourDigits(value);
  }
  // With values 500, 300, 800 and type 2 the text is "0500 0300 0800 2". Three fields and their
  // blanks fill 15 characters, so the digit lands at position 16, where PresetType reads it.
  if (type != nullptr) text += ' ' + std::to_string(*type);
  return text;
}

std::optional<double> Number(const std::string& text) {
  if (!IsNumeric(text)) return std::nullopt;
  // Only blanks and tabs at either end are trimmed; everything between them must parse in full.
  size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  if (text[first] == '&') return Val(text);  // "&H" numbers are whole
  // from_chars takes no leading plus sign, so it is stepped over: " +12" reads as 12.
  if (text[first] == '+') ++first;
  // from_chars reads the C locale's form and refuses values out of range.
  double value = 0.0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Trailing text after the number and infinity both give nothing rather than a partial value.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> PresetField(const std::string& text, int32_t field) {
  if (field < 0) return std::nullopt;
  // Field 2 of "0500 0300 0800 2" is the four characters from position 11, "0800", which reads as
  // 800.
  return Number(Mid(text, 1 + 5 * field, 4));
}

std::optional<int32_t> PresetType(const std::string& text) {
  // Only one character is read, so a type of 10 or more comes back as its first digit.
  const std::optional<double> digit = Number(Mid(text, 16, 1));
  if (!digit) return std::nullopt;
  return CLng(*digit);
}

std::string MakeCurve(const std::vector<EQBand>& bands) {
  std::string text;
  // Index 0 is skipped because band slot 0 is unused, so 11 records give ten values. Examples:
  // 449.5 and 450.5 both store 450.
  for (size_t band = 1; band < bands.size(); ++band) {
    // CLng rounds halves to the even neighbour.
    text += std::to_string(CLng(bands[band].value)) + kCurveSeparator;
  }
  return text;
}

// Examples: -20 gives 0, 1200 gives 1000, and 437.5 stays as it is.
double SliderValue(double value) { return std::clamp(value, 0.0, kSliderTop); }

// Example: 250 gives 0.25, and anything past 1000 gives 1.
double EngineShare(double value) { return SliderValue(value) / kSliderTop; }

std::string FlatCurve(int32_t bands) {
  std::string text;
  for (int32_t band = 1; band <= bands; ++band) text += std::string("500") + kCurveSeparator;
  return text;
}

std::string* PresetSlot(int32_t slot) {
  auto& table = UniMatrix::effectPresetStrings;
  // A negative slot or one beyond the table's current size gives null; the table is never grown
  // here.
  if (slot < 0 || size_t(slot) >= table.size()) return nullptr;
  return &table[size_t(slot)];
}

// ---------------------------------------------------------------- strings

std::string WriteString(const EffectControls& effect, int32_t listIndex) {
  std::vector<int32_t> values;
  for (int32_t slider : effect.sliders) {
    // The value stays 0 when the skin call fails, so that field is stored as "0000".
    int32_t value = 0;
    Try([&] { value = Skin().GetScrollerValue(slider); });
    values.push_back(value);
  }
  // The sliders are read even when the slot is missing; nothing is then stored and the result is
  // empty.
  std::string* slot = PresetSlot(listIndex + effect.slotOffset);
  if (slot == nullptr) return {};
  *slot = FormatPreset(values, effect.type);
  return *slot;
}

void ReadString(const EffectControls& effect, int32_t listIndex) {
  const std::string* slot = PresetSlot(listIndex + effect.slotOffset);
  const std::string text = slot != nullptr ? *slot : std::string();
  for (size_t i = 0; i < effect.sliders.size(); ++i) {
    // An empty preset sets every slider to the middle.
    const std::optional<double> value =
        text.empty() ? std::optional<double>(500.0) : PresetField(text, int32_t(i));
    // A field that is no number leaves its slider where it was.
    if (value) Try([&] { Skin().SetScrollerValue(effect.sliders[i], *value); });
  }
  // An effect without a type member stops here, and no type button is touched.
  if (effect.type == nullptr) return;
  // An empty preset resets the type to 0. A type digit that is no number keeps the member's
  // current value, and that value's button is still pressed below.
  if (text.empty()) {
    *effect.type = 0;
  } else if (const std::optional<int32_t> type = PresetType(text)) {
    *effect.type = *type;
  }
  // The five buttons follow one another; other numbers press none.
  const int32_t type = *effect.type;
  if (type < 0 || type > 4 || effect.firstTypeButton < 1) return;
  Try([&] { Skin().SetButtonState(effect.firstTypeButton + type, "active", true); });
}

// ---------------------------------------------------------------- curves

std::string WriteEQString(const EQCurves& eq, int32_t listIndex) {
  std::string* preset = CurveOf(eq, listIndex);
  if (preset == nullptr) return {};
  *preset = eq.bands != nullptr ? MakeCurve(*eq.bands) : std::string();
  return *preset;
}

void ReadEQString(const EQCurves& eq, int32_t listIndex) {
  const std::string* preset = CurveOf(eq, listIndex);
  // No preset exists at that index: nothing to apply.
  if (preset == nullptr) return;
  // ClearEQ fills the curve and then calls back into this routine, which applies the filled curve.
  if (preset->empty()) {
    ClearEQ(eq, listIndex);
    return;
  }
  if (eq.bands == nullptr) return;
  std::vector<EQBand>& bands = *eq.bands;
  std::string rest = *preset;
  std::string valueText;
  // The loop stops at the band count or the vector's end, whichever comes first, and extra values
  // stay unread. Example: with "0$%$225$%$" and ten bands, band 1 takes 0 and bands 2 to 10 take
  // 225.
  for (int32_t band = 1; band <= eq.bandCount && size_t(band) < bands.size(); ++band) {
    // Without a separator left the band repeats the value text before it.
    if (const size_t end = rest.find(kCurveSeparator); end != std::string::npos) {
      valueText = rest.substr(0, end);
      // Three characters, the length of kCurveSeparator.
      rest.erase(0, end + 3);
    }
    EQBand& record = bands[size_t(band)];
    // A value off the sliders' scale is held to its nearer end, as a moved
    // slider is: the band, its slider and the engine then agree.
    if (const std::optional<double> value = Number(valueText)) record.value = SliderValue(*value);
    // A band without a slider (index below 1) still reaches the engine through send.
    if (record.elementIndex >= 1) {
      Try([&] { Skin().SetScrollerValueSilent(record.elementIndex, record.value); });
    }
    if (eq.send) Try([&] { eq.send(band, record.value); });
  }
}

void ClearEQ(const EQCurves& eq, int32_t listIndex) {
  std::string* preset = CurveOf(eq, listIndex);
  if (preset == nullptr) return;
  // Entries 0 to 2 take their built-in curve. User entries 3 to 7, or any entry on a screen
  // without built-ins, get bandCount values of 500.
  if (eq.builtIn != nullptr && listIndex < int32_t(eq.builtIn->size())) {
    *preset = (*eq.builtIn)[size_t(listIndex)];
  } else {
    *preset = FlatCurve(eq.bandCount);
  }
  ReadEQString(eq, listIndex);
}

}  // namespace effectpresets
}  // namespace korvan
