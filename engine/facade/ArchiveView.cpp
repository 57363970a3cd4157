// The archive view: a second arranger display, in archive mode, that shows
// the sample pool as clips on tracks from which the user drags samples into
// the song. Its tracks and clips are made by the archive module itself and
// never enter the document; the facade keeps them in its own lists.
#include <string>

#include "arrangement/RoutineGuard.h"
#include "facade/FacadeState.h"
#include "interfaces/ZvGuids.h"

namespace vandrel {

using namespace quillet;

ArchiveTrack* FindArchiveTrack(void* trackObject) {
  // A linear search by track object; null finds nothing. The pointer points into archiveTracks, so
  // it no longer holds once that vector grows or is cleared.
  if (!trackObject) return nullptr;
  for (ArchiveTrack& t : Facade().archiveTracks)
    if (t.track == trackObject) return &t;
  return nullptr;
}

bool IsThreeDTrack(void* trackObject) {
  // A linear search of the 3D track list, matching by object.
  for (const ThreeDTrackEntry& e : Facade().threeDTracks)
    if (e.object == trackObject) return true;
  return false;
}

namespace {

// A new arrange object of the archive module that owns itself.
IArrangeObj* NewArchiveObject(const ZVGUID& type) {
  FacadeState& f = Facade();
  // Made through the factory for the archive arranger, not through the document, which is why
  // these objects never enter the song. The caller must already have the archive arranger.
  IArrangeObj* object = f.factory->CreateArrangeObj(f.archiveArranger, type);
  if (!object) FailWith("The archive view made no object");
  object->SetOwner(object);
  return object;
}

}  // namespace

}  // namespace vandrel

using namespace vandrel;
using quillet::UNIPARAM;

int32_t CreateArchiveView(const char* constantsFile, int32_t x, int32_t y, int32_t width,
                          int32_t height, int32_t parent, int32_t) {
  if (!IsReady()) return -1;
  FacadeState& f = Facade();
  // A second call answers 0 and ignores its arguments; the unnamed last argument is never used.
  if (f.archiveArranger) return 0;
  const std::string constants = FromFlat(constantsFile);
  return Guarded<int32_t>(-1, [&] {
    IModule* module = f.factory->CreateModule(GUID_ArrangerDisplayModule);
    if (!module) FailWith("The archive view could not be made");
    f.archiveArranger = module;
    // Archive mode is set before the view is fetched and configured.
    module->SetParam(GUID_ArrangerIsArchive, UNIPARAM::FromInt(1));
    f.archiveView = module->GetView();
    if (!f.archiveView) FailWith("The archive view has no window");
    module->SetParam(GUID_ArrangerConstantsFile, UNIPARAM::FromText(constants.c_str()));
    // The controller is handed over as its IDocCommandInterpreter interface, so the view's
    // commands reach the same controller as the song's.
    module->SetParam(
        GUID_CDocCommandInterpreterAdresse,
        UNIPARAM::FromAddress(static_cast<IDocCommandInterpreter*>(f.controller.get())));
    // The click callbacks only raise the archive click flags the program registered.
    module->SetParam(GUID_OnMouseDownLeftAdresse,
                     UNIPARAM::FromAddress(reinterpret_cast<void*>(&OnArchiveLeftClick)));
    module->SetParam(GUID_OnMouseDownRghtAdresse,
                     UNIPARAM::FromAddress(reinterpret_cast<void*>(&OnArchiveRightClick)));
    f.archiveView->CreateWindow(x, y, width, height, parent, 1, 1);
    f.archiveTracks.clear();
    return 0;
  });
}

int32_t CreateArchiveTrack() {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    FacadeState& f = Facade();
    if (!f.archiveArranger) return -1;
    IArrangeObj* track = NewArchiveObject(GUID_AudioTrack);
    // Recorded before the module places it at the end of its top level (-1). CreateArchiveClip
    // always fills the newest track.
    f.archiveTracks.push_back(ArchiveTrack{track, {}});
    f.archiveArranger->InsertTopObj(track, -1);
    return 0;
  });
}

int32_t CreateArchiveClip(int32_t isWave, int32_t is3D, const char* name, const char* path,
                          float position, double length, int32_t bars, int32_t colour,
                          int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                          int32_t rightSize, int32_t blockType) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    FacadeState& f = Facade();
    // Clips need an archive view and at least one track; they always go to the last track made.
    if (!f.archiveArranger || f.archiveTracks.empty()) return -1;
    ArchiveTrack& current = f.archiveTracks.back();
    IArrangeObj* clip = NewArchiveObject(GUID_AudioClip);
    static_cast<IArrangeObj*>(current.track)
        ->InsertArrangeObj(clip, static_cast<double>(position), static_cast<double>(bars), 0.0);
    ArchiveClipRecord r;
    // Only the low byte counts: 0x100 gives false, 0x101 true.
    r.isWave = (isWave & 0xff) != 0;
    r.is3D = (is3D & 0xff) != 0;
    r.name = FromFlat(name);
    r.path = FromFlat(path);
    r.leftOffset = leftOffset;
    r.rightOffset = rightOffset;
    r.leftSize = leftSize;
    r.rightSize = rightSize;
    r.colour = colour;
    r.blockType = blockType;
    r.length = length;
    r.clip = clip;
    current.clips.push_back(r);
    // Text and colour are set on the clip after its record is kept.
    clip->SetParam(GUID_ClipText, UNIPARAM::FromText(r.name.c_str()));
    clip->SetParam(GUID_ClipColourRgb, UNIPARAM::FromInt(colour));
    return 0;
  });
}

int32_t ArchiveSeekToTrak(int32_t track) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    IModule* m = Facade().archiveArranger;
    if (!m) return -1;
    // The track number is passed as a double.
    m->SetParam(GUID_ViewShownTrack, UNIPARAM::FromDouble(track));
    return 0;
  });
}

int32_t ClearArchive() {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    FacadeState& f = Facade();
    // Without an archive view there is nothing to clear, and the answer is 0, not -1.
    if (!f.archiveArranger) return 0;
    f.archiveArranger->Empty();
    f.archiveTracks.clear();
    return 0;
  });
}

int32_t SetArchiveParent(int32_t window, int32_t flag) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    // A missing view still answers 0; any nonzero flag becomes 1.
    if (IModuleView* view = Facade().archiveView) view->SetParent(window, flag != 0 ? 1 : 0);
    return 0;
  });
}

int32_t GetArchiveSampleName(char* name, int32_t nameSize) {
  // The buffer gets the empty text first, so every failure leaves it empty.
  CopyToFlat(std::string(), name, nameSize);
  if (!IsReady() || !Facade().controller) return -1;
  CopyToFlat(Facade().controller->ClickedArchiveName(), name, nameSize);
  return 0;
}

int32_t GetArchiveSelectedWave(char* name, int32_t nameSize) {
  CopyToFlat(std::string(), name, nameSize);
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    if (!Facade().controller) return -1;
    // Each call asks the controller again; an empty answer gives -1 and leaves the buffer empty.
    const std::string wave = Facade().controller->NextSelectedWave();
    if (wave.empty()) return -1;
    CopyToFlat(wave, name, nameSize);
    return 0;
  });
}

int32_t IsArchiveDragging() {
  if (!IsReady() || !Facade().controller) return -1;
  // 1 while dragging, 0 otherwise, -1 without a controller.
  return Facade().controller->IsDragging() ? 1 : 0;
}

int32_t DidArchiveDrop() {
  if (!IsReady() || !Facade().controller) return -1;
  return Facade().controller->DidDrop() ? 1 : 0;
}

int32_t GetDragInfo(int32_t* dx, int32_t* dy, int32_t* width, int32_t* height, char* name,
                    int32_t nameSize) {
  CopyToFlat(std::string(), name, nameSize);
  if (!IsReady() || !Facade().controller) return -1;
  const CDocCommandInterpreter& c = *Facade().controller;
  int32_t x = 0, y = 0, w = 0, h = 0;
  // Null out pointers are skipped; the name is that of the dragged sample.
  c.GetDragRectangle(x, y, w, h);
  if (dx) *dx = x;
  if (dy) *dy = y;
  if (width) *width = w;
  if (height) *height = h;
  CopyToFlat(c.DraggedSample().name, name, nameSize);
  return 0;
}

int32_t GetDropPos(int32_t* x, int32_t* y) {
  if (!IsReady() || !Facade().controller) return -1;
  Facade().controller->GetDropPosition(x, y);
  return 0;
}

int32_t DoDrag(int32_t x, int32_t y) {
  if (!IsReady() || !Facade().controller) return -1;
  // The controller's own answer comes back unchanged.
  return Facade().controller->FollowDrag(x, y);
}
