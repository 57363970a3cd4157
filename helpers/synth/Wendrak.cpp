// The step synthesizer's routines, bound by name: a live graph (sequenced
// playing, recording, every parameter) and a preview graph (one note on
// demand). Before fnPrepare every routine does nothing and answers 0
// (fnWriteFile -1). No exception leaves a routine: output failures are
// reported through the zvac reporter.
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "synth/Wendrak.h"

#include "synth/SynthGraph.h"
#include "synth/WaveOutput.h"
#include "zvac/Export.h"
#include "zvac/ZvException.h"
#include "zvac/texts/ZvCp1252.h"

namespace wendrak {
namespace {

// Both graphs stay null until fnPrepare; every routine tests for them first.
std::unique_ptr<SynthGraph> g_live;
std::unique_ptr<SynthGraph> g_preview;

// Milliseconds of `frames` at 44100 Hz.
int32_t FramesToMs(int64_t frames) { return static_cast<int32_t>(frames * 0.022675736961451247); }

template <class F>
void Guarded(F&& f) {
  zvac::ZvGuardedCall(std::forward<F>(f), __FILE__, __LINE__);
}

template <class F>
void ForBothVoices(F&& f) {
  if (!g_live) return;
  f(g_live->voices.First());
  f(g_live->voices.Second());
}

// Steps are numbered 1 to kSteps. Any other number gives null, so its setters do nothing and its
// getters answer 0.
StepTable::Entry* Step(int32_t step) {
  if (!g_live || step < 1 || step > StepTable::kSteps) return nullptr;
  return &g_live->table.entries[step - 1];
}

// A failed allocation leaves the graph null, and every routine then stays inert.
std::unique_ptr<SynthGraph> NewGraph() {
  try {
    return std::make_unique<SynthGraph>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

SynthGraph* LiveGraph() { return g_live.get(); }
SynthGraph* PreviewGraph() { return g_preview.get(); }

}  // namespace wendrak

using namespace wendrak;

extern "C" {

KORVAN_EXPORT void fnPrepare() {
  // If one graph already exists, both are kept as they are, even a null one.
  if (g_live || g_preview) return;  // a second call keeps the graphs
  g_live = NewGraph();
  g_preview = NewGraph();
}

KORVAN_EXPORT void fnCleanup() {
  g_live.reset();
  g_preview.reset();
}

KORVAN_EXPORT void fnPlay() {
  if (g_live) Guarded([] { g_live->Play(); });
}

KORVAN_EXPORT void fnStop() {
  if (g_live) Guarded([] { g_live->Stop(); });
}

KORVAN_EXPORT void fnPreview(int32_t pitch) {
  if (!g_live || !g_preview) return;
  Guarded([pitch] {
    SynthGraph& preview = *g_preview;
    // The feeder has left the preview graph once Stop returns.
    preview.Stop();
    // The preview plays the live sound settings from their top: it copies them, then restarts all
    // envelopes before the note.
    preview.voices.CopySoundFrom(g_live->voices);
    preview.voices.First().Retrigger();
    preview.voices.Second().Retrigger();
    preview.voices.NoteOn(pitch, 8000);
    // The preview's loop is pointed straight at the voice pair, and its next block counts as the
    // first.
    preview.loop.downstream = &preview.voices;
    preview.loop.firstBlock = true;
    preview.Play();
  });
}

KORVAN_EXPORT void fnReset() {
  ForBothVoices([](SynthVoice& v) { v.Retrigger(); });
}

KORVAN_EXPORT int32_t fnSetLength(int32_t bars) {
  if (!g_live) return 0;
  // Each bar is 75600 frames; the result is clamped to 0..kMaxFrames. For example, 2 bars give
  // 151200 frames, answered as 3428 ms.
  const double frames = std::trunc(static_cast<double>(bars) * 75600.0);
  const int32_t limit = frames <= 0.0                        ? 0
                        : frames >= RecorderNode::kMaxFrames ? RecorderNode::kMaxFrames
                                                             : static_cast<int32_t>(frames);
  g_live->recorder.SetLimit(limit);
  // Answers the recorder's own limit, not the value computed here.
  return FramesToMs(g_live->recorder.Limit());
}

KORVAN_EXPORT void fnSetPitchSaw1(int32_t pitch) {
  if (g_live) g_live->voices.sawPitch1 = pitch;
}

KORVAN_EXPORT void fnSetPitchSaw2(int32_t pitch) {
  if (g_live) g_live->voices.sawPitch2 = pitch;
}

KORVAN_EXPORT void fnSetPitchMod(int32_t v) {
  // The square wraps in uint32_t and the shift keeps its high half: v = 1024 gives 1048576 >> 16 =
  // 16 as the modulation divisor.
  const auto square = static_cast<int32_t>(static_cast<uint32_t>(v) * static_cast<uint32_t>(v));
  ForBothVoices(
      [square](SynthVoice& voice) { voice.SetPitchModDecay(static_cast<uint32_t>(square >> 16)); });
}

KORVAN_EXPORT void fnSetSawPhaseShift(int32_t v) {
  // The value moves into the high 16 bits of the 32-bit offset.
  ForBothVoices([v](SynthVoice& voice) { voice.SetPhaseOffset(static_cast<uint32_t>(v) << 16); });
}

KORVAN_EXPORT void fnSetIntensityAmount(int32_t v) {
  const int32_t a = v / 16;
  const auto square = static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(a));
  // For v = 1024: a = 64, square 4096, and 4096 >> 7 = 32.
  ForBothVoices([square](SynthVoice& voice) { voice.SetIntensity(square >> 7); });
}

KORVAN_EXPORT void fnSetDetune(int32_t v) {
  if (!g_live) return;
  // Integer division truncates toward zero: v = 40 gives +10 and -10 cents, while v = -3 gives 0.
  const int32_t d = v / 4;
  g_live->voices.First().SetDetune(d);
  g_live->voices.Second().SetDetune(-d);
}

KORVAN_EXPORT void fnSetMixerMode(int32_t mode) {
  ForBothVoices([mode](SynthVoice& voice) { voice.SetMixerMode(mode); });
}

KORVAN_EXPORT void fnSetBalance(int32_t balance) {
  ForBothVoices([balance](SynthVoice& voice) { voice.SetBalance(static_cast<uint32_t>(balance)); });
}

KORVAN_EXPORT void fnSetCutOffFreq(int32_t cutoff) {
  ForBothVoices([cutoff](SynthVoice& voice) { voice.SetCutoff(static_cast<uint32_t>(cutoff)); });
}

KORVAN_EXPORT void fnSetAmpModEnvPeriod(int32_t period) {
  // Period 2 gives a divisor of 18900. LowBits32 makes a product beyond 32 bits wrap instead of
  // saturating.
  const uint32_t divisor = LowBits32(static_cast<double>(period) * 9450.0);
  ForBothVoices([divisor](SynthVoice& voice) { voice.SetAmplitudeDecay(divisor); });
}

KORVAN_EXPORT void fnSetStepPitch(int32_t step, int32_t pitch) {
  if (StepTable::Entry* e = Step(step)) e->pitch = pitch;
}

KORVAN_EXPORT void fnSetStepLength(int32_t step, int32_t length) {
  if (StepTable::Entry* e = Step(step)) e->length = length;
}

KORVAN_EXPORT int32_t fnGetStepPitch(int32_t step) {
  const StepTable::Entry* e = Step(step);
  return e != nullptr ? e->pitch.Get() : 0;
}

KORVAN_EXPORT int32_t fnGetStepLength(int32_t step) {
  const StepTable::Entry* e = Step(step);
  return e != nullptr ? e->length.Get() : 0;
}

KORVAN_EXPORT int32_t fnGetStepPos() {
  if (!g_live) return 0;
  // The clock counts in steps, so this answers the 0-based step at which the current block starts.
  return static_cast<int32_t>(std::trunc(g_live->clock.BlockStartTime()));
}

KORVAN_EXPORT void fnStartRecord() {
  if (!g_live) return;
  // The take starts from step zero with the voices quiet, so no tail of an earlier note gets into
  // it.
  g_live->Restart();
  g_live->voices.Silence();
  g_live->recorder.Start();
}

KORVAN_EXPORT void fnEndRecord() {
  if (g_live) g_live->recorder.End();
}

KORVAN_EXPORT int32_t fnGetRecordLength() {
  if (!g_live) return 0;
  const Take* take = g_live->recorder.Latest();
  return take != nullptr ? FramesToMs(take->recorded.load(std::memory_order_acquire)) : 0;
}

KORVAN_EXPORT int32_t fnWriteFile(const char* name) {
  if (!g_live) return -1;
  if (name == nullptr) return 0;
  const std::string path = zvac::Cp1252ToUtf8(name);
  // The answer is -1 when the file was written and 0 when it was not; the name is converted from
  // Windows-1252 to UTF-8 first.
  return WriteTakeFile(g_live->recorder.Latest(), path.c_str()) ? -1 : 0;
}

}  // extern "C"
