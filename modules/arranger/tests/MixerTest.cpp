// The mixer panel and its solo and mute sets: what each click on a strip
// button does to every track's actual mute and to what the document hears,
// the reset, the panel's height and its show and hide directions; the
// strip's value controls configured from the constants, laid out beside
// their track, sending the user's changes within their range and following
// the document's quietly.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ArrangerSupport.h"
#include "RecordingController.h"
#include "arranger/items/MixerPanel.h"
#include "arranger/items/TrackItems.h"
#include "arranger/items/TrackNumberColumn.h"
#include "arranger/view/ArrangerView.h"
#include "gltoolkit/resources/TextConfig.h"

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
  // The strips (five controls and two buttons a track) are the panel's
  // children, not its own.
  EXPECT_EQ(panel.m_children.size(), 35u);
  tracks.pop_back();
  EXPECT_EQ(panel.m_rect.y1, 8.0f);
  EXPECT_EQ(panel.m_quad.m_v1, 4.0f);
  EXPECT_EQ(panel.m_children.size(), 28u);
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

// The constants' "Mixer" section for the volume field and the panorama
// spin; the other three controls have none.
class StripTest : public MixerTest {
 protected:
  StripTest() {
    EXPECT_TRUE(config.Load(base.Write("mixer.txt", test::Lines({"#begin_ Mixer",
                                                                 "#begin_ VolumeField",
                                                                 "QuickTipp = Volume",
                                                                 "MinValue = 0",
                                                                 "MaxValue = 1",
                                                                 "InitialValue = 0.8",
                                                                 "#begin_ MultiPic",
                                                                 "x = 6",
                                                                 "y = 2",
                                                                 "w = 60",
                                                                 "h = 28",
                                                                 "#end",
                                                                 "#end",
                                                                 "#begin_ PanSpin",
                                                                 "QuickTipp = Panorama",
                                                                 "MinValue = -1",
                                                                 "MaxValue = 1",
                                                                 "InitialValue = 0",
                                                                 "SpinMode = 1",
                                                                 "#begin_ MultiPic",
                                                                 "x = 70",
                                                                 "y = 4",
                                                                 "w = 32",
                                                                 "h = 32",
                                                                 "#end",
                                                                 "#end",
                                                                 "#end"}))));
    context.m_constants = &config;
    view.GetConstants().m_scale = 0.5f;
  }
  ~StripTest() override { context.m_constants = nullptr; }

  test::BaseFolder base;
  CTextConfig config;
};

TEST_F(StripTest, ControlsTakeTheirConstantsAndSitBesideTheirTrack) {
  AddTracks(2);
  CMixerTrackItem& second = *tracks[1];
  CStripControl* volume = second.GetStripControl(CMixerTrackItem::kVolume);
  CStripControl* pan = second.GetStripControl(CMixerTrackItem::kPanorama);
  ASSERT_NE(volume, nullptr);
  ASSERT_NE(pan, nullptr);
  EXPECT_EQ(second.GetStripControl(CMixerTrackItem::kSoloState), nullptr);
  EXPECT_EQ(volume->m_parent, &panel);
  EXPECT_FLOAT_EQ(volume->m_value.GetValue(), 0.8f);
  EXPECT_FLOAT_EQ(pan->m_value.GetMin(), -1.0f);
  // At the panel's corner plus the track's plus the scaled picture rect; a
  // control without a section at the track's corner.
  EXPECT_FLOAT_EQ(volume->m_rect.x0, panel.m_rect.x0 + 3.0f);
  EXPECT_FLOAT_EQ(volume->m_rect.y0, panel.m_rect.y0 + second.m_rect.y0 + 1.0f);
  EXPECT_FLOAT_EQ(pan->m_rect.x0, panel.m_rect.x0 + 35.0f);
  CStripControl* echo = second.GetStripControl(CMixerTrackItem::kEcho);
  EXPECT_FLOAT_EQ(echo->m_rect.y0, panel.m_rect.y0 + second.m_rect.y0);
  // The quick tip: the track's, then the control's own.
  CGLEffectStyle style;
  ASSERT_TRUE(volume->GetQuickTip(style));
  EXPECT_EQ(style.text, volume->m_trackTip + "Volume");
  // Moved up a row, the strip follows.
  second.MoveBy(0, -2);
  EXPECT_FLOAT_EQ(volume->m_rect.y0, panel.m_rect.y0 + second.m_rect.y0 + 1.0f);
}

TEST_F(StripTest, UserChangesReachTheDocumentWithinTheControlsRange) {
  AddTracks(1);
  CMixerTrackItem& track = *tracks[0];
  using P = CMixerTrackItem::Param;
  const struct {
    P param;
    bool byControl;  // moved through the control, else handed to the track
    double value;
    double sent;  // NaN: nothing sent
  } cases[] = {
      {CMixerTrackItem::kVolume, true, 0.25, 0.25},
      {CMixerTrackItem::kVolume, true, 1.7, 1.0},
      {CMixerTrackItem::kPanorama, true, -3.0, -1.0},
      {CMixerTrackItem::kVolume, false, 5.0, 1.0},
      {CMixerTrackItem::kPanorama, false, -0.5, -0.5},
      {CMixerTrackItem::kVolume, false, std::nan(""), std::nan("")},
  };
  const quillet::ZVGUID ids[] = {quillet::GUID_TrackVU, quillet::GUID_TrackVolume,
                                 quillet::GUID_TrackPanorama};
  for (const auto& c : cases) {
    controller.calls.clear();
    controller.params.clear();
    controller.values.clear();
    if (c.byControl) {
      track.GetStripControl(c.param)->m_value.SetValue(float(c.value), true);
    } else {
      track.OnStripValueChanged(c.param, c.value);
    }
    if (std::isnan(c.sent)) {
      EXPECT_TRUE(controller.calls.empty()) << c.value;
      continue;
    }
    ASSERT_EQ(controller.values.size(), 1u) << c.value;
    EXPECT_EQ(controller.params[0], ids[c.param]);
    EXPECT_DOUBLE_EQ(controller.values[0], c.sent);
    EXPECT_DOUBLE_EQ(track.GetStripValue(c.param), c.sent);
  }

  // The document moves the control and hears nothing back.
  controller.calls.clear();
  track.SetParam(quillet::GUID_TrackVolume, quillet::UNIPARAM::FromDouble(0.4));
  EXPECT_FLOAT_EQ(track.GetStripControl(CMixerTrackItem::kVolume)->m_value.GetValue(), 0.4f);
  EXPECT_TRUE(controller.calls.empty());
}

// The arranger sets a track's context again (a scene shown anew): the
// strip keeps what the document wrote and what the user set, and the
// configuring tells the document nothing.
TEST_F(StripTest, ANewContextKeepsTheTracksValues) {
  AddTracks(1);
  CMixerTrackItem& track = *tracks[0];
  track.SetParam(quillet::GUID_TrackPanorama, quillet::UNIPARAM::FromDouble(-0.4));
  track.GetStripControl(CMixerTrackItem::kVolume)->m_value.SetValue(0.3f, true);
  controller.calls.clear();
  controller.values.clear();
  track.SetContext(&context);
  EXPECT_TRUE(controller.calls.empty());
  EXPECT_FLOAT_EQ(track.GetStripControl(CMixerTrackItem::kPanorama)->m_value.GetValue(), -0.4f);
  EXPECT_DOUBLE_EQ(track.GetStripValue(CMixerTrackItem::kPanorama), -0.4);
  EXPECT_FLOAT_EQ(track.GetStripControl(CMixerTrackItem::kVolume)->m_value.GetValue(), 0.3f);
  // Still connected: the next change reaches the document.
  track.GetStripControl(CMixerTrackItem::kPanorama)->m_value.SetValue(0.5f, true);
  EXPECT_EQ(controller.values.size(), 1u);
}

}  // namespace
}  // namespace plivor
