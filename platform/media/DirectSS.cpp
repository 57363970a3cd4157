/*
 * Speaks text with espeak-ng on one worker thread. Speak copies the current voice, speed, pitch
 * and volumes into a job queued under m_mutex; Run takes jobs one at a time and Perform
 * synthesises each into a sample vector under the engine lock, scales it by the second volume,
 * then writes a WAV file or plays it and waits. Stop empties the queue and cancels the running
 * job, and a cancelled job is not counted as finished. DeliverEvents, called from the owner's
 * thread, turns the finished count into TextDataDone calls.
 */
#include "media/DirectSS.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>

#include "audio/SoundOutput.h"
#include "media/Mp3Decoder.h"

namespace platform::media {

namespace {

// espeak-ng keeps one global state: every call goes through this lock.
std::mutex& EngineMutex() {
  static std::mutex m;
  return m;
}

// ready is true only when the engine initialised and listed at least one named voice.
struct Engine {
  bool ready = false;
  std::vector<std::string> voices;  // names, in the engine's order
};

// Initialised once, under the engine lock.
const Engine& TheEngine() {
  // The static's lambda runs once; a failed initialisation is kept as not ready and is never
  // retried.
  static const Engine engine = [] {
    Engine e;
    std::lock_guard lock(EngineMutex());
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    if (espeak_ng_Initialize(&context) != ENS_OK) {
      espeak_ng_ClearErrorContext(&context);
      return e;
    }
    // Synchronous output makes espeak_Synth return only after Collect has received all the audio.
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) return e;
    if (const espeak_VOICE** list = espeak_ListVoices(nullptr)) {
      for (; *list != nullptr; ++list)
        if ((*list)->name != nullptr) e.voices.emplace_back((*list)->name);
    }
    e.ready = !e.voices.empty();
    return e;
  }();
  return engine;
}

// Handed to espeak_Synth as user data so Collect finds the target vector and the cancel flag.
struct Synthesis {
  std::vector<int16_t>* samples;
  const std::atomic<bool>* cancel;
};

// A nonzero return asks the engine to stop: without user data, or once cancel is set.
int Collect(short* wav, int count, espeak_EVENT* events) {
  auto* s = static_cast<Synthesis*>(events != nullptr ? events->user_data : nullptr);
  if (s == nullptr) return 1;
  if (wav != nullptr && count > 0) s->samples->insert(s->samples->end(), wav, wav + count);
  return s->cancel->load() ? 1 : 0;
}

// Plays mono samples once through the sound output.
class OneShot final : public platform::SoundPullCallback {
 public:
  // Keeps a reference: the samples must outlive the stream, as Perform's local vector does.
  explicit OneShot(const std::vector<int16_t>& samples) : m_samples(samples) {}
  // Past the end it writes silence, so Done becomes true while the stream may still pull zeros.
  void PullFrames(int16_t* out, unsigned frames) noexcept override {
    size_t at = m_at.load(std::memory_order_relaxed);
    for (unsigned i = 0; i < frames; ++i) out[i] = at < m_samples.size() ? m_samples[at++] : 0;
    m_at.store(at, std::memory_order_release);
  }
  bool Done() const { return m_at.load(std::memory_order_acquire) >= m_samples.size(); }

 private:
  const std::vector<int16_t>& m_samples;
  std::atomic<size_t> m_at{0};
};

// Writes a 44-byte mono header at kRate, refusing data over kMaxWaveDataBytes before narrowing the
// size to 32 bits.
bool WriteWave(const std::string& path, const std::vector<int16_t>& samples) {
  const uint64_t bytes = samples.size() * sizeof(int16_t);
  if (bytes > kMaxWaveDataBytes) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  uint8_t header[44];
  PcmWaveHeader(header, static_cast<uint32_t>(bytes), 1, DirectSS::kRate);
  bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header &&
            (samples.empty() || std::fwrite(samples.data(), 1, bytes, f) == bytes);
  ok = std::fclose(f) == 0 && ok;
  // Any failed write or close removes the partial file.
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace

DirectSS::DirectSS() : m_worker(&DirectSS::Run, this) {}

// Quit is set and the queue emptied under the lock before cancel, so the worker either sees quit
// while waiting or abandons its current job; then it is joined.
DirectSS::~DirectSS() {
  {
    std::lock_guard lock(m_mutex);
    m_quit = true;
    m_jobs.clear();
  }
  m_cancel.store(true);
  m_wake.notify_all();
  m_worker.join();
}

bool DirectSS::EngineAvailable() { return TheEngine().ready; }

int32_t DirectSS::VoiceCount() const { return static_cast<int32_t>(TheEngine().voices.size()); }

// Voices are numbered from 1: voice 1 is voices[0]; anything out of range gives an empty name.
std::string DirectSS::VoiceName(int32_t& voice) const {
  const auto& voices = TheEngine().voices;
  if (voice < 1 || voice > static_cast<int32_t>(voices.size())) return {};
  return voices[static_cast<size_t>(voice - 1)];
}

void DirectSS::SelectVoice(int32_t voice) {
  if (voice >= 1 && voice <= VoiceCount()) m_voice = voice;
}

// "\spd=175" sets m_speed to 175; the number must run to the tag's end, so "\spd=17x" changes
// nothing. Ranges are clamped later, in Perform.
void DirectSS::Tag(const std::string& tag) {
  const auto value = [&](const char* head, int32_t& target) {
    const std::string h(head);
    if (tag.rfind(h, 0) != 0) return;
    int32_t v = 0;
    const char* end = tag.data() + tag.size();
    if (std::from_chars(tag.data() + h.size(), end, v).ptr == end) target = v;
  };
  value("\\spd=", m_speed);
  value("\\pit=", m_pitch);
  value("\\vol=", m_volume);
}

// The job copies the settings now, so later Tag or SelectVoice calls leave queued text alone.
void DirectSS::Speak(std::string& text) {
  Job job{text, m_fileName, m_voice, m_speed, m_pitch, m_volume, m_volume2};
  {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  m_wake.notify_all();
}

void DirectSS::Stop() {
  std::lock_guard lock(m_mutex);
  m_jobs.clear();
  // Run clears the flag when it takes the next job, so it cancels only the running one.
  if (m_busy) m_cancel.store(true);
}

int DirectSS::DeliverEvents() {
  int due = 0;
  {
    std::lock_guard lock(m_mutex);
    due = m_finished;
    m_finished = 0;
  }
  // The callbacks run outside the lock, so TextDataDone may call Speak without deadlocking.
  for (int i = 0; i < due; ++i)
    if (TextDataDone) TextDataDone(0, 0, 0);
  return due;
}

void DirectSS::WaitIdle() {
  std::unique_lock lock(m_mutex);
  // Woken by the notify_all that Run sends after each job.
  m_wake.wait(lock, [&] { return m_jobs.empty() && !m_busy; });
}

void DirectSS::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [&] { return m_quit || !m_jobs.empty(); });
      if (m_quit) return;
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
      m_busy = true;
      m_cancel.store(false);
    }
    Perform(job);
    {
      std::lock_guard lock(m_mutex);
      m_busy = false;
      // A cancelled job is not reported to DeliverEvents.
      if (!m_cancel.load()) ++m_finished;
    }
    m_wake.notify_all();
  }
}

void DirectSS::Perform(const Job& job) {
  std::vector<int16_t> samples;
  const Engine& engine = TheEngine();
  if (engine.ready && !job.text.empty()) {
    std::lock_guard lock(EngineMutex());
    Synthesis s{&samples, &m_cancel};
    espeak_SetSynthCallback(&Collect);
    // A voice below 1 falls back to the first one.
    const size_t voice = job.voice >= 1 ? static_cast<size_t>(job.voice - 1) : 0;
    if (voice < engine.voices.size()) espeak_SetVoiceByName(engine.voices[voice].c_str());
    espeak_SetParameter(espeakRATE, std::clamp(job.speed, SpeedLow(), SpeedHigh()), 0);
    espeak_SetParameter(espeakPITCH, std::clamp(job.pitch, PitchLow(), PitchHigh()), 0);
    espeak_SetParameter(espeakVOLUME, std::clamp(job.volume, VolumeLow(), VolumeHigh()), 0);
    // The length includes the terminating zero.
    espeak_Synth(job.text.c_str(), job.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                 nullptr, &s);
  }
  if (m_cancel.load()) return;
  const int gain = std::clamp(job.volume2, Volume2Low(), Volume2High());
  // Integer scaling: with gain 50 a sample of 1000 becomes 500.
  if (gain != 100)
    for (int16_t& v : samples) v = static_cast<int16_t>(v * gain / 100);

  // A file name means write instead of play.
  if (!job.file.empty()) {
    WriteWave(job.file, samples);
    return;
  }
  if (samples.empty()) return;
  platform::SoundOutputFormat format;
  format.sampleRate = kRate;
  format.channels = 1;
  format.framesPerPull = 1024;
  OneShot shot(samples);
  std::unique_ptr<platform::SoundOutputStream> stream = platform::OpenSoundOutput(format, shot);
  if (!stream || !stream->Start()) return;
  // Polls every 10 ms, so Stop or the destructor ends playback within about that time.
  while (!shot.Done() && !m_cancel.load())
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  stream->Stop();
}

}  // namespace platform::media
