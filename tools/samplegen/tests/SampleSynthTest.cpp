// The bundled library: the names the program and the demo rely on, sounds
// that are not silent, not clipped and not copies of each other, and files
// the engine reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "media/catalogue/SampleCatalogue.h"
#include "samplegen/PxdLibrary.h"
#include "samplegen/SampleSynth.h"
#include "sound/PxdSampleSource.h"
#include "sound/WaveFile.h"
#include "testsupport/Files.h"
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
  // The generators' default sounds come last.
  ASSERT_GE(library.size(), 2u);
  EXPECT_EQ(library[library.size() - 2].name, "acid 001");
  EXPECT_EQ(library.back().name, "bass 001");
}

TEST(SampleGen, WritesFilesTheEngineReads) {
  testsupport::TempDir dir("samplegen");
  const int n = korvan::samplegen::WriteAll(dir.Path(), dir / "Prog/Main");
  // Each sound, the tones, the sample block file and its catalogue.
  EXPECT_EQ(n, static_cast<int>(Library().size() + ProgramTones().size() + 2));
  vandrel::WaveFile snare, tone;
  ASSERT_TRUE(snare.Open(dir / "Prog/Samples/Drums/snare 07.wav"));
  EXPECT_EQ(snare.GetLength(), static_cast<int32_t>(0.3 * 44100));
  ASSERT_TRUE(tone.Open(dir / "Prog/Main/TonA.Wav"));
  EXPECT_EQ(tone.GetLength(), 44100);
  EXPECT_TRUE(vandrel::WaveFile().Open(dir / "Prog/Main/metro.wav"));
  EXPECT_TRUE(vandrel::WaveFile().Open(dir / "Prog/Main/counter.wav"));
}

// The catalogue in its layout (header up to "[SAMPLES]", twelve items a
// sound, CR LF), read back by the program's catalogue, its records pointing
// at blocks the engine's decoder turns back into the sound.
TEST(SampleGen, PacksTheLibraryIntoABlockFileWithItsCatalogue) {
  testsupport::TempDir dir("samplegen-pxd");
  const auto library = Library();
  const auto entries = korvan::samplegen::WritePxdLibrary(dir / "PXD", library);
  ASSERT_EQ(entries.size(), library.size());
  const std::string inf = testsupport::ReadFile(dir / "PXD/Korvand.inf");
  size_t lines = 0;
  for (size_t start = 0; start < inf.size(); ++lines) {
    const size_t end = inf.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
    ASSERT_EQ(inf.substr(start, end - start).find('\n'), std::string::npos);
    start = end + 2;
  }
  ASSERT_EQ(lines, 2 + 12 * library.size());

  korvan::SampleCatalogue catalogue;
  catalogue.ReadCatalogueFile(dir / "PXD/Korvand.inf");
  EXPECT_EQ(catalogue.infHeader,
            (std::vector<std::string>{"Korvan sample catalogue", "[SAMPLES]"}));
  ASSERT_EQ(catalogue.recordCount, static_cast<int32_t>(library.size()));
  for (size_t i = 1; i <= library.size(); ++i)
    EXPECT_GE(catalogue.sampleRecords[i].sampleLength, 4.0f)
        << catalogue.sampleRecords[i].sampleName << ": even a drum hit lasts a bar";
  for (const char* name : {"snare 07", "holow 01", "bass 01"}) {
    SCOPED_TRACE(name);
    const auto& records = catalogue.sampleRecords;
    const auto record = std::find_if(records.begin() + 1, records.end(),
                                     [&](const auto& r) { return r.sampleName == name; });
    ASSERT_NE(record, records.end());
    const auto sound =
        std::find_if(library.begin(), library.end(), [&](const auto& s) { return s.name == name; });
    const int32_t offset = record->pxdOffset, bytes = record->pxdLength;
    EXPECT_EQ(record->rawName, name);
    EXPECT_EQ(record->group, korvan::samplegen::CatalogueGroup(*sound));
    EXPECT_EQ(record->wavePath, "");  // the data lie in the block file

    vandrel::PxdSampleSource source;
    const std::string block = dir / "PXD/Sounds.pxD";
    ASSERT_GE(vandrel::PxdFileTable::OpenPxdFile(block), 0);
    source.OnFileName(block.c_str());
    source.SetBlocks(offset, bytes, 0, 0);
    source.Load(static_cast<int32_t>(sound->frames.size() * 2));
    ASSERT_EQ(source.GetLength(), static_cast<int32_t>(sound->frames.size()));
    const int16_t* data = source.GetData();
    double error = 0, power = 0;
    for (size_t k = 0; k < sound->frames.size(); ++k) {
      const double d = double(data[k]) - sound->frames[k];
      error += d * d;
      power += double(sound->frames[k]) * sound->frames[k];
    }
    EXPECT_LT(error, power * 1e-3);  // within 30 dB of the original
  }
  vandrel::PxdFileTable::CloseAll();
}
