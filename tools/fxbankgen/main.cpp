// Writes the effects studio's ten factory all-effects presets (presets 1 to
// 10 of the bank; 0 and the user presets 11 to 20 stay empty) to the file
// named on the command line.
#include <cstdio>
#include <string>

#include "screens/mixer/FxPresetBank.h"

namespace {

using korvan::fxbank::At;
using korvan::fxbank::Bank;

// One factory preset: the five list entries, the EQ curve's 21 bands, the
// sliders (cutoff, resonance, sweep direction, sweep time, drive, chorus
// speed, chorus drive, echo time, feedback, volume), the echo type, the
// reverb's predelay, time, volume and type, the five intervals, tune and
// tempo, and the eight switches (EQ, sweep, drive, chorus, echo, reverb,
// harmonizer, time and tune).
struct Preset {
  int lists[5];
  int bands[21];
  int sliders[10];
  int echoType;
  int reverb[3];
  int reverbType;
  bool intervals[5];
  int tune;
  int tempo;
  bool switches[8];
};

constexpr Preset kPresets[10] = {
    // Clean: every effect off.
    {{3, 0, 0, 0, 0},
     {500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
      500, 500, 500, 500, 500, 500, 500, 500, 500, 500},
     {500, 500, 500, 500, 0, 500, 500, 500, 300, 500},
     0,
     {0, 300, 300},
     0,
     {},
     0,
     140,
     {}},
    // Warm room: a little low lift and a short reverb.
    {{3, 0, 0, 0, 0},
     {600, 600, 580, 560, 540, 520, 500, 500, 500, 500, 500,
      500, 500, 500, 500, 480, 460, 450, 440, 430, 420},
     {500, 500, 500, 500, 0, 500, 500, 500, 300, 500},
     0,
     {40, 350, 400},
     1,
     {},
     0,
     140,
     {true, false, false, false, false, true, false, false}},
    // Big hall: long reverb.
    {{3, 0, 0, 0, 3},
     {500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
      500, 500, 500, 500, 500, 500, 500, 500, 500, 500},
     {500, 500, 500, 500, 0, 500, 500, 500, 300, 500},
     0,
     {150, 900, 600},
     3,
     {},
     0,
     140,
     {false, false, false, false, false, true, false, false}},
    // Slapback: one short echo.
    {{3, 0, 0, 3, 0},
     {500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
      500, 500, 500, 500, 500, 500, 500, 500, 500, 500},
     {500, 500, 500, 500, 0, 500, 500, 125, 100, 600},
     2,
     {0, 300, 300},
     0,
     {},
     0,
     140,
     {false, false, false, false, true, false, false, false}},
    // Dub echo: long repeats, darker, with some room.
    {{3, 0, 0, 5, 1},
     {500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
      500, 500, 500, 500, 500, 500, 500, 500, 500, 500},
     {500, 500, 500, 500, 0, 500, 500, 750, 650, 550},
     0,
     {50, 450, 300},
     1,
     {},
     0,
     140,
     {false, false, false, false, true, true, false, false}},
    // Wide chorus.
    {{3, 0, 2, 0, 0},
     {500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
      500, 500, 500, 500, 500, 500, 500, 500, 500, 500},
     {500, 500, 500, 500, 0, 600, 450, 500, 300, 500},
     0,
     {0, 300, 300},
     0,
     {},
     0,
     140,
     {false, false, false, true, false, false, false, false}},
    // Telephone: band pass and a little drive.
    {{2, 0, 0, 0, 0},
     {0,   0,   100, 250, 400, 500, 500, 500, 500, 500, 500,
      500, 500, 500, 500, 500, 400, 250, 100, 0,   0},
     {500, 500, 500, 500, 350, 500, 500, 500, 300, 500},
     0,
     {0, 300, 300},
     0,
     {},
     0,
     140,
     {true, false, true, false, false, false, false, false}},
    // Radio: lo pass, a touch of drive and room.
    {{1, 0, 0, 0, 5},
     {500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
      500, 500, 500, 500, 500, 400, 250, 100, 0,   0},
     {500, 500, 500, 500, 200, 500, 500, 500, 300, 500},
     0,
     {20, 150, 250},
     0,
     {},
     0,
     140,
     {true, false, true, false, false, true, false, false}},
    // Sweep: the power sweep rising.
    {{3, 2, 0, 0, 0},
     {500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
      500, 500, 500, 500, 500, 500, 500, 500, 500, 500},
     {500, 900, 500, 750, 0, 500, 500, 500, 300, 500},
     0,
     {0, 300, 300},
     0,
     {},
     0,
     140,
     {false, true, false, false, false, false, false, false}},
    // Robot: the harmonizer a fifth and an octave up, a step lower in tune.
    {{3, 0, 0, 0, 0},
     {500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
      500, 500, 500, 500, 500, 500, 500, 500, 500, 500},
     {500, 500, 500, 500, 0, 500, 500, 500, 300, 500},
     0,
     {0, 300, 300},
     0,
     {true, true, false, false, false},
     -2,
     140,
     {false, false, false, false, false, false, true, true}},
};

std::string Curve(const int (&bands)[21]) {
  std::string text;
  for (int value : bands) text += std::to_string(value) + "$%$";
  return text;
}

const char* State(bool on) { return on ? "active" : "passive"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvan_fxbankgen AllFXPresets.bin\n");
    return 2;
  }
  Bank bank;
  for (int n = 0; n < 10; ++n) {
    const Preset& p = kPresets[n];
    const int preset = n + 1;
    const auto put = [&](int field, std::string text) {
      bank[At(preset, field)] = std::move(text);
    };
    for (int i = 0; i < 5; ++i) put(32 + i, std::to_string(p.lists[i]));
    put(1, Curve(p.bands));
    for (int i = 0; i < 10; ++i) put(2 + i, std::to_string(p.sliders[i]));
    put(12, std::to_string(p.echoType));
    for (int i = 0; i < 3; ++i) put(13 + i, std::to_string(p.reverb[i]));
    put(16, std::to_string(p.reverbType));
    for (int i = 0; i < 5; ++i) put(17 + i, State(p.intervals[i]));
    put(22, std::to_string(p.tune));
    put(23, std::to_string(p.tempo));
    for (int i = 0; i < 8; ++i) put(24 + i, State(p.switches[i]));
  }
  if (!korvan::fxbank::Save(argv[1], bank)) {
    std::fprintf(stderr, "korvan_fxbankgen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
