// What the two effect screens (the FX studio and the mixer) share: the
// equaliser band record and the table of effect preset strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvan {

// One equaliser band: its slider and its value on the sliders' 0 to 1000.
struct EQBand {
  int32_t elementIndex = -1;
  double value = 0.0;
};

namespace UniMatrix {
// The effect preset strings of both screens: slots 0 to 50 once the FX
// studio has made the table, none before. An effect's list entry e lives in
// slot e + the effect's offset (echo 1, reverb 16, power sweep 31, chorus 41).
extern std::vector<std::string> effectPresetStrings;
}  // namespace UniMatrix

}  // namespace korvan
