#pragma once
// DirectSS: text to speech over espeak-ng. A text given to Speak is spoken
// by a worker thread, either through the sound output or, when an output
// file is set, into a WAV file (16-bit mono, 22050 Hz). When the text has
// been spoken the control raises TextDataDone, once per text, on the thread
// that calls DeliverEvents (the user-interface thread's timer), never on
// the worker. A text the engine cannot speak (no voice data on the
// machine) ends at once, silent, and raises the event all the same, so the
// caller is never left waiting. Stop ends the text being spoken and drops
// the waiting ones without an event.
//
// The members as the voice generator drives them by dispatch id:
//   18 VoiceCount   19 VoiceName(n)   16 SelectVoice(n), n from 1
//   12/11 SpeedLow/SpeedHigh  10 SetSpeed   (words per minute)
//   9/8 PitchLow/PitchHigh    7 SetPitch    (0..100)
//   73/74 VolumeLow/VolumeHigh  72 SetVolume   (0..200, 100 as recorded)
//   14/15 Volume2Low/Volume2High  13 SetVolume2  (0..100 % of the output)
//   68 SetFileName ("" speaks aloud)   6 Speak   36 Stop
//   38 Tag ("\spd=n", "\pit=n", "\vol=n" for the next text)   39 SetMode
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::media {

class DirectSS {
 public:
  static constexpr int kRate = 22050;

  DirectSS();
  ~DirectSS();  // stops speaking; no event afterwards
  DirectSS(const DirectSS&) = delete;
  DirectSS& operator=(const DirectSS&) = delete;

  // The engine and its voice data were found.
  static bool EngineAvailable();

  int32_t VoiceCount() const;
  std::string VoiceName(int32_t& voice) const;  // "" outside 1..VoiceCount
  void SelectVoice(int32_t voice);

  int32_t SpeedLow() const { return 80; }
  int32_t SpeedHigh() const { return 450; }
  void SetSpeed(int32_t v) { m_speed = v; }
  int32_t PitchLow() const { return 0; }
  int32_t PitchHigh() const { return 100; }
  void SetPitch(int32_t v) { m_pitch = v; }
  int32_t VolumeLow() const { return 0; }
  int32_t VolumeHigh() const { return 200; }
  void SetVolume(int32_t v) { m_volume = v; }
  int32_t Volume2Low() const { return 0; }
  int32_t Volume2High() const { return 100; }
  void SetVolume2(int32_t v) { m_volume2 = v; }
  void SetFileName(const std::string& path) { m_fileName = path; }
  // Taken and kept; it changes nothing here.
  void SetMode(int32_t v) { m_mode = v; }
  void Tag(const std::string& tag);

  // Queues the text with the settings as they are now.
  void Speak(std::string& text);
  void Stop();

  // TextDataDone (three numbers, always 0 here).
  std::function<void(int32_t, int32_t, int32_t)> TextDataDone;
  // Raises the events of the texts finished so far; answers how many.
  int DeliverEvents();
  // Blocks until every queued text is finished (tests).
  void WaitIdle();

 private:
  struct Job {
    std::string text;
    std::string file;
    int voice = 0;
    int speed = 175, pitch = 50, volume = 100, volume2 = 100;
  };
  void Run();
  void Perform(const Job& job);

  int32_t m_voice = 0;
  int32_t m_speed = 175, m_pitch = 50, m_volume = 100, m_volume2 = 100, m_mode = 0;
  std::string m_fileName;

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Job> m_jobs;
  bool m_busy = false;
  bool m_quit = false;
  int m_finished = 0;  // texts whose event is due
  std::atomic<bool> m_cancel{false};
  std::thread m_worker;
};

}  // namespace platform::media
