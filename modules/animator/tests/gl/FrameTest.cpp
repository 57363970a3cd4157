// Frames on an offscreen context: the own clock and its loop, the two passes
// over the tracks, clip changes, mute, the preview with the logo, and the
// time handed over from another thread while clips change and frames draw.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../AnimatorSupport.h"
#include "animator/AnimatorModule.h"
#include "gl/GlWindow.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/ManualClock.h"
#include "testsupport/Screen.h"

namespace animator {
namespace {

using quillet::UNIPARAM;

std::vector<std::string> Passes(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& s : log)
    if (s.ends_with(".first") || s.ends_with(".second") || s.starts_with("Bind")) out.push_back(s);
  return out;
}

class Frames : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(m_gl.create(64, 48));
    ASSERT_TRUE(m_gl.makeCurrent());
    m_module.SetViewportSize(64, 48);
  }
  void TearDown() override {
    for (CAnimTrack* t : m_tracks) {
      m_module.RemoveTopObj(static_cast<quillet::IArrangeObj*>(t));
      delete t;
    }
    m_gl.doneCurrent();
  }
  template <class T>
  T* Track(int index) {
    auto* t = new T();
    m_tracks.push_back(t);
    m_module.InsertTopObj(t, index);
    return t;
  }
  // The document's time: the own clock off, playing.
  void PlayByDocument() {
    m_player->SetActive(0);
    m_player->Play(1);
  }

  testsupport::ManualClock m_clock{1000};
  platform::gl::GlOffscreen m_gl;
  CAnimatorDisplayModule m_module;
  quillet::IModulePlayer* m_player = m_module.GetPlayer();
  std::vector<CAnimTrack*> m_tracks;
  std::vector<std::string> m_log;
};

TEST_F(Frames, OwnClockAdvancesByTheTempo) {
  m_player->SetTempo(140.0);
  m_player->Play(1);
  m_clock.Advance(500);
  m_module.FrameProcedure();
  EXPECT_DOUBLE_EQ(m_module.Position(), 70.0);
  EXPECT_DOUBLE_EQ(m_module.FrameDuration(), 0.5);  // since Play
  // Stopped, the clock stands.
  m_player->Play(0);
  m_clock.Advance(500);
  m_module.FrameProcedure();
  EXPECT_DOUBLE_EQ(m_module.Position(), 70.0);
}

TEST_F(Frames, TheLoopWrapsAndTheTracksHearTheWrappedTime) {
  CAnimObjTrack* track = Track<CAnimObjTrack>(0);
  m_player->SetTempo(200.0);  // 0.2 beats a millisecond
  m_player->SetLoop(4.0, 8.0);
  m_player->UseLoop(1);
  m_player->TimeIs(7.9);
  m_player->Play(1);
  m_clock.Advance(1);
  m_module.FrameProcedure();
  EXPECT_NEAR(m_module.Position(), 4.1, 1e-12);
  EXPECT_NEAR(track->StoredTime(), 3.9, 1e-12);

  // A loop a thousandth of a beat long and a delta of 100 beats: whole
  // lengths go at once; the position lands inside the loop and the tracks
  // hear it one delta earlier.
  m_player->SetTempo(100.0);
  m_player->SetLoop(4.0, 4.001);
  m_player->TimeIs(4.0005);
  m_clock.Advance(1000);
  m_module.FrameProcedure();
  EXPECT_GE(m_module.Position(), 4.0 - 1e-9);
  EXPECT_LT(m_module.Position(), 4.001);
  EXPECT_NEAR(track->StoredTime(), m_module.Position() - 100.0, 1e-9);

  // A loop whose start is not before its end: no wrap, no seek.
  m_player->SetLoop(8.0, 8.0);
  m_player->TimeIs(7.9);
  m_clock.Advance(1);
  m_module.FrameProcedure();
  EXPECT_NEAR(m_module.Position(), 8.0, 1e-12);
  EXPECT_DOUBLE_EQ(track->StoredTime(), 7.9);
}

TEST_F(Frames, TracksDrawInTwoPassesBackgroundAround) {
  FakeObject bg("bg", quillet::GUID_SkyboxClip, &m_log);
  FakeObject obj1("obj1", quillet::GUID_3DSClip, &m_log),
      obj2("obj2", quillet::GUID_StarsClip, &m_log);
  Track<CAnimBackTrack>(0)->InsertArrangeObj(&bg, 0.0, 8.0, 0.0);
  Track<CAnimObjTrack>(0)->InsertArrangeObj(&obj1, 0.0, 8.0, 0.0);
  Track<CAnimObjTrack>(5)->InsertArrangeObj(&obj2, 0.0, 8.0, 2.0);
  PlayByDocument();
  m_player->TimeIs(1.0);
  m_module.FrameProcedure();
  EXPECT_EQ(Passes(m_log), (std::vector<std::string>{"bg.first", "obj1.first", "obj2.first",
                                                     "obj1.second", "obj2.second", "bg.second"}));
  EXPECT_DOUBLE_EQ(obj2.lastTime, 3.0);  // shifted by the clip's offset
}

TEST_F(Frames, AClipChangeStopsTheOldObjectThenActivatesTheNew) {
  FakeObject a("a", quillet::GUID_3DSClip, &m_log), b("b", quillet::GUID_3DSClip, &m_log);
  CAnimObjTrack* track = Track<CAnimObjTrack>(0);
  track->InsertArrangeObj(&a, 0.0, 4.0, 0.0);
  track->InsertArrangeObj(&b, 4.0, 4.0, 0.0);
  PlayByDocument();
  for (double t : {3.99, 4.0}) {
    m_player->TimeIs(t);
    m_module.FrameProcedure();
  }
  EXPECT_EQ(m_log, (std::vector<std::string>{"a.activate", "a.first", "a.second", "a.stop",
                                             "b.activate", "b.first", "b.second"}));
  // The same on the own clock, where the first pass moves on by itself.
  m_log.clear();
  m_player->Play(0);
  m_player->TimeIs(3.5);
  m_player->SetActive(1);
  m_player->SetTempo(1.0);  // a beat a second
  m_player->Play(1);
  m_module.FrameProcedure();
  m_clock.Advance(1000);
  m_module.FrameProcedure();
  EXPECT_EQ(Passes(m_log),
            (std::vector<std::string>{"a.first", "a.second", "b.first", "b.second"}));
  EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "a.stop"), 1);
  m_player->Play(0);
  EXPECT_EQ(m_log.back(), "b.stop");
}

TEST_F(Frames, AMutedTrackDrawsTheEmptyScene) {
  FakeObject bg("bg", quillet::GUID_SkyboxClip, &m_log);
  CAnimBackTrack* back = Track<CAnimBackTrack>(0);
  back->InsertArrangeObj(&bg, 0.0, 8.0, 0.0);
  back->SetParam(quillet::GUID_FeedMute, UNIPARAM::FromInt(1));
  PlayByDocument();
  m_player->TimeIs(1.0);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  m_module.FrameProcedure();
  EXPECT_TRUE(m_log.empty());
  // The empty scene clears the picture.
  unsigned char pixel[4] = {9, 9, 9, 9};
  glReadPixels(32, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 0);
}

TEST_F(Frames, APreviewDrawsTheBackgroundThenTheLogo) {
  m_module.SetHomeFolder("/dev");
  m_module.SetParam(quillet::GUID_BitmapResourceFile, UNIPARAM::FromText("null"));
  m_module.Realize();
  ASSERT_NE(m_module.Logo(), nullptr);
  m_module.View().TextureList().SetRecorder([this](const std::string& call) {
    if (call.starts_with("Bind")) m_log.push_back(call);
  });
  FakeObject sky("sky", quillet::GUID_SkyboxClip, &m_log),
      mesh("mesh", quillet::GUID_3DSClip, &m_log);
  Track<CAnimObjTrack>(0);
  m_player->Preview(nullptr, &sky);
  m_module.FrameProcedure();
  EXPECT_EQ(Passes(m_log), (std::vector<std::string>{"sky.first", "Bind LOGO", "sky.second"}));

  m_log.clear();
  m_player->Preview(nullptr, &mesh);
  m_clock.Advance(500);
  m_module.FrameProcedure();
  EXPECT_EQ(Passes(m_log), (std::vector<std::string>{"mesh.first", "mesh.second"}));
  EXPECT_DOUBLE_EQ(mesh.lastTime, 500 * 140.0 * 0.001);
  m_player->Play(0);
  EXPECT_FALSE(m_module.IsPreviewing());
}

TEST_F(Frames, TimeFromAnotherThreadWaitsForTheNextFrame) {
  CAnimObjTrack* track = Track<CAnimObjTrack>(0);
  std::vector<std::unique_ptr<FakeObject>> objects;
  for (int i = 0; i < 8; ++i)
    objects.push_back(std::make_unique<FakeObject>("o", quillet::GUID_3DSClip));
  PlayByDocument();
  std::atomic<bool> done{false};
  std::thread clock([&] {
    for (int i = 0; !done.load(); i = (i + 1) % 64) m_player->TimeIs(i * 0.125);
  });
  std::vector<void*> placed;
  for (int round = 0; round < 400; ++round) {
    if (placed.size() < 6) {
      placed.push_back(
          track->InsertArrangeObj(objects[round % 8].get(), (round % 8) * 1.0, 1.0, 0.0));
    } else {
      track->RemoveArrangeObj(placed[round % placed.size()]);
      placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(round % placed.size()));
    }
    m_module.FrameProcedure();
    (void)m_player->GetPosition();
  }
  done = true;
  clock.join();
  m_player->TimeIs(2.5);  // on the module's thread: at once
  EXPECT_DOUBLE_EQ(track->StoredTime(), 2.5);
  EXPECT_DOUBLE_EQ(m_player->GetPosition(), 2.5);
}

// Seeks from another thread are carried out by the module's thread at the
// next frame, relative to the end as the tracks are then.
TEST_F(Frames, SeeksFromAnotherThreadGoThroughTheHandOff) {
  CAnimObjTrack* track = Track<CAnimObjTrack>(0);
  FakeObject first("a", quillet::GUID_3DSClip), second("b", quillet::GUID_3DSClip);
  track->InsertArrangeObj(&first, 0.0, 8.0, 0.0);
  PlayByDocument();
  m_player->TimeIs(1.0);
  std::thread([&] { m_player->Seek(-1.0, quillet::MM_END); }).join();
  EXPECT_DOUBLE_EQ(track->StoredTime(), 1.0);
  track->InsertArrangeObj(&second, 8.0, 2.0, 0.0);  // the length grows to 10
  m_module.FrameProcedure();
  EXPECT_DOUBLE_EQ(track->StoredTime(), 9.0);
  EXPECT_DOUBLE_EQ(m_player->GetPosition(), 9.0);

  // The later request wins, whichever kind it is.
  std::thread([&] {
    m_player->Seek(-2.0, quillet::MM_END);
    m_player->Seek(3.0, quillet::MM_START);
  }).join();
  m_module.FrameProcedure();
  EXPECT_DOUBLE_EQ(track->StoredTime(), 3.0);
  std::thread([&] {
    m_player->Seek(0.5, quillet::MM_CURRENT);
    m_player->Seek(-4.0, quillet::MM_END);
  }).join();
  m_module.FrameProcedure();
  EXPECT_DOUBLE_EQ(track->StoredTime(), 6.0);
}

}  // namespace
}  // namespace animator
