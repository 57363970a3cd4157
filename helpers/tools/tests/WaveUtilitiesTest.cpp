// The tools library's wave file utilities on small files whose every byte is
// known, and the exported routines as the program binds them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pxdenc/PxdEncoder.h"
#include "sound/PxdDecoder.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "tools/WaveUtilities.h"

namespace zvtool {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WaveBytes;
using testsupport::WriteFile;

// Reads four bytes at offset at in host byte order, which matches the wave's little-endian fields
// on a little-endian machine; the caller must keep at + 4 within bytes.
uint32_t U32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}
uint16_t U16(const std::string& bytes, size_t at) {
  uint16_t v = 0;
  std::memcpy(&v, bytes.data() + at, 2);
  return v;
}
// Treats everything after a 44-byte header as 16-bit samples: a 49-byte file gives (49 - 44) / 2 =
// 2 samples with the odd byte dropped, and anything shorter than 44 bytes gives none.
std::vector<int16_t> Samples(const std::string& bytes) {
  std::vector<int16_t> v(bytes.size() < 44 ? 0 : (bytes.size() - 44) / 2);
  if (!v.empty()) std::memcpy(v.data(), bytes.data() + 44, v.size() * 2);
  return v;
}
std::string Raw(const std::vector<int16_t>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * 2);
}
// Names of the files in the folder.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  // Sorted so the expected lists do not depend on the order in which the directory iterator yields
  // entries.
  std::sort(names.begin(), names.end());
  return names;
}

// ---------------------------------------------------------------- unpack

// An archive of some leading bytes, then the blocks of a short sine (mono)
// and of a sine over a ramp (stereo).
class DecompressTest : public testing::Test {
 protected:
  void SetUp() override {
    // 3000 mono samples (6000 bytes) and 2000 interleaved stereo frames (8000 bytes); the cases
    // below request byte counts around these sizes.
    mono.resize(3000);
    stereo.resize(2 * 2000);
    for (size_t i = 0; i < mono.size(); ++i)
      mono[i] = static_cast<int16_t>(std::lround(9000 * std::sin(i * 0.05)));
    for (size_t i = 0; i < 2000; ++i) {
      stereo[2 * i] = static_cast<int16_t>(std::lround(7000 * std::sin(i * 0.03)));
      // The right channel is a ramp rising 8 per frame, from -8000 at frame 0 to 7992 at frame
      // 1999, so it stays within int16.
      stereo[2 * i + 1] = static_cast<int16_t>(i * 8 - 8000);
    }
    const pxdenc::PxdEncodedSample m = pxdenc::PxdEncode(mono.data(), mono.size(), 1);
    const pxdenc::PxdEncodedSample s = pxdenc::PxdEncode(stereo.data(), 2000, 2);
    // 100 filler bytes put every block at a nonzero offset and leave only filler for the 'right
    // block without magic' case to read at offset 0.
    std::string archive(100, 'x');
    // Records the block at the archive's current length before appending, so monoBlock starts at
    // 100 and each later block follows the previous one; the bytes are kept for Decoded.
    auto add = [&](const std::vector<uint8_t>& block, Block& at) {
      at = {static_cast<int32_t>(archive.size()), static_cast<int32_t>(block.size()), block};
      archive.append(block.begin(), block.end());
    };
    add(m.left, monoBlock);
    add(s.left, leftBlock);
    add(s.right, rightBlock);
    WriteFile(path, archive);
  }

  struct Block {
    int32_t offset = 0, size = 0;
    std::vector<uint8_t> bytes;
  };
  // What the engine's decoder makes of the blocks.
  std::vector<int16_t> Decoded(const Block& left, const Block* right, int32_t bytes) {
    // The decoder gets room beyond bytes / 2 samples, and the result is cut back to exactly bytes
    // / 2 (4000 for 8000 bytes) so it lines up with the wave's data.
    std::vector<int16_t> out(static_cast<size_t>(bytes) / 2 + 6401, 0);
    vandrel::PxdDecode(left.bytes.data(), left.bytes.size(), right ? right->bytes.data() : nullptr,
                       right ? right->bytes.size() : 0, bytes, out.data(), out.size());
    out.resize(static_cast<size_t>(bytes) / 2);
    return out;
  }

  testsupport::TempDir dir{"zvtool"};
  std::string path = dir / "Sounds.pxD";
  std::vector<int16_t> mono, stereo;  // the encoded signals
  Block monoBlock, leftBlock, rightBlock;
};

TEST_F(DecompressTest, WritesTheDecodedBlocksBehindACanonicalHeader) {
  struct Case {
    const char* name;
    bool stereo;
    int32_t bytes;
  };
  // 6000 and 8000 bytes are the whole signals, 8 is four samples, 9000 runs 1500 samples past the
  // mono signal, and 4002 is 2001 samples, so the last stereo frame holds only a left value.
  for (const Case& c :
       {Case{"mono", false, 6000}, Case{"stereo", true, 8000}, Case{"mono, 8 bytes", false, 8},
        Case{"mono, past its end", false, 9000}, Case{"stereo, cut short", true, 4002}}) {
    SCOPED_TRACE(c.name);
    const std::string target = dir / "out.wav";
    const Block& first = c.stereo ? leftBlock : monoBlock;
    const int32_t result =
        Decompress(path, first.offset, first.size, c.stereo ? rightBlock.offset : 0,
                   c.stereo ? rightBlock.size : 0, c.bytes, target);
    EXPECT_EQ(result, 1);
    const std::string wave = ReadFile(target);
    // The output is the 44-byte header followed by exactly the requested byte count, whether that
    // is shorter or longer than the signal.
    ASSERT_EQ(wave.size(), 44u + static_cast<size_t>(c.bytes));
    const uint16_t channels = c.stereo ? 2 : 1;
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    // The RIFF size counts everything after its own field: 36 header bytes plus the data, 6036 for
    // the mono case.
    EXPECT_EQ(U32(wave, 4), static_cast<uint32_t>(c.bytes) + 36);
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U16(wave, 20), 1);
    EXPECT_EQ(U16(wave, 22), channels);
    EXPECT_EQ(U32(wave, 24), 44100u);
    // Byte rate and block align follow from 44100 Hz, 16 bits and the channel count: 176400 and 4
    // for stereo.
    EXPECT_EQ(U32(wave, 28), 88200u * channels);
    EXPECT_EQ(U16(wave, 32), 2 * channels);
    EXPECT_EQ(U16(wave, 34), 16);
    EXPECT_EQ(U32(wave, 40), static_cast<uint32_t>(c.bytes));
    const std::vector<int16_t> samples = Samples(wave);
    // The samples must match the decoder bit for bit, including any it produces past the signal's
    // end.
    EXPECT_EQ(samples, Decoded(first, c.stereo ? &rightBlock : nullptr, c.bytes));
    // Each channel follows its signal up to the signal's end (the coding is lossy).
    const std::vector<int16_t>& signal = c.stereo ? stereo : mono;
    int worst = 0;
    // Only the overlap is compared, so the 1500 extra samples of the 9000-byte case are checked
    // solely against the decoder.
    for (size_t i = 0; i < std::min(samples.size(), signal.size()); ++i)
      worst = std::max(worst, std::abs(samples[i] - signal[i]));
    EXPECT_LT(worst, 200);
  }
}

TEST_F(DecompressTest, FailuresWriteNothing) {
  WriteFile(dir / "plain.bin", std::string(400, 'y'));
  // Archive length, so the 'right block past the end' case reads the last 10 bytes plus one that
  // does not exist.
  const int32_t end = static_cast<int32_t>(fs::file_size(path));
  struct Case {
    const char* name;
    std::string archive;
    int32_t offset1, size1, offset2, size2, bytes;
  };
  const Block& m = monoBlock;
  const Block& l = leftBlock;
  const Block& r = rightBlock;
  // Each case breaks one input: a missing or non-file archive, a file without the magic, a block
  // start that is not a block's start, a read beyond the file's end, a negative offset, a zero or
  // negative size, or a negative byte count.
  for (const Case& c : {
           Case{"no archive", dir / "none.pxD", m.offset, m.size, 0, 0, 100},
           Case{"a folder", dir.Path(), m.offset, m.size, 0, 0, 100},
           Case{"no magic", dir / "plain.bin", 0, 100, 0, 0, 100},
           Case{"left block off its start", path, m.offset + 1, m.size, 0, 0, 100},
           Case{"right block without magic", path, l.offset, l.size, 0, 100, 100},
           Case{"left block past the end", path, r.offset, r.size + 1, 0, 0, 100},
           Case{"right block past the end", path, l.offset, l.size, end - 10, 11, 100},
           Case{"negative offset", path, -1, m.size, 0, 0, 100},
           Case{"empty block", path, m.offset, 0, 0, 0, 100},
           Case{"negative byte count", path, m.offset, m.size, 0, 0, -2},
           Case{"negative second size", path, l.offset, l.size, r.offset, -5, 100},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        Decompress(c.archive, c.offset1, c.size1, c.offset2, c.size2, c.bytes, dir / "out.wav"),
        -1);
    // After each failure the folder must hold only the two inputs, with no out.wav and no leftover
    // temporary file.
    EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"Sounds.pxD", "plain.bin"}));
  }
  // A target that cannot be written: -1, and no temporary file stays.
  fs::create_directory(dir / "taken.wav");
  // A directory standing where the target should be, and a target in a missing folder, must both
  // fail.
  EXPECT_EQ(Decompress(path, m.offset, m.size, 0, 0, 100, dir / "taken.wav"), -1);
  EXPECT_EQ(Decompress(path, m.offset, m.size, 0, 0, 100, dir / "no/such/folder.wav"), -1);
  EXPECT_EQ(Listing(dir.Path()),
            (std::vector<std::string>{"Sounds.pxD", "plain.bin", "taken.wav"}));
  // No target: nothing to do.
  EXPECT_EQ(Decompress(path, m.offset, m.size, 0, 0, 100, ""), 1);
}

// ---------------------------------------------------------------- resample

TEST(PitchWaveFile, InterpolatesInFixedPointAndScalesTheHeader) {
  testsupport::TempDir dir("zvtool");
  WriteFile(dir / "in.wav", WaveBytes({0, 1000, 2000, 3000, 4000}));
  // A factor of 0.5 doubles the data: 5 samples (10 bytes) become 20 bytes.
  ASSERT_EQ(PitchWaveFile(dir / "in.wav", dir / "out.wav", 0.5F), 0);
  const std::string out = ReadFile(dir / "out.wav");
  // The file is 4 bytes longer than header plus data, so Samples reads 12 values from it.
  ASSERT_EQ(out.size(), 68u);  // 10 / 0.5 + 48
  EXPECT_EQ(U32(out, 40), 20u);
  EXPECT_EQ(U32(out, 4), 56u);  // (46 - 36) / 0.5 + 36
  // The interpolated values land one below the exact halfway points (999, not 1000), and
  // everything after the sixth value reads back as zero.
  EXPECT_EQ(Samples(out), (std::vector<int16_t>{0, 500, 999, 1499, 1999, 2499, 0, 0, 0, 0, 0, 0}));
}

TEST(PitchWaveFile, SizesAndFailures) {
  testsupport::TempDir dir("zvtool");
  // 500 samples of 300 make 1000 data bytes, 1044 with the header; the 43-byte file below is one
  // byte short of a header.
  WriteFile(dir / "1044.wav", WaveBytes(std::vector<int16_t>(500, 300)));
  WriteFile(dir / "short.wav", std::string(43, 'R'));
  struct Case {
    const char* source;
    float factor;
    int32_t result;
    uintmax_t size;
    uint32_t dataSize;
  };
  // Data sizes are 1000 / factor for 0.5 and 2.0; zero, negative and NaN factors all give 50000
  // bytes, fifty times the input; a short source returns 4 and a missing one 1.
  for (const Case& c :
       {Case{"1044.wav", 0.5F, 0, 2048, 2000}, Case{"1044.wav", 0.0F, 0, 50048, 50000},
        Case{"1044.wav", -3.0F, 0, 50048, 50000}, Case{"1044.wav", NAN, 0, 50048, 50000},
        Case{"1044.wav", 2.0F, 0, 548, 500}, Case{"short.wav", 1.0F, 4, 0, 0},
        Case{"missing.wav", 1.0F, 1, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.source << " x " << c.factor);
    fs::remove(dir / "out.wav");
    EXPECT_EQ(PitchWaveFile(dir / c.source, dir / "out.wav", c.factor), c.result);
    if (c.result != 0) continue;
    const std::string out = ReadFile(dir / "out.wav");
    EXPECT_EQ(out.size(), c.size);
    EXPECT_EQ(U32(out, 40), c.dataSize);
    // Constant input stays constant (less one step of the 16-bit weights).
    const std::vector<int16_t> s = Samples(out);
    EXPECT_EQ(s[0], 299);
  }
}

// ---------------------------------------------------------------- reverse, join, raw

TEST(WaveEdits, ReverseJoinAndRaw) {
  testsupport::TempDir dir("zvtool");
  WriteFile(dir / "abc.wav", WaveBytes({1, 2, 3}));
  // A header with no samples: Reverse keeps it unchanged, and Raw2Wav later takes its header from
  // it.
  WriteFile(dir / "head.wav", WaveBytes({}));
  WriteFile(dir / "lr.wav", WaveBytes({1, -1, 2, -2}, 2));

  // Reverse and Raw2Wav report success as -1, while PitchWaveFile and Mono2Stereo report 0.
  EXPECT_EQ(Reverse(dir / "abc.wav", dir / "cba.wav"), -1);
  EXPECT_EQ(ReadFile(dir / "cba.wav"), WaveBytes({3, 2, 1}));
  EXPECT_EQ(Reverse(dir / "head.wav", dir / "head2.wav"), -1);
  EXPECT_EQ(ReadFile(dir / "head2.wav"), WaveBytes({}));
  EXPECT_EQ(Reverse(dir / "lr.wav", dir / "rl.wav"), -1);  // left and right change places
  // Samples are reversed one by one, not frame by frame: {1, -1, 2, -2} becomes {-2, 2, -1, 1},
  // which also swaps the channels.
  EXPECT_EQ(ReadFile(dir / "rl.wav"), WaveBytes({-2, 2, -1, 1}, 2));
  // In place: source and destination are the same file.
  EXPECT_EQ(Reverse(dir / "rl.wav", dir / "rl.wav"), -1);
  EXPECT_EQ(ReadFile(dir / "rl.wav"), WaveBytes({1, -1, 2, -2}, 2));
  // Pitching in place at factor 1 keeps the 8 data bytes and adds the same 48 bytes of overhead as
  // in the pitch tests.
  EXPECT_EQ(PitchWaveFile(dir / "rl.wav", dir / "rl.wav", 1.0F), 0);
  EXPECT_EQ(ReadFile(dir / "rl.wav").size(), 56u);  // 8 / 1 + 48

  // The right file is shorter: silence past its end.
  WriteFile(dir / "right.wav", WaveBytes({10, 20}));
  EXPECT_EQ(Mono2Stereo(dir / "abc.wav", dir / "right.wav", dir / "st.wav"), 0);
  // Frames alternate a left value from the first file and a right value from the second.
  EXPECT_EQ(ReadFile(dir / "st.wav"), WaveBytes({1, 10, 2, 20, 3, 0}, 2));
  // A missing input returns 1 and a too-short one 4, the same codes PitchWaveFile uses, and
  // neither leaves st2.wav behind.
  EXPECT_EQ(Mono2Stereo(dir / "abc.wav", dir / "missing.wav", dir / "st2.wav"), 1);
  WriteFile(dir / "short.wav", "RIFF");
  EXPECT_EQ(Mono2Stereo(dir / "abc.wav", dir / "short.wav", dir / "st2.wav"), 4);
  EXPECT_FALSE(testsupport::Exists(dir / "st2.wav"));

  WriteFile(dir / "raw.pcm", Raw({7, 8, 9, 10}));
  // The raw file is rewritten in place with head.wav's header in front, and the size fields match
  // the 8 data bytes.
  EXPECT_EQ(Raw2Wav(dir / "raw.pcm", dir / "head.wav"), -1);
  EXPECT_EQ(ReadFile(dir / "raw.pcm"), WaveBytes({7, 8, 9, 10}));
  // Already a wave: the header is written over its own, nothing moves.
  WriteFile(dir / "again.wav", WaveBytes({7, 8}));
  EXPECT_EQ(Raw2Wav(dir / "again.wav", dir / "head.wav"), -1);
  const std::string again = ReadFile(dir / "again.wav");
  // The result is 92 bytes with a data size of 48, the length of the old file, and its first
  // sample still reads 7.
  ASSERT_EQ(again.size(), 92u);
  EXPECT_EQ(U32(again, 40), 48u);
  EXPECT_EQ(Samples(again)[0], 7);
  EXPECT_EQ(Raw2Wav(dir / "missing.pcm", dir / "head.wav"), 1);
  EXPECT_EQ(Raw2Wav(dir / "raw.pcm", dir / "short.wav"), 4);
}

TEST(GetBPM, TheFirstDoublingAboveEighty) {
  testsupport::TempDir dir("zvtool");
  struct Case {
    const char* name;
    int64_t dataBytes;  // -1: no file
    int32_t tempo;
  };
  // Expected tempos: 160 for zero or two data bytes, 106 for 100000 bytes, and 120 for a missing
  // file and for both the one-second and two-second files.
  for (const Case& c : {Case{"header only", 0, 160}, Case{"no file", -1, 120},
                        Case{"2 s stereo", 2 * 176400, 120}, Case{"1 s mono", 88200, 120},
                        Case{"100000 bytes", 100000, 106}, Case{"one sample", 2, 160}}) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / (std::string(c.name) + ".wav");
    // Every byte is zero, header included, so only the file length differs between cases.
    if (c.dataBytes >= 0) WriteFile(path, std::string(44 + static_cast<size_t>(c.dataBytes), '\0'));
    EXPECT_EQ(GetBPM(path), c.tempo);
  }
}

// ---------------------------------------------------------------- delta-coded files

TEST(P2W, DecodesDeltaPairsThatCarryOverBetweenCalls) {
  // P2WDelta maps a byte to a step: 0 and 128 give no step, and bytes from 129 upward give
  // positive steps.
  EXPECT_EQ(P2WDelta(0), 0);
  EXPECT_EQ(P2WDelta(128), 0);
  EXPECT_EQ(P2WDelta(129), 4);
  EXPECT_EQ(P2WDelta(138), 64);
  EXPECT_EQ(P2WDelta(254), 48824);
  EXPECT_EQ(P2WDelta(255), 50532);
  // Byte k and byte 256 - k give exact opposites, so bytes 1 to 127 give negative steps.
  for (int k = 1; k <= 127; ++k) ASSERT_EQ(P2WDelta(k), -P2WDelta(256 - k)) << k;

  // Clears the running value and pairs that P2W keeps between calls, so this test starts from a
  // known state.
  ResetP2W();
  testsupport::TempDir dir("zvtool");
  // Start value 1000; pair 7 := (4, 64), played twice.
  const std::string first = std::string("\xFF\x00", 2) + Raw({1000}) + "\xFE\x07\x81\x8A\x07\xFF";
  WriteFile(dir / "a.p2", first);
  EXPECT_EQ(P2W(dir / "a.p2", dir / "a.wav"), 10);
  // Running sums: 1000, then +4, +64, +4, +64; P2W returned 10, the byte count of these five
  // samples.
  std::vector<int16_t> values = {1000, 1004, 1068, 1072, 1136};
  std::vector<int16_t> head(22, 0);
  std::copy(values.begin(), values.end(), head.begin());
  // The 44 bytes before the data are not a RIFF header: they hold the same five samples, then
  // zeros.
  EXPECT_EQ(ReadFile(dir / "a.wav"), Raw(head) + Raw(values));

  // No start: the running value and pair 7 go on from the last call.
  WriteFile(dir / "b.p2", "\x07");
  // Two samples (4 bytes) continuing from 1136: 1140, then 1204.
  EXPECT_EQ(P2W(dir / "b.p2", dir / "b.wav"), 4);
  EXPECT_EQ(ReadFile(dir / "b.wav").substr(44), Raw({1140, 1204}));
  EXPECT_EQ(P2W(dir / "missing.p2", dir / "c.wav"), 0);
  // Reset again so the carried state does not reach other tests.
  ResetP2W();
}

// ---------------------------------------------------------------- exports

TEST(ZvToolLibrary, ExportsTakeWindowsPaths) {
  // Loads the built tool library from the path the build supplies as ZV_TOOL_PATH and binds its
  // exported names.
  void* library = dlopen(ZV_TOOL_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Pitch = int32_t(const char*, const char*, float);
  using Bpm = int32_t(const char*);
  // The A-prefixed exports take C strings; only these two are called, and the other five are only
  // checked to exist.
  auto* pitch = reinterpret_cast<Pitch*>(dlsym(library, "APitchWaveFile"));
  auto* bpm = reinterpret_cast<Bpm*>(dlsym(library, "AGetBPM"));
  ASSERT_NE(pitch, nullptr);
  ASSERT_NE(bpm, nullptr);
  for (const char* name : {"ADecompress", "AReverse", "AMono2Stereo", "ARaw2Wav", "AP2W"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;

  testsupport::TempDir dir("zvtool");
  WriteFile(dir / "Gr\xC3\xBCn/In.wav", WaveBytes(std::vector<int16_t>(100, 40)));
  // Windows-1252 "ü", "\" between folders, the name in another case.
  std::string folder = dir.Path();
  for (char& ch : folder)
    if (ch == '/') ch = '\\';
  const std::string in = folder + "\\Gr\xFCn\\in.WAV";
  const std::string out = folder + "\\Gr\xFCn\\out.wav";
  EXPECT_EQ(pitch(in.c_str(), out.c_str(), 1.0F), 0);
  // The output lands in the real UTF-8 folder, under the name as given.
  EXPECT_TRUE(testsupport::Exists(dir / "Gr\xC3\xBCn/out.wav"));
  EXPECT_EQ(bpm(in.c_str()), 160);
  dlclose(library);
}

}  // namespace
}  // namespace zvtool
