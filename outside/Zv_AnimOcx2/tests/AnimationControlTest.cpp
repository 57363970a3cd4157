// The animation control: what its dispatch interface keeps, the picture that
// moves only while started, and the library's entry points.
#include <gtest/gtest.h>

#include <vector>

#include "Zv_AnimOcx2/Zv_AnimOcx2.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"

namespace {

namespace pc = platform::component;
using zvanimocx2::CAnimation;

// Drives the control by raw ids (35, 27, 1, 12) to check what each call stores, then checks each
// way a call is refused.
TEST(AnimationControl, TheDispatchInterfaceKeepsLibraryAndBlock) {
  CAnimation control;
  std::vector<pc::Variant> library = {pc::Variant::Text("/prog/Brask2.dll"),
                                      pc::Variant::Text("standard")};
  // Id 35 is SetLibrary, which takes two text arguments.
  EXPECT_EQ(control.Invoke(35, library, nullptr), pc::kOk);
  EXPECT_EQ(control.LibraryPath(), "/prog/Brask2.dll");
  EXPECT_EQ(control.Edition(), "standard");
  std::vector<pc::Variant> block = {pc::Variant::I4(0x100400), pc::Variant::I4(0x80000)};
  EXPECT_EQ(control.Invoke(27, block, nullptr), pc::kOk);
  EXPECT_EQ(control.MemoryBlock(), 0x100400);
  EXPECT_EQ(control.MemoryLength(), 0x80000);
  std::vector<pc::Variant> none;
  EXPECT_EQ(control.Invoke(1, none, nullptr), pc::kOk);
  EXPECT_TRUE(control.Running());
  EXPECT_EQ(control.Invoke(12, none, nullptr), pc::kOk);
  EXPECT_FALSE(control.Running());
  // Wrong counts, ids and types are refused.
  EXPECT_EQ(control.Invoke(35, none, nullptr), pc::kBadParamCount);
  // Id 2 has no entry in Methods, so Invoke returns before it checks any argument.
  EXPECT_EQ(control.Invoke(2, none, nullptr), pc::kMemberNotFound);
  std::vector<pc::Variant> text = {pc::Variant::Text("x"), pc::Variant::I4(1)};
  // The count is right, but text cannot convert to I4, so the call fails with nothing stored.
  EXPECT_EQ(control.Invoke(27, text, nullptr), pc::kTypeMismatch);
}

TEST(AnimationControl, ThePictureMovesOnlyWhileStarted) {
  // The surface and window that MakeWindow creates need the GUI application set up first.
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  CAnimation control;
  // A 60×40 control at the origin with no parent; Drawing() is checked next, so the test needs at
  // least the surface.
  control.MakeWindow(0, 0, 0, 60, 40);
  ASSERT_NE(control.Drawing(), nullptr);
  // The picture as its pixels, to compare one state with another.
  const auto picture = [&] {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 60; ++x) pixels.push_back(control.Drawing()->pixel(x, y));
    return pixels;
  };
  const std::vector<uint32_t> resting = picture();
  // A Step before Start changes neither the frame nor the pixels.
  control.Step();
  EXPECT_EQ(control.Frame(), 0);
  EXPECT_EQ(picture(), resting);
  control.Start();
  const std::vector<uint32_t> started = picture();
  EXPECT_NE(started, resting);  // lit
  control.Step();
  control.Step();
  EXPECT_EQ(control.Frame(), 2);
  // Two steps move the square 2/48 of a turn, which changes its pixels.
  EXPECT_NE(picture(), started);
  control.Stop();
  // After Stop the timer's Step is ignored, so the frame stays at 2.
  control.Step();
  EXPECT_EQ(control.Frame(), 2);
}

TEST(AnimationControl, TheEntryPointsMakeOnlyTheirClass) {
  pc::IDispatch* control = nullptr;
  // Any id other than the class id gets kClassNotAvailable and leaves the out pointer null.
  EXPECT_EQ(DllGetClassObject("{00000000-0000-0000-0000-000000000000}", &control),
            pc::kClassNotAvailable);
  EXPECT_EQ(control, nullptr);
  EXPECT_EQ(DllGetClassObject(zvanimocx2::kClassId, &control), pc::kOk);
  ASSERT_NE(control, nullptr);
  // One object is alive, so unloading is refused.
  EXPECT_EQ(DllCanUnloadNow(), pc::kFalse);
  // A null control is no animation control, so the handle is 0.
  EXPECT_EQ(Zv_AnimOcx2_CreateWindow(nullptr, 0, 0, 0, 10, 10), 0);
  Zv_AnimOcx2_Release(control);
  // Release brings the live count back to zero.
  EXPECT_EQ(DllCanUnloadNow(), pc::kOk);
  EXPECT_EQ(DllRegisterServer(), pc::kOk);
  // After registration the class can be found in the registry by its prog id.
  EXPECT_NE(pc::ClassRegistry::Instance().FindByProgId(zvanimocx2::kProgId), nullptr);
  EXPECT_EQ(DllUnregisterServer(), pc::kOk);
}

}  // namespace
