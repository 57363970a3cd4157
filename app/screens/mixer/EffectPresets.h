// What the two effect screens (the FX studio and the mixer) share: the
// equaliser band record, the table of effect preset strings, and the one
// codec of preset strings and equaliser curves. Each screen keeps only its
// table: which controls an effect has, its slot offset, its type member and
// first type button; its band count, curve table and band routine.
//
// An effect preset string holds each slider as a whole number of at least
// four digits, one blank between them, and for echo and reverb a blank and
// the type digit at position 16 ("0500 0300 0800 2"). The reader takes fixed
// positions (1, 6, 11, 16), so only values 0 to 9999 come back unchanged.
// A curve holds each band's value rounded halves to even, each followed by
// "$%$" ("500$%$500$%$...").
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvan {

// One equaliser band: its slider and its value on the sliders' 0 to 1000.
struct EQBand {
  int32_t elementIndex = -1;
  double value = 0.0;
};

namespace UniMatrix {
// The effect preset strings of both screens: slots 0 to 50 once made, none
// before. An effect's list entry e lives in slot e + the effect's offset
// (echo 1, reverb 16, power sweep 31, chorus 41).
extern std::vector<std::string> effectPresetStrings;
}  // namespace UniMatrix

namespace effectpresets {

inline constexpr int32_t kEchoSlots = 1;
inline constexpr int32_t kReverbSlots = 16;
inline constexpr int32_t kPowerSweepSlots = 31;
inline constexpr int32_t kChorusSlots = 41;
inline constexpr int32_t kPresetSlots = 51;  // slot 0 unused
inline constexpr int32_t kEQPresets = 8;     // hi, lo, band pass, user 1 to 5
inline constexpr const char* kCurveSeparator = "$%$";
inline constexpr double kSliderTop = 1000.0;  // the band sliders' scale is 0 to 1000

// One effect of a screen: its sliders in string order, its slot offset and,
// for echo and reverb, the screen's type member and its first type button
// (the five follow one another).
struct EffectControls {
  int32_t slotOffset = 0;
  std::vector<int32_t> sliders;
  int32_t* type = nullptr;
  int32_t firstTypeButton = -1;
};

// The built-in curves of entries 0 (hi pass), 1 (lo pass), 2 (band pass);
// the user entries 3 to 7 are flat.
using BuiltInCurves = std::array<const char*, 3>;
extern const BuiltInCurves kStudioCurves;  // 21 bands
extern const BuiltInCurves kMixerCurves;   // 10 bands

// A screen's equaliser: its bands (1 to N, slot 0 unused; none before its
// page was set up), its eight curves, its built-in curves and the routine
// that hands one band (1 to N, value on the sliders' scale) to the engine.
struct EQCurves {
  std::vector<EQBand>* bands = nullptr;
  std::array<std::string, kEQPresets>* presets = nullptr;
  int32_t bandCount = 0;
  const BuiltInCurves* builtIn = nullptr;
  std::function<void(int32_t band, double value)> send;
};

// ---- the text forms

// A slider value as a preset string holds it: at least four digits.
std::string FourDigits(int32_t value);
// The string of the values in order, with the type digit when given.
std::string FormatPreset(const std::vector<int32_t>& values, const int32_t* type);
// Field `field` (0-based, at position 1 + 5 x field): nothing when it is no
// number or lies past the end.
std::optional<double> PresetField(const std::string& text, int32_t field);
// The type digit at position 16; nothing when it is no number.
std::optional<int32_t> PresetType(const std::string& text);
// The curve of bands 1 to the end of `bands`.
std::string MakeCurve(const std::vector<EQBand>& bands);
// A band value held to the sliders' 0 to 1000.
double SliderValue(double value);
// A band value as the studio's engine takes it: 0 to 1, held to the ends.
double EngineShare(double value);
// Ten or 21 times "500$%$".
std::string FlatCurve(int32_t bands);
// A number as a setting, a field or the text table holds it, read in the C
// locale: decimal with optional sign and fraction; nothing for other text,
// "nan" or a value out of range.
std::optional<double> Number(const std::string& text);

// ---- slots of the shared table

// The slot, or null when the table lacks it.
std::string* PresetSlot(int32_t slot);

// ---- on the controls (through the shell's skin)

// Reads the effect's controls into slot listIndex + offset; the stored text,
// empty when there is no such slot.
std::string WriteString(const EffectControls& effect, int32_t listIndex);
// Applies slot listIndex + offset to the controls with their commands; an
// empty or missing slot applies 500 to every slider and type 0.
void ReadString(const EffectControls& effect, int32_t listIndex);

// The curve of the bands stored as preset listIndex; the stored text.
std::string WriteEQString(const EQCurves& eq, int32_t listIndex);
// Applies preset listIndex to the band sliders (silently) and the engine;
// an empty preset first becomes its built-in curve. A band value off the
// sliders' scale is held to its nearer end (0 or 1000); text that is no
// number keeps the band's value.
void ReadEQString(const EQCurves& eq, int32_t listIndex);
// Preset listIndex becomes its built-in curve and is applied.
void ClearEQ(const EQCurves& eq, int32_t listIndex);

}  // namespace effectpresets
}  // namespace korvan
