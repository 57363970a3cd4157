// The bundled library: the names the program and the demo rely on, sounds
// that are not silent, not clipped and not copies of each other, and files
// the engine reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "samplegen/SampleSynth.h"
#include "sound/WaveFile.h"
#include "testsupport/TempDir.h"

using korvan::samplegen::Library;
using korvan::samplegen::ProgramTones;

TEST(SampleGen, LibraryHoldsTheNamedSoundsEachDistinctAndAudible) {
  const auto library = Library();
  std::set<std::string> names;
  std::set<std::vector<int16_t>> bodies;
  for (const auto& s : library) {
    SCOPED_TRACE(s.name);
    names.insert(s.folder + "/" + s.name);
    bodies.insert(s.frames);
    int peak = 0;
    for (int16_t v : s.frames) peak = std::max(peak, std::abs(int{v}));
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32767);
  }
  EXPECT_EQ(bodies.size(), library.size());
  for (int i = 1; i <= 16; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Drums/snare %02d", i);
    EXPECT_TRUE(names.count(name)) << name;
  }
  EXPECT_TRUE(names.count("Pads/holow 01"));
  EXPECT_TRUE(names.count("Bass/bass 01"));
}

TEST(SampleGen, WritesFilesTheEngineReads) {
  testsupport::TempDir dir("samplegen");
  const int n = korvan::samplegen::WriteAll(dir.Path(), dir / "Prog/Main");
  EXPECT_EQ(n, static_cast<int>(Library().size() + ProgramTones().size()));
  vandrel::WaveFile snare, tone;
  ASSERT_TRUE(snare.Open(dir / "Prog/Samples/Drums/snare 07.wav"));
  EXPECT_EQ(snare.GetLength(), static_cast<int32_t>(0.3 * 44100));
  ASSERT_TRUE(tone.Open(dir / "Prog/Main/TonA.Wav"));
  EXPECT_EQ(tone.GetLength(), 44100);
  EXPECT_TRUE(vandrel::WaveFile().Open(dir / "Prog/Main/metro.wav"));
  EXPECT_TRUE(vandrel::WaveFile().Open(dir / "Prog/Main/counter.wav"));
}
