#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arranger/ArrangerModule.h"
#include "arranger/items/ClipItems.h"
#include "arranger/items/DragGroup.h"
#include "arranger/items/TrackItems.h"
#include "arranger/view/ArrangerView.h"
#include "arranger/view/SceneChanges.h"
#include "arranger/view/SceneContext.h"
#include "gltoolkit/resources/FileStream.h"
#include "interfaces/ZvGuids.h"
#include "window/events/Input.h"

namespace {

using quillet::UNIPARAM;

// The module given the constants of tier i and its window created visible at
// w x h, shown on the display; false (the benchmark skipped) without an X
// server.
bool OpenWindow(plivor::CArrangerDisplayModule& module, int w, int h, benchmark::State& state) {
  module.SetParam(quillet::GUID_ArrangerConstantsFile,
                  UNIPARAM::FromText("ArrangerConstants\\ArrangerConstants_i.txt"));
  module.GetView()->CreateWindow(0, 0, w, h, 0, 0, 1);
  plivor::CArrangerWindow& window = module.GetWindow();
  if (!window.HasContext()) {
    state.SkipWithError("no GL window (run under an X server)");
    return false;
  }
  for (int pass = 0; pass < 100000 && !window.GetGlWindow().isExposed(); ++pass)
    platform::win::pumpMessages();
  return true;
}

// A module made, given the constants of tier i, its window created visible
// at the track window's size, and its first frame drawn once the display
// shows the window; then the module goes again.
void BM_CreateWindowToFirstFrame(benchmark::State& state) {
  plivor::SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
  for (auto _ : state) {
    plivor::CArrangerDisplayModule module;
    if (!OpenWindow(module, 1248, 672, state)) return;
    module.GetView()->Redraw();
    benchmark::DoNotOptimize(module.GetWindow().GetView().GetFrameCount());
  }
}
BENCHMARK(BM_CreateWindowToFirstFrame)->Unit(benchmark::kMillisecond);

// CPU seconds of the whole process so far: the drawing thread and the
// software GL's threads that fill the pixels.
double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Draws one frame per iteration and reports the process's CPU time a frame
// as the benchmark's time (the software GL spreads a frame's pixels over
// threads, so the wall time follows the machine's load), the frames drawn
// and the frames a second of wall time. Changed: a scene change before each
// frame, so that everything is drawn again; otherwise nothing changes
// between frames (the still layers come from their cache).
void DrawFrames(benchmark::State& state, plivor::CArrangerDisplayModule& module, bool changed) {
  quillet::IModuleView* view = module.GetView();
  plivor::CArrangerWindow& window = module.GetWindow();
  // Stopped: a playing frame adds a sleep of 1 ms before it draws.
  module.GetPlayer()->TimeIs(13.5);
  plivor::NoteSceneChange();
  for (int settle = 0; settle < 8; ++settle) {
    window.WantFrame();
    view->Redraw();
  }
  const int64_t before = window.GetView().GetFrameCount();
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    const double frameStart = ProcessCpuSeconds();
    if (changed) plivor::NoteSceneChange();
    window.WantFrame();
    view->Redraw();
    state.SetIterationTime(ProcessCpuSeconds() - frameStart);
  }
  const double cpu = ProcessCpuSeconds() - cpuStart;
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  const auto frames = static_cast<double>(window.GetView().GetFrameCount() - before);
  state.counters["frames"] = frames;
  state.counters["fps"] = seconds.count() > 0 ? frames / seconds.count() : 0.0;
  state.counters["cpu_ms_per_frame"] = frames > 0 ? cpu * 1000 / frames : 0.0;
}

const std::pair<quillet::ZVGUID, quillet::ZVGUID> kTrackKinds[] = {
    {quillet::GUID_AudioTrack, quillet::GUID_AudioClip},
    {quillet::GUID_DrumTrack, quillet::GUID_DrumClip},
    {quillet::GUID_BassTrack, quillet::GUID_BassClip},
    {quillet::GUID_HyperTrack, quillet::GUID_HyperClip},
    {quillet::GUID_ChordTrack, quillet::GUID_ChordClip},
    {quillet::GUID_AnimBackTrack, quillet::GUID_SkyboxClip},
    {quillet::GUID_AnimObjTrack, quillet::GUID_3DSClip}};

// 48 tracks of every kind; then `clips` clips spread over them (2 beats long
// every 4) and `boxes` background boxes (none: the field hidden).
void FillArranger(plivor::CArrangerDisplayModule& module, int clips, int32_t boxes) {
  std::vector<quillet::IArrangeObj*> tracks;
  for (int i = 0; i < 48; ++i) {
    tracks.push_back(module.CreateArrangeObj(kTrackKinds[i % 7].first));
    module.InsertTopObj(tracks.back(), -1);
  }
  for (int c = 0; c < clips; ++c) {
    const int track = c % 48;
    quillet::IArrangeObj* clip = module.CreateArrangeObj(kTrackKinds[track % 7].second);
    clip->SetParam(quillet::GUID_ClipColourRgb, UNIPARAM::FromInt(c % 12));
    tracks[static_cast<size_t>(track)]->InsertArrangeObj(clip, 4.0 * (c / 48), 2.0, 0.0);
  }
  plivor::CBoxesBackground& field = module.GetWindow().GetView().GetScreen().GetBoxes();
  field.CreateBoxes(boxes, field.m_boxSizes.x, field.m_boxSizes.y, field.m_boxSizes.z);
  field.m_visible = boxes > 0;
}

// One frame of the document arranger at a window size (the two arguments)
// without tracks, clips or background boxes: the floor the frames below are
// measured against.
void BM_FrameEmpty(benchmark::State& state) {
  plivor::SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
  plivor::CArrangerDisplayModule module;
  if (!OpenWindow(module, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  state))
    return;
  module.GetWindow().GetView().GetScreen().GetBoxes().m_visible = false;
  DrawFrames(state, module, true);
}
BENCHMARK(BM_FrameEmpty)
    ->Args({800, 300})
    ->Args({1280, 1024})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// One frame at a window size (the first two arguments) with 48 tracks of
// every kind, no clips and no background boxes, drawn and shown: all drawn
// again after a change (third argument 1), or a frame in which nothing
// changed (0), as while playing with the camera still.
void BM_Frame48Tracks(benchmark::State& state) {
  plivor::SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
  plivor::CArrangerDisplayModule module;
  if (!OpenWindow(module, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  state))
    return;
  FillArranger(module, 0, 0);
  DrawFrames(state, module, state.range(2) != 0);
}
BENCHMARK(BM_Frame48Tracks)
    ->Args({800, 300, 1})
    ->Args({1280, 1024, 1})
    ->Args({1280, 1024, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// One frame at 1280 x 1024 with 48 tracks and 5,000 clips while the song
// plays (the position reported a pixel further each frame) with the play
// line centred: the camera moves every frame, so the tracks are drawn each
// time over the copied backdrop.
void BM_Frame48TracksPlaying(benchmark::State& state) {
  plivor::SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
  plivor::CArrangerDisplayModule module;
  if (!OpenWindow(module, 1280, 1024, state)) return;
  FillArranger(module, 5000, 0);
  quillet::IModulePlayer* player = module.GetPlayer();
  player->TimeIs(40.0);
  player->Play(1);
  plivor::CArrangerWindow& window = module.GetWindow();
  double position = 40.0;
  const int64_t before = window.GetView().GetFrameCount();
  for (auto _ : state) {
    const double frameStart = ProcessCpuSeconds();
    position += 1.0 / 16;
    player->TimeIs(position);
    window.WantFrame();
    module.GetView()->Redraw();
    state.SetIterationTime(ProcessCpuSeconds() - frameStart);
  }
  player->Play(0);
  state.counters["frames"] = static_cast<double>(window.GetView().GetFrameCount() - before);
}
BENCHMARK(BM_Frame48TracksPlaying)->Unit(benchmark::kMillisecond)->UseManualTime();

// One frame at 1280 x 1024 with 48 tracks, the clips of the first argument
// (about 104 a track at 5,000) and the background boxes of the second, all
// drawn again. Only the clips in view are drawn, so the frame's work
// follows the visible clips, not the total; the boxes are drawn in one
// batch.
void BM_Frame48TracksClipsBoxes(benchmark::State& state) {
  plivor::SetBasePath(std::string(KORVAN_MODULES_DIR) + "/");
  plivor::CArrangerDisplayModule module;
  if (!OpenWindow(module, 1280, 1024, state)) return;
  FillArranger(module, static_cast<int>(state.range(0)), static_cast<int32_t>(state.range(1)));
  DrawFrames(state, module, true);
}
BENCHMARK(BM_Frame48TracksClipsBoxes)
    ->Args({5000, 0})
    ->Args({0, 5000})
    ->Args({5000, 1000})
    ->Args({5000, 5000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Resolving the drop of 500 selected clips moved one track down onto lanes
// that hold 500 clips of their own: the moved and copied records the
// document controller receives.
void BM_ResolveDrop500(benchmark::State& state) {
  plivor::CGLNode root;
  root.m_rect = {0.0f, 0.0f, 4000.0f, 8.0f};
  std::vector<std::unique_ptr<plivor::CDrumTrackItem>> tracks;
  for (int i = 0; i < 4; ++i) {
    tracks.push_back(std::make_unique<plivor::CDrumTrackItem>());
    tracks.back()->Create(0.0f, 2.0f * i, 4000.0f, 2.0f * i + 2, &root, -1, false);
    tracks.back()->SetOwner(tracks.back().get());
  }
  std::vector<plivor::CGLNode*> dragged;
  for (int c = 0; c < 1000; ++c) {
    auto* clip = new plivor::CDrumClipItem;
    clip->SetOwner(clip);
    plivor::CDrumTrackItem& track = *tracks[static_cast<size_t>(c % 2 == 0 ? 0 : 1)];
    track.InsertArrangeObj(plivor::CArrangeItem::Facet(clip), 4.0 * (c / 2), 2.0, 0.0);
    if (c % 2 == 0) dragged.push_back(clip);
  }
  for (auto& track : tracks) track->GetLane().Refresh();
  plivor::CArrangerDragGroup group;
  group.m_parent = &root;
  for (plivor::CGLNode* clip : dragged) clip->Select();
  size_t records = 0;
  for (auto _ : state) {
    group.m_children = dragged;
    group.StartDrag(true);
    group.SetDragOffset(1.0f, 2.0f);
    group.Drop();
    records = group.GetMoved().size() + group.GetCopied().size();
    benchmark::DoNotOptimize(records);
    for (plivor::CGLNode* clip : dragged) clip->Select();
  }
  state.counters["records"] = static_cast<double>(records);
  group.m_children.clear();
  for (auto& track : tracks) root.RemoveChild(track.get(), true);
}
BENCHMARK(BM_ResolveDrop500)->Unit(benchmark::kMillisecond);

}  // namespace
