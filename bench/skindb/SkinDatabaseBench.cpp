// Start-up read of a skin database as the skin engine makes it, from the XML
// description and from the caches; excludes the writing of the caches that
// follows a read from XML (switched off), copying and making the skin.
// Argument: how often every scene of the default skin is repeated under new
// scene and element names (1: the default skin itself; 40: some three
// thousand entries, the size of a full product skin; 20 and 40 together show
// how the XML read grows).
// Counters: entries (elements) read, bytes of heap in use at the peak of one
// read, and the XML documents loaded per read (each file once).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "common/RepeatedSkin.h"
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

// The default skin's scenes repeated n times in a private copy.
struct SkinCopy : bench::RepeatedSkin {
  explicit SkinCopy(int repeat)
      : RepeatedSkin(bench::ProgramDir(KORVAN_PROGRAM_DIR), {"Zorvo_AM.ini", "skin", "db"}, repeat,
                     "skindb-bench") {}
};

// One copy for each repeat count, made at its first use and shared by the
// benchmarks (each removes or writes the caches it needs before its runs).
const SkinCopy& Skin(int repeat) {
  static std::map<int, std::unique_ptr<SkinCopy>> copies;
  std::unique_ptr<SkinCopy>& copy = copies[repeat];
  if (!copy) copy = std::make_unique<SkinCopy>(repeat);
  return *copy;
}

void ReadOnce(benchmark::State& state, const SkinCopy& skin, std::int64_t& peakBytes,
              std::int32_t& documents, bool writeCaches) {
  const std::int64_t base = inUse.load();
  peak.store(base);
  korvan::RQDataBaseMaster db;
  db.SetScreenSize(1280, 1024);
  db.SetCacheWriting(writeCaches);
  bool useOnlyRaw = false;
  const std::string result = db.ReadDataBase(skin.Path(), "Zorvo_AM.ini", false, 0, useOnlyRaw);
  if (result == "dbError") state.SkipWithError("the default skin did not read");
  benchmark::DoNotOptimize(db.GetButtonNumber());
  peakBytes = std::max(peakBytes, peak.load() - base);
  documents = db.XmlDocumentsLoaded();
  state.counters["entries"] = db.GetButtonNumber();
}

void BM_ReadSkinFromXml(benchmark::State& state) {
  const SkinCopy& skin = Skin(static_cast<int>(state.range(0)));
  std::int64_t peakBytes = 0;
  std::int32_t documents = 0;
  skin.RemoveCaches();
  for (auto _ : state) ReadOnce(state, skin, peakBytes, documents, false);
  state.counters["peak_bytes"] = static_cast<double>(peakBytes);
  state.counters["xml_documents"] = documents;
}
BENCHMARK(BM_ReadSkinFromXml)->Arg(1)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_ReadSkinFromCaches(benchmark::State& state) {
  const SkinCopy& skin = Skin(static_cast<int>(state.range(0)));
  std::int64_t peakBytes = 0;
  std::int32_t documents = 0;
  ReadOnce(state, skin, peakBytes, documents, true);  // writes the caches
  peakBytes = 0;
  for (auto _ : state) ReadOnce(state, skin, peakBytes, documents, true);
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
