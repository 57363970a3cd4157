// The host of korvan-waveedit: a 640 x 200 window with the wave editor
// control in it, driven late-bound like any host. It shows one WAV and plays
// it: every 20 ms its window timer pulls the control's "Stream" into blocks
// of a lock-free queue, from which the sound output's own thread takes them.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/SoundOutput.h"
#include "waveeditor/WaveEditorControl.h"
#include "window/Window.h"
#include "zvac/handoff/SpscQueue.h"

namespace korvan::waveedit {

// Up to 1024 stereo frames on their way to the sound output.
struct AudioBlock {
  std::array<int16_t, 2 * 1024> samples{};
  int32_t frames = 0;
};

class CWaveEditHost final : public platform::SoundPullCallback {
 public:
  static constexpr int32_t kBlockFrames = 1024;
  using Block = AudioBlock;
  static constexpr size_t kQueueBlocks = 16;  // about 370 ms at 44100 Hz
  static constexpr int32_t kPullTimer = 1;
  static constexpr uint32_t kPullMs = 20;

  // The control comes from the registry it is given (each host its own in
  // tests; the library's own in the tool).
  explicit CWaveEditHost(waveeditor::CSampleRegistry& registry);
  ~CWaveEditHost();
  CWaveEditHost(const CWaveEditHost&) = delete;
  CWaveEditHost& operator=(const CWaveEditHost&) = delete;

  // Shows the window and loads the file; false with a message when either
  // fails.
  bool Open(const std::string& path, std::string& error);
  // Plays the whole wave and returns once the output has played its last
  // frame, or once the window was closed. False with a message when the
  // output cannot be opened or started.
  bool Play(std::string& error);

  int32_t GetLengthFrames() const { return m_length; }
  int64_t GetFramesQueued() const { return m_queued; }
  // Frames of the wave the output took from the queue (silence not
  // counted), and the sum of their sample values.
  int64_t GetFramesPlayed() const { return m_played.load(); }
  int64_t GetPlayedSum() const { return m_playedSum; }
  bool PlayedOnNullDevice() const { return m_nullDevice; }
  waveeditor::CZvWaveEditorCtrlCtrl& Control() { return m_control; }

  // Sound thread: blocks from the queue, silence when it runs dry.
  void PullFrames(int16_t* out, unsigned frames) noexcept override;

 private:
  // UI thread: pulls "Stream" until the queue is full or the wave is all
  // queued.
  void Fill();
  int32_t Word(const char* method, std::vector<platform::component::Variant> arguments);

  platform::win::Window m_window;
  waveeditor::CZvWaveEditorCtrlCtrl m_control;
  zvac::SpscQueue<Block> m_queue{kQueueBlocks};
  Block m_pull;            // the buffer registered for "Stream"
  bool m_pending = false;  // m_pull holds frames the queue had no room for
  int64_t m_streamed = 0;
  int32_t m_handle = 0;
  int32_t m_length = 0;
  int64_t m_queued = 0;
  bool m_nullDevice = false;
  // Sound thread only, read after the output stopped.
  Block m_current;
  int32_t m_at = 0;
  int64_t m_playedSum = 0;
  std::atomic<int64_t> m_played{0};
};

}  // namespace korvan::waveedit
