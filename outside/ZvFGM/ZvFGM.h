#pragma once
// ZvFGM: media graphs for export. An audio graph encodes a WAV file into the
// container the target file's extension names; a video graph encodes frames
// pushed one by one (24-bit blue-green-red, bottom row first); an
// interleaving graph muxes an audio file and a video file into one. Graphs
// run on a thread of the library and report their progress 0 to 100.
//
// Every routine answers 1 (true) for success and 0 for failure. A manager is
// the caller's object; InitManager gives it its graph and Unload frees it.
#include <cstdint>

#include "zvac/Export.h"

namespace zvfgm {
class Graph;
}

class CFGManager;

extern "C" {

KORVAN_EXPORT int32_t InitManager(CFGManager* manager);
// The program's own video source: frames pushed with PushBuffer.
KORVAN_EXPORT int32_t LoadZorvoSourceFilter(CFGManager* manager);
// Frame size, frames per second and bytes per pixel (3) of the source; with
// noCodec the video is stored uncompressed.
KORVAN_EXPORT int32_t SetZorvoSourceFilterProp(CFGManager* manager, int32_t width, int32_t height,
                                               int32_t fps, int32_t bytesPerPixel, int32_t noCodec);
KORVAN_EXPORT int32_t SetExportFileName(CFGManager* manager, const char* file);
// 1: a video graph, 0: an audio graph.
KORVAN_EXPORT int32_t BuildGraphBase(CFGManager* manager, int32_t video);
// Opens the target and its encoder; fails for an unknown encoder, one the
// container cannot hold, or a target that cannot be written.
KORVAN_EXPORT int32_t BuildExportGraph(CFGManager* manager);
KORVAN_EXPORT int32_t GraphRun(CFGManager* manager);
// True when the video source takes the next frame.
KORVAN_EXPORT int32_t CheckForBuffer(CFGManager* manager);
// Hands over one frame of width x height x 3 bytes (copied).
KORVAN_EXPORT int32_t PushBuffer(CFGManager* manager, const uint8_t* frame);
// Progress 0 to 100; false when the graph failed or does not run.
KORVAN_EXPORT int32_t GetAudioExportStatus(CFGManager* manager, int32_t* progress);
KORVAN_EXPORT int32_t GetMuxExportStatus(CFGManager* manager, int32_t* progress);
// Ends the graph (the video source's last frame), completes the target.
KORVAN_EXPORT int32_t GraphStop(CFGManager* manager);
KORVAN_EXPORT int32_t GraphInterleaveRun(CFGManager* manager);
KORVAN_EXPORT int32_t GraphInterleaveStop(CFGManager* manager);
// Stops what still runs and frees the graph.
KORVAN_EXPORT int32_t Unload(CFGManager* manager);
// Encoder settings pages have no counterpart here: answers true, shows nothing.
KORVAN_EXPORT int32_t DisplayFilterPropertyPage(CFGManager* manager, int32_t window, int32_t kind);

// The manager's own calls, also as flat routines.
// An encoder name: empty takes the container's default, "none" uncompressed.
KORVAN_EXPORT int32_t FGMSetVideoCompressor(CFGManager* manager, const char* name,
                                            const char* unused);
KORVAN_EXPORT int32_t FGMSetAudioCompressor(CFGManager* manager, const char* name,
                                            const char* unused);
KORVAN_EXPORT int32_t FGMSetAudioFileName(CFGManager* manager, const char* file);
// Builds the graph that muxes audio and video into target; text gets an
// error description (at most 255 bytes and a NUL) when it fails.
KORVAN_EXPORT int32_t FGMBuildGraphForInterleaving(CFGManager* manager, const char* audio,
                                                   const char* video, const char* target,
                                                   char* text, const char* unused);
}

class CFGManager {
 public:
  int32_t SetVideoCompressor(const char* name, const char* unused) {
    return FGMSetVideoCompressor(this, name, unused);
  }
  int32_t SetAudioCompressor(const char* name, const char* unused) {
    return FGMSetAudioCompressor(this, name, unused);
  }
  int32_t SetAudioFileName(const char* file) { return FGMSetAudioFileName(this, file); }
  int32_t BuildGraphForInterleaving(const char* audio, const char* video, const char* target,
                                    char* text, const char* unused) {
    return FGMBuildGraphForInterleaving(this, audio, video, target, text, unused);
  }

  zvfgm::Graph* graph = nullptr;  // InitManager makes it, Unload frees it
};
