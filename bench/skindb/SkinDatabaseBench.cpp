// Start-up read of the default skin, as the skin engine makes it: from the XML
// description (no caches yet, so the caches are written too) and from the
// caches. Counters: bytes of heap in use at the peak of one read, and the XML
// documents loaded per read (each file once).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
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

// A private copy of the generated skin, removed at exit.
class SkinCopy {
 public:
  SkinCopy() {
    m_dir = std::filesystem::temp_directory_path() / ("skindb-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    std::filesystem::copy_file(ProgramDir() + "/Zorvo_AM.ini", m_dir / "Zorvo_AM.ini",
                               std::filesystem::copy_options::overwrite_existing);
    for (const char* folder : {"/skin", "/db"}) {
      std::filesystem::copy(ProgramDir() + folder, m_dir / (folder + 1),
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    }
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
}

void BM_ReadDefaultSkinFromXml(benchmark::State& state) {
  SkinCopy skin;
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
BENCHMARK(BM_ReadDefaultSkinFromXml)->Unit(benchmark::kMillisecond);

void BM_ReadDefaultSkinFromCaches(benchmark::State& state) {
  SkinCopy skin;
  std::int64_t peakBytes = 0;
  std::int32_t documents = 0;
  ReadOnce(state, skin, peakBytes, documents);  // writes the caches
  peakBytes = 0;
  for (auto _ : state) ReadOnce(state, skin, peakBytes, documents);
  state.counters["peak_bytes"] = static_cast<double>(peakBytes);
  state.counters["xml_documents"] = documents;
}
BENCHMARK(BM_ReadDefaultSkinFromCaches)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
