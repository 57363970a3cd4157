// The media encoder as the program reaches it: bound by routine name, fed
// with a short AVI written here, its output read back with libavformat.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ZvMediaEncoder/ZvMediaEncoder.h"
#include "testsupport/TempDir.h"
#include "zvac/ZvLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

namespace zvmediaencoder::test {
namespace {

namespace fs = std::filesystem;

// One library shared by the whole test program; SetUp opens it before each test.
zvac::BoundLibrary& Library() {
  static zvac::BoundLibrary library(ZV_MEDIA_ENCODER_PATH);
  return library;
}

// Looks up the routine and casts it to the header's declared type, taken via decltype, so calls
// are checked against the header.
template <class Fn>
Fn* Routine(const char* name) {
  return reinterpret_cast<Fn*>(Library().Lookup(name));
}

// A short AVI: `frames` frames of 64 x 48 at 12 fps in Motion JPEG, each a
// new shade, and with `audio` as many seconds of a stereo 16-bit 44100 Hz
// tone.
bool WriteInput(const std::string& path, int frames, double audio) {
  // The test checks few results of the setup calls; any failed step leaves ok false and the test's
  // ASSERT on the return value stops it.
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "avi", path.c_str()) < 0) return false;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
  AVCodecContext* encoder = avcodec_alloc_context3(codec);
  encoder->width = 64;
  encoder->height = 48;
  // Full-range 4:2:0, the format given to the Motion JPEG encoder here.
  encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
  encoder->time_base = {1, 12};
  bool ok = avcodec_open2(encoder, codec, nullptr) >= 0;
  AVStream* video = avformat_new_stream(out, nullptr);
  ok = ok && avcodec_parameters_from_context(video->codecpar, encoder) >= 0;
  video->time_base = {1, 12};
  AVStream* sound = nullptr;
  if (audio > 0) {
    sound = avformat_new_stream(out, nullptr);
    // The sound is stored as raw PCM with no encoder, so its parameters are set by hand:
    // block_align is 2 channels times 2 bytes.
    sound->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    sound->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
    sound->codecpar->sample_rate = 44100;
    av_channel_layout_default(&sound->codecpar->ch_layout, 2);
    sound->codecpar->bits_per_coded_sample = 16;
    sound->codecpar->block_align = 4;
    sound->time_base = {1, 44100};
  }
  ok = ok && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
       avformat_write_header(out, nullptr) >= 0;
  AVPacket* packet = av_packet_alloc();
  AVFrame* picture = av_frame_alloc();
  picture->format = encoder->pix_fmt;
  picture->width = 64;
  picture->height = 48;
  ok = ok && av_frame_get_buffer(picture, 0) >= 0;
  // Runs frames + 1 times: the last pass sends nullptr so the encoder returns its remaining
  // packets.
  for (int f = 0; ok && f <= frames; ++f) {
    const bool end = f == frames;
    if (!end) {
      ok = av_frame_make_writable(picture) >= 0;
      for (int plane = 0; ok && plane < 3; ++plane) {
        const int rows = plane == 0 ? 48 : 24;
        for (int y = 0; y < rows; ++y)
          std::memset(picture->data[plane] + y * picture->linesize[plane], f * 20 + y + plane * 50,
                      static_cast<size_t>(picture->linesize[plane]));
      }
      picture->pts = f;
    }
    ok = ok && avcodec_send_frame(encoder, end ? nullptr : picture) >= 0;
    while (ok && avcodec_receive_packet(encoder, packet) >= 0) {
      packet->stream_index = video->index;
      av_packet_rescale_ts(packet, encoder->time_base, video->time_base);
      ok = av_interleaved_write_frame(out, packet) >= 0;
    }
  }
  av_frame_free(&picture);
  avcodec_free_context(&encoder);
  // 1.0 s gives 44100 samples, written as 43 packets of 1024 and one of 68.
  const int total = static_cast<int>(audio * 44100);
  for (int at = 0; ok && sound != nullptr && at < total; at += 1024) {
    const int n = std::min(1024, total - at);
    // Four bytes per sample frame: two channels of 16 bits.
    ok = av_new_packet(packet, n * 4) >= 0;
    if (!ok) break;
    auto* samples = reinterpret_cast<int16_t*>(packet->data);
    for (int i = 0; i < n; ++i)
      samples[2 * i] = samples[2 * i + 1] = ((at + i) / 50 % 2) ? 8000 : -8000;
    packet->stream_index = sound->index;
    // The pts counts samples; rescaling matters if the muxer changed the stream's time base in the
    // header.
    packet->pts = packet->dts = at;
    packet->duration = n;
    av_packet_rescale_ts(packet, {1, 44100}, sound->time_base);
    ok = av_interleaved_write_frame(out, packet) >= 0;
  }
  av_packet_free(&packet);
  ok = ok && av_write_trailer(out) >= 0;
  avio_closep(&out->pb);
  avformat_free_context(out);
  return ok;
}

struct ReadBack {
  AVCodecID video = AV_CODEC_ID_NONE;
  AVCodecID audio = AV_CODEC_ID_NONE;
  int width = 0, height = 0, frames = 0, rate = 0, channels = 0;
  double seconds = 0;  // of decoded sound
};

// Reports codecs and sizes from the stream parameters, counts video packets, and measures sound by
// decoding it; a file that does not open gives the default ReadBack.
ReadBack Read(const std::string& path) {
  ReadBack r;
  AVFormatContext* in = nullptr;
  if (avformat_open_input(&in, path.c_str(), nullptr, nullptr) < 0) return r;
  avformat_find_stream_info(in, nullptr);
  const int v = av_find_best_stream(in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int a = av_find_best_stream(in, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  AVCodecContext* decoder = nullptr;
  if (v >= 0) {
    r.video = in->streams[v]->codecpar->codec_id;
    r.width = in->streams[v]->codecpar->width;
    r.height = in->streams[v]->codecpar->height;
  }
  if (a >= 0) {
    const AVCodecParameters* p = in->streams[a]->codecpar;
    r.audio = p->codec_id;
    r.rate = p->sample_rate;
    r.channels = p->ch_layout.nb_channels;
    decoder = avcodec_alloc_context3(avcodec_find_decoder(p->codec_id));
    avcodec_parameters_to_context(decoder, p);
    // A null codec opens the codec the context was allocated with.
    avcodec_open2(decoder, nullptr, nullptr);
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int64_t samples = 0;
  while (av_read_frame(in, packet) >= 0) {
    if (packet->stream_index == v) ++r.frames;
    // The decoder exists only when an audio stream was found; otherwise a is negative and no
    // packet matches.
    if (packet->stream_index == a && avcodec_send_packet(decoder, packet) >= 0) {
      while (avcodec_receive_frame(decoder, frame) >= 0) samples += frame->nb_samples;
    }
    av_packet_unref(packet);
  }
  if (r.rate > 0) r.seconds = static_cast<double>(samples) / r.rate;
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  avformat_close_input(&in);
  return r;
}

// The file's bytes, used to show an older output is left unchanged.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ZvMediaEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    av_log_set_level(AV_LOG_ERROR);
    ASSERT_TRUE(Library().Open()) << Library().Error();
    // Called before every test because EncProfileCount and EncGetProfile report nothing until it
    // has run.
    Routine<decltype(EncLoadProfiles)>("EncLoadProfiles")();
  }
  std::string At(const std::string& name) const { return m_folder / name; }

  int32_t Prepare(const std::string& in, const std::string& out, const std::string& profile) {
    return Routine<decltype(EncPrepare)>("EncPrepare")(in.c_str(), out.c_str(), profile.c_str());
  }
  int32_t Start() { return Routine<decltype(EncStart)>("EncStart")(); }

  testsupport::TempDir m_folder{"zvmediaencoder"};
};

TEST_F(ZvMediaEncoderTest, ProfilesListedByIndexAndDescribedByName) {
  auto* count = Routine<decltype(EncProfileCount)>("EncProfileCount");
  auto* get = Routine<decltype(EncGetProfile)>("EncGetProfile");
  auto* describe = Routine<decltype(EncProfileDescription)>("EncProfileDescription");
  ASSERT_EQ(count(), 3);
  struct Row {
    int32_t index;
    int32_t found;
    const char* name;
    const char* type;
  };
  for (const Row& row :
       {Row{0, 1, "AVI MPEG-4 and MP3", "VIDEO"}, Row{1, 1, "AVI Motion JPEG and PCM", "VIDEO"},
        Row{2, 1, "MP3 sound", "AUDIO"}, Row{3, 0, "", ""}, Row{-1, 0, "", ""}}) {
    // Prefilled with "x" so that an empty result proves the routine wrote the buffer.
    char name[64] = "x", type[16] = "x", extension[8] = "x";
    EXPECT_EQ(get(row.index, name, sizeof name, type, sizeof type, extension, sizeof extension),
              row.found)
        << row.index;
    EXPECT_STREQ(name, row.name) << row.index;
    EXPECT_STREQ(type, row.type) << row.index;
  }
  char small[6];
  // Null buffers with size 0 are accepted and left alone.
  EXPECT_EQ(get(0, small, sizeof small, nullptr, 0, nullptr, 0), 1);
  EXPECT_STREQ(small, "AVI M");  // cut to the buffer, still terminated

  char text[128];
  EXPECT_EQ(describe("avi motion jpeg and pcm", text, sizeof text), 1);
  EXPECT_NE(std::string(text).find("Motion JPEG"), std::string::npos);
  // An unknown name still writes an empty string.
  EXPECT_EQ(describe("nothing", text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(describe(nullptr, text, sizeof text), 0);

  EXPECT_EQ(Routine<decltype(EncReserved1)>("EncReserved1")(), static_cast<int32_t>(0x80004001u));
  EXPECT_EQ(Routine<decltype(EncReserved2)>("EncReserved2")(), static_cast<int32_t>(0x80004001u));
  // EncStop answers 0 when no encoding runs.
  EXPECT_EQ(Routine<decltype(EncStop)>("EncStop")(), 0);  // nothing runs
}

TEST_F(ZvMediaEncoderTest, EachProfileWritesItsCodecsAndKeepsFramesSizeAndSound) {
  ASSERT_TRUE(WriteInput(At("in.avi"), 12, 1.0));
  struct Row {
    const char* profile;
    AVCodecID video;
    AVCodecID audio;
    int frames;
  };
  for (const Row& row :
       {Row{"AVI MPEG-4 and MP3", AV_CODEC_ID_MPEG4, AV_CODEC_ID_MP3, 12},
        Row{"AVI Motion JPEG and PCM", AV_CODEC_ID_MJPEG, AV_CODEC_ID_PCM_S16LE, 12},
        Row{"MP3 sound", AV_CODEC_ID_NONE, AV_CODEC_ID_MP3, 0}}) {
    SCOPED_TRACE(row.profile);
    // The same .avi name for every profile: the container comes from the profile's format, not
    // from the extension, so the MP3 profile writes MP3 data here.
    const std::string out = At("out.avi");
    ASSERT_EQ(Prepare(At("in.avi"), out, row.profile), 1);
    ASSERT_EQ(Start(), 1);
    const ReadBack r = Read(out);
    EXPECT_EQ(r.video, row.video);
    EXPECT_EQ(r.audio, row.audio);
    EXPECT_EQ(r.frames, row.frames);
    if (row.video != AV_CODEC_ID_NONE) {
      EXPECT_EQ(r.width, 64);
      EXPECT_EQ(r.height, 48);
    }
    // Every profile keeps the input's 44100 Hz stereo sound and about one second of it.
    EXPECT_EQ(r.rate, 44100);
    EXPECT_EQ(r.channels, 2);
    EXPECT_NEAR(r.seconds, 1.0, 0.1);
    EXPECT_FALSE(fs::exists(out + ".part"));

    std::array<int32_t, 12> stats{};
    EXPECT_EQ(Routine<decltype(EncGetStatistics)>("EncGetStatistics")(stats.data(), 12), 12);
    // The statistics keep the last encoding's values after EncStart returns, with [0] back to 0.
    EXPECT_EQ(stats[0], 0);  // nothing runs now
    EXPECT_EQ(stats[2], row.frames);
    EXPECT_NEAR(stats[5], 1000, 100);
    EXPECT_EQ(stats[9], 100);
    fs::remove(out);
  }
}

TEST_F(ZvMediaEncoderTest, RefusedOrFailedEncodingsWriteNothingAndKeepAnOlderFile) {
  ASSERT_TRUE(WriteInput(At("silent.avi"), 3, 0));
  const std::string out = At("out.avi");
  struct Row {
    std::string input, output, profile;
  };
  // Each row fails in EncPrepare: a missing input, an unknown profile, an empty output, and an
  // audio-only profile for an input without sound.
  for (const Row& row : {Row{At("missing.avi"), out, "AVI MPEG-4 and MP3"},
                         Row{At("silent.avi"), out, "no such profile"},
                         Row{At("silent.avi"), "", "AVI MPEG-4 and MP3"},
                         Row{At("silent.avi"), out, "MP3 sound"}}) {  // no sound to encode
    EXPECT_EQ(Prepare(row.input, row.output, row.profile), 0) << row.input << " " << row.profile;
    // Fails because a failing EncPrepare cleared any earlier preparation.
    EXPECT_EQ(Start(), 0);  // nothing prepared
  }
  EXPECT_FALSE(fs::exists(out));

  // A silent video still encodes, without sound.
  ASSERT_EQ(Prepare(At("silent.avi"), out, "AVI Motion JPEG and PCM"), 1);
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Read(out).frames, 3);
  EXPECT_EQ(Read(out).audio, AV_CODEC_ID_NONE);
  EXPECT_EQ(Start(), 0);  // the preparation is used up

  // The input goes between preparation and start: the older output stays.
  const std::string before = Contents(out);
  ASSERT_EQ(Prepare(At("silent.avi"), out, "AVI MPEG-4 and MP3"), 1);
  // EncStart opens the input again, fails, and never reaches the rename, so the earlier output
  // keeps its bytes.
  fs::remove(At("silent.avi"));
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(Contents(out), before);
  EXPECT_FALSE(fs::exists(out + ".part"));

  // An output folder that does not exist.
  ASSERT_TRUE(WriteInput(At("in.avi"), 2, 0));
  // EncPrepare checks only the input, so this is accepted; EncStart then fails opening the .part
  // file and creates no folder.
  ASSERT_EQ(Prepare(At("in.avi"), At("nowhere/out.avi"), "AVI MPEG-4 and MP3"), 1);
  EXPECT_EQ(Start(), 0);
  EXPECT_FALSE(fs::exists(At("nowhere")));
}

}  // namespace
}  // namespace zvmediaencoder::test
