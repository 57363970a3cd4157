// The older wave editor control: the editor's methods unchanged, and at each
// "Scrolled" of the editor the view's position and zoom as its own events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Zv_editorctrl/Zv_editorctrl.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "waveeditor/CommandWords.h"
#include "waveeditor/WaveEditorControl.h"
#include "window/Window.h"

namespace zveditorctrl::test {
namespace {

namespace pc = platform::component;

// One raised event as the handler saw it, copied so it outlives the callback.
struct Recorded {
  int32_t id;
  std::vector<pc::Variant> arguments;
};

// Matches Zv_editorctrlEvents; the context is the test's vector of Recorded events.
void Record(void* context, int32_t id, const pc::Variant* arguments, int32_t count) {
  static_cast<std::vector<Recorded>*>(context)->push_back(
      {id, std::vector<pc::Variant>(arguments, arguments + count)});
}

TEST(Zv_editorctrl, EachScrollOfTheEditorGivesThePositionAndTheZoomInThousandths) {
  testsupport::TempDir dir("zveditorctrl");
  // One second of a sine at 44100 samples with amplitude 12000, written as a WAV file for LoadMix.
  std::vector<int16_t> sine(44100);
  for (size_t i = 0; i < sine.size(); ++i)
    sine[i] = static_cast<int16_t>(12000 * std::sin(double(i) * 0.05));
  testsupport::WriteFile(dir / "sine.wav", testsupport::WaveBytes(sine));

  pc::IDispatch* object = nullptr;
  // A class id other than kClassId is refused before the real id is tried.
  ASSERT_EQ(Zv_editorctrl_GetClassObject("{00000000-0000-0000-0000-000000000000}", &object),
            pc::kClassNotAvailable);
  ASSERT_EQ(Zv_editorctrl_GetClassObject(kClassId, &object), pc::kOk);
  platform::win::Window host;
  host.setGeometry(0, 0, 400, 100);
  // The control's window goes into a 400×100 host window.
  EXPECT_NE(Zv_editorctrl_CreateWindow(object, host.handle(), 400, 100), 0);
  std::vector<Recorded> events;
  ASSERT_NE(Zv_editorctrl_Connect(object, &Record, &events), 0);

  // The dispatch interface is the editor's.
  pc::Variant loaded;
  ASSERT_TRUE(
      pc::Succeeded(object->Call("LoadMix", {pc::Variant::Text(dir / "sine.wav")}, &loaded)));
  EXPECT_EQ(loaded.AsI4(), 1);
  // Drops any events the load raised, so only those from the view change below are counted.
  events.clear();

  auto& editor = static_cast<CEditorCtrl*>(object)->Editor();
  // A single view change must produce exactly one "Scrolled", which gives the two events checked
  // below.
  ASSERT_TRUE(editor.Engine().SetView(22050, 11025, true));
  const int32_t scroll = waveeditor::RunWord(editor.Engine(), "GetScroll1000");
  const int32_t zoom = waveeditor::RunWord(editor.Engine(), "GetZoom1000");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].id, dispid::OnScrollPosChanged);
  // Each event value is the word's thousandths divided by 1000.
  EXPECT_FLOAT_EQ(float(events[0].arguments.at(0).AsR8()), float(scroll) / 1000.f);
  EXPECT_EQ(events[1].id, dispid::OnZoomChanged);
  EXPECT_FLOAT_EQ(float(events[1].arguments.at(0).AsR8()), float(zoom) / 1000.f);
  // The view set above must give a positive scroll and a zoom below 1000.
  EXPECT_GT(scroll, 0);
  EXPECT_LT(zoom, 1000);

  // Other editor events raise nothing of their own.
  events.clear();
  // A selection change is an editor event other than "Scrolled".
  editor.Engine().SetSelection(100, 200);
  EXPECT_TRUE(events.empty());
  Zv_editorctrl_Release(object);
}

}  // namespace
}  // namespace zveditorctrl::test
