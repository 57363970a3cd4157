// Saving a document: the exact bytes, what is left out, and a save that
// never loses the file it replaces.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "docfile/DocMemoryStream.h"
#include "docfile/DocSaveOpen.h"
#include "docfile/DocWriter.h"
#include "interfaces/ZvGuids.h"
#include "tests/SaveSupport.h"
#include "zvac/ZvException.h"
#include "zvac/files/ZvFile.h"

namespace quillet {

namespace test {
namespace {

using testkit::FakeTempoParam;

// A song of a few hundred kilobytes: tracks with names in Windows-1252 and
// in UTF-8, 2,400 clips with volumes, every third one holding one of forty
// samples, a sample no clip holds and a clip placed nowhere.
void BuildLargeSong(ILoaderTarget& d) {
  using namespace testkit;
  d.SetInfo("Large", "Artist", "Gr\u00f6\u00dfe", kInfoId, "\u0416");
  d.SetTempo(98.0);
  d.SetLoop(8.0, 64.0);
  d.UseLoop(1);  // as opening does
  std::vector<void*> tracks, samples;
  for (int t = 0; t < 8; ++t) {
    void* track = d.CreateArrangeObj(FakeTrackType);
    const std::string name = t == 1   ? "Gr\u00f6\u00dfe"
                             : t == 2 ? "\u0416"
                                      : "T" + std::to_string(t);
    d.SetObjParam(track, FakeNameParam, UNIPARAM::FromText(name.c_str()));
    d.InsertArrangeObj(track, t);
    tracks.push_back(track);
  }
  for (int k = 0; k < 40; ++k) {
    const std::string path = "Samples/s" + std::to_string(k) + ".wav";
    samples.push_back(d.CreatePropertyObj(FakeSampleType, path.c_str()));
  }
  samples.push_back(d.CreatePropertyObj(FakeSampleType, "Samples/unused.wav"));
  for (void* sample : samples) d.RealizeParam(sample);  // as opening does
  for (int c = 0; c < 2400; ++c) {
    void* clip = d.CreateArrangeObj(FakeClipType);
    d.SetObjParam(clip, FakeVolumeParam, UNIPARAM::FromInt(c % 128));
    if (c % 3 == 0) d.SetPropertyObj(clip, FakeWaveSlot, samples[(c * 7) % 40]);
    d.InsertArrangeObj(clip, tracks[c % 8], 2.0 * (c / 8), 2.0, 0.25 * (c % 4));
  }
  d.CreateArrangeObj(FakeClipType);
}

// FNV-1a over the bytes: a short fingerprint of a file too long to spell out.
std::uint64_t Fingerprint(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

class SaveTest : public ZvHooksTest {
 protected:
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(tmp.Path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir tmp;
};

TEST_F(SaveTest, TheSmallSongSavesToTheGoldenBytes) {
  TestDoc d;
  BuildSmallSong(*d);
  const std::string path = tmp / "song.doc";
  EXPECT_EQ(d->SaveDocument(path.c_str(), 1), 1);
  const std::string expected = SmallSongBytes().bytes;
  EXPECT_EQ(Hex(ReadFile(path)), Hex(expected));
  EXPECT_EQ(Hex(ReadFile(DataFile("small_song.doc"))), Hex(expected));
}

// The song spans several pieces of the writer's output: the file holds the
// bytes this song has always been saved to, any stream gets the same bytes
// from its position on, and the song opened and saved again gives them too.
TEST_F(SaveTest, ALargeSongSavesToTheSameBytesEveryWay) {
  TestDoc d;
  d.log->SetEnabled(false);
  BuildLargeSong(*d);
  const std::string path = tmp / "large.doc";
  ASSERT_EQ(d->SaveDocument(path.c_str(), 1), 1);
  const std::string bytes = ReadFile(path);
  EXPECT_EQ(bytes.size(), 231905u);
  EXPECT_EQ(Fingerprint(bytes), 17238798142307617704ull);

  CDocMemoryStream memory;
  ASSERT_EQ(memory.Write("abc", 3), 3);
  CDocWriter(*d).Write(memory);
  EXPECT_TRUE(std::string(memory.GetData().begin(), memory.GetData().end()) == "abc" + bytes);

  TestDoc back;
  back.log->SetEnabled(false);
  ASSERT_EQ(back->OpenDocument(path.c_str()), 1);
  const std::string again = tmp / "again.doc";
  ASSERT_EQ(back->SaveDocument(again.c_str(), 1), 1);
  EXPECT_TRUE(ReadFile(again) == bytes);
}

TEST_F(SaveTest, AnEmptyDocumentWritesTheSectionsOnly) {
  TestDoc d;
  const std::string path = tmp / "empty.doc";
  d->SaveDocument(path.c_str(), 0);
  std::string expected = Bytes()
                             .header(0x2000, 26)
                             .text("")
                             .text("")
                             .text("")
                             .guid({})
                             .text("")
                             .header(0x6000, 6)
                             .header(0x6100, 22)
                             .guid(kEngineId)
                             .header(0x8000, 36)
                             .header(0x0020, 30)
                             .guid(FakeTempoParam)
                             .f64(120.0)
                             .header(0xA000, 10)
                             .u32(0)
                             .header(0xA100, 14)
                             .f64(0.0)
                             .header(0xA200, 23)
                             .f64(0.0)
                             .f64(0.0)
                             .u8(0);
  EXPECT_EQ(Hex(ReadFile(path)), Hex(expected));
}

// Opening gives the stored switch back to UseLoop; saving again stores the
// same switch, so a loop that was off stays off however often it is saved.
TEST_F(SaveTest, TheLoopChunkSurvivesOpeningAndSavingAgain) {
  const struct {
    const char* what;
    std::vector<int> uses;
    int stored;
  } cases[] = {
      {"never set", {}, 0},
      {"off", {0}, 0},
      {"on", {1}, 1},
      {"on, then off", {1, 0}, 0},
      {"any other number is on", {7}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDoc d;
    d->SetLoop(4.0, 12.0);
    for (int use : c.uses) d->UseLoop(use);
    const std::string path = tmp / "loop.doc";
    ASSERT_EQ(d->SaveDocument(path.c_str(), 1), 1);
    const std::string first = ReadFile(path);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), static_cast<char>(c.stored));
    for (int round = 0; round < 2; ++round) {
      TestDoc back;
      ASSERT_EQ(back->OpenDocument(path.c_str()), 1);
      ASSERT_EQ(back->SaveDocument(path.c_str(), 1), 1);
      const std::string again = ReadFile(path);
      ASSERT_GE(again.size(), 17u);
      // Loop start, end and switch close the file.
      EXPECT_EQ(Hex(again.substr(again.size() - 17)), Hex(first.substr(first.size() - 17)));
    }
  }
}

TEST_F(SaveTest, AddressParametersAndObjectsWithoutFacetsAreLeftOut) {
  TestDoc d;
  const ZVGUID callback{0x464b0500, 1, 0, 0};
  d.display->SetSpecs({{FakeTempoParam, PT_DOUBLE, "Tempo", UNIPARAM::FromDouble(120.0)},
                       {callback, PT_ADDRESS, "Callback", UNIPARAM::FromAddress(&d)}});
  const ZVGUID unknownType{0x7777, 0, 0, 0};
  void* track = d->CreateArrangeObj(testkit::FakeTrackType);
  void* ghost = d->CreateArrangeObj(unknownType);  // no module makes a facet
  d->InsertArrangeObj(track, 0);
  d->InsertArrangeObj(ghost, 1);
  d->InsertArrangeObj(ghost, track, 1.0, 1.0, 0.0);
  d->CreatePropertyObj(unknownType, "ghost.wav");

  const std::string path = tmp / "left-out.doc";
  d->SaveDocument(path.c_str(), 1);
  TestDoc back;
  ASSERT_EQ(back->OpenDocument(path.c_str()), 1);
  EXPECT_EQ(back->GetArrangerParamCnt(), 1);  // the address is not written
  ASSERT_EQ(back->GetChildPosCnt(&*back), 1);
  void* only = back->GetArrangeObjAt(back->GetChildPos(&*back, 0));
  EXPECT_EQ(back->GetChildPosCnt(only), 0);  // the placement of the ghost neither
  EXPECT_EQ(back->GetPropertyObj("ghost.wav"), nullptr);
}

TEST_F(SaveTest, TopLevelObjectsWithTheSameIndexBothSurvive) {
  TestDoc d(false);  // no module keeps top-level handles: every index reads -1
  d->UseLoop(0);     // opening sets the loop the same way
  void* first = d->CreateArrangeObj(testkit::FakeTrackType);
  void* second = d->CreateArrangeObj(testkit::FakeTrackType);
  d->SetObjParam(first, testkit::FakeNameParam, UNIPARAM::FromText("first"));
  d->SetObjParam(second, testkit::FakeNameParam, UNIPARAM::FromText("second"));
  d->InsertArrangeObj(first, 0);
  d->InsertArrangeObj(second, 0);
  ASSERT_EQ(d->GetPosition(d->GetChildPos(&*d, 0)), d->GetPosition(d->GetChildPos(&*d, 1)));

  const std::string path = tmp / "same-index.doc";
  d->SaveDocument(path.c_str(), 1);
  TestDoc back(false);
  ASSERT_EQ(back->OpenDocument(path.c_str()), 1);
  EXPECT_EQ(Describe(*back), Describe(*d));
  EXPECT_EQ(back->GetChildPosCnt(&*back), 2);
}

TEST_F(SaveTest, ReplacingAFileKeepsItsPermissionsAndLeavesNothingBehind) {
  TestDoc d;
  BuildSmallSong(*d);
  const std::string path = tmp / "song.doc";
  WriteFile(path, "old contents");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // Names written on the old platform, with backslashes and another case.
  const std::string windowsName = tmp.Path() + "\\SONG.doc";
  EXPECT_EQ(d->SaveDocument(windowsName.c_str(), 1), 1);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFile(path), SmallSongBytes().bytes);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"song.doc"});
}

TEST_F(SaveTest, ASymbolicLinkStaysALinkToTheSavedFile) {
  TestDoc d;
  BuildSmallSong(*d);
  const std::string real = tmp / "real.doc", link = tmp / "link.doc";
  WriteFile(real, "old");
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  d->SaveDocument(link.c_str(), 1);
  struct stat st;
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(real), SmallSongBytes().bytes);
}

TEST_F(SaveTest, AFailedSaveKeepsTheOldFileAndReportsFailure) {
  TestDoc d;
  BuildSmallSong(*d);
  const std::string path = tmp / "song.doc";
  WriteFile(path, "old contents");
  {
    zvac::ZvFile reader;  // another reader holds the file open
    reader.Open(path.c_str(), zvac::ZvFile::modeRead, zvac::ZvFile::attrArchive);
    EXPECT_THROW(d->SaveDocument(path.c_str(), 1), zvac::CZvSystemException);
  }
  EXPECT_EQ(ReadFile(path), "old contents");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"song.doc"});

  const std::string folder = tmp / "folder";
  std::filesystem::create_directory(folder);
  EXPECT_THROW(d->SaveDocument(folder.c_str(), 1), zvac::CZvSystemException);
  EXPECT_THROW(d->SaveDocument((tmp / "missing/song.doc").c_str(), 1), zvac::CZvSystemException);
  EXPECT_THROW(d->SaveDocument((tmp.Path() + "/").c_str(), 1), zvac::CZvSystemException);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"folder", "song.doc"}));
}

// The bytes are made while the new file is written: a failure halfway keeps
// the old file and leaves no part of the new one behind.
TEST_F(SaveTest, AFailureWhileTheBytesAreMadeKeepsTheOldFile) {
  const std::string path = tmp / "song.doc";
  WriteFile(path, "old contents");
  EXPECT_THROW(ReplaceFileContents(path.c_str(),
                                   [](const CDocWriter::Output& output) {
                                     output(std::string(100000, 'x'));
                                     ZV_THROW_SYSTEM_CODE(EIO);
                                   }),
               zvac::CZvSystemException);
  EXPECT_EQ(ReadFile(path), "old contents");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"song.doc"});
}

TEST_F(SaveTest, AReadOnlyFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  TestDoc d;
  const std::string path = tmp / "locked.doc";
  WriteFile(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_THROW(d->SaveDocument(path.c_str(), 1), zvac::CZvSystemException);
  EXPECT_EQ(ReadFile(path), "old");
}

}  // namespace
}  // namespace test

}  // namespace quillet
