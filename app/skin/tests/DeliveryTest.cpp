// What reaches the application's event sink: command lists split by the
// table, nothing before the sink is set, the four- and five-value forms,
// generic and step-matrix events, drops whose data and effect the sink
// answers, and a sink that re-enters the engine or fails in the middle of a
// command list.
#include <gtest/gtest.h>

#include <stdexcept>

#include "FixtureSkinSupport.h"
#include "window/DragDrop.h"

namespace korvan::test {
namespace {

namespace win = platform::win;
using Calls = std::vector<std::string>;

TEST(SendBefehl, CommandListsAreSplitAndPairedByPosition) {
  const struct {
    const char* befehl;
    const char* value;
    Calls delivered;
  } cases[] = {
      {"A%&%B", "1%&%2", {"RQBefehl A=1 E#3", "RQBefehl B=2 E#3"}},
      {"A%&%B", "", {"RQBefehl A= E#3", "RQBefehl B= E#3"}},
      {"A%&%B", "1", {"RQBefehl A=1 E#3"}},
      {"A%&%B%&%C", "1%&%2", {"RQBefehl A=1 E#3", "RQBefehl B=2 E#3"}},
      {"A%&%B",
       "1%&%2%&%3%&%4",
       {"RQBefehl A=1 E#3", "RQBefehl B=2 E#3", "RQBefehl = E#3", "RQBefehl =4 E#3"}},
      {"A", "1%&%2", {"RQBefehl A=1%&%2 E#3"}},
      {"A%&%%&%B", "", {"RQBefehl A= E#3", "RQBefehl = E#3", "RQBefehl B= E#3"}},
  };
  TestEngine e;
  RecordingSink sink;
  e.SetComObject(&sink);
  for (const auto& c : cases) {
    sink.calls.clear();
    e.SendBefehl(c.befehl, c.value, "E", 3);
    EXPECT_EQ(sink.calls, c.delivered) << c.befehl << " / " << c.value;
  }
}

TEST(Delivery, NothingBeforeTheSinkThenEachEventInItsForm) {
  TestEngine e;
  RecordingSink sink;
  e.SendBefehl("A", "1", "E", 3);
  e.SendBefehl("A%&%B", "1%&%2", "E", 3);
  e.Universalereignis("Ev", {int32_t{7}});
  e.SendMatrixBefehl("DM", 5, 3, 4, 1);
  e.SetComObject(&sink);
  EXPECT_TRUE(sink.calls.empty());

  e.SendBefehl("A", "1", "E", 3);
  e.SendBefehl("A", "1", "E", 3, "750");
  e.Universalereignis("Ev", {int32_t{7}, std::any(), std::string("x")});
  e.SendMatrixBefehl("DM", 5, 3, 4, 1);
  e.SendMatrixBefehlEvent("DM", 5, 3, 4, 1, 2);
  EXPECT_EQ(sink.calls,
            (Calls{"RQBefehl A=1 E#3", "RQBefehl A=1 E#3 [750]", "Universalereignis Ev i7",
                   "MatrixEvent DM 5 3,4 1", "MatrixEvent DM 5 3,4 1 sc2"}));

  // Released: the sink is gone.
  sink.calls.clear();
  e.UnloadAll();
  e.SendBefehl("A", "1", "E", 3);
  EXPECT_TRUE(sink.calls.empty());
}

TEST(Delivery, ADropOnASceneGetsTheSinksDataAndEffectBack) {
  FixtureEngine f;
  RecordingSink sink;
  f.engine.SetComObject(&sink);
  win::DataObject answer;
  answer.files = {"/tmp/answer.wav"};
  sink.dropAnswer = {{answer, win::dropeffect::Move}};
  RQSceneWindow& window = f.Window(1);
  window.ActivateDragEvents();
  win::DataObject data;
  data.files = {"/tmp/dropped.wav"};
  int32_t effect = win::dropeffect::Copy;
  window.Form_OLEDragOver(data, effect, 1, 0, 4, 5, win::dragstate::Over);
  window.Form_OLEDragDrop(data, effect, 1, 2, 2.5f, 3.5f);
  EXPECT_EQ(data.files, answer.files);
  EXPECT_EQ(effect, win::dropeffect::Move);
  EXPECT_EQ(sink.calls, (Calls{"OLEDragOverEvent /tmp/dropped.wav e1 1 0 4,5 st2 S1#1",
                               "OLEDragDropEvent /tmp/answer.wav e2 1 2 2.5,3.5 S1#1"}));
}

// Shows another screen at the first command, changes the caller's text and
// fails at the second.
class ReenteringSink : public RecordingSink {
 public:
  ReenteringSink(TestEngine& engine, std::string& befehl) : m_engine(engine), m_befehl(befehl) {}
  void RQBefehl(const std::string& befehl, const std::string& value, const std::string& name,
                int32_t index, const std::optional<std::string>& scroller) override {
    RecordingSink::RQBefehl(befehl, value, name, index, scroller);
    if (befehl == "A") {
      m_engine.SetScene(5, {9});
      m_befehl = "X";
    }
    if (befehl == "B") throw std::runtime_error("the handler failed");
  }

 private:
  TestEngine& m_engine;
  std::string& m_befehl;
};

TEST(Delivery, ASinkThatReentersOrFailsBreaksNoCommandList) {
  FixtureEngine f;
  std::string befehl = "A%&%B%&%C";
  std::string element = "E";
  ReenteringSink sink(f.engine, befehl);
  f.engine.SetComObject(&sink);
  f.engine.SendBefehl(befehl, "1%&%2%&%3", element, 3);
  Calls commands;  // the new screen's background window also reports its resize
  for (const std::string& call : sink.calls) {
    if (call.rfind("RQBefehl", 0) == 0) commands.push_back(call);
  }
  EXPECT_EQ(commands, (Calls{"RQBefehl A=1 E#3", "RQBefehl B=2 E#3", "RQBefehl C=3 E#3"}));
  EXPECT_EQ(f.engine.m_parentScene, 5);
}

}  // namespace
}  // namespace korvan::test
