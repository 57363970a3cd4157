// The language launcher: reading a layout file of 10,000 lines, and the start
// (layout, pictures, painting, showing) to the painted window of the bundled
// layout, on Qt's offscreen platform unless another is chosen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "gfx/GuiApp.h"
#include "gfx/Surface.h"
#include "launcher/LangInfo.h"
#include "launcher/Sprachauswahl.h"
#include "window/events/Input.h"

namespace {

class NoStarter final : public launcher::IProgramStarter {
 public:
  bool Start(const std::string&, const std::vector<std::string>&, const std::string&,
             std::string&) override {
    return true;
  }
};

// 9 keys with values, the grid key, 4,990 cells of two lines and a closing
// comment: 10,000 lines.
std::string LargeLayout() {
  std::string text =
      "#FORMWIDTH#\r\n800\r\n#FORMHEIGHT#\r\n600\r\n#BACKGROUND#\r\nbg.bmp\r\n"
      "#PICTURE#\r\ntitle.bmp\r\n#FLAGSIZE_X#\r\n40\r\n#FLAGSIZE_Y#\r\n30\r\n"
      "#DISTANCE_X#\r\n2.5\r\n#COLOUMS#\r\n10\r\n#ROWS#\r\n499\r\n#FLAGS&LANGUAGES#\r\n";
  for (int i = 0; i < 4990; ++i) {
    text += "l" + std::to_string(i) + "\r\nflags\\flag" + std::to_string(i) + ".bmp\r\n";
  }
  return text + "end of the grid\r\n";
}

void BM_ReadLangInfo(benchmark::State& state) {
  const std::string text = LargeLayout();
  for (auto _ : state) {
    launcher::LangInfo info;
    benchmark::DoNotOptimize(launcher::ParseLangInfo(text, info));
    benchmark::DoNotOptimize(info.cells.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadLangInfo);

void BM_StartToPaintedWindow(benchmark::State& state) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!platform::gfx::ensureGuiApplication()) {
    state.SkipWithError("no GUI");
    return;
  }
  NoStarter starter;
  for (auto _ : state) {
    launcher::Sprachauswahl form(starter, {"Korvan"}, KORVAN_PROGRAM_DIR);
    form.Form_Load();
    if (form.Surface() == nullptr || !form.Surface()->waitExposed()) {
      state.SkipWithError("the bundled layout shows no window");
      return;
    }
  }
  platform::win::pumpMessages();
}
BENCHMARK(BM_StartToPaintedWindow)->Unit(benchmark::kMillisecond);

}  // namespace
