/*
 * Keeps the facade's single state in a function-local cell that ResetFacade can replace. It also
 * redirects the document holder for undoable and direct edits, pumps window messages through the
 * installed hook, converts text between UTF-8 and Windows-1252 caller buffers, and makes folders
 * absolute relative to the program's own folder.
 */
#include "facade/FacadeState.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "arrangement/SamplePaths.h"
#include "arrangement/SongTempo.h"
#include "editor/MasterTempo.h"
#include "zvac/texts/ZvCp1252.h"

namespace vandrel {

namespace {

// The state is created on first use. ResetFacade assigns a fresh one here, so any FacadeState
// reference taken before a reset points at the destroyed object afterwards.
std::unique_ptr<FacadeState>& StateCell() {
  static std::unique_ptr<FacadeState> state = std::make_unique<FacadeState>();
  return state;
}

std::string ProgramFolder() {
  char path[PATH_MAX];
  // readlink writes no terminating NUL, so the string is built from the returned length n. A
  // failed or empty read falls back to "/".
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "/";
  std::string exe(path, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  // For example, "/opt/app/run" gives "/opt/app", while "/run" has its slash at 0 and gives "/".
  return slash == std::string::npos || slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace

FacadeState::~FacadeState() {
  if (initialised && !cleanedUp) {
    // The process is ending without clean-up: leave everything to it.
    (void)tracks.release();
    (void)hyper.release();
    (void)bass.release();
    (void)groove.release();
    (void)chord.release();
    (void)controller.release();
    (void)document.release();
    (void)undoProxy.release();
    (void)holder.release();
    (void)factory.release();
  }
}

FacadeState& Facade() { return *StateCell(); }

double SongBeatRate() { return Facade().beatRate; }

// The old state is cleaned up before it is replaced. MasterTempo is then given the fresh state's
// default rate, so the sound threads' copy matches.
void ResetFacade() {
  ClearBlockTypeFolders();
  if (IsReady()) DoVandrelCleanUp();
  StateCell() = std::make_unique<FacadeState>();
  MasterTempo().Store(Facade().beatRate);
}

// The previous holder content goes to savedTarget for EndUndoableEdit. A second Begin before End
// overwrites it.
void BeginUndoableEdit(bool undoable) {
  FacadeState& f = Facade();
  f.savedTarget = f.holder->Get();
  if (undoable) {
    f.holder->Set(f.undoProxy.get());
    f.undoProxy->BeginUndo();
  } else {
    f.holder->Set(f.documentTarget);
  }
}

void EndUndoableEdit() {
  FacadeState& f = Facade();
  f.holder->Set(f.savedTarget);
}

// m_saved is taken before BeginUndoableEdit changes the holder. Each nested guard therefore
// restores its own outer content and resets savedTarget to it.
UndoableEdit::UndoableEdit(bool undoable) : m_saved(Facade().holder->Get()) {
  BeginUndoableEdit(undoable);
}

UndoableEdit::~UndoableEdit() {
  FacadeState& f = Facade();
  f.holder->Set(m_saved);
  f.savedTarget = m_saved;
}

void PumpMessages(bool extra) {
  if (VandrelEventPumpHook hook = Facade().pumpHook) {
    hook(-1);
    if (extra) hook(-1);
  }
}

std::string FromFlat(const char* text) { return text ? zvac::Cp1252ToUtf8(text) : std::string(); }

void CopyToFlat(const std::string& text, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return;
  const std::string bytes = zvac::Utf8ToCp1252(text);
  // The limit counts Windows-1252 bytes: with size 4, "hello" becomes "hel" plus NUL.
  const size_t n = std::min(bytes.size(), static_cast<size_t>(size) - 1);
  std::copy_n(bytes.data(), n, buffer);
  buffer[n] = '\0';
}

std::string AbsoluteFolder(const std::string& folder) {
  std::string path = folder;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || path[0] != '/') {
    const std::string base = ProgramFolder();
    // With "sub\dir/" and program folder "/opt/app", this gives "/opt/app/sub/dir/" and then
    // "/opt/app/sub/dir". A base of "/" is emptied to avoid "//".
    path = path.empty() ? base : (base == "/" ? "" : base) + "/" + path;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace vandrel
