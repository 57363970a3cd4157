/*
 * A skin engine built on RQAppMaster2: many methods pass straight to the base, while the element,
 * picture and scene work is done here. LoadElementRecords fills a table of element records
 * addressed by index, together with a name index, and the geometry, special-value, push and
 * scroller queries all read that table. Button pushes and scroller changes go to the com object as
 * the element's own command. Scenes are painted by copying each element's passive picture, taken
 * from a per-path cache, onto the scene window's surface. SetScene shows a set of scene windows
 * and remembers them so the next call, UnloadAll or the destructor can hide them.
 */
#include "shell/ProgramSkin.h"

#include <algorithm>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/windows/Hintergrund.h"
#include "gfx/Picture.h"
#include "shell/UniMatrixHandlers.h"
#include "skin/RQSceneWindow.h"
#include "skindb/RQDataBaseMaster.h"
#include "skindb/RQTransferRecords.h"
#include "window/Message.h"

namespace korvan {

namespace win = platform::win;

ProgramSkinEngine::ProgramSkinEngine(std::unique_ptr<EngineSeam> seam)
    : RQAppMaster2(std::move(seam)) {}

// The qualified call runs this class's UnloadAll, so the shown scenes, the picture cache and the
// scroller values are cleared before the base tears down.
ProgramSkinEngine::~ProgramSkinEngine() { ProgramSkinEngine::UnloadAll(); }

int32_t ProgramSkinEngine::SetFlags(const std::string& flagString) {
  return RQAppMaster2::SetFlags(flagString);
}

int32_t ProgramSkinEngine::init(const std::string& applikationsini, const std::string& appName,
                                const std::string& applikationpath, const std::string& iconPath,
                                bool onblack, const std::string& mainSceneName, bool noResize,
                                int32_t forceResolution) {
  const int32_t result = RQAppMaster2::init(applikationsini, appName, applikationpath, iconPath,
                                            onblack, mainSceneName, noResize, forceResolution);
  // When the base answers -1, no close hooks are installed.
  if (result == -1) return result;
  AskEndOnClose(Background().Window());
  // Slot 0 is skipped because scene 0 is the background hooked just above (GetSceneWindowHwnd
  // treats 0 the same way); empty slots are skipped too.
  for (size_t i = 1; i < m_sceneWindows.size(); ++i) {
    if (m_sceneWindows[i]) AskEndOnClose(m_sceneWindows[i]->Window());
  }
  return result;
}

void ProgramSkinEngine::AskEndOnClose(platform::win::Window& window) {
  // The hook sees every message of the window but acts only on Close; it leaves its second
  // argument untouched.
  window.addHook(
      [](win::Message& m, int32_t&) {
        // The window stays open; the user's answer decides.
        if (m.message == win::msg::Close) UniMatrix::AskEndProgram();
      },
      nullptr);
}

KeyedList<int32_t>* ProgramSkinEngine::GetNameIndexCollection() {
  return RQAppMaster2::GetNameIndexCollection();
}

RQPersistanceMaster2* ProgramSkinEngine::GetPersistenzmaster() { return m_persistenceMaster.get(); }

int32_t ProgramSkinEngine::SetComObject(IEventSink* kom) { return RQAppMaster2::SetComObject(kom); }

int32_t ProgramSkinEngine::BeendeIntro() { return RQAppMaster2::BeendeIntro(); }

void ProgramSkinEngine::PersistenzSchreiben() {
  // Nothing is written until init has provided both the persistence master and the application
  // record, or when SkinPath yields no path.
  if (!m_persistenceMaster || !m_applicationRecord) return;
  const std::string path = SkinPath(m_applicationRecord->PersistancePath);
  if (!path.empty()) m_persistenceMaster->WriteIni(path);
}

void ProgramSkinEngine::UnloadAll() {
  // Scenes are hidden first because ClearShownScenes looks their windows up through
  // GetSceneWindow; the base's unloading comes last.
  ClearShownScenes();
  m_pictures.clear();
  m_scrollerValues.clear();
  RQAppMaster2::UnloadAll();
}

// ---------------------------------------------------------------- elements

int32_t ProgramSkinEngine::LoadElementRecords() {
  // Without a database there are no elements, and the table keeps only its unused slot 0.
  const int32_t n = m_dataBase ? m_dataBase->GetButtonNumber() : 0;
  m_elementRecords.clear();
  // Slot 0 stays empty so that element index i is table position i, since records are numbered
  // from 1.
  m_elementRecords.resize(size_t(n) + 1);
  for (int32_t i = 1; i <= n; ++i) {
    auto record = std::make_unique<RQTransferbutton>();
    m_dataBase->GetButton(*record, i);
    // A name used twice is found by its first element only.
    if (m_nameIndexColl.Add(i, record->buttonname)) {
      m_elementRecordColl.Add(record.get(), record->buttonname);
    }
    // The table owns every record, duplicates included, so a duplicate can still be reached by its
    // index.
    m_elementRecords[size_t(i)] = std::move(record);
  }
  return n;
}

RQTransferbutton* ProgramSkinEngine::Record(int32_t elementindex) const {
  // Index 0, a negative index or one past the last record gives null, so every element query below
  // answers 0 or empty for an unknown element.
  if (elementindex < 1 || size_t(elementindex) >= m_elementRecords.size()) return nullptr;
  return m_elementRecords[size_t(elementindex)].get();
}

int32_t ProgramSkinEngine::GetElementIndex(const std::string& name) {
  const int32_t* index = m_nameIndexColl.Find(name);
  // 0 means no element of that name, because real indexes start at 1.
  return index != nullptr ? *index : 0;
}

int32_t ProgramSkinEngine::GetElemetLeft(int32_t elementindex) {
  const RQTransferbutton* r = Record(elementindex);
  return r != nullptr ? r->left : 0;
}

int32_t ProgramSkinEngine::GetElemetTop(int32_t elementindex) {
  const RQTransferbutton* r = Record(elementindex);
  return r != nullptr ? r->top : 0;
}

int32_t ProgramSkinEngine::GetElemetWidth(int32_t elementindex) {
  const RQTransferbutton* r = Record(elementindex);
  return r != nullptr ? r->width : 0;
}

int32_t ProgramSkinEngine::GetElemetHeight(int32_t elementindex) {
  const RQTransferbutton* r = Record(elementindex);
  return r != nullptr ? r->height : 0;
}

std::string ProgramSkinEngine::GetElemetSpecial(int32_t elementindex, const std::string& key) {
  const RQTransferbutton* r = Record(elementindex);
  if (r == nullptr) return {};
  // Specials are numbered from 1 and compared with EqualsText; the first match wins, and a missing
  // key answers empty.
  for (int32_t i = 1; i <= r->GetSpecialNumber(); ++i) {
    std::string name, value;
    r->GetSpecial(i, name, value);
    if (EqualsText(name, key)) return value;
  }
  return {};
}

void ProgramSkinEngine::PushButton(int32_t elementindex) {
  const RQTransferbutton* r = Record(elementindex);
  if (r == nullptr) return;
  // Sends the element's stored command name and value with an empty scroll value.
  m_comObject.SendBefehl(r->FunctionName, r->FunctionValue, r->buttonname, elementindex, "");
}

std::string ProgramSkinEngine::GetButtonState(int32_t elementindex) { return "passive"; }

void ProgramSkinEngine::SetButtonStateSilent(int32_t elementindex, const std::string& state,
                                             bool paint) {}

int32_t ProgramSkinEngine::GetScrollerValue(int32_t elementindex) {
  const auto found = m_scrollerValues.find(elementindex);
  // A scroller that was never set reads 0; a stored double is converted with CLng.
  return found != m_scrollerValues.end() ? CLng(found->second) : 0;
}

void ProgramSkinEngine::SetScrollerValue(int32_t elementindex, double value) {
  const RQTransferbutton* r = Record(elementindex);
  if (r == nullptr) return;
  // The value is stored before the command is sent, so a handler that reads it back through
  // GetScrollerValue sees the new value.
  m_scrollerValues[elementindex] = value;
  char text[32];
  // The value goes out as the scroll value in %g form: 0.5 as "0.5", 1000 as "1000", 1000000 as
  // "1e+06".
  std::snprintf(text, sizeof text, "%g", value);
  m_comObject.SendBefehl(r->FunctionName, r->FunctionValue, r->buttonname, elementindex, text);
}

// ---------------------------------------------------------------- application

std::string ProgramSkinEngine::GetApplicationSpecialValue(const std::string& key) {
  // Without an application record, every key answers empty.
  return m_applicationRecord ? m_applicationRecord->GetSpecialValue(key) : std::string();
}

std::string ProgramSkinEngine::GetKonstante(const std::string& key) {
  return RQAppMaster2::GetKonstante(key);
}

std::any ProgramSkinEngine::UniversalBefehl(const std::string& word, const EventArgs& values) {
  // Only these four words are acted on; any other word is ignored, and every call answers an empty
  // value.
  if (EqualsText(word, "YR_MausUhr")) {
    MausUhr();
  } else if (EqualsText(word, "YR_MausZeiger")) {
    MausZeiger();
  } else if (EqualsText(word, "YR_SetAppInvisible")) {
    // Hiding the application hides the shown scene windows and then the background, if there is
    // one.
    ClearShownScenes();
    if (m_hintergrund) m_hintergrund->SetVisible(false);
  } else if (EqualsText(word, "YR_UpdateWindow")) {
    if (m_hintergrund) m_hintergrund->Window().repaint();
  }
  return {};
}

void ProgramSkinEngine::KeyDown(int32_t keyCode, int32_t shift) {
  m_comObject.SendKeyDownEvent(keyCode, shift);
}

// ---------------------------------------------------------------- scenes

int32_t ProgramSkinEngine::GetSceneNumber() { return RQAppMaster2::GetSceneNumber(); }

int32_t ProgramSkinEngine::GetSceneIndex(const std::string& scenename) {
  // 0 for an unknown scene name.
  const int32_t* index = m_sceneNameColl.Find(scenename);
  return index != nullptr ? *index : 0;
}

int32_t ProgramSkinEngine::GetSceneWindowHwnd(int32_t sceneIndex) {
  // Scene 0 stands for the background window; an unknown scene gives handle 0.
  if (sceneIndex == 0) return Background().hWnd();
  RQSceneWindow* window = GetSceneWindow(sceneIndex);
  return window != nullptr ? window->hWnd() : 0;
}

const platform::gfx::Canvas* ProgramSkinEngine::Picture(const std::string& path) {
  auto found = m_pictures.find(path);
  // The cache is keyed by the path as given, while the file is loaded through ResolveCase.
  // Whatever the load yields stays in the cache until UnloadAll, so the same path is never loaded
  // twice.
  if (found == m_pictures.end()) {
    found = m_pictures.emplace(path, platform::gfx::loadPicture(ResolveCase(path))).first;
  }
  return found->second.get();
}

void ProgramSkinEngine::PaintElement(RQSceneWindow& window, const RQTransferbutton& element) {
  // An element without a passive picture name paints nothing.
  if (element.Passive.empty() || !m_dataBase) return;
  const int32_t* pictureIndex = m_dataBase->PictureIndex().Find(element.Passive);
  // The picture index must fall inside the database's picture table, past slot 0.
  if (pictureIndex == nullptr || *pictureIndex < 1 ||
      size_t(*pictureIndex) >= m_dataBase->Pictures().size()) {
    return;
  }
  const skindb::PictureRecord& picture = m_dataBase->Pictures()[size_t(*pictureIndex)];
  const std::string path = SkinPath(
      m_toolBox ? m_toolBox->AddPaths(m_dataBase->GetPicPath(), picture.Path) : std::string());
  if (path.empty()) return;
  const platform::gfx::Canvas* source = Picture(path);
  if (source == nullptr) return;
  platform::gfx::Canvas& canvas = window.Surface().canvas();
  // Each direction copies the smaller of the element and the picture. Example: a 100x40 element
  // over an 80x60 picture copies 80x40, starting at the picture's left and top.
  const int32_t width = std::min(element.width, picture.width);
  const int32_t height = std::min(element.height, picture.height);
  canvas.blit(element.left, element.top, width, height, *source, picture.left, picture.top);
  // Only the painted rectangle is marked for redraw.
  window.Surface().invalidate(platform::gfx::Rect::sized(element.left, element.top, width, height));
}

int32_t ProgramSkinEngine::PaintScene(int32_t sceneIndex) {
  RQSceneWindow* window = GetSceneWindow(sceneIndex);
  if (window == nullptr || size_t(sceneIndex) >= m_sceneRecords.size() ||
      !m_sceneRecords[size_t(sceneIndex)]) {
    return 0;
  }
  const RQTransferScene& scene = *m_sceneRecords[size_t(sceneIndex)];
  // The surface takes the scene record's size before any element is drawn.
  window->Surface().resize(scene.windowWidth, scene.windowHeight);
  // The elements in their paint order: first, second, then the rest.
  for (const char* order : {"first", "second", ""}) {
    for (size_t i = 1; i < m_elementRecords.size(); ++i) {
      const RQTransferbutton* element = m_elementRecords[i].get();
      if (element == nullptr || !EqualsText(element->scene, scene.name)) continue;
      const bool isFirst = EqualsText(element->Order, "first");
      const bool isSecond = EqualsText(element->Order, "second");
      // The empty order text marks the last pass, which takes every element whose Order is neither
      // first nor second, an empty Order included.
      const bool matches =
          order[0] != '\0' ? EqualsText(element->Order, order) : !isFirst && !isSecond;
      if (matches) PaintElement(*window, *element);
    }
  }
  // Answers 0 whether or not anything was painted.
  return 0;
}

int32_t ProgramSkinEngine::SetScene(const SceneComposite& scenes) {
  // Every call replaces the shown set: the scenes of the previous call are hidden first.
  ClearShownScenes();
  // On black, the first show centres the scenes on the screen by the size of
  // the parent scene.
  if (!m_placed && m_onBlack && scenes[0] > 0 && size_t(scenes[0]) < m_sceneRecords.size() &&
      m_sceneRecords[size_t(scenes[0])]) {
    const ScreenMetrics screen = m_seam->Screen();
    const RQTransferScene& parent = *m_sceneRecords[size_t(scenes[0])];
    // Example: a 1920x1080 screen and an 800x600 parent give offsets 560 and 240; a parent larger
    // than the screen gives 0.
    m_centreX = std::max(0, (screen.width - parent.windowWidth) / 2);
    m_centreY = std::max(0, (screen.height - parent.windowHeight) / 2);
    // Set only once, so later calls keep the first offsets even when their parent scene differs.
    m_placed = true;
  }
  for (int32_t index : scenes) {
    RQSceneWindow* window = GetSceneWindow(index);
    if (window == nullptr || size_t(index) >= m_sceneRecords.size() ||
        !m_sceneRecords[size_t(index)]) {
      // An index with no window or no record is skipped and not remembered as shown.
      continue;
    }
    const RQTransferScene& scene = *m_sceneRecords[size_t(index)];
    // Scene coordinates are shifted by the centring offsets, which stay 0 unless the on-black
    // placement ran.
    window->PlaceOnTop(scene.windowLeft + m_centreX, scene.windowTop + m_centreY, scene.windowWidth,
                       scene.windowHeight);
    window->SetVisible(true);
    m_shown.push_back(index);
  }
  return 0;
}

void ProgramSkinEngine::ClearShownScenes() {
  for (int32_t index : m_shown) {
    if (RQSceneWindow* window = GetSceneWindow(index)) window->SetVisible(false);
  }
  // Every remembered index is forgotten, including those whose window could no longer be found.
  m_shown.clear();
}

}  // namespace korvan
