// The program's catalogue in the shell: read from the shell's folders, its
// records served to the engine bridge, its neighbours reached through the
// skin, the sample pool and the preview player.
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "media/allSamples.h"
#include "shell/seams/ProgramCatalogue.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace korvan::test {
namespace {

// The index the fake skin gives SP_SAMPLE_WINDOW, which the bridge later reports as the sample
// window index.
constexpr int32_t kSampleWindow = 7;
// The index of SAMPLEPOOL in the fake skin, seen again in the YR_SetFocus command that a fill
// sends.
constexpr int32_t kPoolScene = 3;

// The skin of the sample pool: its sample window 640 pixels wide with 64
// pixels a bar, and the product's numbering of inserted samples.
class PoolSkin : public ISkinEngine {
 public:
  // Each UniversalBefehl call is stored as its word followed by its int32_t arguments. Arguments
  // of any other type are dropped.
  std::vector<std::string> commands;
  std::string GetApplicationSpecialValue(const std::string& key) override {
    return key == "INSERT_SAMPLE_NUMMER" ? "10000" : "";
  }
  int32_t GetElementIndex(const std::string& name) override {
    return name == "SP_SAMPLE_WINDOW" ? kSampleWindow : 0;
  }
  // Only the sample window has a width. At 64 pixels a bar, 640 pixels give the catalogue 40
  // window beats.
  int32_t GetElemetWidth(int32_t element) override { return element == kSampleWindow ? 640 : 0; }
  std::string GetElemetSpecial(int32_t element, const std::string& key) override {
    if (element != kSampleWindow) return {};
    const std::map<std::string, std::string> specials = {
        {"TAKTWIDTH", "64"}, {"XDIV", "2"}, {"XEDGE", "4"}};
    const auto it = specials.find(key);
    return it == specials.end() ? std::string() : it->second;
  }
  // Coordinates pass through unscaled, so the width stays 640.
  int32_t CalcKoordinate(int32_t value, int32_t) override { return value; }
  int32_t GetSceneIndex(const std::string& scene) override {
    return scene == "SAMPLEPOOL" ? kPoolScene : 0;
  }
  std::any UniversalBefehl(const std::string& word, const EventArgs& values) override {
    std::string line = word;
    for (const std::any& v : values) {
      if (const auto* n = std::any_cast<int32_t>(&v)) line += " " + std::to_string(*n);
    }
    commands.push_back(line);
    return {};
  }
};

// The player keeps imPlaying up to date, so a second preview first stops the one still playing.
class RecordingPlayer : public PreviewPlayer {
 public:
  std::vector<std::string> calls;
  void Load() override { calls.push_back("Load"); }
  void PlayerStart(const std::string& path) override {
    calls.push_back("Start " + path);
    imPlaying = true;
  }
  void PlayerStop() override {
    calls.push_back("Stop");
    imPlaying = false;
  }
};

// Builds one catalogue record as CRLF-ended lines: number, 0, raw name, offset, length, display
// name, empty text, 1, group, wave path, 0, empty text. Text fields are quoted.
std::string Record(int32_t number, const std::string& raw, int32_t offset, int32_t length,
                   const std::string& name, int32_t group, const std::string& wave) {
  auto q = [](const std::string& t) { return "\"" + t + "\"\r\n"; };
  auto n = [](int32_t v) { return std::to_string(v) + "\r\n"; };
  return n(number) + n(0) + q(raw) + n(offset) + n(length) + q(name) + q("") + n(1) + n(group) +
         q(wave) + n(0) + q("");
}

class ProgramCatalogueTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetShell();
    // Four records: a kick, a pad split into two channel records at offsets 10 and 20, and a voice
    // backed by a wave file of 4000 samples.
    testsupport::WriteFile(dir / "PXD/Korvand.inf",
                           "\"Korvan\"\r\n[SAMPLES]\r\n" +
                               Record(5, "kick", 0, 10, "kick", 13, "") +
                               Record(6, "pad$C(L)", 10, 10, "pad", 6, "") +
                               Record(7, "pad R", 20, 10, "pad right", 6, "") +
                               Record(8, "voice", 0, 0, "voice", 12, dir / "voice.wav"));
    testsupport::WriteFile(dir / "voice.wav", testsupport::WaveBytes(std::vector<int16_t>(4000)));
    UniMatrix::appPath = dir.Folder();
    UniMatrix::pxdFolder = dir / "PXD/";
    UniMatrix::sampleBlockFile = dir / "PXD/Sounds.pxD";
    UniMatrix::skinEngine = &skin;
    UniMatrix::pxdPreview = &player;
    host.samples = &samples;
    // This runs last because the read takes the window geometry from the skin that was set above.
    catalogue.ReadSampleCatalogue();
  }
  void TearDown() override { ResetShell(); }

  testsupport::TempDir dir{"programcatalogue"};
  PoolSkin skin;
  RecordingPlayer player;
  AllSamples samples;
  ISampleTools tools;
  ProgramCatalogue catalogue{samples, tools};
  ShellBridgeHost host;
};

// Index 0 is the empty record, so kick is 1, the pad's channels are 2 and 3, and voice is 4. Name
// lookup ignores case and answers 0 on no match. Records past 4 or below 0, and row slots past 10
// or below 0, are null.
TEST_F(ProgramCatalogueTest, ReadsTheShellsLibraryAndServesTheBridge) {
  ASSERT_EQ(samples.recordCount, 4);
  EXPECT_EQ(samples.infFile, dir / "PXD/Korvand.inf");
  EXPECT_EQ(samples.windowBeats, 40);  // 640 / 64 bars of four beats
  EXPECT_FLOAT_EQ(samples.slotMargin, 0.25F);

  const int32_t pad = host.CatalogueIndex("PAD");
  ASSERT_EQ(pad, 2);
  SampleRecord* left = host.CatalogueRecord(pad);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->stereo, 1);
  EXPECT_EQ(host.CatalogueRecord(pad + 1)->pxdOffset, 20);  // the right channel
  EXPECT_EQ(host.CatalogueIndex("no such sample"), 0);
  ASSERT_NE(host.CatalogueRecord(0), nullptr);  // the empty record
  EXPECT_EQ(host.CatalogueRecord(5), nullptr);
  EXPECT_EQ(host.CatalogueRecord(-1), nullptr);
  EXPECT_EQ(host.RowSlot(10), &samples.rowSlots[10]);
  EXPECT_EQ(host.RowSlot(11), nullptr);
  EXPECT_EQ(host.RowSlot(-1), nullptr);

  EXPECT_EQ(catalogue.DisplayName(1), "kick");
  EXPECT_EQ(catalogue.DisplayName(0), "");
  EXPECT_EQ(catalogue.DisplayName(5), std::nullopt);

  // Without a catalogue the host answers like one without records.
  ShellBridgeHost bare;
  EXPECT_EQ(bare.CatalogueRecord(0), nullptr);
  EXPECT_EQ(bare.RowSlot(1), nullptr);
  EXPECT_EQ(bare.CatalogueIndex("kick"), 0);
}

// The skin's INSERT_SAMPLE_NUMMER of 10000 becomes the base, so the first inserted sample is
// numbered 10001 and goes to group 12.
TEST_F(ProgramCatalogueTest, InsertedSamplesAreNumberedAboveTheSkinsBase) {
  testsupport::WriteFile(dir / "take.wav", testsupport::WaveBytes(std::vector<int16_t>(75600)));
  const int32_t position = samples.InsertSample(dir / "take.wav", false, "take", 0);
  ASSERT_GT(position, 0);
  EXPECT_EQ(samples.insertBaseNumber, 10000);
  EXPECT_EQ(samples.sampleRecords[static_cast<size_t>(position)].number, 10001);
  EXPECT_EQ(samples.sampleRecords[static_cast<size_t>(position)].group, 12);
}

// The second preview differs only in letter case yet finds the same file. Load happens once, and
// since the first preview still plays, the player stops before it starts again.
TEST_F(ProgramCatalogueTest, PreviewsPlayThroughThePoolsPlayerAndFillsFocusThePool) {
  catalogue.PreviewSample("voice");
  catalogue.PreviewSample("VOICE");
  EXPECT_EQ(player.calls, (std::vector<std::string>{"Load", "Start " + (dir / "voice.wav"), "Stop",
                                                    "Start " + (dir / "voice.wav")}));

  // A fill moves focus to the pool scene, 3.
  samples.FillSampleWindow("NO", 13);
  EXPECT_EQ(skin.commands, std::vector<std::string>{"YR_SetFocus 3"});
}

// The sample pool asks the catalogue for its fills and line counts; a fill
// ends the pool's archive mode; the bridge reads the pool's window and group.
class ModePool : public SamplePoolModule {
 public:
  // Counts HideArchiv calls and clears archivDa, so a later fill sees archive mode already ended.
  int32_t hidden = 0;
  void HideArchiv() override {
    ++hidden;
    archivDa = false;
  }
};

TEST_F(ProgramCatalogueTest, ServesTheSamplePoolAndTheBridgeReadsThePool) {
  ModePool pool;
  pool.SAMPLE_WINDOW_I = kSampleWindow;
  pool.actualGroupNum = 6;
  pool.archivDa = true;
  UniMatrix::modules.samplePool = &pool;
  catalogue.FillSampleWindow("ALPHA", 6);
  EXPECT_EQ(pool.hidden, 1);
  EXPECT_EQ(catalogue.ArchiveLineCount(6), 1);  // both pads fit one line
  // Empty, unknown and negative groups have no line count.
  for (int32_t group : {0, 33, -1}) EXPECT_EQ(catalogue.ArchiveLineCount(group), 0);
  catalogue.FillSampleWindow("NO", 6);
  EXPECT_EQ(pool.hidden, 1);  // archive mode already ended
  catalogue.ClearArchiveLineCounts();
  EXPECT_EQ(catalogue.ArchiveLineCount(6), 0);

  // The bridge reads the window index and group straight from the pool; PoolInUse stays false
  // here.
  EXPECT_EQ(host.SampleWindowIndex(), kSampleWindow);
  EXPECT_EQ(host.ShownSampleGroup(), 6);
  EXPECT_FALSE(host.PoolInUse());
}

}  // namespace
}  // namespace korvan::test
