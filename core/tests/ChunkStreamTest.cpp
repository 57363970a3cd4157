// The chunk stream: record layouts, nested sizes, the reader loop and its
// behaviour on damaged input.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "docfile/DocMemoryStream.h"
#include "docfile/DocReader.h"
#include "docfile/DocText.h"
#include "tests/ChunkSupport.h"
#include "zvac/tests/ZvTestSupport.h"

namespace quillet {
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;
using zvac::RecordedReport;
using zvac::ZvHooksTest;

namespace {

// kType's first word has its top bit set, which checks that it is written and printed as an
// unsigned value (80000000).
const ZVGUID kId{1, 2, 3, 4};
const ZVGUID kType{0x80000000u, 7, 8, 9};

// Runs a write callback against a fresh memory stream and returns all the bytes it produced.
std::string Written(const std::function<void(zvac::ZvStream&)>& write) {
  CDocMemoryStream s;
  write(s);
  return std::string(s.GetData().begin(), s.GetData().end());
}

struct LayoutCase {
  const char* name;
  std::function<void(zvac::ZvStream&)> write;
  std::string expected;
};

TEST(ChunkRecords, WriteTheLayoutOfEachTag) {
  // Every chunk starts with a 16-bit tag and a 32-bit size counting the whole chunk, header
  // included. An int param is 6 + 16 + 4 = 26 bytes. Text "abc" is 6 + 16 + 4 = 26, and the empty
  // text is 23, since only the terminator is written. The info chunk is 6 + 2 + 1 + 2 + 16 + 2 =
  // 29, and the property object 6 + 4 + 16 + 6 = 32.
  const LayoutCase cases[] = {
      {"int param",
       [](zvac::ZvStream& s) {
         CDocIntParamRecord r;
         r.m_id = kId;
         r.m_value = -5;
         r.Write(s);
       },
       Bytes().header(0x0010, 26).guid(kId).u32(0xFFFFFFFBu)},
      {"double param",
       [](zvac::ZvStream& s) {
         CDocDoubleParamRecord r;
         r.m_id = kId;
         r.m_value = 2.5;
         r.Write(s);
       },
       Bytes().header(0x0020, 30).guid(kId).f64(2.5)},
      {"text param",
       [](zvac::ZvStream& s) {
         CDocTextParamRecord r;
         r.m_id = kId;
         r.m_text = "abc";
         r.Write(s);
       },
       Bytes().header(0x0030, 26).guid(kId).text("abc")},
      {"empty text param",
       [](zvac::ZvStream& s) {
         CDocTextParamRecord r;
         r.m_id = kId;
         r.Write(s);
       },
       Bytes().header(0x0030, 23).guid(kId).text("")},
      {"info",
       [](zvac::ZvStream& s) {
         // The second text is never set, so it is written as an empty string (a lone terminator).
         CDocInfoRecord r;
         r.m_text1 = "a";
         r.m_text3 = "c";
         r.m_id = kId;
         r.m_text4 = "d";
         r.Write(s);
       },
       Bytes().header(0x2000, 29).text("a").text("").text("c").guid(kId).text("d")},
      {"sections and marker",
       [](zvac::ZvStream& s) {
         // Sections and the marker carry no payload, so each is a bare six-byte header.
         CDocMarkerRecord().Write(s);
         CDocPlayerSectionRecord().Write(s);
         CDocArrangerSectionRecord().Write(s);
       },
       Bytes().header(0x4000, 6).header(0x6000, 6).header(0x8000, 6)},
      {"master clock",
       [](zvac::ZvStream& s) {
         CDocMasterClockRecord r;
         r.m_module = kType;
         r.Write(s);
       },
       Bytes().header(0x6100, 22).guid(kType)},
      {"empty top-level order", [](zvac::ZvStream& s) { CDocTopOrderRecord().Write(s); },
       Bytes().header(0xA000, 10).u32(0)},
      {"top-level order",
       [](zvac::ZvStream& s) {
         CDocTopOrderRecord r;
         r.m_handles.Add(3);
         r.m_handles.Add(1);
         r.Write(s);
       },
       Bytes().header(0xA000, 18).u32(2).u32(3).u32(1)},
      {"tempo",
       [](zvac::ZvStream& s) {
         CDocTempoRecord r;
         r.m_tempo = 120.0;
         r.Write(s);
       },
       Bytes().header(0xA100, 14).f64(120.0)},
      {"loop with its one-byte flag",
       [](zvac::ZvStream& s) {
         CDocLoopRecord r;
         r.m_start = 4;
         r.m_end = 8;
         r.m_on = 1;
         r.Write(s);
       },
       Bytes().header(0xA200, 23).f64(4).f64(8).u8(1)},
      {"pair list",
       [](zvac::ZvStream& s) {
         CDocPairListRecord r;
         r.m_pairs.Add({1.5, 9});
         r.Write(s);
       },
       Bytes().header(0xA210, 22).u32(1).f64(1.5).u32(9)},
      {"arrange object: handle first",
       [](zvac::ZvStream& s) {
         CDocArrangeObjRecord r;
         r.m_handle = 7;
         r.m_type = kType;
         r.Write(s);
       },
       Bytes().header(0xC000, 26).u32(7).guid(kType)},
      {"placement",
       [](zvac::ZvStream& s) {
         CDocPlacementRecord r;
         r.m_child = 2;
         r.m_position = 1;
         r.m_length = 2;
         r.m_offset = 0.5;
         r.Write(s);
       },
       Bytes().header(0xC100, 34).u32(2).f64(1).f64(2).f64(0.5)},
      {"property slot: identifier first",
       [](zvac::ZvStream& s) {
         CDocPropertySlotRecord r;
         r.m_slot = kId;
         r.m_handle = 5;
         r.Write(s);
       },
       Bytes().header(0xC200, 26).guid(kId).u32(5)},
      {"property object",
       [](zvac::ZvStream& s) {
         CDocPropertyObjRecord r;
         r.m_handle = 5;
         r.m_type = kType;
         r.m_path = "x.wav";
         r.Write(s);
       },
       Bytes().header(0xE000, 32).u32(5).guid(kType).text("x.wav")},
  };
  // Comparing hex strings makes a mismatch readable byte by byte.
  for (const auto& c : cases) EXPECT_EQ(Hex(Written(c.write)), Hex(c.expected)) << c.name;
}

// Origin 0 seeks from the start, 1 from the current position and 2 from the end. "XYZ" at 4 turns
// "abcdef" into "abcdXYZ". Seeking 2 past that end and writing "!" zero-fills bytes 7 and 8,
// giving 10 bytes. After 'q' is written at 1, the position is 2.
TEST(DocMemoryStream, OverwritesAppendsAndFillsAGapWithZeros) {
  CDocMemoryStream s;
  ASSERT_EQ(s.Write("abcdef", 6), 6);
  s.Seek(4, 0);
  ASSERT_EQ(s.Write("XYZ", 3), 3);  // over the end: two bytes replaced, one added
  s.Seek(2, 2);                     // two past the end
  ASSERT_EQ(s.Write("!", 1), 1);
  s.Seek(1, 0);
  ASSERT_EQ(s.Write("q", 1), 1);
  EXPECT_EQ(std::string(s.GetData().begin(), s.GetData().end()), std::string("aqcdXYZ\0\0!", 10));
  EXPECT_EQ(s.Seek(0, 1), 2);
}

// A record written with a parent adds its size to every ancestor header already in the stream. The
// section grows by the first object (26 + 26 + 25, the text "hi" being 6 + 16 + 3) and by the
// second object (26 + 26). Each object grows only by its own children.
TEST(ChunkRecords, NestedChunksAddTheirSizeToEveryAncestor) {
  std::string bytes = Written([](zvac::ZvStream& s) {
    CDocArrangerSectionRecord section;
    CDocArrangeObjRecord obj;
    CDocIntParamRecord i;
    CDocTextParamRecord t;
    obj.SetParent(&section);
    i.SetParent(&obj);
    t.SetParent(&obj);
    section.Write(s);
    obj.m_handle = 1;
    obj.Write(s);
    i.Write(s);
    t.m_text = "hi";
    t.Write(s);
    obj.m_handle = 2;  // the record is reused: only the new chunk grows
    obj.Write(s);
    i.Write(s);
  });
  std::string expected = Bytes()
                             .header(0x8000, 6 + (26 + 26 + 25) + (26 + 26))
                             .header(0xC000, 26 + 26 + 25)
                             .u32(1)
                             .guid({})
                             .header(0x0010, 26)
                             .guid({})
                             .u32(0)
                             .header(0x0030, 25)
                             .guid({})
                             .text("hi")
                             .header(0xC000, 26 + 26)
                             .u32(2)
                             .guid({})
                             .header(0x0010, 26)
                             .guid({})
                             .u32(0);
  EXPECT_EQ(Hex(bytes), Hex(expected));
}

// The fixture provides the reports list that each test inspects.
class ChunkReader : public ZvHooksTest {};

// Known chunks reach the loader in stream order, nested ones included. Unknown tags are skipped
// whole, so the int param inside 0x5555 produces no call. The top-level order yields one call per
// handle. The loop chunk calls OnEnd and stops the read, leaving the trailing 10-byte chunk
// unread.
TEST_F(ChunkReader, HandsEveryKnownChunkToTheLoaderAndSkipsUnknownOnes) {
  std::string stream = Bytes()
                           .header(0x2000, 29)
                           .text("a")
                           .text("")
                           .text("c")
                           .guid(kId)
                           .text("d")
                           .header(0x4000, 6)
                           .header(0x6000, 6)
                           .header(0x6100, 22)
                           .guid(kType)
                           .header(0x8000, 6 + 30)
                           .header(0x0020, 30)
                           .guid(kId)
                           .f64(0.25)
                           .header(0x1234, 6)  // unknown, empty
                           .header(0x5555, 6 + 26)
                           .header(0x0010, 26)
                           .guid(kId)
                           .u32(9)  // unknown with a nested chunk
                           .header(0xE000, 32 + 26)
                           .u32(5)
                           .guid(kType)
                           .text("x.wav")
                           .header(0x0030, 26)
                           .guid(kId)
                           .text("abc")
                           .header(0xC000, 26 + 34 + 26)
                           .u32(7)
                           .guid(kType)
                           .header(0xC100, 34)
                           .u32(2)
                           .f64(1)
                           .f64(2)
                           .f64(0.5)
                           .header(0xC200, 26)
                           .guid(kId)
                           .u32(5)
                           .header(0xA000, 18)
                           .u32(2)
                           .u32(7)
                           .u32(8)
                           .header(0xA210, 22)
                           .u32(1)
                           .f64(1.5)
                           .u32(9)
                           .header(0xA100, 14)
                           .f64(120.0)
                           .header(0xA200, 23)
                           .f64(4)
                           .f64(8)
                           .u8(1)
                           .header(0xF000, 10)
                           .u32(0xDEADBEEF);  // appended behind the document
  CDocMemoryStream s(stream);
  RecordingLoader loader;
  EXPECT_EQ(CDocReader().Read(s, loader), 1);
  const std::vector<std::string> expected = {
      "info a||c|1-2-3-4|d",
      "marker",
      "player",
      "clock 80000000-7-8-9",
      "arranger",
      "param 1-2-3-4 0.25",
      "prop 5 80000000-7-8-9 'x.wav'",
      "param 1-2-3-4 'abc'",
      "obj 7 80000000-7-8-9",
      "place 2 1 2 0.5",
      "slot 1-2-3-4 5",
      "top 7",
      "top 8",
      "pair 1.5 9",
      "tempo 120",
      "loop 4 8 1",
      "end",
  };
  EXPECT_EQ(loader.calls, expected);
  EXPECT_EQ(s.GetPosition(), static_cast<int64_t>(stream.size()) - 10);  // right behind the loop
  EXPECT_TRUE(reports.empty());
}

// Without a loop chunk the reader still calls OnEnd at the end of the stream: once for the empty
// stream and once after the lone tempo.
TEST_F(ChunkReader, AStreamWithoutLoopChunkIsReadToItsEnd) {
  RecordingLoader loader;
  loader.endResult = 1;
  CDocMemoryStream empty("");
  EXPECT_EQ(CDocReader().Read(empty, loader), 1);
  CDocMemoryStream tempoOnly(Bytes().header(0xA100, 14).f64(90.0).str());
  EXPECT_EQ(CDocReader().Read(tempoOnly, loader), 1);
  EXPECT_EQ(loader.calls, (std::vector<std::string>{"end", "tempo 90", "end"}));
}

// Each size is 6 + 16 + the text with its terminator. The byte e9 is read as Windows-1252 and
// handed on as UTF-8 c3 a9, while a text that is already valid UTF-8 passes unchanged. The third
// call is OnEnd.
TEST_F(ChunkReader, TextsAreWindows1252OnDiskUnlessTheyNeedUtf8) {
  CDocMemoryStream s(Bytes()
                         .header(0x0030, 22 + 5)
                         .guid(kId)
                         .text("caf\xe9")
                         .header(0x0030, 22 + 9)
                         .guid(kId)
                         .text("\xd0\x9f\xd1\x91\xd1\x82\xd1\x80")
                         .str());
  RecordingLoader loader;
  CDocReader().Read(s, loader);
  ASSERT_EQ(loader.calls.size(), 3u);
  EXPECT_EQ(loader.calls[0], "param 1-2-3-4 'caf\xc3\xa9'");
  EXPECT_EQ(loader.calls[1], "param 1-2-3-4 '\xd0\x9f\xd1\x91\xd1\x82\xd1\x80'");
}

TEST(DocText, EveryTextSurvivesTheRoundTrip) {
  const struct {
    const char* text;
    const char* onDisk;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xc3\xa9", "caf\xe9"},  // é in Windows-1252
      {"\xe2\x82\xac"
       "5",
       "\x80"
       "5"},                                     // the euro sign
      {"\xd0\x9f\xd1\x91", "\xd0\x9f\xd1\x91"},  // Cyrillic has no Windows-1252 form
      {"\xc3\x83\xc2\xa9", "\xc3\x83\xc2\xa9"},  // "Ã©" would read back as "é"
      {"\xc2\x81", "\x81"},                      // undefined byte: its control character
  };
  // Each case checks both the bytes written to disk and that reading them back restores the
  // original text exactly.
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(DocTextToFile(c.text)), Hex(c.onDisk)) << c.text;
    EXPECT_EQ(DocTextFromFile(DocTextToFile(c.text)), c.text);
  }
  EXPECT_EQ(DocTextToFile(nullptr), "");
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  bool reported;  // a damaged file is reported; one that is cut off is not
};

// Every case must return 0, must not reach OnEnd, and must raise exactly one report when marked
// reported. The valid tempo tail gives a reader that skipped the bad chunk something to reach
// "end" with. In the nested case, the object's 36 bytes leave 10 for a 26-byte child. The text
// case leaves 2 bytes for "abc" plus its terminator.
TEST_F(ChunkReader, DamagedOrCutStreamsFailWithoutReadingOutOfBounds) {
  const std::string tail = Bytes().header(0xA100, 14).f64(1.0);
  const DamagedCase cases[] = {
      {"size below 6", Bytes().header(0x1234, 5).raw(tail), true},
      {"size 0 on a known tag", Bytes().header(0x6000, 0).raw(tail), true},
      {"size past the end of the file", Bytes().header(0x1234, 100).u32(0), false},
      {"known chunk past the end of the file", Bytes().header(0xA100, 14).u32(0), false},
      {"one byte of a header", "\x10", false},
      {"header without its whole size", Bytes().u16(0x10).u16(0), false},
      {"nested chunk past its parent",
       Bytes().header(0xC000, 26 + 10).u32(1).guid(kType).header(0x0010, 26).guid(kId).u32(0),
       true},
      {"payload larger than its chunk", Bytes().header(0xA100, 10).f64(1.0).raw(tail), true},
      {"text running past its chunk", Bytes().header(0x0030, 24).guid(kId).text("abc").raw(tail),
       true},
      {"top-level count beyond its chunk", Bytes().header(0xA000, 14).u32(1000000).u32(1).raw(tail),
       true},
      {"pair count beyond its chunk", Bytes().header(0xA210, 10).u32(0x7FFFFFFF).raw(tail), true},
  };
  for (const auto& c : cases) {
    reports.clear();
    CDocMemoryStream s(c.bytes);
    RecordingLoader loader;
    EXPECT_EQ(CDocReader().Read(s, loader), 0) << c.name;
    EXPECT_TRUE(loader.calls.empty() || loader.calls.back() != "end") << c.name;
    EXPECT_EQ(reports.size(), c.reported ? 1u : 0u) << c.name;
  }
}

// The count 0xFFFFFFFF reads as negative and produces no top-level calls, and the read goes on to
// the tempo chunk as usual.
TEST_F(ChunkReader, ANegativeListCountReadsNoEntries) {
  CDocMemoryStream s(Bytes().header(0xA000, 10).u32(0xFFFFFFFFu).header(0xA100, 14).f64(3).str());
  RecordingLoader loader;
  EXPECT_EQ(CDocReader().Read(s, loader), 1);
  EXPECT_EQ(loader.calls, (std::vector<std::string>{"tempo 3", "end"}));
}

// Both a zvac exception and a foreign one thrown from the loader end the read with 0, skip OnEnd
// and raise one report. For a foreign exception, the report text includes its what() message. No
// call is recorded because OnTempo throws before adding one.
TEST_F(ChunkReader, LoaderExceptionsEndTheReadAndAreReported) {
  struct Throwing : RecordingLoader {
    bool zvac;
    explicit Throwing(bool z) : zvac(z) {}
    void OnTempo(double) override {
      if (zvac) throw zvac::CZvNoMemoryException();
      throw std::runtime_error("module failure");
    }
  };
  for (bool zvac : {true, false}) {
    reports.clear();
    CDocMemoryStream s(Bytes().header(0xA100, 14).f64(3).str());
    Throwing loader(zvac);
    EXPECT_EQ(CDocReader().Read(s, loader), 0);
    EXPECT_TRUE(loader.calls.empty());
    ASSERT_EQ(reports.size(), 1u) << "a foreign exception is told as well";
    if (!zvac) {
      EXPECT_EQ(reports[0].text,
                "The document could not be read: unexpected error (module failure)");
    }
  }
}

}  // namespace

}  // namespace quillet
