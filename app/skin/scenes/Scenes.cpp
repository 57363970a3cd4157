// Showing and painting scenes: the screen of one parent scene with up to ten
// child scenes, each child put into the window of its parent (or of another
// scene) unless it is a free top-level window; the scenes' pictures loaded
// and their elements painted into the scene windows; the persistence file.
#include <any>
#include <memory>
#include <vector>

#include "elements/lists/ContextMenuForms.h"
#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQSourceMaster.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/windows/Hintergrund.h"
#include "gfx/Surface.h"
#include "skin/RQAppMaster2.h"
#include "skin/scenes/RQSceneWindow.h"

namespace korvan {

namespace {

// An encoded child: eight decimal digits, the receiving scene in the first
// four, the child in the rest.
constexpr int32_t kEncodedChild = 1000;
// For example, 30012 is 00030012: 30012 / 10000 gives receiving scene 3, and 30012 % 10000 gives
// child 12.
constexpr int32_t kReceiverFactor = 10000;

// Each index is stored under its decimal text, so a Find or Remove by std::to_string(index)
// reaches it.
void AddIndex(IndexCollection& collection, int32_t index) {
  collection.Add(index, std::to_string(index));
}

}  // namespace

// Returns a copy of the items in collection order. Callers walk the copy because the work they do
// may change the collection itself.
std::vector<int32_t> IndexItems(const IndexCollection& collection) {
  std::vector<int32_t> items;
  items.reserve(size_t(collection.Count()));
  for (const auto& entry : collection) items.push_back(entry.item);
  return items;
}

// Binds a temporary child list to the overload below, which decodes the children in place.
int32_t RQAppMaster2::SetScene(int32_t parentindex, SceneChildren&& childIndex) {
  return SetScene(parentindex, childIndex);
}

// Hides and resets everything shown before, then marks the parent slot and each non-zero child.
// Only then does it show and place the windows. The rollover element is reset because the element
// under the pointer belonged to the old screen.
int32_t RQAppMaster2::SetScene(int32_t parentindex, SceneChildren& childIndex) {
  ClearShownScenes();
  if (parentindex > 0 && size_t(parentindex) < m_sceneSlots.size()) {
    m_sceneSlots[size_t(parentindex)].shown = true;
  }
  // The child is passed by reference: an encoded entry in the caller's list is overwritten with
  // its decoded child index.
  for (int32_t& child : childIndex) {
    if (child != 0) AddChildScene(child, parentindex);
  }
  ShowScenes(parentindex);
  m_rolloverElement = 0;
  return 0;
}

// A child below 1000 goes into the parent. A larger one names its receiver, so 20005 puts scene 5
// into scene 2. A free child whose receiver has no window is still shown, with parent handle 0.
void RQAppMaster2::AddChildScene(int32_t& child, int32_t parent) {
  int32_t shownChild = child;
  int32_t receiver = parent;
  if (child >= kEncodedChild) {
    receiver = child / kReceiverFactor;
    shownChild = child % kReceiverFactor;
    child = shownChild;
  }
  // A decoded child outside the slot table is dropped.
  if (shownChild < 1 || size_t(shownChild) >= m_sceneSlots.size()) return;
  // A child that would be put into a scene without a window is not shown:
  // it would float at its described place as a window of its own.
  const RQSceneWindow* window = GetSceneWindow(receiver);
  const RQSceneWindow* childWindow = GetSceneWindow(shownChild);
  if (window == nullptr && childWindow != nullptr && !childWindow->Free) return;
  SceneSlot& slot = m_sceneSlots[size_t(shownChild)];
  slot.shown = true;
  slot.parentScene = receiver;
  slot.parentHwnd = window != nullptr ? window->hWnd() : 0;
}

void RQAppMaster2::FoldOpenLists() {
  // Open drop-down lists close without an event; each takes itself out of
  // the collection, so the walk goes over a copy and checks every index.
  for (int32_t index : IndexItems(m_openListColl)) {
    RQElement* element = ElementAt(index);
    if (element != nullptr && EqualsText(element->BSubTyp, "COMBOBOX")) {
      element->UniversalObjectBefehl("closelist", {std::string("NOEVENT")});
    }
  }
}

// true when this closed at least one drop-down list or open context window. Lists are counted as
// closed when the open-list collection shrank.
bool RQAppMaster2::ClosePopups() {
  const int32_t openLists = m_openListColl.Count();
  FoldOpenLists();
  bool closed = m_openListColl.Count() < openLists;
  // A context list window closes as when it loses the focus: it hides and
  // tells its menu, which reports no pick. The window may be the one whose
  // key is being handled, so it is closed, not destroyed.
  if (m_interfaceObject && m_interfaceObject->activeContextFormColl) {
    KeyedList<std::any>& forms = *m_interfaceObject->activeContextFormColl;
    std::vector<std::shared_ptr<ContextMenuForm>> open;
    for (int32_t i = 1; i <= forms.Count(); ++i) {
      const std::any* entry = forms.At(i);
      const auto* form =
          entry != nullptr ? std::any_cast<std::shared_ptr<ContextMenuForm>>(entry) : nullptr;
      ContextPopupWindow* popup = form != nullptr && *form ? (*form)->Popup() : nullptr;
      if (popup != nullptr && popup->IsOpen()) open.push_back(*form);
    }
    for (const std::shared_ptr<ContextMenuForm>& form : open) {
      if (ContextPopupWindow* popup = form->Popup()) popup->Close(-1);
    }
    closed = closed || !open.empty();
  }
  return closed;
}

// Drop-down lists fold first, while their elements are still reachable. Every slot is then reset,
// and each window shown before is hidden, loses its picture boxes and is detached from its parent
// (handle 0).
void RQAppMaster2::ClearShownScenes() {
  FoldOpenLists();
  // The collection owns the open context windows: a new one closes them.
  if (m_interfaceObject) {
    m_interfaceObject->activeContextFormColl = std::make_unique<KeyedList<std::any>>();
  }
  for (SceneSlot& slot : m_sceneSlots) slot = SceneSlot{};
  for (int32_t index : IndexItems(m_shownScenes)) {
    if (RQSceneWindow* window = GetSceneWindow(index)) {
      window->SetVisible(false);
      window->UnloadPictureBoxes();
      window->Window().setParent(0);
    }
  }
  m_shownScenes.Clear();
}

// Every shown scene but the parent is detached first, so ShowScenes attaches each of them again to
// its current receiver.
void RQAppMaster2::ReshowScenes(int32_t parent) {
  m_invalidateBackgroundOnce = false;
  for (int32_t index : IndexItems(m_shownScenes)) {
    if (index == parent) continue;
    if (RQSceneWindow* window = GetSceneWindow(index)) window->Window().setParent(0);
  }
  ShowScenes(parent);
}

void RQAppMaster2::AttachScene(RQSceneWindow& window, int32_t parentHwnd) {
  // The platform's windows have no style bits: a child window always clips
  // its siblings and children.
  window.Window().setParent(parentHwnd);
  window.parent_Hwnd = parentHwnd;
}

// Both collections are rebuilt from the slots in index order, with the parent first, so sceneBatch
// starts in that order.
void RQAppMaster2::ShowScenes(int32_t parent) {
  m_shownScenes.Clear();
  sceneBatch.Clear();
  m_parentScene = parent;
  const ScreenMetrics screen = m_seam->Screen();
  // The screen size comes in pixels and is turned into twips. For example, 1024 pixels at 15 twips
  // per pixel gives 15360.
  const int32_t screenWidthTw = screen.width * m_twipsPerPixelX;
  const int32_t screenHeightTw = screen.height * m_twipsPerPixelY;
  const RQTransferScene* parentRecord = SceneRecord(parent);
  // On black, the offset is half of the screen's width left over by the parent, in twips. For
  // example, (15360 − 800 × 15) / 2 = 1680, which GetCenterX reports as 112 pixels.
  if (m_onBlack && parentRecord != nullptr) {
    m_centerOffsetX =
        CLng((screenWidthTw - double(parentRecord->windowWidth) * m_twipsPerPixelX) / 2);
    m_centerOffsetY =
        CLng((screenHeightTw - double(parentRecord->windowHeight) * m_twipsPerPixelY) / 2);
  }
  AddIndex(m_shownScenes, parent);
  AddIndex(sceneBatch, parent);
  m_firstPaintScene = parent;

  for (int32_t i = 1; i < int32_t(m_sceneSlots.size()); ++i) {
    if (i == parent) continue;
    RQSceneWindow* window = GetSceneWindow(i);
    const SceneSlot slot = m_sceneSlots[size_t(i)];
    // A slot that is not marked is hidden and loses its picture boxes, whether or not it was shown
    // before.
    if (!slot.shown) {
      if (window != nullptr) {
        window->SetVisible(false);
        window->UnloadPictureBoxes();
      }
      continue;
    }
    AddIndex(m_shownScenes, i);
    AddIndex(sceneBatch, i);
    const RQTransferScene* record = SceneRecord(i);
    if (window == nullptr) continue;
    // A child that is not free is placed and attached to its receiver. A free-moveable one only
    // takes its described size and keeps the position it was dragged to. A free scene stays a
    // top-level window where it is.
    if (!window->Free && record != nullptr) {
      if (window->freeMoveable) {
        window->Window().resize(record->windowWidth, record->windowHeight);
        window->Window().raise();
      } else {
        window->PlaceOnTop(record->windowLeft, record->windowTop, record->windowWidth,
                           record->windowHeight);
      }
      AttachScene(*window, slot.parentHwnd);
    }
    window->SetVisible(true);
    window->LoadPictureBoxes();
  }

  RQSceneWindow* parentWindow = GetSceneWindow(parent);
  // Only on the first show, the parent is centred on the screen in pixels: (15360 / 15 − 800) / 2
  // = 112. The two flags set here then run one placement of the background and one full reshow.
  if (!m_firstShowDone) {
    if (parentWindow != nullptr && parentRecord != nullptr && m_twipsPerPixelX != 0 &&
        m_twipsPerPixelY != 0) {
      parentWindow->Window().move(
          CLng((double(screenWidthTw) / m_twipsPerPixelX - parentRecord->windowWidth) / 2),
          CLng((double(screenHeightTw) / m_twipsPerPixelY - parentRecord->windowHeight) / 2));
      parentWindow->Window().raise();
    }
    m_firstShowDone = true;
    m_placeBackgroundOnce = true;
    m_invalidateBackgroundOnce = true;
  }

  Hintergrund& background = Background();
  if (parentWindow != nullptr && parentRecord != nullptr) {
    const RQTransferScene& p = *parentRecord;
    // On black, the parent goes to its described position moved by the centring offset, turned
    // into pixels.
    if (m_onBlack) {
      if (m_twipsPerPixelX != 0 && m_twipsPerPixelY != 0) {
        parentWindow->PlaceOnTop(CLng(double(m_centerOffsetX) / m_twipsPerPixelX + p.windowLeft),
                                 CLng(double(m_centerOffsetY) / m_twipsPerPixelY + p.windowTop),
                                 p.windowWidth, p.windowHeight);
      }
    } else {
      // Once only, the background goes to the parent's described position and the parent to (0,
      // 0). After that the background only follows the parent's size.
      if (m_placeBackgroundOnce) {
        background.Window().move(p.windowLeft, p.windowTop);
        background.Window().raise();
        parentWindow->Window().move(0, 0);
        parentWindow->Window().raise();
        m_placeBackgroundOnce = false;
      }
      background.Window().resize(p.windowWidth, p.windowHeight);
      background.Window().raise();
      parentWindow->PlaceOnTop(p.windowLeft, p.windowTop, p.windowWidth, p.windowHeight);
    }
    // The parent always ends up inside the background window, whether it is shown on black or not.
    AttachScene(*parentWindow, background.hWnd());
    parentWindow->SetVisible(true);
    parentWindow->LoadPictureBoxes();
    background.SetVisible(true);
  }

  // The background is measured before its left and top edges are turned into twips. These hold
  // pixels as of this UpdateRect.
  background.UpdateRect();
  m_backgroundLeftTw = background.GetMyLeft() * m_twipsPerPixelX;
  m_backgroundTopTw = background.GetMyTop() * m_twipsPerPixelY;
  // ReshowScenes clears the flag before calling ShowScenes again, so this second pass does not run
  // a third. Afterwards the whole background surface is invalidated once.
  if (m_invalidateBackgroundOnce) {
    ReshowScenes(parent);
    m_invalidateBackgroundOnce = false;
    m_backgroundRect = {background.GetMyLeft(), background.GetMyTop(), background.GetMyRight(),
                        background.GetMyBottom()};
    background.Surface().invalidate({0, 0, background.GetMyWidth(), background.GetMyHeight()});
  }
  // -1 measures every shown scene; the background is measured too.
  UpdateSceneRects(-1);
  UnlockSurface();
}

void RQAppMaster2::UpdateSceneRects(int32_t sceneIndex) {
  if (sceneIndex == -1) {
    for (int32_t index : IndexItems(m_shownScenes)) {
      if (RQSceneWindow* window = GetSceneWindow(index)) window->UpdateRect();
    }
  } else if (RQSceneWindow* window = GetSceneWindow(sceneIndex)) {
    window->UpdateRect();
  }
  if (m_hintergrund) m_hintergrund->UpdateRect();
}

// Clears the surface lock and forgets any mouse button held down, so input of the new screen
// starts fresh.
void RQAppMaster2::UnlockSurface() {
  m_surfaceLocked = false;
  m_mouseButtonDown = false;
}

// Changes nothing unless priority raising is switched on. The spy message is written only when the
// change succeeded and spy mode is on.
void RQAppMaster2::PriorityClass(bool high, const char* message) {
  if (!m_riseThreadPriority) return;
  if (m_seam->SetPriorityClass(high) && m_spyMode) SpyMessage(message);
}

// The layers are walked in order: first, second, last. An index outside a layer's array ends the
// whole walk, and a missing layer is skipped.
void RQAppMaster2::ForEachElement(int32_t sceneIndex,
                                  const std::function<void(RQElement&)>& action) {
  for (auto* layers : {&m_firstElements, &m_secondElements, &m_lastElements}) {
    if (sceneIndex < 1 || size_t(sceneIndex) >= layers->size()) return;
    const IndexCollection* layer = (*layers)[size_t(sceneIndex)].get();
    if (layer == nullptr) continue;
    // The elements may change the engine meanwhile: a copy, every index checked.
    for (int32_t index : IndexItems(*layer)) {
      if (RQElement* element = ElementAt(index)) action(*element);
    }
  }
}

// sceneIndex is passed by reference. While the graphics block is on but not yet loaded, it becomes
// 0 for the caller too, and every scene loads. The block is then saved once, and later calls with
// 0 reload without saving again.
int32_t RQAppMaster2::LoadSources(int32_t& sceneIndex) {
  PriorityClass(true, "priorityclass set to HIGH_PRIORITY_CLASS");
  if (m_grafikBlock && !m_grafikBlockLoaded) sceneIndex = 0;
  const auto load = [this](RQElement& element) { element.LoadGraphics(m_sourceMaster.get()); };
  if (sceneIndex != 0) {
    ForEachElement(sceneIndex, load);
  } else {
    for (int32_t s = 1; s < int32_t(m_sceneWindows.size()); ++s) ForEachElement(s, load);
    if (!m_grafikBlockLoaded) {
      if (m_sourceMaster) m_sourceMaster->SaveGrafikBlock();
      m_grafikBlockLoaded = true;
    }
  }
  PriorityClass(false, "priorityclass set to normal_PRIORITY_CLASS");
  return 0;
}

// Scene 0 paints nothing. Each element is given this scene's surface as its canvas just before it
// paints, so an element drawn into another scene earlier draws here. Without a window it gets
// nullptr.
int32_t RQAppMaster2::PaintScene(int32_t sceneIndex) {
  PriorityClass(true, "priorityclass set to HIGH_PRIORITY_CLASS");
  if (sceneIndex != 0) {
    ForEachElement(sceneIndex, [this, sceneIndex](RQElement& element) {
      RQSceneWindow* window = GetSceneWindow(sceneIndex);
      element.SetLeinwand(window != nullptr ? &window->Surface() : nullptr);
      element.Paint();
    });
  }
  PriorityClass(false, "priorityclass set to NORMAL_PRIORITY_CLASS");
  return 0;
}

// Gives 0 without a persistence master, without an application record, or for a path outside the
// skin. Otherwise it returns the result of WriteIni.
int32_t RQAppMaster2::PersistenzSchreiben() {
  if (!m_persistenceMaster || !m_applicationRecord) return 0;
  const std::string path = SkinPath(m_applicationRecord->PersistancePath);
  if (path.empty()) return 0;
  return m_persistenceMaster->WriteIni(path);
}

// nullptr for index 0, for an index past the records, or for a slot without a record. Scene 0, the
// background, has no record.
const RQTransferScene* RQAppMaster2::SceneRecord(int32_t sceneIndex) const {
  if (sceneIndex < 1 || size_t(sceneIndex) >= m_sceneRecords.size()) return nullptr;
  return m_sceneRecords[size_t(sceneIndex)].get();
}

// An unknown scene gives an empty name, not an error.
std::string RQAppMaster2::GetSceneName(int32_t sceneIndex) {
  const RQTransferScene* record = SceneRecord(sceneIndex);
  return record != nullptr ? record->name : std::string();
}

}  // namespace korvan
