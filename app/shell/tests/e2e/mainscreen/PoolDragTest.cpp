// The installed program's sample pool feeding the song: a bar the analog
// synthesizer records from a hand-set pattern holds sound and lands in the
// pool's "My sounds"; a sample of each pool group with samples, dragged from
// the archive view onto a track with the mouse (quick and slow), is laid
// where it was dropped; Ctrl+Z takes the last drop back; a double click on
// a pool sample previews it and lays nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "PoolSupport.h"
#include "gfx/Canvas.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "window/Screen.h"

namespace korvan::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

class PoolDrag : public mainscreen::StartedProgram {
 protected:
  std::string At(int x, int y) const { return std::to_string(x) + " " + std::to_string(top + y); }
  size_t Count(const std::string& text) const { return program.CountInProtocol(text); }
  std::string Tail() const { return program.ProtocolTail(); }
  static uint32_t Pixel(int x, int y) {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    return now ? now->pixel(x, y) : 0u;
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen())
      s->savePng(testsupport::ScreenshotPath(name));
  }
  // A click on a point of the main scene; each switch of the screens ends
  // with this line of the protocol.
  bool SwitchTo(int x, int y) {
    const size_t before = Count("SzenenUmschalten: FERTIG");
    return XInput("mousemove " + At(x, y) + " click 1 mousemove " + At(300, 28)) &&
           WaitUntil([&] { return Count("SzenenUmschalten: FERTIG") > before; }, seconds(30));
  }
  // The file dialogs lie in the middle of the screen, light over the scene.
  static bool DialogShown() {
    const uint32_t c = Pixel(640, 512);
    return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
  }
  // Saved through Ctrl+S under the name; the song the mix holds.
  std::string SaveAndDescribe(const std::string& name) {
    const std::string mix = program.Folder() + "Mix/" + name + ".mix";
    EXPECT_TRUE(XInput("mousemove " + At(300, 28) + " key ctrl+s"));
    EXPECT_TRUE(WaitUntil(DialogShown, seconds(30)));
    EXPECT_TRUE(XInput("type --delay 40 " + name));
    EXPECT_TRUE(XInput("key Return"));
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(mix) && fs::file_size(mix) > 100; }, seconds(60)))
        << Tail();
    EXPECT_TRUE(WaitUntil([] { return !DialogShown(); }, seconds(30)));
    return mainscreen::DescribeMix(mix, program.Folder());
  }
};

// The archive's clip picture goes where the drag image reads it, and the
// drop lands at the bar under the clip's left edge, snapped to the nearest
// bar.
TEST_F(PoolDrag, SamplesOfEveryPoolGroupAreLaidWhereTheyAreDropped) {
  // 1. The analog synthesizer (its button at 938, 166): two notes set by
  // hand, record armed, play; after one bar the name is asked, Enter saves.
  ASSERT_TRUE(SwitchTo(938, 166)) << Tail();
  const auto cell = [&](int column, int row) {
    return At(16 + 160 + (column - 1) * 40 + 20, 192 + 100 + (row - 1) * 14 + 7);
  };
  ASSERT_TRUE(WaitUntil(
      [&] {
        return ColourNear(Pixel(16 + 150, top + 192 + 107), platform::gfx::rgb(0xD8, 0xD4, 0xCC),
                          12);
      },
      seconds(30)));
  for (const auto& [column, row] : {std::pair{1, 13}, std::pair{9, 8}}) {
    ASSERT_TRUE(XInput("mousemove " + cell(column, row) + " click 1"));
  }
  ASSERT_TRUE(XInput("mousemove " + At(16 + 176, 192 + 54) + " click 1"));  // record
  ASSERT_TRUE(XInput("mousemove " + At(16 + 64, 192 + 54) + " click 1"));   // play
  ASSERT_TRUE(
      WaitUntil([&] { return Count("messenger.ShowEdit 24 moph_001.wav") > 0; }, seconds(60)))
      << Tail();
  ASSERT_TRUE(XInput("key Return"));
  ASSERT_TRUE(WaitUntil([&] { return Count("noiseGenerator.InsertSample ") > 0; }, seconds(60)))
      << Tail();
  // The bar holds what played: the hand-set notes, not silence.
  const std::string wave = testsupport::ReadFile(program.Folder() + "NOISESAV/moph_001.wav");
  ASSERT_GE(wave.size(), 44u + 75600u * 4u);
  std::vector<int16_t> values((wave.size() - 44) / 2);
  std::memcpy(values.data(), wave.data() + 44, values.size() * 2);
  size_t loud = 0;
  for (const int16_t v : values) loud += std::abs(int(v)) > 1000 ? 1 : 0;
  EXPECT_GT(loud, values.size() / 20) << "the recorded bar is silent";

  // 2. The main screen (its button at 464, 91) and the pool (1046, 166).
  ASSERT_TRUE(SwitchTo(464, 91)) << Tail();
  const std::string before = SaveAndDescribe("before");
  const fs::path picture = program.ProgramFolder() + "Modules/ArrangerConstants/Runtime/clip.raw";
  ASSERT_FALSE(fs::exists(picture));
  const auto fills = [&] { return Count("FillSampleWindow: Ende"); };
  ASSERT_TRUE(SwitchTo(1046, 166)) << Tail();
  ASSERT_TRUE(WaitUntil([&] { return fills() > 0; }, seconds(60))) << Tail();

  // 3. From each group with samples (its button's middle at x, 526 of the
  // scene) a clip onto a row of the arranger above, at a beat behind the
  // demo's clips, quick or slow.
  struct Drop {
    const char* group;
    int buttonX;
    int row;
    int beat;
    bool slow;
  };
  // The pool opens on the beats: another group first, or the click on the
  // shown group's button fills nothing.
  const Drop drops[] = {{"Bass", 244, 1, 48, true},
                        {"Beats", 100, 1, 32, false},
                        {"Spheres", 530, 3, 32, true},
                        {"FX", 818, 3, 56, false},
                        {"My sounds", 1106, 2, 40, true}};
  for (const Drop& d : drops) {
    const size_t filled = fills();
    ASSERT_TRUE(XInput("mousemove " + At(d.buttonX, 526) + " click 1 mousemove " + At(640, 60)));
    ASSERT_TRUE(WaitUntil([&] { return fills() > filled; }, seconds(60))) << d.group;
    const std::vector<int> clips = pool::FirstLineClips(top);
    ASSERT_FALSE(clips.empty()) << d.group;
    EXPECT_TRUE(pool::DragFromPool(top, clips[0], d.row, d.beat, d.slow)) << d.group;
    EXPECT_TRUE(fs::exists(picture)) << d.group;
    Shot(std::string("korvan-pool-drop-") + d.group + ".png");
  }
  // The last drop taken back.
  ASSERT_TRUE(XInput("mousemove " + At(300, 28) + " key ctrl+z"));

  // 4. A double click on a pool sample previews it (unpacked and tuned into
  // the program folder) and lays nothing.
  const std::string preview = program.ProgramFolder() + "PitchPxdTemp.wav";
  fs::remove(preview);
  const size_t filled = fills();
  ASSERT_TRUE(XInput("mousemove " + At(100, 526) + " click 1 mousemove " + At(640, 60)));
  ASSERT_TRUE(WaitUntil([&] { return fills() > filled; }, seconds(60)));
  const std::vector<int> clips = pool::FirstLineClips(top);
  ASSERT_FALSE(clips.empty());
  ASSERT_TRUE(XInput("mousemove " + At(clips[0] + 12, 612) + " click --repeat 2 --delay 80 1"));
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(preview); }, seconds(60))) << Tail();

  const std::string after = SaveAndDescribe("dropped");
  // Each kept drop is one more clip at its beat (the rows' tracks follow
  // the arranger's scrolling); the one taken back is not there.
  // The described song's lines are joined by an escaped line break.
  const auto clipsAt = [](const std::string& song, int beat) {
    const std::string clip = ": clip " + std::to_string(beat) + " ";
    size_t n = 0;
    for (size_t at = song.find(clip); at != std::string::npos; at = song.find(clip, at + 1)) ++n;
    return n;
  };
  for (const Drop& d : drops) {
    size_t kept = 0;
    for (const Drop& other : drops)
      kept += other.beat == d.beat && &other != &drops[std::size(drops) - 1] ? 1 : 0;
    EXPECT_EQ(clipsAt(after, d.beat), clipsAt(before, d.beat) + kept) << d.group << "\n" << after;
  }
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace korvan::test
