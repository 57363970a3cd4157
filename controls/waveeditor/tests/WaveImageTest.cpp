/*
 * Tests the reading and writing of WAV images. LoadAllWays writes a byte image to a file and loads
 * it twice, once from a file stream and once mapped; it checks that the two agree on success, data
 * offset, frame count and samples. A table of images, built with WavBuilder, covers accepted
 * layouts with their real data offsets and the images that must be refused. Further tests compare
 * written headers with golden bytes and check that a file read back and rewritten gives the same
 * bytes. A last test checks that only a lowercase .mp3 name needs a decoder when loading from a
 * stream.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WaveSupport.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "waveeditor/display/WaveImage.h"
#include "waveeditor/document/MemoryStream.h"
#include "waveeditor/document/PoolWave.h"

namespace waveeditor {
namespace {

using namespace waveeditor::test;

// The 16-byte body of a PCM format chunk: format 1, one channel, 44100 Hz, 88200 bytes per second,
// block align 2, 16 bits.
const Bytes kPcmMono = U16(1) + U16(1) + U32(44100) + U32(88200) + U16(2) + U16(16);

// Truncates an image to size bytes, so that a file can end inside a header or inside the data.
Bytes Cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

// Every way a wave is taken in: from a stream, mapped, and through the pool's
// stream load by name.
struct Loaded {
  // Whether the stream load and the mapped load succeeded.
  bool stream, mapped;
  WaveFormat format;
  std::vector<int16_t> samples;
};

Loaded LoadAllWays(const testsupport::TempDir& dir, const Bytes& image, const std::string& name) {
  const std::string path = dir / name;
  testsupport::WriteFile(path, image);
  Loaded l{};
  CPoolWave read, mapped;
  plivor::CFileStream stream;
  // && skips TakeFromStream when the file does not open, so a failed open counts as a refusal.
  l.stream = stream.Open(path, plivor::CFileStream::kRead, true) && read.TakeFromStream(stream);
  l.mapped = mapped.TakeMapped(path);
  EXPECT_EQ(l.stream, l.mapped) << name;
  // On failure, format and samples stay value-initialised, and the caller only checks the flags.
  if (!l.stream || !l.mapped) return l;
  l.format = read.GetFormat();
  EXPECT_EQ(mapped.GetFormat().dataOffset, l.format.dataOffset) << name;
  EXPECT_EQ(mapped.GetFrames(), read.GetFrames()) << name;
  EXPECT_TRUE(mapped.IsMapped());
  // Both sample pointers must be 2-byte aligned for int16_t reads, including the case below whose
  // data starts at odd byte 45.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(read.GetSamples()) % 2, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(mapped.GetSamples()) % 2, 0u);
  // Samples are interleaved, so there are frames times channels values.
  const size_t values = static_cast<size_t>(read.GetFrames()) * read.GetChannels();
  l.samples.assign(read.GetSamples(), read.GetSamples() + values);
  EXPECT_EQ(std::vector<int16_t>(mapped.GetSamples(), mapped.GetSamples() + values), l.samples)
      << name;
  return l;
}

TEST(WaveImage, AcceptsSixteenBitImagesAndReadsTheirRealDataOffset) {
  const std::vector<int16_t> ramp = Ramp(500, 7);
  const Bytes mono = Wav(ramp, 1, 22050);
  // 12 bytes of RIFF header, 8 of chunk header and a 17-byte body put the data chunk header at 37
  // and the data at 45.
  Bytes odd =
      WavBuilder().Fmt(1, 44100, 16, 17).Data(ramp).Build();  // fmt 17, no pad: data at odd 37
  // Each data offset is 12 + 8 + the format body + 8, plus any chunks in between, each padded to
  // even length. So a 16-byte body gives 44 and an 18-byte body gives 46. LIST(7) with its pad
  // plus fact gives 36 + 16 + 12 + 8 = 72. JUNK(28) first gives 48 + 24 + 8 = 80, and bext(5) with
  // its pad gives 26 + 24 + 8 = 58.
  const struct {
    const char* name;
    Bytes image;
    // The frame counts come from whole frames only. 1002 stereo bytes give 250 frames, dropping
    // the odd sample. 501 mono bytes give 250. A declared size of 100000 is limited to the 1000
    // bytes present, giving 500.
    int32_t frames;  // -1: refused
    int channels;
    uint32_t rate;
    size_t dataOffset;
    // Matches Ramp(500, 7); the cases built with Ramp(n) give 0 explicitly.
    int first = 7;  // the first sample; the others count up from it
  } cases[] = {
      {"mono 22050 Hz, 1000 data bytes", mono, 500, 1, 22050, 44},
      {"stereo with D = 1002", WavBuilder().Fmt(2).Data(Ramp(501)).Build(), 250, 2, 44100, 44, 0},
      {"fmt 18, data at 38", WavBuilder().Fmt(1, 44100, 16, 18).Data(ramp).Build(), 500, 1, 44100,
       46},
      {"fmt 17 padded", WavBuilder().Fmt(1, 44100, 16, 17).Raw(Bytes(1, '\0')).Data(ramp).Build(),
       500, 1, 44100, 46},
      {"fmt 17 unpadded", odd, 500, 1, 44100, 45},
      {"LIST and fact before data",
       WavBuilder()
           .Fmt(2)
           .Chunk("LIST", Bytes(7, 'i'))
           .Raw(Bytes(1, '\0'))
           .Chunk("fact", U32(250))
           .Data(Ramp(500))
           .Build(),
       250, 2, 44100, 72, 0},
      {"JUNK before the format",
       WavBuilder().Chunk("JUNK", Bytes(28, '\0')).Fmt(1, 22050).Data(ramp).Build(), 500, 1, 22050,
       80},
      {"odd chunk before the format, padded",
       WavBuilder().Chunk("bext", Bytes(5, 'b')).Raw(Bytes(1, '\0')).Fmt(2).Data(Ramp(500)).Build(),
       250, 2, 44100, 58, 0},
      {"no format chunk", WavBuilder().Chunk("JUNK", Bytes(28, '\0')).Data(ramp).Build(), -1, 0, 0,
       0},
      {"D beyond the image: limited", WavBuilder().Fmt(1).Data(ramp, 100000).Build(), 500, 1, 44100,
       44},
      {"cut inside the data", Cut(mono, 44 + 501), 250, 1, 22050, 44},
      {"8 bits", WavBuilder().Fmt(1, 44100, 8).Data(ramp).Build(), -1, 0, 0, 0},
      {"24 bits", WavBuilder().Fmt(1, 44100, 24).Data(ramp).Build(), -1, 0, 0, 0},
      {"4 bits", WavBuilder().Fmt(1, 44100, 4).Data(ramp).Build(), -1, 0, 0, 0},
      {"0 bits", WavBuilder().Fmt(1, 44100, 0).Data(ramp).Build(), -1, 0, 0, 0},
      {"0 channels", WavBuilder().Fmt(0).Data(ramp).Build(), -1, 0, 0, 0},
      {"3 channels", WavBuilder().Fmt(3).Data(Ramp(300)).Build(), -1, 0, 0, 0},
      {"fmt of 14 bytes", WavBuilder().Fmt(1, 44100, 16, 14).Data(ramp).Build(), -1, 0, 0, 0},
      {"no data chunk", WavBuilder().Fmt(1).Chunk("LIST", Bytes(4, 'x')).Build(), -1, 0, 0, 0},
      {"data header cut", Cut(mono, 40), -1, 0, 0, 0},
      {"fmt size past the image",
       WavBuilder().Chunk("fmt ", kPcmMono, 0xFFFFFFF0).Data(ramp).Build(), -1, 0, 0, 0},
      {"a chunk size past the image",
       WavBuilder().Fmt(1).Chunk("LIST", "", 0xFFFFFFFF).Data(ramp).Build(), -1, 0, 0, 0},
      {"fmt cut", Cut(mono, 30), -1, 0, 0, 0},
      {"not WAVE", "RIFF" + U32(4) + "AVI fmt " + Bytes(40, '\0'), -1, 0, 0, 0},
      {"an MP3", "ID3\3" + Bytes(100, '\0'), -1, 0, 0, 0},
      {"empty", "", -1, 0, 0, 0},
  };
  testsupport::TempDir dir("waveeditor");
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own file, so a mapping from one case cannot affect the next.
    const Loaded l = LoadAllWays(dir, c.image, "case" + std::to_string(n++) + ".wav");
    // LoadAllWays already requires the mapped load to agree, so checking the stream result checks
    // both.
    EXPECT_EQ(l.stream, c.frames >= 0) << c.name;
    // An unexpected refusal is reported once here, and the field checks are skipped.
    if (c.frames < 0 || !l.stream) continue;
    EXPECT_EQ(l.format.frames, c.frames) << c.name;
    EXPECT_EQ(l.format.channels, c.channels) << c.name;
    EXPECT_EQ(l.format.stereo, c.channels > 1) << c.name;
    EXPECT_EQ(l.format.rate, c.rate) << c.name;
    EXPECT_EQ(l.format.dataOffset, c.dataOffset) << c.name;
    // The samples are those of the data chunk, left then right.
    ASSERT_EQ(l.samples.size(), static_cast<size_t>(c.frames * c.channels)) << c.name;
    for (size_t i = 0; i < l.samples.size(); ++i)
      ASSERT_EQ(l.samples[i], c.first + static_cast<int>(i)) << c.name << " " << i;
  }
  // An 8-bit image passes the parse (frames = D / channels) and is refused by
  // the format filter.
  const Bytes eight = WavBuilder().Fmt(2, 44100, 8).Data(Ramp(50)).Build();
  WaveFormat f;
  EXPECT_TRUE(ParseWaveImage(reinterpret_cast<const uint8_t*>(eight.data()), eight.size(), f));
  EXPECT_EQ(f.frames, 50);
  EXPECT_FALSE(AcceptWaveImage(reinterpret_cast<const uint8_t*>(eight.data()), eight.size(), f));
}

TEST(WaveImage, HeadersAreCanonicalAndRoundTrip) {
  const struct {
    int channels;
    Bytes golden;
  } cases[] = {
      {1, "RIFF" + U32(2036) + "WAVEfmt " + U32(16) + U16(1) + U16(1) + U32(44100) + U32(88200) +
              U16(2) + U16(16) + "data" + U32(2000)},
      {2, "RIFF" + U32(4036) + "WAVEfmt " + U32(16) + U16(1) + U16(2) + U32(44100) + U32(176400) +
              U16(4) + U16(16) + "data" + U32(4000)},
  };
  testsupport::TempDir dir("waveeditor");
  for (const auto& c : cases) {
    // 1000 frames per channel, starting at -500 so that negative samples are written too.
    const std::vector<int16_t> samples = Ramp(1000 * static_cast<size_t>(c.channels), -500);
    const std::string path = dir / ("render" + std::to_string(c.channels) + ".wav");
    plivor::CFileStream out;
    ASSERT_TRUE(out.Open(path, plivor::CFileStream::kWrite, true));
    ASSERT_TRUE(
        WriteWaveHeader(out, static_cast<uint32_t>(samples.size() * 2), c.channels, 44100, 16));
    out.Write(samples.data(), static_cast<int32_t>(samples.size() * 2));
    out.Close();
    const Bytes written = testsupport::ReadFile(path);
    // Only the 44 header bytes are compared with the golden bytes; the round trip below covers the
    // data.
    EXPECT_EQ(written.substr(0, 44), c.golden) << c.channels;

    // Read back and written again: the same bytes.
    CPoolWave wave;
    ASSERT_TRUE(wave.TakeMapped(path));
    EXPECT_EQ(wave.GetFrames(), 1000);
    CMemoryStream again;
    // The header is rebuilt only from what the mapped wave reports, so any field read back wrongly
    // shows up as a byte difference.
    ASSERT_TRUE(WriteWaveHeader(again, wave.GetDataSize(), wave.GetChannels(),
                                static_cast<int>(wave.GetRate()), wave.GetBits()));
    again.Write(wave.GetSamples(), static_cast<int32_t>(wave.GetDataSize()));
    EXPECT_EQ(Bytes(reinterpret_cast<const char*>(again.GetBuffer()),
                    static_cast<size_t>(again.GetSize())),
              written);
  }
  // A data size the RIFF size cannot hold is refused.
  CMemoryStream s;
  // UINT32_MAX - 35 plus 36 wraps to 0 in 32 bits. The header is refused, and nothing may be
  // written.
  EXPECT_FALSE(WriteWaveHeader(s, UINT32_MAX - 35, 2, 44100, 16));
  EXPECT_EQ(s.GetSize(), 0);
}

// A decoder that hands back a fixed WAV, standing in for one the control does
// not have.
class FakeDecoder : public IMp3Decoder {
 public:
  bool Decode(plivor::CFileStream&, CMemoryStream& wave) override {
    // A stereo image of 10 values, so 5 frames, which tells its result apart from the mono
    // stream's 10.
    const Bytes image = Wav(Ramp(10), 2);
    wave.Write(image.data(), static_cast<int32_t>(image.size()));
    // Rewinds so that the caller reads the decoded image from its first byte.
    wave.Seek(0);
    return true;
  }
};

TEST(WaveImage, AnMp3NameNeedsTheDecoderSlot) {
  const Bytes image = Wav(Ramp(10));
  CMemoryStream stream;
  stream.Write(image.data(), static_cast<int32_t>(image.size()));
  CPoolWave wave;
  // An uppercase .MP3 name and a name with no extension load like .wav, without a decoder.
  for (const char* name : {"take.wav", "take.MP3", "take"}) {
    stream.SetName(name);
    // Each load reads the stream to its end, so the stream is rewound before the next one.
    stream.Seek(0);
    EXPECT_TRUE(wave.LoadFromStream(stream, nullptr)) << name;
  }
  stream.SetName("take.mp3");
  stream.Seek(0);
  EXPECT_FALSE(wave.LoadFromStream(stream, nullptr));
  FakeDecoder decoder;
  stream.Seek(0);
  ASSERT_TRUE(wave.LoadFromStream(stream, &decoder));
  // 5 frames shows that the decoder's image was loaded, not the stream's own bytes.
  EXPECT_EQ(wave.GetFrames(), 5);
}

}  // namespace
}  // namespace waveeditor
