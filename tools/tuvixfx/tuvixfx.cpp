// tuvixfx: a recorded voice through one of the voice effects.
//
//   tuvixfx IN.wav FX OUT.wav [--play SECONDS] [--library PATH]
//   tuvixfx --vowel PREFIX [--library PATH]
//
// FX is a number (0-8) or a name (None, RoboVoice, HiQ, Phone, Gramophone,
// BigChoir, Zeus, DanceHall, Megaphone). --play loops the voice through the
// effect on the sound output for SECONDS first. --vowel writes a synthetic
// vowel to PREFIX.wav and its eight effect versions to PREFIX-<FX>.wav.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "voicefx/TuvixDSP.h"
#include "zvac/ZvLibrary.h"

namespace {

// The index is the effect number, in the order of the usage text, so kNames[effect] names what
// ParseFx returned.
const char* const kNames[] = {"None",     "RoboVoice", "HiQ",       "Phone",    "Gramophone",
                              "BigChoir", "Zeus",      "DanceHall", "Megaphone"};

struct Routines {
  zvac::BoundLibrary library;
  zvac::BoundRoutine<void(int32_t)> selectFx{"SelectFX"};
  zvac::BoundRoutine<void(const char*)> loadWav{"LoadWAV"};
  zvac::BoundRoutine<void(const char*)> saveWav{"SaveWAV"};
  zvac::BoundRoutine<void()> stopSound{"StopSound"};
  zvac::BoundRoutine<void()> startSound{"StartSound"};
  zvac::BoundRoutine<void()> releaseModule{"ReleaseModule"};
  explicit Routines(const std::string& path) : library(path) {}
  // Answers true only when all six routines resolve; && stops at the first that does not.
  bool Bind() {
    return selectFx.Get(library) && loadWav.Get(library) && saveWav.Get(library) &&
           stopSound.Get(library) && startSound.Get(library) && releaseModule.Get(library);
  }
};

// Matches the exact name or the decimal digit, so "Phone" and "3" both give 3; anything else,
// including "phone", gives -1.
int ParseFx(const std::string& text) {
  for (int i = 0; i <= 8; ++i)
    if (text == kNames[i] || text == std::to_string(i)) return i;
  return -1;
}

void Put16(std::FILE* f, uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, uint32_t v) {
  Put16(f, static_cast<uint16_t>(v));
  Put16(f, static_cast<uint16_t>(v >> 16));
}

// Two seconds of an "ah": harmonics of a gliding 120 Hz voice weighted by
// three formant bumps.
bool WriteVowel(const std::string& path) {
  const int rate = 44100;
  // Two seconds of mono samples: 88200, so the data chunk holds 176400 bytes.
  const int count = 2 * rate;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fwrite("RIFF", 1, 4, f);
  Put32(f, 36 + count * 2);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);
  Put16(f, 1);
  Put32(f, rate);
  // Mono 16-bit: the byte rate is rate * 2 and each block is 2 bytes.
  Put32(f, rate * 2);
  Put16(f, 2);
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, count * 2);
  // Each formant is {centre Hz, width Hz}.
  const double formants[3][2] = {{700, 130}, {1220, 70}, {2600, 160}};
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The fundamental glides between 105 and 135 Hz, one cycle every two seconds.
    const double f0 = 120.0 + 15.0 * std::sin(2.0 * M_PI * 0.5 * t);
    // Phase is accumulated rather than computed from t, so the changing pitch stays continuous.
    phase += 2.0 * M_PI * f0 / rate;
    double x = 0.0;
    // Harmonics stop below 5000 Hz: at 120 Hz that is 41 of them.
    for (int h = 1; f0 * h < 5000.0; ++h) {
      double weight = 0.0;
      for (const auto& formant : formants) {
        // Gaussian weight by distance from each formant: harmonic 6 at 120 Hz is 720 Hz, d =
        // 20/130, weight about 0.98 from the first formant.
        const double d = (f0 * h - formant[0]) / formant[1];
        weight += std::exp(-d * d);
      }
      x += weight * std::sin(h * phase) / std::sqrt(h);
    }
    // 50 ms fade-in and fade-out; at t = 0.025 s the envelope is 0.5.
    const double envelope = std::min({1.0, t * 20.0, (2.0 - t) * 20.0});
    Put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(6000.0 * envelope * x))));
  }
  // A failed close counts as a failed write.
  return std::fclose(f) == 0;
}

bool Exists(const std::string& path) {
  struct stat st {};
  // A file no larger than a bare 44-byte header does not count as written.
  return stat(path.c_str(), &st) == 0 && st.st_size > 44;
}

int Usage() {
  std::fprintf(stderr,
               "usage: tuvixfx IN.wav FX OUT.wav [--play SECONDS] [--library PATH]\n"
               "       tuvixfx --vowel PREFIX [--library PATH]\n"
               "FX: 0-8 or None, RoboVoice, HiQ, Phone, Gramophone, BigChoir, Zeus, "
               "DanceHall, Megaphone\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> plain;
  std::string library = TUVIXDSP_PATH;
  std::string vowel;
  double playSeconds = 0.0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option given without its value falls to the "--" branch below and prints the usage.
    if (a == "--library" && i + 1 < argc) {
      library = argv[++i];
    } else if (a == "--vowel" && i + 1 < argc) {
      vowel = argv[++i];
    } else if (a == "--play" && i + 1 < argc) {
      char* end = nullptr;
      playSeconds = std::strtod(argv[++i], &end);
      // The whole argument must parse, and NaN fails the range check because every comparison with
      // it is false.
      if (*end != '\0' || !(playSeconds >= 0.0 && playSeconds <= 3600.0)) return Usage();
    } else if (a.rfind("--", 0) == 0) {
      return Usage();
    } else {
      plain.push_back(a);
    }
  }
  // Vowel mode takes no plain arguments; otherwise exactly IN, FX and OUT.
  if (vowel.empty() ? plain.size() != 3 : !plain.empty()) return Usage();

  Routines fx(library);
  if (!fx.Bind()) {
    std::fprintf(stderr, "tuvixfx: cannot bind %s%s%s\n", library.c_str(),
                 fx.library.Error().empty() ? "" : ": ", fx.library.Error().c_str());
    return 1;
  }

  int failed = 0;
  auto run = [&](const std::string& in, int effect, const std::string& out, double seconds) {
    // The old output is removed first, so Exists below sees only what this run wrote.
    std::remove(out.c_str());
    // Load, select, optional playing, then save: the effect chosen applies to the saved file.
    fx.loadWav.Get(fx.library)(in.c_str());
    fx.selectFx.Get(fx.library)(effect);
    if (seconds > 0.0) {
      std::printf("playing %s through %s for %g s\n", in.c_str(), kNames[effect], seconds);
      fx.startSound.Get(fx.library)();
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      fx.stopSound.Get(fx.library)();
    }
    fx.saveWav.Get(fx.library)(out.c_str());
    // A missing output is counted and the loop goes on, so vowel mode still tries every effect.
    if (Exists(out)) {
      std::printf("%s: %s\n", kNames[effect], out.c_str());
    } else {
      std::fprintf(stderr, "tuvixfx: %s was not written\n", out.c_str());
      ++failed;
    }
  };

  if (!vowel.empty()) {
    const std::string in = vowel + ".wav";
    if (!WriteVowel(in)) {
      std::fprintf(stderr, "tuvixfx: cannot write %s\n", in.c_str());
      return 1;
    }
    // Effect 0, None, is skipped: eight files.
    for (int effect = 1; effect <= 8; ++effect)
      run(in, effect, vowel + "-" + kNames[effect] + ".wav", 0.0);
  } else {
    const int effect = ParseFx(plain[1]);
    if (effect < 0) return Usage();
    run(plain[0], effect, plain[2], playSeconds);
  }
  // Called once, after all runs, whether or not any failed.
  fx.releaseModule.Get(fx.library)();
  // Exit 1 when any output was not written.
  return failed == 0 ? 0 : 1;
}
