// Clips on a track: their order, the clip under the time, and the handles
// the document reads them by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimatorSupport.h"
#include "animator/AnimTracks.h"
#include "interfaces/ZvGuids.h"

namespace animator {
namespace {

TEST(Track, TheClipUnderTheTimeBecomesCurrent) {
  std::vector<std::string> log;
  FakeObject a("a", quillet::GUID_3DSClip, &log), b("b", quillet::GUID_3DSClip, &log);
  CAnimObjTrack track;
  void* first = track.InsertArrangeObj(&a, 0.0, 4.0, 0.0);
  void* second = track.InsertArrangeObj(&b, 4.0, 4.0, 0.0);
  struct Case {
    double time;
    const void* current;
  };
  const Case cases[] = {{3.99, first}, {4.0, second},  {7.5, second},
                        {2.0, first},  {8.0, nullptr}, {0.5, first}};
  for (const Case& c : cases) {
    track.TimeIs(c.time);
    EXPECT_EQ(track.CurrentClip(), c.current) << c.time;
  }
}

TEST(Track, ClipsAreKeptInStartOrderAndReadByHandle) {
  FakeObject a("a", quillet::GUID_3DSClip), b("b", quillet::GUID_3DSClip),
      c("c", quillet::GUID_3DSClip);
  CAnimObjTrack track;
  // On an empty track, any index gives null and the total length is 0.
  EXPECT_EQ(track.GetChildPos(-1), nullptr);
  EXPECT_DOUBLE_EQ(track.GetTotalLength(), 0.0);
  void* hb = track.InsertArrangeObj(&b, 4.0, 2.0, 0.5);
  void* ha = track.InsertArrangeObj(&a, 0.0, 4.0, 0.0);
  // Clips sort by start, and a later insert with an equal start goes ahead of the earlier one.
  void* hc = track.InsertArrangeObj(&c, 4.0, 1.0, 0.0);  // same start: before b
  EXPECT_EQ(track.GetChildPosCnt(), 3);
  EXPECT_EQ(track.GetChildPos(0), ha);
  EXPECT_EQ(track.GetChildPos(1), hc);
  EXPECT_EQ(track.GetChildPos(2), hb);
  // Indices outside 0..count-1, whether -1 or 9, give the last clip.
  EXPECT_EQ(track.GetChildPos(-1), hb);
  EXPECT_EQ(track.GetChildPos(9), hb);
  EXPECT_EQ(track.ModuleSpecific16(hc), &c);
  EXPECT_DOUBLE_EQ(track.GetOffset(hb), 0.5);
  // The total length is the latest end: b ends at 4 + 2 = 6.
  EXPECT_DOUBLE_EQ(track.GetTotalLength(), 6.0);

  // Moving a to start 10 with length 2 makes it last and the total 12.
  track.MoveArrangeObj(ha, 10.0, 2.0, 0.0);
  EXPECT_EQ(track.GetChildPos(-1), ha);
  EXPECT_DOUBLE_EQ(track.GetTotalLength(), 12.0);

  CAnimObjTrack other;
  // The clip gets a new handle on the other track, keeping its length 2 and offset 0.5, and leaves
  // this track.
  void* moved = track.MoveArrangeObjToOther(hb, &other, 1.0);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(track.GetChildPosCnt(), 2);
  EXPECT_DOUBLE_EQ(other.GetPosition(moved), 1.0);
  EXPECT_DOUBLE_EQ(other.GetLength(moved), 2.0);
  EXPECT_DOUBLE_EQ(other.GetOffset(moved), 0.5);

  track.RemoveArrangeObj(hc);
  track.RemoveArrangeObj(hc);  // a handle no longer there changes nothing
  EXPECT_EQ(track.GetChildPosCnt(), 1);
  track.EmptyChildren();
  EXPECT_EQ(track.GetChildPosCnt(), 0);
  // Emptying the track also clears the current clip.
  EXPECT_EQ(track.CurrentClip(), nullptr);
}

TEST(Track, TracksAcceptTheirOwnTypesAndHoldTheirParameters) {
  CAnimObjTrack objects;
  CAnimBackTrack background;
  for (const quillet::ZVGUID& type : {quillet::GUID_3DSClip, quillet::GUID_StarsClip,
                                      quillet::GUID_TunnelClip, quillet::GUID_LSystemClip}) {
    // The object track takes exactly the four object clip types, and the background track takes
    // the other three.
    EXPECT_EQ(objects.ArrangeObjDropable(type), 1);
    EXPECT_EQ(background.ArrangeObjDropable(type), 0);
  }
  for (const quillet::ZVGUID& type :
       {quillet::GUID_FluidsClip, quillet::GUID_SkyboxClip, quillet::GUID_SkywallClip}) {
    EXPECT_EQ(objects.ArrangeObjDropable(type), 0);
    EXPECT_EQ(background.ArrangeObjDropable(type), 1);
  }
  const char* names[] = {"Mute", "Stereo", "Ringbuffer", "Bufferlen", "Bufferadress", "Skalierung"};
  ASSERT_EQ(objects.GetParamCnt(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(objects.GetParamDescr(i), names[i]);
  EXPECT_EQ(objects.GetParamType(4), quillet::PT_ADDRESS);
  EXPECT_EQ(objects.GetParamType(5), quillet::PT_DOUBLE);
  // The scale parameter is stored as given, and Scale() returns it.
  objects.SetParam(quillet::GUID_TrackScale3D, quillet::UNIPARAM::FromDouble(2.5));
  EXPECT_DOUBLE_EQ(objects.Scale(), 2.5);
  EXPECT_EQ(objects.AddRef(), 0);
  EXPECT_EQ(objects.Release(), 1);
  // Tracks give null when asked to clone.
  EXPECT_EQ(objects.Clone(), nullptr);
}

}  // namespace
}  // namespace animator
