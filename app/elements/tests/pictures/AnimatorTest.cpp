// The animation control element and its host form, on a recording control:
// what the control is told at creation, presses that toggle the state, and
// the timer's event that needs an event sink.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "component/Component.h"
#include "elements/pictures/RQAnimator2.h"
#include "foundation/elementbridge/EventSink.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/GuiApp.h"
#include "gfx/Surface.h"
#include "window/Window.h"

namespace korvan {
namespace {

namespace pc = platform::component;

// Writes each call as "id(arguments)".
class RecordingControl : public pc::IDispatch {
 public:
  // Returns one shared empty list, so the control lists no methods while Invoke still accepts
  // every id.
  const std::vector<pc::MethodInfo>& Methods() const override {
    static const std::vector<pc::MethodInfo> none;
    return none;
  }
  pc::HResult Invoke(int32_t id, std::vector<pc::Variant>& arguments,
                     pc::Variant* result) override {
    // Builds the record: id 35 with a path and "standard" gives "35(path,standard)", and a call
    // without arguments gives "35()".
    std::string call = std::to_string(id) + "(";
    for (size_t i = 0; i < arguments.size(); ++i) call += (i ? "," : "") + arguments[i].AsText();
    calls.push_back(call + ")");
    // Every call succeeds, and result is left as the caller passed it.
    return pc::kOk;
  }
  std::vector<std::string> calls;
};

class RecordingSink : public IEventSink {
 public:
  // Records "command=value name#index" and drops scrollerValue, so "AN_TIMEREVENT= #0" is that
  // command with no value, no name and index 0.
  void RQBefehl(const std::string& befehl, const std::string& befehlvalue,
                const std::string& elementname, int32_t elementindex,
                const std::optional<std::string>& scrollerValue) override {
    calls.push_back(befehl + "=" + befehlvalue + " " + elementname + "#" +
                    std::to_string(elementindex));
  }
  std::vector<std::string> calls;
};

class Animator : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::gfx::ensureGuiApplication()); }
  // Each call replaces element and destroys the previous one, but control keeps its records, so a
  // test that counts calls clears them first.
  RQAnimator2& Make(const std::string& folder) {
    RQTransferbutton d;
    d.Buttonsubtyp = "ANIMATION";
    d.buttonname = "AN_ANIMATION";
    d.left = 10, d.top = 20, d.width = 80, d.height = 60;
    element = std::make_unique<RQAnimator2>(&control);
    element->CreateElement(d, nullptr, nullptr, nullptr, folder);
    return *element;
  }
  // Declared before element so that it is destroyed after it, since the element is handed its
  // address.
  RecordingControl control;
  std::unique_ptr<RQAnimator2> element;
};

TEST_F(Animator, TellsTheControlTheLibraryTwiceAndLendsItsBlock) {
  struct Case {
    std::string folder, library;
  };
  // An empty folder falls back to the application's path with a slash appended.
  const std::string program = RQToolBox2().FindAppPath() + "/";
  for (const Case& c : {Case{"", program + "Brask2.dll"}, Case{"C:\\App", "C:\\App\\Brask2.dll"},
                        Case{"/opt/korvan/", "/opt/korvan/Brask2.dll"}}) {
    control.calls.clear();
    RQAnimator2& a = Make(c.folder);
    // Two library calls with id 35, then the third call lends the block.
    ASSERT_EQ(control.calls.size(), 3u) << c.folder;
    EXPECT_EQ(control.calls[0], "35(" + c.library + ",standard)");
    EXPECT_EQ(control.calls[1], "35(Brask2.dll,standard)");
    // "Brask2.dll" is 10 characters, so the folder keeps its trailing separator: C:\App\Brask2.dll
    // gives C:\App\.
    EXPECT_EQ(a.ApplicationFolder(), c.library.substr(0, c.library.size() - 10));
  }
  // The block's handle plus 1024, and half a megabyte; a second block of the
  // same form is another one.
  const int32_t next = element->Anim()->BLOCKAllocate();
  // calls[2] comes from the last Make of the loop, the /opt/korvan/ case.
  const std::string lent = control.calls[2];
  // Skips the two-digit id and its parenthesis, then reads up to the comma.
  const int32_t given = std::stoi(lent.substr(3, lent.find(',') - 3));
  EXPECT_EQ(lent.substr(lent.find(',')), ",524288)");
  // Removing the 1024 must leave a multiple of the block size.
  EXPECT_EQ((given - 1024) % zVAnim::kBlockSize, 0);
  EXPECT_NE(next, given - 1024);
}

TEST_F(Animator, PressesToggleTheStateAndPlaceTheForm) {
  RQAnimator2& a = Make("/opt/");
  EXPECT_FALSE(a.MAUSDOWNEVENT);
  // From 0 or 1 a press starts (2), and from 2 or 3 it stops (0); 4 stays 4.
  const struct { int32_t from, to; } presses[] = {{0, 2}, {2, 0}, {1, 2}, {3, 0}, {4, 4}};
  for (const auto& p : presses) {
    a.BStatus = p.from;
    // (50, 50) lies inside the rectangle that starts at (10, 20) and is 80 x 60.
    EXPECT_TRUE(a.MausDownCheck(50, 50, 1, 0));
    EXPECT_EQ(a.BStatus, p.to) << p.from;
  }
  // x = 10 is the left edge, and it counts as a miss.
  EXPECT_FALSE(a.MausDownCheck(10, 50, 1, 0));
  // A paint puts the form into the scene window at the rectangle, hidden
  // while the animation stands, shown while it runs.
  platform::gfx::Surface scene{300, 200};
  platform::win::Window sceneWindow(scene);
  a.SetLeinwand(&scene);
  a.Paint();
  zVAnim& form = *a.Anim();
  EXPECT_EQ(form.window()->parent(), scene.handle());
  EXPECT_EQ(form.window()->geometry(), platform::gfx::Rect::sized(10, 20, 80, 60));
  EXPECT_EQ(form.Style(), kHostedStyle);
  a.StartAnimation();
  a.Paint();
  EXPECT_TRUE(form.Visible());
  a.StopAnimation();
  EXPECT_FALSE(form.Visible());
  a.UnloadAll();
  // The form reference taken above must not be used after this.
  EXPECT_EQ(a.Anim(), nullptr);
}

TEST_F(Animator, TheTimerSendsItsEventOnlyToAGivenSinkWhileStarted) {
  RQAnimator2& a = Make("/opt/");
  zVAnim& form = *a.Anim();
  RecordingSink sink;
  // A tick before the start must not send anything or fail.
  form.Timer1_Timer();
  a.StartAnimation();
  EXPECT_TRUE(form.TimerRunning());
  form.Timer1_Timer();
  // Running alone is not enough, because no sink has been given yet.
  EXPECT_TRUE(sink.calls.empty());
  a.SetComunicationObject(&sink);
  form.Timer1_Timer();
  EXPECT_EQ(sink.calls, std::vector<std::string>{"AN_TIMEREVENT= #0"});
  a.StopAnimation();
  EXPECT_FALSE(form.TimerRunning());
  // Stopping sends 1 and then 12 to the control, both without arguments.
  EXPECT_EQ(control.calls.back(), "12()");
  EXPECT_EQ(control.calls[control.calls.size() - 2], "1()");
}

}  // namespace
}  // namespace korvan
