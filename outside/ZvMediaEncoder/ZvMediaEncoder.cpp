/*
 * Exposes a C interface that lists three fixed encoding profiles and converts one prepared media
 * file at a time with FFmpeg's libraries. EncPrepare checks the input with a throwaway Transcoder
 * and stores the paths and the profile index under Lock(). EncStart takes that preparation out,
 * runs a new Transcoder on the calling thread and returns only when it is done. Inside Run, each
 * packet is read, decoded, then scaled (video) or resampled into a FIFO and cut into encoder-sized
 * chunks (audio), encoded and muxed into "<output>.part", which is renamed to the output only
 * after the trailer is written. EncStop and EncGetStatistics touch only atomics, so other threads
 * can call them while EncStart runs.
 */
#include "ZvMediaEncoder/ZvMediaEncoder.h"

#include <strings.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// Returned by both reserved routines.
constexpr int32_t kNotImplemented = static_cast<int32_t>(0x80004001u);
// Frame rate used when the input's rate cannot be guessed, that is, when its numerator or
// denominator is not positive.
constexpr int kDefaultFps = 12;
// Chunk size for the audio FIFO when the encoder reports no frame size of its own (frame_size 0).
constexpr int kPcmFrameSamples = 1152;

// One row of the fixed table; the row's position in kProfiles is the profile number that
// EncGetProfile takes and Prepared keeps.
struct Profile {
  const char* name;
  const char* type;
  const char* extension;
  const char* description;
  const char* format;  // the muxer
  const char* video;   // encoder names; nullptr: no such stream
  const char* audio;
};

// A null video or audio encoder name decides which input stream OpenInput requires and which
// streams Run creates.
constexpr Profile kProfiles[] = {
    {"AVI MPEG-4 and MP3", "VIDEO", "avi",
     "MPEG-4 video with MP3 sound at 128 kbit/s in an AVI file", "avi", "mpeg4", "libmp3lame"},
    {"AVI Motion JPEG and PCM", "VIDEO", "avi",
     "Motion JPEG video with uncompressed 16-bit sound in an AVI file", "avi", "mjpeg",
     "pcm_s16le"},
    {"MP3 sound", "AUDIO", "mp3", "The sound alone as MP3 at 128 kbit/s", "mp3", nullptr,
     "libmp3lame"},
};
constexpr int32_t kProfileCount = static_cast<int32_t>(std::size(kProfiles));

// profile -1 means nothing is prepared; EncStart treats any negative index that way.
struct Prepared {
  std::string input;
  std::string output;
  int profile = -1;
};

// A function-local static, so the mutex is constructed on first use whatever the order of static
// initialisation.
std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}
// Gates only EncProfileCount and EncGetProfile; once set it is never cleared.
bool g_loaded = false;  // under Lock()
Prepared g_prepared;    // under Lock()

// These are read and written without Lock(), so EncStop and EncGetStatistics can run while
// EncStart encodes; the values stay after an encoding ends.
std::atomic<bool> g_running{false};
std::atomic<bool> g_stop{false};
std::atomic<int32_t> g_frames{0};
std::atomic<int32_t> g_audioMs{0};
std::atomic<int32_t> g_percent{0};

// Copies at most size-1 bytes and always terminates; e.g. size 6 with "AVI MPEG-4 and MP3" gives
// "AVI M". A null buffer or size 0 writes nothing.
void Fill(char* buffer, int32_t size, const std::string& text) {
  if (buffer == nullptr || size <= 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// Whole-name, case-insensitive match; the first matching row wins, and nullptr or an unknown name
// gives -1.
int FindProfile(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kProfileCount; ++i)
    if (strcasecmp(kProfiles[i].name, name) == 0) return i;
  return -1;
}

// One encoding of an input file into an output file, every FFmpeg object
// freed with it.
class Transcoder {
 public:
  // Only stores its arguments; nothing is opened until OpenInput or Run, so a probe that calls
  // just OpenInput frees only what that opened.
  Transcoder(const Profile& profile, std::string input, std::string output)
      : m_profile(profile), m_input(std::move(input)), m_output(std::move(output)) {}
  Transcoder(const Transcoder&) = delete;
  Transcoder& operator=(const Transcoder&) = delete;
  // Every free below tolerates a null member, so destruction works after a failure at any step.
  // Unless Run reached the rename, "<output>.part" is deleted, so a failed, stopped or probing
  // Transcoder leaves no partial file and never touches an existing output.
  ~Transcoder() {
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    av_frame_free(&m_scaled);
    av_frame_free(&m_converted);
    av_frame_free(&m_chunk);
    sws_freeContext(m_sws);
    swr_free(&m_swr);
    if (m_fifo != nullptr) av_audio_fifo_free(m_fifo);
    avcodec_free_context(&m_videoDecoder);
    avcodec_free_context(&m_audioDecoder);
    avcodec_free_context(&m_videoEncoder);
    avcodec_free_context(&m_audioEncoder);
    if (m_out != nullptr) {
      if (m_out->pb != nullptr) avio_closep(&m_out->pb);
      avformat_free_context(m_out);
    }
    avformat_close_input(&m_in);
    if (!m_done) std::remove(Part().c_str());
  }

  // The input opens and holds a stream the profile encodes.
  bool OpenInput() {
    if (avformat_open_input(&m_in, m_input.c_str(), nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(m_in, nullptr) < 0) return false;
    // An index stays -1 for a stream the profile does not encode; av_find_best_stream also gives a
    // negative value when the input has no such stream.
    if (m_profile.video != nullptr)
      m_videoIndex = av_find_best_stream(m_in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_profile.audio != nullptr)
      m_audioIndex = av_find_best_stream(m_in, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A video profile needs the video; an audio profile the sound.
    return m_profile.video != nullptr ? m_videoIndex >= 0 : m_audioIndex >= 0;
  }

  // Order matters: the output context must exist before OpenVideo and OpenAudio, which read its
  // format flags and add its streams, and those streams must exist before avio_open and the
  // header. Any false return leaves all cleanup, including removing the .part file, to the
  // destructor.
  bool Run() {
    if (!OpenInput()) return false;
    if (avformat_alloc_output_context2(&m_out, nullptr, m_profile.format, Part().c_str()) < 0)
      return false;
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (m_packet == nullptr || m_frame == nullptr) return false;
    if (m_videoIndex >= 0 && !OpenVideo()) return false;
    if (m_audioIndex >= 0 && !OpenAudio()) return false;
    if (avio_open(&m_out->pb, Part().c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(m_out, nullptr) < 0) return false;

    while (true) {
      // A stop request is seen once per read packet; returning false makes the destructor discard
      // the partial file.
      if (g_stop.load()) return false;
      const int r = av_read_frame(m_in, m_packet);
      if (r == AVERROR_EOF) break;
      if (r < 0) return false;
      // Taken before decoding, since Decode can reach Encode, which reuses m_packet for encoded
      // output and overwrites stream_index before the audio check below.
      const int index = m_packet->stream_index;
      // Called before Decode for the same reason: the packet's pts is gone once m_packet is
      // reused.
      Progress(*m_packet);
      bool ok = true;
      // Packets of other streams are ignored, and an index of -1 never matches a packet.
      if (index == m_videoIndex) ok = Decode(m_videoDecoder, m_packet, true);
      if (index == m_audioIndex) ok = Decode(m_audioDecoder, m_packet, false);
      av_packet_unref(m_packet);
      if (!ok) return false;
    }
    // The decoders are flushed first so their last frames reach the encoders, the FIFO's tail is
    // then encoded, and only after that are the encoders drained with nullptr ahead of the
    // trailer.
    if (m_videoDecoder != nullptr && !Decode(m_videoDecoder, nullptr, true)) return false;
    if (m_audioDecoder != nullptr) {
      if (!Decode(m_audioDecoder, nullptr, false) || !FlushAudio()) return false;
    }
    if (m_videoEncoder != nullptr && !Encode(m_videoEncoder, m_videoStream, nullptr)) return false;
    if (m_audioEncoder != nullptr && !Encode(m_audioEncoder, m_audioStream, nullptr)) return false;
    if (av_write_trailer(m_out) < 0) return false;
    if (avio_closep(&m_out->pb) < 0) return false;
    // The output path appears only now, complete; until then an existing file of that name is left
    // as it was.
    if (std::rename(Part().c_str(), m_output.c_str()) != 0) return false;
    // Stops the destructor from deleting anything, since the .part name no longer exists.
    m_done = true;
    // The only place 100 is set; Progress caps at 99, so 100 means a finished, renamed output.
    g_percent = 100;
    return true;
  }

 private:
  std::string Part() const { return m_output + ".part"; }

  // Gives nullptr when no decoder exists or opening fails, freeing the half-built context first.
  AVCodecContext* OpenDecoder(int index) {
    const AVCodecParameters* parameters = m_in->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr) return nullptr;
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    if (decoder == nullptr) return nullptr;
    if (avcodec_parameters_to_context(decoder, parameters) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0) {
      avcodec_free_context(&decoder);
      return nullptr;
    }
    return decoder;
  }

  bool OpenVideo() {
    AVStream* in = m_in->streams[m_videoIndex];
    m_videoDecoder = OpenDecoder(m_videoIndex);
    const AVCodec* codec = avcodec_find_encoder_by_name(m_profile.video);
    if (m_videoDecoder == nullptr || codec == nullptr) return false;
    m_videoEncoder = avcodec_alloc_context3(codec);
    if (m_videoEncoder == nullptr) return false;
    // Both encoders want even sizes.
    m_videoEncoder->width = std::max(2, m_videoDecoder->width & ~1);
    m_videoEncoder->height = std::max(2, m_videoDecoder->height & ~1);
    // The encoder's first listed pixel format, or YUV420P when it lists none.
    m_videoEncoder->pix_fmt = codec->pix_fmts != nullptr ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    AVRational rate = av_guess_frame_rate(m_in, in, nullptr);
    if (rate.num <= 0 || rate.den <= 0) rate = {kDefaultFps, 1};
    // The time base is one frame: at 12 fps it is 1/12, so TakeVideo's pts of 0, 1, 2 are
    // consecutive frames.
    m_videoEncoder->time_base = av_inv_q(rate);
    m_videoEncoder->framerate = rate;
    // Constant-quantiser mode: global_quality is in lambda units, so this asks for quantiser 4.
    m_videoEncoder->flags |= AV_CODEC_FLAG_QSCALE;
    m_videoEncoder->global_quality = FF_QP2LAMBDA * 4;
    if ((m_out->oformat->flags & AVFMT_GLOBALHEADER) != 0)
      m_videoEncoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(m_videoEncoder, codec, nullptr) < 0) return false;
    m_videoStream = avformat_new_stream(m_out, nullptr);
    if (m_videoStream == nullptr) return false;
    if (avcodec_parameters_from_context(m_videoStream->codecpar, m_videoEncoder) < 0) return false;
    // Only a hint, since the muxer may change it when it writes the header; Encode rescales each
    // packet to whatever it ends up as.
    m_videoStream->time_base = m_videoEncoder->time_base;
    m_videoStream->avg_frame_rate = rate;
    // Allocated once at the encoder's size and refilled for every decoded frame.
    m_scaled = av_frame_alloc();
    if (m_scaled == nullptr) return false;
    m_scaled->format = m_videoEncoder->pix_fmt;
    m_scaled->width = m_videoEncoder->width;
    m_scaled->height = m_videoEncoder->height;
    return av_frame_get_buffer(m_scaled, 0) >= 0;
  }

  bool OpenAudio() {
    m_audioDecoder = OpenDecoder(m_audioIndex);
    const AVCodec* codec = avcodec_find_encoder_by_name(m_profile.audio);
    if (m_audioDecoder == nullptr || codec == nullptr) return false;
    // An unordered layout is replaced by the default layout with the same channel count (at least
    // 1), giving swresample a usable input layout.
    if (m_audioDecoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      const int channels = m_audioDecoder->ch_layout.nb_channels;
      av_channel_layout_uninit(&m_audioDecoder->ch_layout);
      av_channel_layout_default(&m_audioDecoder->ch_layout, std::max(channels, 1));
    }
    m_audioEncoder = avcodec_alloc_context3(codec);
    if (m_audioEncoder == nullptr) return false;
    // Falls back to 44100 when the decoder reports no rate, or when the encoder lists its rates
    // and the input's is not among them.
    int rate = m_audioDecoder->sample_rate > 0 ? m_audioDecoder->sample_rate : 44100;
    if (codec->supported_samplerates != nullptr) {
      bool supported = false;
      for (const int* r = codec->supported_samplerates; *r != 0; ++r) supported |= *r == rate;
      if (!supported) rate = 44100;
    }
    m_audioEncoder->sample_rate = rate;
    // At most two channels: a 6-channel input becomes the default stereo layout, and mono stays
    // mono.
    const int channels = std::min(m_audioDecoder->ch_layout.nb_channels, 2);
    av_channel_layout_default(&m_audioEncoder->ch_layout, std::max(channels, 1));
    m_audioEncoder->sample_fmt =
        codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    m_audioEncoder->bit_rate = 128000;
    // One tick per sample, so DrainFifo's sample counter serves directly as pts.
    m_audioEncoder->time_base = {1, rate};
    if ((m_out->oformat->flags & AVFMT_GLOBALHEADER) != 0)
      m_audioEncoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(m_audioEncoder, codec, nullptr) < 0) return false;
    m_audioStream = avformat_new_stream(m_out, nullptr);
    if (m_audioStream == nullptr) return false;
    if (avcodec_parameters_from_context(m_audioStream->codecpar, m_audioEncoder) < 0) return false;
    m_audioStream->time_base = m_audioEncoder->time_base;
    // Each chunk the FIFO hands to the encoder has this many samples, except a shorter last one
    // when the encoder accepts it.
    m_chunkSamples = m_audioEncoder->frame_size > 0 ? m_audioEncoder->frame_size : kPcmFrameSamples;
    // Converts from the decoder's own layout, format and rate to the encoder's, so input and
    // output rates may differ after the fallback above.
    if (swr_alloc_set_opts2(&m_swr, &m_audioEncoder->ch_layout, m_audioEncoder->sample_fmt, rate,
                            &m_audioDecoder->ch_layout, m_audioDecoder->sample_fmt,
                            m_audioDecoder->sample_rate, 0, nullptr) < 0 ||
        swr_init(m_swr) < 0)
      return false;
    // The initial capacity is one chunk; av_audio_fifo_write enlarges the queue as needed.
    m_fifo = av_audio_fifo_alloc(m_audioEncoder->sample_fmt, m_audioEncoder->ch_layout.nb_channels,
                                 m_chunkSamples);
    m_converted = av_frame_alloc();
    m_chunk = av_frame_alloc();
    return m_fifo != nullptr && m_converted != nullptr && m_chunk != nullptr;
  }

  // Percent of the input's duration: a pts at 5 s of a 10 s input gives 50. Inputs without a
  // duration or a pts leave the value unchanged.
  void Progress(const AVPacket& packet) {
    if (m_in->duration <= 0 || packet.pts == AV_NOPTS_VALUE) return;
    const int64_t at =
        av_rescale_q(packet.pts, m_in->streams[packet.stream_index]->time_base, AV_TIME_BASE_Q);
    const int64_t percent = at * 100 / m_in->duration;
    // Capped at 99 so that only a completed Run reports 100.
    g_percent = static_cast<int32_t>(std::clamp<int64_t>(percent, 0, 99));
  }

  // Sends the packet (nullptr: the end) and takes every frame it gives.
  bool Decode(AVCodecContext* decoder, const AVPacket* packet, bool video) {
    // A packet the decoder refuses is skipped.
    if (avcodec_send_packet(decoder, packet) < 0) return packet != nullptr;
    // EAGAIN means the decoder wants more input and EOF that the flush is complete; both end this
    // call normally.
    while (true) {
      const int r = avcodec_receive_frame(decoder, m_frame);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      const bool ok = video ? TakeVideo(*m_frame) : TakeAudio(*m_frame);
      // m_frame is shared by both decoders and must be empty before the next receive.
      av_frame_unref(m_frame);
      if (!ok) return false;
    }
  }

  bool TakeVideo(const AVFrame& frame) {
    // The cached context is rebuilt only when the input size or format changes; it scales every
    // frame to the even encoder size.
    m_sws = sws_getCachedContext(
        m_sws, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), m_scaled->width,
        m_scaled->height, m_videoEncoder->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // The encoder may still hold a reference to the last frame's buffers, so writing needs a
    // private copy first.
    if (m_sws == nullptr || av_frame_make_writable(m_scaled) < 0) return false;
    sws_scale(m_sws, frame.data, frame.linesize, 0, frame.height, m_scaled->data,
              m_scaled->linesize);
    // Frames are numbered consecutively; input timestamps, gaps and varying frame durations are
    // not kept.
    m_scaled->pts = m_videoFrames++;
    if (!Encode(m_videoEncoder, m_videoStream, m_scaled)) return false;
    g_frames = static_cast<int32_t>(m_videoFrames);
    return true;
  }

  bool TakeAudio(const AVFrame& frame) {
    // An upper bound on what swresample may output for these samples plus what it still buffers.
    const int room = swr_get_out_samples(m_swr, frame.nb_samples);
    if (room < 0) return false;
    return Resample(frame.extended_data, frame.nb_samples, room) && DrainFifo(false);
  }

  // Converts into a new buffer of room samples on every call and queues the samples actually
  // produced; fewer than room is normal.
  bool Resample(uint8_t** data, int samples, int room) {
    if (room == 0) return true;
    av_frame_unref(m_converted);
    m_converted->format = m_audioEncoder->sample_fmt;
    m_converted->sample_rate = m_audioEncoder->sample_rate;
    m_converted->nb_samples = room;
    if (av_channel_layout_copy(&m_converted->ch_layout, &m_audioEncoder->ch_layout) < 0 ||
        av_frame_get_buffer(m_converted, 0) < 0)
      return false;
    const int got =
        swr_convert(m_swr, m_converted->data, room, const_cast<const uint8_t**>(data), samples);
    if (got < 0) return false;
    // 0 means swresample kept everything buffered for a later call.
    return got == 0 ||
           av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(m_converted->data), got) == got;
  }

  // Encodes whole chunks from the queue; at the end also the rest, padded
  // with silence when the encoder takes only whole frames.
  bool DrainFifo(bool end) {
    // Whole chunks are taken while enough samples are queued; with end set, the remainder is taken
    // too. With 2500 queued and chunks of 1152, two chunks go now and 196 wait.
    while (av_audio_fifo_size(m_fifo) >= m_chunkSamples ||
           (end && av_audio_fifo_size(m_fifo) > 0)) {
      const int take = std::min(av_audio_fifo_size(m_fifo), m_chunkSamples);
      // Whether the encoder accepts a last frame shorter than its frame size.
      const bool small = (m_audioEncoder->codec->capabilities &
                          (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) != 0;
      av_frame_unref(m_chunk);
      m_chunk->format = m_audioEncoder->sample_fmt;
      m_chunk->sample_rate = m_audioEncoder->sample_rate;
      m_chunk->nb_samples = small ? take : m_chunkSamples;
      if (av_channel_layout_copy(&m_chunk->ch_layout, &m_audioEncoder->ch_layout) < 0 ||
          av_frame_get_buffer(m_chunk, 0) < 0)
        return false;
      // Pads the tail with silence: 196 samples into a 1152-sample frame adds 956 silent samples.
      if (take < m_chunk->nb_samples)
        av_samples_set_silence(m_chunk->data, take, m_chunk->nb_samples - take,
                               m_chunk->ch_layout.nb_channels, m_audioEncoder->sample_fmt);
      if (av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(m_chunk->data), take) != take)
        return false;
      // The counter advances by the real samples taken, not the padded length, so g_audioMs counts
      // only input sound.
      m_chunk->pts = m_audioSamples;
      m_audioSamples += take;
      if (!Encode(m_audioEncoder, m_audioStream, m_chunk)) return false;
      // Encoded time in ms: 44100 samples at 44100 Hz give 1000.
      g_audioMs = static_cast<int32_t>(m_audioSamples * 1000 / m_audioEncoder->sample_rate);
    }
    return true;
  }

  // With no input, swresample releases its delayed samples; DrainFifo(true) then encodes all that
  // is left.
  bool FlushAudio() {
    const int room = swr_get_out_samples(m_swr, 0);
    if (room < 0 || !Resample(nullptr, 0, room)) return false;
    return DrainFifo(true);
  }

  // Sends the frame (nullptr: the end) and writes every packet it gives.
  bool Encode(AVCodecContext* encoder, AVStream* stream, const AVFrame* frame) {
    // Unlike Decode, a refused frame stops the whole encoding.
    if (avcodec_send_frame(encoder, frame) < 0) return false;
    while (true) {
      const int r = avcodec_receive_packet(encoder, m_packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      // From the encoder's ticks (1/fps or 1/sample rate) to the stream's, which the muxer may
      // have changed.
      av_packet_rescale_ts(m_packet, encoder->time_base, stream->time_base);
      m_packet->stream_index = stream->index;
      // The write takes over the packet's data and leaves m_packet empty for the next receive.
      if (av_interleaved_write_frame(m_out, m_packet) < 0) return false;
    }
  }

  // Refers to a row of the static kProfiles table, which outlives every Transcoder.
  const Profile& m_profile;
  std::string m_input;
  std::string m_output;
  bool m_done = false;
  AVFormatContext* m_in = nullptr;
  AVFormatContext* m_out = nullptr;
  int m_videoIndex = -1;
  int m_audioIndex = -1;
  AVCodecContext* m_videoDecoder = nullptr;
  AVCodecContext* m_audioDecoder = nullptr;
  AVCodecContext* m_videoEncoder = nullptr;
  AVCodecContext* m_audioEncoder = nullptr;
  AVStream* m_videoStream = nullptr;
  AVStream* m_audioStream = nullptr;
  // Used both for packets read from the input and for encoded packets; the decoder no longer needs
  // an input packet once it has been sent.
  AVPacket* m_packet = nullptr;
  AVFrame* m_frame = nullptr;
  AVFrame* m_scaled = nullptr;
  AVFrame* m_converted = nullptr;
  AVFrame* m_chunk = nullptr;
  SwsContext* m_sws = nullptr;
  SwrContext* m_swr = nullptr;
  AVAudioFifo* m_fifo = nullptr;
  int m_chunkSamples = kPcmFrameSamples;
  // Also the pts source for video and audio respectively.
  int64_t m_videoFrames = 0;
  int64_t m_audioSamples = 0;
};

}  // namespace

extern "C" {

// Only marks the table as available; its rows never change.
int32_t EncLoadProfiles() {
  std::lock_guard lock(Lock());
  g_loaded = true;
  return kProfileCount;
}

int32_t EncProfileCount() {
  std::lock_guard lock(Lock());
  return g_loaded ? kProfileCount : 0;
}

int32_t EncGetProfile(int32_t index, char* name, int32_t nameSize, char* type, int32_t typeSize,
                      char* extension, int32_t extensionSize) {
  std::lock_guard lock(Lock());
  // An unknown index still writes empty strings into every given buffer.
  const bool found = g_loaded && index >= 0 && index < kProfileCount;
  Fill(name, nameSize, found ? kProfiles[index].name : "");
  Fill(type, typeSize, found ? kProfiles[index].type : "");
  Fill(extension, extensionSize, found ? kProfiles[index].extension : "");
  return found ? 1 : 0;
}

// Reads only the constant table, so it needs neither the lock nor EncLoadProfiles.
int32_t EncProfileDescription(const char* name, char* text, int32_t size) {
  const int index = FindProfile(name);
  Fill(text, size, index >= 0 ? kProfiles[index].description : "");
  return index >= 0 ? 1 : 0;
}

int32_t EncPrepare(const char* input, const char* output, const char* profile) {
  std::lock_guard lock(Lock());
  // Cleared first, so any failing call leaves nothing prepared.
  g_prepared = {};
  const int index = FindProfile(profile);
  if (index < 0 || input == nullptr || output == nullptr || *output == '\0') return 0;
  // Opens only the input; when it goes out of scope its destructor also deletes any
  // "<output>.part".
  Transcoder probe(kProfiles[index], input, output);
  if (!probe.OpenInput()) return 0;
  g_prepared = {input, output, index};
  return 1;
}

int32_t EncStart() {
  Prepared job;
  {
    std::lock_guard lock(Lock());
    // Taken out under the lock before the running check, so the preparation is used up even when 0
    // is returned because an encoding already runs.
    job = std::exchange(g_prepared, Prepared{});
  }
  if (job.profile < 0) return 0;
  bool expected = false;
  // Only one encoding at a time: a second caller finds true and returns 0.
  if (!g_running.compare_exchange_strong(expected, true)) return 0;
  g_stop = false;
  g_frames = 0;
  g_audioMs = 0;
  g_percent = 0;
  bool ok = false;
  {
    // Scoped so the Transcoder is destroyed, with its .part file removed on failure, before
    // g_running drops to false.
    Transcoder transcoder(kProfiles[job.profile], job.input, job.output);
    ok = transcoder.Run();
  }
  g_running = false;
  return ok ? 1 : 0;
}

int32_t EncStop() {
  if (!g_running.load()) return 0;
  g_stop = true;
  return 1;
}

int32_t EncReserved1() { return kNotImplemented; }
int32_t EncReserved2() { return kNotImplemented; }

// Up to 12 values; a count of 6 fills [0], [2] and [5], leaves the rest 0 and returns 6.
int32_t EncGetStatistics(int32_t* values, int32_t count) {
  if (values == nullptr || count <= 0) return 0;
  const int32_t n = std::min(count, 12);
  for (int32_t i = 0; i < n; ++i) values[i] = 0;
  values[0] = g_running.load() ? 1 : 0;
  if (n > 2) values[2] = g_frames.load();
  if (n > 5) values[5] = g_audioMs.load();
  if (n > 9) values[9] = g_percent.load();
  return n;
}

}  // extern "C"
