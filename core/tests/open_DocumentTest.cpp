// Opening a document and a mini mix: the golden file opens to an equal
// document and saves back to the same bytes; damaged files fail safely.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ZvGuids.h"
#include "save_Support.h"

namespace docio {
namespace {

using namespace fakekit;

// Gives each test a temporary directory. Write puts bytes there and returns the full path for
// OpenDocument or OpenMiniMix.
class OpenTest : public ZvHooksTest {
protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = tmp / name;
    WriteBytes(path, bytes);
    return path;
  }
  TempDir tmp;
};

TEST_F(OpenTest, TheGoldenFileOpensToAnEqualDocumentAndSavesToTheSameBytes) {
  TestDoc original;
  BuildSmallSong(*original);
  TestDoc opened;
  // Opening returns 1 on success, and the opened document must describe the same as one built in
  // code.
  ASSERT_EQ(opened->OpenDocument(DataFile("small_song.doc").c_str()), 1);
  EXPECT_EQ(Describe(*opened), Describe(*original));

  // Top-level objects carry their index as a parameter.
  std::vector<IArrangeObj*> tops = opened.display->TopLevel();
  ASSERT_EQ(tops.size(), 2u);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(opened.display->Own(tops[i])->Value(GUID_TopLevelIndex).iValue, i);

  const std::string again = tmp / "again.doc";
  opened->SaveDocument(again.c_str(), 1);
  // Saving the opened document must reproduce the golden bytes exactly. They are compared as hex
  // so that a mismatch shows readably.
  EXPECT_EQ(Hex(ReadBytes(again)), Hex(SmallSongBytes().bytes));
  EXPECT_TRUE(reports.empty());
}

TEST_F(OpenTest, SavedArrangerParametersAreRestored) {
  TestDoc opened;
  opened->OpenDocument(DataFile("small_song.doc").c_str());
  UNIPARAM tempo{};
  opened->GetArrangerParam(FakeTempoParam, tempo);
  // The tempo comes back through the arranger and also in the engine module's own value.
  EXPECT_EQ(tempo.dValue, 133.25);
  EXPECT_EQ(opened.engine->Value(FakeTempoParam).dValue, 133.25);  // every module that lists it
}

// One kind of damage: a name for failure messages, an edit applied to a copy of the golden bytes,
// and whether a report is expected.
struct Damage {
  const char* name;
  std::function<void(std::string&, const GoldenBytes&)> edit;
  bool reported;  // damaged files are reported, files that are cut off are not
};

// Writes v little-endian into four existing bytes starting at at. The string is not grown, so at
// plus 3 must lie inside it.
void PutU32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST_F(OpenTest, DamagedFilesFailAndLeaveAUsableDocument) {
  // A chunk starts with a two-byte tag and a four-byte size that counts the whole chunk, header
  // included. Writing 3 at offset 2 makes the first size smaller than its own six-byte header, and
  // offsets such as topOrder + 6 and + 10 reach the count and the first handle after that header.
  const Damage cases[] = {
      {"first size below 6", [](std::string& b, const GoldenBytes&) { PutU32(b, 2, 3); }, true},
      {"object larger than the file",
       [](std::string& b, const GoldenBytes& g) { PutU32(b, g.drums + 2, 0xFFFFFF); }, false},
      {"placement reaching past its object",
       [](std::string& b, const GoldenBytes& g) { PutU32(b, g.firstPlacement + 2, 34 + 100); },
       true},
      {"top-level handle that names nothing",
       [](std::string& b, const GoldenBytes& g) { PutU32(b, g.topOrder + 10, 99); }, true},
      {"top-level handle that names a property object",
       [](std::string& b, const GoldenBytes& g) { PutU32(b, g.topOrder + 10, 1); }, true},
      {"slot handle that names nothing",
       [](std::string& b, const GoldenBytes& g) { PutU32(b, g.clipASlot + 22, 77); }, true},
      {"placement child that names nothing",
       [](std::string& b, const GoldenBytes& g) { PutU32(b, g.firstPlacement + 6, 55); }, false},
      {"top-level count far beyond its chunk",
       [](std::string& b, const GoldenBytes& g) { PutU32(b, g.topOrder + 6, 0x10000000); }, true},
      {"cut inside the info", [](std::string& b, const GoldenBytes&) { b.resize(20); }, false},
      {"cut inside a header", [](std::string& b, const GoldenBytes&) { b.resize(3); }, false},
      {"cut inside a track",
       [](std::string& b, const GoldenBytes& g) { b.resize(g.firstPlacement + 10); }, false},
      {"cut inside the loop", [](std::string& b, const GoldenBytes&) { b.pop_back(); }, false},
      {"unknown chunk with size 0",
       [](std::string& b, const GoldenBytes& g) {
         // Inserts a bare six-byte chunk with an unlisted tag and size 0 before the top-level
         // order.
         b.insert(g.topOrder, Bytes().header(0x1234, 0).str());
       },
       true},
  };
  const GoldenBytes golden = SmallSongBytes();
  // Each case starts from a fresh copy of the golden bytes and a fresh document, so edits and
  // reports never carry over.
  for (const auto& c : cases) {
    reports.clear();
    std::string bytes = golden.bytes;
    c.edit(bytes, golden);
    TestDoc d;
    EXPECT_EQ(d->OpenDocument(Write("damaged.doc", bytes).c_str()), 0) << c.name;
    // Damaged content leaves exactly one report. Files that are merely cut off, including one
    // where an object claims more bytes than remain, leave none.
    EXPECT_EQ(reports.size(), c.reported ? 1u : 0u) << c.name;
    // Whatever was read stays; the document can still be saved and emptied.
    EXPECT_EQ(d->SaveDocument((tmp / "after.doc").c_str(), 1), 1) << c.name;
  }
}

TEST_F(OpenTest, AFileEndingWithoutItsLoopIsReadWhole) {
  const GoldenBytes golden = SmallSongBytes();
  TestDoc d;
  // golden.loop is where the loop chunk begins; a file cut there still opens with success and
  // keeps both top-level children.
  EXPECT_EQ(d->OpenDocument(Write("no-loop.doc", golden.bytes.substr(0, golden.loop)).c_str()), 1);
  EXPECT_EQ(d->GetChildPosCnt(&*d), 2);
}

// Header sizes add up from their content. A sample chunk is 6 + 4 for the handle + 16 for the
// identifier + 9 for kick.wav with its zero = 35, and the track's size of 26 + 26 + 34 includes
// its nested slot and placement chunks.
TEST_F(OpenTest, FilesOfTheOldPlatformRead) {
  // Handles there were addresses; the wave packer appends its chunks behind
  // the loop chunk, and those are never read.
  std::string bytes =
      Bytes()
          .header(0x6000, 6)
          .header(0xE000, 35).u32(0x00A41230).guid(FakeSampleType).text("kick.wav")
          .header(0xE000, 35).u32(0x00A41290).guid(FakeSampleType).text("kick.wav")
          .header(0xC000, 26 + 26 + 34).u32(0x00B00010).guid(FakeTrackType)
          .header(0xC200, 26).guid(FakeWaveSlot).u32(0x00A41290)
          .header(0xC100, 34).u32(0x00B00020).f64(2).f64(1).f64(0)
          .header(0xC000, 26).u32(0x00B00020).guid(FakeClipType)
          .header(0xA000, 14).u32(1).u32(0x00B00010)
          .header(0xA200, 23).f64(0).f64(8).u8(0)
          .header(0xF000, 10).u32(0)
          .header(0x0000, 0);
  TestDoc d;
  ASSERT_EQ(d->OpenDocument(Write("old.doc", bytes).c_str()), 1);
  void* sample = d->GetPropertyObj("kick.wav");
  ASSERT_NE(sample, nullptr);
  // The two sample chunks have different handles but name the same file, so they become one
  // object. Only the slot refers to it, so the count is 1.
  EXPECT_EQ(d->GetNumPropertyObjRefs(sample), 1);  // both chunks name one object
  void* track = d->GetArrangeObjAt(d->GetChildPos(&*d, 0));
  EXPECT_EQ(d->GetPropertyObj(track, FakeWaveSlot), sample);
  ASSERT_EQ(d->GetChildPosCnt(track), 1);
  EXPECT_EQ(d->GetPosition(track, d->GetChildPos(track, 0)), 2.0);
  EXPECT_TRUE(reports.empty());
}

// The sizes show each tag's value kind: 26 = 6 + 16 + 4 for a 32-bit integer, 30 for an eight-byte
// double, and 25 for a two-character text with its zero. Only the integer volume 7 matches its
// parameter, so the name, double and text entries are skipped.
TEST_F(OpenTest, AParameterIsOnlyAppliedAsTheKindItIs) {
  // A number taken for a text would be followed as a pointer.
  std::string bytes = Bytes()
                          .header(0xC000, 26 + 26 + 30 + 25 + 26).u32(1).guid(FakeTrackType)
                          .header(0x0010, 26).guid(FakeNameParam).u32(0x1234)
                          .header(0x0020, 30).guid(FakeVolumeParam).f64(1e300)
                          .header(0x0030, 25).guid(FakeVolumeParam).text("xx")
                          .header(0x0010, 26).guid(FakeVolumeParam).u32(7)
                          .header(0x6000, 6)
                          .header(0x0010, 26).guid(FakeVolumeParam).u32(9)  // player: dropped
                          .header(0x8000, 6)
                          .header(0x0010, 26).guid(FakeTempoParam).u32(5)  // a double: dropped
                          .header(0xA000, 14).u32(1).u32(1);
  TestDoc d;
  ASSERT_EQ(d->OpenDocument(Write("kinds.doc", bytes).c_str()), 1);
  const std::vector<std::string> expected = {
      "top 0", "  object 464b0100-1-0-0 464b0400-1-0-0=7 464b0401-1-0-0=''"};
  const auto all = Describe(*d);
  EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()), expected);
  // The player's integer volume was dropped, so it stays at 100. The tempo, given as an integer,
  // stays at 120.
  EXPECT_EQ(d.display->Player().Value(FakeVolumeParam).iValue, 100);
  UNIPARAM tempo{};
  d->GetArrangerParam(FakeTempoParam, tempo);
  EXPECT_EQ(tempo.dValue, 120.0);
}

TEST_F(OpenTest, AMiniMixAddsObjectsAndLeavesTheSongSettings) {
  TestDoc d;
  d->SetArrangerParam(FakeTempoParam, UNIPARAM::FromDouble(99.0));
  // A mini mix returns the last arrange object it adds and leaves arranger parameters, here the
  // tempo of 99, untouched.
  void* last = d->OpenMiniMix(DataFile("small_song.doc").c_str());
  ASSERT_NE(last, nullptr);
  ZVGUID type{};
  d->GetObjGUID(last, type);
  EXPECT_EQ(type, FakeClipType);  // the object of the last arrange-object chunk
  UNIPARAM tempo{};
  d->GetArrangerParam(FakeTempoParam, tempo);
  EXPECT_EQ(tempo.dValue, 99.0);

  // A file without arrange-object chunks adds nothing, so the result is null.
  const std::string none = Write("none.doc", Bytes().header(0xA100, 14).f64(90).str());
  EXPECT_EQ(d->OpenMiniMix(none.c_str()), nullptr);
}

TEST_F(OpenTest, PathsWithoutAFileNameAndMissingFiles) {
  TestDoc d;
  // A path that ends in a separator, or an empty path, fails without throwing, while a missing
  // file throws CZvSystemException.
  EXPECT_EQ(d->OpenDocument((tmp.Path() + "\\").c_str()), 0);
  EXPECT_EQ(d->OpenMiniMix((tmp.Path() + "/").c_str()), nullptr);
  EXPECT_EQ(d->OpenDocument(""), 0);
  EXPECT_THROW(d->OpenDocument((tmp / "missing.doc").c_str()), CZvSystemException);
  EXPECT_THROW(d->OpenMiniMix((tmp / "missing.doc").c_str()), CZvSystemException);
}

}  // namespace
}  // namespace docio
