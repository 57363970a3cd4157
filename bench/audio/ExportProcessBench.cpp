// The demo song's export as a whole process: `vandrel-cli export` of the
// application folder's Mix/start.mix started, run and ended, as a person runs
// it (the engine library and its modules loaded, the song opened, the WAV
// written and synced, the process ended).
//   BM_DemoExportProcess: wall time of one process; "realtime" is the
//     multiple of real time the whole process runs at (goal: 100), "cpu_ms"
//     the CPU time (user and system) the process took.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"

extern char** environ;

namespace {

struct Run {
  bool ok = false;
  double wallSeconds = 0.0;
  double cpuSeconds = 0.0;
};

// Runs the command with KORVAN_AUDIO=null added to this environment; ok when
// it exits with 0.
Run RunProcess(const std::vector<std::string>& args) {
  std::vector<std::string> env{"KORVAN_AUDIO=null"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("KORVAN_AUDIO=", 0) != 0) env.emplace_back(*e);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

void BM_DemoExportProcess(benchmark::State& state) {
  const testsupport::TempDir dir{"export-process-bench"};
  const std::string mix = std::string(KORVAN_APP_DIR) + "/Mix/start.mix";
  const std::string wav = dir / "demo.wav";
  double wall = 0.0;
  double cpu = 0.0;
  for (auto _ : state) {
    const Run run = RunProcess({VANDREL_CLI_PATH, "export", mix, wav});
    if (!run.ok) {
      state.SkipWithError("vandrel-cli export failed");
      return;
    }
    state.SetIterationTime(run.wallSeconds);
    wall += run.wallSeconds;
    cpu += run.cpuSeconds;
  }
  std::error_code error;
  const auto bytes = std::filesystem::file_size(wav, error);
  if (error || bytes <= 44) {
    state.SkipWithError("the export wrote no sound");
    return;
  }
  const double seconds = static_cast<double>(bytes - 44) / (4.0 * 44100.0);
  const auto runs = static_cast<double>(state.iterations());
  state.counters["realtime"] = seconds * runs / wall;
  state.counters["cpu_ms"] = 1000.0 * cpu / runs;
}
BENCHMARK(BM_DemoExportProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
