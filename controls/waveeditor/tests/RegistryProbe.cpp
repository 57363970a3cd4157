// A loadable library around the wave editor's code for the tests: its
// entry points reach the library's own sample registry, which lives from
// dlopen to dlclose.
#include <cstring>
#include <string>

#include "waveeditor/document/SampleRegistry.h"
#include "zvac/Export.h"

// Sets the temporary names (folder, "WEtemp", ".tmp") and copies the next
// name into out; its length, -1 when it does not fit.
extern "C" KORVAN_EXPORT int WaveEditorProbeTemporaryName(const char* folder, char* out,
                                                          int capacity) {
  waveeditor::CSampleRegistry& registry = waveeditor::TheSampleRegistry();
  registry.SetTemporaryNames(folder ? folder : "", "WEtemp", ".tmp");
  const std::string name = registry.NextTemporaryName();
  if (!out || capacity <= 0 || name.size() >= static_cast<size_t>(capacity)) return -1;
  std::memcpy(out, name.c_str(), name.size() + 1);
  return static_cast<int>(name.size());
}

// The registry index of a wave file.
extern "C" KORVAN_EXPORT int WaveEditorProbeLoad(const char* path) {
  return waveeditor::TheSampleRegistry().IndexForFileName(path ? path : "");
}
