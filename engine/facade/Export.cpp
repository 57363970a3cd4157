// Exports through the media graphs: the mix compressed into the container
// its file names, a video muxed with the mix, the 3D view rendered frame by
// frame into a video, encoder settings, and a generator's clip written to a
// file.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "arrangement/RoutineGuard.h"
#include "facade/Export.h"
#include "facade/FacadeState.h"
#include "facade/MediaGraphs.h"
#include "input/KeyState.h"
#include "interfaces/ExportReport.h"
#include "interfaces/PixelFrame.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvClock.h"
#include "zvac/ZvLibrary.h"

namespace vandrel {

namespace {

const MediaGraphRoutines* s_testRoutines = nullptr;

// The library bound from the module folder of the current start-up.
struct BoundMediaGraphs {
  explicit BoundMediaGraphs(std::string path) : library(std::move(path)) {}
  bool Bind() {
    bool all = true;
    const auto get = [&](auto& slot, const char* name) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library.Lookup(name));
      all = all && slot != nullptr;
    };
    get(routines.InitManager, "InitManager");
    get(routines.LoadZorvoSourceFilter, "LoadZorvoSourceFilter");
    get(routines.SetZorvoSourceFilterProp, "SetZorvoSourceFilterProp");
    get(routines.SetExportFileName, "SetExportFileName");
    get(routines.BuildGraphBase, "BuildGraphBase");
    get(routines.BuildExportGraph, "BuildExportGraph");
    get(routines.GraphRun, "GraphRun");
    get(routines.CheckForBuffer, "CheckForBuffer");
    get(routines.PushBuffer, "PushBuffer");
    get(routines.GetAudioExportStatus, "GetAudioExportStatus");
    get(routines.GetMuxExportStatus, "GetMuxExportStatus");
    get(routines.GraphStop, "GraphStop");
    get(routines.GraphInterleaveRun, "GraphInterleaveRun");
    get(routines.GraphInterleaveStop, "GraphInterleaveStop");
    get(routines.Unload, "Unload");
    get(routines.DisplayFilterPropertyPage, "DisplayFilterPropertyPage");
    get(routines.SetVideoCompressor, "FGMSetVideoCompressor");
    get(routines.SetAudioCompressor, "FGMSetAudioCompressor");
    get(routines.SetAudioFileName, "FGMSetAudioFileName");
    get(routines.BuildGraphForInterleaving, "FGMBuildGraphForInterleaving");
    return all;
  }
  zvac::BoundLibrary library;
  MediaGraphRoutines routines{};
  bool complete = false;
};

void RemoveFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// CancelExport was called during the mix render or live 3D export that runs.
bool s_cancelRender = false;

// The engine's report after each chunk of a mix render: the pump hook hears
// each new percent (so the program's windows stay alive and its progress
// moves), and the render goes on unless CancelExport was called meanwhile.
struct RenderProgress {
  int32_t shown = -1;
  bool stopped = false;

  static int32_t ChunkDone(void* context, double fraction) {
    auto& self = *static_cast<RenderProgress*>(context);
    const int32_t percent = std::clamp(static_cast<int32_t>(fraction * 100.0), 0, 100);
    if (percent != self.shown) {
      self.shown = percent;
      if (VandrelEventPumpHook hook = Facade().pumpHook) hook(percent);
    }
    self.stopped = s_cancelRender;
    return self.stopped ? 0 : 1;
  }
};

}  // namespace

const MediaGraphRoutines* MediaGraphs() {
  if (s_testRoutines) return s_testRoutines;
  static std::unique_ptr<BoundMediaGraphs> bound;
  const std::string path = Facade().moduleFolder + "/ZvFGM.so";
  if (!bound || bound->library.Path() != path) {
    bound = std::make_unique<BoundMediaGraphs>(path);
    bound->complete = bound->Bind();
    if (!bound->complete) ReportFailure("The media graph library ZvFGM.so cannot be bound");
  }
  return bound->complete ? &bound->routines : nullptr;
}

void SetMediaGraphsForTest(const MediaGraphRoutines* routines) { s_testRoutines = routines; }

MediaGraph::MediaGraph(const MediaGraphRoutines& routines) : m_r(routines) {}

MediaGraph::~MediaGraph() {
  if (m_running) m_r.GraphStop(&m_manager);
  if (m_initialised) m_r.Unload(&m_manager);
  if (m_targetOpened && !m_done && !m_existed) RemoveFile(m_target);
}

bool MediaGraph::Init() { return m_initialised = m_r.InitManager(&m_manager) != 0; }

void MediaGraph::WillWrite(const std::string& target) {
  m_target = target;
  std::error_code ignored;
  m_existed = std::filesystem::exists(target, ignored);
}

bool MediaGraph::Opened(bool ok) {
  m_targetOpened = ok;
  return ok;
}

bool MediaGraph::Run(bool interleave) {
  m_running = (interleave ? m_r.GraphInterleaveRun(&m_manager) : m_r.GraphRun(&m_manager)) != 0;
  return m_running;
}

bool MediaGraph::Stop(bool interleave) {
  m_running = false;
  return (interleave ? m_r.GraphInterleaveStop(&m_manager) : m_r.GraphStop(&m_manager)) != 0;
}

// Polls every 10 ms, showing the progress through the event-pump hook, until
// 100; false when a query fails or the progress stands still for 10 s.
bool MediaGraph::WaitForEnd(int32_t (*status)(CFGManager*, int32_t*)) {
  int32_t last = -1;
  uint32_t since = zvac::TimeGetTime();
  for (;;) {
    int32_t progress = 0;
    if (!status(&m_manager, &progress)) return false;
    if (progress >= 100) return true;
    const uint32_t now = zvac::TimeGetTime();
    if (progress != last) {
      last = progress;
      since = now;
    } else if (zvac::ClockDiff(now, since) >= kStandstillMs) {
      ReportFailure("The export stood still for 10 s and was ended");
      return false;
    }
    if (VandrelEventPumpHook hook = Facade().pumpHook) hook(progress);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool RenderMix(const std::string& file, bool reported) {
  Target().Play(0);
  quillet::IModulePlayer& player = *Facade().enginePlayer;
  player.SetParam(quillet::GUID_EngineExportFile, quillet::UNIPARAM::FromText(file.c_str()));
  if (!reported) {
    Target().Export(nullptr, nullptr);
    return true;
  }
  s_cancelRender = false;
  RenderProgress progress;
  quillet::ExportReport report{&RenderProgress::ChunkDone, &progress};
  // The player keeps the report's address: taken back however the render ends.
  struct Reported {
    quillet::IModulePlayer& player;
    ~Reported() {
      player.SetParam(quillet::GUID_EngineExportReport, quillet::UNIPARAM::FromAddress(nullptr));
    }
  } takenBack{player};
  player.SetParam(quillet::GUID_EngineExportReport, quillet::UNIPARAM::FromAddress(&report));
  Target().Export(nullptr, nullptr);
  s_cancelRender = false;
  return !progress.stopped;
}

bool EngineUp() { return IsReady() && Facade().enginePlayer && Facade().engineModule; }

}  // namespace vandrel

using namespace vandrel;

int32_t CompressedAudioExport(const char* file, const char* compressor) {
  if (!EngineUp() || !file || !*file) return 1;
  const MediaGraphRoutines* r = MediaGraphs();
  if (!r) return 1;
  return Guarded<int32_t>(1, [&] {
    const std::string target = FromFlat(file);
    const std::string temp = target + ".tmp";
    struct TempFile {
      std::string path;
      ~TempFile() { RemoveFile(path); }
    } tempFile{temp};
    RenderMix(temp);

    MediaGraph graph(*r);
    CFGManager* m = graph.Manager();
    const std::string codec = FromFlat(compressor);
    if (!graph.Init() || !r->SetExportFileName(m, target.c_str()) ||
        !r->SetAudioFileName(m, temp.c_str()) || !r->BuildGraphBase(m, 0) ||
        !r->SetAudioCompressor(m, codec.c_str(), ""))
      return 1;
    graph.WillWrite(target);
    if (!graph.Opened(r->BuildExportGraph(m) != 0)) return 1;
    if (!graph.Run(false) || !graph.WaitForEnd(r->GetAudioExportStatus) || !graph.Stop(false))
      return 1;
    graph.Done();
    return 0;
  });
}

int32_t ExportInterleaved(const char* file, const char* videoFile) {
  if (!EngineUp() || !file || !*file) return 1;
  const MediaGraphRoutines* r = MediaGraphs();
  if (!r) return 1;
  return Guarded<int32_t>(1, [&] {
    const std::string target = FromFlat(file);
    const std::string temp = target + ".tmp";
    // The rendered mix stays beside the target.
    RenderMix(temp);
    MediaGraph graph(*r);
    char text[256] = {};
    if (!graph.Init()) return 1;
    const std::string video = FromFlat(videoFile);
    graph.WillWrite(target);
    if (!graph.Opened(r->BuildGraphForInterleaving(graph.Manager(), temp.c_str(), video.c_str(),
                                                   target.c_str(), text, "") != 0)) {
      if (text[0]) ReportFailure(text);
      return 1;
    }
    if (!graph.Run(true) || !graph.WaitForEnd(r->GetMuxExportStatus) || !graph.Stop(true)) return 1;
    graph.Done();
    return 0;
  });
}

int32_t CancelExport() {
  if (!IsReady()) return -1;
  s_cancelRender = true;
  return 0;
}

// Encoder settings pages have no counterpart here: the graph is built and
// asked all the same, nothing is shown.
int32_t ShowFilterPropertyPage(int32_t window, int32_t kind, const char* codec) {
  if (!IsReady()) return -1;
  const MediaGraphRoutines* r = MediaGraphs();
  if (!r) return -1;
  return Guarded<int32_t>(-1, [&] {
    MediaGraph graph(*r);
    const std::string name = FromFlat(codec);
    if (!graph.Init() || !r->LoadZorvoSourceFilter(graph.Manager()) ||
        !r->SetVideoCompressor(graph.Manager(), name.c_str(), ""))
      return -1;
    r->DisplayFilterPropertyPage(graph.Manager(), window, kind);
    return 0;
  });
}

// A generator's track writes its clip at position; an audio track does nothing.
int32_t ExportClip(const char* file, int32_t track, double position) {
  if (!EngineUp()) return -1;
  return Guarded<int32_t>(-1, [&] {
    Target().Play(0);
    if (track < 0 || track >= Facade().audioTrackCount + 3) return -1;
    if (MixGenerator* g = GeneratorForTrackNumber(track))
      g->Track().ExportClip(FromFlat(file), position);
    return 0;
  });
}

namespace {

// The players that follow the export frame by frame: the main arranger's
// and the 3D animator's.
std::vector<quillet::IModulePlayer*> FramePlayers() {
  std::vector<quillet::IModulePlayer*> players;
  for (quillet::IModulePlayer* p : {Facade().mainArrangerPlayer, Facade().animatorPlayer})
    if (p) players.push_back(p);
  return players;
}

// Escape held: two queries in a row report it.
bool EscapeHeld() { return platform::IsEscapeKeyDown() && platform::IsEscapeKeyDown(); }

}  // namespace

// Renders the 3D view frame by frame from start to end (beats) into a video:
// one frame per 1/fps s of song. 0 done or ended early with Escape or
// CancelExport (the file is complete), 3 when nothing can be written or the
// graph fails.
int32_t DoLive3DExport(int32_t width, int32_t height, const char* file, double start, double end,
                       int32_t framesPerSecond, const char* codec) {
  if (!EngineUp() || !file || !*file) return 3;
  if (width <= 0 || height <= 0 || framesPerSecond <= 0 || width > 16384 || height > 16384)
    return 3;
  const MediaGraphRoutines* r = MediaGraphs();
  if (!r) return 3;
  return Guarded<int32_t>(3, [&] {
    FacadeState& f = Facade();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    quillet::PixelFrame frame{pixels.data(), width, height};
    Target().Play(0);
    if (start < 0.0) start = 0.0;
    if (end < 0.0) {
      // The song's length without the hidden clips past its end.
      end = f.engineModule->GetLength();
      if (f.animator) end = std::max(end, f.animator->GetLength());
    }

    MediaGraph graph(*r);
    CFGManager* m = graph.Manager();
    const std::string target = FromFlat(file);
    const std::string compressor = FromFlat(codec);
    if (!graph.Init() || !r->LoadZorvoSourceFilter(m)) return 3;
    r->SetZorvoSourceFilterProp(m, width, height, framesPerSecond, 3, compressor.empty() ? 1 : 0);
    if (!r->SetExportFileName(m, target.c_str()) || !r->BuildGraphBase(m, 1) ||
        !r->SetVideoCompressor(m, compressor.c_str(), ""))
      return 3;
    graph.WillWrite(target);
    if (!graph.Opened(r->BuildExportGraph(m) != 0) || !graph.Run(false)) return 3;

    // A tempo not above 0 (none set yet) takes the beat rate.
    double tempo = f.document->GetTempo();
    if (!(tempo > 0.0)) tempo = f.beatRate / 60.0;
    const double step = tempo / framesPerSecond;

    // The view renders into the frame until the export ends, however it ends;
    // then the arranger and the animation show the transport's place again,
    // not the song's end where the render left them.
    struct ViewFrame {
      IModuleView* view;
      double transport;
      ~ViewFrame() {
        if (view) view->SetParam(quillet::GUID_Pixels, quillet::UNIPARAM::FromAddress(nullptr));
        for (quillet::IModulePlayer* p : FramePlayers()) p->Play(0);
        if (Facade().document) Facade().document->Seek(transport, quillet::MM_START);
      }
    } viewFrame{f.animatorView, f.enginePlayer ? f.enginePlayer->GetPosition() : 0.0};
    if (f.animatorView)
      f.animatorView->SetParam(quillet::GUID_Pixels, quillet::UNIPARAM::FromAddress(&frame));
    const std::vector<quillet::IModulePlayer*> players = FramePlayers();
    for (quillet::IModulePlayer* p : players) {
      p->Play(0);
      p->Seek(start, quillet::MM_START);
    }
    for (quillet::IModulePlayer* p : players) p->Play(1);

    s_cancelRender = false;
    for (double t = start; t <= end; t += step) {
      for (quillet::IModulePlayer* p : players) p->TimeIs(t);
      if (f.mainArrangerView) f.mainArrangerView->Redraw();
      if (f.animatorView) f.animatorView->Redraw();
      const uint32_t waitFrom = zvac::TimeGetTime();
      while (!r->CheckForBuffer(m)) {
        if (zvac::ClockDiff(zvac::TimeGetTime(), waitFrom) >= MediaGraph::kStandstillMs) {
          ReportFailure("The video export took no frame for 10 s and was ended");
          return 3;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
      }
      if (!r->PushBuffer(m, pixels.data())) return 3;
      if (VandrelEventPumpHook hook = f.pumpHook)
        hook(end > start ? static_cast<int32_t>(100.0 * (t - start) / (end - start)) : 100);
      if (s_cancelRender || EscapeHeld()) break;
    }
    s_cancelRender = false;
    if (!graph.Stop(false)) return 3;
    graph.Done();
    return 0;
  });
}
