/*
 * Checks how PxdSampleSource turns a description held in its parameters (file path, left and right
 * offsets and sizes, and a data size) into interleaved 16-bit frames. The source decodes lazily on
 * first read, shares one open handle per path through the static PxdFileTable, and reuses its
 * buffer across reloads. It also rejects descriptions, files and headers that do not fit. Each
 * test writes its own blocks into a TempDir with the PxdBlock and WriteBytes helpers, and TearDown
 * closes every table entry after each test. The last test covers ClipSlotMap, which keeps one
 * record per slot and writes values through a document.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "interfaces/ZvGuids.h"
#include "sound/ClipSlotMap.h"
#include "sound/PxdDecoder.h"
#include "sound/PxdSampleSource.h"
#include "sound/tests/FakeDocument.h"
#include "sound/tests/TestFiles.h"

namespace vandrel {

namespace {

using testsupport::TempDir;
using vandrel::test::Bytes;
using vandrel::test::PxdBlock;
using vandrel::test::WriteBytes;
using Values = std::vector<int16_t>;

constexpr uint8_t kDelta = 0xFF;

// A pxd file with a mono block (100, 104, 108, 112) and a stereo pair
// (left 0, 4; right 1000, 996).
struct PxdFile {
  Bytes mono = PxdBlock({kDelta, 129, kDelta, 129, kDelta, 129}, 25, 2);
  Bytes left = PxdBlock({kDelta, 129}, 0, 2);
  Bytes right = PxdBlock({kDelta, 127}, 250, 2);
  int32_t monoAt = 0;
  int32_t leftAt = 0;
  int32_t rightAt = 0;
  std::string path;

  // Writes three zero bytes, then the mono, left and right blocks back to back, recording each
  // start before appending. So monoAt is 3, leftAt is 3 plus the mono block's size, and rightAt
  // follows the same way; a reader that assumed offset 0 would land outside every block.
  explicit PxdFile(const TempDir& dir, const std::string& name = "blocks.pxd") {
    Bytes all = Bytes(3, 0);  // the blocks do not start the file
    monoAt = static_cast<int32_t>(all.size());
    all.insert(all.end(), mono.begin(), mono.end());
    leftAt = static_cast<int32_t>(all.size());
    all.insert(all.end(), left.begin(), left.end());
    rightAt = static_cast<int32_t>(all.size());
    all.insert(all.end(), right.begin(), right.end());
    path = WriteBytes(dir / name, all);
  }
};

// The overload is chosen by the C++ argument type, so an int literal stores an integer and a
// double literal a double; passing 8 where a double parameter is meant goes through the int
// overload.
void Set(PxdSampleSource& s, const quillet::ZVGUID& id, int32_t v) {
  s.Params().SetValueByGUID(id, quillet::UNIPARAM::FromInt(v));
}
void Set(PxdSampleSource& s, const quillet::ZVGUID& id, double v) {
  s.Params().SetValueByGUID(id, quillet::UNIPARAM::FromDouble(v));
}
void Set(PxdSampleSource& s, const quillet::ZVGUID& id, const char* v) {
  s.Params().SetValueByGUID(id, quillet::UNIPARAM::FromText(v));
}

// A right offset and size of 0 is how the mono descriptions below are written; those sources
// report one channel.
void Describe(PxdSampleSource& s, const std::string& file, int32_t leftOffset, int32_t leftSize,
              int32_t rightOffset, int32_t rightSize, double bytes) {
  vandrel::test::DescribePxd(s.Params(), file, leftOffset, leftSize, rightOffset, rightSize, bytes);
}

// Copies GetLength() times GetChannels() values. A null data pointer gives an empty vector, and
// these reads are what make a freshly described source decode.
Values Frames(PxdSampleSource& s) {
  const int16_t* d = s.GetData();
  const int32_t n = s.GetLength() * s.GetChannels();
  return d ? Values(d, d + n) : Values();
}

class PxdSampleSourceTest : public ::testing::Test {
 protected:
  // PxdFileTable is static, so closing every entry after each test keeps open handles and table
  // counts from carrying into the next test.
  void TearDown() override { PxdFileTable::CloseAll(); }
  TempDir dir;
};

TEST_F(PxdSampleSourceTest, DeclaresItsParametersInOrder) {
  const struct {
    quillet::ZVGUID id;
    const char* description;
    quillet::PARAMTYPE type;
  } expected[] = {
      {quillet::GUID_PxdCrap, "Crap", quillet::PT_INTEGER},
      {quillet::GUID_PxdLeftOffset, "Left Offset in file", quillet::PT_INTEGER},
      {quillet::GUID_PxdRightOffset, "Right Offset in file", quillet::PT_INTEGER},
      {quillet::GUID_PxdLeftSize, "Size of left channel", quillet::PT_INTEGER},
      {quillet::GUID_PxdRightSize, "Size of right channel", quillet::PT_INTEGER},
      {quillet::GUID_PxdBarLength, "Bar length of final data", quillet::PT_DOUBLE},
      {quillet::GUID_PxdLoad, "Load pxd when this param is set", quillet::PT_DOUBLE},
      {quillet::GUID_PxdFileName, "The name of the pxd file", quillet::PT_TEXT},
      {quillet::GUID_PxdPathType, "Id used for the type of path", quillet::PT_INTEGER},
      {quillet::GUID_PxdPathConstant, "Constant part of path", quillet::PT_TEXT},
      {quillet::GUID_PxdPathVariable, "Non Constant part of path", quillet::PT_TEXT},
  };
  PxdSampleSource s;
  // The table is read by index, so each entry's id, description and type must line up with the row
  // of the same position.
  ASSERT_EQ(s.Params().Count(), 11);
  for (int i = 0; i < 11; ++i) {
    quillet::ZVGUID id;
    s.Params().GetGUID(i, id);
    EXPECT_EQ(id, expected[i].id) << i;
    EXPECT_STREQ(s.Params().GetDescription(i), expected[i].description) << i;
    EXPECT_EQ(s.Params().GetType(i), expected[i].type) << i;
  }
  // Defaults before any description: path type -1, an empty file name, and mono at 44100 Hz with
  // no data.
  EXPECT_EQ(s.Params().GetInteger(quillet::GUID_PxdPathType), -1);
  EXPECT_STREQ(s.Params().GetText(quillet::GUID_PxdFileName), "");
  EXPECT_EQ(s.GetChannels(), 1);
  EXPECT_EQ(s.GetRate(), 44100.0);
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetData(), nullptr);
}

TEST_F(PxdSampleSourceTest, DecodesMonoAndStereoOnFirstUse) {
  const PxdFile f(dir);
  PxdSampleSource mono;
  Describe(mono, f.path, f.monoAt, static_cast<int32_t>(f.mono.size()), 0, 0, 8.0);
  EXPECT_FALSE(mono.HasData());  // nothing decoded before it is asked for
  EXPECT_EQ(mono.GetChannels(), 1);
  EXPECT_EQ(Frames(mono), (Values{100, 104, 108, 112}));

  PxdSampleSource stereo;
  // The right size of 1000 is far larger than the right block, yet the decode still gives two
  // frames, with left and right interleaved as 0, 1000, 4, 996.
  Describe(stereo, f.path, f.leftAt, static_cast<int32_t>(f.left.size()), f.rightAt, 1000, 8.0);
  EXPECT_EQ(stereo.GetChannels(), 2);
  EXPECT_EQ(stereo.GetLength(), 2);
  EXPECT_EQ(Frames(stereo), (Values{0, 1000, 4, 996}));
  // A completed decode leaves the source marked changed.
  EXPECT_TRUE(stereo.IsChanged());
}

TEST_F(PxdSampleSourceTest, ALongerDataSizeIsCutToTheBlocksCount) {
  const PxdFile f(dir);
  PxdSampleSource s;
  // A data size of 1000 bytes would allow 500 values, but the block holds four, so the length
  // stops at 4.
  Describe(s, f.path, f.monoAt, static_cast<int32_t>(f.mono.size()), 0, 0, 1000.0);
  EXPECT_EQ(s.GetLength(), 4);
  // Describing again with a 4-byte data size keeps the block's length of four frames, and the
  // frames past the decoded data read as zero.
  Describe(s, f.path, f.monoAt, static_cast<int32_t>(f.mono.size()), 0, 0, 4.0);
  EXPECT_EQ(Frames(s), (Values{100, 104, 0, 0}));  // limit 4 bytes: two values
}

TEST_F(PxdSampleSourceTest, SourcesOfOneFileShareOneHandle) {
  const PxdFile f(dir);
  const int before = PxdFileTable::Count();
  PxdSampleSource a, b;
  Describe(a, f.path, f.monoAt, 30, 0, 0, 8.0);
  Describe(b, f.path, f.leftAt, 30, f.rightAt, 30, 8.0);
  // The two sources name the same path, once as mono and once as a pair, yet the table gains only
  // one entry.
  EXPECT_EQ(PxdFileTable::Count(), before + 1);
  EXPECT_GE(PxdFileTable::FindPxdFile(f.path), 0);
  // Opening a path that is already in the table returns its existing index instead of adding a
  // second entry.
  EXPECT_EQ(PxdFileTable::OpenPxdFile(f.path), PxdFileTable::FindPxdFile(f.path));
  // Lookup compares the whole path string, so a trailing space finds nothing.
  EXPECT_EQ(PxdFileTable::FindPxdFile(f.path + " "), -1);
}

TEST_F(PxdSampleSourceTest, LoadRequestWithoutLeftSizeLeavesTheSourceEmpty) {
  const PxdFile f(dir);
  PxdSampleSource s;
  Describe(s, f.path, f.monoAt, static_cast<int32_t>(f.mono.size()), 0, 0, 8.0);
  ASSERT_EQ(s.GetLength(), 4);
  // Clearing the left size and then setting Load asks for a decode the description cannot satisfy,
  // and the earlier four frames are dropped instead of kept.
  Set(s, quillet::GUID_PxdLeftSize, 0);
  Set(s, quillet::GUID_PxdBarLength, 2.0);
  Set(s, quillet::GUID_PxdLoad, 1.0);
  // The size to decode still reads 8 from the first description; the 2.0 bar length set just
  // before does not become it here.
  EXPECT_EQ(s.GetSizeToDecode(), 8);
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetData(), nullptr);
  Set(s, quillet::GUID_PxdLoad, 0.0);  // zero asks for nothing
  EXPECT_EQ(s.GetSizeToDecode(), 8);
}

TEST_F(PxdSampleSourceTest, PathFromItsPartsDecodesOnlyOnceSomeSourceOpenedIt) {
  const PxdFile f(dir, "Blocks.pxd");
  std::string folder = dir.Folder();
  folder.back() = '\\';  // a folder written the old way
  PxdSampleSource parts;
  // The variable part holds the folder and the constant part holds the file name; GetPath joins
  // them as written, backslash included.
  Set(parts, quillet::GUID_PxdPathVariable, folder.c_str());
  Set(parts, quillet::GUID_PxdPathConstant, "Blocks.pxd");
  Set(parts, quillet::GUID_PxdLeftOffset, f.monoAt);
  Set(parts, quillet::GUID_PxdLeftSize, 40);
  Set(parts, quillet::GUID_PxdBarLength, 8.0);
  Set(parts, quillet::GUID_PxdLoad, 1.0);
  EXPECT_EQ(parts.GetPath(), folder + "Blocks.pxd");
  EXPECT_EQ(parts.GetLength(), 0);  // not opened by building the path

  PxdSampleSource opener;
  // Setting the file name opens the path in the shared table. The parts source names the same
  // string, so on its next read it can decode from that entry.
  Set(opener, quillet::GUID_PxdFileName, (folder + "Blocks.pxd").c_str());
  EXPECT_EQ(Frames(parts), (Values{100, 104, 108, 112}));
}

TEST_F(PxdSampleSourceTest, LoadDecodesOnceAndNotForSizeZero) {
  const PxdFile f(dir);
  PxdSampleSource s;
  // The description's data size is 0, so only the explicit Load calls below ask for data.
  Describe(s, f.path, f.monoAt, static_cast<int32_t>(f.mono.size()), 0, 0, 0.0);
  s.Load(0);
  EXPECT_FALSE(s.HasData());
  s.Load(8);
  ASSERT_TRUE(s.HasData());
  const int16_t* data = s.GetData();
  const uint64_t generation = s.Generation();
  // Once data is present, a further Load, even with a smaller size, does not decode again or swap
  // the buffer: the pointer and generation stay the same and all four values remain.
  s.Load(2);
  EXPECT_EQ(s.GetData(), data);
  EXPECT_EQ(s.Generation(), generation);
  EXPECT_EQ(Frames(s), (Values{100, 104, 108, 112}));
}

// A new description decodes into the buffer of the last one when it fits:
// the samples are those of a fresh source, with nothing left over.
TEST_F(PxdSampleSourceTest, ReloadsReuseTheBufferAndMatchAFreshDecode) {
  const PxdFile f(dir);
  const auto monoSize = static_cast<int32_t>(f.mono.size());
  const auto pairSize = static_cast<int32_t>(f.left.size());
  PxdSampleSource reused;
  Describe(reused, f.path, f.monoAt, monoSize, 0, 0, 8.0);
  // Every later description in the table must decode into this same storage.
  const int16_t* buffer = reused.GetData();
  const struct {
    int32_t leftAt, leftSize, rightAt, rightSize;
    double bytes;
  } loads[] = {
      {f.leftAt, pairSize, f.rightAt, pairSize, 8.0},
      {f.monoAt, monoSize, 0, 0, 4.0},  // the stereo values must not show through
      {f.monoAt, monoSize, 0, 0, 8.0},
  };
  // Each reload is compared with a fresh source given the same description, and the buffer pointer
  // must not change. This holds even when a smaller mono load follows a larger stereo one.
  for (const auto& l : loads) {
    Describe(reused, f.path, l.leftAt, l.leftSize, l.rightAt, l.rightSize, l.bytes);
    PxdSampleSource fresh;
    Describe(fresh, f.path, l.leftAt, l.leftSize, l.rightAt, l.rightSize, l.bytes);
    EXPECT_EQ(Frames(reused), Frames(fresh)) << l.bytes;
    EXPECT_EQ(reused.GetData(), buffer) << l.bytes;
  }
}

// Descriptions come from mix files: none of these reads outside the file or
// the blocks, or allocates what the blocks cannot fill.
TEST_F(PxdSampleSourceTest, HostileDescriptions) {
  const PxdFile f(dir);
  const int32_t monoSize = static_cast<int32_t>(f.mono.size());
  const struct {
    const char* name;
    int32_t leftOffset, leftSize, rightOffset, rightSize;
    double bytes;
    // Frames expected after the decode; 0 means the description was rejected outright.
    int32_t length;
  } cases[] = {
      {"left offset past the end", 100000, monoSize, 0, 0, 8.0, 0},
      {"negative left offset", -5, monoSize, 0, 0, 8.0, 0},
      {"left size past the end of the file", f.monoAt, 1 << 30, 0, 0, 8.0, 4},
      {"block cut short by its size", f.monoAt, 10, 0, 0, 8.0, 0},
      {"negative right size", f.leftAt, 20, f.rightAt, -20, 8.0, 0},
      {"right offset past the end", f.leftAt, 20, 100000, 20, 8.0, 0},
      {"offset into the middle of a block", f.monoAt + 1, monoSize, 0, 0, 8.0, 0},
      {"data size NaN", f.monoAt, monoSize, 0, 0, std::nan(""), 0},
      {"data size negative", f.monoAt, monoSize, 0, 0, -8.0, 0},
      {"data size beyond 32 bits", f.monoAt, monoSize, 0, 0, 1e30, 4},
      {"data size infinite", f.monoAt, monoSize, 0, 0, std::numeric_limits<double>::infinity(), 4},
  };
  for (const auto& c : cases) {
    PxdSampleSource s;
    // Each case uses a fresh source so that no earlier decode can hide a rejection. A left size of
    // 1 << 30 is held to what the file holds and still yields four frames. A 1e30 or infinite data
    // size decodes the whole block, while a NaN or negative one gives nothing.
    Describe(s, f.path, c.leftOffset, c.leftSize, c.rightOffset, c.rightSize, c.bytes);
    EXPECT_EQ(s.GetLength(), c.length) << c.name;
    // A rejected source falls back to one channel.
    if (c.length == 0) {
      EXPECT_EQ(s.GetChannels(), 1) << c.name;
    }
    const Values frames = Frames(s);  // every reported frame is readable
    // The frame count must equal length times channels, so a reported length never runs past the
    // data that GetData returns.
    EXPECT_EQ(frames.size(), static_cast<size_t>(c.length * s.GetChannels())) << c.name;
  }
}

// A count far beyond what the block's code yields neither sizes the buffer
// (a few bytes used to claim the whole 1 GiB cap) nor pads the sample: it
// ends with the decoded data, mono and stereo.
TEST_F(PxdSampleSourceTest, HugeCountsStopAtTheDecodedData) {
  const Bytes block = PxdBlock({kDelta, 129}, 1, 0x7FFFFFFF);
  const Bytes right = PxdBlock({kDelta, 127, kDelta, 127}, 10, 0x7FFFFFFF);
  Bytes both = block;
  both.insert(both.end(), right.begin(), right.end());
  const std::string path = WriteBytes(dir / "big-count.pxd", both);
  const auto size = static_cast<int32_t>(block.size());
  // A modest data size and 1e30, far past 32 bits, must both end at the decoded data.
  for (const double bytes : {2000.0, 1e30}) {
    PxdSampleSource mono;
    Describe(mono, path, 0, size, 0, 0, bytes);
    EXPECT_EQ(Frames(mono), (Values{4, 8})) << bytes;
    PxdSampleSource stereo;
    Describe(stereo, path, 0, size, size, static_cast<int32_t>(right.size()), bytes);
    // The left block yields only 4, 8 and the right yields 40, 36, 32, whatever the headers claim.
    // The stereo length follows the longer channel, so the third frame's left value is 0.
    EXPECT_EQ(Frames(stereo), (Values{4, 40, 8, 36, 0, 32})) << bytes;
  }
}

// A long block whose code breaks off at once (its first code plays a slot
// nothing defined) under a header claiming the most: the buffer takes room
// for what was decoded, not for all the block could have yielded (tens of
// megabytes, filled before decoding).
TEST_F(PxdSampleSourceTest, ABlockThatBreaksOffEarlyTakesLittleMemory) {
  // Empties the pattern dictionary so that the block's first code plays a slot that nothing
  // defines and decoding breaks off there.
  PxdPatterns() = PxdDictionary{};
  Bytes codes(8000, 0x00);
  codes[0] = 0x10;
  const Bytes block = PxdBlock(codes, 3, 0x7FFFFFFF);
  const std::string path = WriteBytes(dir / "broken.pxd", block);
  PxdSampleSource s;
  Describe(s, path, 0, static_cast<int32_t>(block.size()), 0, 0, 1e9);
  // One value comes out before the break.
  EXPECT_EQ(Frames(s), (Values{12}));
  // The room stays within 8192 bytes, although the header and the 1e9 data size would allow tens
  // of megabytes.
  EXPECT_LE(s.BufferRoom(), 8192U);
}

TEST_F(PxdSampleSourceTest, OnlyRegularFilesAreOpened) {
  const std::string fifo = dir / "pipe.pxd";
  // mkfifo is POSIX. Opening a FIFO for reading waits for a writer, which a test thread would
  // never supply.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO, a directory, a device and a missing file: none of them may enter the table or produce
  // frames.
  for (const std::string& path :
       {fifo, dir.Folder(), std::string("/dev/zero"), dir / "missing.pxd"}) {
    PxdSampleSource s;
    Describe(s, path, 0, 40, 0, 0, 8.0);  // must not block on the FIFO
    EXPECT_EQ(PxdFileTable::FindPxdFile(path), -1) << path;
    EXPECT_EQ(s.GetLength(), 0) << path;
  }
}

TEST_F(PxdSampleSourceTest, WrongMagicGivesAnEmptySource) {
  Bytes block = PxdBlock({kDelta, 129});
  // Overwrites the first byte of the block, where the decoder expects its magic.
  block[0] = 'T';
  const std::string path = WriteBytes(dir / "bad.pxd", block);
  PxdSampleSource s;
  Describe(s, path, 0, static_cast<int32_t>(block.size()), 0, 0, 8.0);
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetData(), nullptr);
}

TEST(ClipSlotMap, SlotsHoldValuesAndWriteThemToTheDocument) {
  vandrel::test::FakeDocument doc;
  int object = 0;
  ClipSlotMap map;
  // There is no object until SetObject is called, and every document write carries that object
  // pointer.
  EXPECT_EQ(map.GetObject(), nullptr);
  map.SetObject(&object);
  // An empty slot answers kNoSlotValue.
  EXPECT_EQ(map.GetPosition(3), kNoSlotValue);

  auto record = std::make_unique<SlotRecord>();
  record->position = 1.5;
  record->param = quillet::GUID_PadVolume;
  map.Add(&doc, std::move(record), 3, kNoSlotValue);      // the record's own value
  map.Add(&doc, std::make_unique<SlotRecord>(), 4, 9.0);  // no parameter: nothing written
  // With a null document nothing is written, and the slot reports the record's 2.0, not the 7.0
  // that was passed.
  map.Add(nullptr, std::make_unique<SlotRecord>(SlotRecord{0, 2.0, quillet::GUID_PadPitch, 0}), 5,
          7.0);
  map.SetPosition(&doc, 3, 2.5);
  map.SetPosition(&doc, 8, 1.0);  // no record
  // The record without a parameter still takes the new position, but no write is made for it.
  map.SetPosition(&doc, 4, 6.0);
  // Only two writes happen: the first Add's 1.5 and the 2.5 set on slot 3.
  ASSERT_EQ(doc.writes.size(), 2u);
  EXPECT_EQ(doc.writes[0].obj, &object);
  EXPECT_EQ(doc.writes[0].id, quillet::GUID_PadVolume);
  EXPECT_EQ(doc.writes[0].value, 1.5);
  EXPECT_EQ(doc.writes[1].value, 2.5);
  EXPECT_EQ(map.GetPosition(3), 2.5);
  EXPECT_EQ(map.GetPosition(4), 6.0);
  EXPECT_EQ(map.GetPosition(5), 2.0);

  // A new record replaces the slot's old one.
  map.Add(&doc, std::make_unique<SlotRecord>(SlotRecord{1, 4.0, quillet::GUID_PadPitch, 2}), 3,
          5.0);
  // The slot reports the new record's 4.0, while the document received the 5.0 passed to Add.
  EXPECT_EQ(map.GetPosition(3), 4.0);
  EXPECT_EQ(doc.writes.back().id, quillet::GUID_PadPitch);
  EXPECT_EQ(doc.writes.back().value, 5.0);
  // Slots 3, 4 and 5 hold records; slot 8 never gained one.
  EXPECT_EQ(map.Slots().size(), 3u);
}

}  // namespace

}  // namespace vandrel
