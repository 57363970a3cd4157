// The track area: rows for inserted tracks, removal lifting the rows below,
// track orders and shown types, lanes under drop points; the mixer tracks'
// parameters and what a strip change sends to the document controller.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "ArrangerSupport.h"
#include "RecordingController.h"
#include "arranger/items/ClipItems.h"
#include "arranger/items/TrackArea.h"
#include "arranger/items/TrackItems.h"
#include "arranger/items/TrackNumberColumn.h"
#include "arranger/view/ArrangerView.h"
#include "gltoolkit/resources/TextConfig.h"

namespace plivor {
namespace {

using test::BaseFolder;
using test::Lines;

// Gathers with a fixed visible rectangle instead of asking GL for it.
class AreaUnderTest : public CTrackArea {
 public:
  using CTrackArea::CTrackArea;
  void RegatherVisible() override { GatherChildrenInRect(visible); }
  CGLRect visible{0.0f, -10.0f, 100.0f, 100.0f};
};

class TrackAreaTest : public ::testing::Test {
 protected:
  TrackAreaTest() {
    constants.m_trackHeight = 2.0f;
    area.m_rect = {0.0f, 0.0f, 100.0f, 0.0f};
    area.OnCreate();
    area.GatherChildrenInRect(area.visible);
  }
  template <class T>
  T* Add(int32_t index) {
    tracks.push_back(std::make_unique<T>());
    T* track = static_cast<T*>(tracks.back().get());
    area.InsertTrack(CArrangeItem::Facet(track), index);
    return track;
  }
  float Row(CGLNode* track) const { return track->m_rect.y0 / constants.m_trackHeight; }

  CArrangerResources constants;
  std::vector<std::unique_ptr<CArrangeItem>> tracks;  // destroyed after the area
  AreaUnderTest area{constants};
};

TEST_F(TrackAreaTest, RowsFollowInsertionAndRemoval) {
  CTrackItem* a = Add<CAudioTrackItem>(-1);
  EXPECT_EQ(Row(a), 0.0f);
  CTrackItem* b = Add<CDrumTrackItem>(2);  // row 1 stays empty
  EXPECT_EQ(Row(b), 2.0f);
  CTrackItem* c = Add<CBassTrackItem>(-1);
  EXPECT_EQ(Row(c), 2.0f);  // the count of tracks, not the last row
  area.RemoveTrack(CArrangeItem::Facet(c));
  CTrackItem* d = Add<CHyperTrackItem>(1);
  // Removing the middle of three lifts the third by one track height.
  area.RemoveTrack(CArrangeItem::Facet(d));
  EXPECT_EQ(Row(b), 1.0f);
  EXPECT_EQ(area.GetTrackCnt(), 2);
  EXPECT_EQ(area.GetTrack(1), CArrangeItem::Facet(b));
  EXPECT_EQ(area.IndexOfType(quillet::GUID_DrumTrack), 1);
  EXPECT_EQ(area.IndexOfType(quillet::GUID_BassTrack), -1);
  // The area is as long as the longest track's clips.
  EXPECT_EQ(area.GetLength(), 0.0);
  auto* clip = new CDrumClipItem;
  b->InsertArrangeObj(CArrangeItem::Facet(clip), 3.0, 5.0, 0.0);
  EXPECT_EQ(area.GetLength(), 8.0);
  area.RemoveTrack(CArrangeItem::Facet(a));
  area.RemoveTrack(CArrangeItem::Facet(b));
  EXPECT_EQ(area.GetLength(), 0.0);
  EXPECT_EQ(area.m_rect.x1, 100.0f);  // the width at creation stays
}

TEST_F(TrackAreaTest, OrdersMoveListedTypesFirstAndShownTypesHide) {
  BaseFolder base;
  CTextConfig config;
  ASSERT_TRUE(config.Load(
      base.Write("orders.txt", Lines({"#begin_ Mix_TrackOrders", "#begin_ A", "Audio = 1,0", "#end",
                                      "#begin_ B", "Drum = 5,1", "Audio = 2,1", "#end", "#end"}))));
  area.ReadTrackOrders(&config);
  CTrackItem* drum = Add<CDrumTrackItem>(-1);
  CTrackItem* audio1 = Add<CAudioTrackItem>(-1);
  CTrackItem* back = Add<CAnimBackTrackItem>(-1);
  CTrackItem* audio2 = Add<CAudioTrackItem>(-1);

  area.ApplyOrder(2);  // past the last order: nothing
  EXPECT_EQ(Row(audio1), 1.0f);
  area.ApplyOrder(0);
  EXPECT_EQ(Row(audio1), 0.0f);
  EXPECT_EQ(Row(audio2), 1.0f);
  EXPECT_FALSE(audio1->m_visible);
  EXPECT_FALSE(audio2->m_visible);
  EXPECT_EQ(Row(back), 2.0f);  // types the order does not list keep their places
  EXPECT_TRUE(drum->m_visible);
  area.ApplyOrder(1);  // sorted by key: audio (2) before drum (5)
  EXPECT_EQ(area.GetTrack(0), CArrangeItem::Facet(audio1));
  EXPECT_EQ(area.GetTrack(2), CArrangeItem::Facet(drum));
  EXPECT_TRUE(audio1->m_visible);
  // The song keeps its own order (the one it is saved and mixed in): the
  // order shown moves rows only, a move of the song's order no row.
  const std::vector<CTrackItem*> song = {drum, audio1, back, audio2};
  for (size_t i = 0; i < song.size(); ++i)
    EXPECT_EQ(area.SongIndexOf(CArrangeItem::Facet(song[i])), int32_t(i)) << i;
  area.MoveInSong(CArrangeItem::Facet(drum), 9);
  EXPECT_EQ(area.SongIndexOf(CArrangeItem::Facet(drum)), 3);
  EXPECT_EQ(area.SongIndexOf(CArrangeItem::Facet(audio1)), 0);
  EXPECT_EQ(area.GetTrack(2), CArrangeItem::Facet(drum));

  ASSERT_TRUE(config.Load(base.Write(
      "shown.txt",
      Lines({"#begin_ ShownTrackTypes", "Audio = true", "Drum = false", "audio = true", "#end"}))));
  area.ApplyShownTypes(config.FindSection("ShownTrackTypes"));
  EXPECT_TRUE(audio1->m_visible);
  EXPECT_FALSE(drum->m_visible);
  EXPECT_FALSE(back->m_visible);
  // An order moves only the types it lists: after the two orders both audio
  // tracks hold row 0.
  const CGLRect bounds = area.GetVisibleBounds();
  EXPECT_EQ(bounds.y1, 2.0f);
  area.ApplyShownTypes(nullptr);
  const CGLRect none = area.GetVisibleBounds();
  EXPECT_EQ(none.x1, 0.0f);
  EXPECT_EQ(none.y1, 0.0f);
}

TEST_F(TrackAreaTest, DropFindsTheLaneUnlessAtTheRightEnd) {
  CTrackItem* audio = Add<CAudioTrackItem>(-1);
  Add<CDrumTrackItem>(-1);
  int owner = 0;
  audio->SetOwner(&owner);
  void* object = nullptr;
  double position = 0;
  std::vector<quillet::ArrangerObjectPair> near;
  ASSERT_TRUE(area.FindLaneAt(12.0f, 1.0f, object, position, near));
  EXPECT_EQ(object, &owner);
  EXPECT_EQ(position, 12.0);
  EXPECT_FALSE(area.FindLaneAt(99.9f, 1.0f, object, position, near));
  // Above the visible area: taken as one track height below its top.
  area.visible = {0.0f, 1.0f, 100.0f, 100.0f};
  area.RegatherVisible();
  object = nullptr;
  ASSERT_TRUE(area.FindLaneAt(12.0f, -50.0f, object, position, near));
  EXPECT_EQ(object, nullptr);  // the drum track in row 1 has no owner
}

TEST_F(TrackAreaTest, LabelsNumberTracksWithinTheirType) {
  BaseFolder base;
  CTextConfig config;
  ASSERT_TRUE(config.Load(
      base.Write("column.txt", Lines({"#begin_ Drum", "Text = \"Drum \"", "ShowNumber = true",
                                      "#end", "#begin_ Audio", "Text = Audio", "#end"}))));
  CTrackNumberColumn column(&area);
  column.Configure(&config, nullptr);
  Add<CAudioTrackItem>(-1);
  Add<CAudioTrackItem>(-1);
  Add<CBassTrackItem>(-1);
  Add<CDrumTrackItem>(-1);
  Add<CAudioTrackItem>(-1);
  Add<CDrumTrackItem>(-1);
  EXPECT_EQ(column.LabelAt(3), "Drum 01");
  EXPECT_EQ(column.LabelAt(5), "Drum 03");
  EXPECT_EQ(column.LabelAt(1), "Audio");
  EXPECT_EQ(column.LabelAt(2), "");  // no bass description
  EXPECT_EQ(column.LabelAt(6), "");  // no track
}

TEST_F(TrackAreaTest, TrackBacksFollowTheirDescription) {
  BaseFolder base;
  CTextConfig config;
  ASSERT_TRUE(config.Load(base.Write(
      "column.txt", Lines({"#begin_ Drum", "Colour = 0x10203040", "#begin_ TrackBack", "y0 = 0.25",
                           "y1 = 0.75", "Colour = 0xFF0000FF", "#end", "#end"}))));
  CSceneContext context;
  CTrackNumberColumn column(&area);
  column.Configure(&config, nullptr);
  context.m_numberColumn = &column;
  area.SetContext(&context);
  CTrackItem* bass = Add<CBassTrackItem>(-1);
  CTrackItem* drum = Add<CDrumTrackItem>(-1);
  // Without a description: the whole row, white at half alpha, no texture.
  EXPECT_EQ(bass->GetBackQuad().m_rect.y0, 0.0f);
  EXPECT_EQ(bass->GetBackQuad().m_rect.y1, 2.0f);
  EXPECT_EQ(bass->GetBackQuad().m_colour, (Float4{1, 1, 1, 0.5f}));
  EXPECT_EQ(bass->GetBackQuad().m_texture, 0);
  // Row 1 spans 2..4: the picture's quarter to three quarters.
  EXPECT_EQ(drum->GetBackQuad().m_rect.y0, 2.5f);
  EXPECT_EQ(drum->GetBackQuad().m_rect.y1, 3.5f);
  EXPECT_EQ(drum->GetBackQuad().m_colour, (Float4{1, 0, 0, 1}));
  // Moved up a row, the back follows.
  area.RemoveTrack(CArrangeItem::Facet(bass));
  EXPECT_EQ(drum->GetBackQuad().m_rect.y0, 0.5f);
}

TEST(MixerTrack, DocumentSetsQuietlyAndStripChangesGoToTheController) {
  CArrangerView view{nullptr};
  test::RecordingController controller;
  view.GetRoot().SetController(&controller);
  CAudioTrackItem track;
  track.SetContext(&view.GetContext());
  int owner = 0;
  track.SetOwner(&owner);

  track.SetParam(quillet::GUID_TrackVolume, quillet::UNIPARAM{0.7});
  quillet::UNIPARAM read;
  track.GetParam(quillet::GUID_TrackVolume, read);
  EXPECT_EQ(read.dValue, 0.7);
  EXPECT_TRUE(controller.calls.empty());

  track.OnStripValueChanged(CMixerTrackItem::kVolume, 0.25);
  EXPECT_EQ(controller.calls, std::vector<std::string>{"SetObjParam"});
  EXPECT_EQ(controller.objects.at(0), &owner);
  EXPECT_EQ(controller.params.at(0), quillet::GUID_TrackVolume);
  EXPECT_EQ(controller.values.at(0), 0.25);

  // The level: the track's own 1.0, the document's cell, and back.
  EXPECT_EQ(track.GetLevel(), 1.0f);
  std::atomic<float> vu{0.5f};
  quillet::UNIPARAM address;
  address.address = &vu;
  track.SetParam(quillet::GUID_TrackVU, address);
  EXPECT_EQ(track.GetLevel(), 0.5f);
  address.address = nullptr;
  track.SetParam(quillet::GUID_TrackVU, address);
  EXPECT_EQ(track.GetLevel(), 1.0f);

  EXPECT_EQ(track.GetParamCnt(), 9);
  CAnimObjTrackItem object;
  EXPECT_EQ(object.GetParamCnt(), 0);
  EXPECT_FALSE(object.IsSoundTrack());
}

TEST_F(TrackAreaTest, NumberColumnLabelsItsTracksAtTheVisibleLeftEdge) {
  BaseFolder base;
  CTextConfig config;
  ASSERT_TRUE(config.Load(base.Write(
      "column.txt",
      Lines({"NumberOffset = 0.5,0.25", "#begin_ BackPos", "x = 1", "y = 0", "w = 6", "h = 1",
             "#end", "#begin_ Drum", "TextColour = 0xFFFFFFFF", "x = 0", "y = 0.5", "w = 5",
             "h = 1", "#begin_ Solo", "TextColour = 0x202020FF", "#end", "#end"}))));
  CTrackNumberColumn column(&area);
  column.Configure(&config, nullptr);
  Add<CAudioTrackItem>(-1);  // no description: no label
  CTrackItem* first = Add<CDrumTrackItem>(-1);
  CTrackItem* second = Add<CDrumTrackItem>(-1);

  column.m_visible = false;  // a hidden column makes no labels
  column.Rebuild();
  EXPECT_TRUE(column.m_children.empty());
  column.m_visible = true;
  column.Rebuild();
  ASSERT_EQ(column.m_children.size(), 2u);
  CTrackNumberLabel* label = column.LabelOf(second);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->m_rect.x0, 0.5f);
  EXPECT_EQ(label->m_rect.y0, second->m_rect.y0 + 0.25f);
  // The back look at the back position; the column spans its width from
  // the visible left edge.
  EXPECT_EQ(column.m_quad.m_rect.x0, 1.0f);
  EXPECT_EQ(column.m_quad.m_rect.x1, 7.0f);
  EXPECT_EQ(column.m_rect.x1 - column.m_rect.x0, 6.0f);

  // Sideways by 10: the column moves with the visible left edge.
  column.GatherChildrenInRect(CGLRect(10, 0, 50, 20));
  EXPECT_EQ(column.GetPlacedRect().x0, 10.0f);
  EXPECT_EQ(column.m_rect.x0, 10.0f);
  EXPECT_EQ(column.m_rect.x1, 16.0f);

  // A soloed track's label takes the solo look at the next refresh; the
  // labels pair with their tracks, not with rows.
  EXPECT_FLOAT_EQ(label->m_line.m_colour[0], 1.0f);
  second->GetSoloButton()->SetState(1, false);
  column.Refresh();
  EXPECT_FLOAT_EQ(label->m_line.m_colour[0], 0x20 / 255.0f);
  EXPECT_EQ(label->m_back.m_quad.m_rect.y0, second->m_rect.y0 + 0.5f);
  EXPECT_FLOAT_EQ(column.LabelOf(first)->m_line.m_colour[0], 1.0f);
  column.m_visible = false;  // nor does a hidden column refresh
  second->GetSoloButton()->SetState(0, false);
  column.Refresh();
  EXPECT_FLOAT_EQ(label->m_line.m_colour[0], 0x20 / 255.0f);
}

}  // namespace
}  // namespace plivor
