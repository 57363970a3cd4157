// Window subclassing through the hook table, and the program-wide pointer.
#include "foundation/windows/RQCursor.h"
#include "foundation/windows/RQHook.h"
#include "gfx/GuiApp.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace korvan {
namespace {

// A window whose own procedure counts what reaches it, and a hook that
// records its events.
struct Watched {
  platform::win::Window window;
  std::vector<int32_t> procedure;
  RQHook hook;
  std::vector<int32_t> before, after;

  Watched() {
    // The procedure answers 5 to every message, so a send's result shows whether the window's own
    // procedure produced it.
    window.setProcedure([this](platform::win::Message& m) {
      procedure.push_back(static_cast<int32_t>(m.message));
      return 5;
    });
    // Before gets four values by reference and After three; these defaults only record the message
    // number.
    hook.Before = [this](int32_t& uMsg, int32_t&, int32_t&, int32_t&) { before.push_back(uMsg); };
    hook.After = [this](int32_t& uMsg, int32_t&, int32_t&) { after.push_back(uMsg); };
  }
  int32_t Send(int32_t message) {
    // Both parameters are zero, so only the message number differs between sends.
    platform::win::Message m{static_cast<uint32_t>(message), 0, 0};
    return window.send(m);
  }
};

class RQHookTest : public ::testing::Test {
 protected:
  // Every hook test needs the GUI application, so the fixture asserts it before each test.
  void SetUp() override { ASSERT_TRUE(platform::gfx::ensureGuiApplication()); }
};

TEST_F(RQHookTest, WithoutMessageNumbersEveryMessageIsWatched) {
  Watched w;
  w.hook.Hook(w.window.handle());
  // A hook that took hold gets a slot numbered from 1; a slot of 0 means not hooked, as later
  // tests check.
  EXPECT_GT(w.hook.Slot(), 0);
  EXPECT_EQ(w.Send(1030), 5);
  EXPECT_EQ(w.Send(7), 5);
  EXPECT_EQ(w.before, (std::vector<int32_t>{1030, 7}));
  EXPECT_EQ(w.after, (std::vector<int32_t>{1030, 7}));
  EXPECT_EQ(w.procedure, (std::vector<int32_t>{1030, 7}));
}

TEST_F(RQHookTest, OnlyTheListedMessagesPassTheFilters) {
  Watched w;
  w.hook.Hook(w.window.handle(), {522});
  w.Send(522);
  w.Send(522 + 257);  // passes the quick filter, not the message list
  // 0x200 fails both filters, yet the window's own procedure still sees all three messages.
  w.Send(0x200);
  EXPECT_EQ(w.before, (std::vector<int32_t>{522}));
  EXPECT_EQ(w.after, (std::vector<int32_t>{522}));
  EXPECT_EQ(w.procedure, (std::vector<int32_t>{522, 522 + 257, 0x200}));
}

TEST_F(RQHookTest, ABeforeHandlerSwallowsAMessageWithItsResult) {
  Watched w;
  w.hook.Before = [&](int32_t& uMsg, int32_t&, int32_t&, int32_t& retVal) {
    w.before.push_back(uMsg);
    // Setting uMsg to 0 keeps the message from the window and from After, and retVal 1 becomes the
    // send's result instead of 5.
    uMsg = 0;
    retVal = 1;
  };
  w.hook.Hook(w.window.handle(), {522});
  EXPECT_EQ(w.Send(522), 1);
  EXPECT_TRUE(w.procedure.empty());
  EXPECT_TRUE(w.after.empty());
}

TEST_F(RQHookTest, ABeforeHandlerMayChangeWhatTheWindowGets) {
  Watched w;
  w.hook.Before = [](int32_t& uMsg, int32_t& wParam, int32_t&, int32_t&) {
    // The handler rewrites the message number and wParam, and both the window and After see the
    // rewritten values.
    uMsg = 1031;
    wParam = 42;
  };
  int32_t seenWParam = 0;
  w.window.setProcedure([&](platform::win::Message& m) {
    w.procedure.push_back(static_cast<int32_t>(m.message));
    seenWParam = m.wParam;
    return 0;
  });
  w.hook.Hook(w.window.handle());
  w.Send(1030);
  EXPECT_EQ(w.procedure, (std::vector<int32_t>{1031}));
  EXPECT_EQ(seenWParam, 42);
  EXPECT_EQ(w.after, (std::vector<int32_t>{1031}));
}

TEST_F(RQHookTest, HookingAgainFirstLetsGoOfTheWindowWatchedBefore) {
  Watched a, b;
  a.hook.Hook(a.window.handle());
  // Hooking b first lets go of a, so a's message 1 is not watched and only b's message 2 is
  // recorded.
  a.hook.Hook(b.window.handle());
  a.Send(1);
  b.Send(2);
  EXPECT_EQ(a.before, (std::vector<int32_t>{2}));
  // After Unhook the slot reads 0 and b's later messages no longer reach the handler.
  a.hook.Unhook();
  EXPECT_EQ(a.hook.Slot(), 0);
  b.Send(3);
  EXPECT_EQ(a.before.size(), 1u);
}

TEST_F(RQHookTest, TheTenthHookSharesAProcedureAndFreedSlotsAreTakenAgain) {
  std::vector<std::unique_ptr<Watched>> watched;
  // Ten hooks filtered to message 1030; the first nine take slots 1 to 9, each with its own
  // procedure.
  for (int i = 0; i < 10; ++i) {
    watched.push_back(std::make_unique<Watched>());
    watched.back()->hook.Hook(watched.back()->window.handle(), {1030});
  }
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(watched[size_t(i)]->hook.Slot(), i + 1);
    EXPECT_FALSE(MyHookProc::UsesSharedProcedure(i + 1));
  }
  Watched& tenth = *watched[9];
  EXPECT_EQ(tenth.hook.Slot(), 10);
  // Handing out the tenth slot moves past the nine own procedures to a shared one, and HighestSlot
  // then reports at least 18.
  EXPECT_GE(MyHookProc::HighestSlot(), 18);
  EXPECT_TRUE(MyHookProc::UsesSharedProcedure(10));
  tenth.Send(1030);
  EXPECT_EQ(tenth.before, (std::vector<int32_t>{1030}));
  EXPECT_EQ(tenth.procedure, (std::vector<int32_t>{1030}));

  // A second hook on a window that holds a shared slot is refused: the window
  // list could not tell the two apart.
  RQHook second;
  second.Hook(tenth.window.handle(), {1030});
  EXPECT_EQ(second.Slot(), 0);

  // Freeing slot 4 lets the next hook take it rather than slot 11.
  watched[3]->hook.Unhook();
  Watched again;
  again.hook.Hook(again.window.handle());
  EXPECT_EQ(again.hook.Slot(), 4);  // the lowest free slot
  watched.clear();                  // each hook gives its slot back
  RQHook next;
  Watched target;
  next.Hook(target.window.handle());
  // again still holds slot 4, so once the ten are gone the lowest free slot is 1.
  EXPECT_EQ(next.Slot(), 1);
}

TEST_F(RQHookTest, ADestroyedHookGivesTheWindowBack) {
  Watched w;
  {
    RQHook temporary;
    int raised = 0;
    temporary.Before = [&](int32_t&, int32_t&, int32_t&, int32_t&) { ++raised; };
    temporary.Hook(w.window.handle());
    w.Send(9);
    EXPECT_EQ(raised, 1);
  }
  // Leaving the block destroyed temporary and restored the window's own procedure, so this send
  // answers 5 and both messages reached it.
  EXPECT_EQ(w.Send(10), 5);
  EXPECT_EQ(w.procedure, (std::vector<int32_t>{9, 10}));
}

TEST(RQCursor, ThePointerOverEveryWindow) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  RQCursor cursor;
  // MausUhr, MausHand, NullMaus and MausZeiger set the pointer for the whole program, which
  // appPointer reads back.
  cursor.MausUhr();
  EXPECT_EQ(platform::win::appPointer(), platform::win::Pointer::Wait);
  cursor.MausHand();
  EXPECT_EQ(platform::win::appPointer(), platform::win::Pointer::Custom);
  // NullMaus still switches to a custom pointer after UnloadAll.
  cursor.UnloadAll();
  cursor.NullMaus();  // still usable without its picture form
  EXPECT_EQ(platform::win::appPointer(), platform::win::Pointer::Custom);
  cursor.MausZeiger();
  EXPECT_EQ(platform::win::appPointer(), platform::win::Pointer::Default);

  // The hand is a 32 by 32 shape with its hot spot at column 6 of row 0.
  const platform::win::PointerShape hand = HandPointerPicture();
  EXPECT_EQ(hand.width, 32);
  EXPECT_EQ(hand.height, 32);
  EXPECT_EQ(hand.hotX, 6);
  EXPECT_EQ(hand.hotY, 0);
  EXPECT_EQ(hand.rows[0][6], '#');  // the fingertip is the hot spot
  const platform::win::PointerShape blank = NullPointerPicture();
  EXPECT_EQ(blank.width, 32);
  EXPECT_EQ(blank.hotX, 0);
  EXPECT_TRUE(blank.rows.empty());  // every pixel transparent
}

}  // namespace
}  // namespace korvan
