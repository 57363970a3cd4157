/*
 * Checks the byte format of the two skin caches, the application cache and the element cache. Each
 * test builds records, encodes them and compares the result with byte strings put together from
 * little-endian helpers. Every file begins with the three numbers of a CacheVersion. Decoding
 * takes the expected version and gives an empty result for any of these: a file cut short,
 * trailing bytes, another version, damaged counts or tables, or a filled entry 0. Round trips must
 * give equal records and byte-identical re-encodings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skindb/SkinCache.h"

namespace korvan::skindb {
namespace {

// Its three numbers are the first 12 bytes of every cache, written as Le32(4), Le32(2), Le32(17).
const CacheVersion kVersion{4, 2, 17};

// Writes the low byte first. A negative value goes through its unsigned two's-complement form, so
// Le32(-1) gives four 0xFF bytes.
std::string Le32(std::int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i)
    s.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
  return s;
}
std::string Le16(std::uint16_t v) {
  // Low byte, then high byte: Le16(0x0102) gives 0x02, 0x01.
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
// A cache text is a 16-bit byte count followed by the bytes, so Text("KEY") is five bytes and
// Text("") is two zero bytes.
std::string Text(const std::string& s) { return Le16(static_cast<std::uint16_t>(s.size())) + s; }

ApplicationCacheContent SampleApplication() {
  ApplicationCacheContent c;
  c.application.name = "Korvan";
  c.application.TextPath = "\\texte\\english.txt";
  c.application.quicktipfontsize = 9;
  c.application.BPM = 120;
  c.application.specials = {{"SCALEMODE", "5"}, {"Colour", ""}};
  SceneRecord main;
  main.name = "MAIN";
  main.XMLpath = "\\xml\\main.xml";
  main.firstElements = {"Back", "Logo"};
  main.lastElements = {"Play"};
  main.windowWidth = 1024;
  // A negative number and an empty special value must survive the round trip as well.
  main.windowLeft = -3;
  main.specials = {{"A", "1"}};
  // Entry 0 of the scene list stays empty, since the decoder rejects a filled entry 0; the last
  // scene carries only a name.
  c.scenes = {SceneRecord{}, main, SceneRecord{}};
  c.scenes[2].name = "DIALOGBOX";
  return c;
}

ElementCacheContent SampleElements() {
  ElementCacheContent c;
  ElementRecord play;
  play.buttonname = "Play";
  play.scene = "MAIN";
  play.QuicktipWait = 600;
  play.Passive = "PlayP";
  play.left = 10;
  play.shortcuts = {{"KEY", "Space"}, {"KEY", "P"}};
  play.specials = {{"S", "v"}};
  play.ChildIndex = 0;
  PictureRecord pic;
  pic.name = "PlayP";
  pic.Path = "grafike\\play.bmp";
  pic.height = -1;
  // The element and picture lists also open with an empty entry 0.
  c.elements = {ElementRecord{}, play};
  c.pictures = {PictureRecord{}, pic};
  return c;
}

TEST(SkinCache, EmptyCachesHaveTheirFixedSizes) {
  const std::string elements = EncodeElementCache(kVersion, {ElementRecord{}}, {PictureRecord{}});
  // 252 bytes is the size of an element cache that holds only the empty entry 0 of each list.
  EXPECT_EQ(elements.size(), 252u);
  // The element count follows the version and is 0 here, because entry 0 is not counted.
  EXPECT_EQ(elements.substr(0, 16), Le32(4) + Le32(2) + Le32(17) + Le32(0));
  // Three numbers, an empty application record, the count 0 and an empty scene.
  const std::string app = EncodeApplicationCache(kVersion, ApplicationRecord{}, {SceneRecord{}});
  // The 28-byte application record is 9 empty texts of 2 bytes, 2 numbers of 4 bytes and a 2-byte
  // empty table; an empty scene takes 46 bytes.
  EXPECT_EQ(app.size(), 12u + (9 * 2 + 2 * 4 + 2) + 4 + 46);
}

TEST(SkinCache, ListsAndTablesHaveTheirByteForms) {
  SceneRecord scene;
  scene.firstElements = {"Back", "Logo"};
  const std::string bytes =
      EncodeApplicationCache(kVersion, ApplicationRecord{}, {SceneRecord{}, scene});
  const std::string firstList =
      Le16(1) + Le32(3) + Le32(0) + Text("") + Text("Back") + Text("Logo");
  // Each of the two empty lists after it takes 2 bytes, a zero dimension count.
  EXPECT_NE(bytes.find(Le16(0) + Le32(0) + firstList + Le16(0) + Le16(0)), std::string::npos);

  ElementRecord el;
  el.shortcuts = {{"KEY", "Space"}};
  const std::string eb = EncodeElementCache(kVersion, {ElementRecord{}, el}, {PictureRecord{}});
  // A table is written as dimension count 2, then rows (2) and columns (3), each with lower bound
  // 0, then the texts row by row. Row 0 and column 0 stay empty; columns 1 and 2 hold the name and
  // the value.
  const std::string table = Le16(2) + Le32(2) + Le32(0) + Le32(3) + Le32(0) + Text("") + Text("") +
                            Text("") + Text("") + Text("KEY") + Text("Space");
  EXPECT_NE(eb.find(Text("") + Text("") + table + Le32(0)), std::string::npos);
  // The second element adds the 176 bytes of an empty entry, plus the table bytes that replace the
  // 2-byte empty table.
  EXPECT_EQ(eb.size(), 252u + 176u + table.size() - 2);
}

TEST(SkinCache, TextsAreWindows1252OnDisk) {
  ApplicationRecord app;
  app.name = "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC";  // four letters, a blank and the euro sign
  const std::string bytes = EncodeApplicationCache(kVersion, app, {SceneRecord{}});
  // The application record starts at byte 12 with the name. The six characters become six bytes,
  // one per character, so the count is 6 although the UTF-8 source is longer.
  EXPECT_EQ(bytes.substr(12, 8), Le16(6) + std::string("Gr\xFC\xDF \x80"));
  const auto back = DecodeApplicationCache(bytes, kVersion);
  ASSERT_TRUE(back);
  // Decoding turns the stored bytes back into the same UTF-8.
  EXPECT_EQ(back->application.name, app.name);
}

TEST(SkinCache, WriteReadWriteIsByteIdentical) {
  const ApplicationCacheContent app = SampleApplication();
  const std::string a1 = EncodeApplicationCache(kVersion, app.application, app.scenes);
  const auto appBack = DecodeApplicationCache(a1, kVersion);
  ASSERT_TRUE(appBack);
  EXPECT_EQ(appBack->application, app.application);
  EXPECT_EQ(appBack->scenes, app.scenes);
  EXPECT_EQ(EncodeApplicationCache(kVersion, appBack->application, appBack->scenes), a1);

  const ElementCacheContent el = SampleElements();
  const std::string e1 = EncodeElementCache(kVersion, el.elements, el.pictures);
  const auto elBack = DecodeElementCache(e1, kVersion);
  ASSERT_TRUE(elBack);
  EXPECT_EQ(elBack->elements, el.elements);
  EXPECT_EQ(elBack->pictures, el.pictures);
  EXPECT_EQ(EncodeElementCache(kVersion, elBack->elements, elBack->pictures), e1);
}

TEST(SkinCache, EveryShortOrOverlongFileIsRejected) {
  const ApplicationCacheContent app = SampleApplication();
  const ElementCacheContent el = SampleElements();
  const std::string a = EncodeApplicationCache(kVersion, app.application, app.scenes);
  const std::string e = EncodeElementCache(kVersion, el.elements, el.pictures);
  // Every prefix of a valid file, from the empty one up to one byte short, must fail.
  for (std::size_t n = 0; n < a.size(); ++n) {
    EXPECT_FALSE(DecodeApplicationCache(std::string_view(a).substr(0, n), kVersion)) << n;
  }
  for (std::size_t n = 0; n < e.size(); ++n) {
    EXPECT_FALSE(DecodeElementCache(std::string_view(e).substr(0, n), kVersion)) << n;
  }
  // One trailing byte also fails, so decoding must use up the whole input.
  EXPECT_FALSE(DecodeApplicationCache(a + '\0', kVersion));
  EXPECT_FALSE(DecodeElementCache(e + "x", kVersion));
}

TEST(SkinCache, DamagedOrForeignContentIsRejected) {
  const std::string good = EncodeElementCache(kVersion, {ElementRecord{}}, {PictureRecord{}});
  ASSERT_TRUE(DecodeElementCache(good, kVersion));
  struct Case {
    const char* label;
    std::string bytes;
    CacheVersion expected = kVersion;
  };
  // Overwrites bytes in place at the offset, so the file keeps its length.
  auto patched = [&](std::size_t at, const std::string& with) {
    std::string b = good;
    b.replace(at, with.size(), with);
    return b;
  };
  // Entry 0 starts after 16 bytes; its shortcut table follows 24 texts and
  // 5 numbers.
  constexpr std::size_t kShortcutTable = 16 + 24 * 2 + 5 * 4;
  ElementRecord named;
  named.buttonname = "x";
  // The first case is an unchanged file checked against version 4.2.18. Offset 12 is the element
  // count, and offset 16 is the length of entry 0's first text.
  const std::vector<Case> cases = {
      {"other program version", good, CacheVersion{4, 2, 18}},
      {"huge element count", patched(12, Le32(0x7FFFFFFF))},
      {"negative element count", patched(12, Le32(-1))},
      {"text longer than the file", patched(16, Le16(0xFFFF))},
      {"unknown dimension count", patched(kShortcutTable, Le16(3))},
      {"list where a table stands", patched(kShortcutTable, Le16(1))},
      {"non-empty entry 0", EncodeElementCache(kVersion, {named}, {PictureRecord{}})},
      {"not a cache at all", std::string("PK\x03\x04 some archive")},
      {"empty file", std::string()},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodeElementCache(c.bytes, c.expected)) << c.label;
  }
}

TEST(SkinCache, TableCountsAndBoundsAreChecked) {
  SceneRecord scene;
  scene.specials = {{"A", "1"}};
  const std::string good =
      EncodeApplicationCache(kVersion, ApplicationRecord{}, {SceneRecord{}, scene});
  const std::string table = Le16(2) + Le32(2) + Le32(0) + Le32(3) + Le32(0);
  // The application record's own table is empty, so the first match is the scene's specials table.
  // From there, offsets 2, 6 and 10 point at its row count, its row lower bound and its column
  // count.
  const std::size_t at = good.find(table);
  ASSERT_NE(at, std::string::npos);
  struct Case {
    const char* label;
    std::size_t offset;
    std::string with;
  };
  const std::vector<Case> cases = {
      {"row count beyond the file", 2, Le32(100000)},
      {"row count without row 0", 2, Le32(1)},
      {"lower bound 1", 6, Le32(1)},
      {"two columns", 10, Le32(2)},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    bytes.replace(at + c.offset, c.with.size(), c.with);
    EXPECT_FALSE(DecodeApplicationCache(bytes, kVersion)) << c.label;
  }
}

}  // namespace
}  // namespace korvan::skindb
