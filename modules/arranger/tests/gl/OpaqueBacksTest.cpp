// The pixels the track area reports as painted over by its opaque track
// backs are exactly those that nothing drawn before the area reaches: a
// filled arranger (tracks of every kind, named clips, a selected and a lit
// clip, the play line) drawn once over its usual backdrop and once over
// another gives the same colour at every one of them. While a track
// flashes the area reports none.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ArrangerGlSupport.h"
#include "arranger/ArrangerModule.h"
#include "arranger/items/ClipItems.h"
#include "arranger/items/TrackArea.h"
#include "arranger/items/TrackItems.h"
#include "arranger/view/SceneChanges.h"
#include "gfx/GuiApp.h"
#include "gl/GlFrame.h"
#include "gltoolkit/resources/FileStream.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Screen.h"
#include "window/Window.h"
#include "zvac/ZvClock.h"

namespace plivor {
namespace {

using quillet::UNIPARAM;

uint32_t StandingClock() { return 7000; }

// The module's window at 640 x 320 in its host, shown and exposed, with the
// clock standing.
class OpaqueBacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
    m_previousClock = zvac::SetClockOverride(&StandingClock);
    test::OpenWindow(m_host, m_module);
  }
  void TearDown() override {
    CTrackArea::RecordOpaqueBacks(nullptr);
    zvac::SetClockOverride(m_previousClock);
    SetBasePath("");
  }

  // One frame drawn and read back, all of it drawn again (a still frame
  // would show the tracks from their cache); the area's opaque back pixels
  // of that frame into `backs`.
  platform::gl::GlFrame Frame(std::vector<CTrackArea::PixelRect>& backs) {
    CArrangerWindow& window = m_module.GetWindow();
    EXPECT_TRUE(window.MakeCurrent(true));
    NoteSceneChange();
    backs.clear();
    CTrackArea::RecordOpaqueBacks(&backs);
    window.GetView().RenderFrame();
    CTrackArea::RecordOpaqueBacks(nullptr);
    platform::gl::GlFrame pixels = window.GetGlWindow().readFrame();
    window.MakeCurrent(false);
    return pixels;
  }

  zvac::ClockSource m_previousClock = nullptr;
  platform::win::Window m_host;
  CArrangerDisplayModule m_module;
};

// Pixels of a rect (window rows from the bottom) that differ between two
// frames, and how many pixels it holds inside the frame.
std::pair<int64_t, int64_t> CompareIn(const platform::gl::GlFrame& a,
                                      const platform::gl::GlFrame& b,
                                      const CTrackArea::PixelRect& r) {
  int64_t differing = 0, inside = 0;
  for (int y = r.y0; y <= r.y1; ++y) {
    for (int x = r.x0; x <= r.x1; ++x) {
      const uint8_t* p = a.pixel(x, a.height - 1 - y);
      const uint8_t* q = b.pixel(x, b.height - 1 - y);
      if (!p || !q) continue;
      ++inside;
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++differing;
    }
  }
  return {differing, inside};
}

TEST_F(OpaqueBacksTest, WhatLiesBelowTheOpaqueBacksChangesNoPixel) {
  ASSERT_FALSE(HasFatalFailure());
  CArrangerView& view = m_module.GetWindow().GetView();
  CArrangerScreen& screen = view.GetScreen();
  // The boxes move from frame to frame: not part of these frames.
  screen.GetBoxes().m_visible = false;
  // Every kind of track, the chord track (a half transparent back) among
  // the first; named clips side by side.
  test::FilledTracks filled;
  ASSERT_TRUE(test::FillTracks(m_module,
                               {{quillet::GUID_AudioTrack, quillet::GUID_AudioClip},
                                {quillet::GUID_ChordTrack, quillet::GUID_ChordClip},
                                {quillet::GUID_DrumTrack, quillet::GUID_DrumClip},
                                {quillet::GUID_BassTrack, quillet::GUID_BassClip},
                                {quillet::GUID_HyperTrack, quillet::GUID_HyperClip},
                                {quillet::GUID_AnimBackTrack, quillet::GUID_SkyboxClip},
                                {quillet::GUID_AnimObjTrack, quillet::GUID_3DSClip}},
                               6, 3.0, 2, 3.0, 1.5, filled));
  const std::vector<CClipItem*>& clips = filled.clips;
  clips[3]->Select();
  // Lit: its glow reaches over the backs of the rows beside it.
  clips[8]->OnMouseEnter(0, 0);
  ASSERT_TRUE(clips[8]->m_glowing);

  std::vector<CTrackArea::PixelRect> backs, backsAgain;
  // Shown frames (the window's buffers take its size), then frames until
  // the camera rests.
  for (int i = 0; i < 3; ++i) {
    m_module.GetView()->Redraw();
    platform::win::pumpMessages();
  }
  // Playing: the play line and the tracks' glows over the backs.
  m_module.GetPlayer()->Play(1);
  m_module.GetPlayer()->TimeIs(2.5);
  for (int i = 0; i < 40; ++i) Frame(backs);
  const platform::gl::GlFrame usual = Frame(backs);
  ASSERT_FALSE(usual.empty());
  ASSERT_FALSE(backs.empty()) << "no opaque back reported";

  // Another backdrop: without the picture and the grid, drawn directly.
  screen.GetPictureLayer().m_visible = false;
  screen.GetGridLayer().m_visible = false;
  CBackdropCache::SetBypass(true);
  const platform::gl::GlFrame other = Frame(backsAgain);
  CBackdropCache::SetBypass(false);
  screen.GetPictureLayer().m_visible = true;
  screen.GetGridLayer().m_visible = true;
  ASSERT_EQ(other.width, usual.width);
  ASSERT_EQ(other.height, usual.height);
  ASSERT_EQ(backsAgain.size(), backs.size());

  int64_t covered = 0, differing = 0;
  for (size_t i = 0; i < backs.size(); ++i) {
    const CTrackArea::PixelRect& r = backs[i];
    SCOPED_TRACE("back " + std::to_string(i));
    EXPECT_EQ(r.x0, backsAgain[i].x0);
    EXPECT_EQ(r.y0, backsAgain[i].y0);
    EXPECT_EQ(r.x1, backsAgain[i].x1);
    EXPECT_EQ(r.y1, backsAgain[i].y1);
    const auto [changed, inside] = CompareIn(usual, other, r);
    EXPECT_EQ(changed, 0);
    covered += inside;
  }
  const CTrackArea::PixelRect whole{0, 0, usual.width - 1, usual.height - 1};
  differing = CompareIn(usual, other, whole).first;
  // The other backdrop shows beside the backs, and the backs cover a good
  // part of the window (six of the seven visible rows; the chord track's
  // back lets the backdrop through).
  EXPECT_GT(differing, 1000);
  EXPECT_GT(covered, int64_t{usual.width} * usual.height / 4);

  // A flashing track moves itself and the tracks after it: nothing is
  // reported until it ends.
  CItemAnimation flash;
  flash.duration = 10.0f;
  flash.amplitude = 1.0f;
  filled.tracks[2]->StartFlash(flash);
  Frame(backs);
  EXPECT_TRUE(backs.empty());
  m_module.GetPlayer()->Play(0);
}

}  // namespace
}  // namespace plivor
