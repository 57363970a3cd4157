// Which element and which scene lie under a point: the per-scene lists of
// interactive elements in the order the mouse handling searches them, the
// button under a screen point and the topmost shown scene under it. Every
// search goes LAST, SECOND, FIRST: the layer painted last lies on top.
#include <string>
#include <vector>

#include "foundation/elementbridge/RQElement.h"
#include "foundation/forms/Forms.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "skin/RQAppMaster2.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Window.h"

namespace korvan {

namespace {

// Keywords of interactive elements besides buttons and scrollers, each the
// whole keyword (letter case ignored).
constexpr const char* kActiveKeywords[] = {"TURNER",    "TURNTABLE",  "STRIP",     "WINDOWMOVER",
                                           "COMBOBOX",  "SAMPLEPOOL", "ANIMATION", "EQUALIZER",
                                           "WAVEGRAPH", "drummatrix"};

bool IsActive(const RQElement& element) {
  const std::string& keyword = element.BSubTyp;
  if (InStrText(keyword, "BUTTON") > 0) return element.ActiveElement;
  if (InStrText(keyword, "scroller") > 0) return true;
  for (const char* word : kActiveKeywords) {
    if (EqualsText(keyword, word)) return true;
  }
  return false;
}

}  // namespace

int32_t RQAppMaster2::BuildActiveElementLists() {
  const int32_t scenes = UpperBound(m_sceneRecords);
  m_activeElementLists.clear();
  m_activeElementLists.resize(size_t(scenes) + 1);
  for (int32_t a = 1; a <= scenes; ++a) {
    auto list = std::make_unique<IndexCollection>();
    if (const RQTransferScene* scene = SceneRecord(a)) {
      const auto add = [&](const std::string& name) {
        const int32_t* index = m_nameIndexColl.Find(name);
        const RQElement* element = index != nullptr ? ElementAt(*index) : nullptr;
        if (element != nullptr && IsActive(*element)) list->Add(*index, name);
      };
      for (int32_t n = 1; n <= scene->GetLastElementNumber(); ++n) add(scene->GetLastElement(n));
      for (int32_t n = 1; n <= scene->GetSecondElementNumber(); ++n)
        add(scene->GetSecondElement(n));
      for (int32_t n = 1; n <= scene->GetFirstElementNumber(); ++n) add(scene->GetFirstElement(n));
    }
    m_activeElementLists[size_t(a)] = std::move(list);
  }
  return 0;
}

ScreenPoint RQAppMaster2::HitPoint(int32_t x, int32_t y) {
  if (x < 0 || y < 0) return m_seam->CursorPos();
  return ScreenPoint{x, y};
}

int32_t RQAppMaster2::GetHitButton(int32_t x_pos_screen, int32_t y_pos_screen) {
  const ScreenPoint point = HitPoint(x_pos_screen, y_pos_screen);
  RQSceneWindow* parent = GetSceneWindow(m_parentScene);
  if (parent == nullptr) return 0;
  // The child-window query reads its point in the parent's client pixels.
  int32_t x = point.x;
  int32_t y = point.y;
  parent->Window().screenToClient(x, y);
  const int32_t hit = platform::win::childWindowFromPoint(parent->hWnd(), x, y);
  const int32_t* scene = m_sceneHwndColl.Find(std::to_string(hit));
  if (hit == 0 || scene == nullptr) return 0;
  const int32_t sceneIndex = *scene;
  RQSceneWindow* window = GetSceneWindow(sceneIndex);
  if (window == nullptr) return 0;
  x = point.x;
  y = point.y;
  window->Window().screenToClient(x, y);
  for (auto* layers : {&m_lastElements, &m_secondElements, &m_firstElements}) {
    if (size_t(sceneIndex) >= layers->size() || !(*layers)[size_t(sceneIndex)]) continue;
    // Every index checked: the elements' checks may change the engine.
    for (int32_t index : IndexItems(*(*layers)[size_t(sceneIndex)])) {
      RQElement* element = ElementAt(index);
      if (element == nullptr || InStrText(element->BSubTyp, "button") == 0 ||
          element->BStatus == ElementState::Invisible)
        continue;
      if (element->MausMoveCheck(x, y)) return index;
    }
  }
  return 0;
}

int32_t RQAppMaster2::GetHitScene(int32_t x_pos_screen, int32_t y_pos_screen) {
  const ScreenPoint point = HitPoint(x_pos_screen, y_pos_screen);
  const std::vector<int32_t> batch = IndexItems(sceneBatch);
  for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
    RQSceneWindow* window = GetSceneWindow(*it);
    if (window != nullptr && window->CheckRect(point.x, point.y)) return *it;
  }
  return 0;
}

}  // namespace korvan
