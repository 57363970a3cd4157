// Start-up read of a skin database as the skin engine makes it, from the XML
// description (including the writing of the caches that follows, as at the
// first start after a skin changed) and from the caches; excludes copying
// and making the skin. Argument: how often every scene of the default skin is
// repeated under new scene and element names (1: the default skin itself;
// 40: some three thousand entries, the size of a full product skin).
// Counters: entries (elements) read, bytes of heap in use at the peak of one
// read, and the XML documents loaded per read (each file once).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "skindb/RQDataBaseMaster.h"

namespace {

// Heap bytes in use and their peak, counted by the global allocation functions.
std::atomic<std::int64_t> inUse{0};
std::atomic<std::int64_t> peak{0};

void* Allocate(std::size_t size) {
  void* p = std::malloc(size + sizeof(std::max_align_t));
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = size;
  const std::int64_t now =
      inUse.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
  std::int64_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return static_cast<char*>(p) + sizeof(std::max_align_t);
}

void Release(void* p) {
  if (p == nullptr) return;
  char* block = static_cast<char*>(p) - sizeof(std::max_align_t);
  inUse.fetch_sub(static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block)));
  std::free(block);
}

std::string ProgramDir() {
  const char* env = std::getenv("KORVAN_PROGRAM_DIR");
  return env != nullptr ? env : KORVAN_PROGRAM_DIR;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The element names a scene file defines: the tags one level inside its
// sections (BITMAP, BUTTON, ...), the section defaults excepted.
std::set<std::string> ElementNames(const std::string& scene) {
  std::set<std::string> names;
  std::vector<std::string> open;
  static const std::regex tag(R"(<(/?)([A-Za-z_][A-Za-z0-9_]*)[^>]*?(/?)>)");
  for (std::sregex_iterator it(scene.begin(), scene.end(), tag), end; it != end; ++it) {
    const std::string name = (*it)[2];
    if ((*it)[1] == "/") {
      if (!open.empty()) open.pop_back();
      continue;
    }
    if (open.size() == 2 && open[1] != "DEFAULT" && name != "DEFAULT") names.insert(name);
    if ((*it)[3] != "/") open.push_back(name);
  }
  return names;
}

// Every defining tag and every attribute value equal to one of the names
// gets the suffix.
std::string Renamed(std::string text, const std::set<std::string>& names,
                    const std::string& suffix) {
  for (const std::string& name : names) {
    const std::regex uses("(<|</|=\")" + name + "(?=[\\s>/\"])");
    text = std::regex_replace(text, uses, "$1" + name + suffix);
  }
  return text;
}

// A private copy of the generated skin, removed at exit. With repeat n > 1
// each scene of the skin's tier files is there n times: the copies are new
// scene files whose elements carry a suffix ("_2", "_3", ...).
class SkinCopy {
 public:
  explicit SkinCopy(int repeat = 1) {
    namespace fs = std::filesystem;
    m_dir = fs::temp_directory_path() /
            ("skindb-bench-" + std::to_string(::getpid()) + "-" + std::to_string(repeat));
    fs::create_directories(m_dir);
    fs::copy_file(ProgramDir() + "/Zorvo_AM.ini", m_dir / "Zorvo_AM.ini",
                  fs::copy_options::overwrite_existing);
    for (const char* folder : {"/skin", "/db"}) {
      fs::copy(ProgramDir() + folder, m_dir / (folder + 1),
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    if (repeat > 1) Repeat(repeat);
  }
  ~SkinCopy() {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  std::string Path() const { return m_dir.string() + "/"; }
  void RemoveCaches() const {
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_dir)) {
      if (e.path().extension() == ".raw") std::filesystem::remove(e.path());
    }
  }

 private:
  void Repeat(int repeat) {
    namespace fs = std::filesystem;
    const fs::path xml = m_dir / "skin" / "xml";
    // One scene block of a tier file: <NAME PATH="skin\xml\file.xml"> ... </NAME>.
    static const std::regex sceneBlock(
        R"(<([A-Za-z_][A-Za-z0-9_]*) PATH="skin\\xml\\([^"]+)\.xml">[\s\S]*?</\1>)");
    for (const auto& entry : fs::directory_iterator(xml)) {
      const std::string file = entry.path().filename().string();
      if (file.rfind("korvan", 0) != 0 || entry.path().extension() != ".xml") continue;
      std::string tier = ReadText(entry.path());
      const std::size_t open = tier.find("<SCENES>");
      const std::size_t close = tier.find("</SCENES>");
      if (open == std::string::npos || close == std::string::npos) continue;
      const std::string scenes = tier.substr(open + 8, close - open - 8);
      std::string copies;
      for (std::sregex_iterator it(scenes.begin(), scenes.end(), sceneBlock), end; it != end;
           ++it) {
        const std::string sceneName = (*it)[1], sceneFile = (*it)[2];
        const std::string sceneText = ReadText(xml / (sceneFile + ".xml"));
        const std::set<std::string> names = ElementNames(sceneText);
        for (int k = 2; k <= repeat; ++k) {
          const std::string suffix = "_" + std::to_string(k);
          const fs::path copy = xml / (sceneFile + suffix + ".xml");
          if (!fs::exists(copy)) WriteText(copy, Renamed(sceneText, names, suffix));
          std::string block = Renamed(it->str(), names, suffix);
          block = std::regex_replace(block, std::regex("^<" + sceneName + " "),
                                     "<" + sceneName + suffix + " ");
          block = std::regex_replace(block, std::regex("</" + sceneName + ">$"),
                                     "</" + sceneName + suffix + ">");
          block = std::regex_replace(block, std::regex(sceneFile + "\\.xml"),
                                     sceneFile + suffix + ".xml");
          copies += "\n    " + block;
        }
      }
      tier.insert(close, copies + "\n  ");
      WriteText(entry.path(), tier);
    }
  }

  std::filesystem::path m_dir;
};

void ReadOnce(benchmark::State& state, const SkinCopy& skin, std::int64_t& peakBytes,
              std::int32_t& documents) {
  const std::int64_t base = inUse.load();
  peak.store(base);
  korvan::RQDataBaseMaster db;
  db.SetScreenSize(1280, 1024);
  bool useOnlyRaw = false;
  const std::string result = db.ReadDataBase(skin.Path(), "Zorvo_AM.ini", false, 0, useOnlyRaw);
  if (result == "dbError") state.SkipWithError("the default skin did not read");
  benchmark::DoNotOptimize(db.GetButtonNumber());
  peakBytes = std::max(peakBytes, peak.load() - base);
  documents = db.XmlDocumentsLoaded();
  state.counters["entries"] = db.GetButtonNumber();
}

void BM_ReadSkinFromXml(benchmark::State& state) {
  SkinCopy skin(static_cast<int>(state.range(0)));
  std::int64_t peakBytes = 0;
  std::int32_t documents = 0;
  for (auto _ : state) {
    state.PauseTiming();
    skin.RemoveCaches();
    state.ResumeTiming();
    ReadOnce(state, skin, peakBytes, documents);
  }
  state.counters["peak_bytes"] = static_cast<double>(peakBytes);
  state.counters["xml_documents"] = documents;
}
BENCHMARK(BM_ReadSkinFromXml)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_ReadSkinFromCaches(benchmark::State& state) {
  SkinCopy skin(static_cast<int>(state.range(0)));
  std::int64_t peakBytes = 0;
  std::int32_t documents = 0;
  ReadOnce(state, skin, peakBytes, documents);  // writes the caches
  peakBytes = 0;
  for (auto _ : state) ReadOnce(state, skin, peakBytes, documents);
  state.counters["peak_bytes"] = static_cast<double>(peakBytes);
  state.counters["xml_documents"] = documents;
}
BENCHMARK(BM_ReadSkinFromCaches)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
