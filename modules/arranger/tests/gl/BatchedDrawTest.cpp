// Batched drawing gives the frame that drawing node by node gives: the clip
// lanes of the document arranger (parts, a selected clip's mark, a lit
// clip's glow, texts) in the module's own window, and the background boxes
// under their perspective camera offscreen, read back pixel for pixel with
// each quad drawn on its own and with one draw per kind.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ArrangerGlSupport.h"
#include "arranger/ArrangerModule.h"
#include "arranger/items/BackgroundLayers.h"
#include "arranger/items/ClipItems.h"
#include "arranger/items/TrackItems.h"
#include "gfx/GuiApp.h"
#include "gl/GlFrame.h"
#include "gl/GlWindow.h"
#include "gltoolkit/GLQuadBatch.h"
#include "gltoolkit/resources/FileStream.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "zvac/ZvClock.h"

namespace plivor {
namespace {

using quillet::UNIPARAM;

// Each quad on its own for the life of the object, then batches again.
class DrawEachQuad {
 public:
  DrawEachQuad() { CGLQuadBatch::SetDrawEachQuad(true); }
  ~DrawEachQuad() { CGLQuadBatch::SetDrawEachQuad(false); }
  DrawEachQuad(const DrawEachQuad&) = delete;
  DrawEachQuad& operator=(const DrawEachQuad&) = delete;
};

// The pixels that differ between two frames of one size.
int64_t DifferentPixels(const platform::gl::GlFrame& a, const platform::gl::GlFrame& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int64_t count = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
    if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2])
      ++count;
  return count;
}

class BatchedDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
  }
  void TearDown() override { SetBasePath(""); }
};

// A module whose window is open in its host.
struct ShownModule {
  ShownModule() { test::OpenWindow(host, module); }
  platform::win::Window host;
  CArrangerDisplayModule module;
};

// The clock stands for the life of the object: what moves with time stays
// from frame to frame.
struct FrozenClock {
  static uint32_t Now() { return 5000; }
  zvac::ClockSource previous = zvac::SetClockOverride(&Now);
  ~FrozenClock() { zvac::SetClockOverride(previous); }
};

// One frame of the view drawn and read back.
platform::gl::GlFrame DrawFrame(CArrangerWindow& window) {
  EXPECT_TRUE(window.MakeCurrent(true));
  window.GetView().RenderFrame();
  platform::gl::GlFrame pixels = window.GetGlWindow().readFrame();
  window.MakeCurrent(false);
  return pixels;
}

// One frame drawn with every picture cache bypassed: each layer drawn.
platform::gl::GlFrame DrawFrameWithoutCaches(CArrangerWindow& window) {
  CBackdropCache::SetBypass(true);
  platform::gl::GlFrame pixels = DrawFrame(window);
  CBackdropCache::SetBypass(false);
  return pixels;
}

// Shown frames (the window's buffers take its size), then frames until the
// camera has come to rest.
void ShowAndSettle(CArrangerDisplayModule& module) {
  for (int i = 0; i < 3; ++i) {
    module.GetView()->Redraw();
    platform::win::pumpMessages();
  }
  for (int i = 0; i < 30; ++i) DrawFrame(module.GetWindow());
}

TEST_F(BatchedDrawTest, ClipLanesInBatchesDrawTheFrameOfClipsDrawnOneByOne) {
  ShownModule shown;
  ASSERT_FALSE(HasFatalFailure());
  CArrangerDisplayModule& module = shown.module;
  CArrangerWindow& window = module.GetWindow();

  // Three tracks, clips of every colour with texts, side by side and
  // overlapping their neighbours' glow; one selected, one lit.
  test::FilledTracks filled;
  ASSERT_TRUE(test::FillTracks(module,
                               {{quillet::GUID_AudioTrack, quillet::GUID_AudioClip},
                                {quillet::GUID_DrumTrack, quillet::GUID_DrumClip},
                                {quillet::GUID_BassTrack, quillet::GUID_BassClip}},
                               12, 2.0, 3, 2.0, 1.5, filled));
  const std::vector<CClipItem*>& clips = filled.clips;
  const std::vector<CLaneTrack*>& tracks = filled.tracks;
  clips[4]->Select();
  clips[17]->OnMouseEnter(0, 0);
  ASSERT_TRUE(clips[17]->m_glowing);
  CArrangerView& view = window.GetView();
  // The boxes fly on from frame to frame: not part of this frame.
  view.GetScreen().GetBoxes().m_visible = false;
  module.GetPlayer()->TimeIs(1.0);

  const auto frame = [&] { return DrawFrame(window); };
  // Settles the lanes (sorting, ends) and the camera.
  for (int i = 0; i < 4; ++i) frame();
  platform::gl::GlFrame eachQuad;
  {
    DrawEachQuad each;
    eachQuad = frame();
  }
  const platform::gl::GlFrame batched = frame();
  ASSERT_FALSE(batched.empty());
  EXPECT_EQ(DifferentPixels(eachQuad, batched), 0);
  // Most clips are in view: the lanes drew them.
  size_t drawn = 0;
  for (CLaneTrack* track : tracks) drawn += track->GetLane().m_drawList.size();
  EXPECT_GE(drawn, 24u);
}

// The track labels drawn in batches (their backs by texture, then their
// texts) give the frame of the labels drawn one by one, which a label with
// an outline (here an invisible one) makes the column do.
TEST_F(BatchedDrawTest, TrackLabelsInBatchesDrawTheFrameOfLabelsDrawnOneByOne) {
  ShownModule shown;
  ASSERT_FALSE(HasFatalFailure());
  CArrangerDisplayModule& module = shown.module;
  CArrangerWindow& window = module.GetWindow();
  CArrangerView& view = window.GetView();
  view.GetScreen().GetBoxes().m_visible = false;
  for (const auto& kind :
       {quillet::GUID_AudioTrack, quillet::GUID_DrumTrack, quillet::GUID_BassTrack,
        quillet::GUID_AudioTrack, quillet::GUID_HyperTrack})
    ASSERT_NE(module.InsertTopObj(module.CreateArrangeObj(kind), -1), nullptr);
  module.GetPlayer()->TimeIs(1.0);
  ShowAndSettle(module);
  CTrackNumberColumn& column = view.GetScreen().GetNumberColumn();
  ASSERT_GE(column.m_children.size(), 5u);
  const platform::gl::GlFrame batched = DrawFrame(window);
  auto* first = dynamic_cast<CTrackNumberLabel*>(column.m_children.front());
  ASSERT_NE(first, nullptr);
  first->m_outlineOn = true;
  first->m_frame.m_outline = {0, 0, 0, 0};
  const platform::gl::GlFrame oneByOne = DrawFrame(window);
  first->m_outlineOn = false;
  ASSERT_FALSE(batched.empty());
  EXPECT_EQ(DifferentPixels(batched, oneByOne), 0);
  // The labels were drawn: the column's place differs from the frame
  // without them.
  column.m_visible = false;
  const platform::gl::GlFrame without = DrawFrame(window);
  column.m_visible = true;
  EXPECT_GT(DifferentPixels(batched, without), 1000);
}

// The window-fixed layers behind the tracks copied from the backdrop cache
// give the frame that drawing them gives, in each scene; the cache draws
// them again only when they change.
TEST_F(BatchedDrawTest, TheCachedBackdropDrawsTheFrameOfItsLayersDrawnEachFrame) {
  const FrozenClock frozen;
  ShownModule shown;
  ASSERT_FALSE(HasFatalFailure());
  CArrangerDisplayModule& module = shown.module;
  CArrangerWindow& window = module.GetWindow();
  CArrangerView& view = window.GetView();
  for (const auto& kind : {quillet::GUID_AudioTrack, quillet::GUID_DrumTrack}) {
    quillet::IArrangeObj* track = module.CreateArrangeObj(kind);
    ASSERT_NE(module.InsertTopObj(track, -1), nullptr);
    ASSERT_NE(
        track->InsertArrangeObj(module.CreateArrangeObj(quillet::GUID_DrumClip), 4.0, 4.0, 0.0),
        nullptr);
  }
  module.GetPlayer()->TimeIs(1.0);
  CArrangerScreen& screen = view.GetScreen();
  const CBackdropCache& cache = screen.GetBackdrop();
  // The boxes, which move, lie between the picture and the grid: the cache
  // serves only without them.
  screen.GetBoxes().m_visible = false;
  for (const char* scene : {"Main", "Mixer"}) {
    SCOPED_TRACE(scene);
    view.SelectScene(scene);
    ShowAndSettle(module);
    const int64_t builds = cache.GetBuilds();
    const platform::gl::GlFrame cached = DrawFrame(window);
    EXPECT_EQ(cache.GetBuilds(), builds) << "an unchanged backdrop is drawn again";
    EXPECT_GE(builds, 1);
    const platform::gl::GlFrame drawn = DrawFrameWithoutCaches(window);
    ASSERT_FALSE(cached.empty());
    EXPECT_EQ(DifferentPixels(cached, drawn), 0);
  }
}

// With the moving boxes shown, the picture below them is copied and the grid
// above them blended from their caches: the frame is the one that drawing
// every layer gives, in each scene, and the caches are not drawn again
// while their layers stay the same.
TEST_F(BatchedDrawTest, TheFrameOverTheBoxesIsTheFrameOfEveryLayerDrawn) {
  // The boxes turn with the clock.
  const FrozenClock frozen;
  ShownModule shown;
  ASSERT_FALSE(HasFatalFailure());
  CArrangerDisplayModule& module = shown.module;
  CArrangerWindow& window = module.GetWindow();
  CArrangerView& view = window.GetView();
  quillet::IArrangeObj* track = module.CreateArrangeObj(quillet::GUID_AudioTrack);
  ASSERT_NE(module.InsertTopObj(track, -1), nullptr);
  quillet::IArrangeObj* clip = module.CreateArrangeObj(quillet::GUID_AudioClip);
  clip->SetParam(quillet::GUID_ClipText, UNIPARAM::FromText("Clip"));
  ASSERT_NE(track->InsertArrangeObj(clip, 1.0, 4.0, 0.0), nullptr);
  module.GetPlayer()->TimeIs(2.0);
  CArrangerScreen& screen = view.GetScreen();
  CBoxesBackground& boxes = screen.GetBoxes();
  boxes.CreateBoxes(400, boxes.m_boxSizes.x, boxes.m_boxSizes.y, boxes.m_boxSizes.z);
  boxes.m_visible = true;
  // The flight travels with the tempo each frame.
  boxes.SetTempo(0);
  for (const char* scene : {"Main", "Mixer"}) {
    SCOPED_TRACE(scene);
    view.SelectScene(scene);
    ShowAndSettle(module);
    ASSERT_TRUE(boxes.m_visible);
    const int64_t pictures = screen.GetBackdrop().GetBuilds();
    const int64_t grids = screen.GetGridCache().GetBuilds();
    const platform::gl::GlFrame cached = DrawFrame(window);
    EXPECT_EQ(screen.GetBackdrop().GetBuilds(), pictures) << "an unchanged picture is drawn again";
    EXPECT_EQ(screen.GetGridCache().GetBuilds(), grids) << "an unchanged grid is drawn again";
    EXPECT_GE(grids, 1) << "the grid cache was never used";
    const platform::gl::GlFrame drawn = DrawFrameWithoutCaches(window);
    ASSERT_FALSE(cached.empty());
    EXPECT_EQ(DifferentPixels(cached, drawn), 0);
    boxes.m_visible = false;
    const platform::gl::GlFrame without = DrawFrame(window);
    boxes.m_visible = true;
    EXPECT_GT(DifferentPixels(cached, without), 1000) << "no boxes were drawn";
  }
}

// While nothing but the play position changes, the tracks with their clips
// come from the still cache: each frame at a fixed song position is the
// frame that drawing everything again gives, while playing (the play line
// and the glows over the cached tracks), after a clip changed its colour and
// with the pointer resting on a clip (lit); a change is drawn at once.
TEST_F(BatchedDrawTest, StillFramesDrawTheFrameOfEverythingDrawnAgain) {
  // The play position is the one reported.
  const FrozenClock frozen;
  ShownModule shown;
  ASSERT_FALSE(HasFatalFailure());
  CArrangerDisplayModule& module = shown.module;
  CArrangerWindow& window = module.GetWindow();
  CArrangerView& view = window.GetView();
  CArrangerScreen& screen = view.GetScreen();
  screen.GetBoxes().m_visible = false;
  std::vector<quillet::IArrangeObj*> clips;
  for (const auto& [trackType, clipType] :
       {std::pair{quillet::GUID_AudioTrack, quillet::GUID_AudioClip},
        std::pair{quillet::GUID_DrumTrack, quillet::GUID_DrumClip}}) {
    quillet::IArrangeObj* track = module.CreateArrangeObj(trackType);
    ASSERT_NE(module.InsertTopObj(track, -1), nullptr);
    for (int c = 0; c < 4; ++c) {
      quillet::IArrangeObj* clip = module.CreateArrangeObj(clipType);
      clip->SetParam(quillet::GUID_ClipColourRgb, UNIPARAM::FromInt(c));
      clip->SetParam(quillet::GUID_ClipText, UNIPARAM::FromText("Clip"));
      ASSERT_NE(track->InsertArrangeObj(clip, 4.0 * c, 3.0, 0.0), nullptr);
      clips.push_back(clip);
    }
  }
  module.GetPlayer()->TimeIs(1.0);
  ShowAndSettle(module);
  module.GetPlayer()->Play(1);
  const CBackdropCache& cache = screen.GetStillCache();
  // Frames until the camera rests and the frames after a change are over,
  // then one more of the still run and one drawn without the caches, both
  // showing the same place.
  const auto compare = [&](const std::string& what) -> platform::gl::GlFrame {
    SCOPED_TRACE(what);
    CGLRect seen = view.GetVisibleRect();
    for (int i = 0, resting = 0; i < 300 && resting < 8; ++i) {
      DrawFrame(window);
      const CGLRect now = view.GetVisibleRect();
      resting = now.x0 == seen.x0 && now.y0 == seen.y0 && now.x1 == seen.x1 ? resting + 1 : 0;
      seen = now;
    }
    const int64_t builds = cache.GetBuilds();
    const platform::gl::GlFrame cached = DrawFrame(window);
    EXPECT_EQ(cache.GetBuilds(), builds) << "a still frame drew the tracks again";
    EXPECT_GE(builds, 1) << "the still cache was never used";
    const platform::gl::GlFrame drawn = DrawFrameWithoutCaches(window);
    EXPECT_EQ(view.GetVisibleRect().x0, seen.x0) << "the camera moved";
    EXPECT_FALSE(cached.empty());
    EXPECT_EQ(DifferentPixels(cached, drawn), 0);
    return cached;
  };
  platform::gl::GlFrame last;
  for (const double position : {1.0, 2.5, 6.0}) {
    module.GetPlayer()->TimeIs(position);
    const platform::gl::GlFrame frame = compare("at " + std::to_string(position));
    if (!last.empty()) {
      EXPECT_GT(DifferentPixels(last, frame), 0) << "the play line stood";
    }
    last = frame;
  }
  clips[1]->SetParam(quillet::GUID_ClipColourRgb, UNIPARAM::FromInt(9));
  const platform::gl::GlFrame recoloured = compare("a clip's new colour");
  EXPECT_GT(DifferentPixels(last, recoloured), 0) << "the new colour was not drawn";
  // The pointer on the first drum clip (the second track, beats 0 to 3).
  const CGLRect& seen = view.GetVisibleRect();
  const float trackHeight = view.GetConstants().m_trackHeight;
  const auto px = static_cast<int32_t>((1.5f - seen.x0) / seen.Width() * view.GetWidth());
  const auto py =
      static_cast<int32_t>((seen.y1 - 1.5f * trackHeight) / seen.Height() * view.GetHeight());
  view.OnMouseMove(px, py, 0);
  const platform::gl::GlFrame lit = compare("a lit clip");
  EXPECT_GT(DifferentPixels(recoloured, lit), 0) << "the lit clip was not drawn";
  module.GetPlayer()->Play(0);
}

// A field of boxes with a 320 x 240 offscreen frame (with a depth buffer
// of the bits given, or none) current.
struct BoxField {
  explicit BoxField(int32_t depthBits) {
    ok = gl.create(320, 240, depthBits) && gl.makeCurrent();
    if (!ok) return;
    glViewport(0, 0, 320, 240);
    ok = field.Create(0, 0, 0, 0, nullptr, -1, false);
  }
  platform::gl::GlOffscreen gl;
  CBoxesBackground field;
  bool ok = false;
};

// The boxes of a field wrapped into the view, drawn once one by one and once
// in one batch: under an orthographic projection whose scales are powers of
// two (every rounding of the corners falls alike) pixel for pixel; under the
// field's own perspective camera the corners, carried through the box's
// transform before the projection rather than with it, may round apart by
// a last bit, which moves at most a few edge pixels.
TEST_F(BatchedDrawTest, BoxesInOneBatchDrawTheFrameOfBoxesDrawnOneByOne) {
  BoxField boxes(24);
  ASSERT_TRUE(boxes.ok);
  platform::gl::GlOffscreen& gl = boxes.gl;
  CBoxesBackground& field = boxes.field;
  field.m_view = CVector3(1, -2, -8);
  field.CreateBoxes(400, 5, 1, 1);
  field.MultiplyBoxes(1.0f, 1.5f, 0.75f);
  field.GatherChildrenInRect(CGLRect(-20, -15, 20, 15));
  // The flight wraps the boxes into its cube at every frame: each frame
  // starts from the same places.
  std::vector<CVector3> places;
  for (CGLNode* child : field.m_children)
    places.push_back(static_cast<CBackgroundBox*>(child)->m_box.GetPosition());
  const auto frame = [&](bool perspective) {
    for (size_t i = 0; i < places.size(); ++i)
      static_cast<CBackgroundBox*>(field.m_children[i])->m_box.SetPosition(places[i]);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (perspective) {
      field.Render();
    } else {
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(-32, 32, -32, 32, -64, 64);
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
      glEnable(GL_CULL_FACE);
      field.Draw();
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glPopMatrix();
    }
    return gl.readFrame();
  };
  const platform::gl::GlFrame empty = [&] {
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return gl.readFrame();
  }();
  for (const bool perspective : {false, true}) {
    SCOPED_TRACE(perspective ? "perspective" : "orthographic");
    platform::gl::GlFrame eachQuad;
    {
      DrawEachQuad each;
      eachQuad = frame(perspective);
    }
    const platform::gl::GlFrame batched = frame(perspective);
    ASSERT_FALSE(batched.empty());
    if (perspective)
      EXPECT_LE(DifferentPixels(eachQuad, batched), 8);
    else
      EXPECT_EQ(DifferentPixels(eachQuad, batched), 0);
    // The boxes cover a good part of the frame.
    EXPECT_GT(DifferentPixels(empty, batched), 320 * 240 / 20);
  }
  gl.doneCurrent();
}

// Without a depth buffer, as in the arranger's window, each box paints over
// what lies below it: the boxes that would change no pixel (transparent,
// between pixel centres, or wholly under opaque boxes drawn after them) are
// left out, and the frame is still the one drawing every box gives, at
// several moments of the flight, with a mirrored axis turning the boxes'
// faces inside out as well.
TEST_F(BatchedDrawTest, BoxesLeftOutAsHiddenChangeNoPixel) {
  BoxField boxes(0);
  ASSERT_TRUE(boxes.ok);
  platform::gl::GlOffscreen& gl = boxes.gl;
  CBoxesBackground& field = boxes.field;
  field.m_view = CVector3(0, 0, 1);
  field.m_colour1 = {0.5f, 0.75f, 1.25f, 1.2f};
  field.m_colourRange = {0.15f, 0.15f, 0.15f, 0};
  field.m_speed0 = field.m_speed1 = 1.7f;
  field.m_cameraAngle = field.m_cameraAngle1 = 70;
  field.GatherChildrenInRect(CGLRect(-20, -15, 20, 15));
  const auto frame = [&](bool dropHidden) {
    field.SetDropHiddenBoxes(dropHidden);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    field.Render();
    return gl.readFrame();
  };
  // The same field whatever ran before.
  ModuleRandom().Seed(1);
  for (const float mirror : {1.0f, -1.0f}) {
    field.CreateBoxes(3000, 5, 1, 1);
    field.MultiplyBoxes(mirror, 1.0f, 1.0f);
    for (int moment = 0; moment < 3; ++moment) {
      SCOPED_TRACE(std::to_string(mirror) + " " + std::to_string(moment));
      // The flight moves on by the speed (1.7) per frame.
      for (int i = 0; i < 7; ++i) field.Animate(0.02f);
      const platform::gl::GlFrame all = frame(false);
      const int32_t inView = field.GetBoxesDrawn();
      const platform::gl::GlFrame dropped = frame(true);
      ASSERT_FALSE(dropped.empty());
      EXPECT_EQ(DifferentPixels(all, dropped), 0);
      // Boxes lie wholly behind others or between pixel centres.
      EXPECT_LT(field.GetBoxesDrawn(), inView - 50);
      EXPECT_GT(field.GetBoxesDrawn(), 100);
      platform::gl::GlFrame eachBox;
      {
        DrawEachQuad each;
        eachBox = frame(true);
      }
      // Corners carried through the transform apart from the projection
      // round a last bit differently (see above).
      EXPECT_LE(DifferentPixels(eachBox, dropped), 8);
    }
  }
  gl.doneCurrent();
}

}  // namespace
}  // namespace plivor
