/*
 * Tests CWaveDocument, which keeps a list of segments, each a start in the document, a length, an
 * offset into its source and a reference to a sample item. The tests cover inserting one document
 * into another, locating, splitting, marking, copying, erasing and merging segments, and taking
 * rate and channels from the first source. The fixture writes two ramp WAV files into a temporary
 * directory and looks them up in a CSampleRegistry. It keeps a reference to each item in m_held,
 * so the items outlive the documents each test builds. Layout flattens a document so that whole
 * segment lists can be compared in one expectation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaveSupport.h"
#include "testsupport/TempDir.h"
#include "waveeditor/document/WaveDocument.h"

namespace waveeditor {
namespace {

using namespace waveeditor::test;

class WaveDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // a.wav is mono at 22050 Hz and b.wav is stereo at the default 44100 Hz, so the two sources
    // differ in rate and channels; both are looked up by the path WriteWav returns.
    m_source = m_registry.ItemAt(
        m_registry.IndexForFileName(WriteWav(m_dir / "a.wav", Ramp(1000), 1, 22050)));
    m_other =
        m_registry.ItemAt(m_registry.IndexForFileName(WriteWav(m_dir / "b.wav", Ramp(1000), 2)));
    ASSERT_NE(m_source, nullptr);
    ASSERT_NE(m_other, nullptr);
    // Without these references the items could go as soon as a test's documents drop theirs, which
    // would also change the count checked at the end of TakesRateAndChannelsFromItsFirstSource.
    m_held = {CSampleRef(m_source), CSampleRef(m_other)};
  }
  // Offset moves with start: splitting {0, 100, 0} at 30 gives a second piece with offset 30.
  CSegment Piece(int32_t start, int32_t length, int32_t offset) {
    return {start, length, offset, CSampleRef(m_source)};
  }
  // (start, length, offset) of every segment.
  static std::vector<std::vector<int32_t>> Layout(const CWaveDocument& d) {
    std::vector<std::vector<int32_t>> out;
    for (int32_t i = 0; i < d.SegmentCount(); ++i)
      out.push_back({d.SegmentAt(i).start, d.SegmentAt(i).length, d.SegmentAt(i).offset});
    return out;
  }

  testsupport::TempDir m_dir{"waveeditor"};
  CSampleRegistry m_registry;
  CSampleItem* m_source = nullptr;
  CSampleItem* m_other = nullptr;
  std::vector<CSampleRef> m_held;  // an item goes with its last reference
};

// Trace: other's piece is moved to 120, which falls in {100, 150, 300}. That piece splits into
// {100, 20, 300} and {120, 130, 320}. The 40 inserted frames push the rest right by 40, so 120
// becomes 160 and 250 becomes 290, and the length grows from 300 to 340.
TEST_F(WaveDocumentTest, InsertsIntoTheMiddle) {
  CWaveDocument doc, other;
  doc.Append(Piece(0, 100, 0));
  doc.Append(Piece(100, 150, 300));
  doc.Append(Piece(250, 50, 600));
  other.Append(Piece(0, 40, 900));
  // The inserted segments land at other's own first start, so this picks the insertion point.
  other.MoveTo(120);
  doc.Insert(other);
  EXPECT_EQ(Layout(doc),
            (std::vector<std::vector<int32_t>>{
                {0, 100, 0}, {100, 20, 300}, {120, 40, 900}, {160, 130, 320}, {290, 50, 600}}));
  EXPECT_EQ(doc.Length(), 340);
  // Inserting reads other but leaves it as it was.
  EXPECT_EQ(other.FirstStart(), 120);

  // Into an empty document the other's segments go at their own starts.
  CWaveDocument empty;
  empty.Insert(other);
  EXPECT_EQ(Layout(empty), (std::vector<std::vector<int32_t>>{{120, 40, 900}}));
}

TEST_F(WaveDocumentTest, LocatesSplitsAndMarks) {
  CWaveDocument doc;
  // An empty document locates no position, not even 0.
  for (int32_t p : {0, 10, 1000}) EXPECT_EQ(doc.Locate(p), -1);
  doc.Append(Piece(0, 100, 0));
  doc.Append(Piece(100, 100, 500));
  const struct {
    int64_t p;
    int32_t index;
  } located[] = {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {201, -1}};
  for (const auto& c : located) EXPECT_EQ(doc.Locate(c.p), c.index) << c.p;

  const auto before = Layout(doc);
  // A split at an existing boundary returns that segment's index and changes nothing; a split at
  // the length returns the segment count.
  EXPECT_EQ(doc.Split(100), 1);  // already a start
  EXPECT_EQ(doc.Split(200), 2);  // the length
  EXPECT_EQ(doc.Split(250), -1);
  // An empty range marks nothing, and the layout must stay as it was.
  EXPECT_EQ(doc.Mark(150, 150), 150);
  EXPECT_FALSE(doc.IsMarked());
  EXPECT_EQ(Layout(doc), before);

  // The split returns the index of the new second piece, whose offset advances by the 30 frames
  // cut off the front.
  EXPECT_EQ(doc.Split(30), 1);
  EXPECT_EQ(Layout(doc),
            (std::vector<std::vector<int32_t>>{{0, 30, 0}, {30, 70, 30}, {100, 100, 500}}));

  // Marking 20 .. 150 and erasing it closes the gap.
  EXPECT_EQ(doc.Mark(20, 150), 1);
  EXPECT_EQ(doc.FirstMarked(), 1);
  EXPECT_EQ(doc.LastMarked(), 3);
  CWaveDocument clip;
  doc.CopyMarkedInto(clip);
  EXPECT_EQ(clip.Length(), 130);
  doc.EraseMarked();
  EXPECT_EQ(Layout(doc), (std::vector<std::vector<int32_t>>{{0, 20, 0}, {20, 50, 550}}));
  doc.Merge();
  EXPECT_EQ(doc.SegmentCount(), 2);
}

TEST_F(WaveDocumentTest, MergesPiecesThatContinueEachOther) {
  CWaveDocument inOrder, swapped;
  // 200 + 100 = 300 and 300 + 50 = 350, so each piece continues the one before, and all three
  // merge into one piece of 160.
  inOrder.Append(Piece(0, 100, 200));
  inOrder.Append(Piece(100, 50, 300));
  inOrder.Append(Piece(150, 10, 350));
  inOrder.Merge();
  EXPECT_EQ(Layout(inOrder), (std::vector<std::vector<int32_t>>{{0, 160, 200}}));

  // The second piece's offset, 200, does not follow 300 + 50, so order matters and nothing merges.
  swapped.Append(Piece(0, 50, 300));
  swapped.Append(Piece(50, 100, 200));
  swapped.Merge();
  EXPECT_EQ(swapped.SegmentCount(), 2);

  // Another source never merges.
  CWaveDocument mixed;
  mixed.Append(Piece(0, 100, 0));
  // The offsets would continue (0 + 100 = 100), so only the differing source keeps these apart.
  mixed.Append({100, 100, 100, CSampleRef(m_other)});
  mixed.Merge();
  EXPECT_EQ(mixed.SegmentCount(), 2);
}

TEST_F(WaveDocumentTest, TakesRateAndChannelsFromItsFirstSource) {
  CWaveDocument doc;
  // An empty document reports 44100 Hz, mono and length 0.
  EXPECT_EQ(doc.GetRate(), 44100u);
  EXPECT_FALSE(doc.IsStereo());
  EXPECT_EQ(doc.Length(), 0);
  doc.Append(Piece(0, 10, 0));
  EXPECT_EQ(doc.GetRate(), 22050u);
  EXPECT_FALSE(doc.IsStereo());
  doc.Clear();
  // After Clear the first source is b.wav, so the format follows it rather than the earlier a.wav.
  doc.Append({0, 10, 0, CSampleRef(m_other)});
  EXPECT_TRUE(doc.IsStereo());
  EXPECT_EQ(doc.GetRate(), 44100u);

  // A snapshot carries everything.
  doc.SetEditRange(3, 7);
  doc.SetView(2.5, 9);
  doc.NoteView();
  CWaveDocument snapshot;
  snapshot.CopyFrom(doc);
  EXPECT_EQ(snapshot.GetEditStart(), 3);
  EXPECT_EQ(snapshot.GetEditEnd(), 7);
  EXPECT_EQ(snapshot.GetViewStart(), 2.5);
  EXPECT_EQ(snapshot.GetViewSegment(), 0);
  // One reference from m_held, one from doc's segment and one from the snapshot's copy of it, so
  // CopyFrom takes its own reference.
  EXPECT_EQ(m_other->GetRefCount(), 3);
}

}  // namespace
}  // namespace waveeditor
