/*
 * Tests the sample registry. It issues numbered temporary file names, refuses files it did not
 * create, and shares each loaded wave through counted CSampleRef handles. A temporary file is
 * deleted once its last holder lets go. IndexForFileName or IndexForOpenFile finds an item and
 * ItemAt returns it. Destroying a registry removes its temporary files, which the tests check
 * after their closing braces, and the last test shows the same for the probe library's registry
 * across dlopen and dlclose.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "WaveSupport.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "waveeditor/display/WaveImage.h"
#include "waveeditor/document/MemoryStream.h"
#include "waveeditor/document/SampleRegistry.h"
#include "waveeditor/document/WaveDocument.h"

namespace waveeditor {
namespace {

using namespace waveeditor::test;

TEST(SampleRegistry, NamesTemporaryFilesUpwards) {
  testsupport::TempDir dir("waveeditor");
  const std::string folder = dir.Path() + "/t\\";  // written with a backslash
  std::vector<std::string> names;
  {
    CSampleRegistry registry;
    registry.SetTemporaryNames(folder, "WEtemp", ".tmp");
    EXPECT_EQ(registry.NextTemporaryName(),
              folder + "WEtemp000.tmp");  // the folder does not exist yet
    // The t folder is still missing, so no file is made for this name; writing keep creates the
    // folder, and the names issued after it are created on disk.
    EXPECT_FALSE(testsupport::Exists(dir / "t/WEtemp000.tmp"));
    testsupport::WriteFile(dir / "t/keep", "");
    // The counter runs 1 to 1000 here, so the last name widens to four digits.
    for (int i = 1; i <= 1000; ++i) names.push_back(registry.NextTemporaryName());
    EXPECT_EQ(names.front(), folder + "WEtemp001.tmp");
    EXPECT_EQ(names.back(), folder + "WEtemp1000.tmp");  // the 1001st
    EXPECT_TRUE(testsupport::Exists(dir / "t/WEtemp1000.tmp"));
    EXPECT_TRUE(registry.IsTemporaryName(names[5]));
    EXPECT_FALSE(registry.IsTemporaryName(folder + "WEtemp000.tmp"));  // never created
    // Names issued before a change of names are still its own.
    registry.SetTemporaryNames(dir.Folder(), "other", ".wav");
    // The counter carries on across name sets, so the new prefix starts at 1001.
    EXPECT_EQ(registry.NextTemporaryName(), dir / "other1001.wav");
    EXPECT_TRUE(registry.IsTemporaryName(names[5]));
    // 1002 counts every name issued: 000, the thousand from the loop and other1001.
    EXPECT_EQ(registry.GetIssuedCount(), 1002);
  }
  // Unloading deletes what it created, under any names.
  for (const std::string& path :
       {dir / "t/WEtemp001.tmp", dir / "t/WEtemp1000.tmp", dir / "other1001.wav"})
    EXPECT_FALSE(testsupport::Exists(path)) << path;
  // Destruction removed only the registry's own files; keep, written by the test, survives.
  EXPECT_TRUE(testsupport::Exists(dir / "t/keep"));
}

TEST(SampleRegistry, NeverTakesOverAFileOfAnyoneElse) {
  testsupport::TempDir dir("waveeditor");
  testsupport::WriteFile(dir / "tempWav_001.wav", "user");
  testsupport::WriteFile(dir / "TEMPWAV_002.WAV", "user");  // found whatever its letter case
  {
    CSampleRegistry registry;
    registry.SetTemporaryNames(dir.Folder(), "tempWav_", ".wav");
    EXPECT_EQ(registry.NextTemporaryName(), dir / "tempWav_000.wav");
    // 001 and 002 already exist, the second in other letter case, so the registry skips to 003.
    EXPECT_EQ(registry.NextTemporaryName(), dir / "tempWav_003.wav");
    EXPECT_FALSE(registry.IsTemporaryName(dir / "tempWav_001.wav"));
    // A file the registry did not create is neither its temporary name nor deletable through it.
    EXPECT_FALSE(registry.DeleteTemporaryFile(dir / "tempWav_001.wav"));

    // A user's wave loaded and released stays on disk.
    WriteWav(dir / "user.wav", Ramp(100));
    const int32_t index = registry.IndexForFileName(dir / "user.wav");
    ASSERT_EQ(index, 0);
    { CSampleRef ref(registry.ItemAt(index)); }
    EXPECT_FALSE(registry.ItemAt(index)->IsLoaded());
    EXPECT_TRUE(testsupport::Exists(dir / "user.wav"));

    // A name issued and never used can go at once.
    EXPECT_TRUE(registry.DeleteTemporaryFile(dir / "tempWav_000.wav"));
    EXPECT_FALSE(testsupport::Exists(dir / "tempWav_000.wav"));
  }
  EXPECT_EQ(testsupport::ReadFile(dir / "tempWav_001.wav"), "user");
  EXPECT_EQ(testsupport::ReadFile(dir / "TEMPWAV_002.WAV"), "user");
  // Only 003, which the registry created, is gone; the user's files keep their content.
  EXPECT_FALSE(testsupport::Exists(dir / "tempWav_003.wav"));
}

TEST(SampleRegistry, LoadsANameOnceAndLetsATemporaryWaveGoWithItsLastUser) {
  testsupport::TempDir dir("waveeditor");
  CSampleRegistry registry;
  registry.SetTemporaryNames(dir.Folder(), "tempWav_", ".wav");
  // A name loaded twice is read once: the second ask does not see the file.
  const std::string user = WriteWav(dir / "user.wav", Ramp(300, 5));
  // Removing the file between the two lookups shows the second is answered from the loaded item,
  // once mapped and once read.
  for (bool mapped : {true, false}) {
    registry.SetMemoryMapped(mapped);
    const int32_t index = registry.IndexForFileName(user);
    ASSERT_GE(index, 0);
    std::filesystem::remove(user);
    EXPECT_EQ(registry.IndexForFileName(user), index);
    EXPECT_EQ(registry.ItemAt(index)->GetSamples()[0], 5);
    { CSampleRef drop(registry.ItemAt(index)); }  // gone from the pool: the next ask reads again
    WriteWav(user, Ramp(300, 5));
  }
  // Each round made its own item, so there are two for one name.
  EXPECT_EQ(registry.GetItemCount(), 2);

  const std::string temporary = registry.NextTemporaryName();
  // Ramp(1000, -500) in two channels gives 500 frames.
  WriteWav(temporary, Ramp(1000, -500), 2);  // as a render would
  const int32_t index = registry.IndexForFileName(temporary);
  ASSERT_GE(index, 0);
  CSampleItem* item = registry.ItemAt(index);
  EXPECT_EQ(item->GetFrames(), 500);
  EXPECT_TRUE(item->IsStereo());
  {
    CWaveDocument document, clipboard, snapshot;
    document.Append({0, 500, 0, CSampleRef(item)});
    clipboard.Append(document.SegmentAt(0));
    snapshot.CopyFrom(document);
    // The temporary handle passed to Append is gone, so three remain: the document's, the
    // clipboard's and the snapshot's.
    EXPECT_EQ(item->GetRefCount(), 3);
    document.Clear();
    clipboard.Erase(0);
    // The snapshot still holds the wave, so its file and data stay.
    EXPECT_TRUE(testsupport::Exists(temporary));
    EXPECT_TRUE(item->IsLoaded());
  }
  // The snapshot was the last holder, so its destruction deleted the file, unloaded the data and
  // made the registry and its pool forget the name.
  EXPECT_FALSE(testsupport::Exists(temporary));
  EXPECT_FALSE(item->IsLoaded());
  EXPECT_FALSE(registry.IsTemporaryName(temporary));
  EXPECT_FALSE(registry.GetPool().Exists(temporary));
  EXPECT_EQ(registry.IndexForFileName(temporary), -1);
}

TEST(SampleRegistry, AFileReplacedOnDiskIsLoadedAnew) {
  testsupport::TempDir dir("waveeditor");
  CSampleRegistry registry;
  for (bool mapped : {true, false}) {
    registry.SetMemoryMapped(mapped);
    const std::string name = dir / (mapped ? "mapped.wav" : "read.wav");
    const int32_t first = registry.IndexForFileName(WriteWav(name, Ramp(300, 5)));
    ASSERT_GE(first, 0);
    CSampleRef held(registry.ItemAt(first));
    // While the file is unchanged, the loaded item is returned.
    EXPECT_EQ(registry.IndexForFileName(name), first);  // unchanged: the same item

    // Saved over as the control saves: a new file renamed over the old one.
    const std::string beside = name + ".new";
    WriteWav(beside, Ramp(200, 77), 2);
    std::filesystem::rename(beside, name);
    // After the rename the same name gives a new index.
    const int32_t second = registry.IndexForFileName(name);
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first);
    CSampleItem* fresh = registry.ItemAt(second);
    // 200 samples in two channels make 100 frames, starting at 77.
    EXPECT_EQ(fresh->GetFrames(), 100);
    EXPECT_TRUE(fresh->IsStereo());
    EXPECT_EQ(fresh->GetSamples()[0], 77);
    EXPECT_EQ(registry.IndexForFileName(name), second);
    // Whoever held the old wave keeps it whole.
    EXPECT_EQ(held->GetFrames(), 300);
    EXPECT_EQ(held->GetSamples()[299], 304);
    held = CSampleRef();
    EXPECT_TRUE(fresh->IsLoaded());
    // Releasing the old item leaves the new one loaded and still found by name.
    EXPECT_EQ(registry.IndexForFileName(name), second);
  }
}

TEST(SampleRegistry, InMemoryWavesAreLoadedByTheirName) {
  CSampleRegistry registry;
  CMemoryStream silence;
  silence.SetName("Ram:\\SilenceStereo");
  // 44 header bytes plus 176400 bytes of 16-bit stereo make 176400 / 4 = 44100 frames.
  ASSERT_TRUE(silence.Reserve(44 + 176400));
  ASSERT_TRUE(WriteWaveHeader(silence, 176400, 2, 44100, 16));
  const std::vector<char> zeros(176400, 0);
  silence.Write(zeros.data(), 176400);
  silence.Seek(0);
  // The stream's name is the key, so both stream loads and the name lookup give 0.
  EXPECT_EQ(registry.IndexForOpenFile(silence), 0);
  EXPECT_EQ(registry.IndexForOpenFile(silence), 0);
  EXPECT_EQ(registry.IndexForFileName("Ram:\\SilenceStereo"), 0);
  EXPECT_EQ(registry.ItemAt(0)->GetFrames(), 44100);
  // A name never loaded has no item.
  EXPECT_EQ(registry.IndexForFileName("Ram:\\SilenceMono"), -1);
}

// The rows a step passes, counted the slow way.
std::vector<uint32_t> CountSteps(const std::vector<int16_t>& v, int channels, int channel,
                                 int64_t first, int64_t end, int32_t bins) {
  std::vector<uint32_t> h(static_cast<size_t>(bins), 0);
  // d is half the bins, and a sample v lands on row d - floor(v x d / 32768): with 100 bins, 0 is
  // row 50, 32767 row 1, and -32768 row 100, one past the last.
  const int64_t d = bins / 2;
  const auto level = [&](int64_t k) {
    const int64_t x = v[static_cast<size_t>(k * channels + channel)] * d;
    // Truncating positives and rounding negatives away from zero both give floor; for -1 with d
    // 50, x = -50 gives -1, so the row is 51.
    return d - (x >= 0 ? x / 32768 : -((-x + 32767) / 32768));
  };
  const int64_t frames = static_cast<int64_t>(v.size()) / channels;
  // A step joins frame k to k+1 and stops at the end bound or the last frame, so 1500 frames give
  // 1499 steps.
  for (int64_t k = first; k < end && k + 1 < frames; ++k) {
    const int64_t p = level(k), q = level(k + 1);
    // A rise p to q counts p..q-1 and a fall counts q+1..p, so each step counts its start row but
    // not its end row; a flat step counts only its row.
    const int64_t lo = p < q ? p : p > q ? q + 1 : p;
    const int64_t hi = p < q ? q - 1 : p;
    for (int64_t row = lo; row <= hi; ++row)
      if (row < bins) ++h[static_cast<size_t>(row)];
  }
  return h;
}

TEST(SampleItem, BlockHistogramsCountEveryStepOnce) {
  testsupport::TempDir dir("waveeditor");
  std::mt19937 random(46);
  std::uniform_int_distribution<int> value(-32768, 32767);
  std::vector<int16_t> stereo(2 * 2500);
  for (int16_t& s : stereo) s = static_cast<int16_t>(value(random));
  // Channel 0 steps from -32768 to 32767 first, crossing every row.
  stereo[0] = -32768;
  stereo[2] = 32767;
  CSampleRegistry registry;
  const int32_t index = registry.IndexForFileName(WriteWav(dir / "noise.wav", stereo, 2));
  CSampleItem* item = registry.ItemAt(index);
  for (int32_t bins : {7, 100, 301}) {
    ASSERT_TRUE(item->BuildHistograms(bins));
    // 2500 frames in blocks of 1024 make three blocks.
    ASSERT_EQ(item->GetBlockCount(), 3);
    for (int c = 0; c < 2; ++c)
      for (int32_t b = 0; b < 3; ++b) {
        const uint32_t* h = item->GetHistogram(c, b);
        ASSERT_NE(h, nullptr);
        // Each block's histogram counts every step from frame 0 to its end, so block 2 holds all
        // 2499 steps.
        EXPECT_EQ(std::vector<uint32_t>(h, h + bins),
                  CountSteps(stereo, 2, c, 0, 1024 * (b + 1), bins))
            << bins << " channel " << c << " block " << b;
      }
  }

  // A silent source counts one a step in the zero row only; the most negative
  // value lies below the last row and counts nowhere.
  std::vector<int16_t> silent(1500, 0), lowest(1500, -32768);
  for (const auto& [name, values, row] :
       {std::tuple{"silent.wav", silent, 50}, std::tuple{"lowest.wav", lowest, -1}}) {
    CSampleItem* flat = registry.ItemAt(registry.IndexForFileName(WriteWav(dir / name, values)));
    ASSERT_TRUE(flat->BuildHistograms(100));
    const uint32_t* h = flat->GetHistogram(0, 1);
    for (int r = 0; r < 100; ++r) EXPECT_EQ(h[r], r == row ? 1499u : 0u) << name << " row " << r;
  }

  // The registry gives histograms to items made after the count was set.
  ASSERT_TRUE(registry.SetDensityBins(40));
  CSampleItem* later =
      registry.ItemAt(registry.IndexForFileName(WriteWav(dir / "later.wav", Ramp(10))));
  // An item loaded after the first SetDensityBins has none; the second call builds 40 bins for it
  // and rebuilds the noise item from 301.
  EXPECT_EQ(later->GetBins(), 0);
  ASSERT_TRUE(registry.SetDensityBins(40));
  EXPECT_EQ(later->GetBins(), 40);
  EXPECT_EQ(item->GetBins(), 40);

  // Sizes past the limits fail and leave no histograms.
  EXPECT_FALSE(item->BuildHistograms(kMaxHistogramBins + 1));
  // The failed build also drops the 40 bins built before.
  EXPECT_EQ(item->GetBins(), 0);
  EXPECT_EQ(item->GetHistogram(0, 0), nullptr);
  EXPECT_FALSE(registry.SetDensityBins(INT32_MAX));
}

// The library's own registry is made when the library is loaded and deleted,
// with its temporary files, when it is unloaded.
TEST(SampleRegistry, GoesWithTheLibrary) {
  testsupport::TempDir dir("waveeditor");
  const std::string wave = WriteWav(dir / "loaded.wav", Ramp(1000));
  std::vector<std::string> names;
  for (int round = 0; round < 2; ++round) {
    // Names restart at 000 in the second round, so each load of the library makes a new registry.
    void* library = ::dlopen(WAVEEDITOR_PROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    using NameFn = int (*)(const char*, char*, int);
    using LoadFn = int (*)(const char*);
    auto next = reinterpret_cast<NameFn>(::dlsym(library, "WaveEditorProbeTemporaryName"));
    auto load = reinterpret_cast<LoadFn>(::dlsym(library, "WaveEditorProbeLoad"));
    ASSERT_NE(next, nullptr);
    ASSERT_NE(load, nullptr);
    char name[512];
    // next sets the names on every call, yet the second call gives 001, so setting names keeps the
    // counter.
    ASSERT_GT(next(dir.Folder().c_str(), name, sizeof name), 0);
    EXPECT_EQ(name, dir / "WEtemp000.tmp");
    ASSERT_GT(next(dir.Folder().c_str(), name, sizeof name), 0);
    EXPECT_EQ(name, dir / "WEtemp001.tmp");
    EXPECT_EQ(load(wave.c_str()), 0);
    EXPECT_TRUE(testsupport::Exists(dir / "WEtemp001.tmp"));
    // dlclose destroys the registry, which deletes both temporary files but leaves the loaded
    // wave.
    ASSERT_EQ(::dlclose(library), 0);
    EXPECT_FALSE(testsupport::Exists(dir / "WEtemp000.tmp"));
    EXPECT_FALSE(testsupport::Exists(dir / "WEtemp001.tmp"));
    EXPECT_TRUE(testsupport::Exists(wave));
  }
}

}  // namespace
}  // namespace waveeditor
