// The options and shortcut settings on arbitrary text: the first line is
// the text table's page count ("T_SHORT"), the rest the scope "Globale" the
// options read. Over a skin of the boxes' elements (a pressed button sends
// its command), the options light one button of each pair and store only
// their own words; the shortcut pages stay within 1 to the count going
// either way.
#include <any>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/KeyedList.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "screens/boxes/zv_Options.h"
#include "screens/boxes/zv_ShortCuts.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/StartUpState.h"
#include "zvac/ZvException.h"

namespace {

using namespace korvan;

void Quiet(const zvac::ZvReport&) {}

// Scope number that holds the text after the first input line; the stored-word checks below read
// from this same scope.
constexpr int32_t kGlobale = 2;

// The elements of both boxes by name; texts from one table; a press sends
// the element's command to the options.
class BoxSkin final : public IShellSkin {
 public:
  // Element name to index, filled by the name lambda from 1 upwards; GetElementIndex gives 0 for a
  // name not in here.
  std::map<std::string, int32_t> elements;
  // Reverse of elements, so a press can hand the element's name to TakeCommand as the command
  // word.
  std::map<int32_t, std::string> names;
  // Served by GetKonstante; only "T_SHORT" is set, from the input's first line.
  std::map<std::string, std::string> texts;
  // Box that PushButton forwards to; until it is set, a press only changes the stored state.
  zv_Options* options = nullptr;

  int32_t SetFlags(const std::string&) override { return 0; }
  int32_t init(const std::string&, const std::string&, const std::string&, const std::string&, bool,
               const std::string&, bool, int32_t) override {
    return 0;
  }
  KeyedList<int32_t>* GetNameIndexCollection() override { return nullptr; }
  RQPersistanceMaster2* GetPersistenzmaster() override { return nullptr; }
  int32_t SetComObject(IEventSink*) override { return 0; }
  int32_t BeendeIntro() override { return 0; }
  void MainLoop() override {}
  void PersistenzSchreiben() override {}
  void UnloadAll() override {}
  int32_t GetSceneNumber() override { return 0; }
  int32_t GetSceneIndex(const std::string&) override { return 0; }
  int32_t GetSceneWindowHwnd(int32_t) override { return 0; }
  int32_t LoadSources(int32_t) override { return 0; }
  int32_t PaintScene(int32_t) override { return 0; }
  int32_t SetScene(const SceneComposite&) override { return 0; }
  int32_t GetCenterX() override { return 0; }
  int32_t GetCenterY() override { return 0; }
  // Indexes start at 1, so the 0 returned for an unknown name never matches a real element.
  int32_t GetElementIndex(const std::string& name) override {
    const auto found = elements.find(name);
    return found == elements.end() ? 0 : found->second;
  }
  int32_t GetElemetLeft(int32_t) override { return 0; }
  int32_t GetElemetTop(int32_t) override { return 0; }
  int32_t GetElemetWidth(int32_t) override { return 0; }
  int32_t GetElemetHeight(int32_t) override { return 0; }
  std::string GetElemetSpecial(int32_t, const std::string&) override { return {}; }
  // The state is set before forwarding, so the box sees its button already "active" when it
  // handles the command; operator[] on names inserts an empty name for an unknown index.
  void PushButton(int32_t elementindex) override {
    states[elementindex] = "active";
    if (options != nullptr) options->TakeCommand("OB", "", names[elementindex], elementindex, "");
  }
  // operator[] gives "" for an index never set, which lit below counts as not active.
  std::string GetButtonState(int32_t elementindex) override { return states[elementindex]; }
  void SetButtonState(int32_t elementindex, const std::string& state, bool) override {
    states[elementindex] = state;
  }
  void SetButtonStateSilent(int32_t elementindex, const std::string& state, bool) override {
    states[elementindex] = state;
  }
  int32_t GetScrollerValue(int32_t) override { return 0; }
  void SetScrollerValue(int32_t, double) override {}
  void SetScrollerValueSilent(int32_t, double) override {}
  void SetText(int32_t elementindex, const std::string& text, const std::string&,
               const std::string&) override {
    shown[elementindex] = text;
  }
  void RefreshElement(int32_t) override {}
  int32_t Animation_SetPhase(int32_t, int32_t) override { return 0; }
  void PopupScroller_HidePopUpScroller(int32_t) override {}
  void PopupScroller_ShowPopUpScrollerAtPos(int32_t, int32_t, int32_t, bool, bool) override {}
  void FreeQuicktip_Show(const std::string&, int32_t, int32_t) override {}
  void FreeQuicktip_Hide() override {}
  int32_t SceneScreenLeft(int32_t) override { return 0; }
  int32_t SceneScreenTop(int32_t) override { return 0; }
  int32_t SceneScreenRight(int32_t) override { return 0; }
  int32_t SceneScreenBottom(int32_t) override { return 0; }
  int32_t GetHitScene(int32_t, int32_t) override { return 0; }
  std::string GetSceneName(int32_t) override { return {}; }
  int32_t MausMove(int32_t, int32_t, int32_t, int32_t, const std::string&, int32_t) override {
    return 0;
  }
  std::string GetApplicationSpecialValue(const std::string&) override { return {}; }
  // A key missing from texts comes back as itself, e.g. "T_OTHER" gives "T_OTHER".
  std::string GetKonstante(const std::string& key) override {
    const auto found = texts.find(key);
    return found == texts.end() ? key : found->second;
  }
  std::any UniversalBefehl(const std::string&, const EventArgs&) override { return {}; }
  ISkinEngine* Engine() override { return nullptr; }

  // Button state per element index, written by PushButton and both SetButtonState calls.
  std::map<int32_t, std::string> states;
  // Last text SetText put on each element.
  std::map<int32_t, std::string> shown;
};

// Exact, case-sensitive match against each word; an empty list gives false.
bool OneOf(const std::string& value, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (value == word) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvac::ZvSetReporter(&Quiet);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // find gives npos when there is no newline, and min turns that into size, so the whole input is
  // the first line. "3\nab" gives lineEnd 1, T_SHORT "3" and scope "ab"; "3" alone gives lineEnd 1
  // and an empty scope.
  const size_t lineEnd = std::min(text.find('\n'), text.size());
  RQPersistanceMaster2 store;
  // A nonzero result means the scope string was refused, and the run stops before any box is
  // built.
  if (store.SetPersistanceString(kGlobale, std::string(text.substr(std::min(lineEnd + 1, size)))) !=
      0)
    return 0;

  BoxSkin skin;
  skin.texts["T_SHORT"] = std::string(text.substr(0, lineEnd));
  KeyedList<int32_t> indexes;
  // Starts at 1 so that 0 stays free as GetElementIndex's not-found answer.
  int32_t next = 1;
  const auto name = [&](const std::string& element) {
    skin.elements[element] = next;
    skin.names[next] = element;
    indexes.Add(next, element);
    ++next;
  };
  for (const std::string& element : zv_Options::ElementNames()) name(element);
  for (const char* element : {"SC_CLOSE", "SC_BUTTON1", "SC_BUTTON2", "SC_BACKGROUND", "SC_LABEL1",
                              "SC_LABEL2", "SC_TITLEMOVER"})
    name(element);
  // Both boxes reach the skin, the name index and the store through these globals, so they are set
  // before any init; they are cleared at the end because they point at locals of this run.
  Shell().skin = &skin;
  UniMatrix::nameIndexCollection = &indexes;
  UniMatrix::persistenceMaster = &store;

  zv_Options options;
  // Returning false means no document is ever opened from the options.
  options.openDocument = [](const std::string&) { return false; };
  // Linked before init, so presses made during FirstInit and SecondInit already reach the options.
  skin.options = &options;
  options.FirstInit();
  options.SecondInit();
  // Whatever was stored, the words the box stores are its own.
  if (!OneOf(store.GetPersistantValue("animOn", kGlobale), {"0", "1"}) ||
      !OneOf(store.GetPersistantValue("animType", kGlobale), {"1", "2", "3"}))
    std::abort();
  // Counts the active buttons of a pair (0, 1 or 2); each pair checked must have exactly one lit.
  const auto lit = [&](const char* a, const char* b) {
    return (skin.states[skin.elements[a]] == "active") +
           (skin.states[skin.elements[b]] == "active");
  };
  if (lit("OB_ONTOP", "OB_ATBOTTOM") != 1 || lit("OB_QUICKTIPON", "OB_QUICKTIPOFF") != 1)
    std::abort();

  zv_ShortCuts shorts;
  shorts.FirstInit();
  shorts.SecondInit();
  // SC_BUTTON1 steps back and SC_BUTTON2 steps on; the sequence below (back, on, on, back, back,
  // back, on) pushes past both ends when the count is small.
  const int32_t back = skin.elements["SC_BUTTON1"], on = skin.elements["SC_BUTTON2"];
  for (const int32_t button : {back, on, on, back, back, back, on}) {
    shorts.TakeCommand("SC", "", skin.names[button], button, "");
    // Pages are only checked when pageCount is at least 1; with no pages the current page is left
    // unchecked.
    if (shorts.pageCount >= 1 && (shorts.currentPage < 1 || shorts.currentPage > shorts.pageCount))
      std::abort();
  }

  // Cleared so the next input never reaches this run's skin, index list or store.
  Shell().skin = nullptr;
  UniMatrix::nameIndexCollection = nullptr;
  UniMatrix::persistenceMaster = nullptr;
  return 0;
}
