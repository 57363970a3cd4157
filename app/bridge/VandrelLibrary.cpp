/*
 * Holds the bound engine library and its routine slots. Each member call goes through CallRoutine,
 * which binds the routine at its first use and gives -1 when it cannot be bound. Process keeps one
 * instance for the whole program, built from DefaultPath at its first call, and the free functions
 * forward to it.
 */
#include "bridge/VandrelLibrary.h"

#include "bridge/VandrelRoutines.h"

namespace korvan {

VandrelLibrary::VandrelLibrary(std::string path)
    : m_library(std::move(path)), m_routines(std::make_unique<VandrelRoutines>()) {}

VandrelLibrary::~VandrelLibrary() = default;

std::string VandrelLibrary::DefaultPath() {
  return zvac::BoundLibrary::LibraryFolder() + "libVandrel.so";
}

VandrelLibrary& VandrelLibrary::Process() {
  // A function-local static: built at the first call, initialised only once even when first calls
  // run concurrently, and destroyed at program exit.
  static VandrelLibrary library(DefaultPath());
  return library;
}

int32_t VandrelLibrary::SetMasterBeatRate(int32_t bpm) {
  // value_or(-1) means an unbound routine and an engine that answers -1 look the same to the
  // caller.
  return CallRoutine(m_library, m_routines->SetMasterBeatRate, bpm).value_or(-1);
}

int32_t VandrelLibrary::GroovePadInMatrixToggle(int32_t pad, int32_t step, int32_t on) {
  return CallRoutine(m_library, m_routines->GroovePadInMatrixToggle, pad, step, on).value_or(-1);
}

int32_t VandrelLibrary::GetMatrixClipName(int32_t kind, double position, std::string& name) {
  // TextAnswer makes CallRoutine pass name's 8-bit buffer together with its size, then copy the
  // answer back into name after the call; when binding fails, name is left untouched.
  return CallRoutine(m_library, m_routines->GetMatrixClipName, kind, position, TextAnswer{name})
      .value_or(-1);
}

int32_t VandrelLibrary::GetNoStreamedSamples() {
  return CallRoutine(m_library, m_routines->GetNoStreamedSamples).value_or(-1);
}

int32_t VandrelLibrary::SetEditorSampleRate(int32_t rate) {
  return CallRoutine(m_library, m_routines->SetEditorSampleRate, rate).value_or(-1);
}

int32_t VandrelLibrary::EditSamplePosIs(int32_t position) {
  return CallRoutine(m_library, m_routines->EditSamplePosIs, position).value_or(-1);
}

int32_t VandrelLibrary::SetEventPumpHook(void (*hook)(int32_t progress)) {
  return CallRoutine(m_library, m_routines->SetEventPumpHook, hook).value_or(-1);
}

int32_t SetMasterBeatRate(int32_t bpm) { return VandrelLibrary::Process().SetMasterBeatRate(bpm); }

int32_t GroovePadInMatrixToggle(int32_t pad, int32_t step, int32_t on) {
  return VandrelLibrary::Process().GroovePadInMatrixToggle(pad, step, on);
}

int32_t GetMatrixClipName(int32_t kind, double position, std::string& name) {
  return VandrelLibrary::Process().GetMatrixClipName(kind, position, name);
}

int32_t GetNoStreamedSamples() { return VandrelLibrary::Process().GetNoStreamedSamples(); }

int32_t SetEditorSampleRate(int32_t rate) {
  return VandrelLibrary::Process().SetEditorSampleRate(rate);
}

int32_t EditSamplePosIs(int32_t position) {
  return VandrelLibrary::Process().EditSamplePosIs(position);
}

}  // namespace korvan
