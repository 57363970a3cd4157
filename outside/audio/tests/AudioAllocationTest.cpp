// The sound thread allocates nothing: operator new is replaced for this test
// program and fails the test when it is called while a block is mixed. The
// blocks of 30 s of playback are mixed with an edit of the song, its
// volumes and its sounds between every 10 ms of sound (scripted, so the run
// is the same every time); the soak through the real-time device is a
// benchmark.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "audio/AudioModule.h"
#include "document/Doc.h"
#include "dsp/graph/WavRender.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"

namespace {
std::atomic<bool> g_watch{false};
std::atomic<long> g_allocations{0};
}  // namespace

namespace {
void* Allocate(std::size_t size, std::size_t align) {
  if (g_watch.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
  align = std::max(align, alignof(std::max_align_t));
  if (void* p =
          std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align))
    return p;
  throw std::bad_alloc();
}
// Out of line, so the compiler does not pair the free with a new it inlined.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

// Every form, so that new and delete always pair up.
void* operator new(std::size_t n) { return Allocate(n, 0); }
void* operator new[](std::size_t n) { return Allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return Allocate(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Allocate(n, std::size_t(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n, 0);
  } catch (...) {
    return nullptr;  // not reported: the no-throw form answers null
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n, std::size_t(a));
  } catch (...) {
    return nullptr;  // not reported: the no-throw form answers null
  }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
  return operator new(n, a, t);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }

using namespace quillet;

namespace {

TEST(AudioAllocation, MixingThirtySecondsWithEditsEveryTenMillisecondsAllocatesNothing) {
  testsupport::TempDir dir("audio-alloc");
  testsupport::ManualSoundOutputs outputs;
  CDoc doc;
  audioengine::AudioModule engine;
  doc.AddEngineModule(&engine);
  std::vector<int16_t> tone(44100);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
  const std::string wav = dir / "tone.wav";
  {
    vandrel::System::WAVWriter w;
    w.Open(wav, 44100, 1);
    w.WriteFrames(tone.data(), static_cast<uint32_t>(tone.size()));
    w.Commit();
  }
  void* track = doc.CreateArrangeObj(GUID_HyperTrack);
  doc.InsertArrangeObj(track, -1);
  void* clip = doc.CreateArrangeObj(GUID_HyperClip);
  doc.SetPropertyObj(clip, GUID_WaveClipSlot, doc.CreatePropertyObj(GUID_SampleWave, wav.c_str()));
  doc.InsertArrangeObj(clip, track, 0.0, 64.0, 0.0);
  std::vector<void*> strokes;
  for (int i = 0; i < 64; ++i) {
    strokes.push_back(doc.CreateArrangeObj(GUID_HyperStroke));
    doc.InsertArrangeObj(strokes.back(), clip, i * 1.0, 0.5, 0.0);
  }
  void* audio = doc.CreateArrangeObj(GUID_AudioTrack);
  doc.InsertArrangeObj(audio, -1);
  void* loop = doc.CreateArrangeObj(GUID_AudioClip);
  doc.SetPropertyObj(loop, GUID_WaveClipSlot, doc.CreatePropertyObj(GUID_SampleWave, wav.c_str()));
  doc.InsertArrangeObj(loop, audio, 0.0, 64.0, 0.0);
  doc.SetArrangerParam(GUID_MasterReverbOn, UNIPARAM::FromInt(1));
  doc.SetArrangerParam(GUID_MasterEchoOn, UNIPARAM::FromInt(1));
  doc.SetArrangerParam(GUID_MasterChorusOn, UNIPARAM::FromInt(1));
  doc.SetObjParam(track, GUID_TrackReverb, UNIPARAM::FromDouble(0.5));
  doc.UseLoop(1);
  doc.SetLoop(0.0, 32.0);
  doc.Play(1);

  std::vector<int16_t> block(2 * 441);
  for (int step = 0; step < 3000; ++step) {  // 30 s in blocks of 10 ms
    g_watch.store(true);
    engine.Player().RenderForTest(block.data(), 441);
    g_watch.store(false);
    switch (step % 4) {
      case 0:
        doc.SetObjParam(track, GUID_TrackVolume, UNIPARAM::FromDouble(0.5 + (step % 7) * 0.05));
        break;
      case 1:
        doc.SetObjParam(strokes[static_cast<size_t>(step) % strokes.size()], GUID_HyperStrokePitch,
                        UNIPARAM::FromDouble(1.0 + (step % 3) * 0.5));
        break;
      case 2:
        doc.SetArrangerParam(GUID_MasterVolume, UNIPARAM::FromDouble(0.8));
        break;
      default:
        // Now and then a preview sounds over the song.
        if (step % 200 == 3) doc.Preview(clip, strokes[static_cast<size_t>(step) % strokes.size()]);
        if (step % 200 == 103) doc.Preview(track, clip);
        engine.GetPlayer()->GetPosition();  // frees retired snapshots, hands on levels
        break;
    }
  }
  doc.Play(0);
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(engine.Player().RetiredCount(), 0u);
  doc.EmptyAll();
}

}  // namespace
