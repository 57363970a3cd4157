// The arranger display moved into the scene shown, at that scene's layout.
#include <algorithm>
#include <cstdint>
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "shell/scenes/OrganizerSupport.h"
#include "shell/scenes/RQSceneOrganizer.h"
#include "shell/startup/StartUpState.h"
#include "window/Window.h"

namespace korvan {

using namespace organizer;

namespace {

// A special of the main screen's track window read as a whole number and
// scaled to the screen; a value that is missing or no number leaves it.
void ScaledSpecial(const char* key, int32_t& value) {
  const std::string text = Skin().GetElemetSpecial(Arranger().TRACKWINDOW_I, key);
  if (!IsNumeric(text)) return;
  const double number = Val(text);
  if (number < INT32_MIN || number > INT32_MAX) return;
  value = Skin().CalcKoordinate(CLng(number), 0);
}

// The element's rectangle as the skin engine reports it now, one value at a
// time: a value that cannot be read stays 0.
void ElementRectangle(int32_t element, int32_t& left, int32_t& top, int32_t& width,
                      int32_t& height) {
  Step([&] { left = Skin().GetElemetLeft(element); });
  Step([&] { top = Skin().GetElemetTop(element); });
  Step([&] { width = Skin().GetElemetWidth(element); });
  Step([&] { height = Skin().GetElemetHeight(element); });
}

}  // namespace

void RQSceneOrganizer::JustDoIt(const std::string& newScene) {
  // The arranger's scene text and the track type shown first (-1: not set).
  struct Layout {
    const char* scene;
    const char* arrangerScene;
    int32_t firstTrackType;
  };
  static constexpr Layout kLayouts[] = {
      {kMixer, "Mixer", -1},    {kMain, "Main", -1},           {kAnimator, "3DAnimator", 4},
      {kDrumMatrix, "Drum", 3}, {kHyperGenerator, "Hyper", 1}, {kBassGenerator, "Bass", 2},
  };
  const Layout* layout = nullptr;
  for (const Layout& row : kLayouts) {
    if (Is(newScene, row.scene)) {
      layout = &row;
      break;
    }
  }
  const std::string scene = layout != nullptr ? layout->scene : "";
  // A generator's layout is its track element; a screen whose skin has none
  // has no arranger view.
  int32_t element = 0;
  Step([&] {
    if (scene == kDrumMatrix) element = Need(Modules().drumMatrix, "drum matrix").DRUMTRACK_I;
    if (scene == kHyperGenerator)
      element = Need(Modules().hyperGenerator, "hyper generator").HYPERTRACK_I;
    if (scene == kBassGenerator)
      element = Need(Modules().bassGenerator, "bass generator").BASSTRACK_I;
  });
  const bool byElement =
      scene == kDrumMatrix || scene == kHyperGenerator || scene == kBassGenerator;
  if (layout == nullptr || (byElement && element <= 0)) {
    TakeArrangerAway();
    return;
  }

  Step([&] {
    std::string text = layout->arrangerScene;
    Bridge().R_ShowScene(text);
  });
  if (layout->firstTrackType >= 0) {
    Step([&] { Bridge().R_FirstTrackShouldBe(layout->firstTrackType); });
  }

  int32_t left = 0, top = 0, width = 0, height = 0;
  if (scene == kMixer) {
    Step([&] { ScaledSpecial("MIXERLEFT", left); });
    Step([&] { ScaledSpecial("MIXERWIDTH", width); });
    top = UniMatrix::trackWindowRect.top;
    height = UniMatrix::trackWindowRect.height;
  } else if (scene == kMain) {
    const ElementRect& r = UniMatrix::trackWindowRect;
    left = r.left, top = r.top, width = r.width, height = r.height;
  } else if (scene == kAnimator) {
    const ElementRect& r = UniMatrix::animatorTrackRect;
    left = r.left, top = r.top, width = r.width, height = r.height;
  } else {
    ElementRectangle(element, left, top, width, height);
  }
  // The mixer's layout lies in the main screen's window.
  PlaceArranger(scene == kMixer ? kMain : scene, left, top, width, height);
}

void RQSceneOrganizer::PlaceArranger(const std::string& scene, int32_t left, int32_t top,
                                     int32_t width, int32_t height) {
  int32_t parent = 0;
  Step([&] { parent = Skin().GetSceneWindowHwnd(GetSceneIndex(scene)); });
  Step([] { Bridge().R_SetArrangerParent(0, 1); });
  Step([&] { Bridge().R_MoveArranger(left, top, width, height); });
  Step([&] { Bridge().R_SetArrangerParent(parent, 1); });
  m_arrangerPlace = ArrangerPlace{scene, left, top, width, height};
  LiftScenesOverArranger();
}

void RQSceneOrganizer::TakeArrangerAway() {
  // The display is a native window above the scene windows: left in its
  // place it would cover the screen. At no size it is not mapped at all; the
  // next screen with a layout gives it its place again.
  Step([] { Bridge().R_MoveArranger(0, 0, 0, 0); });
  m_arrangerPlace = ArrangerPlace{};
}

void RQSceneOrganizer::LiftScenesOverArranger() {
  namespace win = platform::win;
  const ArrangerPlace& place = m_arrangerPlace;
  if (place.scene.empty()) return;
  const int32_t host = GetSceneIndex(place.scene);
  win::Window* hostWindow = nullptr;
  Step([&] { hostWindow = win::Window::fromHandle(Skin().GetSceneWindowHwnd(host)); });
  if (hostWindow == nullptr) return;
  // The display's place, in the host scene's pixels; a shown scene across
  // its whole width at its top or bottom edge takes that band from it.
  int32_t top = place.top, bottom = place.top + place.height;
  int32_t originX = 0, originY = 0;
  hostWindow->clientToScreen(originX, originY);
  for (size_t slot = 0; slot < 10; ++slot) {
    const int32_t scene = m_shownScenes[Child(slot)];
    if (scene == 0 || scene == host) continue;
    Step([&] {
      win::Window* window = win::Window::fromHandle(Skin().GetSceneWindowHwnd(scene));
      if (window == nullptr || !window->isVisible()) return;
      const platform::gfx::Rect r = window->screenRect();
      const int32_t left = r.left - originX, right = r.right - originX;
      const int32_t sceneTop = r.top - originY, sceneBottom = r.bottom - originY;
      if (left > place.left || right < place.left + place.width) return;
      if (sceneTop >= bottom || sceneBottom <= top) return;
      if (sceneBottom >= bottom)
        bottom = std::max(top, sceneTop);
      else if (sceneTop <= top)
        top = std::min(bottom, sceneBottom);
    });
  }
  Step([&] { Bridge().R_MoveArranger(place.left, top, place.width, bottom - top); });
}

}  // namespace korvan
