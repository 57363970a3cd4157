// The program as it runs: start-up to the first main-loop pass with the
// skin's caches and picture block written by a first start (the real skin
// engine, engine library, modules and null sound), told apart into its
// designed pauses and its work, then the main loop idle and while the song
// plays through the engine (passes, arranger frames and the process's CPU
// time a second), then shutdown. One run; the times are the counters. Needs an X server:
// xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bin/program_bench
// KORVAN_BENCH_PROGRAM_DIR names another application folder to copy (the
// program of another build, for a comparison in one run);
// KORVAN_BENCH_PLAY_SECONDS how long the song plays (2 s; past about 10 s the
// play line stands centred and the arranger scrolls with it every frame).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/Reporter.h"
#include "gfx/GuiApp.h"
#include "shell/loop/EngineFollow.h"
#include "shell/seams/ProgramMachine.h"
#include "shell/startup/Program.h"
#include "shell/startup/ShellState.h"
#include "skin/EngineSeam.h"
#include "testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The program folder, copied from the build's application folder.
class ProgramCopy {
 public:
  ProgramCopy() : m_temp("program-bench"), m_root(m_temp.Path()) {
    fs::create_directories(m_root / "Prog");
    const char* other = std::getenv("KORVAN_BENCH_PROGRAM_DIR");
    fs::copy(other != nullptr && *other != '\0' ? other : KORVAN_PROGRAM_DIR,
             m_root / "Prog" / "Main", fs::copy_options::recursive);
  }
  std::string Folder() const { return (m_root / "Prog" / "Main").string() + "/"; }
  std::string FrameCounter() const { return (m_root / "frames.txt").string(); }

 private:
  testsupport::TempDir m_temp;  // removed with the copy
  fs::path m_root;
};

// The machine of the program, in the program copy.
class BenchMachine : public korvan::ProgramMachine {
 public:
  explicit BenchMachine(std::string folder) : m_folder(std::move(folder)) {}
  std::string ApplicationPath() override { return m_folder; }
  bool OtherInstanceRuns() override { return false; }
  // The shell's own pauses are counted with the skin engine's.
  void Sleep(int32_t milliseconds) override {
    const Clock::time_point start = Clock::now();
    korvan::ProgramMachine::Sleep(milliseconds);
    s_slept += Seconds(Clock::now() - start);
  }
  // Seconds slept on purpose so far: the shell's pauses and the skin engine's.
  static double Slept() {
    return s_slept + static_cast<double>(korvan::EngineSeam::SleptMilliseconds()) / 1000.0;
  }

 private:
  static inline double s_slept = 0;
  std::string m_folder;
};

// The jobs of the program, with the phases of the measurement in the pacing
// job: the start's own settling (the first frames, the quick tip's look),
// idle, then playing, then the end.
class BenchJobs : public korvan::EngineJobs {
 public:
  static constexpr double kSettleSeconds = 2.0;
  static constexpr double kPhaseSeconds = 2.0;
  static double PlaySeconds() {
    const char* text = std::getenv("KORVAN_BENCH_PLAY_SECONDS");
    const double seconds = text != nullptr ? std::atof(text) : 0.0;
    return seconds > 0 ? seconds : kPhaseSeconds;
  }

  explicit BenchJobs(std::string frameCounter) : m_frameCounter(std::move(frameCounter)) {}

  Clock::time_point firstPass;
  double sleptAtFirstPass = 0;
  Clock::time_point ended;
  int idlePasses = 0, playingPasses = 0;
  double idleCpu = 0, playingCpu = 0;
  long idleFrames = 0, playingFrames = 0;

  void UpdatePlayPosition() override {
    const Clock::time_point now = Clock::now();
    if (m_phase == 0) {
      firstPass = now;
      sleptAtFirstPass = BenchMachine::Slept();
      m_phase = -1;
      m_phaseStart = now;
    } else if (m_phase == -1) {
      if (Seconds(now - m_phaseStart) >= kSettleSeconds) Begin(1, now);
    } else if (Seconds(now - m_phaseStart) >= (m_phase == 2 ? PlaySeconds() : kPhaseSeconds)) {
      const double cpu = CpuSeconds() - m_cpuStart;
      const long frames = Frames() - m_framesStart;
      if (m_phase == 1) {
        idleCpu = cpu;
        idleFrames = frames;
        // The song plays through the engine, as the PLAY button starts it.
        if (korvan::UniMatrix::bridge) korvan::UniMatrix::bridge->R_MainPlay(1);
        korvan::UniMatrix::modules.arranger->isPlaying = true;
        Begin(2, now);
      } else if (m_phase == 2) {
        playingCpu = cpu;
        playingFrames = frames;
        if (korvan::UniMatrix::bridge) korvan::UniMatrix::bridge->R_MainPlay(0);
        korvan::UniMatrix::modules.arranger->isPlaying = false;
        korvan::UniMatrix::endProgram = true;
        ended = now;
        m_phase = 3;
      }
    }
    if (m_phase == 1) ++idlePasses;
    if (m_phase == 2) ++playingPasses;
    EngineJobs::UpdatePlayPosition();
  }

 private:
  void Begin(int phase, Clock::time_point now) {
    m_phase = phase;
    m_phaseStart = now;
    m_cpuStart = CpuSeconds();
    m_framesStart = Frames();
  }
  // Arranger frames drawn so far, as the display module counts them.
  long Frames() const {
    std::ifstream in(m_frameCounter);
    long frames = 0;
    in >> frames;
    return frames;
  }
  std::string m_frameCounter;
  long m_framesStart = 0;
  int m_phase = 0;
  Clock::time_point m_phaseStart;
  double m_cpuStart = 0;
};

// The jobs of a start that ends at its first main-loop pass: the first start,
// which writes what a start leaves for the next (the skin's picture block).
class FirstStartJobs : public korvan::EngineJobs {
 public:
  void UpdatePlayPosition() override {
    korvan::UniMatrix::endProgram = true;
    EngineJobs::UpdatePlayPosition();
  }
};

class QuietReporter : public korvan::Reporter {
 public:
  void ShowMessage(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
};

void BM_ProgramRun(benchmark::State& state) {
  using namespace korvan;
  ::setenv("KORVAN_AUDIO", "null", 1);
  ProgramCopy copy;
  // The program's first start, in a process of its own (the program runs once
  // a process): it writes what a start leaves for the next, the skin's
  // picture block among it.
  if (const pid_t first = ::fork(); first == 0) {
    platform::gfx::ensureGuiApplication();
    QuietReporter reporter;
    InstallReporter(&reporter);
    BenchMachine machine(copy.Folder());
    FirstStartJobs jobs;
    ProgramParts parts(machine, jobs);
    UniMatrix::Main();
    ::_exit(0);
  } else if (first > 0) {
    int status = 0;
    ::waitpid(first, &status, 0);
  }
  platform::gfx::ensureGuiApplication();
  QuietReporter reporter;
  InstallReporter(&reporter);
  {  // The skin's caches written, as after the first start.
    RQAppMaster2 warm;
    warm.SetFlags("Nointro");
    warm.init("Zorvo_AM.ini", "Korvan", copy.Folder(), "", true, "", false, 0);
  }
  ::setenv("KORVAN_FRAME_COUNT_FILE", copy.FrameCounter().c_str(), 1);
  for (auto _ : state) {
    BenchMachine machine(copy.Folder());
    BenchJobs jobs(copy.FrameCounter());
    ProgramParts parts(machine, jobs);
    const double sleptBefore = BenchMachine::Slept();
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(UniMatrix::Main());
    const Clock::time_point done = Clock::now();

    const double phase = BenchJobs::kPhaseSeconds;
    const double startSeconds = Seconds(jobs.firstPass - start);
    const double paused = jobs.sleptAtFirstPass - sleptBefore;
    state.counters["start_to_first_pass_ms"] = startSeconds * 1000;
    // The start apart: its designed pauses (the intro's showing and the short
    // pauses between its steps) and the work.
    state.counters["start_pauses_ms"] = paused * 1000;
    state.counters["start_work_ms"] = (startSeconds - paused) * 1000;
    state.counters["idle_passes_per_s"] = jobs.idlePasses / phase;
    state.counters["idle_cpu_percent"] = jobs.idleCpu / phase * 100;
    state.counters["idle_frames_per_s"] = jobs.idleFrames / phase;
    const double playing = BenchJobs::PlaySeconds();
    state.counters["playing_frames_per_s"] = jobs.playingFrames / playing;
    state.counters["playing_passes_per_s"] = jobs.playingPasses / playing;
    state.counters["playing_cpu_percent"] = jobs.playingCpu / playing * 100;
    state.counters["shutdown_ms"] = Seconds(done - jobs.ended) * 1000;
  }
  InstallReporter(nullptr);
}
BENCHMARK(BM_ProgramRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
