/*
 * Each public method fetches its routine from the bound library through its BoundRoutine member
 * and calls it only when one is found; otherwise it returns its own default: -1 for the start,
 * stop, record-time, record and pitch calls, and 0 for the peak, disk, mixer-input and
 * select-input calls. Text arguments are converted from UTF-8 to Windows-1252 for the call.
 * Process hands out one shared instance for the program's library.
 */
#include "shell/seams/ZvToolLibrary.h"

#include "zvac/texts/ZvCp1252.h"

namespace korvan {

namespace {

// Shared by the routines that take no arguments and return -1 when no routine could be bound.
int32_t Call(zvac::BoundLibrary& library, zvac::BoundRoutine<int32_t()>& routine) {
  int32_t (*fn)() = routine.Get(library);
  return fn != nullptr ? fn() : -1;
}

}  // namespace

ZvToolLibrary::ZvToolLibrary(std::string path) : m_library(std::move(path)) {}

ZvToolLibrary& ZvToolLibrary::Process() {
  // A function-local static is built on the first call and kept for the rest of the run; C++11
  // makes that first construction thread-safe.
  static ZvToolLibrary library(zvac::BoundLibrary::LibraryFolder() + "libZv_Tool.so");
  return library;
}

int32_t ZvToolLibrary::AStartInput() { return Call(m_library, m_startInput); }

int32_t ZvToolLibrary::AStopInput() { return Call(m_library, m_stopInput); }

int32_t ZvToolLibrary::AUpdateRecordTime(float correction) {
  auto* fn = m_updateRecordTime.Get(m_library);
  return fn != nullptr ? fn(correction) : -1;
}

int32_t ZvToolLibrary::AGetInputPeek() {
  auto* fn = m_inputPeek.Get(m_library);
  return fn != nullptr ? fn() : 0;
}

// Returns 0 even when the routine ran, so the library's own result never reaches the caller.
int32_t ZvToolLibrary::AMixerVol(int32_t& left, int32_t& right, int32_t flags) {
  if (auto* fn = m_mixerVol.Get(m_library)) fn(&left, &right, flags);
  return 0;
}

// The library takes Windows-1252 paths.
int32_t ZvToolLibrary::AGetDiskFreeSpace(const std::string& folder) {
  auto* fn = m_diskFreeSpace.Get(m_library);
  // The converted string is a temporary that lives until the end of the full expression, so its
  // c_str pointer stays valid while fn runs.
  return fn != nullptr ? fn(zvac::Utf8ToCp1252(folder).c_str()) : 0;
}

int32_t ZvToolLibrary::AStartRecord(const std::string& path, int32_t limit) {
  auto* fn = m_startRecord.Get(m_library);
  return fn != nullptr ? fn(zvac::Utf8ToCp1252(path).c_str(), limit) : -1;
}

int32_t ZvToolLibrary::AStopRecord() { return Call(m_library, m_stopRecord); }

int32_t ZvToolLibrary::AMixerInput(int32_t level, int32_t flags) {
  auto* fn = m_mixerInput.Get(m_library);
  return fn != nullptr ? fn(level, flags) : 0;
}

int32_t ZvToolLibrary::ASelectInput2(const std::string& name) {
  auto* fn = m_selectInput2.Get(m_library);
  return fn != nullptr ? fn(zvac::Utf8ToCp1252(name).c_str()) : 0;
}

int32_t ZvToolLibrary::APitchWaveFile(const std::string& source, const std::string& target,
                                      float factor) {
  auto* fn = m_pitchWaveFile.Get(m_library);
  return fn != nullptr
             ? fn(zvac::Utf8ToCp1252(source).c_str(), zvac::Utf8ToCp1252(target).c_str(), factor)
             : -1;
}

}  // namespace korvan
