// The document controller's heavy edits: a paste of 1,000 clips and its undo,
// and a drag of 200 clips committed through MoveAndCopyObjects. A mixer knob
// step while the song plays (a track's volume, as the mixer screen sends it)
// in songs of 100 and 5,000 clips: it should cost the same at both sizes.
// A step of a drag on a track's volume field in the arranger, through the
// document controller to the engine's track.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "arrangement/DocCommandInterpreter.h"
#include "arranger/items/MixerPanel.h"
#include "arranger/items/TrackItems.h"
#include "arranger/items/TrackNumberColumn.h"
#include "arranger/view/ArrangerView.h"
#include "arranger/view/SceneContext.h"
#include "facade/Exports.h"
#include "facade/FacadeState.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/TempDir.h"

namespace {

using vandrel::Facade;

constexpr int kTracks = 25;
constexpr int kClipsPerTrack = 40;  // 1,000 clips

struct Engine {
  Engine() {
    (void)symlink(AUDIO_MODULE_PATH, (dir / "Audio.so").c_str());
    (void)symlink(STAND_IN_ARRANGER_PATH, (dir / "Plivor.so").c_str());
    started = DoVandrelInit(dir.Path().c_str(), "ArrangerConstants.txt", "", 10, 20, 800, 600,
                            140.0 / 60.0, 48, 0, 0, 0) == 0;
  }
  ~Engine() { vandrel::ResetFacade(); }
  static bool SoundOff() { return ::setenv("KORVAN_AUDIO", "null", 1) == 0; }
  // Clips of 4 beats, one a bar, on the first tracks; all selected.
  static void Fill(int tracks, int clipsPerTrack) {
    ClearAll();
    vandrel::CDocCommandInterpreter& c = *Facade().controller;
    c.ClearSelection(quillet::GUID_Selection);
    for (int t = 0; t < tracks; ++t)
      for (int i = 0; i < clipsPerTrack; ++i)
        ArrangerCreateNewClip(t, static_cast<float>(i * 4), 4.0, "Kick", "", 1, -1, 0, 0, 0, 0, -1);
    for (int t = 0; t < tracks; ++t) {
      vandrel::CTrack& track = *Facade().tracks->TrackAt(t);
      for (const auto& clip : track.Clips()) {
        quillet::ArrangerObjectPair pair{clip->GetArrangeObj(), track.GetTrackObject()};
        c.AddToSelection(quillet::GUID_Selection, &pair);
      }
    }
    ClearUndoStack();
  }

  bool soundOff = SoundOff();  // the null device, before the engine starts
  testsupport::TempDir dir{"controller-bench"};
  bool started = false;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

void BM_PasteThousandClipsAndUndo(benchmark::State& state) {
  if (!TheEngine().started) state.SkipWithError("the engine did not start");
  Engine::Fill(kTracks, kClipsPerTrack);
  CopyClips();
  for (auto _ : state) {
    if (PasteClips(400.0) != 0 || MainUndo() != 0) state.SkipWithError("paste or undo failed");
  }
  state.counters["clips"] = kTracks * kClipsPerTrack;
}
BENCHMARK(BM_PasteThousandClipsAndUndo)->Unit(benchmark::kMillisecond);

// Each pass moves the 200 clips one bar later on their tracks.
void BM_DragTwoHundredClips(benchmark::State& state) {
  if (!TheEngine().started) state.SkipWithError("the engine did not start");
  Engine::Fill(5, 40);
  vandrel::CDocCommandInterpreter& c = *Facade().controller;
  quillet::ArrangerDropList moved;
  for (const auto& pair : c.Selection()) moved.push_back({pair.object, pair.track, pair.track, 0});
  const quillet::ArrangerDropList copied;
  double shift = 0.0;
  for (auto _ : state) {
    shift += 4.0;
    state.PauseTiming();
    for (auto& r : moved) {
      vandrel::CTrack* owner = vandrel::CDocCommandInterpreter::FindTrackOwner(r.fromTrack);
      r.position = owner->FindClip(r.object)->GetPosition() + 4.0;
    }
    state.ResumeTiming();
    c.MoveAndCopyObjects(&moved, &copied);
  }
  state.counters["clips"] = static_cast<double>(moved.size());
}
BENCHMARK(BM_DragTwoHundredClips)->Unit(benchmark::kMillisecond);

// One step of track 0's volume per pass while the song plays; the song has
// `clips` clips of 4 beats on 25 tracks.
void BM_MixerKnobStepWhilePlaying(benchmark::State& state) {
  if (!TheEngine().started) state.SkipWithError("the engine did not start");
  const int clips = static_cast<int>(state.range(0));
  Engine::Fill(kTracks, clips / kTracks);
  if (MainPlay(1) != 0) state.SkipWithError("the song did not play");
  int step = 0;
  for (auto _ : state) {
    if (SetTrackVol(0, 0.5 + (++step % 5) * 0.1) != 0) state.SkipWithError("the step failed");
  }
  MainPlay(0);
  state.counters["clips"] = clips;
}
BENCHMARK(BM_MixerKnobStepWhilePlaying)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);

// One step of a drag on track 0's volume field: the value from the pointer,
// held inside the control's range, through the track item and the arranger's
// root to the document controller, which sets the engine's track volume (one
// undo step for the whole drag). After the run one more step is checked to
// have reached the engine.
void BM_StripDragStep(benchmark::State& state) {
  if (!TheEngine().started) state.SkipWithError("the engine did not start");
  Engine::Fill(kTracks, 4);
  plivor::CArrangerView view{nullptr};
  view.GetRoot().SetController(Facade().controller.get());
  plivor::CSceneContext& context = view.GetContext();
  plivor::CTrackNumberColumn column{&view.GetTrackArea()};
  plivor::CMixerPanel panel{&column};
  context.m_mixerPanel = &panel;
  panel.SetContext(&context);
  panel.Create(0, 0, 10, 0, nullptr, -1, false);
  panel.SetRoot(&view.GetRoot());
  {
    plivor::CAudioTrackItem track;
    track.SetContext(&context);
    track.SetOwner(Facade().tracks->TrackAt(0)->GetTrackObject());
    track.Create(0, 0, 100, 2, nullptr, -1, false);
    plivor::CStripControl& volume = *track.GetStripControl(plivor::CMixerTrackItem::kVolume);
    volume.m_rect = plivor::CGLRect(0, 0, 10, 1);
    if (!volume.OnMouseDown(5, 0.5f)) {
      state.SkipWithError("the volume field took no press");
    } else {
      const double pressed = volume.m_value.GetValue();
      int step = 0;
      for (auto _ : state) volume.OnMouseMove(static_cast<float>(++step & 7) + 1.0f, 0.5f);
      // One more step away from the pressed value: the engine must hold it.
      volume.OnMouseMove(2.0f, 0.5f);
      const double field = volume.m_value.GetValue();
      if (field == pressed || std::abs(GetTrackVol(0) - field) > 1e-6)
        state.SkipWithError("the engine's track volume is not the field's");
      state.counters["engine_volume"] = GetTrackVol(0);
      volume.OnMouseUp(2, 0.5f);
    }
  }
  context.m_mixerPanel = nullptr;
  ClearUndoStack();
}
BENCHMARK(BM_StripDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
