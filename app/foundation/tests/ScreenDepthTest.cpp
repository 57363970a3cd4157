// The colour depth found at start, the switch to 16 bits per pixel through the
// screen-mode routines (virtual: the display is never changed), the picture
// folder of the screen size and the wait pointer.
#include "foundation/elementbridge/EngineBridge.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "foundation/windows/ScreenModes.h"

#include "foundation/tests/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvan {
namespace {

// Screen-mode routines that record their calls and refuse the depths listed.
class RecordingModes : public IScreenModes {
 public:
  std::vector<std::string> calls;
  std::vector<int32_t> refused;
  // Answer records each call as "name WxHxBITS" and returns -4 when the depth is listed in
  // refused, else 0, so a test makes one depth fail by adding it to refused.
  int32_t Answer(const char* name, int32_t w, int32_t h, int32_t bits) {
    calls.push_back(std::string(name) + " " + std::to_string(w) + "x" + std::to_string(h) + "x" +
                    std::to_string(bits));
    return std::find(refused.begin(), refused.end(), bits) != refused.end() ? -4 : 0;
  }
  int32_t AScreenMode(int32_t w, int32_t h, int32_t bits) override {
    return Answer("AScreenMode", w, h, bits);
  }
  int32_t AScreenMode98(int32_t w, int32_t h, int32_t bits) override {
    return Answer("AScreenMode98", w, h, bits);
  }
  int32_t AScreenChange(int32_t w, int32_t h, int32_t bits) override {
    return Answer("AScreenChange", w, h, bits);
  }
  // AScreenExit is not recorded, so calls holds only the mode-setting calls the tests compare.
  int32_t AScreenExit() override { return 0; }
};

class ScreenDepthTest : public ::testing::Test {
 protected:
  // UniMatrix holds static screen state, so it is reset before and after each test to keep one
  // test's depth and size out of the next; "winxp" makes the start-up switch use AScreenMode.
  ScreenDepthTest() {
    UniMatrix::Reset();
    UniMatrix::windowsVersion = "winxp";
    box.SetScreenModes(&modes);
  }
  ~ScreenDepthTest() override { UniMatrix::Reset(); }
  RecordingModes modes;
  YR_ToolBox box;
};

TEST_F(ScreenDepthTest, DeviceColorsCountsColoursAndRemembersTheScreen) {
  // 24 bits gives 2^24 colours, and the same call stores the depth and the size in UniMatrix for
  // the later switch and restore.
  EXPECT_EQ(box.DeviceColorsOf(1, 24, 1280, 1024), int64_t(1) << 24);
  EXPECT_EQ(UniMatrix::screenBits, 24);
  EXPECT_EQ(UniMatrix::screenWidth, 1280);
  EXPECT_EQ(UniMatrix::screenHeight, 1024);
  EXPECT_FALSE(box.bit16);
  EXPECT_EQ(box.DeviceColorsOf(1, 32, 800, 600), int64_t(1) << 32);
  // A depth with no colour count, such as 200, falls back to 256.
  EXPECT_EQ(box.DeviceColorsOf(1, 200, 800, 600), 256);  // no count: 256
  // A fresh box is used so that bit16 starts unset; the fixture's box has already been given 24
  // bits.
  YR_ToolBox sixteen;
  EXPECT_EQ(sixteen.DeviceColorsOf(1, 16, 1024, 768), 65536);
  EXPECT_TRUE(sixteen.bit16);
}

TEST_F(ScreenDepthTest, AScreenAt16BitsIsLeftAsItIs) {
  // At 16 bits no mode routine is called at all, neither by DeviceColorsOf nor afterwards.
  box.DeviceColorsOf(1, 16, 1024, 768);
  // The start-up switches only when bit16 is not set; the shutdown restores
  // only when isSwitched is set.
  EXPECT_TRUE(box.bit16);
  EXPECT_FALSE(box.isSwitched);
  EXPECT_TRUE(modes.calls.empty());
}

TEST_F(ScreenDepthTest, At24BitsSixteenIsSetAndTheShutdownGoesBack) {
  box.DeviceColorsOf(1, 24, 1024, 768);
  // SwitchBit(false) is the start-up switch: from 24 bits it asks for 16 at the stored 1024x768
  // through AScreenMode, and the success sets isSwitched, switchModeUsed and bit16.
  box.SwitchBit(false);
  EXPECT_EQ(modes.calls, (std::vector<std::string>{"AScreenMode 1024x768x16"}));
  EXPECT_TRUE(box.isSwitched);
  EXPECT_TRUE(box.switchModeUsed);
  EXPECT_TRUE(box.bit16);
  // SwitchBit(true) is the shutdown: it goes back to the remembered 24 bits through AScreenChange,
  // with the size stored by DeviceColorsOf.
  box.SwitchBit(true);
  EXPECT_EQ(modes.calls.back(), "AScreenChange 1024x768x24");
}

TEST_F(ScreenDepthTest, At32BitsWhereEveryCallFailsSixteenAndTwentyFourAreTried) {
  // All depths refused: 16 is tried through AScreenMode, then 24 through AScreenChange, and 32 is
  // never tried; the failure sets doNotSwitch, so a second call makes no call at all.
  modes.refused = {16, 24, 32};
  box.DeviceColorsOf(1, 32, 1280, 1024);
  box.SwitchBit(false);
  EXPECT_EQ(modes.calls,
            (std::vector<std::string>{"AScreenMode 1280x1024x16", "AScreenChange 1280x1024x24"}));
  EXPECT_TRUE(box.doNotSwitch);
  box.SwitchBit(false);  // nothing left to try
  EXPECT_EQ(modes.calls.size(), 2u);
}

TEST_F(ScreenDepthTest, At8BitsTheDepthsAreTriedInOrder) {
  // Only 16 is refused, so the fallback to 24 succeeds and doNotSwitch stays false, even though 24
  // differs from the 8 bits found at start.
  modes.refused = {16};
  box.DeviceColorsOf(1, 8, 640, 480);
  box.SwitchBit(false);
  EXPECT_EQ(modes.calls,
            (std::vector<std::string>{"AScreenMode 640x480x16", "AScreenChange 640x480x24"}));
  EXPECT_FALSE(box.doNotSwitch);
}

// The version word is read regardless of letter case: 98 and 95 select AScreenMode98, while NT,
// 2000 and XP select AScreenMode.
TEST_F(ScreenDepthTest, TheVersionWordChoosesTheModeRoutine) {
  const struct {
    const char* version;
    const char* routine;
  } cases[] = {{"winnt", "AScreenMode"},
               {"WIN2000", "AScreenMode"},
               {"WinXP", "AScreenMode"},
               {"win98", "AScreenMode98"},
               {"WIN95", "AScreenMode98"}};
  for (const auto& c : cases) {
    // Each case gets its own modes and box so that the calls do not pile up across versions; the
    // fixture's box is not used here.
    RecordingModes m;
    YR_ToolBox b;
    b.SetScreenModes(&m);
    UniMatrix::windowsVersion = c.version;
    b.DeviceColorsOf(1, 24, 800, 600);
    b.SwitchBit(false);
    // ASSERT stops the case before calls[0] is read from an empty list.
    ASSERT_EQ(m.calls.size(), 1u);
    EXPECT_EQ(m.calls[0], std::string(c.routine) + " 800x600x16") << c.version;
  }
}

// The tools library's routines, bound by name; without the library a mode
// cannot be set.
TEST(ZvToolScreenModes, TheToolsLibraryKeepsTheModeAndWithoutItNoModeIsSet) {
  // The library at ZV_TOOL_PATH is loaded for real; AScreenExit answers 0 before any mode call and
  // 1 after them, and AScreenChange answers 1 for 16 bits and 0 for 24.
  ZvToolScreenModes modes(ZV_TOOL_PATH);
  EXPECT_EQ(modes.AScreenExit(), 0);
  EXPECT_EQ(modes.AScreenChange(800, 600, 16), 1);
  EXPECT_EQ(modes.AScreenChange(800, 600, 24), 0);
  EXPECT_EQ(modes.AScreenMode98(640, 480, 16), 0);
  EXPECT_EQ(modes.AScreenExit(), 1);

  // Without the library, both mode routines answer -1, while AScreenChange still answers 1 and
  // AScreenExit answers 0.
  ZvToolScreenModes missing("/no/such/folder/libZv_Tool.so");
  EXPECT_EQ(missing.AScreenMode(640, 480, 16), -1);
  EXPECT_EQ(missing.AScreenMode98(640, 480, 16), -1);
  EXPECT_EQ(missing.AScreenChange(800, 600, 16), 1);
  EXPECT_EQ(missing.AScreenExit(), 0);
}

// Width and height must both reach a tier, largest first: 1024x600 drops to GrafikC because its
// height is under 768, and 1920x479 gets "" because its height is below 480.
TEST(PictureFolder, TheFirstTierTheScreenReaches) {
  const struct {
    int32_t w, h;
    const char* folder;
  } cases[] = {{1280, 1024, "db/pics/GrafikI/"},
               {1280, 960, "db/pics/GrafikG/"},
               {1152, 864, "db/pics/GrafikG/"},
               {1024, 768, "db/pics/GrafikE/"},
               {1024, 600, "db/pics/GrafikC/"},
               {800, 600, "db/pics/GrafikC/"},
               {640, 480, "db/pics/GrafikA/"},
               {600, 400, ""},
               {1920, 479, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(YR_ToolBox::PictureFolderFor(c.w, c.h), c.folder) << c.w << "x" << c.h;
}

// The bridge records each proxy command with its value as one string and always answers 0.
class RecordingBridge : public IEngineBridge {
 public:
  std::vector<std::string> calls;
  int32_t R_SendProxyCommand(const std::string& command, int32_t value) override {
    calls.push_back(command + " " + std::to_string(value));
    return 0;
  }
};

TEST_F(ScreenDepthTest, TheWaitPointerGoesToTheSkinAndTheEngine) {
  test::FakeSkinEngine engine;
  RecordingBridge bridge;
  box.SetSkinEngine(&engine);
  box.SetEngineBridge(&bridge);
  // ZeigeUhr sends YR_MausUhr to the skin and MousePointerWait 1 to the engine; ZeigeZeiger sends
  // YR_MausZeiger and MousePointerWait 0.
  box.ZeigeUhr();
  box.ZeigeZeiger();
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"UniversalBefehl YR_MausUhr",
                                                    "UniversalBefehl YR_MausZeiger"}));
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{"MousePointerWait 1", "MousePointerWait 0"}));
  // Without the engine bridge nothing breaks.
  YR_ToolBox bare;
  // bare has neither a skin engine nor a bridge, and the call must still return.
  bare.ZeigeUhr();
}

}  // namespace
}  // namespace korvan
