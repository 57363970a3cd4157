// The program's stand-in organizer and the message box: the box joins the
// screen's composite as its tenth child, and leaves it again.
#include <gtest/gtest.h>

#include "StartUpSupport.h"
#include "shell/seams/StandIns.h"

namespace korvan::test::program {
namespace {

// The skin, recording each composite shown.
class CompositeSkin : public FakeSkin {
 public:
  using FakeSkin::FakeSkin;
  std::vector<SceneComposite> shown;
  int32_t SetScene(const SceneComposite& scenes) override {
    shown.push_back(scenes);
    return 0;
  }
};

TEST(StandInOrganizer, ShowsTheMessageBoxOverTheScreenAndTakesItAway) {
  ShellRig rig;
  rig.SetUpProduct();
  CompositeSkin skin(rig.log);
  Shell().skin = &skin;
  StandInOrganizer organizer;
  UniMatrix::organizer = &organizer;
  const int32_t main = skin.GetSceneIndex("MAIN"), mixer = skin.GetSceneIndex("MIXER"),
                box = skin.GetSceneIndex("DIALOGBOX");
  organizer.SzenenUmschalten("MIXER");
  MessageModule& message = *UniMatrix::modules.message;

  organizer.SceneSwitch(-1, {}, true);
  EXPECT_EQ(skin.shown.back(), (SceneComposite{main, mixer, 0, 0, 0, 0, 0, 0, 0, 0, box}));
  EXPECT_TRUE(UniMatrix::dialogOpen);
  EXPECT_TRUE(message.messageInUse);

  rig.log.clear();
  organizer.SceneSwitch(-1, {}, false);
  EXPECT_EQ(skin.shown.back(), (SceneComposite{main, mixer}));
  EXPECT_FALSE(UniMatrix::dialogOpen);
  EXPECT_FALSE(message.messageInUse);
  EXPECT_TRUE(Has(rig.log, "skin.UniversalBefehl YR_UpdateWindow"));
}

}  // namespace
}  // namespace korvan::test::program
