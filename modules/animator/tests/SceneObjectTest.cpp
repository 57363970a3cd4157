// The scene-object base without a display: its five parameters, the sprite
// slot, use counts and clones.
#include <gtest/gtest.h>

#include <memory>

#include "animator/AnimatorModule.h"
#include "animator/SceneObject.h"
#include "animator/TextureObj.h"
#include "interfaces/ZvGuids.h"

namespace animator {
namespace {

using quillet::UNIPARAM;

// The smallest concrete scene object: Clone goes through FinishClone, and Realize counts its calls
// so the clone test can see FinishClone realize the copy once.
class Backdrop : public CAnimSceneObject {
 public:
  void GetGUID(quillet::ZVGUID& id) override { id = quillet::GUID_SkyboxClip; }
  IArrangeObj* Clone() override { return FinishClone(new Backdrop); }
  void Realize() override { ++realized; }
  void DrawScene(RenderContext&) override {}
  int realized = 0;
};

TEST(SceneObject, FunctionsAreClampedAndTheSpriteSizeHalved) {
  Backdrop object;
  const struct {
    const quillet::ZVGUID* id;
    int32_t set, stored;
  } cases[] = {
      {&quillet::GUID_LightFunction, 9, 9},    {&quillet::GUID_LightFunction, 12, 9},
      {&quillet::GUID_LightFunction, -1, 0},   {&quillet::GUID_LightFunction, 4, 4},
      {&quillet::GUID_CameraFunction, 10, 10}, {&quillet::GUID_CameraFunction, 11, 10},
      {&quillet::GUID_CameraFunction, -3, 0},  {&quillet::GUID_CameraFunction, 7, 7},
  };
  for (const auto& c : cases) {
    object.SetParam(*c.id, UNIPARAM::FromInt(c.set));
    UNIPARAM v;
    object.GetParam(*c.id, v);
    EXPECT_EQ(v.iValue, c.stored) << c.set;
  }
  EXPECT_EQ(object.LightFunction(), 4);
  EXPECT_EQ(object.CameraFunction(), 7);
  // The default half size is 50; setting a sprite size of 64 stores half of it, 32.
  EXPECT_DOUBLE_EQ(object.Sprite().halfPixels, 50.0);
  object.SetParam(quillet::GUID_SpriteSize, UNIPARAM::FromDouble(64.0));
  EXPECT_DOUBLE_EQ(object.Sprite().halfPixels, 32.0);
  ASSERT_EQ(object.GetParamCnt(), 5);
  EXPECT_STREQ(object.GetParamDescr(0), "Licht an");
  EXPECT_STREQ(object.GetParamDescr(2),
               "Spritegr\xF6\xDF"
               "e");
  UNIPARAM on;
  // Parameter 0 reads 1 without ever being set.
  object.GetParamByIndex(0, on);
  EXPECT_EQ(on.iValue, 1);
  // Use counts never go below 0.
  EXPECT_EQ(object.Release(), 0);
  object.AddRef();
  EXPECT_EQ(object.Release(), 0);
}

TEST(SceneObject, TheSpriteSlotAndClones) {
  CAnimatorDisplayModule module;
  // An empty resource file: the picture keeps its one pixel.
  module.SetHomeFolder("/dev");
  module.SetParam(quillet::GUID_BitmapResourceFile, UNIPARAM::FromText("null"));
  std::unique_ptr<quillet::IPropertyObj> picture(
      module.CreatePropertyObj(quillet::GUID_Texture, "sun"));
  Backdrop object;
  // The only slot is the sprite texture. Setting it stores the object and points the sprite at
  // that texture object's node.
  ASSERT_EQ(object.GetPropertySlotCnt(), 1);
  EXPECT_STREQ(object.ModuleSpecific26(quillet::GUID_SpriteTexture), "Sprite");
  object.SetPropertyObj(quillet::GUID_SpriteTexture, picture.get());
  EXPECT_EQ(object.ModuleSpecific23(quillet::GUID_SpriteTexture), picture.get());
  EXPECT_EQ(object.Sprite().texture, static_cast<CAnimTextureObj*>(picture.get())->Node());
  object.SetParam(quillet::GUID_CameraFunction, UNIPARAM::FromInt(3));
  object.SetParam(quillet::GUID_SpriteOn, UNIPARAM::FromInt(1));

  // A clone copies the parameters by index, not the slot, and is realized.
  std::unique_ptr<quillet::IArrangeObj> copy(object.Clone());
  // Backdrop::Clone builds a Backdrop, so the downcast holds.
  auto& clone = static_cast<Backdrop&>(*copy);
  EXPECT_EQ(clone.CameraFunction(), 3);
  UNIPARAM sprite;
  clone.GetParam(quillet::GUID_SpriteOn, sprite);
  EXPECT_EQ(sprite.iValue, 1);
  // The clone's slot is empty, while the camera function and the sprite switch carried over.
  EXPECT_EQ(clone.ModuleSpecific24(0), nullptr);
  EXPECT_EQ(clone.realized, 1);

  // Null empties the slot: the sprite shows the shared empty node.
  object.SetPropertyObj(quillet::GUID_SpriteTexture, nullptr);
  EXPECT_EQ(object.ModuleSpecific24(0), nullptr);
  EXPECT_EQ(object.Sprite().texture, nullptr);
}

}  // namespace
}  // namespace animator
