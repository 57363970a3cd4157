// The sample pool's element names, its set-up, its commands and answers.
#include "screens/pool/zv_SamplePool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "screens/arranger/ArrangerSupport.h"
#include "settings/Settings.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

namespace samplepool {

using mainscreen::Bridge;
using mainscreen::Need;
using mainscreen::Organizer;
using mainscreen::ScrollNumber;
using mainscreen::Skin;

// Groups are numbered 1 to kGroups. Every access to the per-group scroll values is guarded by
// InGroups, or comes after Lines, which gives 0 outside that range.
constexpr int32_t kGroups = 32;
// The engine's text answers: the caller's buffer of spaces.
constexpr size_t kNameBuffer = 513;

// Every skin, engine and catalogue call in this file goes through here and is run by ResumeNext
// under the module's name.
template <class F>
void Step(F&& step) {
  ResumeNext("zv_SamplePool", std::forward<F>(step));
}

// Sends one of the skin's universal command words with optional arguments.
void Universal(const char* word, EventArgs values = {}) {
  Step([&] { Skin().UniversalBefehl(word, values); });
}

void ShowHourglass() {
  Step([] { ToolBox().ZeigeUhr(); });
}

void ShowPointer() {
  Step([] { ToolBox().ZeigeZeiger(); });
}

CatalogueModule& Catalogue() { return Need(UniMatrix::catalogue, "sample catalogue"); }

// Stays empty if the constant lookup fails.
std::string Text(const char* key) {
  std::string text;
  Step([&] { text = Skin().GetKonstante(key); });
  return text;
}

// A number of the skin's specials; 0 for anything else.
int32_t Number(const std::string& text) {
  const std::optional<double> value = ScrollNumber(text);
  return value ? CLng(*value) : 0;
}

bool InGroups(int32_t group) { return group >= 1 && group <= kGroups; }

// The elements in the order FirstInit resolves them.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out = {
        "SP_CLOSE",  "SP_BEATS",      "SP_BASS",     "SP_KEYS",       "SP_SPHERES",     "SP_MALE",
        "SP_EXTRA",  "SP_FX",         "SP_EXPLORER", "SP_WWWARCHIVE", "SP_MYSOUNDS",    "SP_KICK",
        "SP_SNARE",  "SP_HIHAT",      "SP_CYMBAL",   "SP_PERCUSSION", "SP_GROOVEEXTRA", "SP_ACID",
        "SP_MELLOW", "SP_PERCUSSIVE", "SP_SAMPLES",  "SP_SKYBOX",     "SP_SKYWALL",     "SP_FLUIDS",
        "SP_OUTER",  "SP_INNER1",     "SP_INNER2",   "SP_TYPO",       "SP_STARS"};
    for (int n = 1; n <= 10; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "SP_HIDE_%02d", n);
      out.emplace_back(name);
    }
    for (const char* name : {"SP_TRICK", "SP_SCROLL", "SP_BACKGROUND", "SP_SAMPLE_WINDOW",
                             "SP_NORMAL_KONTEXT", "SP_IMPORT_KONTEXT"}) {
      out.emplace_back(name);
    }
    return out;
  }();
  return names;
}

// The category buttons with their families and groups.
struct CategoryRow {
  // The skin button that selects the category.
  const char* name;
  // Which family's remembered button the category replaces. None means the family is decided at
  // press time by TakeCategory.
  zv_SamplePool::Family family;
  // The catalogue group shown. Groups missing from this table (2, 4, 8, 11, 22, 24) are never
  // selected through a button.
  int32_t group;
};
using F = zv_SamplePool::Family;
// Only rows whose names are in m_elements become categories; see Categories.
constexpr CategoryRow kCategories[] = {
    {"SP_BEATS", F::Main, 1},         {"SP_BASS", F::Main, 3},
    {"SP_KEYS", F::Main, 5},          {"SP_SPHERES", F::Main, 6},
    {"SP_MALE", F::Main, 7},          {"SP_FX", F::Main, 9},
    {"SP_EXTRA", F::Main, 10},        {"SP_MYSOUNDS", F::None, 12},
    {"SP_KICK", F::Groove, 13},       {"SP_SNARE", F::Groove, 14},
    {"SP_HIHAT", F::Groove, 15},      {"SP_CYMBAL", F::Groove, 16},
    {"SP_PERCUSSION", F::Groove, 17}, {"SP_GROOVEEXTRA", F::Groove, 18},
    {"SP_ACID", F::Hyper, 19},        {"SP_MELLOW", F::Hyper, 20},
    {"SP_PERCUSSIVE", F::Hyper, 21},  {"SP_SAMPLES", F::Bass, 23},
    {"SP_SKYBOX", F::Animator, 25},   {"SP_SKYWALL", F::Animator, 26},
    {"SP_FLUIDS", F::Animator, 27},   {"SP_OUTER", F::Animator, 28},
    {"SP_INNER1", F::Animator, 29},   {"SP_INNER2", F::Animator, 30},
    {"SP_TYPO", F::Animator, 31},     {"SP_STARS", F::Animator, 32},
};

// The families' default buttons, in the order of Family.
constexpr const char* kDefaultButtons[] = {"SP_BEATS", "SP_KICK", "SP_ACID", "SP_SAMPLES",
                                           "SP_SKYBOX"};

// The family's enum value used as an array index. Callers rule out None first (SetButton,
// TakeCategory, ChangePool).
size_t Slot(F family) { return static_cast<size_t>(family); }

// The engine's text answer in a buffer of spaces, cut at its first NUL.
template <class R>
std::string EngineName(R routine) {
  // The engine fills a buffer of 513 spaces. If the trim step fails, the untrimmed buffer is
  // returned; DLS005_DeleteSample_Answer treats that all-space value as "no name".
  std::string buffer(kNameBuffer, ' ');
  Step([&] { (Bridge().*routine)(buffer); });
  std::string name = buffer;
  Step([&] { name = ToolBox().TrimNull(buffer); });
  return name;
}

}  // namespace samplepool

namespace sp = samplepool;
using mainscreen::Bridge;
using mainscreen::Need;
using mainscreen::Organizer;
using mainscreen::ScrollNumber;
using mainscreen::Skin;

const std::vector<std::string>& zv_SamplePool::ElementNames() { return sp::Names(); }

// "GrooveGenerator" counts as Groove only when withGrooveWord is set: ChangePool passes true,
// TakeCategory passes false. Any other scene gives None.
zv_SamplePool::Family zv_SamplePool::FamilyOf(const std::string& scene, bool withGrooveWord) {
  if (EqualsText(scene, "MAIN") || EqualsText(scene, "FXBOX")) return Family::Main;
  if (EqualsText(scene, "DRUMMATRIX") || EqualsText(scene, "DRUMPADS") ||
      (withGrooveWord && EqualsText(scene, "GrooveGenerator")))
    return Family::Groove;
  if (EqualsText(scene, "HYPERGENERATOR")) return Family::Hyper;
  if (EqualsText(scene, "BASSGENERATOR")) return Family::Bass;
  if (EqualsText(scene, "ANIMATOR")) return Family::Animator;
  return Family::None;
}

// 0 for None, so a caller never indexes the array with it.
int32_t zv_SamplePool::SetButton(Family family) const {
  return family == Family::None ? 0 : m_setButtons[sp::Slot(family)];
}

// 0.0 for a group outside 1 to 32.
double zv_SamplePool::ScrollValue(int32_t group) const {
  return sp::InGroups(group) ? m_scrollValues[size_t(group)] : 0.0;
}

int32_t& zv_SamplePool::Element(const char* name) { return m_elements[name]; }

// Scans all stored indices. Indices below 1 are excluded, so unresolved names (stored as -1) never
// match a command.
bool zv_SamplePool::IsOwnElement(int32_t elementindex) const {
  if (elementindex < 1) return false;
  for (const auto& [name, index] : m_elements) {
    if (index == elementindex) return true;
  }
  return false;
}

// Rebuilt on every call, in table order. Rows whose name was never stored are skipped, but rows
// stored with -1 are kept; CategoryOf's guard keeps those from matching.
std::vector<zv_SamplePool::Category> zv_SamplePool::Categories() const {
  std::vector<Category> out;
  for (const sp::CategoryRow& row : sp::kCategories) {
    const auto found = m_elements.find(row.name);
    if (found != m_elements.end()) out.push_back({found->second, row.family, row.group});
  }
  return out;
}

// The first category whose button has this index, or nothing for indices below 1.
std::optional<zv_SamplePool::Category> zv_SamplePool::CategoryOf(int32_t elementindex) const {
  if (elementindex < 1) return std::nullopt;
  for (const Category& c : Categories()) {
    if (c.element == elementindex) return c;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- set-up

void zv_SamplePool::FirstInit() {
  for (const std::string& name : sp::Names()) {
    // Starts at -1 so a failed lookup still stores a value, which IsOwnElement and CategoryOf then
    // ignore.
    int32_t index = -1;
    sp::Step([&] { index = UniMatrix::GetElementIndexByName(name); });
    m_elements[name] = index;
  }
  SAMPLE_WINDOW_I = Element("SP_SAMPLE_WINDOW");
  MYSOUNDS_I = Element("SP_MYSOUNDS");
  BEATS_I = Element("SP_BEATS");
  KICK_I = Element("SP_KICK");
  ACID_I = Element("SP_ACID");
  SAMPLES_I = Element("SP_SAMPLES");
  BACKGROUNDS_01_I = Element("SP_SKYBOX");
  NORMAL_KONTEXT_I = Element("SP_NORMAL_KONTEXT");
  IMPORT_KONTEXT_I = Element("SP_IMPORT_KONTEXT");
  // Every family's remembered button starts at SP_TRICK until SetPoolDefaults replaces them.
  m_setButtons.fill(Element("SP_TRICK"));
}

void zv_SamplePool::SecondInit() {
  // The sample window's geometry, read once here and used by ShowExplorer and ShowArchiv to lay
  // their windows over it.
  sp::Step([&] { archivLeft = Skin().GetElemetLeft(SAMPLE_WINDOW_I); });
  sp::Step([&] { archivTop = Skin().GetElemetTop(SAMPLE_WINDOW_I); });
  sp::Step([&] { archivWidth = Skin().GetElemetWidth(SAMPLE_WINDOW_I); });
  sp::Step([&] { archivHeight = Skin().GetElemetHeight(SAMPLE_WINDOW_I); });
  firstPool = true;
  sp::Step([] { sp::Catalogue().ClearArchiveLineCounts(); });
  // 1000 is the top of the scroller, so each group first shows its first line (see SeekArchive).
  m_scrollValues.fill(1000.0);
  int32_t slots = 0, count = 0, first = -1;
  // The skin's specials on the sample window give the number of slots, the number of pool buttons
  // and the name of the first button. A negative or failed slot count gives no slots.
  sp::Step([&] { slots = sp::Number(Skin().GetElemetSpecial(SAMPLE_WINDOW_I, "BUTTONALLPOS")); });
  sp::Step([&] { count = sp::Number(Skin().GetElemetSpecial(SAMPLE_WINDOW_I, "BUTTONALL")); });
  sp::Step([&] {
    first =
        UniMatrix::GetElementIndexByName(Skin().GetElemetSpecial(SAMPLE_WINDOW_I, "BUTTONFIRST"));
  });
  m_slots.assign(size_t(std::max(slots, 0)), PoolButtonSlot{});
  // Slots must exist before registration, which places buttons into them by position.
  RegisterPoolButtons(first, count);
  // The pool opens arranged for the main scene.
  ArrangePoolButtons("MAIN");
}

void zv_SamplePool::RegisterPoolButtons(int32_t first, int32_t count) {
  if (first < 1) return;
  // Takes the pool buttons to have consecutive indices first to first+count-1, e.g. first 40 and
  // count 3 give 40, 41 and 42. A count of 0 or less registers nothing.
  for (int32_t button = first; count > 0 && button <= first + (count - 1); ++button) {
    sp::Step([&] {
      const int32_t position = sp::Number(Skin().GetElemetSpecial(button, "BUTTONPOS"));
      // BUTTONPOS is 1-based, and a position outside the slots skips this button only.
      if (position < 1 || position > int32_t(m_slots.size())) return;
      PoolButtonSlot& slot = m_slots[size_t(position - 1)];
      // -1 matches no real element, so the first ArrangePoolButtons call always shows something in
      // the slot.
      slot.shownElement = -1;
      slot.coverElement =
          UniMatrix::GetElementIndexByName(Skin().GetElemetSpecial(button, "HIDEELEMENT"));
      // Reads "SZENE01", "SZENE02" and so on until the first empty one, at most 99. If two buttons
      // in a slot list the same scene, the one registered first is kept.
      for (int n = 1; n <= 99; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "SZENE%02d", n);
        const std::string scene = Skin().GetElemetSpecial(button, key);
        if (scene.empty()) break;
        slot.sceneButtons.emplace(UCase(scene), button);  // the first button stays
      }
    });
  }
}

// For each slot, shows the button registered for the scene (upper-cased to match registration), or
// else the slot's cover element. The previously shown one is hidden first, and a slot already
// showing the wanted element is left alone.
void zv_SamplePool::ArrangePoolButtons(const std::string& scenename) {
  for (PoolButtonSlot& slot : m_slots) {
    const auto found = slot.sceneButtons.find(UCase(scenename));
    const int32_t wanted = found != slot.sceneButtons.end() ? found->second : slot.coverElement;
    if (wanted == slot.shownElement) continue;
    if (slot.shownElement >= 1) {
      sp::Step([&] { Skin().SetElementVisible(slot.shownElement, false); });
    }
    sp::Step([&] { Skin().SetElementVisible(wanted, true); });
    slot.shownElement = wanted;
  }
}

void zv_SamplePool::SetPoolDefaults() {
  // Indexes kDefaultButtons by family position, so the array must keep the order of Family.
  for (size_t f = 0; f < m_setButtons.size(); ++f)
    m_setButtons[f] = Element(sp::kDefaultButtons[f]);
}

// ---------------------------------------------------------------- commands

int32_t zv_SamplePool::TakeCommand(const std::string& commandName, const std::string& commandValue,
                                   const std::string& elementname, int32_t elementindex,
                                   const std::string& scrollValue) {
  if (EqualsText(commandName, "KontextMenu")) {
    // The engine's display windows are updated before the pick is handled.
    sp::Step([] { Bridge().R_UpdateDisplayWindows(); });
    OrganizeContextMenu(commandValue);
    return 0;
  }
  // Only the pool's own resolved elements count as taken. Any other element returns 0 after the
  // common end below.
  const int32_t taken = IsOwnElement(elementindex) ? 1 : 0;
  if (taken != 0) {
    const auto is = [&](const char* name) { return elementindex == Element(name); };
    // Categories are checked first, so a category button never reaches the name tests.
    if (const std::optional<Category> category = CategoryOf(elementindex)) {
      TakeCategory(*category);
    } else if (is("SP_CLOSE")) {
      sp::ShowHourglass();
      sp::Step([] {
        const ArrangerModule& arranger = Need(UniMatrix::modules.arranger, "main screen");
        // The main screen's pool button goes passive with its command sent.
        Skin().SetButtonState(arranger.SAMPLEPOOL_I, "passive", true);
      });
    } else if (is("SP_SCROLL")) {
      // A value that is not a number is ignored. A valid one is kept for the current group and
      // then used to seek the archive.
      if (const std::optional<double> value = ScrollNumber(scrollValue)) {
        if (sp::InGroups(actualGroupNum)) m_scrollValues[size_t(actualGroupNum)] = *value;
        SeekArchive(actualGroupNum);
      }
    } else if (is("SP_EXPLORER")) {
      sp::ShowHourglass();
      ShowExplorer();
    } else if (is("SP_WWWARCHIVE")) {
      sp::ShowHourglass();
      SetArchivMode();
      ShowArchiv();
    }
  }
  // The end of every command: the switch is spent, the normal pointer back.
  m_forceSwitch = false;
  sp::ShowPointer();
  return taken;
}

// SP_MYSOUNDS takes the family of the scene under the pool. An animator scene or an unknown scene
// makes it do nothing.
void zv_SamplePool::TakeCategory(const Category& category) {
  sp::ShowHourglass();
  Family family = category.family;
  if (family == Family::None) {
    // SP_MYSOUNDS belongs to the screen beneath the pool.
    std::string scene;
    sp::Step([&] { scene = Organizer().actualScene; });
    family = FamilyOf(scene, false);
    if (family == Family::Animator) family = Family::None;
  }
  if (family == Family::None) return;
  int32_t& current = m_setButtons[sp::Slot(family)];
  // Pressing the family's current button again refills nothing, unless ChangePool forced the
  // switch.
  if (current == category.element && !m_forceSwitch) return;
  current = category.element;
  SwitchPool(category.group);
}

// Order: the catalogue fills the window, then the scroller's jump step and position are set, then
// the archive seeks to the group's stored position.
void zv_SamplePool::SwitchPool(int32_t group) {
  actualGroupNum = group;
  sp::Step([&] { sp::Catalogue().FillSampleWindow(sortMode, group); });
  const int32_t scroll = Element("SP_SCROLL");
  const int32_t lines = Lines(group);
  // A group without lines keeps the scroller's jump step.
  if (lines != 0) sp::Universal("YR_SetJumpStep", {scroll, 5 * CLng(1000.0 / lines)});
  if (sp::InGroups(group)) {
    sp::Step([&] { Skin().SetScrollerValueSilent(scroll, m_scrollValues[size_t(group)]); });
  }
  SeekArchive(group);
}

int32_t zv_SamplePool::Lines(int32_t group) const {
  int32_t lines = 0;
  // 0 for a group outside 1 to 32, or when the catalogue call fails.
  if (sp::InGroups(group)) sp::Step([&] { lines = sp::Catalogue().ArchiveLineCount(group); });
  return lines;
}

// The first line shown: scroller 1000 shows the first, 0 the last five.
void zv_SamplePool::SeekArchive(int32_t group) {
  // Fewer than six lines all fit, so nothing is sought. This early return also keeps out-of-range
  // groups (0 lines) away from the array below.
  const int32_t lines = Lines(group);
  if (lines < 6) return;
  const double value = m_scrollValues[size_t(group)];
  const int32_t line = CLng((1.0 - value / 1000.0) * (lines - 5));
  sp::Step([&] { Bridge().R_ArchiveSeekToTrak(line); });
}

void zv_SamplePool::StepPool(bool up) {
  const int32_t group = actualGroupNum;
  const int32_t lines = Lines(group);
  if (lines < 6) return;
  // One line's worth of scroller, e.g. 25 lines give CLng(1000/20) = 50. Up adds to the value and
  // so moves toward the first line; the result is clamped to 0 to 1000.
  const double step = CLng(1000.0 / (lines - 5));
  double& value = m_scrollValues[size_t(group)];
  value = up ? std::min(value + step, 1000.0) : std::max(value - step, 0.0);
  sp::Step([&] { Skin().SetScrollerValueSilent(Element("SP_SCROLL"), value); });
  SeekArchive(group);
}

void zv_SamplePool::LineUpPool() { StepPool(true); }

void zv_SamplePool::LineDownPool() { StepPool(false); }

void zv_SamplePool::ChangePool(const std::string& scenename, bool machEsEinfach) {
  if (!machEsEinfach) {
    // The same scene as last time does nothing at all, not even forcing the button.
    if (EqualsText(scenename, habIchSchon)) return;
    habIchSchon = scenename;
    sp::Step([&] { Skin().PushButton(Element("SP_TRICK")); });
    ArrangePoolButtons(scenename);
    // The remembered scroll position is shown again for the current group, and the archive is
    // sought to it.
    if (sp::InGroups(actualGroupNum)) {
      sp::Step([&] {
        Skin().SetScrollerValueSilent(Element("SP_SCROLL"), m_scrollValues[size_t(actualGroupNum)]);
      });
      SeekArchive(actualGroupNum);
    }
  }
  // The family's button sends its command, which refills its group.
  m_forceSwitch = true;
  const Family family = FamilyOf(scenename, true);
  // A scene of no family leaves m_forceSwitch set until the next command clears it.
  if (family == Family::None) return;
  sp::Step([&] { Skin().SetButtonState(m_setButtons[sp::Slot(family)], "active", true); });
}

// ---------------------------------------------------------------- modes

void zv_SamplePool::ShowExplorer() {
  // The explorer and the archive share the sample window, so the archive is hidden first.
  if (archivDa) HideArchiv();
  explorerDa = true;
  sp::Step([&] { Skin().SetButtonStateSilent(SetButton(Family::Main), "active", true); });
  sp::Step([&] {
    // Created once, rooted at HOME or at the application path when HOME is unset or empty. A
    // chosen file plays through the arranger's player only when both exist.
    if (!explorer) {
      const char* home = std::getenv("HOME");
      explorer = std::make_unique<zV_Ex>(
          home != nullptr && *home != '\0' ? std::string(home) : UniMatrix::appPath,
          [](const std::string& path) {
            ArrangerModule* arranger = UniMatrix::modules.arranger;
            if (arranger != nullptr && arranger->mp3_Player != nullptr)
              sp::Step([&] { arranger->mp3_Player->PlayerStart(path); });
          });
    }
    // Over the sample window, in screen pixels.
    const int32_t scene = Skin().GetSceneIndex("SAMPLEPOOL");
    // Placed again on every show, so a moved scene is followed.
    explorer->Place(Skin().SceneScreenLeft(scene) + archivLeft,
                    Skin().SceneScreenTop(scene) + archivTop, archivWidth, archivHeight);
    explorer->SetVisible(true);
  });
}

void zv_SamplePool::SetArchivMode() {
  // The counterpart of ShowExplorer's first step: the explorer is hidden before the archive takes
  // the window.
  if (explorerDa) HideExplorer();
  archivDa = true;
}

void zv_SamplePool::ShowArchiv() {
  archivDa = true;
  sp::Step([&] { Skin().SetButtonStateSilent(SetButton(Family::Main), "active", true); });
  sp::Step([&] {
    // Created once, then positioned, sized and pointed at the address on every show.
    if (!archiv) archiv = std::make_unique<zV_Archiv>();
    // Over the sample window, in screen pixels.
    const int32_t scene = Skin().GetSceneIndex("SAMPLEPOOL");
    archiv->SetLeft(Skin().SceneScreenLeft(scene) + archivLeft);
    archiv->SetTop(Skin().SceneScreenTop(scene) + archivTop);
    archiv->SetWidth(archivWidth);
    archiv->SetHeigth(archivHeight);
    const std::string address =
        ArchiveAddress(SettingsFile(), Skin().GetKonstante("T_WWW_ARCHIVE"));
    sp::Step([&] { UniMatrix::Trace("SamplePool.ShowArchiv " + address); });
    archiv->SetURL(address);
    archiv->SetVisible(true);
  });
}

std::string zv_SamplePool::SettingsFile() {
  return platform::settings::SettingsFolder() + "/korvan.ini";
}

std::string zv_SamplePool::ArchiveAddress(const std::string& settingsFile,
                                          const std::string& skinText) {
  // Examples: a settings file holding the key with an empty value gives "", and no key with skin
  // text "T_WWW_ARCHIVE" also gives "".
  platform::settings::SettingsFile settings(settingsFile);
  // A setting that is there wins, also an empty one (no archive).
  if (settings.Load()) {
    if (std::optional<std::string> own = settings.Value("SamplePool", "ArchiveAddress"))
      return *own;
  }
  // A text table without the text gives the key back: no address is set.
  return skinText == "T_WWW_ARCHIVE" ? std::string() : skinText;
}

void zv_SamplePool::HideArchiv() {
  archivDa = false;
  sp::Step([&] {
    // Only the flag changes when no window was ever created.
    if (archiv) archiv->SetVisible(false);
  });
}

void zv_SamplePool::HideExplorer() {
  explorerDa = false;
  sp::Step([&] {
    if (explorer) explorer->SetVisible(false);
  });
}

// ---------------------------------------------------------------- context menu

void zv_SamplePool::OrganizeContextMenu(const std::string& key) {
  // An empty key: the menu closed without a pick.
  sp::Step([&] { UniMatrix::Trace("SamplePool.OrganizeContextMenu " + key); });
  const std::pair<const char*, const char*> sorts[] = {{"M_SORTING_NO", "NO"},
                                                       {"M_SORTING_ALPHABETICAL", "ALPHA"},
                                                       {"M_SORT_LENGTH", "SIZE"},
                                                       {"M_SORTING_HARMONY", "HARMONY"}};
  bool sorted = false;
  // Sets the sort mode for a matching key. The scan carries on after a match, but the keys are all
  // different, so at most one matches.
  for (const auto& [entry, word] : sorts) {
    if (!EqualsText(key, entry)) continue;
    sortMode = word;
    sorted = true;
  }
  if (sorted) {
    std::string scene;
    sp::Step([&] { scene = Organizer().actualScene; });
    // Refills the current scene's pool with the new sorting. The simple path skips rearranging but
    // still forces the family button.
    ChangePool(scene, true);
  } else if (EqualsText(key, "M_RENAME_SAMPLE")) {
    AskNewSampleName();
  } else if (EqualsText(key, "M_DELETE_SAMPLE")) {
    AskDeleteSample();
  }
  // Whatever was picked, or nothing, the surface is unlocked, focus restored and the pointer
  // shown.
  if (UniMatrix::quickTipsOn) sp::Universal("YR_QuicktipsOn");
  sp::Universal("YR_UnlockSurface");
  sp::Universal("YR_SetFocus");
  sp::ShowPointer();
}

void zv_SamplePool::AskNewSampleName() {
  // The name is kept for the answer, since the dialog's reply carries only the new name.
  const std::string name = sp::EngineName(&zv_Vandrel::R_GetArchiveSampleName);
  std::string path;
  sp::Step([&] { path = sp::Catalogue().WavePath(sp::Catalogue().RecordIndex(name)); });
  m_renameName = name;
  sp::Step([&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    // The box's answerTo value is set before it is shown.
    message.answerTo = 7;
    message.ShowEdit(
        sp::Text("M_SAMPLE_NAME"),
        sp::Text("M_CHANGE_SAMPLE_NAME_1") + "\r\n" + sp::Text("M_CHANGE_SAMPLE_NAME_2"), name,
        sp::Text("M_OK"), path, sp::Text("M_QUIT"), "", true);
  });
}

void zv_SamplePool::DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) {
  // Only answer 1 with a non-empty new name renames, and it renames the name remembered by
  // AskNewSampleName.
  if (answer != 1 || newFile.empty()) return;
  sp::Step([&] { sp::Catalogue().RenameSampleEntry(m_renameName, newFile); });
}

void zv_SamplePool::AskDeleteSample() {
  sp::Step([&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    message.answerTo = 16;
    message.ShowMessage(sp::Text("M_DELETE_SAMPLE_TITLE"), sp::Text("M_DELETE_SAMPLE_TEXT"),
                        sp::Text("M_YES"), sp::Text("M_NO"), "", "", false);
  });
}

void zv_SamplePool::DLS005_DeleteSample_Answer(int32_t answer) {
  if (answer == 1) {
    // Each deletion leaves the selection; a name the catalogue keeps (no
    // file of its own) would come back for ever, so a name seen before ends
    // the loop.
    std::set<std::string> seen;
    for (;;) {
      const std::string name = sp::EngineName(&zv_Vandrel::R_GetArchiveSelectedWave);
      // An empty name, or an untrimmed all-space buffer from a failed trim, means no selection is
      // left.
      if (name.empty() || name == std::string(sp::kNameBuffer, ' ')) break;
      if (!seen.insert(name).second) break;
      sp::Step([&] { sp::Catalogue().DeleteSampleEntry(name, false); });
    }
  }
  // The pool is refilled for the current scene whatever the answer was.
  std::string scene;
  sp::Step([&] { scene = Organizer().actualScene; });
  ChangePool(scene, true);
}

// ---------------------------------------------------------------- drops

void zv_SamplePool::DropInNewGroup(const std::string& sampleName) {
  int32_t x = 0, y = 0, hit = 0;
  // The drop target is the category button under the cursor. A miss, or a failed position or hit
  // test, gives no category and moves nothing.
  sp::Step([&] { Need(UniMatrix::platformServices, "platform").CursorPos(x, y); });
  sp::Step([&] { hit = Skin().GetHitButton(x, y); });
  const std::optional<Category> category = CategoryOf(hit);
  // The animator's categories hold no samples.
  if (!category || category->family == Family::Animator) return;
  const int32_t group = category->group;
  // The sample moves into the hit category's catalogue group.
  sp::Step([&] { sp::Catalogue().MoveSampleToGroup(sampleName, group); });
}

}  // namespace korvan
