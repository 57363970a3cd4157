// The mixer panel and its solo and mute sets: what each click on a strip
// button does to every track's actual mute and to what the document hears,
// the reset, the panel's height and its show and hide directions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingController.h"
#include "arranger/items/MixerPanel.h"
#include "arranger/items/TrackItems.h"
#include "arranger/items/TrackNumberColumn.h"
#include "arranger/view/ArrangerView.h"

namespace plivor {
namespace {

// Tracks 2 high whose strips go into a panel of the document arranger.
class MixerTest : public ::testing::Test {
 protected:
  MixerTest() {
    view.GetConstants().m_trackHeight = 2.0f;
    context.m_mixerPanel = &panel;
    panel.SetContext(&context);
    panel.Create(0, 0, 10, 0, nullptr, -1, false);
    panel.SetRoot(&view.GetRoot());
    view.GetRoot().SetController(&controller);
  }
  ~MixerTest() override {
    tracks.clear();
    context.m_mixerPanel = nullptr;
  }
  void AddTracks(int n) {
    for (int i = 0; i < n; ++i) {
      const auto row = static_cast<float>(tracks.size()) * 2.0f;
      tracks.push_back(std::make_unique<CDrumTrackItem>());
      CDrumTrackItem& track = *tracks.back();
      track.SetContext(&context);
      track.SetOwner(&track);
      track.Create(0, row, 100, row + 2, nullptr, -1, false);
    }
  }
  // The actual mute of each track as the document last heard it, one
  // digit a track; and whether each mute button can be clicked.
  std::string HeardMutes() const {
    std::string heard;
    for (const auto& track : tracks) {
      char digit = '?';
      for (size_t i = 0; i < controller.objects.size(); ++i)
        if (controller.objects[i] == track.get())
          digit = static_cast<char>('0' + controller.ints[i]);
      heard += digit;
    }
    return heard;
  }
  std::string Clickable() const {
    std::string out;
    for (const auto& track : tracks) out += track->GetMuteButton()->IsClickable() ? '1' : '0';
    return out;
  }

  CArrangerView view{nullptr};
  CSceneContext& context = view.GetContext();
  test::RecordingController controller;
  CTrackNumberColumn column{&view.GetTrackArea()};
  CMixerPanel panel{&column};
  std::vector<std::unique_ptr<CDrumTrackItem>> tracks;
};

TEST_F(MixerTest, EveryClickWorksOutEachTracksActualMute) {
  AddTracks(3);
  enum Button { kSolo, kMute };
  const struct {
    Button button;
    int track;
    const char* heard;
    const char* clickable;
    const char* soloed;
  } steps[] = {
      {kMute, 0, "100", "111", "000"},
      {kSolo, 1, "101", "010", "010"},  // only the soloed track sounds
      {kMute, 1, "110", "111", "000"},  // muting it switches its solo off
      {kSolo, 2, "110", "001", "001"},
      {kSolo, 2, "110", "111", "000"},  // the mutes come back
      {kSolo, 0, "011", "100", "100"},  // soloed beats muted
  };
  for (const auto& s : steps) {
    controller.objects.clear();
    controller.ints.clear();
    controller.params.clear();
    CGLButton* button =
        s.button == kSolo ? tracks[s.track]->GetSoloButton() : tracks[s.track]->GetMuteButton();
    ASSERT_TRUE(button->OnMouseDown(0, 0)) << s.heard;
    button->OnMouseUp(0, 0);
    // Every track is sent, each once per update.
    ASSERT_GE(controller.params.size(), 3u);
    for (const auto& param : controller.params) EXPECT_EQ(param, quillet::GUID_TrackActualMute);
    EXPECT_EQ(HeardMutes(), s.heard);
    std::string soloed, lit;
    for (const auto& track : tracks) {
      soloed += track->IsSoloed() ? '1' : '0';
      lit += track->GetMuteButton()->GetState() ? '1' : '0';
      quillet::UNIPARAM v;
      track->GetParam(quillet::GUID_TrackActualMute, v);
      EXPECT_EQ(v.iValue, track->IsActualMute() ? 1 : 0);
    }
    EXPECT_EQ(soloed, s.soloed);
    EXPECT_EQ(lit, s.heard);  // the mute button lights for every silent track
    EXPECT_EQ(Clickable(), s.clickable);
  }

  // "ResetMixer": every button back to its first state, nothing muted.
  controller.objects.clear();
  controller.ints.clear();
  panel.Reset();
  EXPECT_EQ(HeardMutes(), "000");
  for (const auto& track : tracks) {
    EXPECT_FALSE(track->IsSoloed());
    EXPECT_FALSE(track->IsActualMute());
  }
}

TEST_F(MixerTest, TheDocumentSetsButtonStatesThroughTheSets) {
  AddTracks(2);
  tracks[1]->SetParam(quillet::GUID_TrackMuteButtonState, quillet::UNIPARAM::FromInt(1));
  quillet::UNIPARAM v;
  tracks[1]->GetParam(quillet::GUID_TrackMuteButtonState, v);
  EXPECT_EQ(v.iValue, 1);
  EXPECT_TRUE(panel.GetSets().IsMuted(tracks[1].get()));
  EXPECT_EQ(HeardMutes(), "01");
  tracks[0]->SetParam(quillet::GUID_TrackSoloButtonState, quillet::UNIPARAM::FromInt(1));
  EXPECT_EQ(HeardMutes(), "01");
  tracks[0]->GetParam(quillet::GUID_TrackSoloButtonState, v);
  EXPECT_EQ(v.iValue, 1);
}

TEST_F(MixerTest, PanelSpansItsTracksAndRepeatsItsBackPerTrack) {
  AddTracks(5);
  EXPECT_EQ(panel.m_rect.y1, 10.0f);
  EXPECT_EQ(panel.m_quad.m_v1, 5.0f);
  // The buttons are the panel's children, not its own.
  EXPECT_EQ(panel.m_children.size(), 10u);
  tracks.pop_back();
  EXPECT_EQ(panel.m_rect.y1, 8.0f);
  EXPECT_EQ(panel.m_quad.m_v1, 4.0f);
  EXPECT_EQ(panel.m_children.size(), 8u);
}

TEST_F(MixerTest, ShowHideAndReverse) {
  EXPECT_FALSE(panel.m_visible);
  EXPECT_EQ(panel.GetHiddenAmount(), 1.0f);
  panel.StartFade(-1);
  EXPECT_TRUE(panel.m_visible);
  EXPECT_EQ(panel.GetSpeed(), -1.5f);
  panel.StartFade(0);
  panel.StartFade(0);  // two turns: the earlier direction
  EXPECT_EQ(panel.GetSpeed(), -1.5f);
  panel.StartFade(1);
  EXPECT_EQ(panel.GetSpeed(), 1.5f);
  // Already hidden: the hide ends at once.
  EXPECT_FALSE(panel.OnTimer());
  EXPECT_FALSE(panel.m_visible);
}

}  // namespace
}  // namespace plivor
