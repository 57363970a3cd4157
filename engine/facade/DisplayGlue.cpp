// The arranger displays and the program's flags: the program registers the
// addresses of its flag variables, the callbacks the displays are given and
// the document controller write 1 (or -1) there, and the program's main
// loop polls them and fetches the details with the getters. Also the
// routines that place, scroll and configure the arranger views.
#include <strings.h>

#include <initializer_list>
#include <iterator>
#include <string>

#include "arrangement/RoutineGuard.h"
#include "facade/FacadeState.h"
#include "interfaces/ZvGuids.h"

namespace vandrel {

using namespace quillet;

namespace {

void Raise(int32_t* flag) {
  // A null flag is ignored; only 1 is ever written, so clearing it is the program's job.
  if (flag) *flag = 1;
}

// Copies the flags the controller keeps into it, when it exists.
void HandFlagsToController() {
  FacadeState& f = Facade();
  // The whole flag set is copied each time, so every setter below that touches a controller flag
  // hands all of them over again.
  if (f.controller) f.controller->Flags() = f.flags.controller;
}

// A routine on one arranger module's settings: -1 without that module.
template <class Work>
int32_t OnModule(IModule* FacadeState::*which, Work&& work) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    // The member pointer picks which arranger module the work runs on.
    IModule* module = Facade().*which;
    if (!module) return -1;
    work(*module);
    return 0;
  });
}

// A value cut toward zero; 0 when no int32_t holds it.
int32_t Whole(double value) {
  // Example: 3.9 gives 3, -3.9 gives -3, 3e9 gives 0, and NaN gives 0 because both comparisons
  // fail.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
  return static_cast<int32_t>(value);
}

int32_t Redraw(std::initializer_list<IModuleView * FacadeState::*> views) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    FacadeState& f = Facade();
    for (IModuleView* FacadeState::*view : views)
      if (f.*view) (f.*view)->Redraw();
    // Views that do not exist are skipped. The answer is 1 while the controller is dragging, else
    // 0.
    return f.controller && f.controller->IsDragging() ? 1 : 0;
  });
}

}  // namespace

void OnArrangerScrollChanged(float x, float y, int32_t, int32_t xChanged, int32_t yChanged) {
  FacadeState& f = Facade();
  // Only the low byte of each change flag counts, and a position is kept only while its flag is
  // registered; the third argument is unused.
  if ((xChanged & 0xff) && f.flags.scrollX) {
    *f.flags.scrollX = 1;
    f.scrollX = x;
  }
  if ((yChanged & 0xff) && f.flags.scrollY) {
    *f.flags.scrollY = 1;
    f.scrollY = y;
  }
}

void OnArrangerNumbersChanged(int32_t bar, int32_t track, int32_t barChanged,
                              int32_t trackChanged) {
  FacadeState& f = Facade();
  // As with scrolling, only the low byte counts, and unregistered flags drop the new number.
  if ((barChanged & 0xff) && f.flags.bar) {
    *f.flags.bar = 1;
    f.shownBar = bar;
  }
  if ((trackChanged & 0xff) && f.flags.track) {
    *f.flags.track = 1;
    f.shownTrack = track;
  }
}

void OnArrangerLeftClick(const ArrangerObjectPair* clicked) {
  FacadeState& f = Facade();
  Raise(f.flags.arrangerLeft);
  // The flag is raised first; the controller seeks only when a clip was clicked.
  if (clicked && f.controller) f.controller->SeekToClip(clicked);
}

void OnArrangerRightClick(const ArrangerObjectPair*) { Raise(Facade().flags.arrangerRight); }
void OnArchiveLeftClick(const ArrangerObjectPair*) { Raise(Facade().flags.archiveLeft); }
void OnArchiveRightClick(const ArrangerObjectPair*) { Raise(Facade().flags.archiveRight); }

}  // namespace vandrel

using namespace vandrel;
using quillet::UNIPARAM;

int32_t SetScrollFlags(int32_t* x, int32_t* y) {
  // A null address unregisters a flag. Registered addresses must stay valid while the displays can
  // call back.
  Facade().flags.scrollX = x;
  Facade().flags.scrollY = y;
  return 0;
}

int32_t SetPositionFlags(int32_t* bar, int32_t* track) {
  Facade().flags.bar = bar;
  Facade().flags.track = track;
  return 0;
}

// The third address is ignored.
int32_t SetArrangerMouseFlags(int32_t* left, int32_t* right, int32_t*) {
  Facade().flags.arrangerLeft = left;
  Facade().flags.arrangerRight = right;
  return 0;
}

int32_t SetArchiveMouseFlags(int32_t* left, int32_t* right, int32_t* preview) {
  FacadeState& f = Facade();
  f.flags.archiveLeft = left;
  f.flags.archiveRight = right;
  // The preview flag belongs to the controller's set, so it is copied there.
  f.flags.controller.archivePreview = preview;
  HandFlagsToController();
  return 0;
}

int32_t SetSceneClipFlags(int32_t* hyper, int32_t* bass, int32_t* groove) {
  FacadeState& f = Facade();
  f.flags.hyperClip = hyper;
  f.flags.bassClip = bass;
  f.flags.grooveClip = groove;
  // Only generators that exist now get the flag.
  if (f.hyper) f.hyper->SetSceneClipFlag(hyper);
  if (f.bass) f.bass->SetSceneClipFlag(bass);
  if (f.groove) f.groove->SetSceneClipFlag(groove);
  return 0;
}

int32_t SetDragAndDropFlags(int32_t* drag, int32_t* drop) {
  FacadeState& f = Facade();
  f.flags.controller.drag = drag;
  f.flags.controller.drop = drop;
  HandFlagsToController();
  return 0;
}

int32_t SetContexMenuFlags(int32_t* clip, int32_t* other) {
  FacadeState& f = Facade();
  f.flags.controller.clipMenu = clip;
  f.flags.controller.otherMenu = other;
  HandFlagsToController();
  return 0;
}

int32_t SetQuickTippFlag(int32_t* flag) {
  Facade().flags.controller.quickTip = flag;
  HandFlagsToController();
  return 0;
}

int32_t SetShownNumberFlag(int32_t* flag) {
  Facade().flags.controller.shownNumber = flag;
  HandFlagsToController();
  return 0;
}

int32_t GetNewScrollPos(float* x, float* y) {
  if (!IsReady()) return -1;
  // The values last reported by OnArrangerScrollChanged; null out pointers are skipped.
  if (x) *x = Facade().scrollX;
  if (y) *y = Facade().scrollY;
  return 0;
}

int32_t GetNewPositions(int32_t* bar, int32_t* track) {
  if (!IsReady()) return -1;
  if (bar) *bar = Facade().shownBar;
  if (track) *track = Facade().shownTrack;
  return 0;
}

int32_t NumberToBeShowm(double* number) {
  if (!IsReady() || !Facade().controller) return -1;
  // Example: a number of 8 gives 3.0, and 0 gives 1.0.
  if (number) *number = Facade().controller->NumberToShow() * 0.25 + 1.0;
  return 0;
}

int32_t GetQuickTippInfo(int32_t* x, int32_t* y, char* text, int32_t textSize) {
  // Emptied first, so every failure leaves empty text.
  CopyToFlat(std::string(), text, textSize);
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    if (!Facade().controller) return -1;
    std::string tip;
    Facade().controller->GetQuickTipp(x, y, tip);
    CopyToFlat(tip, text, textSize);
    return 0;
  });
}

int32_t SetArrangerParent(int32_t window, int32_t flag) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    // A missing view still answers 0; any nonzero flag becomes 1.
    if (IModuleView* view = Facade().mainArrangerView) view->SetParent(window, flag != 0 ? 1 : 0);
    return 0;
  });
}

int32_t MoveArranger(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    if (IModuleView* view = Facade().mainArrangerView) view->Move(x, y, width, height);
    return 0;
  });
}

int32_t SeekToTrack(int32_t track) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    if (IModule* m = Facade().mainArranger)
      m->SetParam(GUID_ViewShownTrack, UNIPARAM::FromDouble(track));
    return 0;
  });
}

int32_t SetDisplayXPos(double pos) {
  return OnModule(&FacadeState::mainArranger, [&](IModule& m) {
    // Example: pos 500 gives 515 / 1030 = 0.5, and pos -15 gives 0.
    m.SetParam(GUID_ScrollX, UNIPARAM::FromDouble((pos + 15.0) / 1030.0));
  });
}

int32_t SetDisplayYPos(double pos) {
  return OnModule(&FacadeState::mainArranger,
                  [&](IModule& m) { m.SetParam(GUID_ScrollY, UNIPARAM::FromDouble(pos)); });
}

int32_t SeekToBar(double bar) {
  // Negative values and NaN answer -1.
  if (!(bar >= 0.0)) return -1;
  return OnModule(&FacadeState::mainArranger,
                  [&](IModule& m) { m.SetParam(GUID_ViewShownBar, UNIPARAM::FromDouble(bar)); });
}

int32_t SetMainMixPos(double beats) {
  if (!(beats >= 0.0)) return -1;
  // Example: 16 beats seek to bar 4.0.
  return SeekToBar(beats * 0.25);
}

int32_t ShowScene(const char* name) {
  const std::string scene = FromFlat(name);
  return OnModule(&FacadeState::mainArranger, [&](IModule& m) {
    m.SetParam(GUID_ShowScene, UNIPARAM::FromText(scene.c_str()));
  });
}

int32_t SetTrackOrderMode(int32_t mode) {
  return OnModule(&FacadeState::mainArranger,
                  [&](IModule& m) { m.SetParam(GUID_TrackArrangement, UNIPARAM::FromInt(mode)); });
}

int32_t FirstTrackShouldBe(int32_t type) {
  // The module keeps the address: the identifiers live as long as the library.
  static const quillet::ZVGUID kTypes[] = {GUID_AudioTrack, GUID_HyperTrack,   GUID_BassTrack,
                                           GUID_DrumTrack,  GUID_AnimObjTrack, GUID_AnimBackTrack};
  // Types 0 to 5 pick audio, hyper, bass, drum, 3D object and 3D background tracks; anything else
  // answers -1.
  if (type < 0 || type >= static_cast<int32_t>(std::size(kTypes))) return -1;
  return OnModule(&FacadeState::mainArranger, [&](IModule& m) {
    m.SetParam(GUID_ShowFirstTrackOfType,
               UNIPARAM::FromAddress(const_cast<quillet::ZVGUID*>(&kTypes[type])));
  });
}

int32_t SetBackground(const char* bitmap, int32_t archive, double repeatsX, double repeatsY) {
  const std::string path = FromFlat(bitmap);
  // Any nonzero archive picks the archive arranger; Realize runs after all three parameters.
  return OnModule(archive != 0 ? &FacadeState::archiveArranger : &FacadeState::mainArranger,
                  [&](IModule& m) {
                    m.SetParam(GUID_BackgroundBmp, UNIPARAM::FromText(path.c_str()));
                    m.SetParam(GUID_BackgroundRepeatsX_double, UNIPARAM::FromDouble(repeatsX));
                    m.SetParam(GUID_BackgroundRepeatsY_double, UNIPARAM::FromDouble(repeatsY));
                    m.Realize();
                  });
}

int32_t SetRawClipName(const char* fileName) {
  if (!IsReady()) return -1;
  const std::string name = FromFlat(fileName);
  return Guarded<int32_t>(-1, [&] {
    FacadeState& f = Facade();
    // Each arranger that exists gets the same name.
    for (IModule* m : {f.mainArranger, f.archiveArranger})
      if (m) m->SetParam(GUID_ClipRawDataFileName, UNIPARAM::FromText(name.c_str()));
    return 0;
  });
}

int32_t UpdateDisplayWindows() {
  return Redraw(
      {&FacadeState::mainArrangerView, &FacadeState::archiveView, &FacadeState::animatorView});
}
int32_t UpdateArrangerWindow() { return Redraw({&FacadeState::mainArrangerView}); }
int32_t UpdateSampleWindow() { return Redraw({&FacadeState::archiveView}); }
int32_t Update3DWindow() { return Redraw({&FacadeState::animatorView}); }

int32_t SendProxyCommand(const char* command, double value) {
  if (!IsReady()) return -1;
  const std::string word = FromFlat(command);
  return Guarded<int32_t>(-1, [&]() -> int32_t {
    FacadeState& f = Facade();
    // The first nine words compare without case, and the last four need the exact case. An unknown
    // word answers 0, as does a set on a missing module.
    const auto is = [&](const char* w) { return strcasecmp(word.c_str(), w) == 0; };
    const auto set = [](IModule* m, const quillet::ZVGUID& id, int32_t v) {
      if (m) m->SetParam(id, UNIPARAM::FromInt(v));
      return 0;
    };
    // Both choices give the main arranger for a value of 0 and the archive arranger otherwise:
    // "softscrollon" with 1.0 turns soft scroll on in the archive view.
    IModule* byValueZero = value == 0.0 ? f.mainArranger : f.archiveArranger;
    IModule* byValueSet = value != 0.0 ? f.archiveArranger : f.mainArranger;
    const int32_t whole = Whole(value);
    if (is("SoftScrollOff")) return set(byValueZero, GUID_SoftScrollMode, 0);
    if (is("SoftScrollOn")) return set(byValueZero, GUID_SoftScrollMode, 1);
    if (is("Update3D")) return Update3DWindow();
    if (is("UpdateArranger")) return UpdateArrangerWindow();
    if (is("UpdateSampleWindow")) return UpdateSampleWindow();
    if (is("SelectAll")) return set(f.mainArranger, GUID_SelectAll, whole);
    if (is("AnimationOn")) return set(byValueSet, GUID_BackgroundAnimation, 1);
    if (is("AnimationOff")) return set(byValueSet, GUID_BackgroundAnimation, 0);
    if (word == "ResetMixer") return set(f.mainArranger, GUID_ResetMixer, 0);
    if (word == "AnimationStyle") return set(f.mainArranger, GUID_BackgroundAnimStyle, whole);
    if (word == "ScrollOnMouseOut") return set(f.mainArranger, GUID_ScrollDepOnCurrentMouse, whole);
    if (word == "MousePointerWait") return set(f.mainArranger, GUID_MouseCursorWait, whole);
    return 0;
  });
}
