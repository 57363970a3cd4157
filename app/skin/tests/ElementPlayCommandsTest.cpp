// The universal commands that drive one element: playback registration with
// the tick, turntables, equalizer values, samples, jump steps, context menus,
// button locks and memory canvases, over a recording fake element.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "SurfaceSupport.h"
#include "foundation/pictures/RQSourceMaster.h"

namespace korvan::test {
namespace {

// An element of the play and value families; calls are logged as
// "<name> <member> <arguments>".
class Player : public RQElement,
               public PlayStartFamily,
               public TurntableFamily,
               public ScrollerFamily,
               public EqualizerFamily,
               public WaveGraphFamily,
               public SamplePoolFamily,
               public MemoryCanvasFamily {
 public:
  Player(Log& log, const std::string& name) : m_log(log) { BName = name; }
  // StartMeAt returns this value, and YR_StartDrumTaktleiste hands it back to the caller as an
  // int32_t.
  int32_t startAnswer = 0;
  // When set, LoadSample clears the cache pointer it was given, so the test can check that the
  // engine keeps its own source master.
  bool dropCache = false;  // leaves no cache in the argument

  int32_t StartMeAt(int32_t time) override {
    Note("StartMeAt " + std::to_string(time));
    return startAnswer;
  }
  void StopMe() override { Note("StopMe"); }
  void ResetMe() override { Note("ResetMe"); }
  void StartPlaying(int32_t speed) override {
    Playing = true;
    Note("StartPlaying " + std::to_string(speed));
  }
  void SetSpeed(int32_t speed) override { Note("SetSpeed " + std::to_string(speed)); }
  void StopPlaying() override {
    Playing = false;
    Note("StopPlaying");
  }
  void SetEQValues(const std::string& values) override { Note("SetEQValues " + values); }
  void LoadSample(const std::string& path, RQSourceMaster*& cache) override {
    // The log records whether the engine handed in a cache ("cache") or a null pointer ("none").
    Note("LoadSample " + path + (cache != nullptr ? " cache" : " none"));
    if (dropCache) cache = nullptr;
  }
  int32_t CallContextmenu(int32_t number) override {
    Note("CallContextmenu " + std::to_string(number));
    return 0;
  }
  // Only "passive" and "iconBG" give non-zero answers (12 and 48). Any other picture gives 0, the
  // same as an element that cannot answer.
  int32_t GetMemDC(const std::string& picture) override { return picture == "passive" ? 12 : 0; }
  int32_t GetMemDCHeight(const std::string& picture) override {
    return picture == "iconBG" ? 48 : 0;
  }

 private:
  void Note(const std::string& line) { m_log.push_back(BName + " " + line); }
  Log& m_log;
};

class ElementPlayCommandsTest : public Surface {
 protected:
  void SetUp() override { ASSERT_EQ(AddScene("MAIN", 100, 50, 800, 600), 1); }

  Player& Add(const std::string& name) {
    auto element = std::make_unique<Player>(log, name);
    Player& p = *element;
    engine.m_elements.push_back(std::move(element));
    engine.m_nameIndexColl.Add(int32_t(engine.m_elements.size()) - 1, name);
    return p;
  }
  int32_t AddBare(const std::string& name) {
    engine.m_elements.push_back(std::make_unique<RQElement>());
    const int32_t index = int32_t(engine.m_elements.size()) - 1;
    engine.m_nameIndexColl.Add(index, name);
    return index;
  }
  // The answer's type depends on the path taken: an int32_t when an element or getter answers, and
  // an int16_t 1 when the command finds no usable index.
  std::any Run(const std::string& word, EventArgs values = {}) {
    return engine.UniversalBefehl(word, values);
  }
  // IndexItems lists the collection's entries in order, so the tests can check both registration
  // and its order.
  static std::vector<int32_t> Items(const IndexCollection& c) { return IndexItems(c); }
};

TEST_F(ElementPlayCommandsTest, PlaybackCommandsRegisterEachElementOnceAndStopsRemoveIt) {
  Player& matrix = Add("GP_Matrix");  // index 1
  Player& strip = Add("GP_Strip");    // index 2
  strip.startAnswer = 123456;
  // The second start registers nothing new. It passes the index as text "1", and with no time
  // given StartMeAt receives 0.
  Run("YR_StartDrumMatrix", {1, 500});
  Run("YR_StartDrumMatrix", {std::string("1")});
  EXPECT_EQ(Items(engine.m_matrixPlayColl), std::vector<int32_t>{1});
  EXPECT_EQ(std::any_cast<int32_t>(Run("YR_StartDrumTaktleiste", {2, 700})), 123456);
  EXPECT_EQ(Items(engine.m_matrixPlayColl), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Taken(),
            (Log{"GP_Matrix StartMeAt 500", "GP_Matrix StartMeAt 0", "GP_Strip StartMeAt 700"}));

  // A stop removes the element's entry. Stopping an element that is not registered still calls
  // StopMe, which is why the log holds three StopMe entries for GP_Matrix.
  Run("YR_StopDrumTaktleiste", {2});
  Run("YR_StopDrumMatrix", {1});
  EXPECT_TRUE(Items(engine.m_matrixPlayColl).empty());
  Run("YR_StopDrumMatrix", {1});  // not running: only asked to stop
  Run("YR_ResetDrumMatrix", {1});
  EXPECT_EQ(Taken(), (Log{"GP_Strip StopMe", "GP_Matrix StopMe", "GP_Matrix StopMe",
                          "GP_Matrix StopMe", "GP_Matrix ResetMe"}));
  (void)matrix;

  // A bad index: the bar strip answers 0 and its index is still registered.
  EXPECT_EQ(std::any_cast<int32_t>(Run("YR_StartDrumTaktleiste", {9})), 0);
  // Index 9 has no element, so nothing is logged, yet it stays in the play collection.
  EXPECT_EQ(Items(engine.m_matrixPlayColl), std::vector<int32_t>{9});
  // Without an index nothing is registered and the result stays 1.
  EXPECT_EQ(std::any_cast<int16_t>(Run("YR_StartDrumTaktleiste")), 1);
  EXPECT_EQ(std::any_cast<int16_t>(Run("YR_StartDrumMatrix", {std::string("x")})), 1);
  EXPECT_EQ(Items(engine.m_matrixPlayColl), std::vector<int32_t>{9});
}

TEST_F(ElementPlayCommandsTest, TurntablesStartOnceTakeTheirSpeedAndAnswerWhetherTheyPlay) {
  Player& deck = Add("SC_Deck");
  const int32_t bare = AddBare("SC_Bare");
  // Started twice, the turntable keeps a single entry. A missing speed reaches StartPlaying as 0.
  Run("YR_StartTurntable", {1});
  Run("YR_StartTurntable", {1, 45000});
  EXPECT_EQ(Items(engine.m_playControlColl), std::vector<int32_t>{1});
  // TurnTable_IsPlaying answers -1 while Playing is set and 0 after StopPlaying clears it.
  EXPECT_EQ(engine.TurnTable_IsPlaying(1), -1);
  Run("YR_SetTurntableSpeed", {1, 33000});
  Run("YR_SetTurntableSpeed", {1});  // no speed: nothing
  Run("YR_StopTurntable", {1});
  EXPECT_EQ(engine.TurnTable_IsPlaying(1), 0);
  // The entry stays until the tick finds the platter standing.
  EXPECT_EQ(Items(engine.m_playControlColl), std::vector<int32_t>{1});
  // RunTicks drives the tick, which drops the entry once the element no longer plays.
  RunTicks();
  EXPECT_TRUE(Items(engine.m_playControlColl).empty());
  EXPECT_EQ(Taken(), (Log{"SC_Deck StartPlaying 0", "SC_Deck StartPlaying 45000",
                          "SC_Deck SetSpeed 33000", "SC_Deck StopPlaying"}));
  (void)deck;
  // A bare element, the empty slot 0 and an index past the end all answer 0.
  for (int32_t index : {bare, 0, 99}) EXPECT_EQ(engine.TurnTable_IsPlaying(index), 0) << index;
}

TEST_F(ElementPlayCommandsTest, EqualizerValuesReachTheElementNamedAfterTheLastSeparator) {
  // The three names are chosen so that each way of cutting the text reaches a different element,
  // or none.
  Add("FX_EQUALIZER");
  Add("FX$%$EQ");
  Add("UALIZER");
  struct Case {
    std::string text;
    Log expected;
  };
  // The text after the last "$%$" is the element's name, matched without regard to case, and what
  // comes before it is passed on as the values. Without a separator, the name is the text from its
  // third character, so "EQUALIZER" reaches "UALIZER" with the whole text, while "FX_EQUALIZER"
  // looks for "_EQUALIZER" and finds nothing.
  const std::vector<Case> cases{
      {"1000$%$1000$%$1000$%$1000$%$1000$%$750$%$500$%$250$%$0$%$0$%$FX_EQUALIZER",
       {"FX_EQUALIZER SetEQValues 1000$%$1000$%$1000$%$1000$%$1000$%$750$%$500$%$250$%$0$%$0"}},
      // The name is cut at its last separator: the element "EQ" does not exist.
      {"1$%$2$%$FX$%$EQ", {}},
      {"1$%$2$%$fx_equalizer", {"FX_EQUALIZER SetEQValues 1$%$2"}},
      // Without a separator the name starts at the third character.
      {"FX_EQUALIZER", {}},
      {"EQUALIZER", {"UALIZER SetEQValues EQUALIZER"}},
  };
  for (const Case& c : cases) {
    Run("YR_SetEQValues", {c.text});
    EXPECT_EQ(Taken(), c.expected) << c.text;
  }
}

TEST_F(ElementPlayCommandsTest, ValueCommandsReachTheirMembersAndGettersAnswerOrGiveZero) {
  Player& graph = Add("WG_Wave");
  const int32_t bare = AddBare("WG_Bare");
  // The engine's source master is kept here to compare after an element has cleared the cache
  // argument.
  RQSourceMaster* own = engine.m_sourceMaster.get();
  graph.dropCache = true;
  Run("YR_LoadSample", {1, std::string("Samples/beat.wav")});
  EXPECT_EQ(engine.m_sourceMaster.get(), own);  // the element handed back none
  // The bare element has no sample member, so this load logs nothing.
  Run("YR_LoadSample", {bare, std::string("x.wav")});

  // The jump step is written straight into the element's JumpStep without a log entry. A value
  // that is not a number leaves it at 2.5.
  Run("YR_SetJumpStep", {1, 2.5});
  EXPECT_EQ(graph.JumpStep, 2.5);
  Run("YR_SetJumpStep", {1, std::string("x")});
  EXPECT_EQ(graph.JumpStep, 2.5);
  Run("YR_CallContextmenu", {1, 3});
  // A context menu call without a number, and the fade with only a text, leave no trace in the
  // log.
  Run("YR_CallContextmenu", {1});
  Run("YR_FadeButtonOut", {1, std::string("text")});

  // Lock and unlock only flip buttonlocked and call no logged member.
  Run("YR_LockButton", {1});
  EXPECT_TRUE(graph.buttonlocked);
  Run("YR_UnLockButton", {1});
  EXPECT_FALSE(graph.buttonlocked);
  EXPECT_EQ(Taken(),
            (Log{"WG_Wave LoadSample Samples/beat.wav cache", "WG_Wave CallContextmenu 3"}));

  EXPECT_EQ(std::any_cast<int32_t>(Run("YR_GetMemDC", {1, std::string("passive")})), 12);
  EXPECT_EQ(std::any_cast<int32_t>(Run("YR_GetMemDCheight", {1, std::string("iconBG")})), 48);
  // A bare element, an index past the end and a missing picture name each give the int32_t 0.
  for (const EventArgs& values : {EventArgs{bare, std::string("passive")},
                                  EventArgs{99, std::string("passive")}, EventArgs{1}}) {
    EXPECT_EQ(std::any_cast<int32_t>(Run("YR_GetMemDC", values)), 0);
    EXPECT_EQ(std::any_cast<int32_t>(Run("YR_GetMemDCheight", values)), 0);
  }
  // With no arguments at all, the getter gives the int16_t 1 instead of an int32_t.
  EXPECT_EQ(std::any_cast<int16_t>(Run("YR_GetMemDC")), 1);
}

}  // namespace
}  // namespace korvan::test
