// vandrel-cli: drives the engine library as the program does, binding its
// routines by name, from a script of calls with expectations. See Usage().
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "media/mix/MixContainer.h"
#include "samplegen/SampleFolders.h"
#include "testsupport/Files.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "vandrel-cli/ScriptCalls.h"

namespace korvan::vandrelcli {
namespace {

const char* Usage() {
  return R"(usage: vandrel-cli [--library PATH] [--modules DIR] [--manual-clock] [--trace] SCRIPT
       vandrel-cli [--library PATH] [--modules DIR] export MIX OUT.wav
The second form renders the whole song of MIX into OUT.wav (16-bit stereo,
44100 Hz) and prints how many times faster than real time that ran.
Runs SCRIPT ("-": standard input), one command a line; '#' starts a comment.
Prints the calls that no expect follows with their results, and what went
wrong; --trace prints every call and lets the libraries' messages through.
  ROUTINE ARG...  calls the engine routine of that name. Each word is read as
                  the routine's parameter: a number, a "text" (\", \\ and
                  \n inside), null, _ for an out-parameter or a text buffer
                  (whose size the routine gets without a word), count for
                  a pump hook that counts its calls. $NAME and
                  ${NAME} are taken from the environment; MODULES is the
                  module folder (--modules, else the one beside an installed
                  vandrel-cli, else the build's).
  expect VALUE... checks the last call: its result, then its out-parameters
                  in order. VALUE: a number (N~T: within T of N), a "text",
                  * (anything), unbound (the library has no such routine).
  open MIX        loads the mix file into the engine as the program does: the
                  engine block of a mix container (through a temporary
                  file), any other file as it stands; then like LoadMix.
  wait MS         lets MS milliseconds of sound time pass; with --manual-clock
                  every sound output is pulled for exactly that many frames.
  fill FRAMES WAV writes FRAMES stereo 16-bit frames into the buffer that the
                  call just before lent (AlocateEditSample, at most its
                  count): the frames of the 16-bit WAV file (one channel goes
                  to both), then silence.
Exit status: 0 all expectations met, 1 one failed, 2 the script or the
library could not be used.
)";
}

constexpr int kSampleRate = 44100;

// The folder of this program, with a trailing slash; empty when unknown.
std::string ProgramFolder() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string exe(path, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

// What an installed copy finds beside itself (the application folder's
// program folder, where the install lays the engine library, its module
// folder and the window-less arranger); otherwise the build's own file.
std::string BesideOrBuilt(const std::string& installed, const char* built) {
  std::error_code error;
  const std::string folder = ProgramFolder();
  if (!folder.empty() && std::filesystem::exists(folder + installed, error))
    return folder + installed;
  return built;
}

std::string ExpandEnvironment(const std::string& word) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '$' || i + 1 >= word.size()) {
      out += word[i];
      continue;
    }
    size_t start = i + 1;
    size_t end = start;
    if (word[start] == '{') {
      end = word.find('}', start);
      if (end == std::string::npos) {
        out += word.substr(i);
        break;
      }
      ++start;
    } else {
      while (end < word.size() &&
             (std::isalnum(static_cast<unsigned char>(word[end])) || word[end] == '_'))
        ++end;
    }
    const std::string name = word.substr(start, end - start);
    if (const char* value = std::getenv(name.c_str())) out += value;
    i = word[i + 1] == '{' ? end : end - 1;
  }
  return out;
}

// Splits a line into words; a "quoted text" is one word (quote marks
// dropped, marked by `quoted`). False when a quote is not closed.
bool SplitLine(const std::string& line, std::vector<std::string>& words,
               std::vector<bool>& quoted) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) {
          const char escaped = line[i++];
          word += escaped == 'n' ? '\n' : escaped;
        } else {
          word += c;
        }
      }
      if (!closed) return false;
      words.push_back(ExpandEnvironment(word));
      quoted.push_back(true);
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
        word += line[i++];
      words.push_back(ExpandEnvironment(word));
      quoted.push_back(false);
    }
  }
  return true;
}

struct LastCall {
  std::string routine;
  std::vector<std::string> args;
  bool unbound = false;
  std::vector<Answer> answers;  // the result, then the out-parameters
};

bool Matches(const std::string& wanted, bool quoted, const LastCall& last, size_t index,
             std::string& got) {
  if (last.unbound) {
    got = "unbound";
    return !quoted && wanted == "unbound" && index == 0;
  }
  if (index >= last.answers.size()) {
    got = "(nothing)";
    return false;
  }
  const Answer& a = last.answers[index];
  got = a.text;
  if (!quoted && wanted == "*") return true;
  if (quoted) return a.text == QuotedText(wanted);
  double n = 0;
  double tolerance = -1;
  const size_t tilde = wanted.find('~');
  if (!ReadNumber(wanted.substr(0, tilde), n)) return false;
  if (tilde != std::string::npos && !ReadNumber(wanted.substr(tilde + 1), tolerance)) return false;
  if (!a.number) return false;
  if (tolerance < 0) tolerance = 1e-9 * std::max(1.0, std::fabs(n));
  return std::fabs(*a.number - n) <= tolerance;
}

class Runner {
 public:
  Runner(void* library, bool manualClock, bool trace = false) : m_library(library), m_trace(trace) {
    if (manualClock) m_clock = std::make_unique<testsupport::ManualSoundOutputs>();
  }
  ~Runner() {
    if (!m_leaveEngine) FinishEngine();
  }

  // The engine the script leaves running stays for the process to end with:
  // it ends right after, and taking the engine down would only free memory.
  void LeaveEngineToTheProcess() { m_leaveEngine = true; }

  // 0, 1 or 2 as the exit status says.
  int Run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
      ++number;
      std::vector<std::string> words;
      std::vector<bool> quoted;
      if (!SplitLine(line, words, quoted)) return Fail(number, "a text is not closed");
      if (words.empty()) continue;
      // A call's line is its result unless an expect checks it.
      if (words[0] != "expect") ShowPending();
      m_pending.clear();
      const int status = Command(number, words, quoted);
      if (status == 2) return 2;
    }
    ShowPending();
    return m_failures > 0 ? 1 : 0;
  }

 private:
  void ShowPending() {
    std::cout << m_pending;
    m_pending.clear();
  }
  // The line of a call: at once when tracing, else kept until it is known
  // whether an expect checks it.
  void Show(const std::string& text) {
    if (m_trace)
      std::cout << text;
    else
      m_pending = text;
  }

  int Fail(int line, const std::string& why) {
    std::cerr << "vandrel-cli: line " << line << ": " << why << "\n";
    return 2;
  }

  int Command(int line, const std::vector<std::string>& words, const std::vector<bool>& quoted) {
    const std::string& verb = words[0];
    if (verb == "expect") return Expect(line, words, quoted);
    if (verb == "wait") return Wait(line, words);
    if (verb == "open") return Open(line, words);
    if (verb == "fill") return Fill(line, words);
    return Call(line, words);
  }

  int Call(int line, const std::vector<std::string>& words) {
    const RoutineEntry* entry = nullptr;
    for (const RoutineEntry& r : Routines())
      if (words[0] == r.name) entry = &r;
    if (!entry) return Fail(line, "no routine " + words[0] + " in the export table");
    std::string shown = words[0] + "(";
    for (size_t i = 1; i < words.size(); ++i) shown += (i > 1 ? ", " : "") + words[i];
    shown += ")";
    m_last = LastCall();
    m_last.routine = words[0];
    m_last.args.assign(words.begin() + 1, words.end());
    void* routine = dlsym(m_library, entry->name);
    if (!routine) {
      m_last.unbound = true;
      Show(shown + ": not in the library\n");
      return 0;
    }
    const std::vector<std::string> args(words.begin() + 1, words.end());
    CallOutcome outcome = entry->call(routine, args, m_cells);
    if (!outcome.ok) return Fail(line, words[0] + ": " + outcome.error);
    m_last.answers.push_back(outcome.result);
    std::string text = shown + " = " + outcome.result.text;
    for (const Answer& out : outcome.outs) {
      text += " " + out.text;
      m_last.answers.push_back(out);
    }
    Show(text + "\n");
    const bool ok = outcome.result.number && *outcome.result.number == 0;
    if (words[0] == "DoVandrelInit" && ok) m_engineUp = true;
    if (words[0] == "DoVandrelCleanUp" && ok) m_engineUp = false;
    return 0;
  }

  int Open(int line, const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail(line, "open takes a mix file");
    const testsupport::TempDir temp{"vandrel-cli-open"};
    const std::string block = temp / "mix4.tmp";
    const bool container = ExtractMixEngineBlock(words[1], block);
    return Call(line, {"LoadMix", container ? block : words[1]});
  }

  int Expect(int line, const std::vector<std::string>& words, const std::vector<bool>& quoted) {
    for (size_t i = 1; i < words.size(); ++i) {
      std::string got;
      if (!Matches(words[i], quoted[i], m_last, i - 1, got)) {
        std::cerr << "vandrel-cli: line " << line << ": expected " << (quoted[i] ? "\"" : "")
                  << words[i] << (quoted[i] ? "\"" : "") << ", got " << got << "\n";
        ++m_failures;
      }
    }
    return 0;
  }

  int Wait(int line, const std::vector<std::string>& words) {
    double ms = 0;
    if (words.size() != 2 || !ReadNumber(words[1], ms) || ms < 0)
      return Fail(line, "wait takes milliseconds");
    if (m_clock) {
      m_clock->Pull(static_cast<uint64_t>(std::llround(ms * kSampleRate / 1000.0)));
    } else {
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
    }
    return 0;
  }

  int Fill(int line, const std::vector<std::string>& words) {
    long long frames = 0;
    if (words.size() != 3 || !ReadInteger(words[1], frames) || frames < 0)
      return Fail(line, "fill takes a frame count and a WAV file");
    // Only into a buffer just lent, and no further than it reaches.
    long long lent = 0;
    if (m_last.routine != "AlocateEditSample" || m_last.args.empty() ||
        !ReadInteger(m_last.args[0], lent) || m_last.answers.size() < 2 ||
        m_last.answers[0].number != 0.0 || !m_last.answers[1].number ||
        *m_last.answers[1].number == 0)
      return Fail(line, "the last call lent no buffer");
    if (frames > lent) return Fail(line, "fill goes past the lent buffer");
    const testsupport::WaveData wave = testsupport::ReadWaveBytes(testsupport::ReadFile(words[2]));
    if (wave.channels != 1 && wave.channels != 2)
      return Fail(line, "cannot read " + words[2] + " as a 16-bit WAV file");
    auto* buffer =
        reinterpret_cast<int16_t*>(static_cast<std::uintptr_t>(*m_last.answers[1].number));
    const auto count = static_cast<size_t>(frames);
    for (size_t i = 0; i < count; ++i) {
      for (size_t c = 0; c < 2; ++c) {
        const size_t at = i * wave.channels + (wave.channels == 2 ? c : 0);
        buffer[2 * i + c] = i < wave.Frames() ? wave.samples[at] : int16_t{0};
      }
    }
    return 0;
  }

  // An engine the script left running is cleaned up before the sound
  // outputs and the process go.
  void FinishEngine() {
    if (!m_engineUp) return;
    if (auto cleanUp =
            reinterpret_cast<decltype(&::DoVandrelCleanUp)>(dlsym(m_library, "DoVandrelCleanUp")))
      cleanUp();
    m_engineUp = false;
  }

  void* m_library;
  bool m_trace = false;
  std::string m_pending;  // the last call's line, not shown yet
  std::unique_ptr<testsupport::ManualSoundOutputs> m_clock;
  Cells m_cells;
  LastCall m_last;
  int m_failures = 0;
  bool m_engineUp = false;
  bool m_leaveEngine = false;
};

// A text as a quoted script word.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The calls that give the bundled sample folders their block types as the
// program does, when the mix lies in the Mix folder of an application folder
// that holds them (APP/Mix/x.mix and APP/Prog/Samples).
std::string SampleFolderCalls(const std::string& mix) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path samples =
      fs::absolute(mix, error).parent_path().parent_path() / "Prog" / "Samples";
  if (error || !fs::is_directory(samples, error)) return std::string();
  std::string calls;
  for (const samplegen::SampleFolder& f : samplegen::kSampleFolders)
    calls += "SetPathForBlockType " + Quoted((samples / f.name).string() + "/") + " " +
             std::to_string(f.blockType) + "\nexpect 0\n";
  return calls;
}

// Opens the mix as the program does and exports it; prints the speed. The
// export shows nothing: beside the engine module of the module folder it
// loads the arranger module that keeps the song without a window, so no
// display module and no window system are loaded. The engine is left
// running: the caller ends the process at once (the WAV file is complete and
// on disk once the export has answered).
int ExportMix(void* library, const std::string& mix, const std::string& wav) {
#ifdef VANDREL_CLI_HEADLESS_ARRANGER
  testsupport::TempDir headless("vandrel-cli-export");
  const std::string modules = std::getenv("MODULES") ? std::getenv("MODULES") : "";
  std::error_code error;
  std::filesystem::create_symlink(modules + "/Audio.so", headless / "Audio.so", error);
  if (!error)
    std::filesystem::create_symlink(
        BesideOrBuilt(VANDREL_CLI_INSTALLED_HEADLESS, VANDREL_CLI_HEADLESS_ARRANGER),
        headless / "Plivor.so", error);
  if (error) {
    std::cerr << "vandrel-cli: cannot lay out the export's modules: " << error.message() << "\n";
    return 2;
  }
  setenv("MODULES", headless.Path().c_str(), 1);
#endif
  std::istringstream script(
      "DoVandrelInit \"$MODULES\" \"ArrangerConstants.txt\" \"\" 0 0 800 600 2.3333333333333335 "
      "48 1 1 1\nexpect 0\n" +
      SampleFolderCalls(mix) + "open " + Quoted(mix) + "\nexpect 0\nExportAudioMix " + Quoted(wav) +
      "\nexpect 0\n");
  const auto start = std::chrono::steady_clock::now();
  Runner runner(library, false);
  runner.LeaveEngineToTheProcess();
  const int status = runner.Run(script);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (status != 0) {
    std::cerr << "vandrel-cli: the export of " << mix << " failed\n";
    return status;
  }
  std::ifstream out(wav, std::ios::binary | std::ios::ate);
  const auto bytes = static_cast<double>(out ? static_cast<long long>(out.tellg()) : 0);
  const double seconds = bytes > 44 ? (bytes - 44) / (4.0 * kSampleRate) : 0.0;
  std::printf("exported %.2f s of sound in %.3f s: %.1f x real time\n", seconds, took,
              took > 0.0 ? seconds / took : 0.0);
  return 0;
}

}  // namespace
}  // namespace korvan::vandrelcli

int main(int argc, char** argv) {
  using namespace korvan::vandrelcli;
  std::string library = BesideOrBuilt(VANDREL_CLI_INSTALLED_LIBRARY, VANDREL_CLI_LIBRARY);
  std::string modules;
  std::string scriptPath;
  bool manualClock = false;
  bool trace = false;
  std::vector<std::string> exportArgs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--library" && i + 1 < argc) {
      library = argv[++i];
    } else if (arg == "--modules" && i + 1 < argc) {
      modules = argv[++i];
    } else if (arg == "export" && scriptPath.empty() && i + 2 == argc - 1) {
      exportArgs = {argv[i + 1], argv[i + 2]};
      i += 2;
    } else if (arg == "--manual-clock") {
      manualClock = true;
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << Usage();
      return 0;
    } else if (scriptPath.empty() && (arg == "-" || arg[0] != '-')) {
      scriptPath = arg;
    } else {
      std::cerr << Usage();
      return 2;
    }
  }
  if (scriptPath.empty() && exportArgs.empty()) {
    std::cerr << Usage();
    return 2;
  }
  // The windowing library's warnings about what its offscreen platform cannot
  // do (raise, reparent) say nothing about the engine.
  if (!trace) setenv("QT_LOGGING_RULES", "default.warning=false", 0);
  if (!modules.empty()) {
    setenv("MODULES", modules.c_str(), 1);
  } else if (!std::getenv("MODULES")) {
    setenv("MODULES", BesideOrBuilt(VANDREL_CLI_INSTALLED_MODULES, VANDREL_CLI_MODULES).c_str(), 1);
  }

  if (!exportArgs.empty()) {
    // An export is one short process: blocks up to 32 MB come from the heap
    // and stay with it until the end, rather than each being mapped and
    // unmapped (an unmap flushes the address translations of every CPU the
    // process ran on).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // Bound lazily: an export calls a handful of the library's routines, and
    // binding every reference of the library and those it links up front
    // costs more than the rest of its loading.
    void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
      std::cerr << "vandrel-cli: cannot load " << library << ": " << dlerror() << "\n";
      return 2;
    }
    const int status = ExportMix(handle, exportArgs[0], exportArgs[1]);
    // Ended here, with the engine still up: no teardown of the song and the
    // engine, no destructors of the libraries' statics (the engine's state
    // is left to the process by design). Its temporary folders are gone.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  std::ifstream file;
  std::istream* script = &std::cin;
  if (scriptPath != "-") {
    file.open(scriptPath);
    if (!file) {
      std::cerr << "vandrel-cli: cannot read " << scriptPath << "\n";
      return 2;
    }
    script = &file;
  }
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::cerr << "vandrel-cli: cannot load " << library << ": " << dlerror() << "\n";
    return 2;
  }
  Runner runner(handle, manualClock, trace);
  return runner.Run(*script);
}
