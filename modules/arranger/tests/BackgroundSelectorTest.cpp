// The background selector: a picture set twice loads once, another name
// releases the first before loading, the boxes release it and show the
// configured texture, unreadable files fall back, the archive ignores all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arranger/items/BackgroundSelector.h"
#include "arranger/view/SceneContext.h"
#include "gltoolkit/nodes/GLNode.h"

namespace plivor {
namespace {

class Pictures : public IBackgroundPictures {
 public:
  int32_t Load(const std::string& name) override {
    calls.push_back("Load " + name);
    return name == "missing.bmp" ? -1 : next++;
  }
  void Release(int32_t texture) override { calls.push_back("Release " + std::to_string(texture)); }
  std::vector<std::string> calls;
  int32_t next = 20;
};

class BackgroundSelectorTest : public ::testing::Test {
 protected:
  BackgroundSelectorTest() {
    context.SetDocumentArranger(true);
    selector.SetPictures(&pictures);
    selector.SetBoxes(&boxes);
    boxes.m_visible = false;
  }
  CSceneContext context;
  Pictures pictures;
  CGLNode boxes;
  int32_t layerTexture = 7;  // the configured texture
  CBackgroundSelector selector{&context, nullptr};
};

TEST_F(BackgroundSelectorTest, LoadsOnceReleasesBeforeTheNextAndForTheBoxes) {
  selector.SetPicture("a.bmp");  // before the layer exists: kept, not shown
  EXPECT_TRUE(pictures.calls.empty());
  selector.SetTarget(&layerTexture);
  selector.SetPicture("a.bmp");
  selector.SetPicture("a.bmp");
  EXPECT_EQ(layerTexture, 20);
  selector.SetPicture("b.bmp");
  EXPECT_EQ(layerTexture, 21);
  selector.ShowBoxes(true);
  EXPECT_EQ(layerTexture, 7);
  selector.ShowBoxes(false);
  EXPECT_EQ(layerTexture, 22);
  EXPECT_EQ(pictures.calls, (std::vector<std::string>{"Load a.bmp", "Release 20", "Load b.bmp",
                                                      "Release 21", "Load b.bmp"}));
  // No name: the configured texture, the picture stays loaded.
  selector.SetPicture("");
  EXPECT_EQ(layerTexture, 7);
  EXPECT_EQ(selector.GetLoadedTexture(), 22);
}

TEST_F(BackgroundSelectorTest, UnreadableFileFallsBackAndArchiveIgnoresEverything) {
  selector.SetTarget(&layerTexture);
  selector.SetPicture("missing.bmp");
  EXPECT_EQ(layerTexture, 7);
  EXPECT_EQ(selector.GetLoadedTexture(), -1);
  // A refused picture is not tried again (and told again) until it is chosen again.
  selector.ShowBoxes(true);
  selector.ShowBoxes(false);
  EXPECT_EQ(pictures.calls, std::vector<std::string>{"Load missing.bmp"});
  selector.SetPicture("missing.bmp");
  EXPECT_EQ(pictures.calls.size(), 2u);
  context.SetDocumentArranger(false);
  pictures.calls.clear();
  selector.SetPicture("a.bmp");
  selector.ShowBoxes(true);
  EXPECT_TRUE(pictures.calls.empty());
  EXPECT_FALSE(boxes.m_visible);
}

}  // namespace
}  // namespace plivor
