// The document arranger's scene on the X server: six tracks inserted through
// the module, drawn at 800 x 300 from the generated constants of tier i,
// playing at 140 bpm on the manual clock. Probes of the grabbed window find
// the track backs in their rows, the grid, the play-position bar's label and
// the play line; the grab is saved as a PNG.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "RecordingController.h"
#include "arranger/ArrangerModule.h"
#include "arranger/items/TrackItems.h"
#include "gfx/GuiApp.h"
#include "gl/GlQt.h"
#include "gltoolkit/resources/FileStream.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "zvac/ZvClock.h"

namespace plivor {
namespace {

using quillet::UNIPARAM;

uint32_t g_now = 0;
uint32_t ManualClock() { return g_now; }

template <class Condition>
bool PumpUntil(Condition condition) {
  for (int pass = 0; pass < 200 && !condition(); ++pass) {
    platform::win::pumpMessages();
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return condition();
}

int Distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
         std::abs(qBlue(a) - qBlue(b));
}

class ArrangerSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    m_previous = zvac::SetClockOverride(&ManualClock);
    g_now = 5000;
    SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
  }
  void TearDown() override {
    if (m_previous) zvac::SetClockOverride(m_previous);
    SetBasePath("");
  }

  // The module's window at 800 x 300 in the host, with the generated
  // constants of tier i, shown and exposed.
  void Open(platform::win::Window& host, CArrangerDisplayModule& module) {
    host.setGeometry(0, 0, 900, 400);
    host.show();
    CArrangerWindow& window = module.GetWindow();
    quillet::IModuleView* moduleView = module.GetView();
    module.SetParam(quillet::GUID_ArrangerConstantsFile,
                    UNIPARAM::FromText("ArrangerConstants\\ArrangerConstants_i.txt"));
    moduleView->CreateWindow(0, 0, 100, 100, 0, 0, 0);
    ASSERT_TRUE(window.HasContext());
    moduleView->SetParent(host.handle(), 1);
    moduleView->Move(10, 40, 800, 300);
    moduleView->Show(1);
    ASSERT_TRUE(PumpUntil([&] { return window.GetGlWindow().isExposed(); }));
  }

  // The arranger window's pixels, grabbed from the host (y from the top).
  QImage Grab(platform::win::Window& host, CArrangerDisplayModule& module) {
    // A pass of the main loop apart: while playing, frames come no closer.
    for (int i = 0; i < 2; ++i) {
      g_now += 20;
      module.GetView()->Redraw();
    }
    for (int i = 0; i < 5; ++i) platform::win::pumpMessages();
    const platform::gfx::Rect r = host.screenRect();
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, r.left + 10, r.top + 40, 800, 300)
        .toImage();
  }

  zvac::ClockSource m_previous = nullptr;
};

TEST_F(ArrangerSceneTest, SixTracksTimeBarAndPlayLineAt800x300) {
  platform::win::Window host;
  CArrangerDisplayModule module;
  Open(host, module);
  ASSERT_FALSE(HasFatalFailure());
  CArrangerView& view = module.GetWindow().GetView();

  const quillet::ZVGUID types[] = {quillet::GUID_AudioTrack, quillet::GUID_AudioTrack,
                                   quillet::GUID_DrumTrack,  quillet::GUID_BassTrack,
                                   quillet::GUID_HyperTrack, quillet::GUID_AnimBackTrack};
  for (const quillet::ZVGUID& type : types)
    ASSERT_NE(module.InsertTopObj(module.CreateArrangeObj(type), -1), nullptr);
  ASSERT_EQ(view.GetTrackArea().GetTrackCnt(), 6);

  // The background boxes fly at random places: hidden, so that the probes
  // below the tracks see the grid and the backdrop only.
  view.GetScreen().GetBoxes().m_visible = false;
  quillet::IModulePlayer* player = module.GetPlayer();
  player->SetTempo(140.0 / 60.0);
  player->TimeIs(5.5);
  const QImage stopped = Grab(host, module);

  // World to window pixels (y from the top) from the visible rect: the
  // scene "Main" starts the first bar 8 pixels right of the 96 of the track
  // labels and the first track 28 pixels down.
  const CGLRect v = view.GetVisibleRect();
  ASSERT_GT(v.Width(), 0);
  const auto px = [&](float x) { return static_cast<int>((x - v.x0) / v.Width() * 800); };
  const auto py = [&](float y) { return static_cast<int>((y - v.y0) / v.Height() * 300); };
  const float h = view.GetConstants().m_trackHeight;
  EXPECT_EQ(px(0), 104);
  EXPECT_EQ(py(0), 28);

  // Track backs: each row in its type's colour, the two audio tracks alike,
  // all apart from the background below the last track.
  const auto row = [&](const QImage& image, int i) {
    return image.pixel(400, py((static_cast<float>(i) + 0.5f) * h));
  };
  const QRgb below = stopped.pixel(400, py(6.5f * h));
  EXPECT_LT(Distance(row(stopped, 0), row(stopped, 1)), 4);
  for (int i = 0; i < 6; ++i) EXPECT_GT(Distance(row(stopped, i), below), 20) << i;
  for (int i : {2, 3, 4, 5})
    for (int j : {0, 2, 3, 4})
      if (j < i) {
        EXPECT_GT(Distance(row(stopped, i), row(stopped, j)), 20) << i << " " << j;
      }

  // The grid lies behind everything: hiding it changes the empty space
  // below the tracks.
  CBackgroundLayer& grid = view.GetScreen().GetGridLayer();
  ASSERT_TRUE(grid.m_visible);
  grid.m_visible = false;
  const QImage withoutGrid = Grab(host, module);
  grid.m_visible = true;
  int gridPixels = 0;
  for (int y = py(6.2f * h); y < 300; ++y)
    for (int x = 0; x < 800; ++x) gridPixels += stopped.pixel(x, y) != withoutGrid.pixel(x, y);
  EXPECT_GT(gridPixels, 800);

  // The play line only while playing, on the play position 5.5 (so near the
  // start that centring leaves the view where it is); the time bar's label
  // of bar 2 (4 to 8) in the play-position colour, the next one in the label
  // colour.
  player->Play(1);
  player->TimeIs(5.5);
  const QImage playing = Grab(host, module);
  const std::string name = "arranger-scene-800x300.png";
  std::string shot = testsupport::ScreenshotPath(name);
  if (shot.empty()) shot = name;
  EXPECT_TRUE(playing.save(QString::fromStdString(shot)));
  const auto brightestRed = [&](const QImage& image, int x0, int x1, int y) {
    int red = 0;
    for (int x = x0; x <= x1; ++x) red = std::max(red, qRed(image.pixel(x, y)));
    return red;
  };
  const int line = px(5.5f), middle = py(3.5f * h);
  EXPECT_GT(brightestRed(playing, line - 3, line + 3, middle), 150);
  EXPECT_LT(brightestRed(stopped, line - 3, line + 3, middle), 100);
  EXPECT_LT(brightestRed(playing, line + 8, line + 14, middle), 100);
  // The brightest pixel of a label's box tells its colour.
  const auto labelColour = [&](float bar) {
    QRgb best = 0;
    for (int y = 2; y < 20; ++y)
      for (int x = px(bar * 4 + 1); x < px(bar * 4 + 3); ++x) {
        const QRgb c = playing.pixel(x, y);
        if (qRed(c) + qGreen(c) + qBlue(c) > qRed(best) + qGreen(best) + qBlue(best)) best = c;
      }
    return best;
  };
  // The tracks' play glows light their rows around the line.
  const auto sum = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); };
  const int beside = px(6.5f);
  for (int i = 0; i < 6; ++i) {
    const int y = py((static_cast<float>(i) + 0.5f) * h);
    EXPECT_GT(sum(playing.pixel(beside, y)), sum(stopped.pixel(beside, y)) + 15) << i;
  }
  const QRgb two = labelColour(1), three = labelColour(2);
  EXPECT_GT(qRed(two), qBlue(two) + 60);
  EXPECT_GT(qBlue(three), qRed(three) + 60);

  // Without the background layers nothing covers the window but the clear:
  // the line moved on leaves no trail.
  view.GetScreen().GetPictureLayer().m_visible = false;
  grid.m_visible = false;
  const int empty = py(6.4f * h);
  EXPECT_GT(brightestRed(Grab(host, module), line - 3, line + 3, empty), 150);
  player->TimeIs(30.0);
  const QImage moved = Grab(host, module);
  // The view may have followed the line.
  const CGLRect w = view.GetVisibleRect();
  const auto movedX = [&](float x) { return static_cast<int>((x - w.x0) / w.Width() * 800); };
  EXPECT_LT(brightestRed(moved, movedX(5.5f) - 3, movedX(5.5f) + 3, empty), 100);
  EXPECT_GT(brightestRed(moved, movedX(30) - 3, movedX(30) + 3, empty), 150);
  player->Play(0);
}

TEST_F(ArrangerSceneTest, ClipsDrawInTheirPaletteColoursAndOnlyTheSelectedOneIsFramed) {
  platform::win::Window host;
  CArrangerDisplayModule module;
  Open(host, module);
  ASSERT_FALSE(HasFatalFailure());
  CArrangerView& view = module.GetWindow().GetView();

  quillet::IArrangeObj* track = module.CreateArrangeObj(quillet::GUID_DrumTrack);
  ASSERT_NE(module.InsertTopObj(track, -1), nullptr);
  // Clips clear of the track label at the visible left edge.
  quillet::IArrangeObj* clips[3] = {};
  for (int i = 0; i < 3; ++i) {
    clips[i] = module.CreateArrangeObj(quillet::GUID_DrumClip);
    ASSERT_NE(clips[i], nullptr);
    clips[i]->SetParam(quillet::GUID_ClipColourRgb, UNIPARAM::FromInt(i));
    ASSERT_NE(track->InsertArrangeObj(clips[i], 8.0 + 6.0 * i, 4.0, 0.0), nullptr);
  }
  const QImage plain = Grab(host, module);
  const CGLRect v = view.GetVisibleRect();
  ASSERT_GT(v.Width(), 0);
  const auto px = [&](float x) { return static_cast<int>((x - v.x0) / v.Width() * 800); };
  const auto py = [&](float y) { return static_cast<int>((y - v.y0) / v.Height() * 300); };
  const int row = py(0.5f * view.GetConstants().m_trackHeight);
  const auto middle = [&](const QImage& image, int i) {
    return image.pixel(px(10.0f + 6.0f * static_cast<float>(i)), row);
  };
  const QRgb gap = plain.pixel(px(13.0f), row);
  // Ocean, brick, leaf: blue, red and green lead in turn.
  EXPECT_GT(qBlue(middle(plain, 0)), qRed(middle(plain, 0)) + 30);
  EXPECT_GT(qRed(middle(plain, 1)), qBlue(middle(plain, 1)) + 30);
  EXPECT_GT(qGreen(middle(plain, 2)), qRed(middle(plain, 2)) + 30);
  for (int i = 0; i < 3; ++i) EXPECT_GT(Distance(middle(plain, i), gap), 20) << i;

  // Selecting the second clip changes its pixels only.
  CArrangeItem::FromFacet(clips[1])->Select();
  const QImage selected = Grab(host, module);
  const auto changed = [&](float x0, float x1) {
    int n = 0;
    for (int y = row - 12; y <= row + 12; ++y)
      for (int x = px(x0); x < px(x1); ++x) n += plain.pixel(x, y) != selected.pixel(x, y);
    return n;
  };
  EXPECT_EQ(changed(8.5f, 11.5f), 0);
  EXPECT_GT(changed(14.0f, 18.0f), 10);
  EXPECT_EQ(changed(20.5f, 23.5f), 0);
  std::string shot = testsupport::ScreenshotPath("arranger-clips.png");
  if (shot.empty()) shot = "arranger-clips.png";
  EXPECT_TRUE(selected.save(QString::fromStdString(shot)));
}

// A clip stand-in: selectable, its body its rect, drawn in stripes so that
// rows and columns of its picture tell apart.
class StripedClip : public CArrangeItem {
 public:
  bool IsBackground() override { return false; }
  bool IsSelectable() override { return true; }
  void Select() override { m_selected = true; }
  void Deselect() override { m_selected = false; }
  bool IsSelected() override { return m_selected; }
  bool GetBodyRect(CGLRect& body) override {
    body = m_rect;
    return true;
  }
  void Draw() override {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    const float w = m_rect.Width(), h = m_rect.Height();
    for (int i = 0; i < 5; ++i) {
      glColor3f(0.2f * static_cast<float>(i), 0.9f - 0.15f * static_cast<float>(i), 0.5f);
      const float x0 = m_rect.x0 + w * static_cast<float>(i) / 5, x1 = x0 + w / 5;
      glVertex3f(x0, m_rect.y0, 0);
      glVertex3f(x0, m_rect.y0 + h / 2, 0);
      glVertex3f(x1, m_rect.y0 + h / 2, 0);
      glVertex3f(x1, m_rect.y0, 0);
      glColor3f(0.9f, 0.1f * static_cast<float>(i), 0.3f);
      glVertex3f(x0, m_rect.y0 + h / 2, 0);
      glVertex3f(x0, m_rect.y1, 0);
      glVertex3f(x1, m_rect.y1, 0);
      glVertex3f(x1, m_rect.y0 + h / 2, 0);
    }
    glEnd();
  }
  bool m_selected = false;
};

TEST_F(ArrangerSceneTest, ArchivePressWritesTheClipPictureAndBeginsTheDrag) {
  CArrangerDisplayModule module;
  CArrangerWindow& window = module.GetWindow();
  CArrangerView& view = window.GetView();
  test::RecordingController controller;
  module.SetParam(quillet::GUID_ArrangerIsArchive, UNIPARAM::FromInt(1));
  module.SetParam(quillet::GUID_CDocCommandInterpreterAdresse, UNIPARAM::FromAddress(&controller));
  module.SetParam(quillet::GUID_ArrangerConstantsFile,
                  UNIPARAM::FromText("ArrangerConstants\\ArchiveConstants_i.txt"));
  testsupport::TempDir dir("arranger-grab");
  const std::string file = dir / "Clip.raw";
  module.SetParam(quillet::GUID_ClipRawDataFileName, UNIPARAM::FromText(file.c_str()));
  module.GetView()->CreateWindow(50, 60, 800, 300, 0, 0, 1);
  ASSERT_TRUE(PumpUntil([&] { return window.GetGlWindow().isExposed(); }));
  // The camera settles.
  for (int i = 0; i < 40; ++i) module.GetView()->Redraw();
  ASSERT_EQ(view.GetWidth(), 800);
  ASSERT_EQ(view.GetHeight(), 300);

  // A body projecting to L 100, R 150, T 300, D 280 (y from the bottom).
  const CGLRect v = view.GetVisibleRect();
  const auto wx = [&](float x) { return v.x0 + x / 800 * v.Width(); };
  const auto wy = [&](float y) { return v.y1 - y / 300 * v.Height(); };
  StripedClip clip;
  int document = 0;
  clip.SetOwner(&document);
  clip.SetContext(&view.GetContext());
  CArrangerRoot& root = view.GetRoot();
  ASSERT_TRUE(clip.Create(wx(100), wy(300), wx(150), wy(280), &root, -1, false));
  window.MakeCurrent(true);
  view.ApplyCamera();
  view.OnLeftDown(110, 295, 0);
  view.OnLeftUp(110, 295, 0);

  ASSERT_EQ(controller.drags.size(), 1u);
  const quillet::ArchiveDragRecord& drag = controller.drags[0];
  EXPECT_EQ(drag.fileName, file);
  EXPECT_EQ(drag.width, 50);
  EXPECT_EQ(drag.height, 20);
  EXPECT_EQ(drag.grabX, 10);
  EXPECT_EQ(drag.grabY, 5);
  EXPECT_EQ(drag.pair.object, &document);
  EXPECT_EQ(controller.calls.back().rfind("ArchiveDrop ", 0), 0u);
  // The file holds the pixels, red, green, blue, bottom row first.
  const std::string bytes = testsupport::ReadFile(file);
  ASSERT_EQ(bytes.size(), 3000u);
  std::string pixels(3000, '\0');
  window.MakeCurrent(true);
  view.RenderFrame();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(100, 280, 50, 20, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  EXPECT_EQ(bytes, pixels);
  EXPECT_NE(bytes.substr(0, 150), bytes.substr(2850, 150));

  // Scrolled partly out of view: no file, no drag, but the drop is told.
  std::filesystem::remove(file);
  controller.calls.clear();
  clip.MoveBy(-wx(120) + wx(0), 0);
  view.ApplyCamera();
  view.OnLeftDown(10, 295, 0);
  view.OnLeftUp(10, 295, 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(controller.drags.size(), 1u);
  ASSERT_FALSE(controller.calls.empty());
  EXPECT_EQ(controller.calls.back().rfind("ArchiveDrop ", 0), 0u);
  root.RemoveChild(&clip, true);
}

TEST_F(ArrangerSceneTest, MixerSceneWithStripsClipsNumbersCrossesAndBoxes) {
  platform::win::Window host;
  CArrangerDisplayModule module;
  Open(host, module);
  ASSERT_FALSE(HasFatalFailure());
  CArrangerView& view = module.GetWindow().GetView();
  test::RecordingController controller;
  view.GetRoot().SetController(&controller);

  const quillet::ZVGUID types[] = {quillet::GUID_AudioTrack, quillet::GUID_DrumTrack,
                                   quillet::GUID_BassTrack, quillet::GUID_HyperTrack,
                                   quillet::GUID_AudioTrack};
  const quillet::ZVGUID clipTypes[] = {quillet::GUID_AudioClip, quillet::GUID_DrumClip,
                                       quillet::GUID_BassClip, quillet::GUID_HyperClip,
                                       quillet::GUID_AudioClip};
  quillet::IArrangeObj* tracks[5] = {};
  for (int i = 0; i < 5; ++i) {
    tracks[i] = module.CreateArrangeObj(types[i]);
    ASSERT_NE(module.InsertTopObj(tracks[i], -1), nullptr);
    for (int j = 0; j < 3; ++j) {
      quillet::IArrangeObj* clip = module.CreateArrangeObj(clipTypes[i]);
      clip->SetParam(quillet::GUID_ClipColourRgb, UNIPARAM::FromInt((i + j) % 6));
      ASSERT_NE(tracks[i]->InsertArrangeObj(clip, 4.0 + 10.0 * j + i, 6.0, 0.0), nullptr);
    }
  }
  module.SetParam(quillet::GUID_ShowScene, UNIPARAM::FromText("Mixer"));
  // The bass soloed, the second audio track muted: every other track falls
  // silent and its label takes the mute look.
  tracks[2]->SetParam(quillet::GUID_TrackSoloButtonState, UNIPARAM::FromInt(1));
  tracks[4]->SetParam(quillet::GUID_TrackMuteButtonState, UNIPARAM::FromInt(1));
  const QImage shot = Grab(host, module);

  CMixerPanel& panel = view.GetScreen().GetMixerPanel();
  EXPECT_TRUE(panel.m_visible);
  // The track labels stand right of the panel (240 pixels wide): the soloed
  // bass's label, in the middle of its box 8 to 32 pixels down row 2, shows
  // the solo yellow.
  const CGLRect v = view.GetVisibleRect();
  const float trackTop = 2 * view.GetConstants().m_trackHeight;
  const QRgb solo =
      shot.pixel(240 + 65, static_cast<int>((trackTop - v.y0) / v.Height() * 300) + 20);
  EXPECT_GT(qRed(solo), 150);
  EXPECT_GT(qGreen(solo), 120);
  EXPECT_LT(qBlue(solo), 120);
  EXPECT_EQ(panel.GetSets().GetCount(), 5u);
  EXPECT_FLOAT_EQ(panel.m_rect.y1 - panel.m_rect.y0, 5 * view.GetConstants().m_trackHeight);
  for (int i = 0; i < 5; ++i) {
    auto* track = dynamic_cast<CTrackItem*>(CArrangeItem::FromFacet(tracks[i]));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->IsActualMute(), i != 2) << i;
    EXPECT_NE(view.GetScreen().GetNumberColumn().LabelOf(track), nullptr) << i;
  }
  EXPECT_GT(view.GetScreen().GetCrosses().m_children.size(), 5u);
  EXPECT_GT(view.GetScreen().GetBoxes().m_children.size(), 0u);
  // Something drawn across the window, not one flat colour.
  int distinct = 0;
  const QRgb corner = shot.pixel(400, 150);
  for (int y = 0; y < 300; y += 10)
    for (int x = 0; x < 800; x += 10) distinct += Distance(shot.pixel(x, y), corner) > 30;
  EXPECT_GT(distinct, 200);
  std::string path = testsupport::ScreenshotPath("arranger-mixer.png");
  if (path.empty()) path = "arranger-mixer.png";
  EXPECT_TRUE(shot.save(QString::fromStdString(path)));
  view.GetRoot().SetController(nullptr);
}

TEST_F(ArrangerSceneTest, AGhostOverALaneThatRefusesItDrawsDim) {
  platform::win::Window host;
  CArrangerDisplayModule module;
  Open(host, module);
  ASSERT_FALSE(HasFatalFailure());
  CArrangerView& view = module.GetWindow().GetView();
  // Drum, audio, drum: a drum clip may land on rows 0 and 2 only.
  const quillet::ZVGUID types[] = {quillet::GUID_DrumTrack, quillet::GUID_AudioTrack,
                                   quillet::GUID_DrumTrack};
  quillet::IArrangeObj* tracks[3] = {};
  for (int i = 0; i < 3; ++i) {
    tracks[i] = module.CreateArrangeObj(types[i]);
    ASSERT_NE(module.InsertTopObj(tracks[i], -1), nullptr);
  }
  quillet::IArrangeObj* clip = module.CreateArrangeObj(quillet::GUID_DrumClip);
  clip->SetParam(quillet::GUID_ClipColourRgb, UNIPARAM::FromInt(2));
  ASSERT_NE(tracks[0]->InsertArrangeObj(clip, 12.0, 8.0, 0.0), nullptr);
  const QImage before = Grab(host, module);
  const CGLRect v = view.GetVisibleRect();
  ASSERT_GT(v.Width(), 0);
  const float h = view.GetConstants().m_trackHeight;
  const auto px = [&](float x) { return static_cast<int>((x - v.x0) / v.Width() * 800); };
  const auto py = [&](float y) { return static_cast<int>((y - v.y0) / v.Height() * 300); };

  // The drag goes through the window as the pointer's events do: each
  // event makes the window's context current and holds the button in the
  // view, so nothing depends on what an earlier test left current, and the
  // pointer being outside the window on a redraw leaves the drag alone.
  CArrangerWindow& window = module.GetWindow();
  const auto at = [&](float x, float row) { return CGLPoint{px(x), py(row * h)}; };
  window.OnLeftDown(0, at(14.0f, 0.5f));
  const QImage pressed = Grab(host, module);  // the clip selected, in its place
  const auto ghostAt = [&](int row) {
    const float middle = static_cast<float>(row) + 0.5f;
    window.OnMouseMove(0, at(14.0f, middle));
    EXPECT_TRUE(view.GetRoot().IsDragPending() && !view.GetRoot().IsDragWaiting()) << row;
    const QImage image = Grab(host, module);
    return std::pair{image.pixel(px(16.0f), py(middle * h)),
                     before.pixel(px(16.0f), py(middle * h))};
  };
  const auto [refused, refusedBack] = ghostAt(1);
  const auto [allowed, allowedBack] = ghostAt(2);
  window.OnLeftUp(0, at(14.0f, 2.5f));
  EXPECT_EQ(view.GetVisibleRect(), v);
  // Over a lane that takes the clip the ghost shows in the clip's green;
  // over the lane that refuses it, only a faint green tint is added to the
  // lane: less than the clip's own colour in its place.
  const QRgb clipPixel = pressed.pixel(px(16.0f), py(0.5f * h));
  EXPECT_GT(Distance(allowed, allowedBack), 30);
  EXPECT_GT(qGreen(allowed), std::max(qRed(allowed), qBlue(allowed)));
  const int addRed = qRed(refused) - qRed(refusedBack);
  const int addGreen = qGreen(refused) - qGreen(refusedBack);
  const int addBlue = qBlue(refused) - qBlue(refusedBack);
  EXPECT_GT(addGreen, 30);  // palette colour 2 is green
  EXPECT_GT(addGreen, std::max(addRed, addBlue));
  EXPECT_LT(addRed + addGreen + addBlue,
            (qRed(clipPixel) + qGreen(clipPixel) + qBlue(clipPixel)) * 3 / 4);
}

TEST_F(ArrangerSceneTest, AQuickTipGoesToTheHostAndTheSceneDrawsNone) {
  test::RecordingController controller;  // outlives the module
  platform::win::Window host;
  CArrangerDisplayModule module;
  Open(host, module);
  ASSERT_FALSE(HasFatalFailure());
  CArrangerView& view = module.GetWindow().GetView();
  view.GetRoot().SetController(&controller);
  quillet::IArrangeObj* track = module.CreateArrangeObj(quillet::GUID_DrumTrack);
  ASSERT_NE(module.InsertTopObj(track, -1), nullptr);
  quillet::IArrangeObj* clip = module.CreateArrangeObj(quillet::GUID_DrumClip);
  ASSERT_NE(track->InsertArrangeObj(clip, 12.0, 8.0, 0.0), nullptr);
  view.GetScreen().GetBoxes().m_visible = false;
  Grab(host, module);
  const CGLRect v = view.GetVisibleRect();
  ASSERT_GT(v.Width(), 0);
  const float h = view.GetConstants().m_trackHeight;
  const int x = static_cast<int>((14.0f - v.x0) / v.Width() * 800);
  const int y = static_cast<int>((0.5f * h - v.y0) / v.Height() * 300);

  // The pointer rests on the clip, so the frames keep it inside the window;
  // it goes back where it was at the end, out of the next test's way.
  struct RestorePointer {
    platform::win::Point at = platform::win::cursorPos();
    ~RestorePointer() { platform::win::setCursorPos(at.x, at.y); }
  } restorePointer;
  const platform::gfx::Rect r = host.screenRect();
  platform::win::setCursorPos(r.left + 10 + x, r.top + 40 + y);
  module.GetWindow().OnMouseMove(0, CGLPoint{x, y});
  const QImage waiting = Grab(host, module);
  ASSERT_FALSE(view.GetRoot().GetQuickTipNode().m_visible);
  g_now += 5000;  // well past the tip delay
  const QImage shown = Grab(host, module);
  ASSERT_TRUE(view.GetRoot().GetQuickTipNode().m_visible);
  EXPECT_EQ(std::count_if(controller.calls.begin(), controller.calls.end(),
                          [](const std::string& c) { return c.starts_with("ShowQuickTipp"); }),
            1);

  // The tip stands by the pointer: no pixel near it changed.
  int changed = 0;
  for (int py = std::max(0, y - 60); py < std::min(300, y + 120); ++py)
    for (int px = std::max(0, x - 200); px < std::min(800, x + 300); ++px)
      changed += Distance(shown.pixel(px, py), waiting.pixel(px, py)) > 30;
  EXPECT_EQ(changed, 0);
  view.GetRoot().SetController(nullptr);
}

}  // namespace
}  // namespace plivor
