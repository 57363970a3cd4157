// The 3D animator glue: the module loaded on demand as an engine module of
// the document, its colours and view options, its window, the song's 3D
// tracks, and the preview of a 3D object opened from a mini mix.
#include <string>

#include "arrangement/DocCommandInterpreter.h"
#include "arrangement/RoutineGuard.h"
#include "facade/FacadeState.h"
#include "interfaces/ZvGuids.h"

namespace vandrel {

using quillet::UNIPARAM;

namespace {

// Makes one 3D track object of the given type and inserts it at position number of the top level.
// topLevelCount grows only after the object is made. The entry kept in threeDTracks holds the
// object, the location the insert answered and the listed number. A failed creation goes to
// FailWith before anything is counted or recorded.
void AppendTrack(const quillet::ZVGUID& type, int32_t number, int32_t listed) {
  FacadeState& f = Facade();
  void* object = Target().CreateArrangeObj(type);
  if (!object) FailWith("A 3D track could not be made");
  ++f.topLevelCount;
  void* location = Target().InsertArrangeObj(object, number);
  f.threeDTracks.push_back({object, location, listed});
}

}  // namespace

// Each call passes topLevelCount before AppendTrack raises it, so every track lands at the current
// end. Example: with 5 top-level objects and count 2, object tracks go to 5 and 6 with numbers 5
// and 6, and the background track goes to 7 with number 7; the count ends at 8. A count of 0 or
// less still makes the background track.
int32_t Create3DTracks(int32_t count) {
  FacadeState& f = Facade();
  if (!f.animator) return -1;
  const int32_t first = f.topLevelCount;
  for (int32_t i = 0; i < count; ++i)
    AppendTrack(quillet::GUID_AnimObjTrack, f.topLevelCount, first + i);
  AppendTrack(quillet::GUID_AnimBackTrack, f.topLevelCount, f.topLevelCount);
  return 0;
}

int32_t PreviewMiniMix(const std::string& path) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    // Drops any earlier preview first, so at most one opened mini mix is pending; when opening
    // then fails, the pending slot is already empty.
    ReleasePending3DPreview();
    void* object = Target().OpenMiniMix(path.c_str());
    if (!object) return -1;
    Facade().pending3DPreview = object;
    Target().Preview(nullptr, object);
    return 0;
  });
}

void ReleasePending3DPreview() {
  FacadeState& f = Facade();
  void* object = f.pending3DPreview;
  // The slot is emptied before the object is destroyed, so a second call finds nothing; the
  // controller lets go of the object's properties before the object goes.
  if (!object) return;
  f.pending3DPreview = nullptr;
  if (f.controller) f.controller->ReleaseProperties(object);
  Target().DestroyArrangeObj(object);
}

void Release3DAnimator() {
  FacadeState& f = Facade();
  // The 3D track list is forgotten even when no animator is loaded.
  f.threeDTracks.clear();
  if (!f.animator) return;
  // The preview is released under its own guard, so a failure there does not stop the window and
  // module from going.
  Guarded<int>(0, [&] {
    ReleasePending3DPreview();
    return 0;
  });
  if (f.animatorView) {
    f.animatorView->SetParent(0, 1);
    f.animatorView->DestroyWindow();
  }
  // The module leaves the document's engine modules only while a holder exists, but the factory
  // destroys it either way; the nulled pointers let Do3DInit load it afresh.
  if (f.holder) Target().RemoveEngineModule(f.animator);
  f.factory->DestroyModule(f.animator);
  f.animator = nullptr;
  f.animatorView = nullptr;
  f.animatorPlayer = nullptr;
}

}  // namespace vandrel

using namespace vandrel;

int32_t Do3DInit(const char* resourceFolder, const char* resourceFile, int32_t x, int32_t y,
                 int32_t width, int32_t height, int32_t parent, int32_t objectTrackCount) {
  if (!IsReady()) return -1;
  FacadeState& f = Facade();
  // An animator already loaded answers 0 and ignores every argument. Otherwise the steps run in
  // this order: module, document parameters, view options, player, window, and the 3D tracks last;
  // the tracks' answer becomes this routine's answer.
  if (f.animator) return 0;
  return Guarded<int32_t>(-1, [&] {
    f.factory->Load((f.moduleFolder + "/Zv3DAnimator.so").c_str());
    IModule* module = f.factory->CreateModule(quillet::GUID_3DAnimatorModule);
    if (!module) return -1;
    // Stored before the later steps, so Release3DAnimator can still take the module down when one
    // of them fails.
    f.animator = module;
    Target().AddEngineModule(module);

    // Names relative to the module's own folder (where its library lies):
    // documents store them as they are, so a mix names the same files on
    // every machine and cannot name any outside that folder.
    const std::string folder = FromFlat(resourceFolder);
    // The file name is joined to the folder with a slash after both are converted from flat text.
    const std::string file = folder + "/" + FromFlat(resourceFile);
    Target().SetArrangerParam(quillet::GUID_BitmapResourceFile, UNIPARAM::FromText(file.c_str()));
    Target().SetArrangerParam(quillet::GUID_ObjectPath, UNIPARAM::FromText(folder.c_str()));
    // Starting colours go in as document arranger parameters: 64 on each ambient channel and 192
    // on each diffuse one. SetAmbientColors and SetDiffuseColors later set them on the module
    // itself.
    for (const auto* id :
         {&quillet::GUID_AmbientRed, &quillet::GUID_AmbientGreen, &quillet::GUID_AmbientBlue})
      Target().SetArrangerParam(*id, UNIPARAM::FromInt(64));
    for (const auto* id :
         {&quillet::GUID_DiffuseRed, &quillet::GUID_DiffuseGreen, &quillet::GUID_DiffuseBlue})
      Target().SetArrangerParam(*id, UNIPARAM::FromInt(192));
    // Realized once, after every arranger parameter above is set.
    Target().RealizeArrangerParam();

    f.animatorView = module->GetView();
    const struct {
      const quillet::ZVGUID* id;
      int32_t value;
    } options[] = {{&quillet::GUID_ColourDepth, 16},          {&quillet::GUID_ZBufferDepth, 32},
                   {&quillet::GUID_Textures16Bit, 0},         {&quillet::GUID_Antialias, 0},
                   {&quillet::GUID_SmoothShading, 1},         {&quillet::GUID_Dithering, 1},
                   {&quillet::GUID_PerspectiveCorrection, 0}, {&quillet::GUID_ShowFps, 0},
                   {&quillet::GUID_ShowSceneBox, 0}};
    // Without a view, neither the options nor the window are applied.
    if (f.animatorView) {
      for (const auto& o : options) f.animatorView->SetParam(*o.id, UNIPARAM::FromInt(o.value));
      f.animatorView->SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(nullptr));
    }
    f.animatorPlayer = module->GetPlayer();
    if (f.animatorPlayer) {
      // The player starts inactive, running at the facade's beat rate.
      f.animatorPlayer->SetActive(0);
      f.animatorPlayer->SetTempo(f.beatRate);
    }
    if (f.animatorView) f.animatorView->CreateWindow(x, y, width, height, parent, 1, 1);
    return Create3DTracks(objectTrackCount);
  });
}

int32_t Clear3D() {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [] {
    FacadeState& f = Facade();
    // Playback stops first, then the main arranger's selection is cleared and each listed 3D track
    // object is emptied. The list is then forgotten, so SetTrackScale and Insert3DObject find no
    // track until Create3DTracks runs again.
    Target().Play(0);
    if (f.mainArranger) f.mainArranger->SetParam(quillet::GUID_SelectAll, UNIPARAM::FromInt(0));
    for (const ThreeDTrackEntry& e : f.threeDTracks) Target().EmptyArrangeObj(e.object);
    f.threeDTracks.clear();
    return 0;
  });
}

// The first 3D track of that number gets the scale, as one undo step.
int32_t SetTrackScale(int32_t track, double scale) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    // The undo step opens even when no track has that number, and that case still answers 0.
    UndoableEdit edit(true);
    for (const ThreeDTrackEntry& e : Facade().threeDTracks) {
      if (e.number != track) continue;
      Target().SetObjParam(e.object, quillet::GUID_TrackScale3D, UNIPARAM::FromDouble(scale));
      break;
    }
    return 0;
  });
}

namespace {

int32_t SetColours(const quillet::ZVGUID& r, const quillet::ZVGUID& g, const quillet::ZVGUID& b,
                   int32_t red, int32_t green, int32_t blue) {
  // The three values go to the module's own parameters, not the document's.
  if (!IsReady() || !Facade().animator) return -1;
  return Guarded<int32_t>(-1, [&] {
    IModule& m = *Facade().animator;
    m.SetParam(r, UNIPARAM::FromInt(red));
    m.SetParam(g, UNIPARAM::FromInt(green));
    m.SetParam(b, UNIPARAM::FromInt(blue));
    return 0;
  });
}

// Runs work on the animator's view when there is one; 0 either way.
template <class Work>
int32_t OnView(Work&& work) {
  if (!IsReady()) return 0;
  IModuleView* view = Facade().animatorView;
  if (!view) return 0;
  // A failure thrown inside the work also ends in 0.
  return Guarded<int32_t>(0, [&] {
    work(*view);
    return 0;
  });
}

}  // namespace

int32_t SetAmbientColors(int32_t red, int32_t green, int32_t blue) {
  return SetColours(quillet::GUID_AmbientRed, quillet::GUID_AmbientGreen, quillet::GUID_AmbientBlue,
                    red, green, blue);
}

int32_t SetDiffuseColors(int32_t red, int32_t green, int32_t blue) {
  return SetColours(quillet::GUID_DiffuseRed, quillet::GUID_DiffuseGreen, quillet::GUID_DiffuseBlue,
                    red, green, blue);
}

int32_t AnimatorFullScreen(int32_t width, int32_t height, int32_t window) {
  return OnView([&](IModuleView& v) {
    v.SetFullScreenNotify(window, 27);
    v.FullScreen(width, height);
  });
}

// These three do nothing and always answer 0.
int32_t AnimatorExitedFullScreen() { return 0; }
int32_t MainPasteDocSelection() { return 0; }
int32_t ResetDocSelection() { return 0; }

int32_t Set3DParent(int32_t window, int32_t flag) {
  // Any nonzero flag is passed on as 1.
  return OnView([&](IModuleView& v) { v.SetParent(window, flag != 0 ? 1 : 0); });
}

int32_t Move3DWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
  return OnView([&](IModuleView& v) { v.Move(x, y, width, height); });
}

int32_t Preview3DObject(const char* miniMixPath) { return PreviewMiniMix(FromFlat(miniMixPath)); }

int32_t Insert3DObject(int32_t track, const char* miniMixPath, double position, double length,
                       const char* text) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    // Only the first 3D track with that number is used, and the undo step opens only once it is
    // found. No such track answers -1; otherwise the placement's own answer comes back.
    for (const ThreeDTrackEntry& e : Facade().threeDTracks) {
      if (e.number != track) continue;
      UndoableEdit edit(true);
      return PlaceMiniMixObject(Target(), e.object, FromFlat(miniMixPath), position, length,
                                0x808080, FromFlat(text));
    }
    return -1;
  });
}
