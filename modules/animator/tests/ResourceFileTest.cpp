// The chunked resource file: the index pass, loads by name, the pictures
// they give, damaged and hostile files, and the module and texture objects
// that read it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animator/AnimatorModule.h"
#include "animator/TextureObj.h"
#include "animator/graphics/AnimPicture.h"
#include "animator/graphics/ResourceFile.h"
#include "animgen/ResourceWriter.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "zvac/ZvException.h"
#include "zvac/files/ZvFile.h"

namespace animator {
namespace {

namespace erf = korvan::animgen;

// Rows of a picture filled with a byte pattern that differs per byte.
std::string Rows(int64_t width, int64_t height, int64_t bits, int seed = 1) {
  // The buffer holds RowStride times height bytes; for example, 3 pixels at 24 bits give a stride
  // of 12, so a 3 x 2 picture is 24 bytes. Byte i is i * 7 + seed cut to a char, so pictures built
  // with different seeds differ, and a test can tell which bitmap was loaded.
  std::string rows(static_cast<size_t>(erf::RowStride(width, bits) * height), '\0');
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<char>(i * 7 + seed);
  return rows;
}

// A name chunk followed directly by its bitmap chunk, which is the pairing the index and the
// loader look for.
std::string Picture(const std::string& name, uint16_t width, uint16_t height, uint8_t bits = 24,
                    uint8_t flag = 0, int seed = 1) {
  return erf::NameChunk(name) +
         erf::BitmapChunk(width, height, bits, flag, Rows(width, height, bits, seed));
}

// Each test gets its own temporary folder and an index that IndexAndLoad clears and refills for
// every call.
class ResourceFile : public ::testing::Test {
 protected:
  // Indexes the bytes, then loads the name; the target starts as a 2 x 2
  // picture of 1 byte per pixel so that "unchanged" shows.
  struct Outcome {
    int32_t indexed = -1;
    int32_t loaded = -1;
    CAnimPicture picture{2, 2, 1};
  };
  // The file is closed and reopened between the two passes, so the load starts from a fresh stream
  // at the start rather than where indexing stopped. This matters because a load without an index
  // entry scans from wherever the stream stands.
  Outcome IndexAndLoad(const std::string& bytes, const std::string& name) {
    testsupport::WriteFile(m_dir / "res.erf", bytes);
    Outcome out;
    zvac::ZvFile file;
    file.Open((m_dir / "res.erf").c_str(), zvac::ZvFile::modeRead, 0);
    // Without this, names indexed by an earlier case in the same loop would still be found.
    m_index.Clear();
    out.indexed = CResourceChunkReader(CResourceChunkReader::kIndexSet).IndexAll(file, m_index);
    file.Close();
    file.Open((m_dir / "res.erf").c_str(), zvac::ZvFile::modeRead, 0);
    out.loaded = CResourceChunkReader(CResourceChunkReader::kLoadSet)
                     .LoadNamed(file, name, m_index, out.picture);
    return out;
  }
  // Copies ByteCount bytes from the pixel buffer, or gives an empty string when there is none, so
  // a width-0 picture compares equal to "".
  static std::string Bytes(const CAnimPicture& p) {
    return p.Pixels() ? std::string(reinterpret_cast<const char*>(p.Pixels()), p.ByteCount()) : "";
  }

  testsupport::TempDir m_dir{"erf"};
  CResourceIndex m_index;
};

TEST_F(ResourceFile, PackedCases) {
  // An unknown chunk id with a 5-byte payload, which both passes must step over.
  const std::string other = erf::Chunk(0x2000, std::string("note\0", 5));
  const std::string sky = Picture("sky", 3, 2, 24, 0, 9);
  struct Case {
    const char* what;
    std::string bytes;
    const char* name;
    int32_t indexed, loaded;
    int32_t width, height, bytesPerPixel, stride;
    std::string pixels;  // expected, when loaded
  };
  // The indexed column is not a count of names: an empty file and a file with two "sky" names both
  // give 1, while a file whose last chunk breaks off inside its size gives 0. Strides come out as
  // in the next test: 3 pixels at 24 bits pad 9 bytes up to 12, and 5 at 8 bits pad 5 up to 8.
  // Lookup is case-sensitive, so "Sky" misses "sky". A repeated name loads the later picture.
  const Case cases[] = {
      {"empty file", "", "LOGO", 1, 0, 2, 2, 1, 4, ""},
      {"last chunk one byte into its size", erf::NameChunk("a") + std::string("\x00\x10\x07", 3),
       "a", 0, 0, 2, 2, 1, 4, ""},
      {"other chunk between name and bitmap",
       erf::NameChunk("Sky") + other + erf::BitmapChunk(3, 2, 24, 5, Rows(3, 2, 24)), "Sky", 1, 1,
       3, 2, 3, 12, Rows(3, 2, 24)},
      {"two bitmaps after a name: the first",
       erf::NameChunk("two") + erf::BitmapChunk(5, 1, 8, 0, Rows(5, 1, 8, 3)) +
           erf::BitmapChunk(1, 1, 32, 0, Rows(1, 1, 32)),
       "two", 1, 1, 5, 1, 1, 8, Rows(5, 1, 8, 3)},
      {"width 0: an empty picture", erf::NameChunk("none") + erf::BitmapChunk(0, 4, 24, 0, ""),
       "none", 1, 1, 0, 4, 3, 0, ""},
      {"case counts", sky, "Sky", 1, 0, 2, 2, 1, 4, ""},
      {"repeated name: the later", sky + Picture("sky", 1, 1, 32, 0, 4), "sky", 1, 1, 1, 1, 4, 4,
       Rows(1, 1, 32, 4)},
      {"bitmap before any name is passed over",
       erf::BitmapChunk(1, 1, 8, 0, "abcd") + Picture("p", 2, 1, 8, 0, 2), "p", 1, 1, 2, 1, 1, 4,
       Rows(2, 1, 8, 2)},
      {"value pairs are skipped",
       erf::NameChunk("v") + erf::Chunk(0x10A0, erf::U32(1) + erf::U32(2)) +
           erf::BitmapChunk(1, 1, 24, 0, Rows(1, 1, 24)),
       "v", 1, 1, 1, 1, 3, 4, Rows(1, 1, 24)},
  };
  for (const Case& c : cases) {
    const Outcome out = IndexAndLoad(c.bytes, c.name);
    EXPECT_EQ(out.indexed, c.indexed) << c.what;
    EXPECT_EQ(out.loaded, c.loaded) << c.what;
    EXPECT_EQ(out.picture.Width(), c.width) << c.what;
    EXPECT_EQ(out.picture.Height(), c.height) << c.what;
    EXPECT_EQ(out.picture.BytesPerPixel(), c.bytesPerPixel) << c.what;
    EXPECT_EQ(out.picture.Stride(), c.stride) << c.what;
    // When nothing loads, no pixels are compared; the size fields instead show the fixture's
    // untouched 2 x 2, 1-byte picture with stride 4.
    if (c.loaded) {
      EXPECT_EQ(Bytes(out.picture), c.pixels) << c.what;
    }
  }
}

TEST_F(ResourceFile, StridesAndRoundTripsKeepEveryByteAndTheFlag) {
  // Rows are padded to a multiple of 4 bytes: 3 x 3 = 9 becomes 12, 5 x 1 = 5 becomes 8, and 1 x 4
  // stays 4.
  EXPECT_EQ(ResourceRowStride(3, 24), 12);
  EXPECT_EQ(ResourceRowStride(5, 8), 8);
  EXPECT_EQ(ResourceRowStride(1, 32), 4);
  for (uint8_t bits : {8, 24, 32}) {
    // Seeding with the bit depth gives each depth different bytes. For example, 7 pixels at 24
    // bits make 21 bytes, padded to a stride of 24.
    const std::string rows = Rows(7, 5, bits, bits);
    const Outcome out =
        IndexAndLoad(erf::NameChunk("pic") + erf::BitmapChunk(7, 5, bits, 0x5A, rows), "pic");
    // ASSERT ends the test on failure, since the flag and byte checks mean nothing without a load.
    ASSERT_EQ(out.loaded, 1) << int{bits};
    EXPECT_EQ(out.picture.BytesPerPixel(), bits / 8);
    EXPECT_EQ(out.picture.Flag(), 0x5A);
    EXPECT_EQ(Bytes(out.picture), rows) << int{bits};
  }
}

// Damaged and hostile files: each read stays inside its chunk and the file,
// the walk ends, and the target keeps its picture.
TEST_F(ResourceFile, HostileFilesFailCleanly) {
  // A valid picture placed after the damage shows whether the walk recovers. In the size-3 and
  // size-0 cases it is neither indexed nor loaded, so the walk stops at the bad chunk instead of
  // resynchronising.
  const std::string good = Picture("ok", 1, 1);
  struct Case {
    const char* what;
    std::string bytes;
    const char* name;
    int32_t indexed, loaded;
  };
  // A 65535 x 65535 picture at 32 bits with 4 bytes of pixels is indexed but not loaded. A 4 x 4
  // picture at 24 bits needs 48 row bytes, but the chunk is cut to 40 bytes in all. In the last
  // case, 8 bytes keep the 6-byte name header and only 2 bytes of "late". A 2^30 size on a
  // trailing unknown chunk still lets the earlier "ok" index and load.
  const Case cases[] = {
      {"chunk size below its header", erf::Chunk(0x7777, "", 3) + good, "ok", 0, 0},
      {"chunk size 0", erf::Chunk(0x1000, "", 0) + good, "ok", 0, 0},
      {"huge picture header in a small chunk",
       erf::NameChunk("big") + erf::BitmapChunk(65535, 65535, 32, 0, "tiny"), "big", 1, 0},
      {"bits per pixel 16", erf::NameChunk("w") + erf::BitmapChunk(1, 1, 16, 0, "abcd"), "w", 1, 0},
      {"bits per pixel 0", erf::NameChunk("w") + erf::BitmapChunk(1, 1, 0, 0, "abcd"), "w", 1, 0},
      {"pixels cut short at the file's end",
       erf::NameChunk("cut") + erf::BitmapChunk(4, 4, 24, 0, Rows(4, 4, 24)).substr(0, 40), "cut",
       1, 0},
      {"bitmap header cut short", erf::NameChunk("h") + erf::Chunk(0x1080, "abc"), "h", 1, 0},
      {"name without its zero",
       erf::Chunk(0x1000, "open") + erf::NameChunk("ok") + erf::BitmapChunk(1, 1, 24, 0, "abcd"),
       "ok", 0, 0},
      {"name running past the file", erf::Chunk(0x1000, "abc", 100), "abc", 0, 0},
      {"value pair cut short", erf::NameChunk("v") + erf::Chunk(0x10A0, "1234") + good, "v", 1, 0},
      {"unknown chunk claiming more than the file", good + erf::Chunk(0x2000, "x", 1u << 30), "ok",
       1, 1},
      {"name index past the end", Picture("late", 1, 1).substr(0, 8), "late", 0, 0},
  };
  for (const Case& c : cases) {
    const Outcome out = IndexAndLoad(c.bytes, c.name);
    EXPECT_EQ(out.indexed, c.indexed) << c.what;
    EXPECT_EQ(out.loaded, c.loaded) << c.what;
    // A failed load is checked only against the fixture's starting width of 2 and its 1 byte per
    // pixel.
    if (!c.loaded) {
      EXPECT_EQ(out.picture.Width(), 2) << c.what;
      EXPECT_EQ(out.picture.BytesPerPixel(), 1) << c.what;
    }
  }
}

// Entries sort by unsigned byte value, and a newer insert of an equal name goes first. So "" (60)
// < "Sky" (20, byte 0x53) < "sk" (50) < "sky" (30, then 10) < the name starting with byte 0xE4
// (40), which would sort first if bytes were signed.
TEST(ResourceIndex, OrderedByUnsignedBytesNewestOfEqualNamesFirst) {
  CResourceIndex index;
  EXPECT_EQ(index.Find("a"), CResourceIndex::kAbsent);
  index.Insert("sky", 10);
  index.Insert("Sky", 20);
  index.Insert("sky", 30);
  index.Insert("\xE4rger", 40);
  index.Insert("sk", 50);
  index.Insert("", 60);
  EXPECT_EQ(index.Find("sky"), 30);
  EXPECT_EQ(index.Find("Sky"), 20);
  EXPECT_EQ(index.Find("sk"), 50);
  EXPECT_EQ(index.Find(""), 60);
  // Only exact names match: neither a prefix nor a longer name finds "sky".
  EXPECT_EQ(index.Find("s"), CResourceIndex::kAbsent);
  EXPECT_EQ(index.Find("skyy"), CResourceIndex::kAbsent);
  std::string order;
  for (const auto& [name, position] : index.Entries()) order += std::to_string(position) + " ";
  EXPECT_EQ(order, "60 20 50 30 10 40 ");
  // Positions are 64-bit.
  index.Insert("far", int64_t{5} << 32);
  EXPECT_EQ(index.Find("far"), int64_t{5} << 32);
  // After Clear, no entry is found and the count is zero.
  index.Clear();
  EXPECT_EQ(index.Count(), 0u);
  EXPECT_EQ(index.Find("sky"), CResourceIndex::kAbsent);
}

TEST_F(ResourceFile, IndexedLoadJumpsToItsNameAndUnindexedScansFromTheStart) {
  const std::string bytes = Picture("a", 1, 1, 8, 0, 1) + Picture("b", 2, 1, 8, 0, 2);
  testsupport::WriteFile(m_dir / "res.erf", bytes);
  zvac::ZvFile file;
  file.Open((m_dir / "res.erf").c_str(), zvac::ZvFile::modeRead, 0);
  ASSERT_EQ(CResourceChunkReader(CResourceChunkReader::kIndexSet).IndexAll(file, m_index), 1);
  // The position is the name chunk's payload, 6 bytes behind its start.
  EXPECT_EQ(m_index.Find("a"), 6);
  // "b"'s name payload follows the whole first picture plus its own 6-byte header.
  EXPECT_EQ(m_index.Find("b"), static_cast<int64_t>(Picture("a", 1, 1, 8).size()) + 6);
  CAnimPicture picture;
  CResourceChunkReader loader(CResourceChunkReader::kLoadSet);
  // The stream is left where the index pass ended, yet "b" loads, so an indexed load seeks to the
  // stored position itself.
  EXPECT_EQ(loader.LoadNamed(file, "b", m_index, picture), 1);
  EXPECT_EQ(picture.Width(), 2);
  // An empty index: the stream is read from where it stands.
  file.Seek(0, 0);
  EXPECT_EQ(loader.LoadNamed(file, "a", CResourceIndex(), picture), 1);
  EXPECT_EQ(picture.Width(), 1);
}

// The module indexes its file on Realize and loads the logo; texture
// objects load their pictures by name.
TEST_F(ResourceFile, TheModuleAndItsTextureObjectsReadTheFile) {
  const std::string path = m_dir / "textures.erf";
  testsupport::WriteFile(path, Picture("LOGO", 4, 2, 32) + Picture("sky", 8, 4, 24));
  CAnimatorDisplayModule module;
  module.SetHomeFolder(m_dir.Path());
  quillet::UNIPARAM text;
  text.text = "textures.erf";
  module.SetParam(quillet::GUID_BitmapResourceFile, text);
  // Realize indexes the file named by the parameter, relative to the home folder: 2 names here.
  module.Realize();
  EXPECT_EQ(module.Resources().Index().Count(), 2u);
  const CAnimTextureNode* logo = module.Logo();
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->picture.Width(), 4);
  EXPECT_EQ(logo->picture.BytesPerPixel(), 4);
  // The logo node's five options are checked as one sum, which must equal 5, and the node is not
  // yet uploaded.
  EXPECT_EQ(logo->keepEdgeColumns + logo->keepEdgeRows + logo->filter + logo->clampH + logo->clampV,
            5);
  EXPECT_EQ(logo->uploaded, 0);

  std::unique_ptr<quillet::IPropertyObj> sky(
      module.CreatePropertyObj(quillet::GUID_Texture, "sky"));
  EXPECT_EQ(static_cast<CAnimTextureObj*>(sky.get())->Node()->picture.Width(), 8);
  std::unique_ptr<quillet::IPropertyObj> missing(
      module.CreatePropertyObj(quillet::GUID_Texture, "cloud"));
  // A name absent from the file still gives a texture object, whose picture has width 1.
  EXPECT_EQ(static_cast<CAnimTextureObj*>(missing.get())->Node()->picture.Width(), 1);

  // A file that cannot be opened: the texture object is not made.
  text.text = "nonexistent/textures.erf";
  module.SetParam(quillet::GUID_BitmapResourceFile, text);
  // Since the throw comes from CreatePropertyObj, the file is opened when the texture is made, not
  // only on Realize.
  EXPECT_THROW(module.CreatePropertyObj(quillet::GUID_Texture, "sky"), zvac::CZvSystemException);
}

// Report texts collect here while RecordReport is installed as the reporter; the test restores the
// previous reporter at its end.
std::vector<std::string> s_reports;
void RecordReport(const zvac::ZvReport& report) { s_reports.push_back(report.text); }

// The two file parameters come from mixes too: names stay inside the
// module's folder and are answered (so saved) relative to it; anything
// reaching outside is refused with a report and changes nothing.
TEST_F(ResourceFile, FileNamesStayInsideTheModulesFolder) {
  const std::string home = m_dir.Path();
  testsupport::WriteFile(home + "/res/textures.erf", Picture("LOGO", 4, 2, 32));
  const zvac::ZvReporter previous = zvac::ZvSetReporter(&RecordReport);
  s_reports.clear();
  CAnimatorDisplayModule module;
  // The home folder is given with a trailing slash; the answers below still come without a leading
  // one.
  module.SetHomeFolder(home + "/");
  const struct {
    const char* given;
    const char* kept;  // the parameter's answer afterwards
    bool refused;
  } cases[] = {
      {"res\\textures.erf", "res/textures.erf", false},
      {"..\\outside.erf", "res/textures.erf", true},
      {"res/../../outside.erf", "res/textures.erf", true},
      {"/etc/passwd", "res/textures.erf", true},
      {"C:\\Programs\\textures.erf", "res/textures.erf", true},
      {"./res//textures.erf", "res/textures.erf", false},
      {"", "", false},
      {"res/textures.erf", "res/textures.erf", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // The count is taken before each call, so each refusal must add exactly one report and each
    // accepted name none.
    const size_t reports = s_reports.size();
    module.SetParam(quillet::GUID_BitmapResourceFile, quillet::UNIPARAM::FromText(c.given));
    quillet::UNIPARAM value;
    module.GetParam(quillet::GUID_BitmapResourceFile, value);
    EXPECT_STREQ(value.text, c.kept);
    EXPECT_EQ(s_reports.size(), reports + (c.refused ? 1 : 0));
  }
  // An absolute name inside the folder is taken and answered relative.
  const std::string full = home + "/res/textures.erf";
  module.SetParam(quillet::GUID_BitmapResourceFile, quillet::UNIPARAM::FromText(full.c_str()));
  // The object path is stored in full but answered relative to the home folder, as ObjectPath()
  // and GetParam show.
  module.SetParam(quillet::GUID_ObjectPath, quillet::UNIPARAM::FromText((home + "/res").c_str()));
  quillet::UNIPARAM value;
  module.GetParam(quillet::GUID_BitmapResourceFile, value);
  EXPECT_STREQ(value.text, "res/textures.erf");
  module.GetParam(quillet::GUID_ObjectPath, value);
  EXPECT_STREQ(value.text, "res");
  EXPECT_EQ(module.ObjectPath(), home + "/res");
  // A path outside the folder leaves the stored object path as it was.
  module.SetParam(quillet::GUID_ObjectPath, quillet::UNIPARAM::FromText("/tmp"));
  EXPECT_EQ(module.ObjectPath(), home + "/res");
  module.Realize();
  // The accepted file holds only the LOGO picture, so the index has one name.
  EXPECT_EQ(module.Resources().Index().Count(), 1u);
  zvac::ZvSetReporter(previous);
}

}  // namespace
}  // namespace animator
