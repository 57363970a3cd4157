// The universal commands that act on the engine's windows and switches: the
// pointer, redraw and focus, quicktip, animation and surface switches, the
// event switches of the windows, the mouse watch, showing, minimising and
// maximising, placing scene windows, and the help file and pages.
#include <functional>

#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/windows/Hintergrund.h"
#include "foundation/windows/RQCursor.h"
#include "skin/ProductFiles.h"
#include "skin/RQAppMaster2.h"
#include "skin/elementops/UniversalCommands.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Desktop.h"

namespace korvan {

// ---- operations of the engine

void RQAppMaster2::MausHand() {
  // The cursor and background steps are each skipped while their object is absent, so the call
  // also works before either exists; the repaint follows the pointer change.
  if (m_cursor) m_cursor->MausHand();
  if (m_hintergrund) m_hintergrund->Window().repaint();
}

// This has the same guarded two steps as MausHand: the cursor is changed, then the background
// window is repainted.
void RQAppMaster2::NullMaus() {
  if (m_cursor) m_cursor->NullMaus();
  if (m_hintergrund) m_hintergrund->Window().repaint();
}

// The off flag is cleared before UnlockQuicktipsIntern runs, so the unlock already sees quicktips
// as allowed.
void RQAppMaster2::QuicktipsOn() {
  m_quicktipsOff = false;
  UnlockQuicktipsIntern();
}

// Only the flag is set here; a quicktip that is already shown is left as it is.
void RQAppMaster2::QuicktipsOff() { m_quicktipsOff = true; }

// Locking also marks the mouse button as down, then takes away both the shown quicktip and the
// free quicktip.
void RQAppMaster2::LockSurface() {
  m_surfaceLocked = true;
  m_mouseButtonDown = true;
  if (m_quicktipShown) HideQuicktips(-1);
  FreeQuicktip_Hide();
}

// Scene numbers below 1 do nothing. Each of the three element lists is checked on its own, so a
// scene index past one list's end, or an empty slot, skips only that list. Elements with an empty
// BSubTyp are left untouched.
void RQAppMaster2::SetSceneDragDrop(int32_t sceneIndex, bool flag) {
  if (sceneIndex < 1) return;
  for (auto* layers : {&m_lastElements, &m_secondElements, &m_firstElements}) {
    if (size_t(sceneIndex) >= layers->size() || !(*layers)[size_t(sceneIndex)]) continue;
    for (int32_t index : IndexItems(*(*layers)[size_t(sceneIndex)])) {
      RQElement* element = ElementAt(index);
      if (element == nullptr || element->BSubTyp.empty()) continue;
      // An element that cannot take the switch is reported and passed over.
      ResumeNext("skin engine window", [&] { element->ActivateDragDrop(flag); });
    }
  }
}

// The product folder is derived again from m_applicationPath on every call, never stored.
std::string RQAppMaster2::ProductFolder() const { return ProductFolderOf(m_applicationPath); }

// ---- the commands

namespace {

// The window of a scene index, 0 the background window; nullptr for none.
platform::win::Window* WindowOf(RQAppMaster2& e, Hintergrund* background, int32_t scene) {
  // Scene 0 maps to the background window; every other number is passed to GetSceneWindow.
  if (scene == 0) return background != nullptr ? &background->Window() : nullptr;
  RQSceneWindow* window = e.GetSceneWindow(scene);
  return window != nullptr ? &window->Window() : nullptr;
}

// Each scene window from 1 to the upper bound taken once; empty slots passed
// over.
void ForEachSceneWindow(std::vector<std::unique_ptr<RQSceneWindow>>& windows,
                        const std::function<void(RQSceneWindow&, int32_t)>& action) {
  // The bound is fixed before the loop, and the size is checked again on each pass. Windows added
  // by an action are not visited, and a vector that shrinks during the loop is never read past its
  // end. Slot 0 is never visited.
  const size_t upper = windows.size();
  for (size_t i = 1; i < upper && i < windows.size(); ++i) {
    if (windows[i]) action(*windows[i], int32_t(i));
  }
}

}  // namespace

// An unreadable scene value ends the command; scene 0 repaints the background window.
void UniversalCommands::UpdateWindow(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const std::optional<int32_t> scene = v.Int(0, 0);
  if (!scene) return;
  if (platform::win::Window* window = WindowOf(e, e.m_hintergrund.get(), *scene)) {
    window->repaint();
  }
}

// This follows the UpdateWindow pattern, giving focus instead of repainting.
void UniversalCommands::SetFocus(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const std::optional<int32_t> scene = v.Int(0, 0);
  if (!scene) return;
  if (platform::win::Window* window = WindowOf(e, e.m_hintergrund.get(), *scene)) {
    window->setFocus();
  }
}

// A negative scene switches every scene window and then the background, 0 switches only the
// background, and a positive number switches that scene window if it exists. A missing scene value
// is read as -1 because of the second argument.
void UniversalCommands::SendMausEvents(RQAppMaster2& e, const UniversalValues& v, bool on) {
  const std::optional<int32_t> scene = v.Int(0, -1);
  if (!scene) return;
  const auto scenes = [on](RQSceneWindow& w, int32_t) {
    on ? w.ActivateEvents() : w.DeActivateEvents();
  };
  const auto background = [&e, on] {
    if (!e.m_hintergrund) return;
    on ? e.m_hintergrund->ActivateEvents() : e.m_hintergrund->DeActivateEvents();
  };
  if (*scene < 0) {
    ForEachSceneWindow(e.m_sceneWindows, scenes);
    background();
  } else if (*scene == 0) {
    background();
  } else if (RQSceneWindow* window = e.GetSceneWindow(*scene)) {
    scenes(*window, *scene);
  }
}

// Each scene window's drag switch and its elements' drag-drop (via SetSceneDragDrop with the same
// index) are changed together, so the two stay in step. Negative means every scene window.
void UniversalCommands::SendDragEvents(RQAppMaster2& e, const UniversalValues& v, bool on) {
  const std::optional<int32_t> scene = v.Int(0, -1);
  if (!scene || *scene == 0) return;  // the background window has no drag switch
  const auto one = [&e, on](RQSceneWindow& w, int32_t index) {
    on ? w.ActivateDragEvents() : w.DeActivateDragEvents();
    e.SetSceneDragDrop(index, on);
  };
  if (*scene < 0) {
    ForEachSceneWindow(e.m_sceneWindows, one);
  } else if (RQSceneWindow* window = e.GetSceneWindow(*scene)) {
    one(*window, *scene);
  }
}

// This has the same scene choice as SendDragEvents, without touching the elements.
void UniversalCommands::SendUniversalEvents(RQAppMaster2& e, const UniversalValues& v, bool on) {
  const std::optional<int32_t> scene = v.Int(0, -1);
  if (!scene || *scene == 0) return;  // nor a switch for generic events
  const auto one = [on](RQSceneWindow& w, int32_t) {
    on ? w.ActivateUniversalEvents() : w.DeActivateUniversalEvents();
  };
  if (*scene < 0) {
    ForEachSceneWindow(e.m_sceneWindows, one);
  } else if (RQSceneWindow* window = e.GetSceneWindow(*scene)) {
    one(*window, *scene);
  }
}

// Only the background window's visibility changes; scene windows are not touched here.
void UniversalCommands::SetAppVisible(RQAppMaster2& e, bool visible) {
  if (e.m_hintergrund) e.m_hintergrund->SetVisible(visible);
}

// The result always holds an RQSceneWindow pointer, nullptr when the value is unreadable or the
// scene has no window.
void UniversalCommands::GetSceneWindow(RQAppMaster2& e, const UniversalValues& v,
                                       std::any& result) {
  RQSceneWindow* window = nullptr;
  if (const std::optional<int32_t> scene = v.Int(0)) window = e.GetSceneWindow(*scene);
  result = window;  // nullptr: the empty object reference
}

// All four values must be readable, or nothing is stored, so a half-set lock cannot occur; the
// active flag is set last.
void UniversalCommands::LockMousePos(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const auto x = v.Int(0), y = v.Int(1), xRange = v.Int(2), yRange = v.Int(3);
  if (!x || !y || !xRange || !yRange) return;
  e.m_mouseLockX = *x;
  e.m_mouseLockY = *y;
  e.m_mouseLockXRange = *xRange;
  e.m_mouseLockYRange = *yRange;
  e.m_mouseLockActive = true;
}

// c and d are read only for Both; otherwise they are 0 so the guard passes. Example: Position with
// values 2, 10, 20 moves scene 2's window to 10,20 and raises it.
void UniversalCommands::PlaceWindow(RQAppMaster2& e, const UniversalValues& v,
                                    Placement placement) {
  const std::optional<int32_t> scene = v.Int(0);
  const std::optional<int32_t> a = v.Int(1), b = v.Int(2);
  const bool both = placement == Placement::Both;
  const std::optional<int32_t> c = both ? v.Int(3) : std::optional<int32_t>(0);
  const std::optional<int32_t> d = both ? v.Int(4) : std::optional<int32_t>(0);
  RQSceneWindow* window = scene ? e.GetSceneWindow(*scene) : nullptr;
  if (window != nullptr && a && b && c && d) {
    platform::win::Window& w = window->Window();
    switch (placement) {
      case Placement::Both:
        window->PlaceOnTop(*a, *b, *c, *d);
        break;
      case Placement::Position:
        w.move(*a, *b);
        w.raise();
        break;
      case Placement::Size:
        w.resize(*a, *b);
        w.raise();
        break;
    }
  }
  // The stored rectangles are measured again, also after a failed move.
  e.UpdateSceneRects(-1);
}

void UniversalCommands::Minimize(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  if (!v.Int(0)) return;  // must be given; the number itself is not used
  // The collection owns the open context windows: a new one closes them.
  if (e.m_interfaceObject) {
    e.m_interfaceObject->activeContextFormColl = std::make_unique<KeyedList<std::any>>();
  }
  if (e.m_hintergrund) e.m_hintergrund->SetWindowState(1);
}

// With m_onBlack set, the background window is maximised and shown whatever scene is named.
// Otherwise the scene window is maximised, shown, and only then has its picture boxes loaded.
void UniversalCommands::Maximize(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const std::optional<int32_t> scene = v.Int(0);
  if (!scene) return;
  if (e.m_onBlack) {
    if (!e.m_hintergrund) return;
    e.m_hintergrund->SetWindowState(2);
    e.m_hintergrund->SetVisible(true);
  } else if (RQSceneWindow* window = e.GetSceneWindow(*scene)) {
    window->SetWindowState(2);
    window->SetVisible(true);
    window->LoadPictureBoxes();
  }
}

// Without an application record no help is opened.
void UniversalCommands::ShowHelp(RQAppMaster2& e, const UniversalValues&, std::any&) {
  if (e.m_applicationRecord) OpenDocument(e, e.m_applicationRecord->Helppath);
}

void UniversalCommands::OpenPage(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  if (const std::optional<std::string> name = v.Text(0)) OpenDocument(e, *name);
}

// The name is joined to the application path and checked by OpenableDocument against the product
// folder; an empty result means nothing is opened. A set m_documentOpener takes the path in place
// of the platform opener.
void UniversalCommands::OpenDocument(RQAppMaster2& e, const std::string& name) {
  const std::string path =
      OpenableDocument(JoinedInside(e.m_applicationPath, name), e.ProductFolder());
  if (path.empty()) return;
  if (e.m_documentOpener) {
    e.m_documentOpener(path);
  } else {
    platform::win::openLocalDocument(path);
  }
}

}  // namespace korvan
