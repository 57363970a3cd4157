// The factory effect presets both effect screens share (the echo, reverb,
// power sweep and chorus strings behind the first entries of their preset
// lists) and the names of the studio's own lists. Each string holds the
// effect's sliders (0 to 1000) as four digits, one blank apart; echo and
// reverb end in their type (0 to 4).
#include <string>
#include <vector>

#include "skingen/Scenes.h"

namespace korvan::skingen {

std::vector<TextEntry> EffectPresetTexts() {
  // Time, feedback, volume, type.
  static constexpr const char* kEcho[] = {
      "0250 0300 0600 0", "0500 0300 0600 1", "0375 0450 0550 2", "0125 0200 0500 3",
      "0750 0250 0500 1", "0500 0600 0450 0", "0250 0700 0400 2", "1000 0200 0500 4",
      "0625 0400 0500 3", "0375 0800 0350 0"};
  // Predelay, time, volume, type.
  static constexpr const char* kReverb[] = {
      "0000 0250 0350 0", "0050 0450 0400 1", "0100 0650 0450 2", "0000 0850 0500 3",
      "0200 0550 0400 4", "0020 0150 0300 0", "0300 0750 0450 1", "0080 0950 0550 2",
      "0150 0350 0350 3", "0400 0900 0600 4"};
  // Cutoff, resonance, sweep direction, time.
  static constexpr const char* kSweep[] = {"0200 0700 0000 0500", "0800 0500 1000 0300",
                                           "0500 0900 0500 0750", "0100 0300 1000 1000",
                                           "0650 0800 0000 0150"};
  // Speed, drive (the mixer's chorus volume).
  static constexpr const char* kChorus[] = {"0150 0400", "0350 0500", "0600 0450", "0850 0600",
                                            "0080 0700"};
  static constexpr const char* kSweepNames[][2] = {{"Slow rise", "Langsam auf"},
                                                   {"Quick fall", "Schnell ab"},
                                                   {"Wah", "Wah"},
                                                   {"Long rise", "Lang auf"},
                                                   {"Flutter", "Flattern"}};
  static constexpr const char* kAllNames[][2] = {
      {"Clean", "Sauber"},      {"Warm room", "Warmer Raum"}, {"Big hall", "Große Halle"},
      {"Slapback", "Slapback"}, {"Dub echo", "Dub-Echo"},     {"Wide chorus", "Breiter Chorus"},
      {"Telephone", "Telefon"}, {"Radio", "Radio"},           {"Sweep", "Sweep"},
      {"Robot", "Roboter"}};
  std::vector<TextEntry> texts;
  for (int n = 1; n <= 10; ++n) {
    const std::string number = std::to_string(n);
    texts.push_back({"T_E_SET" + number, kEcho[n - 1], ""});
    texts.push_back({"T_R_SET" + number, kReverb[n - 1], ""});
    texts.push_back({"T_A_PRESET" + number, kAllNames[n - 1][0], kAllNames[n - 1][1]});
  }
  for (int n = 1; n <= 5; ++n) {
    const std::string number = std::to_string(n);
    texts.push_back({"T_P_SET" + number, kSweep[n - 1], ""});
    texts.push_back({"T_C_SET" + number, kChorus[n - 1], ""});
    texts.push_back({"T_P_PRESET" + number, kSweepNames[n - 1][0], kSweepNames[n - 1][1]});
  }
  return texts;
}

}  // namespace korvan::skingen
