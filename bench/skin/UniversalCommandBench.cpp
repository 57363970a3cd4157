// One universal command: the word looked up among the sixty, its values
// converted and the element called; and a word that is no command (every
// comparison made).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQElement.h"
#include "skin/RQAppMaster2.h"

namespace {

class Strip : public korvan::RQElement, public korvan::PlayStartFamily {
 public:
  int32_t StartMeAt(int32_t time) override { return time + 1; }
};

class CommandEngine : public korvan::RQAppMaster2 {
 public:
  CommandEngine() {
    m_elements.resize(1);
    m_elements.push_back(std::make_unique<Strip>());
  }
};

void BM_UniversalBefehlStartDrumTaktleiste(benchmark::State& state) {
  CommandEngine engine;
  const korvan::EventArgs values{std::string("1"), 500.0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.UniversalBefehl("yr_startdrumtaktleiste", values));
  }
}
BENCHMARK(BM_UniversalBefehlStartDrumTaktleiste)->Unit(benchmark::kNanosecond);

void BM_UniversalBefehlUnknownWord(benchmark::State& state) {
  CommandEngine engine;
  const korvan::EventArgs values;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.UniversalBefehl("YR_NoSuchCommandWord", values));
  }
}
BENCHMARK(BM_UniversalBefehlUnknownWord)->Unit(benchmark::kNanosecond);

}  // namespace
