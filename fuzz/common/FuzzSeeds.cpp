// Writes the small seed corpora of the fuzz targets: one folder per target
// below the folder given, from the project's test fixtures and from tiny
// files made here with the formats' own writers where there are any.
//   fuzz_seeds build/fuzz/corpus
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "animgen/ResourceWriter.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/MaskFile.h"
#include "media/fixture/AviFixture.h"
#include "media/fixture/Mp3Fixture.h"
#include "mesh3ds/Mesh3DSWriter.h"
#include "skindb/RQDataBaseMaster.h"
#include "skindb/SkinCache.h"

namespace fs = std::filesystem;
using Bytes = std::string;

namespace {

// Every fixture path below is joined onto this folder.
const fs::path kSource = KORVAN_SOURCE_DIR;
// Set once by main from its one argument before any seed function runs; Put and the scratch
// folders of SkinSeeds, Mp3Seeds and VideoSeeds all sit below it.
fs::path outRoot;

// Creates the target's folder on every call (nothing happens if it exists) and truncates the file,
// so running the tool again over the same folder overwrites seeds of the same name instead of
// appending to them.
void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
  const fs::path dir = outRoot / target;
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
}

// The whole file as raw bytes; a file that cannot be opened reads as an empty string, with no
// error.
Bytes Read(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Little-endian: U16(0x1234) gives the bytes 0x34 0x12 and drops any bits above 16; U32 is the low
// half then the high half, so U32(44100) = 0xAC44 gives 0x44 0xAC 0x00 0x00.
Bytes U16(uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
Bytes U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// The search resumes just past the inserted text (at + to.size()), so a replacement that itself
// contains from is not replaced again.
void ReplaceAll(Bytes& s, const Bytes& from, const Bytes& to) {
  for (size_t at = s.find(from); at != Bytes::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// --- pxd: u8 flags, i16 limit, u16 capacity, u16 size / 4, i8 slack, u16 left size.
Bytes PxdBlock(const Bytes& codes, uint16_t start, uint32_t count, int8_t h = 0) {
  // The tag, then h as one byte, then a resize to h + 6 bytes: h = 0 adds one 0xEE byte after h, a
  // positive h adds h more, and h = -3 cuts the block back to "tPx", dropping the last tag letter
  // and the h byte.
  Bytes b = "tPxD";
  b.push_back(char(h));
  b.resize(size_t(h + 6), char(0xEE));
  // Count, start, the codes as given, then three zero bytes.
  b += U32(count) + U16(start) + codes + Bytes(3, '\0');
  return b;
}
// Only the left block's length is stored; the right block is whatever follows the left one.
Bytes PxdInput(bool stereo, int16_t limit, uint16_t capacity, uint16_t quarterSize,
               const Bytes& left, const Bytes& right = {}) {
  // limit is cast to uint16_t, so a negative limit keeps its two's-complement bits.
  return Bytes(1, char(stereo ? 1 : 0)) + U16(uint16_t(limit)) + U16(capacity) + U16(quarterSize) +
         Bytes(1, '\0') + U16(uint16_t(left.size())) + left + right;
}

void PxdSeeds() {
  const Bytes deltas = {char(0xFF), char(129), char(0xFF), char(127), 0x00};
  const Bytes define = {char(0xF6), 7,    char(0x81), char(0x82),
                        char(0x83), 0x07, char(0xFF), char(200)};
  Put("pxd", "mono", PxdInput(false, 4000, 512, 256, PxdBlock(deltas, 100, 64)));
  Put("pxd", "define", PxdInput(false, 4000, 512, 256, PxdBlock(define, 0, 64)));
  // The right block is built with h = -3, so it begins with the three bytes "tPx" and its count
  // follows at once.
  Put("pxd", "stereo",
      PxdInput(true, 4000, 512, 256, PxdBlock(define, 10, 64),
               PxdBlock(Bytes{7, 7, 0x00}, 20, 64, -3)));
  // Capacity 3 and quarter size 4 are tiny next to the block's count of 1000, and the codes appear
  // twice.
  Put("pxd", "small-output", PxdInput(false, 30000, 3, 4, PxdBlock(define + define, 0, 1000)));
}

// --- WAV files.
Bytes Chunk(const Bytes& tag, const Bytes& body) { return tag + U32(uint32_t(body.size())) + body; }
Bytes Fmt(uint16_t channels, uint16_t bits = 16, uint32_t size = 16) {
  // Block align is channels × bits / 8: two 16-bit channels give 4, so the byte rate is 44100 × 4
  // = 176400.
  const uint16_t align = uint16_t(channels * bits / 8);
  Bytes f = U16(1) + U16(channels) + U32(44100) + U32(44100u * align) + U16(align) + U16(bits);
  // The body is 16 bytes as built; size 18 pads two zero bytes, size 15 drops the high byte of the
  // bits field.
  f.resize(size, '\0');
  return Chunk("fmt ", f);
}
Bytes Wav(const Bytes& chunks) {
  // The RIFF size counts "WAVE" and the chunks, which is the file length less 8.
  return "RIFF" + U32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks;
}

void WaveSeeds() {
  // Twelve bytes: six mono frames or three stereo frames, including 0xFFFF and 0x8000.
  const Bytes samples = U16(1) + U16(2) + U16(0xFFFF) + U16(0x8000) + U16(0) + U16(7);
  for (const char* target : {"wave_file", "waveeditor_wav"}) {
    Put(target, "mono", Wav(Fmt(1) + Chunk("data", samples)));
    Put(target, "stereo",
        Wav(Fmt(2) + Chunk("LIST", "INFOx") + Bytes(1, '\0') + Chunk("data", samples)));
    // An 18-byte fmt body and a three-byte junk chunk with no pad byte, so the data chunk starts
    // at the odd offset 49 (12 + 26 + 11).
    Put(target, "odd-data", Wav(Fmt(1, 16, 18) + Chunk("junk", "abc") + Chunk("data", samples)));
    // A 15-byte fmt body, one byte short of the bits field.
    Put(target, "short-fmt", Wav(Fmt(1, 16, 15) + Chunk("data", samples)));
    Put(target, "junk-first",
        Wav(Chunk("JUNK", Bytes(28, '\0')) + Fmt(2) + Chunk("data", samples)));
  }
  // Longer than a peak block and a histogram block.
  Bytes ramp;
  // 2100 values of 16 bits: 4200 bytes, or 1050 stereo frames.
  for (int i = 0; i < 2100; ++i) ramp += U16(uint16_t(i * 31));
  Put("waveeditor_wav", "long-stereo", Wav(Fmt(2) + Chunk("data", ramp)));
}

// --- skin caches and XML, from the fixture skin.
void SkinSeeds() {
  const fs::path fixture = kSource / "app/skindb/tests/fixtures/skin";
  const fs::path copy = outRoot / ".skin-copy";
  // Removes a copy left by an earlier run, so that files from that run are not collected.
  fs::remove_all(copy);
  fs::copy(fixture, copy, fs::copy_options::recursive);
  // ReadDataBase runs once per width, 1024 and 1280, on the copy rather than on the fixture
  // folder.
  for (int width : {1024, 1280}) {
    korvan::RQDataBaseMaster db;
    bool useOnlyRaw = false;
    db.ReadDataBase(copy.string(), "Zorvo_AM.ini", false, width, useOnlyRaw);
  }
  // Only the file name is kept, so .raw files of the same name in different subfolders end up as
  // one seed, the last one visited.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(copy))
    if (e.path().extension() == ".raw")
      Put("skin_cache", e.path().filename().string(), Read(e.path()));
  fs::remove_all(copy);

  using namespace korvan::skindb;
  // Each record list below starts with a default-constructed record ahead of the filled one.
  const CacheVersion version = ProgramCacheVersion();
  ApplicationRecord app;
  app.name = "Seed";
  app.specials = {{"SCALEMODE", "5"}};
  SceneRecord scene;
  scene.name = "MAIN";
  scene.firstElements = {"Back"};
  scene.specials = {{"A", "1"}};
  Put("skin_cache", "application", EncodeApplicationCache(version, app, {SceneRecord{}, scene}));
  ElementRecord element;
  element.buttonname = "Play";
  element.shortcuts = {{"KEY", "Space"}};
  PictureRecord picture;
  picture.name = "PlayP";
  Put("skin_cache", "elements",
      EncodeElementCache(version, {ElementRecord{}, element}, {PictureRecord{}, picture}));

  Bytes appXml = Read(fixture / "db/xml/skin1280.xml");
  // Both scene paths in the application XML (single backslashes in the text) now name
  // xml\scene.xml; each seed is then that XML, a "<!--scene-->" marker line and one scene file.
  ReplaceAll(appXml, "db\\xml\\scenes\\main.xml", "xml\\scene.xml");
  ReplaceAll(appXml, "db\\xml\\scenes\\dialog.xml", "xml\\scene.xml");
  for (const char* scene : {"main", "dialog"})
    Put("skin_xml", scene,
        appXml + "\n<!--scene-->\n" +
            Read(fixture / "db/xml/scenes" / (std::string(scene) + ".xml")));
}

// --- mask files: u16 width, u16 height, the file.
void MaskSeeds() {
  // Each seed is width and height as U16, then the mask's encoded bytes.
  const auto put = [](const char* name, uint16_t w, uint16_t h,
                      const platform::gfx::MaskFile& mask) {
    std::vector<uint8_t> bytes;
    platform::gfx::encodeMask(mask, bytes);
    Put("mask_file", name, U16(w) + U16(h) + Bytes(bytes.begin(), bytes.end()));
  };
  // An empty mask with width and height 0.
  put("empty", 0, 0, platform::gfx::MaskFile{});
  put("sized", 80, 60,
      platform::gfx::MaskFile{{0, 40, 0, 30}, {{0, 1, 0, 1}, {10, 30, 5, 6}, {10, 30, 6, 7}}});
  put("unsorted", 17, 9,
      platform::gfx::MaskFile{{}, {{10, 30, 5, 6}, {0, 12, 5, 6}, {2, 3, 1, 4}}});
}

// --- picture blocks "data00.bin" serving "a.bmp".
Bytes Block(const std::vector<std::pair<Bytes, int32_t>>& entries, int32_t width, int32_t height) {
  // Header: "IMBBLOCK", U32 1, the entry count, the width and the height.
  Bytes b = "IMBBLOCK" + U32(1) + U32(uint32_t(entries.size())) + U32(uint32_t(width)) +
            U32(uint32_t(height));
  // Entries are stacked: each starts at the sum of the heights before it, so "two" (heights 2 and
  // 2) gets tops 0 and 2, filling its height of 4.
  int32_t top = 0;
  for (const auto& [name, h] : entries) {
    b += U16(uint16_t(name.size())) + name + U32(uint32_t(width)) + U32(uint32_t(h)) +
         U32(uint32_t(top));
    top += h;
  }
  // width × height × 3 pixel bytes: 18 for "one" (2 × 3), 36 for "two" (3 × 4).
  for (int32_t i = 0; i < width * height * 3; ++i) b.push_back(char(i * 37));
  return b;
}

void PictureBlockSeeds() {
  Put("picture_block", "one", Block({{"a.bmp", 3}}, 2, 3));
  // Two names that differ only in letter case.
  Put("picture_block", "two", Block({{"b.bmp", 2}, {"A.BMP", 2}}, 3, 4));
}

// A mix container: header, scopes 5 to 7 and a small engine block.
void MixSeeds() {
  // Twelve bytes with embedded zeros, so the length is given explicitly; the header pads them to
  // 500 bytes.
  const Bytes names("Ann\0\1s\1Song\0", 12);
  // Ten bytes, matching the U32(10) written before it; the marks use the single byte 0xB0, not
  // ScopeEntry's two-byte form.
  const Bytes scope = "a#\xB0_#1%\xB0_%";
  const Bytes block = U16(0xA200) + U32(6);
  Bytes mix = U16(9669) + U32(548 + 10) + Bytes(10, '\0') + names + Bytes(500 - 12, '\0');
  mix += U32(10) + U32(0) + scope + U32(0) + U32(0) + U32(0) + U32(0);
  // The length field holds 5, one less than the six bytes of block.
  mix += U32(static_cast<uint32_t>(block.size() - 1)) + U32(0) + block;
  Put("mix_container", "one", mix);
}

// Noise sets: the short form and the long one with a pattern.
void NoiseSetSeeds() {
  const auto dbl = [](double v) {
    // memcpy takes the double's bits without aliasing; the low 32 bits are written first, so each
    // double appears as eight little-endian bytes.
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return U32(static_cast<uint32_t>(u)) + U32(static_cast<uint32_t>(u >> 32));
  };
  // Six U32 fields, then nine doubles 0, 100, …, 800.
  Bytes head = U32(1) + U32(0) + U32(0) + U32(0) + U32(0) + U32(1);
  for (int i = 0; i < 9; ++i) head += dbl(100.0 * i);
  Put("noise_set", "short", head + U32(0));
  Bytes pattern = head + U32(1) + U32(0);
  // Steps that are multiples of 3 (3, 6, 9, 12, 15) get 0; the others get their own number.
  for (int step = 1; step <= 16; ++step) pattern += U32(static_cast<uint32_t>(step % 3 ? step : 0));
  // Sixteen doubles cycling 1, 2, 3, 4, 0.
  for (int step = 1; step <= 16; ++step) pattern += dbl(step % 5);
  Put("noise_set", "pattern", pattern + dbl(500.0));
}

// Speech text files: settings with and without decimals, a text of lines.
void SpeechTextSeeds() {
  // CRLF lines and a decimal with a point.
  Put("speech_text", "plain", "50\r\n62\r\n48.5\r\n1\r\nPlay Your Music Loud!\r\n");
  // LF lines, a decimal comma "12,5", then CRLF text lines ending in an empty one.
  Put("speech_text", "lines", "0\n100\n12,5\n0\none\r\ntwo\r\n\r\n");
}

void TagSeeds() {
  Put("tag_file", "full", "ZVTAG 1\nid=mine\nletters=KORVAN\ncolour=255\ndistortion=1\n");
  Put("tag_file", "crlf", "ZVTAG 1\r\nletters=ab\r\n");
  // The same key twice.
  Put("tag_file", "repeated", "ZVTAG 1\nletters=a\nletters=b\n");
}

void FlowSeeds() {
  Put("flow_file", "take", "ZVFLOW 1\n0 0\n16 12\n32 -40\n32 -41\n500 300\n");
  Put("flow_file", "crlf", "ZVFLOW 1\r\n0 0\r\n10 5\r\n");
  // The header line alone.
  Put("flow_file", "empty", "ZVFLOW 1\n");
}

void TextSeeds() {
  // A quoted line of two entries, an empty quoted line, an unquoted line and a line whose closing
  // quote is missing; marks are the single byte 0xB0.
  Put("persistence", "scopes",
      "\"Volume#\xB0_#80%\xB0_%Name#\xB0_#x%\xB0_%\"\r\n\"\"\r\n\"Mix#\xB0_#1%\xB0_%"
      "\"\r\nplain\r\n\"open\r\n");
  Put("persistence", "empty", "");
  // Windows-1252 on disk: duplicates in other letter case, a key with a
  // mark's first letter, a last entry without its terminator, part of one.
  Put("persistence", "duplicates",
      "\"a#\xB0_#1%\xB0_%A#\xB0_#2%\xB0_%\xC4#\xB0_#3%\xB0_%k#x#\xB0_#4%\xB0_%b#\xB0_#5\"\r\n"
      "\"x#\xB0_#1%\xB0_%y%\xB0_\"\r\n\"%\xB0_%#\xB0_#v\"\r\n");
  Put("text_table", "english",
      Read(kSource / "app/skindb/tests/fixtures/skin/db/texte/english.txt"));
  // LF, CRLF and a lone CR all end lines here, blank lines occur, and K_A appears twice.
  Put("text_table", "lines",
      "lead\r\nK_A\r\n\r\nfirst\r\n\r\nsecond\nK_B\rM_C\r\nx\r\nK_A\r\ndup\r\n");
}

// A 24-bit bitmap file of 3 x 2 pixels.
Bytes Bitmap24() {
  const Bytes pixels(24, '\x40');
  // A 14-byte file header and a 40-byte info header give offset 54; each 9-byte row pads to 12, so
  // two rows are 24 image bytes; one plane, 24 bits, no compression, resolution 9999 both ways.
  return "BM" + U32(54 + 24) + U32(0) + U32(54) + U32(40) + U32(3) + U32(2) + U16(1) + U16(24) +
         U32(0) + U32(24) + U32(9999) + U32(9999) + U32(0) + U32(0) + pixels;
}

void GLToolkitSeeds() {
  // Two groups are opened ("#begin G", "#begin_ S") and three "#end" lines follow, so the last one
  // closes no group before "after = 1".
  Put("gl_config", "groups",
      "Colour = 0xff00ff80\r\n#begin G\r\nK = 4\r\n#begin_ S\r\nx = 1.5\r\nv = 1,2,3\r\n#end\r\n"
      "#end\r\nText = \"two words\"\r\nrgb = \"255, 128, 0\"\r\n#end\r\nafter = 1\r\n");
  // Two groups opened and none closed, a line of three words, and a last line with no line end.
  Put("gl_config", "unterminated", "#begin_ A\r\n#begin B\r\nk v w\nx");
  // Mode byte (plain, key, map, raw), raw width, then the file.
  Put("gl_bitmap", "plain", Bytes(1, '\0') + U16(0) + Bitmap24());
  Put("gl_bitmap", "keyed", Bytes(1, '\1') + U16(0) + Bitmap24());
  Put("gl_bitmap", "weighted-map", Bytes(1, '\6') + U16(0) + Bitmap24());
  // Width 2 and 27 bytes, three more than 4 × 2 × 3.
  Put("gl_bitmap", "raw", Bytes(1, '\3') + U16(2) + Bytes(4 * 2 * 3 + 3, '\x7f'));
  Put("gl_bitmap", "user-picture", Bytes(1, '\x08') + U16(0) + Bitmap24());
  // Space width byte, then the font: height, then width and rows per glyph.
  Bytes font = U16(4);
  // Height 4, then per glyph its width and 4 × width bytes: widths 3, 5, 0 and 7 give 12, 20, 0
  // and 28 bytes.
  for (int w : {3, 5, 0, 7}) font += U16(uint32_t(w)) + Bytes(size_t(4 * w), '\xc0');
  // Space width byte 0xFF here, 2 in the next seed.
  Put("gl_font", "four-glyphs", Bytes(1, '\xff') + font);
  Put("gl_font", "space-set", Bytes(1, '\x02') + font);
}

void LangInfoSeeds() {
  // Upper- and lower-case keys, a decimal height, a backslash path, a language "de" whose picture
  // line is empty, and a non-ASCII byte in the title.
  Put("langinfo", "grid",
      "#FORMWIDTH#\r\n480\r\n#formheight#\r\n320.5\r\n#BACKGROUND#\r\nlangmenu\\bg.bmp\r\n"
      "#COLOUMS#\r\n2\r\n#ROWS#\r\n1\r\n#FLAGS&LANGUAGES#\r\nen\r\nen.bmp\r\nde\r\n\r\n"
      "#WINDOWTITLE#\r\nSprache w\xE4hlen\r\n");
  // LF lines; a 3 × 2 grid names only one and a half languages and the file stops with no line
  // end.
  Put("langinfo", "cut", "#COLOUMS#\n3\n#ROWS#\n2\n#FLAGS&LANGUAGES#\nen\nen.bmp\nde");
}

// --- sample catalogues: header, then twelve items per record.
Bytes CatalogueRecordText(int number, int type, const Bytes& raw, const Bytes& name, int group,
                          const Bytes& wave) {
  // q quotes its text and ends the line with CRLF; n writes a number and CRLF.
  const auto q = [](const Bytes& t) { return "\"" + t + "\"\r\n"; };
  const auto n = [](int v) { return std::to_string(v) + "\r\n"; };
  // Twelve items per record; the wave item is left unquoted when type is 10.
  return n(number) + n(type) + q(raw) + n(0) + n(100) + q(name) + q(" hard") + n(1) + n(group) +
         (type == 10 ? wave + "\r\n" : q(wave)) + n(0) + q("");
}

void CatalogueSeeds() {
  const Bytes header =
      "\"Korvan sample library\"\r\n\"a,b\"\r\n3\r\n\"Build 7\"\r\n"
      "list of [samples] follows\r\n";
  // Records 1 and 2 share the name Kick, record 3 (type 10) has an unquoted wave path containing a
  // comma, record 4 is in group 150.
  Put("catalogue", "mixed",
      header + CatalogueRecordText(1, 0, "Kick$Cm(l)", "Kick", 1, "") +
          CatalogueRecordText(2, 0, "Kick R", "Kick", 1, "") +
          CatalogueRecordText(3, 10, "Loop", "Gr\xFCn", 2, "/lib/x,y.wav") +
          CatalogueRecordText(4, 0, "Pad", "Pad", 150, "/lib/p.wav"));
  Bytes same = header;
  // Forty records that all share one name.
  for (int i = 1; i <= 40; ++i) same += CatalogueRecordText(i, 0, "x", "Same", 3, "");
  Put("catalogue", "same-names", same);
}

// --- MP3 files: a short mono and a short stereo tone, and a cut one.
void Mp3Seeds() {
  const fs::path scratch = outRoot / ".mp3";
  fs::create_directories(scratch);
  for (const int channels : {1, 2}) {
    const fs::path file = scratch / ("tone" + std::to_string(channels) + ".mp3");
    // When writing fails, that channel count gives no seed.
    if (!mp3fixture::WriteMp3(file.string(), mp3fixture::Sine(0.1, 22050, channels), channels,
                              22050, 64))
      continue;
    const Bytes bytes = Read(file);
    Put("mp3_decode", file.filename().string(), bytes);
    // The first half of the bytes, size / 2 rounded down.
    Put("mp3_decode", "cut" + std::to_string(channels), bytes.substr(0, bytes.size() / 2));
  }
  fs::remove_all(scratch);
}

}  // namespace

// --- 3DS meshes: a textured cube, a keyframed model, a grid, and damaged
// copies of the cube.
void MeshSeeds() {
  namespace m3 = korvan::mesh3ds;
  const Bytes cube = m3::Write(m3::Cube(1.0f, {"a.png", "b.png"}));
  Put("anim_3ds", "cube", cube);
  m3::ModelDescription moving = m3::Cube(2.0f, {});
  // The second model's first material is half transparent.
  moving.materials[0].transparency = 0.5f;
  moving.nodes.push_back({"cube",
                          {0, 0, 0},
                          {{0, 0, 0, 0}, {10, 5, 0, 0}},
                          {{0, 0, 0, 0, 1}, {10, 1, 0, 0, 1}},
                          {{0, 1, 1, 1}}});
  // Node "elsewhere" leaves its last two lists empty.
  moving.nodes.push_back({"elsewhere", {1, 1, 1}, {{0, 0, 0, 0}, {0, 2, 2, 2}}, {}, {}});
  Put("anim_3ds", "keyframes", m3::Write(moving));
  Put("anim_3ds", "grid", m3::Write(m3::Grid(200)));
  // Each named damaged copy becomes a seed under its own name.
  for (const auto& [name, bytes] : m3::DamagedVariants(cube)) Put("anim_3ds", name, bytes);
}

// --- L-system descriptions: the depth byte, then the text.
void LSystemSeeds() {
  // The first byte is the depth (6 here, 4 in the others); the text follows it.
  Put("anim_lsystem", "triangle", "\x06#(3,9)*(0,0,0,0,3,0,0,0,100,0,0,0,100,0)");
  Put("anim_lsystem", "inset",
      "\x04#(4,3,0,0,300,0,0,0,500,0,0,1,1,1,1,1) *(1,0,0,0,4,0,0,0,100,0,0,100,100,0,0,100,0)");
  Put("anim_lsystem", "rotated",
      "\x04#(3,1,0,0,100,0,0,90,600,10,-5,2,1,1,1)#(3,2,0,0,0,0,0,0,300,0,0,1,2,2,2)"
      "*(1,2,0,0,3,0,0,0,100,0,0,0,100,0)(2,1,0,0,3,0,0,50,100,0,50,0,100,50)");
}

// --- animator resource files: pictures of each depth with a skipped chunk
// and a value pair between; a font of one-pixel glyphs.
void AnimatorResourceSeeds() {
  namespace erf = korvan::animgen;
  Bytes file;
  for (const uint8_t bits : {8, 24, 32}) {
    const Bytes name = "pic" + std::to_string(bits);
    // Per depth: a name chunk "pic8", "pic24" or "pic32", a 0x2000 chunk of five bytes (the
    // trailing zero kept by the explicit length), a value pair 1, 2, and a 3 × 2 bitmap of
    // RowStride(3, bits) × 2 bytes.
    file += erf::NameChunk(name) + erf::Chunk(0x2000, Bytes("note\0", 5)) +
            erf::Chunk(erf::kValuePairChunk, erf::U32(1) + erf::U32(2)) +
            erf::BitmapChunk(3, 2, bits, 1,
                             Bytes(static_cast<size_t>(erf::RowStride(3, bits) * 2), 'x'));
  }
  Put("anim_erf", "three", file);
  // The same three names twice.
  Put("anim_erf", "repeated", file + file);
  Bytes font = U16(2);
  // After the U16(2) header, 223 glyphs for codes 33 to 255, each U16(1) and two bytes of its own
  // code.
  for (int code = 33; code <= 255; ++code) font += U16(1) + Bytes(2, static_cast<char>(code));
  Put("anim_font", "small", font);
}

// --- the effects studio: an all-effects bank of a few texts, a damaged one,
// preset strings and curves.
void EffectSeeds() {
  // The same four little-endian bytes that U32 gives.
  const auto count = [](uint32_t n) {
    return Bytes{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF),
                 char((n >> 24) & 0xFF)};
  };
  // Count 0, then length-prefixed texts "500$%$" (6), "active" (6) and "7" (1).
  Put("fxbank", "texts", count(0) + count(6) + "500$%$" + count(6) + "active" + count(1) + "7");
  // A length of 99999 followed by a single byte.
  Put("fxbank", "damaged", count(2) + "ok" + count(99999) + "x");
  Put("fx_strings", "echo", "0500 0300 0800 2");
  // Five digits in the first field where "echo" has four.
  Put("fx_strings", "shifted", "10000 0300 0800 2");
  Put("fx_strings", "curve", "0$%$0$%$100$%$250$%$400$%$500$%$");
  // nan, a number too large for a double, a negative, a non-number, and a last value with no
  // separator after it.
  Put("fx_strings", "odd", "nan$%$1e400$%$-5$%$x$%$12.5");
}

// --- settings scopes: key "#°_#" value "%°_%" (UTF-8 in memory).
Bytes ScopeEntry(const Bytes& key, const Bytes& value) {
  // "\xC2\xB0" is the two-byte UTF-8 degree sign, so each mark is five bytes.
  return key + "#\xC2\xB0_#" + value + "%\xC2\xB0_%";
}

// The pads of a mix as the screen stores them, and values no slider sets.
void DrumPadSeeds() {
  Bytes pads;
  for (int n = 1; n <= 16; ++n) {
    // Two-digit numbers "01" to "16"; each pad gets seven entries.
    const Bytes nn = (n < 10 ? "0" : "") + std::to_string(n);
    pads += ScopeEntry("dpFX" + nn, "0") + ScopeEntry("dpRev" + nn, "1") +
            ScopeEntry("dpVol" + nn, "500") + ScopeEntry("dpPitch" + nn, "-3") +
            ScopeEntry("dpPan" + nn, "250.5") + ScopeEntry("dpName" + nn, "kick " + nn) +
            ScopeEntry("dpNummer" + nn, std::to_string(n));
  }
  Put("drumpads", "stored", pads);
  // Values beyond what the sliders set, a key in upper case, names holding relative and absolute
  // paths, nan and a number with spaces around it.
  Put("drumpads", "out-of-range",
      ScopeEntry("dpPan01", "5000") + ScopeEntry("dpVol02", "-7") +
          ScopeEntry("dpPitch03", "2147483647") + ScopeEntry("DPPAN04", "1e308") +
          ScopeEntry("dpName05", "../../etc/passwd") + ScopeEntry("dpName06", "c:\\x.wav") +
          ScopeEntry("dpVol07", "nan") + ScopeEntry("dpPitch08", " +4 "));
}

// The options box's words and the shortcut box's page count.
void OptionsSeeds() {
  Put("options", "stored",
      "12\n" + ScopeEntry("animOn", "0") + ScopeEntry("animType", "3") +
          ScopeEntry("trackOrder", "1") + ScopeEntry("maQuickies", "0"));
  // A non-numeric page count and an upper-case key with a word as its value.
  Put("options", "odd", "x\n" + ScopeEntry("ANIMON", "yes") + ScopeEntry("animType", "7"));
  // A negative page count and no scopes.
  Put("options", "no-pages", "-4\n");
}

// Recorded takes: a factor byte, a split point, then the file.
void TakeSeeds() {
  Bytes ramp;
  // 300 values of 16 bits, 600 bytes.
  for (int i = 0; i < 300; ++i) ramp += U16(uint16_t(i * 211));
  const Bytes take = Wav(Fmt(1) + Chunk("data", ramp));
  // take is 644 bytes (12 of RIFF header, 24 of fmt chunk, 608 of data chunk), so the split point
  // is 322.
  Put("zvtool_takes", "half", Bytes(1, '\1') + U16(uint32_t(take.size() / 2)) + take);
  Put("zvtool_takes", "fiftyfold", Bytes(1, '\0') + U16(60) + take);
  // 47 bytes keep the 44 header bytes and only three of the 600 data bytes the chunk declares.
  Put("zvtool_takes", "odd-short", Bytes(1, '\6') + U16(3) + take.substr(0, 47));
  Put("zvtool_takes", "refused-factor", Bytes(1, '\7') + U16(0) + take);
  // 22050 Hz voices, mono and stereo; 8-bit is refused.
  const auto voice = [&](uint16_t channels, uint16_t bits) {
    // Byte rate and align follow channels and bits: stereo 16-bit gives 88200 and 4, mono 8-bit
    // gives 22050 and 1.
    Bytes f = U16(1) + U16(channels) + U32(22050) + U32(22050u * channels * bits / 8) +
              U16(uint16_t(channels * bits / 8)) + U16(bits);
    // 101 data bytes, an odd count with no pad byte, so the 16-bit voices end on half a sample.
    return Wav(Chunk("fmt ", f) + Chunk("LIST", "INFO") + Chunk("data", ramp.substr(0, 101)));
  };
  Put("voice_convert", "mono", voice(1, 16));
  Put("voice_convert", "stereo", voice(2, 16));
  Put("voice_convert", "eight-bit", voice(1, 8));
  // A fmt chunk and no data chunk.
  Put("voice_convert", "no-data", Wav(Fmt(1)));
}

// Intro videos: Motion JPEG AVI files, with and without sound.
void VideoSeeds() {
  const fs::path scratch = outRoot / ".video";
  fs::create_directories(scratch);
  avifixture::AviSpec plain;
  plain.width = 16;
  plain.height = 8;
  plain.colours = {0xFF0000, 0x00FF00, 0x0000FF};
  // The sound copy keeps the 16 × 8 size but has two colours.
  avifixture::AviSpec sound = plain;
  sound.sound = true;
  sound.colours = {0x808080, 0x202020};
  for (const auto& [name, spec] : {std::pair{"plain", plain}, std::pair{"sound", sound}}) {
    // A failed write leaves that seed out.
    if (avifixture::WriteAvi((scratch / name).string(), spec))
      Put("intro_video", name, Read(scratch / name));
  }
  fs::remove_all(scratch);
  // A RIFF file of form WAVE with nothing after the form.
  Put("intro_video", "no-avi", "RIFF" + U32(4) + "WAVE");
}

// The list elements' text file; the list and text edit specials; pictures.
void ListSeeds() {
  // Spaces around fields, a quoted comma followed by text after the quote, a blank line, a quote
  // left open across a line end, single non-ASCII bytes and empty fields at the end.
  Put("list_text", "fields",
      "Kick, Snare ,\"Hi, hat\" tail,\r\n\r\n  \"open\n\xE4\xF6\xFC,last,\n,");
  Put("list_text", "empty", "");
  // A leading 0x01 byte, numbered column keys, a non-numeric width, &H colours and keys in mixed
  // case.
  Put("list_specials", "columns",
      "\x01COLUMN1=Name\nCOLUMNWIDTH1=120\nCOLUMNFONTINDEX1=1\nCOLUMNBGCOLOR1=&H00FF80\n"
      "COLUMNBGPICTURE1=head.bmp\nCOLUMN2=Size\nCOLUMNWIDTH2=x\nFONTNAME1=Sans\nFONTCOLOR1=&HFF\n"
      "BOLD1=TRUE\nFONTSIZE1=12\nICONNAME1=wave\nICONPATH1=icons/wave.bmp\nREG1=1\n"
      "BGPICTURE=back.bmp\nNOHEADER=true\nMultiline=TRUE\nFontSize=14\nALIGNMENT=LEFT\n");
  // Paths with ".." and an absolute one, a huge font size and an empty FONT.
  Put("list_specials", "climbing",
      "COLUMN1=A\nCOLUMNBGPICTURE1=../../x.bmp\nICONNAME1=i\nICONPATH1=/etc/x\n"
      "BGPICTURE=..\\..\\y.bmp\nFontSize=1e10\nFONT=\n");
  Put("user_picture", "bitmap", Bitmap24());
  Put("user_picture", "skin-bitmap",
      Read(kSource / "app/skindb/tests/fixtures/skin/db/pics/grafike/zorvo.bmp"));
  // 40 bytes, which ends inside the 54-byte header.
  Put("user_picture", "truncated", Bitmap24().substr(0, 40));
}

int main(int argc, char** argv) {
  // Exactly one argument, the output folder; anything else exits with 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
    return 2;
  }
  outRoot = argv[1];
  // Each entry of core/tests/data is copied under its own name; this iterator form throws when the
  // folder is missing.
  for (const fs::directory_entry& e : fs::directory_iterator(kSource / "core/tests/data"))
    Put("doc_reader", e.path().filename().string(), Read(e.path()));
  PxdSeeds();
  WaveSeeds();
  AnimatorResourceSeeds();
  SkinSeeds();
  MaskSeeds();
  PictureBlockSeeds();
  TextSeeds();
  NoiseSetSeeds();
  SpeechTextSeeds();
  TagSeeds();
  FlowSeeds();
  MixSeeds();
  GLToolkitSeeds();
  LangInfoSeeds();
  MeshSeeds();
  LSystemSeeds();
  CatalogueSeeds();
  Mp3Seeds();
  EffectSeeds();
  DrumPadSeeds();
  OptionsSeeds();
  TakeSeeds();
  VideoSeeds();
  ListSeeds();
  return 0;
}
