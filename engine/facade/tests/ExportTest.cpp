// Exports: the mix compressed into the container its file names, a video
// muxed with the mix, the graph's failures and standstills ending an export
// without leaving files behind, and generator clips written to files.
#include <filesystem>

#include "FacadeSupport.h"
#include "arrangement/KeyMatrixGenerator.h"
#include "facade/MediaGraphs.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Files.h"
#include "zvac/ZvClock.h"

extern "C" {
#include <libavformat/avformat.h>
}

using namespace quillet;
using vandrel::CFGManager;
using vandrel::Facade;

namespace vandrel::test {
namespace {

// What libavformat finds in a file: seconds and the kinds of its streams.
struct Probe {
  bool read = false;
  double seconds = 0.0;
  int audio = 0, video = 0;
};

Probe ProbeFile(const std::string& path) {
  Probe p;
  AVFormatContext* f = nullptr;
  if (avformat_open_input(&f, path.c_str(), nullptr, nullptr) < 0) return p;
  if (avformat_find_stream_info(f, nullptr) >= 0) {
    p.read = true;
    if (f->duration > 0) p.seconds = static_cast<double>(f->duration) / AV_TIME_BASE;
    for (unsigned i = 0; i < f->nb_streams; ++i) {
      p.audio += f->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
      p.video += f->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    }
  }
  avformat_close_input(&f);
  return p;
}

class ExportTest : public FacadeTest {
 protected:
  ~ExportTest() override {
    vandrel::SetMediaGraphsForTest(nullptr);
    zvac::SetClockOverride(nullptr);
    SetEventPumpHook(nullptr);
  }
  // A song of two beats at 140 bpm: a tone on audio track 0.
  void StartWithSong() {
    ASSERT_EQ(Init(modules), 0);
    WriteTone(dir / "tone.wav", 22050);
    ASSERT_EQ(ArrangerCreateNewClip(0, 0.0f, 2.0, "tone", (dir / "tone.wav").c_str(), 1, -1, 0, 0,
                                    0, 0, -1),
              0);
  }
  // Seconds of the song as the engine renders it.
  double SongSeconds() {
    const std::string wav = dir / "song.wav";
    EXPECT_EQ(ExportAudioMix(wav.c_str()), 0);
    return static_cast<double>(std::filesystem::file_size(wav) - 44) / (4 * 44100.0);
  }
  // A video of `frames` frames of 16 x 16 at 10 frames a second, made
  // through the media graph library itself.
  std::string MakeVideo(int frames) {
    const vandrel::MediaGraphRoutines& r = *vandrel::MediaGraphs();
    const std::string path = dir / "clip.avi";
    CFGManager m;
    EXPECT_TRUE(r.InitManager(&m));
    EXPECT_TRUE(r.LoadZorvoSourceFilter(&m));
    r.SetZorvoSourceFilterProp(&m, 16, 16, 10, 3, 0);
    EXPECT_TRUE(r.SetExportFileName(&m, path.c_str()));
    EXPECT_TRUE(r.BuildGraphBase(&m, 1));
    EXPECT_TRUE(r.SetVideoCompressor(&m, "", ""));
    EXPECT_TRUE(r.BuildExportGraph(&m));
    EXPECT_TRUE(r.GraphRun(&m));
    std::vector<uint8_t> frame(16 * 16 * 3);
    for (int i = 0; i < frames; ++i) {
      std::fill(frame.begin(), frame.end(), static_cast<uint8_t>(i * 20));
      while (!r.CheckForBuffer(&m)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_TRUE(r.PushBuffer(&m, frame.data()));
    }
    EXPECT_TRUE(r.GraphStop(&m));
    EXPECT_TRUE(r.Unload(&m));
    return path;
  }

  testsupport::TempDir dir{"export"};
};

TEST_F(ExportTest, CompressedAudioHasTheSongsDurationAndLeavesNoTemporaryFile) {
  StartWithSong();
  const double seconds = SongSeconds();
  ASSERT_GT(seconds, 0.8);
  struct Case {
    const char* file;
    const char* compressor;
  };
  for (const Case c :
       {Case{"song.mp3", ""}, {"song.ogg", nullptr}, {"flac.mka", "flac"}, {"raw.wav", "none"}}) {
    SCOPED_TRACE(c.file);
    const std::string target = dir / c.file;
    ASSERT_EQ(CompressedAudioExport(target.c_str(), c.compressor), 0);
    EXPECT_FALSE(testsupport::Exists(target + ".tmp"));
    const Probe p = ProbeFile(target);
    ASSERT_TRUE(p.read);
    EXPECT_EQ(p.audio, 1);
    EXPECT_NEAR(p.seconds, seconds, 0.1);
  }
}

TEST_F(ExportTest, AGraphThatCannotBeBuiltWritesNothing) {
  StartWithSong();
  struct Case {
    std::string target;
    const char* compressor;
  };
  // An unknown encoder, a video encoder, one the container cannot hold, a
  // folder that does not exist.
  for (const Case& c : {Case{dir / "a.mp3", "no-such-encoder"},
                        {dir / "b.mp3", "mpeg4"},
                        {dir / "c.mp3", "flac"},
                        {dir / "none/d.mp3", ""}}) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(CompressedAudioExport(c.target.c_str(), c.compressor), 1);
    EXPECT_FALSE(testsupport::Exists(c.target));
    EXPECT_FALSE(testsupport::Exists(c.target + ".tmp"));
  }
  // A file already there stays when the graph never opened it.
  testsupport::WriteFile(dir / "kept.mp3", "mine");
  for (const char* compressor : {"no-such-encoder", "flac"}) {
    EXPECT_EQ(CompressedAudioExport((dir / "kept.mp3").c_str(), compressor), 1);
    EXPECT_EQ(testsupport::ReadFile(dir / "kept.mp3"), "mine");
  }
}

// A graph whose status query fails or whose progress stands still: the
// export ends with 1 and the partial target is removed.
struct FakeGraph {
  static inline int progress = 0;
  static inline bool statusFails = false;
  static inline int stops = 0, unloads = 0;
  static inline std::string target;
  static inline std::vector<int32_t> shown;
  static inline uint32_t clock = 0;

  static vandrel::MediaGraphRoutines Routines() {
    vandrel::MediaGraphRoutines r = *vandrel::MediaGraphs();
    r.InitManager = [](CFGManager*) { return 1; };
    r.SetExportFileName = [](CFGManager*, const char* f) {
      target = f;
      return 1;
    };
    r.SetAudioFileName = [](CFGManager*, const char*) { return 1; };
    r.BuildGraphBase = [](CFGManager*, int32_t) { return 1; };
    r.SetAudioCompressor = [](CFGManager*, const char*, const char*) { return 1; };
    r.BuildExportGraph = [](CFGManager*) {
      testsupport::WriteFile(target, "partial");
      return 1;
    };
    r.GraphRun = [](CFGManager*) { return 1; };
    r.GetAudioExportStatus = [](CFGManager*, int32_t* p) {
      clock += 1000;  // a second passes between queries
      *p = progress;
      return statusFails ? 0 : 1;
    };
    r.GraphStop = [](CFGManager*) {
      ++stops;
      return 1;
    };
    r.Unload = [](CFGManager*) {
      ++unloads;
      return 1;
    };
    return r;
  }
};

TEST_F(ExportTest, AFailingOrStandingGraphEndsTheExportAndRemovesThePartialFile) {
  StartWithSong();
  zvac::SetClockOverride([] { return FakeGraph::clock; });
  SetEventPumpHook([](int32_t p) { FakeGraph::shown.push_back(p); });
  const vandrel::MediaGraphRoutines fake = FakeGraph::Routines();
  vandrel::SetMediaGraphsForTest(&fake);
  struct Case {
    bool statusFails;
    int progress;
  };
  for (const Case c : {Case{true, 0}, {false, 42}}) {
    FakeGraph::statusFails = c.statusFails;
    FakeGraph::progress = c.progress;
    FakeGraph::stops = FakeGraph::unloads = 0;
    FakeGraph::shown.clear();
    const std::string target = dir / "cut.mp3";
    EXPECT_EQ(CompressedAudioExport(target.c_str(), ""), 1);
    EXPECT_FALSE(testsupport::Exists(target));
    EXPECT_FALSE(testsupport::Exists(target + ".tmp"));
    EXPECT_EQ(FakeGraph::stops, 1);
    EXPECT_EQ(FakeGraph::unloads, 1);
    if (!c.statusFails) {
      // Ten seconds of the same progress, each shown to the program.
      ASSERT_GE(FakeGraph::shown.size(), 9u);
      EXPECT_LE(FakeGraph::shown.size(), 11u);
      EXPECT_EQ(FakeGraph::shown.front(), 42);
    }
  }
}

// A video source that never takes a frame: after 10 s the live export ends
// with 3 and the partial target is removed.
TEST_F(ExportTest, ALiveExportWhoseSourceTakesNoFrameEnds) {
  StartWithSong();
  zvac::SetClockOverride([] { return FakeGraph::clock; });
  vandrel::MediaGraphRoutines fake = FakeGraph::Routines();
  fake.LoadZorvoSourceFilter = [](CFGManager*) { return 1; };
  fake.SetZorvoSourceFilterProp = [](CFGManager*, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return 1;
  };
  fake.SetVideoCompressor = [](CFGManager*, const char*, const char*) { return 1; };
  fake.CheckForBuffer = [](CFGManager*) {
    FakeGraph::clock += 1000;
    return 0;
  };
  vandrel::SetMediaGraphsForTest(&fake);
  FakeGraph::stops = FakeGraph::unloads = 0;
  const std::string target = dir / "stuck.avi";
  EXPECT_EQ(DoLive3DExport(16, 8, target.c_str(), 0.0, 1.0, 10, ""), 3);
  EXPECT_FALSE(testsupport::Exists(target));
  EXPECT_EQ(FakeGraph::stops, 1);
  EXPECT_EQ(FakeGraph::unloads, 1);
}

TEST_F(ExportTest, AVideoAndTheMixBecomeOneFileWithBothStreams) {
  StartWithSong();
  const std::string video = MakeVideo(10);
  const Probe v = ProbeFile(video);
  ASSERT_TRUE(v.read);
  EXPECT_EQ(v.video, 1);
  EXPECT_NEAR(v.seconds, 1.0, 0.11);

  const std::string target = dir / "both.avi";
  ASSERT_EQ(ExportInterleaved(target.c_str(), video.c_str()), 0);
  const Probe both = ProbeFile(target);
  ASSERT_TRUE(both.read);
  EXPECT_EQ(both.video, 1);
  EXPECT_EQ(both.audio, 1);

  EXPECT_EQ(ExportInterleaved((dir / "x.avi").c_str(), (dir / "missing.avi").c_str()), 1);
  EXPECT_FALSE(testsupport::Exists(dir / "x.avi"));

  // Encoder settings have no page here: the graph answers, nothing shows.
  EXPECT_EQ(ShowFilterPropertyPage(0, 1, "mpeg4"), 0);
}

TEST_F(ExportTest, ClipsOfGeneratorTracksOnly) {
  StartWithSong();
  ASSERT_EQ(HyperKeyToggle(12, 0, 1), 0);
  // An audio track: 0 and nothing written; past the generators: -1.
  EXPECT_EQ(ExportClip((dir / "audio.wav").c_str(), 0, 0.0), 0);
  EXPECT_FALSE(testsupport::Exists(dir / "audio.wav"));
  EXPECT_EQ(ExportClip((dir / "none.wav").c_str(), 51, 0.0), -1);
  EXPECT_EQ(ExportClip((dir / "none.wav").c_str(), -1, 0.0), -1);
  EXPECT_FALSE(testsupport::Exists(dir / "none.wav"));

  // The Hyper track's clip, written and named after its file.
  const std::string file = dir / "Hyper Line.wav";
  ASSERT_EQ(ExportClip(file.c_str(), 48, -1.0), 0);
  EXPECT_TRUE(testsupport::Exists(file));
  ASSERT_EQ(HyperExportClip((dir / "Again.wav").c_str()), 0);
  EXPECT_TRUE(testsupport::Exists(dir / "Again.wav"));
  auto& hyper = dynamic_cast<vandrel::CKeyMatrixGenerator&>(*Facade().hyper);
  UNIPARAM text = UNIPARAM::FromText("");
  Facade().document->GetObjParam(hyper.GetCurrentClip()->GetArrangeObj(), GUID_ClipText, text);
  EXPECT_STREQ(text.text, "Again");
}

TEST_F(ExportTest, AGrooveClipIsOneBarAtTheSongsTempo) {
  ASSERT_EQ(Init(modules, 10, 120.0 / 60), 0);
  ASSERT_EQ(SetMasterBeatRate(120), 0);
  // A second-long sound on the first and the last step: it rings past the bar.
  const std::string kick = dir / "kick.wav";
  WriteTone(kick, 44100);
  ASSERT_EQ(GrooveSetPadSound(0, "kick", kick.c_str(), 1, 0, 0, 0, 0, 0, -1), 0);
  ASSERT_EQ(GroovePadInMatrixToggle(0, 0, 1), 0);
  ASSERT_EQ(GroovePadInMatrixToggle(0, 15, 1), 0);
  const std::string file = dir / "groove.wav";
  ASSERT_EQ(GrooveExportClip(file.c_str()), 0);
  // Four beats at 120 bpm: two seconds of 16-bit stereo.
  EXPECT_EQ(std::filesystem::file_size(file), 44u + 4u * 88200u);
}

TEST_F(ExportTest, RoutinesBeforeTheStart) {
  EXPECT_EQ(CompressedAudioExport((dir / "a.mp3").c_str(), ""), 1);
  EXPECT_EQ(ExportInterleaved((dir / "a.avi").c_str(), "v.avi"), 1);
  EXPECT_EQ(ExportClip((dir / "a.wav").c_str(), 48, 0.0), -1);
  EXPECT_EQ(ShowFilterPropertyPage(0, 0, ""), -1);
}

}  // namespace
}  // namespace vandrel::test
