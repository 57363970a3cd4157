// Tag generators, list views and the two combo-box families over a recording
// fake: each operation reaches its member with its arguments in order, an
// element without the family gives the default, and the steps that go on
// after a failed one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SurfaceSupport.h"

namespace korvan::test {
namespace {

// Joins with single spaces and no leading space, for example {"SetText", "Kick", "&HFF"} gives
// "SetText Kick &HFF"; an empty first part adds no space.
std::string Join(const std::vector<std::string>& parts) {
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : " ") + part;
  return line;
}
std::string N(int32_t v) { return std::to_string(v); }

// An element of the three families; each member writes its name and
// arguments and answers 7 or "seven".
class FakeC : public RQElement,
              public TagGeneratorFamily,
              public TextEditFamily,
              public ListViewFamily,
              public ComboListViewFamily,
              public ComboBoxFamily {
 public:
  explicit FakeC(Log& log) : m_log(log) {}
  // What GetTEText answers; the tag-text test sets it to "Wall" and expects it in the Change_Text
  // entry.
  std::string editText = "Hello";

  // Answers without logging, so only the Change_Text call appears when the engine reads this
  // element's text.
  std::string GetTEText() override { return editText; }
  void Change_Text(const std::string& t) override { W({"Change_Text", t}); }
  // Logs the device handle first, so the paint test can check that the scene's own handle was
  // passed.
  void Tag_TagBlt(int32_t hdc, const std::string& f, int32_t l, int32_t t, int32_t w,
                  int32_t h) override {
    W({"Tag_TagBlt", N(hdc), f, N(l), N(t), N(w), N(h)});
  }
  void Tag_ExportMiniTag(int32_t h, int32_t w, const std::string& f) override {
    W({"Tag_ExportMiniTag", N(h), N(w), f});
  }
  std::string LoadTag(const std::string& path) override {
    W({"LoadTag", path});
    return "seven";
  }
  void ListViewSetListItemText(int32_t i, int32_t s, const std::string& t) override {
    W({"ListViewSetListItemText", N(i), N(s), t});
  }
  std::string ListViewGetListItemText(int32_t i, int32_t s) override {
    W({"ListViewGetListItemText", N(i), N(s)});
    return "seven";
  }
  // Logs all nine arguments in order, so a swapped pair of colour or picture sizes shows in the
  // compared line.
  int32_t ListViewInsertColumn(const std::string& title, int32_t width, int32_t font,
                               const std::string& picture, int32_t ph, int32_t pw, int32_t b,
                               int32_t g, int32_t r) override {
    W({"ListViewInsertColumn", title, N(width), N(font), picture, N(ph), N(pw), N(b), N(g), N(r)});
    return 7;
  }
  void ListViewSetListItemColor(int32_t i, int32_t r, int32_t g, int32_t b) override {
    W({"ListViewSetListItemColor", N(i), N(r), N(g), N(b)});
  }
  void ListViewInsertListItem(int32_t i, const std::string& t, int32_t icon, int32_t f) override {
    W({"ListViewInsertListItem", N(i), t, N(icon), N(f)});
  }
  int32_t ListViewGetListItemCount() override {
    W({"ListViewGetListItemCount"});
    return 7;
  }
  void ListViewScrollListLineDown() override { W({"ListViewScrollListLineDown"}); }
  // The third argument is not logged; the expected line carries only text and colour.
  void SetText(const std::string& t, const std::string& c, int32_t) override {
    W({"SetText", t, c});
  }
  void AddListEntry(int32_t i, const std::string& t, int32_t icon, int32_t f) override {
    W({"AddListEntry", N(i), t, N(icon), N(f)});
  }
  // This two-argument overload and the one-argument one below both log GetItemText; the logged
  // argument count tells which one the engine called.
  std::string GetItemText(int32_t i, int32_t s) override {
    W({"GetItemText", N(i), N(s)});
    return "seven";
  }
  void SetItemColor(int32_t i, int32_t r, int32_t g, int32_t b) override {
    W({"SetItemColor", N(i), N(r), N(g), N(b)});
  }
  int32_t LastClickedItem() override {
    W({"LastClickedItem"});
    return 7;
  }
  int32_t SetSelectedElement(int32_t i) override {
    W({"SetSelectedElement", N(i)});
    return 7;
  }
  int32_t SetSelectedElementSilent(int32_t i) override {
    W({"SetSelectedElementSilent", N(i)});
    return 7;
  }
  // Logs the text when the IndexValue holds a string and the word "number" otherwise, so the table
  // shows the engine forwards "3" as text rather than converting it.
  int32_t SetTopElement(const IndexValue& top) override {
    W({"SetTopElement",
       std::holds_alternative<std::string>(top) ? std::get<std::string>(top) : "number"});
    return 7;
  }
  std::string GetElement(int32_t i) override {
    W({"GetElement", N(i)});
    return "seven";
  }
  std::string GetItemText(int32_t i) override {
    W({"GetItemText", N(i)});
    return "seven";
  }

 private:
  // One call becomes one log line, which keeps each Case's expected member a single string.
  void W(const std::vector<std::string>& parts) { m_log.push_back(Join(parts)); }
  Log& m_log;
};

// A scene window that counts its refreshes.
class CountingWindow : public RQSceneWindow {
 public:
  int32_t refreshes = 0;
  // Only counts; the paint test uses the count to see refreshes that happen even when no element
  // draws.
  void Refresh() override { ++refreshes; }
};

class ElementFamiliesC : public Surface {
 protected:
  void SetUp() override {
    ASSERT_EQ(AddScene("MAIN", 100, 50, 800, 600), 1);
    // Scene 2 is the one the paint test replaces with a counting window.
    ASSERT_EQ(AddScene("TAGS", 10, 20, 300, 200), 2);
    // Slot 0 stays null so index 0 names no element; the fake lands at 1 and the plain element at
    // 2.
    engine.m_elements.resize(1);
    engine.m_elements.push_back(std::make_unique<FakeC>(log));
    engine.m_elements.push_back(std::make_unique<RQElement>());  // answers none of them
  }
  // These constants must match the push order in SetUp.
  static constexpr int32_t kFake = 1;
  static constexpr int32_t kPlain = 2;
};

TEST_F(ElementFamiliesC, EachOperationReachesItsMemberWithItsArgumentsInOrder) {
  TestEngine& e = engine;
  // What the call answers (text, number or nothing) and the member it made.
  using Call = std::function<std::string(int32_t)>;
  // Every call is wrapped to return text so one table covers text, number and void operations;
  // void ones answer "".
  struct Case {
    Call call;
    std::string member;  // on the fake; with the index as first word
    std::string answer;  // the fake's answer; the plain element gives the default
  };
  const std::vector<Case> cases = {
      {[&](int32_t i) { return e.Tag_LoadTag(i, "a.tag"); }, "LoadTag a.tag", "seven"},
      {[&](int32_t i) { return (e.Tag_ExportMiniTagAsBMP(i, 30, 40, "m.bmp"), ""); },
       "Tag_ExportMiniTag 30 40 m.bmp", ""},
      {[&](int32_t i) { return (e.ListView_SetListItemText(i, 2, 3, "x"), ""); },
       "ListViewSetListItemText 2 3 x", ""},
      {[&](int32_t i) { return e.ListView_GetListItemText(i, 2, 3); },
       "ListViewGetListItemText 2 3", "seven"},
      {[&](int32_t i) {
         // Numbers are turned into text with N, so "7" marks a numeric answer for the fallback
         // rule below.
         return N(e.ListView_InsertColumn(i, "Name", 100, 2, "col.bmp", 20, 30, 1, 2, 3));
       },
       "ListViewInsertColumn Name 100 2 col.bmp 20 30 1 2 3", "7"},
      {[&](int32_t i) { return (e.ListView_SetListItemColor(i, 4, 255, 128, 0), ""); },
       "ListViewSetListItemColor 4 255 128 0", ""},
      {[&](int32_t i) { return (e.ListView_InsertListItem(i, 5, "Row", 1, 2), ""); },
       "ListViewInsertListItem 5 Row 1 2", ""},
      {[&](int32_t i) { return N(e.ListView_GetListItemCount(i)); }, "ListViewGetListItemCount",
       "7"},
      {[&](int32_t i) { return (e.ListView_ScrollListLineDown(i), ""); },
       "ListViewScrollListLineDown", ""},
      {[&](int32_t i) { return (e.ComboBox_AddListEntry(i, 1, "Kick", 2, 3), ""); },
       "AddListEntry 1 Kick 2 3", ""},
      {[&](int32_t i) { return e.ComboBox_GetItemText(i, 1, 2); }, "GetItemText 1 2", "seven"},
      {[&](int32_t i) { return (e.ComboBox_SetItemColor(i, 1, 10, 20, 30), ""); },
       "SetItemColor 1 10 20 30", ""},
      {[&](int32_t i) { return N(e.ComboBox_LastClickedItem(i)); }, "LastClickedItem", "7"},
      {[&](int32_t i) { return N(e.ComboBox2_SetSelectedIndex(i, 4)); }, "SetSelectedElement 4",
       "7"},
      {[&](int32_t i) { return N(e.ComboBox2_SetSelectedIndexSilent(i, 4)); },
       "SetSelectedElementSilent 4", "7"},
      {[&](int32_t i) { return N(e.ComboBox2_SetTopElement(i, std::string("3"))); },
       "SetTopElement 3", "7"},  // passed on as the text it is
      {[&](int32_t i) { return e.ComboBox2_GetElement(i, std::string("3")); }, "GetElement 3",
       "seven"},
      {[&](int32_t i) { return e.ComboBox2_GetElement(i, 2.5); }, "GetElement 2", "seven"},
      {[&](int32_t i) { return e.ComboBox2_GetItemText(i, 6); }, "GetItemText 6", "seven"},
      {[&](int32_t i) { return (e.ComboBox2_SetText(i, "Kick", "&HFF"), ""); }, "SetText Kick &HFF",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    // The fake's answer comes back unchanged.
    EXPECT_EQ(c.call(kFake), c.answer);
    // Exactly one logged line, member name then arguments in order.
    EXPECT_EQ(Taken(), Log{c.member});
    // Numeric operations fall back to "0", text and void ones to "": for example InsertColumn on
    // kPlain gives "0".
    const std::string fallback = c.answer == "7" ? "0" : "";
    // kPlain has none of the families, 0 is the empty slot and 99 lies past the vector; none of
    // them may log anything.
    for (const int32_t other : {kPlain, 0, 99}) EXPECT_EQ(c.call(other), fallback);
    EXPECT_EQ(Taken(), Log{});
  }
}

TEST_F(ElementFamiliesC, ANonNumericEntryTextCallsNothing) {
  // "three" is not a number, so no entry is asked for and the result is empty.
  EXPECT_EQ(engine.ComboBox2_GetElement(kFake, std::string("three")), "");
  // A non-numeric element index for the visible count gives 0 without a call.
  EXPECT_EQ(engine.ComboBox2_GetElementsVisible(std::string("x")), 0);
  EXPECT_EQ(Taken(), Log{});
}

TEST_F(ElementFamiliesC, TagTextComesFromTheTextElementAndBothMustExist) {
  // Slot kFake was filled with a FakeC in SetUp, so the cast matches.
  static_cast<FakeC&>(*engine.m_elements[kFake]).editText = "Wall";
  // The text is read from the text element (here the same fake) and handed to the tag's
  // Change_Text; the result carries no value.
  EXPECT_FALSE(engine.Tag_Change_Text(kFake, kFake).has_value());
  EXPECT_EQ(Taken(), Log{"Change_Text Wall"});
  // Pairs where the tag or the text element is missing or lacks its family: nothing is called.
  for (const auto& [tag, text] : std::vector<std::pair<int32_t, int32_t>>{
           {kFake, 0}, {kFake, kPlain}, {kFake, 99}, {0, kFake}, {kPlain, kFake}}) {
    EXPECT_FALSE(engine.Tag_Change_Text(tag, text).has_value());
    EXPECT_EQ(Taken(), Log{}) << tag << " " << text;
  }
}

TEST_F(ElementFamiliesC, TagPaintDrawsOnTheSceneAndRefreshesItAlsoWithoutAnElement) {
  auto window = std::make_unique<CountingWindow>();
  CountingWindow& scene = *window;
  // The engine now owns the counting window; the reference kept above still reads its count.
  engine.m_sceneWindows[2] = std::move(window);
  // Draws through the scene window's device handle with the file and rectangle passed on
  // unchanged.
  engine.Tag_Paint(kFake, 2, "t.tag", 1, 2, 3, 4);
  EXPECT_EQ(Taken(), Log{"Tag_TagBlt " + N(scene.hdc()) + " t.tag 1 2 3 4"});
  // Element 99 does not exist, so nothing draws, but the scene is still refreshed: two refreshes
  // after these two calls.
  engine.Tag_Paint(99, 2, "t.tag", 1, 2, 3, 4);
  EXPECT_EQ(scene.refreshes, 2);
  // Scene 0 has no window, so neither drawing nor refresh happens.
  engine.Tag_Paint(kFake, 0, "t.tag", 1, 2, 3, 4);  // no scene window: nothing at all
  EXPECT_EQ(Taken(), Log{});
  EXPECT_EQ(scene.refreshes, 2);
}

}  // namespace
}  // namespace korvan::test
