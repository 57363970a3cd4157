// The option box's element names, its stored settings and its commands.
#include "screens/boxes/zv_Options.h"

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "screens/arranger/ArrangerSupport.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/startup/StartUpState.h"
#include "skin/ProductFiles.h"
#include "window/Desktop.h"

namespace korvan {

using namespace mainscreen;

namespace {

// Scope number that Stored and Store both pass, so every setting is read back from the scope it
// was written to.
constexpr int32_t kGlobale = 2;
// The scene the focus goes back to after the arranger's background changed.
constexpr int32_t kFocusScene = 1;

// Reads a stored setting. The result starts empty, and each caller compares it with "0", "1", "2"
// or "3", so an empty or unexpected value falls through to that caller's default. The getter takes
// the key before the scope, while the setter below takes the scope first.
std::string Stored(const char* key) {
  std::string value;
  mainscreen::Step([&] {
    value = Need(UniMatrix::persistenceMaster, "persistence").GetPersistantValue(key, kGlobale);
  });
  return value;
}

// Writes the setting as text into the scope that Stored reads, in the same digits that SecondInit
// compares against.
void Store(const char* key, const char* value) {
  mainscreen::Step([&] {
    Need(UniMatrix::persistenceMaster, "persistence").SetPersistantValue(kGlobale, key, value);
  });
}

// The same command to the main arranger (0) and to the archive view (1).
void ToBothArrangers(const char* command) {
  // Each view gets its own step, the main arranger first.
  for (int32_t view : {0, 1}) mainscreen::Step([&] { Bridge().R_SendProxyCommand(command, view); });
}

void TrackOrder(int32_t mode) {
  mainscreen::Step([&] { Bridge().R_SetTrackOrderMode(mode); });
}

void SilentlyActive(int32_t element) {
  mainscreen::Step([&] { Skin().SetButtonStateSilent(element, "active", true); });
}

}  // namespace

// Pairs a member pointer with the skin name it resolves to. FirstInit and ElementNames both walk
// this one table, so their orders always agree.
struct zv_Options::Element {
  int32_t zv_Options::*index;
  const char* name;
};

const zv_Options::Element zv_Options::kElements[] = {
    {&zv_Options::CLOSE_I, "OB_CLOSE"},
    {&zv_Options::ANIMATION_I, "OB_ANIMATION"},
    {&zv_Options::PICTURE_I, "OB_PICTURE"},
    {&zv_Options::ANIMATIONTYPE01_I, "OB_ANIMATIONTYPE01"},
    {&zv_Options::ANIMATIONTYPE02_I, "OB_ANIMATIONTYPE02"},
    {&zv_Options::ANIMATIONTYPE03_I, "OB_ANIMATIONTYPE03"},
    {&zv_Options::ONTOP_I, "OB_ONTOP"},
    {&zv_Options::ATBOTTOM_I, "OB_ATBOTTOM"},
    {&zv_Options::QUICKTIPON_I, "OB_QUICKTIPON"},
    {&zv_Options::QUICKTIPOFF_I, "OB_QUICKTIPOFF"},
    {&zv_Options::STARTHELP_I, "OB_STARTHELP"},
    {&zv_Options::STARTSHORTCUT_I, "OB_STARTSHORTCUT"},
    {&zv_Options::OK_I, "OB_OK"},
    {&zv_Options::BROWSE_I, "OB_BROWSE"},
    {&zv_Options::BACKGROUND_I, "OB_BACKGROUND"},
    {&zv_Options::LABEL_PATH_I, "OB_LABEL_PATH"},
    {&zv_Options::TITLEMOVER_I, "OB_TITLEMOVER"},
};

// Built once on the first call from kElements, in table order; later calls return the same vector.
const std::vector<std::string>& zv_Options::ElementNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Element& e : kElements) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

void zv_Options::FirstInit() {
  // SecondInit and TakeCommand compare against the indices written here through the member
  // pointers, so this has to run before either of them.
  for (const Element& e : kElements) this->*e.index = UniMatrix::GetElementIndexByName(e.name);
}

void zv_Options::SecondInit() {
  // Pressed: their commands apply the settings and store them again.
  const std::string animOn = Stored("animOn");
  // Only a stored "0" chooses the picture. An empty value, as before anything was ever stored,
  // pushes the animation button.
  mainscreen::Step([&] { Skin().PushButton(animOn == "0" ? PICTURE_I : ANIMATION_I); });
  const std::string animType = Stored("animType");
  // "3" and "2" pick the third and second style; any other text, the empty string included, picks
  // the first.
  const int32_t type = animType == "3"   ? ANIMATIONTYPE03_I
                       : animType == "2" ? ANIMATIONTYPE02_I
                                         : ANIMATIONTYPE01_I;
  mainscreen::Step([&] { Skin().PushButton(type); });
  // Set without sending, so that nothing is stored that the user never chose.
  const bool onTop = Stored("trackOrder") == "1";
  SilentlyActive(onTop ? ONTOP_I : ATBOTTOM_I);
  TrackOrder(onTop ? 1 : 0);
  // The same value that TakeTrackOrder sets after each change of order.
  offsetTracks = 3;
  // The shell stores the quick tips' state at shutdown as "maQuickies".
  const bool quickTipsOff = Stored("maQuickies") == "0";
  SilentlyActive(quickTipsOff ? QUICKTIPOFF_I : QUICKTIPON_I);
  UniMatrix::quickTipsOn = !quickTipsOff;
}

bool zv_Options::TakeAnimation(int32_t elementindex) {
  // ANIMATION_I turns the animation on and PICTURE_I turns it off. Both arrangers are told, the
  // focus returns, the choice is stored as "1" or "0", and the shared flag holds the inverse.
  if (elementindex == ANIMATION_I || elementindex == PICTURE_I) {
    const bool on = elementindex == ANIMATION_I;
    ToBothArrangers(on ? "AnimationOn" : "AnimationOff");
    Universal("YR_SetFocus", {std::any(kFocusScene)});
    Store("animOn", on ? "1" : "0");
    UniMatrix::animationOff = !on;
    return true;
  }
  // The command carries the button's position 0, 1 or 2, while the stored text is "1" to "3". For
  // example, ANIMATIONTYPE03_I sends 2 and stores "3".
  const std::pair<int32_t, const char*> styles[] = {
      {ANIMATIONTYPE01_I, "1"}, {ANIMATIONTYPE02_I, "2"}, {ANIMATIONTYPE03_I, "3"}};
  for (int32_t style = 0; style < 3; ++style) {
    if (elementindex != styles[style].first) continue;
    mainscreen::Step([&] { Bridge().R_SendProxyCommand("AnimationStyle", style); });
    Store("animType", styles[style].second);
    return true;
  }
  return false;
}

// The engine gets 1 for on top and 0 for at the bottom, and the same digit is stored for
// SecondInit to read back.
bool zv_Options::TakeTrackOrder(int32_t elementindex) {
  if (elementindex != ONTOP_I && elementindex != ATBOTTOM_I) return false;
  const bool onTop = elementindex == ONTOP_I;
  TrackOrder(onTop ? 1 : 0);
  offsetTracks = 3;
  Store("trackOrder", onTop ? "1" : "0");
  return true;
}

// Nothing is stored here. The shared flag and the universal command change together.
bool zv_Options::TakeQuickTips(int32_t elementindex) {
  if (elementindex != QUICKTIPON_I && elementindex != QUICKTIPOFF_I) return false;
  const bool on = elementindex == QUICKTIPON_I;
  UniMatrix::quickTipsOn = on;
  Universal(on ? "YR_QuickTipsOn" : "YR_QuickTipsOff");
  return true;
}

std::string zv_Options::HelpDocument() {
  std::string path;
  mainscreen::Step([&] {
    RQToolBox2& tool = SharedToolBox2();
    const std::string folder = tool.NormalizePath(tool.AddPaths(UniMatrix::appPath, "../../"));
    path = OpenableDocument(JoinedInside(folder, UniMatrix::helpFile), folder);
  });
  return path;
}

void zv_Options::OpenHelp() {
  const std::string path = HelpDocument();
  if (path.empty()) return;  // the desktop's open fails without a message
  bool opened = false;
  // When openDocument is set, it is used instead of the desktop opener. opened stays false unless
  // the chosen opener reports success, and in that case the user is told that the path could not
  // be opened.
  mainscreen::Step(
      [&] { opened = openDocument ? openDocument(path) : platform::win::openLocalDocument(path); });
  if (!opened) UniMatrix::TellNoBrowser(path);
}

int32_t zv_Options::TakeCommand(const std::string& commandName, const std::string& commandValue,
                                const std::string& elementname, int32_t elementindex,
                                const std::string& scrollValue) {
  // An element the skin lacks resolves to -1; commands carry 1 or more.
  if (elementindex < 1) return 0;
  const auto is = [elementindex](int32_t element) { return elementindex == element; };
  bool own = false;
  // own is true when the index matches any resolved element of the box, including elements with no
  // action here, such as BACKGROUND_I, LABEL_PATH_I and TITLEMOVER_I.
  for (const Element& e : kElements) own = own || is(this->*e.index);
  // Every command of the box but the quick tips' shows the hourglass first.
  if (own && !is(QUICKTIPON_I) && !is(QUICKTIPOFF_I)) ShowHourglass();
  // The three Take methods are tried in this order, and each returns false for an index that is
  // not its own. The empty branch therefore means one of them handled the command.
  if (TakeQuickTips(elementindex) || TakeAnimation(elementindex) || TakeTrackOrder(elementindex)) {
  } else if (is(CLOSE_I) || is(OK_I)) {
    // Close and OK both call the organizer's ShowOptions.
    mainscreen::Step([] { Organizer().ShowOptions(); });
  } else if (is(STARTHELP_I)) {
    OpenHelp();
  } else if (is(STARTSHORTCUT_I)) {
    mainscreen::Step([] { Organizer().ShowShorts(); });
  } else if (is(BROWSE_I)) {
    mainscreen::Step(
        [] { Need(UniMatrix::modules.arranger, "arranger").OrganizeContextMenu("K_STYLE"); });
  }
  // The pointer comes back for every index of 1 or more, owned or not, which ends any hourglass
  // shown above.
  ShowPointer();
  // 1 claims the command for this box; 0 leaves it unclaimed.
  return own ? 1 : 0;
}

}  // namespace korvan
