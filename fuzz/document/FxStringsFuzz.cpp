// Arbitrary text as an effect preset string and as an equaliser curve: the
// fields and the type read from fixed places, numbers that are none refused,
// and a curve applied to 21 bands without sliders sends each band once, a
// value from the text held to the sliders' 0 to 1000, or the band's old one.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screens/mixer/EffectPresets.h"

namespace fx = korvan::effectpresets;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (int field = 0; field < 5; ++field) {
    if (const auto value = fx::PresetField(text, field); value && !std::isfinite(*value))
      std::abort();
  }
  if (const auto number = fx::Number(text); number && !std::isfinite(*number)) std::abort();
  (void)fx::PresetType(text);

  std::vector<korvan::EQBand> bands(22);
  for (auto& band : bands) band.value = 500.0;
  std::array<std::string, fx::kEQPresets> presets{};
  presets[4] = text;
  int sent = 0;
  const fx::EQCurves curves{&bands, &presets, 21, &fx::kStudioCurves,
                            [&](int32_t band, double value) {
                              if (band < 1 || band > 21 || !(value >= 0.0 && value <= 1000.0))
                                std::abort();
                              ++sent;
                            }};
  fx::ReadEQString(curves, 4);
  if (sent != 21) std::abort();
  // What the bands hold writes a curve that reads back to the same values.
  const std::string curve = fx::WriteEQString(curves, 4);
  std::vector<korvan::EQBand> copy = bands;
  fx::ReadEQString(curves, 4);
  // The curve holds each band rounded halves to even (the default rounding).
  for (size_t band = 1; band < bands.size(); ++band) {
    if (bands[band].value != std::nearbyint(copy[band].value)) std::abort();
  }
  (void)curve;
  return 0;
}
