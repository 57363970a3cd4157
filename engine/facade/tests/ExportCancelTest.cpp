// The mix render in steps: the pump hook hears the percent rendered as it
// grows, and CancelExport called from the hook stops the render after its
// chunk, leaving neither the target nor a temporary behind.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FacadeSupport.h"
#include "testsupport/Files.h"

namespace vandrel::test {
namespace {

// What the hook heard; the render is cancelled once it heard `cancelAt`
// percent or more (never below 0).
std::vector<int32_t> s_heard;
int32_t s_cancelAt = -1;

void Hear(int32_t progress) {
  if (progress < 0) return;  // a plain message pump
  s_heard.push_back(progress);
  if (s_cancelAt >= 0 && progress >= s_cancelAt) CancelExport();
}

class ExportCancelTest : public FacadeTest {
 protected:
  ExportCancelTest() {
    s_heard.clear();
    s_cancelAt = -1;
  }
  ~ExportCancelTest() override { SetEventPumpHook(nullptr); }

  // Eight beats of a tone on audio track 0 at 140 bpm: about 3.4 s, some
  // forty chunks.
  void StartWithSong() {
    ASSERT_EQ(Init(modules), 0);
    WriteTone(dir / "tone.wav", 44100);
    ASSERT_EQ(ArrangerCreateNewClip(0, 0.0f, 8.0, "tone", (dir / "tone.wav").c_str(), 1, -1, 0, 0,
                                    0, 0, -1),
              0);
    SetEventPumpHook(&Hear);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::TempDir dir{"export-cancel"};
};

TEST_F(ExportCancelTest, TheHookHearsThePercentRenderedGrowToTheWhole) {
  StartWithSong();
  ASSERT_EQ(ExportAudioMix((dir / "song.wav").c_str()), 0);
  ASSERT_GT(s_heard.size(), 10u);
  EXPECT_TRUE(std::is_sorted(s_heard.begin(), s_heard.end()));
  EXPECT_EQ(std::adjacent_find(s_heard.begin(), s_heard.end()), s_heard.end()) << "told twice";
  EXPECT_EQ(s_heard.back(), 100);
  EXPECT_GT(std::filesystem::file_size(dir / "song.wav"), 44u + 4u * 100000u);
}

TEST_F(ExportCancelTest, ACancelledRenderLeavesNoFileAndTheNextOneRunsWhole) {
  StartWithSong();
  s_cancelAt = 20;
  EXPECT_EQ(ExportAudioMix((dir / "song.wav").c_str()), -1);
  ASSERT_FALSE(s_heard.empty());
  EXPECT_LT(s_heard.back(), 50) << "the render went on after the cancel";
  EXPECT_EQ(Files(), std::vector<std::string>{"tone.wav"});
  // A cancel is not kept for the next export.
  s_cancelAt = -1;
  s_heard.clear();
  EXPECT_EQ(ExportAudioMix((dir / "song.wav").c_str()), 0);
  EXPECT_EQ(s_heard.back(), 100);
}

}  // namespace
}  // namespace vandrel::test
