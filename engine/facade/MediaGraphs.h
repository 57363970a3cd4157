// The routines of the media graph library (ZvFGM) the exports drive, bound by
// name from the module folder. Tests may put a table of their own in place.
#pragma once

#include <cstdint>

namespace vandrel {

// The manager every routine works on: the caller's object, holding only the
// library's graph (InitManager makes it, Unload frees it). The engine keeps
// it and hands it over; the library alone looks inside.
class CFGManager {
 public:
  void* graph = nullptr;
};

struct MediaGraphRoutines {
  int32_t (*InitManager)(CFGManager*);
  int32_t (*LoadZorvoSourceFilter)(CFGManager*);
  int32_t (*SetZorvoSourceFilterProp)(CFGManager*, int32_t, int32_t, int32_t, int32_t, int32_t);
  int32_t (*SetExportFileName)(CFGManager*, const char*);
  int32_t (*BuildGraphBase)(CFGManager*, int32_t);
  int32_t (*BuildExportGraph)(CFGManager*);
  int32_t (*GraphRun)(CFGManager*);
  int32_t (*CheckForBuffer)(CFGManager*);
  int32_t (*PushBuffer)(CFGManager*, const uint8_t*);
  int32_t (*GetAudioExportStatus)(CFGManager*, int32_t*);
  int32_t (*GetMuxExportStatus)(CFGManager*, int32_t*);
  int32_t (*GraphStop)(CFGManager*);
  int32_t (*GraphInterleaveRun)(CFGManager*);
  int32_t (*GraphInterleaveStop)(CFGManager*);
  int32_t (*Unload)(CFGManager*);
  int32_t (*DisplayFilterPropertyPage)(CFGManager*, int32_t, int32_t);
  int32_t (*SetVideoCompressor)(CFGManager*, const char*, const char*);
  int32_t (*SetAudioCompressor)(CFGManager*, const char*, const char*);
  int32_t (*SetAudioFileName)(CFGManager*, const char*);
  int32_t (*BuildGraphForInterleaving)(CFGManager*, const char*, const char*, const char*, char*,
                                       const char*);
};

// The library's routines, bound at the first use from the module folder;
// null when the library or one of its routines is missing (reported once).
const MediaGraphRoutines* MediaGraphs();

// Tests: the table used in place of the library's (null: the library again).
void SetMediaGraphsForTest(const MediaGraphRoutines* routines);

}  // namespace vandrel
