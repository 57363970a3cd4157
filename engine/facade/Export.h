// One media graph of an export, released on every exit: a graph still
// running is stopped, the manager unloaded, and a target the graph had
// opened but not completed is removed (never a file that was there before).
#pragma once

#include <cstdint>
#include <string>

#include "facade/MediaGraphs.h"

namespace vandrel {

class MediaGraph {
 public:
  // Progress standing still this long ends an export.
  static constexpr int32_t kStandstillMs = 10000;

  explicit MediaGraph(const MediaGraphRoutines& routines);
  ~MediaGraph();
  MediaGraph(const MediaGraph&) = delete;
  MediaGraph& operator=(const MediaGraph&) = delete;

  CFGManager* Manager() { return &m_manager; }
  bool Init();
  // Before the step that opens the target: notes whether it is there.
  void WillWrite(const std::string& target);
  // Notes that the step that opens the target succeeded (ok); answers ok.
  bool Opened(bool ok);
  bool Run(bool interleave);
  bool WaitForEnd(int32_t (*status)(CFGManager*, int32_t*));
  bool Stop(bool interleave);
  // The target is complete: it stays.
  void Done() { m_done = true; }

 private:
  const MediaGraphRoutines& m_r;
  CFGManager m_manager;
  bool m_initialised = false;
  bool m_running = false;
  bool m_targetOpened = false;
  bool m_done = false;
  bool m_existed = false;
  std::string m_target;
};

// Renders the whole mix into a WAV file through the engine (playback stops).
// Reported, the pump hook hears each new percent done, and CancelExport
// stops it after its chunk: false, the file is then as it was.
bool RenderMix(const std::string& file, bool reported = false);
// The engine module and its player are there.
bool EngineUp();

}  // namespace vandrel
