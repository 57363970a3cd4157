// The equalizer control: its dispatch interface, bands kept as set and drawn
// held to 0 ... 1, the hand moving a band and raising SliderChanged, and the
// library's entry points.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Zv_equalizer/Zv_equalizer.h"
#include "gfx/Canvas.h"

namespace {

namespace pc = platform::component;
using zvequalizer::CEqualizer;

TEST(Equalizer, TheDispatchInterfaceSetsAndReadsBands) {
  CEqualizer eq;
  std::vector<pc::Variant> set = {pc::Variant::I2(3), pc::Variant::R4(0.75f)};
  EXPECT_EQ(eq.Invoke(1, set, nullptr), pc::kOk);
  std::vector<pc::Variant> get = {pc::Variant::I2(3)};
  pc::Variant result;
  EXPECT_EQ(eq.Invoke(2, get, &result), pc::kOk);
  EXPECT_EQ(result, pc::Variant::R4(0.75f));
  // Kept as set, also beyond 0 ... 1; other band numbers do nothing.
  for (const float value : {1.5f, -0.25f}) {
    eq.SetBand(9, value);
    EXPECT_EQ(eq.GetBand(9), value);
  }
  eq.SetBand(10, 0.5f);
  eq.SetBand(-1, 0.5f);
  EXPECT_EQ(eq.GetBand(10), 0.0f);
  EXPECT_EQ(eq.GetBand(-1), 0.0f);
  // Wrong counts and ids are refused.
  std::vector<pc::Variant> none;
  EXPECT_EQ(eq.Invoke(1, none, nullptr), pc::kBadParamCount);
  EXPECT_EQ(eq.Invoke(3, none, nullptr), pc::kMemberNotFound);
  std::vector<pc::Variant> colours = {pc::Variant::I4Ref(nullptr), pc::Variant::I4(0),
                                      pc::Variant::I4(0), pc::Variant::I4(0)};
  EXPECT_EQ(eq.Invoke(4, colours, nullptr), pc::kTypeMismatch);
  // The names bind to the fixed ids.
  int32_t id = 0;
  EXPECT_EQ(eq.GetIdOfName("getband", id), pc::kOk);
  EXPECT_EQ(id, 2);
}

TEST(Equalizer, TheHandMovesABandAndOnlyTheHandRaisesTheEvent) {
  CEqualizer eq;
  int32_t back = 0x102030, fore = 0x00FF00, line1 = 0x808080, line2 = 0x0000FF;
  std::vector<pc::Variant> colours = {pc::Variant::I4Ref(&back), pc::Variant::I4Ref(&fore),
                                      pc::Variant::I4Ref(&line1), pc::Variant::I4Ref(&line2)};
  ASSERT_EQ(eq.Invoke(4, colours, nullptr), pc::kOk);
  eq.MakeWindow(0, 0, 0, 200, 108);  // ten bands of 20; a track of 100 below a margin of 4
  std::vector<int32_t> events;
  eq.Events().Connect([&](int32_t id, const std::vector<pc::Variant>&) { events.push_back(id); });
  eq.SetBand(0, 0.5f);
  EXPECT_TRUE(events.empty());  // set by the host: no event

  eq.MouseDown(1, 65, 29);  // band 3, a quarter down the track
  EXPECT_FLOAT_EQ(eq.GetBand(3), 0.75f);
  eq.MouseMove(1, 150, 104);  // the held band follows, wherever the hand goes
  EXPECT_FLOAT_EQ(eq.GetBand(3), 0.0f);
  eq.MouseMove(1, 150, -50);
  EXPECT_FLOAT_EQ(eq.GetBand(3), 1.0f);
  EXPECT_EQ(eq.GetBand(7), 0.0f);
  eq.MouseMove(0, 150, 50);  // no button held: nothing
  eq.MouseUp();
  eq.MouseMove(1, 150, 50);  // released: nothing
  EXPECT_EQ(events, (std::vector<int32_t>{1, 1, 1}));
  // Drawn in the host's colours: the fore colour below band 3's knob, the back
  // colour between tracks.
  const platform::gfx::Canvas* drawing = eq.Drawing();
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->pixel(70, 60), platform::gfx::Colour(0x00FF00));
  EXPECT_EQ(drawing->pixel(62, 60), platform::gfx::Colour(0x102030));
}

TEST(Equalizer, EntryPointsMakeRegisterAndConnect) {
  ASSERT_EQ(DllRegisterServer(), pc::kOk);
  EXPECT_NE(pc::ClassRegistry::Instance().FindByProgId(zvequalizer::kProgId), nullptr);
  pc::IDispatch* control = nullptr;
  EXPECT_EQ(DllGetClassObject("{00000000-0000-0000-0000-000000000000}", &control),
            pc::kClassNotAvailable);
  EXPECT_EQ(control, nullptr);
  ASSERT_EQ(DllGetClassObject(zvequalizer::kClassId, &control), pc::kOk);
  EXPECT_EQ(DllCanUnloadNow(), pc::kFalse);
  int32_t raised = 0;
  const int32_t cookie = Zv_equalizer_Connect(
      control, [](void* context, int32_t id) { *static_cast<int32_t*>(context) += id; }, &raised);
  EXPECT_NE(cookie, 0);
  Zv_equalizer_CreateWindow(control, 0, 0, 0, 100, 50);
  static_cast<CEqualizer*>(control)->MouseDown(1, 5, 5);
  EXPECT_EQ(raised, 1);
  Zv_equalizer_Disconnect(control, cookie);
  Zv_equalizer_Release(control);
  EXPECT_EQ(DllCanUnloadNow(), pc::kOk);
  EXPECT_EQ(DllUnregisterServer(), pc::kOk);
}

}  // namespace
