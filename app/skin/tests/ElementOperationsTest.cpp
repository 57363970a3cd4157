// The element interface: lookups, defaults of elements without the member,
// conversions, sending against silent operations and scene geometry, over
// recording fake elements and the recording sink.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SurfaceSupport.h"
#include "skin/elementops/ElementCall.h"

namespace korvan::test {
namespace {

// An element of the value families: members it is asked for are logged as
// "<name> <member> <arguments>"; the sending ones report the element's
// command through the engine as a user's action would.
class Fake : public RQElement,
             public ButtonFamily,
             public ScrollerFamily,
             public PlayerFamily,
             public EqualizerFamily {
 public:
  // BSubTyp takes the keyword that the tests vary, and it decides which operations apply: in these
  // tests a "STRIP" answers button states like a "BUTTON", a "scroller" answers none, and only a
  // keyword holding "shaped" takes the find-window flag. BFunctionName becomes the command that
  // Note sends.
  Fake(Log& log, RQAppMaster2& engine, const std::string& name, const std::string& keyword)
      : m_log(log), m_engine(engine) {
    BName = name;
    BSubTyp = keyword;
    BFunctionName = name;
  }
  // Add sets this to the element's slot in m_elements. Note passes it as the last argument of
  // SendBefehl, so the sink shows it after "#"; for example, the first element added gives
  // "MA_Play#1".
  int32_t index = 0;

  // DoCalls decides whether the command is sent, so PushButton shows a command in the sink and
  // PushButtonSilent shows only "PushMe".
  void PushMe(bool DoCalls) override { Note("PushMe", DoCalls); }
  // SetElementState never sends and SetElementStateLoud always does. This is how the tests tell
  // SetButtonStateSilent from SetButtonState.
  void SetElementState(int32_t state, bool paint, bool) override {
    BStatus = state;
    Note("SetElementState " + std::to_string(state), false);
  }
  void SetElementStateLoud(int32_t state, bool paint) override {
    BStatus = state;
    Note("SetElementStateLoud " + std::to_string(state), true);
  }
  // The silent flag is inverted into the sending flag: the element sends its command only when
  // silent is false. The percent and promille setters below follow the same rule.
  void SetScrollerByValue(double value, bool silent, bool paint) override {
    StartWert = value;
    Note("SetScrollerByValue", !silent);
  }
  void SetScrollerByPercent(int32_t value, bool silent, bool) override {
    Note("SetScrollerByPercent " + std::to_string(value), !silent);
  }
  void SetScrollerByPromille(int32_t value, bool silent, bool) override {
    Note("SetScrollerByPromille " + std::to_string(value), !silent);
  }
  void SetBPMZahl(int32_t bpm) override { Note("SetBPMZahl " + std::to_string(bpm), false); }
  void PlayMeExtern(double time, double width) override {
    Note("PlayMeExtern " + std::to_string(int(time)) + "," + std::to_string(int(width)), false);
  }
  std::string GetEQBandValue(int32_t band) override { return "eq" + std::to_string(band); }
  std::string GetSpecialValue(const std::string& key) override { return "special " + key; }

 private:
  // The member is logged before the command goes out, so every expected log lists the member line
  // first and the "RQBefehl <name>=1 <name>#<index>" line after it. The command's value is always
  // "1".
  void Note(const std::string& member, bool sends) {
    m_log.push_back(BName + " " + member);
    if (sends) m_engine.SendBefehl(BFunctionName, "1", BName, index);
  }
  Log& m_log;
  RQAppMaster2& m_engine;
};

// An element of no family: it answers only the element protocol's defaults.
class Bare : public RQElement {};

class ElementOperations : public Surface {
 protected:
  void SetUp() override {
    ASSERT_EQ(AddScene("MAIN", 100, 50, 800, 600), 1);
    // Because of this empty slot the first Add lands at index 1, and the expected command texts
    // carry "#1" and "#2".
    engine.m_elements.resize(1);  // slot 0 never holds an element
  }

  Fake& Add(const std::string& name, const std::string& keyword) {
    auto fake = std::make_unique<Fake>(log, engine, name, keyword);
    Fake& f = *fake;
    engine.m_elements.push_back(std::move(fake));
    // The index is read after push_back, so it is the size minus one: one slot plus one element
    // gives index 1.
    f.index = int32_t(engine.m_elements.size()) - 1;
    // Registering the name is what lets GetElementIndex and GetElement find the element; a fake
    // that is not registered cannot be found by name.
    engine.m_nameIndexColl.Add(f.index, name);
    return f;
  }
  int32_t AddBare(const std::string& name) {
    engine.m_elements.push_back(std::make_unique<Bare>());
    const int32_t index = int32_t(engine.m_elements.size()) - 1;
    engine.m_nameIndexColl.Add(index, name);
    return index;
  }
};

TEST_F(ElementOperations, AnElementWithoutTheMemberOrNoElementGivesTheDefaultAndSendsNothing) {
  const int32_t bare = AddBare("MA_Bare");
  // Each index misses in a different way: -1 lies below the range, 0 is the empty slot, bare holds
  // an element of no family, and 99 lies past the end. None of them may log or send anything.
  for (const int32_t index : {-1, 0, bare, 99}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(engine.GetScrollerValue(index), 0);
    EXPECT_EQ(engine.GetScrollerValue_dbl(index), 0.0);
    EXPECT_EQ(engine.GetScrollerPercent(index), 0);
    EXPECT_EQ(engine.GetScrollerPromille(index), 0);
    EXPECT_EQ(engine.GetEQValue(1, index), "");
    engine.SetScrollerPercent(index, 50);
    engine.SetScrollerPromille(index, 500);
    engine.SetScrollerValue(index, 5);
    engine.PlayMe(index, 1, 2);
    engine.Button_SetShapedButton_IgnoreFindwindowCheck(index, true);
    engine.SetButtonState(index, "active");
    engine.PushButton(index);
  }
  EXPECT_EQ(engine.GetElemetSpecial(0, "x"), "");
  EXPECT_EQ(engine.GetElement(""), nullptr);
  EXPECT_EQ(engine.GetElement("MA_None"), nullptr);
  // Taken hands back the entries gathered since its last call and clears them, so an empty log
  // proves that no member was reached and no command was sent.
  EXPECT_EQ(Taken(), Log{});
}

TEST_F(ElementOperations, GetButtonStateReadsButtonsAndStripsOnly) {
  Fake& button = Add("MA_Play", "BUTTON shaped");
  Fake& strip = Add("MA_Strip", "STRIP");
  Fake& scroller = Add("MA_Vol", "scroller");
  struct Case {
    Fake* element;
    int32_t state;
    const char* expected;
  };
  // For a button, states 0 and 1 read "passive", 3 reads "active" and 4 reads "". A strip reads 2
  // as "active" and 1 as "passive". A scroller gives "" whatever its state.
  for (const Case& c : {Case{&button, 0, "passive"}, Case{&button, 1, "passive"},
                        Case{&button, 3, "active"}, Case{&button, 4, ""}, Case{&strip, 2, "active"},
                        Case{&strip, 1, "passive"}, Case{&scroller, 2, ""}}) {
    c.element->BStatus = c.state;
    EXPECT_EQ(engine.GetButtonState(c.element->index), c.expected)
        << c.element->BName << " " << c.state;
  }
  // An index that names no element is answered as a button in state passive, not with the empty
  // text a scroller gets.
  EXPECT_EQ(engine.GetButtonState(99), "passive");  // cannot be asked: counts as a button
  EXPECT_EQ(engine.GetButtonState(-3), "passive");
}

TEST_F(ElementOperations, ScrollerValuesRoundHalfToEvenAndTheSettersKeepToTheirTypes) {
  Fake& scroller = Add("MA_Vol", "scroller");
  Fake& turntable = Add("MA_Deck", "turntable");
  // The integer getter rounds half to even, giving 2.5 to 2, 3.5 to 4 and -2.5 to -2, while the
  // double getter returns StartWert unchanged.
  for (const auto& [value, rounded] : {std::pair{2.5, 2}, {3.5, 4}, {-2.5, -2}}) {
    scroller.StartWert = value;
    EXPECT_EQ(engine.GetScrollerValue(scroller.index), rounded) << value;
    EXPECT_EQ(engine.GetScrollerValue_dbl(scroller.index), value);
  }
  // This call throws away what the getters logged so that the next check sees only the turntable's
  // entries.
  Taken();
  // For a "turntable" only the promille setter reaches the element and sends through it. The
  // percent and value setters, sending or silent, leave no trace.
  engine.SetScrollerPromille(turntable.index, 300);
  EXPECT_EQ(Taken(), (Log{"MA_Deck SetScrollerByPromille 300", "RQBefehl MA_Deck=1 MA_Deck#2"}));
  engine.SetScrollerPercent(turntable.index, 30);
  engine.SetScrollerValue(turntable.index, 3);
  engine.SetScrollerPercentSilent(turntable.index, 30);
  engine.SetScrollerPromilleSilent(turntable.index, 300);
  engine.SetScrollerValueSilent(turntable.index, 3);
  EXPECT_EQ(Taken(), Log{});
}

// Each pair reaches the same member; only the sending operation's command
// reaches the sink.
TEST_F(ElementOperations, SendingOperationsReportAndSilentOnesDoNot) {
  Fake& b = Add("MA_Play", "BUTTON");
  Fake& s = Add("MA_Vol", "Scroller");
  const std::string button = "MA_Play", sent = "RQBefehl MA_Play=1 MA_Play#1";
  const std::string vol = "RQBefehl MA_Vol=1 MA_Vol#2";
  engine.PushButton(b.index);
  EXPECT_EQ(Taken(), (Log{"MA_Play PushMe", sent}));
  engine.PushButtonSilent(b.index);
  EXPECT_EQ(Taken(), (Log{"MA_Play PushMe"}));
  // The state text is matched without regard to case: "Active" becomes state 2 and
  // "activerollover" becomes state 3.
  engine.SetButtonState(b.index, "Active");
  EXPECT_EQ(Taken(), (Log{"MA_Play SetElementStateLoud 2", sent}));
  engine.SetButtonStateSilent(b.index, "activerollover");
  EXPECT_EQ(Taken(), (Log{"MA_Play SetElementState 3"}));
  engine.SetScrollerPercent(s.index, 40);
  EXPECT_EQ(Taken(), (Log{"MA_Vol SetScrollerByPercent 40", vol}));
  engine.SetScrollerPercentSilent(s.index, 40);
  EXPECT_EQ(Taken(), (Log{"MA_Vol SetScrollerByPercent 40"}));
  engine.SetScrollerPromille(s.index, 400);
  EXPECT_EQ(Taken(), (Log{"MA_Vol SetScrollerByPromille 400", vol}));
  engine.SetScrollerPromilleSilent(s.index, 400);
  EXPECT_EQ(Taken(), (Log{"MA_Vol SetScrollerByPromille 400"}));
  engine.SetScrollerValue(s.index, 4);
  EXPECT_EQ(Taken(), (Log{"MA_Vol SetScrollerByValue", vol}));
  engine.SetScrollerValueSilent(s.index, 4);
  EXPECT_EQ(Taken(), (Log{"MA_Vol SetScrollerByValue"}));
}

TEST_F(ElementOperations, IndexZeroSilentOperationsTouchNothingAndAScrollerIgnoresButtonStates) {
  const int32_t vol = Add("MA_Vol", "scroller").index;
  // Slot 0 is filled on purpose with a fake of both keywords. This shows that the silent
  // operations skip index 0 even when it holds an element.
  engine.m_elements[0] = std::make_unique<Fake>(log, engine, "Slot0", "scroller BUTTON");
  engine.SetButtonStateSilent(0, "active");
  engine.SetScrollerValueSilent(0, 3);
  EXPECT_EQ(Taken(), Log{});
  // The scroller class does not answer the sending member; the fake stands
  // in with a bare element of the scroller family only.
  struct ScrollerOnly : RQElement, ScrollerFamily {
    Log* log = nullptr;
    void SetElementState(int32_t state, bool, bool) override {
      log->push_back("SetElementState " + std::to_string(state));
    }
  };
  auto only = std::make_unique<ScrollerOnly>();
  only->log = &log;
  // The fake at vol is replaced, so the index and its registered name now lead to the
  // scroller-only element.
  engine.m_elements[size_t(vol)] = std::move(only);
  engine.SetButtonState(vol, "active");
  EXPECT_EQ(Taken(), Log{});
  engine.SetButtonStateSilent(vol, "active");
  EXPECT_EQ(Taken(), (Log{"SetElementState 2"}));
}

TEST_F(ElementOperations, SetBpmWithoutIndexReachesDrumMatricesThenBarStripsOnly) {
  Fake& strip = Add("MA_Bars", "TAKTLEISTE");
  Fake& matrix = Add("MA_Steps", "DRUMMATRIX");
  Add("MA_Play", "BUTTON");
  // SetBPM without an index walks these two collections, drum matrices first and then bar strips,
  // so the button added in between is never reached.
  engine.m_drumMatrixColl.Add(matrix.index, std::to_string(matrix.index));
  engine.m_taktleisteColl.Add(strip.index, std::to_string(strip.index));
  engine.SetBPM(140);
  EXPECT_EQ(engine.GetBPM(), 140);
  EXPECT_EQ(Taken(), (Log{"MA_Steps SetBPMZahl 140", "MA_Bars SetBPMZahl 140"}));
  // With an index, only the element at index 3 gets the value, whatever its keyword. GetBPM
  // reports the new value in both forms of the call.
  engine.SetBPM(90, 3);
  EXPECT_EQ(engine.GetBPM(), 90);
  EXPECT_EQ(Taken(), (Log{"MA_Play SetBPMZahl 90"}));
}

TEST_F(ElementOperations, LookupsByNameAndTheOtherPlainMembers) {
  Fake& button = Add("MA_Play", "BUTTON shaped");
  Fake& plain = Add("MA_Stop", "BUTTON");
  // Name lookups ignore case, and an unknown name gives index 0, not -1.
  EXPECT_EQ(engine.GetElementIndex("ma_play"), button.index);
  EXPECT_EQ(engine.GetElementIndex("MA_None"), 0);
  EXPECT_EQ(engine.GetElement("MA_PLAY"), &button);
  // The typed lookups differ: the wave-editor lookup hands back this BUTTON fake by name, while
  // the animator lookup gives nullptr for it.
  EXPECT_EQ(engine.GetWaveeditorElement("MA_Stop"), &plain);
  EXPECT_EQ(engine.GetAnimatorElement("MA_Play"), nullptr);
  // Both elements are asked, but only the one whose keyword holds "shaped" keeps the flag.
  engine.Button_SetShapedButton_IgnoreFindwindowCheck(button.index, true);
  engine.Button_SetShapedButton_IgnoreFindwindowCheck(plain.index, true);
  EXPECT_TRUE(button.ignoreFindWindowCheck);
  EXPECT_FALSE(plain.ignoreFindWindowCheck);
  EXPECT_EQ(engine.GetEQValue(3, plain.index), "eq3");
  EXPECT_EQ(engine.GetElemetSpecial(plain.index, "HELP"), "special HELP");
  // The time 7 and width 2 reach PlayMeExtern unchanged; the fake logs them as integers.
  engine.PlayMe(plain.index, 7, 2);
  EXPECT_EQ(Taken(), (Log{"MA_Stop PlayMeExtern 7,2"}));
}

TEST_F(ElementOperations, SceneGettersGiveMinusOneOutsideTheScenesAndScene0IsTheBackground) {
  // AddScene answers the new scene's number, which is 2 after MAIN.
  ASSERT_EQ(AddScene("MIXER", 10, 20, 300, 200), 2);
  // Scene 0 is the background, 3 lies past the last scene and -1 below the first, so every
  // geometry getter gives -1 and the name getter gives "".
  for (const int32_t index : {0, 3, -1}) {
    EXPECT_EQ(engine.Scene_GetSceneLeft_Screen_Px(index), -1) << index;
    EXPECT_EQ(engine.Scene_GetSceneBottom_Screen_Px(index), -1) << index;
    EXPECT_EQ(engine.GetSceneName(index), "") << index;
  }
  EXPECT_EQ(engine.Scene_GetSceneLeft_Screen_Px(2), Window(2).GetMyLeft());
  EXPECT_EQ(engine.Scene_GetSceneRight_Screen_Px(2), Window(2).GetMyRight());
  EXPECT_EQ(engine.GetSceneName(2), "MIXER");
  // Index 0 answers with the background window's handle, even though the geometry getters treat 0
  // as no scene.
  EXPECT_EQ(engine.GetSceneWindowHwnd(0), Background().hWnd());
  EXPECT_EQ(engine.GetSceneWindowHwnd(2), Window(2).hWnd());
  EXPECT_EQ(engine.GetsceneWindowHdc(0), 0);
  EXPECT_EQ(engine.GetBGWindow(), &Background());
  engine.LockQuicktips(true);
  EXPECT_TRUE(engine.m_appQuicktipLock);
}

// ToIndex parses numeric text, rounds numbers half to even (2.5 to 2, 3.5 to 4), and gives nullopt
// for text that is not a number and for a value as large as 1e12.
TEST(ElementIndexValue, NumbersAndNumericTextsRoundHalfToEven) {
  EXPECT_EQ(ToIndex(IndexValue{std::string("3")}), 3);
  EXPECT_EQ(ToIndex(IndexValue{2.5}), 2);
  EXPECT_EQ(ToIndex(IndexValue{3.5}), 4);
  EXPECT_EQ(ToIndex(IndexValue{7}), 7);
  EXPECT_EQ(ToIndex(IndexValue{std::string("three")}), std::nullopt);
  EXPECT_EQ(ToIndex(IndexValue{1e12}), std::nullopt);
}

}  // namespace
}  // namespace korvan::test
