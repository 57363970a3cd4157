// Undo and redo, undo steps, and the clipboard of the clips selected in the
// arranger; the document controller is made here, with the four functions
// through which the undo proxy tells it what an undo or redo changed.
#include <string>

#include "arrangement/RoutineGuard.h"
#include "facade/FacadeState.h"
#include "interfaces/ZvGuids.h"

namespace vandrel {

using namespace quillet;

namespace {

// The proxy's notifications, handed on to the controller; nothing escapes.
template <class Work>
void Notify(Work&& work) {
  Guarded<int>(0, [&] {
    if (CDocCommandInterpreter* c = Facade().controller.get()) work(*c);
    return 0;
  });
}

void DisposeNotice(void* parent, ZVGUID& type, void* child) {
  Notify([&](CDocCommandInterpreter& c) { c.OnDispose(parent, type, child); });
}
void ReloadNotice(void* parent, ZVGUID& type, void* location) {
  Notify([&](CDocCommandInterpreter& c) { c.OnReload(parent, type, location); });
}
void ParamChangedNotice(void* object, ZVGUID& type, ZVGUID& param) {
  Notify([&](CDocCommandInterpreter& c) { c.OnParamChanged(object, type, param); });
}
void PropChangedNotice(void* object, ZVGUID& type, ZVGUID& slot) {
  Notify([&](CDocCommandInterpreter& c) { c.OnPropChanged(object, type, slot); });
}

// A routine that needs the controller.
template <class Work>
int32_t WithController(Work&& work) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    FacadeState& f = Facade();
    if (!f.controller) return -1;
    work(f, *f.controller);
    return 0;
  });
}

// Stops playback and drops the arranger's selection before the document
// changes under it; then undoes or redoes a step when there is one.
int32_t UndoOrRedo(bool undo) {
  return WithController([&](FacadeState& f, CDocCommandInterpreter& c) {
    Target().Play(0);
    if (f.mainArranger) f.mainArranger->SetParam(GUID_SelectAll, UNIPARAM::FromInt(0));
    c.ClearSelection(GUID_Selection);
    CDocProxy& proxy = *f.undoProxy;
    if (undo ? proxy.CanUndo() : proxy.CanRedo()) undo ? proxy.Undo() : proxy.Redo();
  });
}

void SelectionKilled(FacadeState& f) {
  if (f.mainArranger) f.mainArranger->SetParam(GUID_SelectionWasKilled, UNIPARAM::FromInt(0));
}

}  // namespace

void CreateDocumentController() {
  FacadeState& f = Facade();
  f.controller = std::make_unique<CDocCommandInterpreter>(f.undoProxy.get());
  f.controller->Flags() = f.flags.controller;
  f.undoProxy->SetDisposeFunc(&DisposeNotice);
  f.undoProxy->SetReloadFunc(&ReloadNotice);
  f.undoProxy->SetParamChangedFunc(&ParamChangedNotice);
  f.undoProxy->SetPropChangedFunc(&PropChangedNotice);
}

}  // namespace vandrel

using namespace vandrel;

int32_t MainUndo() { return UndoOrRedo(true); }
int32_t MainRedo() { return UndoOrRedo(false); }

// The song differs from the one last loaded or saved by steps that undo or
// redo can walk: undoing back to the saved song answers 0 again.
int32_t MainCanUndo() {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [] { return Facade().undoProxy->IsChanged() ? 1 : 0; });
}

int32_t MainBeginUndo() {
  if (!IsReady()) return -1;
  Facade().undoProxy->BeginUndo();
  return 0;
}

int32_t ClearUndoStack() {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [] {
    Facade().undoProxy->EmptyUndoList();
    return 0;
  });
}

int32_t CopyClips() {
  return WithController(
      [](FacadeState&, CDocCommandInterpreter& c) { c.CopyObjects(quillet::GUID_Selection); });
}

int32_t CutClips() {
  return WithController([](FacadeState& f, CDocCommandInterpreter& c) {
    c.CutObjects(quillet::GUID_Selection);
    SelectionKilled(f);
  });
}

int32_t PasteClips(double position) {
  return WithController([&](FacadeState&, CDocCommandInterpreter& c) {
    c.PasteObjects(quillet::GUID_Selection, position);
  });
}

int32_t DeleteClips() {
  return WithController([](FacadeState& f, CDocCommandInterpreter& c) {
    c.DeleteObjects(quillet::GUID_Selection);
    SelectionKilled(f);
  });
}

int32_t AddSelectionToDocClipboard() {
  return WithController(
      [](FacadeState&, CDocCommandInterpreter& c) { c.AddSelectionToDocClipboard(); });
}

int32_t GetExplorerFile(char* name, int32_t nameSize) {
  CopyToFlat(std::string(), name, nameSize);
  if (!IsReady() || !Facade().controller) return -1;
  CopyToFlat(Facade().controller->ExplorerFile(), name, nameSize);
  return 0;
}
