// The 3D animator glue with the stand-in animator: loading it once, its
// settings and window, the song's 3D tracks, the view routines, and the live
// export of its view frame by frame into a video; then, with the real
// animator module (on the X server), the live export drawing a bundled sky
// box and the library's objects placed on the song's 3D tracks.
#include <algorithm>
#include <cstring>

#include "FacadeSupport.h"
#include "input/KeyState.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"

extern "C" {
#include <libavformat/avformat.h>
}

using namespace quillet;
using vandrel::Facade;

namespace vandrel::test {
namespace {

// The video packets of a file (the frames of an uncompressed video).
std::vector<std::string> VideoPackets(const std::string& path) {
  std::vector<std::string> packets;
  AVFormatContext* f = nullptr;
  if (avformat_open_input(&f, path.c_str(), nullptr, nullptr) < 0) return packets;
  if (avformat_find_stream_info(f, nullptr) >= 0) {
    const int video = av_find_best_stream(f, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVPacket* p = av_packet_alloc();
    while (av_read_frame(f, p) >= 0) {
      if (p->stream_index == video)
        packets.emplace_back(reinterpret_cast<const char*>(p->data), static_cast<size_t>(p->size));
      av_packet_unref(p);
    }
    av_packet_free(&p);
  }
  avformat_close_input(&f);
  return packets;
}

class Animator3DTest : public FacadeTest {
 protected:
  ~Animator3DTest() override { platform::SetEscapeKeyQuery(nullptr); }
  void Start() { ASSERT_EQ(Init(modules), 0); }
  static int32_t Init3D() { return Do3DInit("Anim", "res.erf", 5, 6, 320, 240, 77, 3); }
  static std::string Log() {
    UNIPARAM log = UNIPARAM::FromText("");
    Facade().animator->GetParam(testkit::FakeLogParam, log);
    return log.text;
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  static void* TopLevel(int index) {
    CDoc& doc = *Facade().document;
    return doc.GetArrangeObjAt(doc.GetChildPos(&doc, index));
  }
  static double Scale(void* track) {
    UNIPARAM v = UNIPARAM::FromDouble(-1.0);
    Facade().document->GetObjParam(track, GUID_TrackScale3D, v);
    return v.dValue;
  }
  // The song of the export tests: a two-beat tone on track 0.
  void AddTone() {
    WriteTone(dir / "tone.wav", 22050);
    ASSERT_EQ(ArrangerCreateNewClip(0, 0.0f, 2.0, "tone", (dir / "tone.wav").c_str(), 1, -1, 0, 0,
                                    0, 0, -1),
              0);
  }

  testsupport::TempDir dir{"animator-3d"};
};

TEST_F(Animator3DTest, LoadsOnceWithItsSettingsWindowAndTracks) {
  Start();
  ASSERT_EQ(Init3D(), 0);
  ASSERT_EQ(Init3D(), 0);
  const std::string log = Log();
  EXPECT_EQ(Count(log, "CreateWindow("), 1u) << log;
  EXPECT_NE(log.find("CreateWindow(5,6,320,240,77,1,1)"), std::string::npos);
  EXPECT_NE(log.find("SetActive(0)"), std::string::npos);
  UNIPARAM v{};
  Facade().animator->GetParam(GUID_AmbientGreen, v);
  EXPECT_EQ(v.iValue, 64);
  Facade().animator->GetParam(GUID_DiffuseBlue, v);
  EXPECT_EQ(v.iValue, 192);
  Facade().animator->GetParam(GUID_ObjectPath, v);
  EXPECT_EQ(std::string(v.text), "Anim");  // relative to the module folder

  // 48 audio tracks and three generators: object tracks 51 to 53, background 54.
  const auto& tracks = Facade().threeDTracks;
  ASSERT_EQ(tracks.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tracks[static_cast<size_t>(i)].number, 51 + i);
    EXPECT_EQ(TopLevel(51 + i), tracks[static_cast<size_t>(i)].object);
  }
  ZVGUID type{};
  Facade().document->GetObjGUID(tracks[3].object, type);
  EXPECT_EQ(type, GUID_AnimBackTrack);

  // A cleared song gets them again.
  ASSERT_EQ(ClearAll(), 0);
  ASSERT_EQ(Facade().threeDTracks.size(), 4u);
  EXPECT_EQ(Facade().threeDTracks[0].number, 51);
}

TEST_F(Animator3DTest, TrackScaleIsUndoableAndGoneAfterClear3D) {
  Start();
  ASSERT_EQ(Init3D(), 0);
  void* track = Facade().threeDTracks[1].object;
  ASSERT_EQ(SetTrackScale(52, 2.5), 0);
  EXPECT_DOUBLE_EQ(Scale(track), 2.5);
  ASSERT_EQ(MainUndo(), 0);
  EXPECT_DOUBLE_EQ(Scale(track), 1.0);
  EXPECT_EQ(Facade().holder->Get(), Facade().documentTarget);

  ASSERT_EQ(Clear3D(), 0);
  EXPECT_TRUE(Facade().threeDTracks.empty());
  EXPECT_EQ(SetTrackScale(52, 3.0), 0);
  EXPECT_DOUBLE_EQ(Scale(track), 1.0);
}

TEST_F(Animator3DTest, ViewRoutinesWaitForTheAnimator) {
  Start();
  // Before Do3DInit: 0 and nothing done; the colours need the module.
  EXPECT_EQ(AnimatorFullScreen(640, 480, 9), 0);
  EXPECT_EQ(Set3DParent(4, 1), 0);
  EXPECT_EQ(Move3DWindow(1, 2, 3, 4), 0);
  EXPECT_EQ(SetAmbientColors(1, 2, 3), -1);
  EXPECT_EQ(vandrel::Create3DTracks(3), -1);
  ASSERT_EQ(Init3D(), 0);
  ASSERT_EQ(SetAmbientColors(10, 20, 30), 0);
  ASSERT_EQ(SetDiffuseColors(40, 50, 60), 0);
  UNIPARAM v{};
  Facade().animator->GetParam(GUID_AmbientBlue, v);
  EXPECT_EQ(v.iValue, 30);
  Facade().animator->GetParam(GUID_DiffuseRed, v);
  EXPECT_EQ(v.iValue, 40);
  ASSERT_EQ(AnimatorFullScreen(640, 480, 9), 0);
  ASSERT_EQ(Move3DWindow(1, 2, 3, 4), 0);
  const std::string log = Log();
  const size_t notify = log.find("SetFullScreenNotify(9,27)");
  ASSERT_NE(notify, std::string::npos) << log;
  EXPECT_NE(log.find("FullScreen(640,480)", notify), std::string::npos);
  EXPECT_NE(log.find("Move(1,2,3,4)"), std::string::npos);
  EXPECT_EQ(DoVandrelCleanUp(), 0);
  EXPECT_EQ(Facade().animator, nullptr);
}

// The whole song (start and end -1) without a tempo set: the beat rate
// gives one frame per 1/fps s, each frame the view rendered at its time.
TEST_F(Animator3DTest, LiveExportCoversTheSongFrameByFrame) {
  Start();
  AddTone();
  ASSERT_EQ(Init3D(), 0);
  ASSERT_EQ(Facade().document->GetTempo(), 0.0);
  const std::string target = dir / "live.avi";
  ASSERT_EQ(DoLive3DExport(16, 8, target.c_str(), -1.0, -1.0, 10, ""), 0);
  const std::vector<std::string> frames = VideoPackets(target);
  // 2 beats at 140 bpm, 7/30 beat a frame: times 0 to 1.87, nine frames.
  ASSERT_EQ(frames.size(), 9u);
  const double step = 140.0 / 60.0 / 10.0;
  double time = 0.0;
  for (size_t i = 0; i < frames.size(); ++i, time += step) {
    char bytes[sizeof time];
    std::memcpy(bytes, &time, sizeof time);
    EXPECT_NE(frames[i].find(std::string(bytes, sizeof bytes)), std::string::npos) << i;
  }
  // The view was given the frame and then none again (a redraw now would
  // write into the freed frame).
  EXPECT_EQ(Count(Log(), "view.SetParam(" + testkit::Hex(GUID_Pixels) + ")"), 3u);
  Update3DWindow();

  // A tempo twice the beat rate: half the frames.
  ASSERT_EQ(SetMasterPitch(2.0), 0);
  ASSERT_EQ(DoLive3DExport(16, 8, target.c_str(), -1.0, -1.0, 10, ""), 0);
  EXPECT_EQ(VideoPackets(target).size(), 5u);
}

TEST_F(Animator3DTest, EscapeEndsALiveExportWithACompleteShorterFile) {
  Start();
  AddTone();
  ASSERT_EQ(Init3D(), 0);
  // Held from the tenth frame on.
  platform::SetEscapeKeyQuery([] {
    UNIPARAM count = UNIPARAM::FromInt(0);
    Facade().animator->GetParam(testkit::FakeTimeIsCountParam, count);
    return count.iValue >= 10;
  });
  const std::string target = dir / "short.avi";
  ASSERT_EQ(DoLive3DExport(16, 8, target.c_str(), 0.0, 100.0, 10, "mpeg4"), 0);
  EXPECT_EQ(VideoPackets(target).size(), 10u);
}

// CancelExport from the pump hook ends the export as Escape does; the next
// export covers the whole song again.
int32_t s_hookFrames = 0;
void CancelAtTheFourthFrame(int32_t progress) {
  if (progress >= 0 && ++s_hookFrames == 4) CancelExport();
}

TEST_F(Animator3DTest, CancelFromThePumpHookEndsALiveExportLikeEscape) {
  Start();
  AddTone();
  ASSERT_EQ(Init3D(), 0);
  s_hookFrames = 0;
  SetEventPumpHook(&CancelAtTheFourthFrame);
  const std::string target = dir / "cancelled.avi";
  ASSERT_EQ(DoLive3DExport(16, 8, target.c_str(), -1.0, -1.0, 10, ""), 0);
  EXPECT_EQ(VideoPackets(target).size(), 4u);
  ASSERT_EQ(DoLive3DExport(16, 8, target.c_str(), -1.0, -1.0, 10, ""), 0);
  SetEventPumpHook(nullptr);
  EXPECT_EQ(VideoPackets(target).size(), 9u);
}

TEST_F(Animator3DTest, LiveExportRefusals) {
  Start();
  AddTone();
  ASSERT_EQ(Init3D(), 0);
  struct Case {
    int32_t width, height, fps;
    const char* codec;
    std::string file;
  };
  for (const Case& c : {Case{0, 8, 10, "", dir / "a.avi"},
                        {16, -1, 10, "", dir / "b.avi"},
                        {16, 8, 0, "", dir / "c.avi"},
                        {16, 8, 10, "no-such-codec", dir / "d.avi"},
                        {16, 8, 10, "", dir / "missing/e.avi"}}) {
    EXPECT_EQ(DoLive3DExport(c.width, c.height, c.file.c_str(), 0.0, 1.0, c.fps, c.codec), 3);
    EXPECT_FALSE(testsupport::Exists(c.file)) << c.file;
  }
}

TEST_F(Animator3DTest, PreviewOfAMiniMixIsReleasedWhenPlaybackStops) {
  Start();
  ASSERT_EQ(Init3D(), 0);
  EXPECT_EQ(Preview3DObject((dir / "missing.mix").c_str()), -1);
  EXPECT_EQ(Facade().pending3DPreview, nullptr);
  EXPECT_EQ(MainPlay(0), 0);
}

TEST_F(Animator3DTest, RoutinesBeforeTheStart) {
  EXPECT_EQ(Init3D(), -1);
  EXPECT_EQ(Clear3D(), -1);
  EXPECT_EQ(SetTrackScale(51, 1.0), -1);
  EXPECT_EQ(DoLive3DExport(16, 8, (dir / "x.avi").c_str(), 0.0, 1.0, 10, ""), 3);
  EXPECT_EQ(Preview3DObject("x.mix"), -1);
}

// A song of two beats with the day sky box of the sample library on the
// background track, exported at 25 fps by the real animator module into
// uncompressed frames of 64 x 48.
class LiveExportWithTheAnimator : public Animator3DTest {
 protected:
  void SetUp() override {
#ifndef ANIMATOR_MODULE_PATH
    GTEST_SKIP() << "built without the animator module";
#else
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    real.Link(ANIMATOR_RESOURCES, "3DResources");
    ASSERT_EQ(Init(real), 0);
    AddTone();
    ASSERT_EQ(Do3DInit("3DResources", "textures.erf", 0, 0, 32, 24, 0, 1), 0);
    CDoc& doc = *Facade().document;
    void* sky = doc.OpenMiniMix(ANIMATOR_LIBRARY "/BACKGROUNDS/BG1/Day sky.mix");
    ASSERT_NE(sky, nullptr);
    doc.InsertArrangeObj(sky, Facade().threeDTracks.back().object, 0.0, 2.0, 0.0);
#endif
  }

#ifdef ANIMATOR_MODULE_PATH
  ModuleFolder real{true, ANIMATOR_MODULE_PATH};
#endif
};

TEST_F(LiveExportWithTheAnimator, GivesAFrameOfTheSceneForEvery25thOfASecond) {
  const std::string target = dir / "sky.avi";
  ASSERT_EQ(DoLive3DExport(64, 48, target.c_str(), -1.0, -1.0, 25, ""), 0);
  const std::vector<std::string> frames = VideoPackets(target);
  // 2 beats at 140 bpm last 0.857 s: times 0, 1/25 s, ... 0.84 s.
  ASSERT_EQ(frames.size(), 22u);
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& f = frames[i];
    ASSERT_EQ(f.size(), 64u * 48u * 3u);
    // The sky fills the view (no black pixel) and is blue: blue, green, red.
    size_t black = 0;
    double blue = 0.0, red = 0.0;
    for (size_t p = 0; p < f.size(); p += 3) {
      const auto b = static_cast<uint8_t>(f[p]), g = static_cast<uint8_t>(f[p + 1]),
                 r = static_cast<uint8_t>(f[p + 2]);
      if (b == 0 && g == 0 && r == 0) ++black;
      blue += b;
      red += r;
    }
    EXPECT_EQ(black, 0u);
    EXPECT_GT(blue, red * 1.2);
  }
  // The camera turns with the song's time.
  EXPECT_NE(frames.front(), frames.back());
}

// The same song, in a process of its own (the module loads once a process).
class ObjectsWithTheAnimator : public LiveExportWithTheAnimator {};

#ifdef ANIMATOR_LIBRARY
// A mini mix of the library placed on the 3D track of a number; an object
// track refuses a background (3), and a file that cannot be read or a number
// of no 3D track gives -1; refused, nothing changes.
TEST_F(ObjectsWithTheAnimator, Insert3DObjectPlacesAMiniMixOnTheTrackOfItsNumber) {
  CDoc& doc = *Facade().document;
  void* objects = Facade().threeDTracks.front().object;
  const int32_t number = Facade().threeDTracks.front().number;
  const std::string torus = ANIMATOR_LIBRARY "/OBJECTS/OB2/Torus.mix";
  ASSERT_EQ(Insert3DObject(number, torus.c_str(), 1.0, 0.5, "Torus"), 0);
  ASSERT_EQ(doc.GetChildPosCnt(objects), 1);
  void* at = doc.GetChildPos(objects, 0);
  EXPECT_EQ(doc.GetPosition(objects, at), 1.0);
  EXPECT_EQ(doc.GetLength(objects, at), 0.5);

  const struct {
    int32_t track;
    std::string mix;
    int32_t answer;
  } refused[] = {{number, ANIMATOR_LIBRARY "/BACKGROUNDS/BG1/Nebula.mix", 3},
                 {number, dir / "missing.mix", -1},
                 {3, torus, -1}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.mix);
    EXPECT_EQ(Insert3DObject(r.track, r.mix.c_str(), 2.0, 1.0, "x"), r.answer);
  }
  EXPECT_EQ(doc.GetChildPosCnt(objects), 1);
  // The song's description lists it on its track, and the sky on the
  // background track (the stand-in arranger keeps no clip texts).
  std::vector<char> text(1 << 16);
  ASSERT_EQ(DescribeSong(text.data(), static_cast<int32_t>(text.size())), 0);
  const int32_t back = Facade().threeDTracks.back().number;
  EXPECT_EQ(Count(text.data(), "3D track "), 2u) << text.data();
  for (const std::string& line : {"3D track " + std::to_string(number) + ": object 1 0.5 \"",
                                  "3D track " + std::to_string(back) + ": object 0 2 \""})
    EXPECT_EQ(Count(text.data(), line), 1u) << line << "\n" << text.data();
}
#endif

}  // namespace
}  // namespace vandrel::test
