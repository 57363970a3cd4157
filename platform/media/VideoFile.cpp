/*
 * Reads an AVI file through libavformat and libavcodec. A Reader owns the demuxer, decoder, packet
 * and frame of one stream. VideoFile::Impl keeps a Reader for pictures and a cached scaler that
 * turns each decoded frame into BGRA at the video's size. NextFrame stamps each picture in
 * milliseconds, from its timestamp or, when it has none, from a count of pictures times the frame
 * duration. DecodeSound opens its own Reader on the same path for the audio stream, so it leaves
 * the picture position alone. ScalePixels resizes BGRA pictures on its own.
 */
#include "media/VideoFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace platform::media {

namespace {

// The destructor frees every member, including those that are still null, so a Reader whose Open
// stopped part way is cleaned up by the same path.
struct Reader {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  // Set once end of input was sent to the decoder as a null packet; after that EAGAIN means no
  // more frames.
  bool drained = false;

  Reader() = default;
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // Opens the file with the AVI reader and a decoder for its first stream of
  // the type; an error text when it cannot.
  std::string Open(const std::string& path, AVMediaType type) {
    // The container is fixed to AVI rather than probed, so any other format fails on the next
    // line.
    const AVInputFormat* avi = av_find_input_format("avi");
    if (avi == nullptr) return "no AVI reader";
    if (avformat_open_input(&format, path.c_str(), avi, nullptr) < 0) return "not an AVI file";
    if (avformat_find_stream_info(format, nullptr) < 0) return "unreadable AVI file";
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, type, -1, -1, &decoder, 0);
    if (stream < 0 || decoder == nullptr) return "no stream to decode";
    codec = avcodec_alloc_context3(decoder);
    if (codec == nullptr ||
        avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(codec, decoder, nullptr) < 0)
      return "the stream's decoder does not open";
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (packet == nullptr || frame == nullptr) return "out of memory";
    return {};
  }

  // The next decoded frame of the stream; false at the end or on a fault.
  bool Next() {
    for (;;) {
      const int got = avcodec_receive_frame(codec, frame);
      if (got == 0) return true;
      // Any error other than EAGAIN ends the stream, and that includes end of stream after
      // draining; EAGAIN after draining also ends it, since no input is left to send.
      if (got != AVERROR(EAGAIN) || drained) return false;
      const int read = av_read_frame(format, packet);
      if (read < 0) {
        drained = true;
        // A read failure or end of file flushes the decoder with a null packet, so the frames it
        // still holds come out through the next receive.
        if (avcodec_send_packet(codec, nullptr) < 0) return false;
        continue;
      }
      // Packets of other streams are dropped; a packet the decoder refuses ends reading, after it
      // has been unreferenced.
      if (packet->stream_index == stream && avcodec_send_packet(codec, packet) < 0) {
        av_packet_unref(packet);
        return false;
      }
      av_packet_unref(packet);
    }
  }

  bool Rewind() {
    // Seeks the stream to timestamp 0, else the whole file to time 0 in AV_TIME_BASE units; the
    // flush then drops frames decoded before the seek.
    if (av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(format, -1, INT64_MIN, 0, 0, 0) < 0)
      return false;
    avcodec_flush_buffers(codec);
    drained = false;
    return true;
  }
};

}  // namespace

struct VideoFile::Impl {
  Reader reader;
  SwsContext* scaler = nullptr;
  // 40 ms (25 pictures a second) stays when the stream gives no usable rate.
  int64_t frameMs = 40;
  int64_t counted = 0;  // pictures given since the start, for files without times
  ~Impl() { sws_freeContext(scaler); }
};

VideoFile::VideoFile() = default;
VideoFile::~VideoFile() = default;

void VideoFile::Close() {
  m_d.reset();
  m_path.clear();
}

bool VideoFile::IsOpen() const { return m_d != nullptr; }

bool VideoFile::Open(const std::string& path) {
  // The libraries' notes on damaged files go nowhere; a failure is told by
  // the answer.
  static const bool quiet = [] {
    // Runs once per process through the static's initializer; it only lowers the level, so a
    // stricter level set earlier stays.
    if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
    return true;
  }();
  (void)quiet;
  Close();
  m_error.clear();
  auto d = std::make_unique<Impl>();
  m_error = d->reader.Open(path, AVMEDIA_TYPE_VIDEO);
  if (!m_error.empty()) return false;
  const AVCodecContext* c = d->reader.codec;
  // The bounds keep width x height x 4 and the stride width x 4 small: at 4096 a side a picture is
  // 64 MiB.
  if (c->width < 1 || c->height < 1 || c->width > kMaxSide || c->height > kMaxSide) {
    m_error = "picture size out of range";
    return false;
  }
  const AVStream* s = d->reader.format->streams[d->reader.stream];
  // Average rate first, base rate second; frameMs = 1000 x den / num rounded, so 30000/1001 gives
  // 33.37, stored as 33 ms.
  AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
  if (rate.num > 0 && rate.den > 0)
    d->frameMs = std::max<int64_t>(1, av_rescale(1000, rate.den, rate.num));
  m_d = std::move(d);
  m_path = path;
  return true;
}

int32_t VideoFile::Width() const { return m_d ? m_d->reader.codec->width : 0; }
int32_t VideoFile::Height() const { return m_d ? m_d->reader.codec->height : 0; }
int64_t VideoFile::FrameMs() const { return m_d ? m_d->frameMs : 1; }

bool VideoFile::NextFrame(VideoFrame& out) {
  if (!m_d || !m_d->reader.Next()) return false;
  AVFrame* f = m_d->reader.frame;
  const int32_t w = m_d->reader.codec->width, h = m_d->reader.codec->height;
  // The buffer and scaler below are sized from the decoder's width and height, so a frame of
  // another size is refused.
  if (f->width != w || f->height != h) return false;  // a size change mid-stream
  // The cached context is reused while the parameters match; with the size fixed, only a change of
  // the frame's pixel format rebuilds it.
  m_d->scaler = sws_getCachedContext(m_d->scaler, w, h, static_cast<AVPixelFormat>(f->format), w, h,
                                     AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (m_d->scaler == nullptr) return false;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  uint8_t* planes[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
  // One packed plane of 4 bytes a pixel, with no padding between rows.
  int strides[4] = {w * 4, 0, 0, 0};
  if (sws_scale(m_d->scaler, f->data, f->linesize, 0, h, planes, strides) != h) return false;
  const AVStream* s = m_d->reader.format->streams[m_d->reader.stream];
  const int64_t pts = f->best_effort_timestamp;
  if (pts != AV_NOPTS_VALUE && s->time_base.den > 0) {
    // The time counts from the stream's start time and is turned into ms: pts 90 in time base 1/30
    // with start 0 gives 3000 ms.
    out.ms = av_rescale_q(pts - (s->start_time != AV_NOPTS_VALUE ? s->start_time : 0), s->time_base,
                          AVRational{1, 1000});
  } else {
    // Without a timestamp the time is the picture's count times frameMs, so the fourth picture
    // (counted 3) at 40 ms lands at 120 ms.
    out.ms = m_d->counted * m_d->frameMs;
  }
  ++m_d->counted;
  // The pixels are already copied, so the frame's buffers are released before the next receive
  // reuses the frame.
  av_frame_unref(f);
  return true;
}

bool VideoFile::Rewind() {
  if (!m_d || !m_d->reader.Rewind()) return false;
  m_d->counted = 0;
  return true;
}

std::vector<int16_t> VideoFile::DecodeSound(size_t maxFrames) const {
  std::vector<int16_t> out;
  if (!m_d) return out;
  Reader r;
  // Any failure to open an audio stream, including a file without one, yields empty sound.
  if (!r.Open(m_path, AVMEDIA_TYPE_AUDIO).empty()) return out;
  AVChannelLayout stereo;
  av_channel_layout_default(&stereo, 2);
  SwrContext* swr = nullptr;
  // Converts whatever layout, sample format and rate the decoder gives into interleaved 16-bit
  // stereo at kSoundRate.
  if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kSoundRate, &r.codec->ch_layout,
                          r.codec->sample_fmt, r.codec->sample_rate, 0, nullptr) < 0 ||
      swr_init(swr) < 0) {
    swr_free(&swr);
    return out;
  }
  std::vector<int16_t> block;
  auto take = [&](const uint8_t** in, int inFrames) {
    // An upper bound on the output frames for this input plus what the resampler still holds.
    const int room = swr_get_out_samples(swr, inFrames);
    if (room <= 0) return true;
    block.resize(static_cast<size_t>(room) * 2);
    uint8_t* dst = reinterpret_cast<uint8_t*>(block.data());
    const int got = swr_convert(swr, &dst, room, in, inFrames);
    if (got < 0) return false;
    // Output past maxFrames is cut: with 10 frames of room left and 25 converted, 10 are kept and
    // take answers false.
    const size_t keep = std::min(static_cast<size_t>(got), maxFrames - out.size() / 2);
    out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(keep * 2));
    return out.size() / 2 < maxFrames;
  };
  while (out.size() / 2 < maxFrames && r.Next()) {
    const bool more =
        take(const_cast<const uint8_t**>(r.frame->extended_data), r.frame->nb_samples);
    av_frame_unref(r.frame);
    if (!more) break;
  }
  // Null input flushes the resampler's delayed samples, still cut at maxFrames.
  if (out.size() / 2 < maxFrames) take(nullptr, 0);  // what the resampler still holds
  swr_free(&swr);
  return out;
}

bool ScalePixels(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                 int32_t outWidth, int32_t outHeight, std::vector<uint8_t>& out) {
  const auto inRange = [](int32_t v) { return v >= 1 && v <= VideoFile::kMaxSide; };
  if (!inRange(width) || !inRange(height) || !inRange(outWidth) || !inRange(outHeight) ||
      pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  out.resize(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4);
  // For the same size, exactly width x height x 4 bytes are copied; any extra bytes in pixels are
  // ignored.
  if (width == outWidth && height == outHeight) {
    std::copy_n(pixels.begin(), out.size(), out.begin());
    return true;
  }
  SwsContext* sws = sws_getContext(width, height, AV_PIX_FMT_BGRA, outWidth, outHeight,
                                   AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (sws == nullptr) return false;
  const uint8_t* src[4] = {pixels.data(), nullptr, nullptr, nullptr};
  const int srcStride[4] = {width * 4, 0, 0, 0};
  uint8_t* dst[4] = {out.data(), nullptr, nullptr, nullptr};
  const int dstStride[4] = {outWidth * 4, 0, 0, 0};
  const int rows = sws_scale(sws, src, srcStride, 0, height, dst, dstStride);
  sws_freeContext(sws);
  // A scale that wrote fewer rows than outHeight counts as a failure.
  return rows == outHeight;
}

}  // namespace platform::media
