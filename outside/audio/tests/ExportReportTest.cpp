// The song's export in chunks: the export report hears each chunk, a report
// that answers 0 stops the export without leaving a file or a temporary
// behind, and an export heard to its end is the one written without reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioModule.h"
#include "document/Doc.h"
#include "dsp/graph/WavRender.h"
#include "interfaces/ExportReport.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Files.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"

using namespace quillet;
using audioengine::AudioModule;

namespace audio::test {
namespace {

// Chunks of the export; the stop comes after `stopAfter` of them (never at
// -1). Each fraction heard is kept.
struct Listener {
  int stopAfter = -1;
  std::vector<double> heard;

  static int32_t ChunkDone(void* context, double fraction) {
    auto& self = *static_cast<Listener*>(context);
    self.heard.push_back(fraction);
    return static_cast<int>(self.heard.size()) == self.stopAfter ? 0 : 1;
  }
};

class ExportReportTest : public testing::Test {
 protected:
  ExportReportTest() {
    doc.AddEngineModule(&engine);
    double rate[2] = {2.0, 120.0};
    engine.GetPlayer()->SetParam(GUID_EngineBeatRate, UNIPARAM::FromAddress(rate));
    // A tone of one second on a track, from beat 1 to beat 9: the song is
    // 4.5 s, about 49 chunks.
    const std::string tone = dir / "tone.wav";
    std::vector<int16_t> frames(44100);
    for (size_t i = 0; i < frames.size(); ++i)
      frames[i] = static_cast<int16_t>(std::lrint(12000.0 * std::sin(i * 0.05)));
    vandrel::System::WAVWriter w;
    w.Open(tone, 44100, 1);
    w.WriteFrames(frames.data(), static_cast<uint32_t>(frames.size()));
    w.Commit();
    void* track = doc.CreateArrangeObj(GUID_AudioTrack);
    doc.InsertArrangeObj(track, -1);
    void* clip = doc.CreateArrangeObj(GUID_AudioClip);
    doc.SetPropertyObj(clip, GUID_WaveClipSlot,
                       doc.CreatePropertyObj(GUID_SampleWave, tone.c_str()));
    doc.InsertArrangeObj(clip, track, 1.0, 8.0, 0.0);
  }
  ~ExportReportTest() override { doc.EmptyAll(); }

  // The song exported into `name`, heard by the listener (none: null).
  void Export(const std::string& name, Listener* listener) {
    ExportReport report{&Listener::ChunkDone, listener};
    engine.GetPlayer()->SetParam(GUID_EngineExportReport,
                                 UNIPARAM::FromAddress(listener ? &report : nullptr));
    engine.GetPlayer()->SetParam(GUID_EngineExportFile, UNIPARAM::FromText((dir / name).c_str()));
    doc.Export(nullptr, nullptr);
    engine.GetPlayer()->SetParam(GUID_EngineExportReport, UNIPARAM::FromAddress(nullptr));
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::TempDir dir{"export-report"};
  testsupport::ManualSoundOutputs outputs;
  CDoc doc;
  AudioModule engine;
};

TEST_F(ExportReportTest, AnExportHeardToItsEndIsTheOneWrittenWithoutReports) {
  Export("plain.wav", nullptr);
  Listener listener;
  Export("heard.wav", &listener);

  const std::string plain = testsupport::ReadFile(dir / "plain.wav");
  ASSERT_EQ(plain.size(), 44u + 4u * 198450u);  // 4.5 s
  EXPECT_NE(plain.find_first_not_of('\0', 44), std::string::npos);
  EXPECT_TRUE(plain == testsupport::ReadFile(dir / "heard.wav"));
  // One report per chunk, rising to the whole.
  ASSERT_GT(listener.heard.size(), 40u);
  EXPECT_TRUE(std::is_sorted(listener.heard.begin(), listener.heard.end()));
  EXPECT_GT(listener.heard.front(), 0.0);
  EXPECT_DOUBLE_EQ(listener.heard.back(), 1.0);
}

TEST_F(ExportReportTest, AStoppedExportLeavesNoFileAndTheTargetAsItWas) {
  Listener whole;
  Export("whole.wav", &whole);
  std::filesystem::remove(dir / "whole.wav");
  const int chunks = static_cast<int>(whole.heard.size());
  struct Case {
    const char* what;
    int stopAfter;
    const char* before;  // the target's content before, null: none
  } cases[] = {
      {"after the first chunk", 1, nullptr},
      {"after three chunks", 3, nullptr},
      {"at the last chunk", chunks, nullptr},
      {"over an earlier file", 3, "earlier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "song.wav");
    if (c.before) testsupport::WriteFile(dir / "song.wav", c.before);
    Listener listener{c.stopAfter};
    Export("song.wav", &listener);
    EXPECT_EQ(static_cast<int>(listener.heard.size()), c.stopAfter);
    const std::vector<std::string> left = c.before
                                              ? std::vector<std::string>{"song.wav", "tone.wav"}
                                              : std::vector<std::string>{"tone.wav"};
    EXPECT_EQ(Files(), left);
    if (c.before) {
      EXPECT_EQ(testsupport::ReadFile(dir / "song.wav"), c.before);
    }
  }
  // The report taken away: the next export is written whole.
  Export("song.wav", nullptr);
  EXPECT_EQ(std::filesystem::file_size(dir / "song.wav"), 44u + 4u * 198450u);
}

}  // namespace
}  // namespace audio::test
