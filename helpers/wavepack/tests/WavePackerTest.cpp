// The wave packer on small mix files whose every byte is known: waves of
// awkward sizes round trip, stored paths cannot place a file outside the
// destination, files are reused only with equal bytes, damaged chunks end
// the walk; and the rate doubler.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "wavepack/WavePacker.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Little-endian, like the packer's Put16 and Put32.
std::string U16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
std::string U32(uint32_t v) { return U16(uint16_t(v & 0xFFFF)) + U16(uint16_t(v >> 16)); }
std::string Chunk(uint16_t tag, const std::string& payload) {
  // The size counts the 6-byte header, so Chunk(0x1000, "abcd") is 10 bytes with a size field of
  // 10.
  return U16(tag) + U32(static_cast<uint32_t>(6 + payload.size())) + payload;
}
// An embedded wave as the packer writes it.
std::string WaveChunk(const std::string& name, const std::string& path, const std::string& data) {
  // Same layout as WriteNextWave writes: data length, name, zero byte, path, zero byte, data.
  return Chunk(kWaveTag,
               U32(static_cast<uint32_t>(data.size())) + name + '\0' + path + '\0' + data);
}
// A minimal engine block: one document chunk and the end chunk.
const std::string kEngineBlock = Chunk(0x1000, "abcd") + Chunk(0xA200, "");

// Deterministic bytes that differ by seed. The i / 7 term keeps bytes 256 apart from being equal,
// so a misplaced block would show.
std::string Bytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed * 17 + i / 7) & 0xFF);
  return s;
}

// Paths are relative to folder and sorted, and folders are listed as well as files, so any entry
// made outside the destination shows up.
std::vector<std::string> Files(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    names.push_back(fs::relative(e.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Rig {
  // Each Rig has its own temporary folder, so names chosen in one test never collide with
  // another's.
  testsupport::TempDir dir{"wavepack"};
  std::string mix = dir / "engine.blk";
  std::string dest = dir / "dest";
  CWavePacker packer;
  Rig() { fs::create_directories(dest); }
  // Opens a mix of the engine block, the list chunk and the chunks given.
  void Load(const std::string& chunks) {
    WriteFile(mix, kEngineBlock + Chunk(kWaveListTag, "") + chunks);
    ASSERT_TRUE(packer.OpenMixFile(mix));
    ASSERT_TRUE(packer.SetDefaultDestination(dest));
    ASSERT_TRUE(packer.ReadWaveList());
  }
};

TEST(WavePacker, WavesOfAwkwardSizesComeBackByteIdentical) {
  Rig rig;
  // Sizes around kBlock: empty, one byte, one short piece, exactly one block, two blocks, and two
  // blocks plus one byte.
  const std::vector<size_t> sizes = {0, 1, 4095, 4096, 8192, 8193};
  WriteFile(rig.mix, kEngineBlock);
  ASSERT_TRUE(rig.packer.OpenMixFile(rig.mix));
  EXPECT_EQ(rig.packer.WriteWaveList(), 1);
  for (size_t i = 0; i < sizes.size(); ++i) {
    const std::string path = rig.dir / ("w" + std::to_string(sizes[i]) + ".wav");
    WriteFile(path, Bytes(sizes[i], static_cast<unsigned>(i)));
    ASSERT_TRUE(rig.packer.WriteNextWave("wave " + std::to_string(i), path));
  }
  rig.packer.CloseMixFile();
  // The chunks as written: 8192 bytes under the name "wave 4" and its path.
  const std::string written = ReadFile(rig.mix);
  const std::string p8192 = rig.dir / "w8192.wav";
  // The name with its zero byte is followed by the path; the 10-byte chunk header lies just before
  // them.
  const size_t at = written.find(std::string("wave 4\0", 7) + p8192);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(
      written.substr(at - 10, 10),
      U16(kWaveTag) + U32(10 + 7 + static_cast<uint32_t>(p8192.size() + 1) + 8192) + U32(8192));

  // With the sources gone, the stored paths no longer match, so every wave must be copied into the
  // destination.
  for (size_t s : sizes) fs::remove(rig.dir / ("w" + std::to_string(s) + ".wav"));
  // CloseMixFile left m_ended set; reopening clears it so the list can be read.
  ASSERT_TRUE(rig.packer.OpenMixFile(rig.mix));
  // The trailing "/" is dropped, so outputs below carry a single separator.
  ASSERT_TRUE(rig.packer.SetDefaultDestination(rig.dest + "/"));
  ASSERT_TRUE(rig.packer.ReadWaveList());
  for (size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE(sizes[i]);
    const CWavePacker::NextWave next = rig.packer.CreateNextWaveFile();
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.name, "wave " + std::to_string(i));
    EXPECT_EQ(next.sourcePath, rig.dir / ("w" + std::to_string(sizes[i]) + ".wav"));
    EXPECT_EQ(next.output, rig.dest + "/w" + std::to_string(sizes[i]) + ".wav");
    EXPECT_EQ(ReadFile(next.output), Bytes(sizes[i], static_cast<unsigned>(i)));
  }
  // The next header read hits the end of the file.
  EXPECT_FALSE(rig.packer.CreateNextWaveFile().ok);  // the end of the file
}

TEST(WavePacker, StoredPathsLandInsideTheDestination) {
  Rig rig;
  struct Case {
    const char* stored;
    const char* landsAs;
  };
  // Traces: "/etc/x" becomes x.wav, which the first case made, so x_1.wav; "" and "a/.." both
  // become wave.wav, so the second takes wave_1.wav; "dir/." becomes wave.wav again, and
  // wave_1.wav is taken, so wave_1_2.wav. The control byte in "\x01z.wav" becomes "_".
  const std::vector<Case> cases = {{"../../x.wav", "x.wav"},    {"/etc/x", "x_1.wav"},
                                   {"a/..", "wave.wav"},        {"", "wave_1.wav"},
                                   {"C:\\dir\\y.WAV", "y.WAV"}, {"..\\..\\\x01z.wav", "_z.wav"},
                                   {"dir/.", "wave_1_2.wav"}};
  std::string chunks;
  for (size_t i = 0; i < cases.size(); ++i)
    chunks += WaveChunk("n", cases[i].stored, Bytes(10, static_cast<unsigned>(i)));
  rig.Load(chunks);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const CWavePacker::NextWave next = rig.packer.CreateNextWaveFile();
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.output, rig.dest + "/" + c.landsAs);
  }
  // Only entries inside dest, plus the mix file itself.
  EXPECT_EQ(Files(rig.dir.Path()),
            (std::vector<std::string>{"dest", "dest/_z.wav", "dest/wave.wav", "dest/wave_1.wav",
                                      "dest/wave_1_2.wav", "dest/x.wav", "dest/x_1.wav",
                                      "dest/y.WAV", "engine.blk"}));
}

TEST(WavePacker, FilesAreReusedOnlyWithEqualBytes) {
  Rig rig;
  const std::string data = Bytes(100, 1);
  const std::string stored = rig.dir / "loop.wav";
  WriteFile(stored, data);  // the source is still there, unchanged
  // Same length as the stored data but other bytes: the name is taken yet must not be reused.
  WriteFile(rig.dest + "/loop.wav", Bytes(100, 2));
  // Taken by a file of another length.
  WriteFile(rig.dest + "/loop_1.wav", "x");
  WriteFile(rig.dest + "/same.wav", data);
  // Chunk a matches its stored file. Chunk b's stored path is missing, and loop.wav and loop_1.wav
  // are taken, so it gets loop_1_2.wav. Chunk c finds same.wav equal in the destination. Chunk d
  // differs from the stored file, and loop_1_2.wav was made by b, so it gets loop_1_2_3.wav.
  rig.Load(WaveChunk("a", stored, data) + WaveChunk("b", "C:\\old\\loop.wav", data) +
           WaveChunk("c", "D:\\same.wav", data) + WaveChunk("d", stored, Bytes(100, 3)));

  CWavePacker::NextWave next = rig.packer.CreateNextWaveFile();
  EXPECT_TRUE(next.ok);
  EXPECT_EQ(next.output, stored);  // reused where it lies
  next = rig.packer.CreateNextWaveFile();
  EXPECT_EQ(next.output, rig.dest + "/loop_1_2.wav");  // same length, other bytes: not reused
  EXPECT_EQ(ReadFile(next.output), data);
  next = rig.packer.CreateNextWaveFile();
  EXPECT_EQ(next.output, rig.dest + "/same.wav");  // equal bytes in the destination
  next = rig.packer.CreateNextWaveFile();
  EXPECT_EQ(next.output, rig.dest + "/loop_1_2_3.wav");  // the stored file differs now
  EXPECT_EQ(ReadFile(stored), data);
  // Files with other bytes are left untouched.
  EXPECT_EQ(ReadFile(rig.dest + "/loop.wav"), Bytes(100, 2));
}

TEST(WavePacker, ForeignAndDamagedChunks) {
  {
    Rig rig;  // a foreign chunk fails and is passed over
    // The foreign tag 0x1234 is passed over with ok false; the wave after it still comes out.
    rig.Load(Chunk(0x1234, "zz") + WaveChunk("a", "a.wav", "1234"));
    EXPECT_FALSE(rig.packer.CreateNextWaveFile().ok);
    EXPECT_TRUE(rig.packer.CreateNextWaveFile().ok);
  }
  {
    Rig rig;  // a size below 6 ends the walk
    // Size 3 sets m_ended, so the valid wave behind it is never reached.
    rig.Load(U16(kWaveTag) + U32(3) + WaveChunk("a", "a.wav", "1234"));
    EXPECT_FALSE(rig.packer.CreateNextWaveFile().ok);
    EXPECT_FALSE(rig.packer.CreateNextWaveFile().ok);
  }
  struct Case {
    const char* name;
    std::string chunks;
  };
  for (const Case& c : {
           Case{"data length beyond the chunk",
                Chunk(kWaveTag, U32(50) + "a" + '\0' + "a.wav" + '\0' + "1234")},
           Case{"no terminator", Chunk(kWaveTag, U32(0) + "a.wav")},
           Case{"chunk past the file's end", U16(kWaveTag) + U32(4000) + U32(10) + "a"},
       }) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Load(c.chunks);
    const CWavePacker::NextWave next = rig.packer.CreateNextWaveFile();
    EXPECT_FALSE(next.ok);
    // No file, not even a partial one, is left in the destination.
    EXPECT_EQ(Files(rig.dest), std::vector<std::string>{});
  }
  // No list: the walk fails, also over a chunk too small to pass.
  Rig rig;
  // The first has no list chunk, so the walk reaches the end of the file. The second's first chunk
  // has size 2, which cannot be stepped over. OpenMixFile closes the previous descriptor, so the
  // lock does not block the second pass.
  for (const std::string& bytes : {kEngineBlock, U16(0x1000) + U32(2) + Chunk(kWaveListTag, "")}) {
    WriteFile(rig.mix, bytes);
    ASSERT_TRUE(rig.packer.OpenMixFile(rig.mix));
    EXPECT_FALSE(rig.packer.ReadWaveList());
  }
}

TEST(WavePacker, StateAndRefusals) {
  Rig rig;
  // A new packer has no descriptor and m_ended set, so every call refuses.
  EXPECT_FALSE(rig.packer.ReadWaveList());  // no mix open
  EXPECT_FALSE(rig.packer.CreateNextWaveFile().ok);
  EXPECT_EQ(rig.packer.WriteWaveList(), 0);
  EXPECT_FALSE(rig.packer.OpenMixFile(rig.dir / "missing.blk"));
  // A folder is not a regular file.
  EXPECT_FALSE(rig.packer.OpenMixFile(rig.dest));

  // The destination: with or without its separator; a file keeps the old one.
  EXPECT_TRUE(rig.packer.SetDefaultDestination(rig.dest + "\\"));
  WriteFile(rig.dir / "file.txt", "x");
  // A regular file is not a folder; the destination set just before stays.
  EXPECT_FALSE(rig.packer.SetDefaultDestination(rig.dir / "file.txt"));
  WriteFile(rig.mix, kEngineBlock);
  ASSERT_TRUE(rig.packer.OpenMixFile(rig.mix));
  // Another opener is locked out while the mix is open.
  CWavePacker other;
  // The first packer's lock makes the second open fail at once.
  EXPECT_FALSE(other.OpenMixFile(rig.mix));

  // A wave that cannot be read adds nothing.
  EXPECT_EQ(rig.packer.WriteWaveList(), 1);
  EXPECT_FALSE(rig.packer.WriteNextWave("a", rig.dir / "missing.wav"));
  EXPECT_FALSE(rig.packer.WriteNextWave("a", rig.dest));
  // Both refusals came before any write: only the 6-byte list chunk was added.
  EXPECT_EQ(fs::file_size(rig.mix), kEngineBlock.size() + 6);
  WriteFile(rig.dir / "a.wav", "abc");
  EXPECT_TRUE(rig.packer.WriteNextWave("a", rig.dir / "a.wav"));

  // Without a destination the wave is not made.
  fs::remove(rig.dir / "a.wav");
  CWavePacker fresh;
  // Closed first, otherwise fresh could not take the lock.
  rig.packer.CloseMixFile();
  ASSERT_TRUE(fresh.OpenMixFile(rig.mix));
  ASSERT_TRUE(fresh.ReadWaveList());
  const CWavePacker::NextWave next = fresh.CreateNextWaveFile();
  EXPECT_FALSE(next.ok);
  EXPECT_EQ(next.output, "");
}

// ---------------------------------------------------------------- 22 kHz to 44.1 kHz

std::vector<int16_t> Samples(const std::string& path) {
  return testsupport::ReadWaveBytes(ReadFile(path)).samples;
}

TEST(Convert22KTo44K, EachFrameIsFollowedByItsMeanWithTheNext) {
  testsupport::TempDir dir("wavepack");
  // Mono {100, -3, 0}: each sample is followed by its mean with the next, and the last by itself,
  // giving 100, 48, -3, -1, 0, 0.
  WriteFile(dir / "m.wav", testsupport::WaveBytes({100, -3, 0}, 1, 22050));
  ASSERT_TRUE(Convert22KTo44K(dir / "m.wav", dir / "M44.WAV"));
  const testsupport::WaveData m = testsupport::ReadWaveBytes(ReadFile(dir / "M44.WAV"));
  EXPECT_EQ(m.rate, 44100);
  EXPECT_EQ(m.samples, (std::vector<int16_t>{100, 48, -3, -1, 0, 0}));

  // Stereo frames (10, -10) and (20, -21) become (10, -10), (15, -15), (20, -21), (20, -21).
  WriteFile(dir / "s.wav", testsupport::WaveBytes({10, -10, 20, -21}, 2, 22050));
  ASSERT_TRUE(Convert22KTo44K(dir / "s.wav", dir / "s44.wav"));
  EXPECT_EQ(Samples(dir / "s44.wav"), (std::vector<int16_t>{10, -10, 15, -15, 20, -21, 20, -21}));

  // A LIST chunk before the format and the data is passed over.
  std::string listed = testsupport::WaveBytes({7, 9}, 1, 22050);
  // The LIST chunk goes at offset 12, ahead of "fmt ", and the RIFF size at offset 4 is updated to
  // match.
  listed.insert(12, "LIST" + U32(4) + "INFO");
  listed.replace(4, 4, U32(static_cast<uint32_t>(listed.size() - 8)));
  WriteFile(dir / "listed.wav", listed);
  ASSERT_TRUE(Convert22KTo44K(dir / "listed.wav", dir / "l44.wav"));
  EXPECT_EQ(Samples(dir / "l44.wav"), (std::vector<int16_t>{7, 8, 9, 9}));

  // No frames: the rate changes, nothing else.
  WriteFile(dir / "empty.wav", testsupport::WaveBytes({}, 1, 22050));
  ASSERT_TRUE(Convert22KTo44K(dir / "empty.wav", dir / "e44.wav"));
  // With no frames, the whole output file matches a 44100 Hz empty wave.
  EXPECT_EQ(ReadFile(dir / "e44.wav"), testsupport::WaveBytes({}, 1, 44100));
}

TEST(Convert22KTo44K, RefusalsWriteNothing) {
  testsupport::TempDir dir("wavepack");
  WriteFile(dir / "m.wav", testsupport::WaveBytes({1, 2}, 1, 22050));
  std::string eightBit = testsupport::WaveBytes({1, 2}, 1, 22050);
  // Byte 34 is bits per sample: the format payload starts at 20, and the field is 14 bytes into
  // it.
  eightBit[34] = 8;
  WriteFile(dir / "eight.wav", eightBit);
  WriteFile(dir / "junk.wav", "not a wave at all");
  struct Case {
    std::string source, destination;
  };
  for (const Case& c :
       {Case{dir / "m.wav", dir / "out.mp3"}, Case{dir / "missing.wav", dir / "o.wav"},
        Case{dir / "m.wav", dir / "no/o.wav"}, Case{dir / "eight.wav", dir / "o.wav"},
        Case{dir / "junk.wav", dir / "o.wav"}, Case{dir / "m.wav", "o.wav"}}) {
    SCOPED_TRACE(c.source + " -> " + c.destination);
    EXPECT_FALSE(Convert22KTo44K(c.source, c.destination));
  }
  // Only the three sources remain: no refusal wrote a file.
  EXPECT_EQ(Files(dir.Path()), (std::vector<std::string>{"eight.wav", "junk.wav", "m.wav"}));
}

// ---------------------------------------------------------------- exports

TEST(OstrelLibrary, TheNextWaveFillsBuffersOfTheirCapacity) {
  // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than inside
  // a call.
  void* library = dlopen(OSTREL_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Text = int32_t(const char*);
  using None = int32_t();
  using Next = int32_t(char*, char*, char*, int32_t, int32_t, int32_t);
  auto* open = reinterpret_cast<Text*>(dlsym(library, "fnOpenMixFile"));
  auto* destination = reinterpret_cast<Text*>(dlsym(library, "fnSetDefaultDestination"));
  auto* list = reinterpret_cast<None*>(dlsym(library, "fnReadWaveList"));
  auto* next = reinterpret_cast<Next*>(dlsym(library, "fnCreateNextWaveFile"));
  auto* close = reinterpret_cast<None*>(dlsym(library, "fnCloseMixFile"));
  ASSERT_TRUE(open && destination && list && next && close);
  // These exports are only checked to exist.
  for (const char* name : {"fnWriteWaveList", "fnWriteNextWave", "fnConvert22KTo44K"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;

  Rig rig;
  WriteFile(rig.mix, kEngineBlock + Chunk(kWaveListTag, "") + WaveChunk("a", "x.wav", "12") +
                         WaveChunk("b", "y.wav", "34"));
  // The exported functions return -1 on success and 0 on failure.
  EXPECT_EQ(open(rig.mix.c_str()), -1);
  EXPECT_EQ(destination(rig.dest.c_str()), -1);
  EXPECT_EQ(list(), -1);
  char name[8], path[8], output[500];
  // Each buffer's capacity is passed with it; 8 bytes are enough for "a" and "x.wav".
  EXPECT_EQ(next(name, path, output, sizeof name, sizeof path, sizeof output), -1);
  EXPECT_EQ(std::string(output), rig.dest + "/x.wav");
  // An output path longer than its buffer: failure, an empty text.
  EXPECT_EQ(next(name, path, output, sizeof name, sizeof path, 5), 0);
  EXPECT_EQ(std::string(output), "");
  EXPECT_EQ(std::string(name), "b");
  close();
  dlclose(library);
}

}  // namespace
}  // namespace ostrel
