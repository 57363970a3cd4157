#include "media/convert/VBVerlauf.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "media/convert/MP3Decode.h"
#include "media/fixture/Mp3Fixture.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "window/Screen.h"
#include "window/dialogs/ProgressDialog.h"

namespace korvan {
namespace {

using platform::gfx::Rect;

TEST(VBVerlauf, StartenCentresAndLaysOutFromFractions) {
  VBVerlauf v;
  v.SetProzent(0.3);
  v.Starten("MP3 Decode");
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  // 4380 x 1425 twips at 15 twips per pixel.
  EXPECT_EQ(v.Window(),
            Rect::sized((screen.width - 292) / 2, (screen.height - 95) / 2 - 8, 292, 95));
  EXPECT_EQ(v.TitleText(), "MP3 Decode");
  EXPECT_EQ(v.awert, 0.0);
  EXPECT_FALSE(v.CancelClick);
  // 0.7 x 292 = 204.4, 0.15 x 95 = 14.25; frame at 0.4 of the free height.
  EXPECT_EQ(v.Rahmen().rect, Rect::sized(44, 32, 204, 14));
  EXPECT_EQ(v.Farbe().rect, Rect::sized(45, 33, 0, 13));
  EXPECT_FALSE(v.FarbeVisible());
  // Scaled once from 12 twips per pixel: the 65 x 20 button becomes 81 x 25.
  EXPECT_EQ(v.Cancel().rect, Rect::sized(106, 56, 81, 25));
  const Rect firstTitle = v.Titel().rect;
  EXPECT_EQ(firstTitle, Rect::sized(18, 8, 255, 18));
  EXPECT_TRUE(v.FontEinmal);

  // A second start lays out again without scaling again.
  v.SetProzent(0.5);
  v.Starten("Again");
  EXPECT_EQ(v.Cancel().rect, Rect::sized(106, 56, 81, 25));
  EXPECT_EQ(v.Titel().rect, Rect::sized(44, 8, 204, 14));
  EXPECT_EQ(v.Farbe().rect.width(), 0);
  EXPECT_EQ(v.awert, 0.0);
}

TEST(VBVerlauf, SetProzentDrawsOnlyChangesWithinZeroToOne) {
  VBVerlauf v;
  v.Starten("t");
  struct Step {
    double fraction;
    int32_t width;
    int32_t draws;
  } steps[] = {{0.0, 0, 0},   {0.5, 102, 1}, {0.5, 102, 1},
               {1.7, 204, 2}, {-0.2, 0, 3},  {std::nan(""), 0, 3}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.fraction);
    v.SetProzent(s.fraction);
    EXPECT_EQ(v.Farbe().rect.width(), s.width);
    EXPECT_EQ(v.Draws(), s.draws);
  }
  EXPECT_TRUE(v.FarbeVisible());  // an empty bar stays visible
}

TEST(VBVerlauf, CancelSetsTheFlagAndClosesTheModalWindow) {
  VBVerlauf v;
  v.Starten("MP3 Decode");
  QTimer::singleShot(0, [&] { v.Dialog().clickCancel(); });
  v.ShowModal();
  EXPECT_TRUE(v.CancelClick);
  EXPECT_FALSE(v.Dialog().isShown());

  // Closed by the work: the flag stays clear.
  v.Starten("MP3 Decode");
  QTimer::singleShot(0, [&] { v.Beenden(); });
  v.ShowModal();
  EXPECT_FALSE(v.CancelClick);
}

}  // namespace
}  // namespace korvan

namespace korvan {
namespace {

// The program's chain: the window's timer steps the bound library while the
// progress window runs modally, and closes it at the end.
TEST(VBVerlauf, CarriesARealDecodeToItsEnd) {
  testsupport::TempDir dir("vbverlauf");
  ASSERT_TRUE(mp3fixture::WriteMp3(dir / "tone.mp3", mp3fixture::Sine(3.0, 44100, 2), 2, 44100));
  VBVerlauf window;
  std::unique_ptr<IMp3Converter> converter = BoundMp3Converter();
  std::unique_ptr<IFormTimer> timer = WindowTimer();
  MP3Decode decode(window, *converter, *timer);
  bool withProgress = true;
  decode.StartFile(dir / "tone.mp3", dir / "tone.wav", withProgress);
  EXPECT_FALSE(window.CancelClick);
  EXPECT_EQ(window.awert, 1.0);
  EXPECT_FALSE(window.Dialog().isShown());
  const testsupport::WaveData wave =
      testsupport::ReadWaveBytes(testsupport::ReadFile(dir / "tone.wav"));
  EXPECT_NEAR(static_cast<double>(wave.Frames()), 3 * 44100, 1152);
}

}  // namespace
}  // namespace korvan
