/*
 * Exports media through the FFmpeg libraries behind a flat C interface, where each exported
 * routine runs a Graph call through On, which turns a missing graph or a thrown exception into 0.
 * A Graph is built first with BuildExport or BuildInterleave. Building opens an Output, sets up
 * encoders and streams, and writes the container header. Run then starts one worker thread that
 * encodes audio, encodes pushed frames, or interleaves copied video with encoded audio, and Stop
 * ends it and completes the file. Pushed frames pass through one slot guarded by a mutex, with one
 * condition variable waking the worker and one waking the pusher, while progress and failure are
 * shared through atomics.
 */
#include "ZvFGM/ZvFGM.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace zvfgm {

namespace {

// Turns a negative libav error code into its text; the zeroed buffer is cut to
// AV_ERROR_MAX_STRING_SIZE bytes.
std::string ErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

// A target file being written: its container, opened and closed here.
class Output {
 public:
  // Closing finishes without keep, so an Output dropped during an export removes its .part file.
  ~Output() { Close(); }

  // Only picks the container from the target path's name; nothing is written until Begin, after
  // the encoders have added their streams.
  bool Open(const std::string& path, std::string& error) {
    if (avformat_alloc_output_context2(&m_fmt, nullptr, nullptr, path.c_str()) < 0 || !m_fmt) {
      error = "no container for " + path;
      return false;
    }
    m_path = path;
    return true;
  }
  // Opens the file and writes the container's header once the streams exist.
  // The file is written beside the target and takes its place only when it
  // is complete, so a failed export never leaves a partial target or harms
  // a file that was there.
  bool Begin(std::string& error) {
    // Formats flagged AVFMT_NOFILE do their own I/O, so no .part file is opened for them.
    if (!(m_fmt->oformat->flags & AVFMT_NOFILE)) {
      const int r = avio_open(&m_fmt->pb, Part().c_str(), AVIO_FLAG_WRITE);
      if (r < 0) {
        error = "cannot write " + m_path + ": " + ErrorText(r);
        return false;
      }
    }
    // Must follow every avformat_new_stream call; m_begun then records that a trailer is owed.
    const int r = avformat_write_header(m_fmt, nullptr);
    if (r < 0) {
      error = "cannot begin " + m_path + ": " + ErrorText(r);
      return false;
    }
    m_begun = true;
    return true;
  }
  bool Write(AVPacket* packet) { return av_interleaved_write_frame(m_fmt, packet) >= 0; }
  // Completes the file (keep) and puts it in the target's place; without
  // keep, or when it cannot be completed, it is removed.
  bool Finish(bool keep) {
    // m_begun is cleared first, so a second Finish (Stop, then Close from the destructor) writes
    // no second trailer and finds pb already closed.
    const bool begun = m_begun;
    m_begun = false;
    // keep is tested last, so the trailer is still written when discarding; ok needs a written
    // header, a written trailer and keep.
    bool ok = begun && av_write_trailer(m_fmt) >= 0 && keep;
    if (m_fmt->pb && !(m_fmt->oformat->flags & AVFMT_NOFILE)) {
      avio_closep(&m_fmt->pb);
      // The rename comes after avio_closep, so every byte is flushed first; a failed rename leaves
      // ok false and the .part file is removed too.
      if (ok) ok = std::rename(Part().c_str(), m_path.c_str()) == 0;
      if (!ok) std::remove(Part().c_str());
    }
    return ok;
  }
  void Close() {
    if (!m_fmt) return;
    Finish(false);
    avformat_free_context(m_fmt);
    m_fmt = nullptr;
  }
  AVFormatContext* Format() const { return m_fmt; }
  // Whether the container takes streams of this codec (unknown counts as yes).
  bool Takes(AVCodecID id) const {
    // avformat_query_codec answers 1 for yes, 0 for no and a negative value for unknown; only 0
    // counts as no.
    return avformat_query_codec(m_fmt->oformat, id, FF_COMPLIANCE_NORMAL) != 0;
  }
  // Such containers want codec extradata in their header, so the encoders set
  // AV_CODEC_FLAG_GLOBAL_HEADER before opening.
  bool WantsGlobalHeader() const { return m_fmt->oformat->flags & AVFMT_GLOBALHEADER; }

 private:
  // The target path with .part appended, e.g. out.mp4 becomes out.mp4.part.
  std::string Part() const { return m_path + ".part"; }

  AVFormatContext* m_fmt = nullptr;
  std::string m_path;
  bool m_begun = false;
};

// An encoder chosen by name: empty takes the container's default of that
// kind, "none" the uncompressed codec.
const AVCodec* ChooseEncoder(const Output& out, const std::string& name, AVMediaType kind,
                             AVCodecID uncompressed, std::string& error) {
  const AVCodec* codec = nullptr;
  if (name.empty()) {
    // The container's default codec id of the asked kind; AV_CODEC_ID_NONE leaves codec null and
    // ends in the "no encoder" error.
    const AVCodecID id = kind == AVMEDIA_TYPE_AUDIO ? out.Format()->oformat->audio_codec
                                                    : out.Format()->oformat->video_codec;
    if (id != AV_CODEC_ID_NONE) codec = avcodec_find_encoder(id);
  } else if (name == "none") {
    codec = avcodec_find_encoder(uncompressed);
  } else {
    codec = avcodec_find_encoder_by_name(name.c_str());
  }
  // A name that resolves to an encoder of another kind, such as a video encoder named for audio,
  // is refused like an unknown one.
  if (!codec || codec->type != kind) {
    error = "no encoder \"" + name + "\"";
    return nullptr;
  }
  if (!out.Takes(codec->id)) {
    error = std::string("the container cannot hold ") + codec->name;
    return nullptr;
  }
  return codec;
}

// Reads a sound file, resamples it and encodes it into one stream of an
// output, packet by packet.
class AudioEncoder {
 public:
  // Works after an Open that failed halfway: these free calls take null pointers, and the fifo is
  // checked first.
  ~AudioEncoder() {
    avcodec_free_context(&m_dec);
    avcodec_free_context(&m_enc);
    swr_free(&m_swr);
    if (m_fifo) av_audio_fifo_free(m_fifo);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avformat_close_input(&m_in);
  }

  // Builds the chain input demuxer, decoder, resampler, FIFO and encoder, and adds the output
  // stream, so it must run before the Output's Begin.
  bool Open(const std::string& input, Output& out, const AVCodec* codec, std::string& error) {
    if (avformat_open_input(&m_in, input.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(m_in, nullptr) < 0) {
      error = "cannot read " + input;
      return false;
    }
    m_inStream = av_find_best_stream(m_in, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (m_inStream < 0) {
      error = "no sound in " + input;
      return false;
    }
    AVStream* s = m_in->streams[m_inStream];
    const AVCodec* decoder = avcodec_find_decoder(s->codecpar->codec_id);
    if (!decoder || !(m_dec = avcodec_alloc_context3(decoder)) ||
        avcodec_parameters_to_context(m_dec, s->codecpar) < 0 ||
        avcodec_open2(m_dec, decoder, nullptr) < 0) {
      error = "cannot decode " + input;
      return false;
    }
    // Length in input samples, e.g. a duration of 90000 in time base 1/90000 at 48000 Hz gives
    // 48000; rescaled to encoder samples once the encoder rate is set.
    if (s->duration > 0) m_total = av_rescale_q(s->duration, s->time_base, {1, m_dec->sample_rate});

    m_enc = avcodec_alloc_context3(codec);
    // The codec's first listed sample format, or signed 16-bit when it lists none.
    m_enc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    m_enc->sample_rate = 44100;
    // 44100 Hz unless the codec lists rates without it, then its first listed rate; the list ends
    // at 0.
    if (codec->supported_samplerates) {
      m_enc->sample_rate = codec->supported_samplerates[0];
      for (const int* r = codec->supported_samplerates; *r; ++r)
        if (*r == 44100) m_enc->sample_rate = 44100;
    }
    // Stereo unless the codec's layout list, ending at a zero-channel entry, has no two-channel
    // layout; then its first listed layout.
    av_channel_layout_default(&m_enc->ch_layout, 2);
    if (codec->ch_layouts && codec->ch_layouts[0].nb_channels != 0) {
      bool stereo = false;
      for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l)
        stereo = stereo || l->nb_channels == 2;
      if (!stereo) av_channel_layout_copy(&m_enc->ch_layout, &codec->ch_layouts[0]);
    }
    m_enc->time_base = {1, m_enc->sample_rate};
    m_enc->thread_count = 1;
    if (out.WantsGlobalHeader()) m_enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int r = avcodec_open2(m_enc, codec, nullptr);
    if (r < 0) {
      error = std::string("cannot open ") + codec->name + ": " + ErrorText(r);
      return false;
    }
    m_out = &out;
    // The stream's parameters are copied from the opened encoder, so they include any extradata it
    // made.
    m_stream = avformat_new_stream(out.Format(), nullptr);
    avcodec_parameters_from_context(m_stream->codecpar, m_enc);
    m_stream->time_base = m_enc->time_base;

    // One context converts the decoder's layout, format and rate to the encoder's.
    if (swr_alloc_set_opts2(&m_swr, &m_enc->ch_layout, m_enc->sample_fmt, m_enc->sample_rate,
                            &m_dec->ch_layout, m_dec->sample_fmt, m_dec->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(m_swr) < 0) {
      error = "cannot resample " + input;
      return false;
    }
    // E.g. 48000 input samples at 48000 Hz become 44100 at 44100 Hz, so Total() reports seconds at
    // the encoder rate.
    if (m_total > 0) m_total = av_rescale(m_total, m_enc->sample_rate, m_dec->sample_rate);
    // Encoders with a variable frame size report 0; 1024 samples per frame are then taken.
    m_frameSize = m_enc->frame_size > 0 ? m_enc->frame_size : 1024;
    // Starts one frame long; av_audio_fifo_write grows it as needed.
    m_fifo = av_audio_fifo_alloc(m_enc->sample_fmt, m_enc->ch_layout.nb_channels, m_frameSize);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    return true;
  }

  // One packet of the input through to the output; false at the end (then
  // everything is flushed) or on a failure (Failed()).
  bool Step() {
    // After the final flush every call answers false and does nothing.
    if (m_done) return false;
    // End of input: drain the decoder with a null packet, drain the resampler's buffered samples,
    // then encode the short last frame and drain the encoder.
    if (av_read_frame(m_in, m_packet) < 0) {
      Decode(nullptr);
      Convert(nullptr);
      Encode(true);
      m_done = true;
      return false;
    }
    // Packets of other streams are dropped, but still unreferenced below.
    if (m_packet->stream_index == m_inStream) Decode(m_packet);
    av_packet_unref(m_packet);
    // Only whole frames before the end, so every frame but the last has m_frameSize samples.
    Encode(false);
    return !m_failed;
  }
  bool Failed() const { return m_failed; }
  // Seconds written so far and in all.
  double Written() const { return static_cast<double>(m_pts) / m_enc->sample_rate; }
  double Total() const { return static_cast<double>(m_total) / m_enc->sample_rate; }

 private:
  void Decode(AVPacket* packet) {
    // A packet the decoder rejects is skipped without setting m_failed.
    if (avcodec_send_packet(m_dec, packet) < 0) return;
    while (avcodec_receive_frame(m_dec, m_frame) >= 0) {
      Convert(m_frame);
      av_frame_unref(m_frame);
    }
  }
  // Resamples into the queue of whole encoder frames (null: the rest).
  void Convert(const AVFrame* in) {
    // Upper bound of output samples for this input plus what the resampler holds; with null it
    // bounds only the held samples.
    const int room = swr_get_out_samples(m_swr, in ? in->nb_samples : 0);
    if (room <= 0) return;
    uint8_t** data = nullptr;
    if (av_samples_alloc_array_and_samples(&data, nullptr, m_enc->ch_layout.nb_channels, room,
                                           m_enc->sample_fmt, 0) < 0) {
      m_failed = true;
      return;
    }
    // With null input swr_convert gives out the samples it still buffers.
    const int got =
        swr_convert(m_swr, data, room, in ? const_cast<const uint8_t**>(in->data) : nullptr,
                    in ? in->nb_samples : 0);
    if (got > 0) av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(data), got);
    // data[0] holds one buffer for all planes, so freeing it and then the pointer array releases
    // both allocations.
    av_freep(&data[0]);
    av_freep(&data);
  }
  void Encode(bool last) {
    // Whole frames while the FIFO holds one; with last also the remainder, e.g. 2500 samples in
    // frames of 1024 give 1024, 1024 and 452.
    while (!m_failed && (av_audio_fifo_size(m_fifo) >= m_frameSize ||
                         (last && av_audio_fifo_size(m_fifo) > 0))) {
      AVFrame* f = av_frame_alloc();
      f->nb_samples = std::min(m_frameSize, av_audio_fifo_size(m_fifo));
      f->format = m_enc->sample_fmt;
      f->sample_rate = m_enc->sample_rate;
      av_channel_layout_copy(&f->ch_layout, &m_enc->ch_layout);
      if (av_frame_get_buffer(f, 0) < 0) {
        m_failed = true;
      } else {
        av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(f->data), f->nb_samples);
        // pts in samples, matching the encoder time base 1/sample_rate.
        f->pts = m_pts;
        m_pts += f->nb_samples;
        Send(f);
      }
      // The encoder keeps its own reference to the data, so the frame is freed right after
      // sending.
      av_frame_free(&f);
    }
    // A null frame puts the encoder into draining, so Send's receive loop collects every remaining
    // packet.
    if (last) Send(nullptr);
  }
  void Send(AVFrame* f) {
    if (avcodec_send_frame(m_enc, f) < 0) {
      m_failed = true;
      return;
    }
    AVPacket* p = av_packet_alloc();
    while (avcodec_receive_packet(m_enc, p) >= 0) {
      // The muxer may change the stream's time base when it writes the header, so packet times are
      // rescaled from 1/sample_rate.
      av_packet_rescale_ts(p, m_enc->time_base, m_stream->time_base);
      p->stream_index = m_stream->index;
      if (!m_out->Write(p)) m_failed = true;
      av_packet_unref(p);
    }
    av_packet_free(&p);
  }

  AVFormatContext* m_in = nullptr;
  int m_inStream = -1;
  AVCodecContext* m_dec = nullptr;
  AVCodecContext* m_enc = nullptr;
  SwrContext* m_swr = nullptr;
  AVAudioFifo* m_fifo = nullptr;
  AVFrame* m_frame = nullptr;
  AVPacket* m_packet = nullptr;
  Output* m_out = nullptr;
  AVStream* m_stream = nullptr;
  int m_frameSize = 1024;
  // Samples handed to the encoder so far, and the next frame's pts.
  int64_t m_pts = 0;
  // Length in encoder samples; 0 when the input gives no duration, and progress then stays 0.
  int64_t m_total = 0;
  // Set after the final flush, so Step never flushes twice.
  bool m_done = false;
  bool m_failed = false;
};

}  // namespace

// Keeps the settings the C routines set and one export at a time, which is built, run on m_thread,
// stopped and released. The caller's thread builds, pushes and stops, while the worker shares
// m_slot, m_hasFrame and m_ending under m_mutex, and progress and failure through atomics.
class Graph {
 public:
  ~Graph() { Stop(); }

  // ---- settings ----
  std::string exportFile;
  std::string audioFile;
  std::string audioCompressor;
  std::string videoCompressor;
  bool video = false;
  bool sourceLoaded = false;
  int width = 0, height = 0, fps = 0;
  bool noCodec = false;

  // Stops an earlier run and replaces the Output before building. Audio needs only the audio file
  // and encoder, while video needs the loaded, sized source, and the header is written last, after
  // every stream exists.
  bool BuildExport() {
    Stop();
    m_out = std::make_unique<Output>();
    if (!m_out->Open(exportFile, m_error)) return false;
    if (!video) {
      const AVCodec* codec = ChooseEncoder(*m_out, audioCompressor, AVMEDIA_TYPE_AUDIO,
                                           AV_CODEC_ID_PCM_S16LE, m_error);
      m_audio = std::make_unique<AudioEncoder>();
      if (!codec || !m_audio->Open(audioFile, *m_out, codec, m_error)) return false;
      return m_out->Begin(m_error);
    }
    // Needs LoadZorvoSourceFilter and SetZorvoSourceFilterProp first; this failure leaves m_error
    // unchanged.
    if (!sourceLoaded || width <= 0 || height <= 0 || fps <= 0) return false;
    const AVCodec* codec = ChooseEncoder(*m_out, noCodec ? std::string("none") : videoCompressor,
                                         AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_RAWVIDEO, m_error);
    if (!codec) return false;
    m_venc = avcodec_alloc_context3(codec);
    m_venc->width = width;
    m_venc->height = height;
    m_venc->time_base = {1, fps};
    m_venc->framerate = {fps, 1};
    // One key frame every 12 frames.
    m_venc->gop_size = 12;
    m_venc->thread_count = 1;
    // The codec's first pixel format, or BGR24 when it lists none; raw video keeps the pushed
    // BGR24.
    m_venc->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_BGR24;
    if (codec->id == AV_CODEC_ID_RAWVIDEO) m_venc->pix_fmt = AV_PIX_FMT_BGR24;
    if (m_out->WantsGlobalHeader()) m_venc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(m_venc, codec, nullptr) < 0) return false;
    m_vstream = avformat_new_stream(m_out->Format(), nullptr);
    avcodec_parameters_from_context(m_vstream->codecpar, m_venc);
    m_vstream->time_base = m_venc->time_base;
    // Converts pushed BGR24 frames to the encoder's pixel format at the same size.
    m_sws = sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, m_venc->pix_fmt,
                           SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_sws) return false;
    // One frame of width x height x 3 bytes, e.g. 640 x 480 gives 921600.
    m_slot.resize(static_cast<size_t>(width) * height * 3);
    return m_out->Begin(m_error);
  }

  // Video packets are copied without decoding; only the audio is re-encoded, with the container's
  // default audio encoder.
  bool BuildInterleave(const std::string& audio, const std::string& videoFile,
                       const std::string& target) {
    Stop();
    m_out = std::make_unique<Output>();
    if (!m_out->Open(target, m_error)) return false;
    if (avformat_open_input(&m_videoIn, videoFile.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(m_videoIn, nullptr) < 0) {
      m_error = "cannot read " + videoFile;
      return false;
    }
    m_videoInStream = av_find_best_stream(m_videoIn, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_videoInStream < 0) {
      m_error = "no video in " + videoFile;
      return false;
    }
    AVStream* vin = m_videoIn->streams[m_videoInStream];
    if (!m_out->Takes(vin->codecpar->codec_id)) {
      m_error = "the container cannot hold the video";
      return false;
    }
    m_vstream = avformat_new_stream(m_out->Format(), nullptr);
    avcodec_parameters_copy(m_vstream->codecpar, vin->codecpar);
    // Tag 0 lets the muxer choose a tag valid in its own container rather than the input's.
    m_vstream->codecpar->codec_tag = 0;
    m_vstream->time_base = vin->time_base;
    // Stays 0 when the input gives no duration, and progress then follows the audio length.
    if (vin->duration > 0) m_videoSeconds = vin->duration * av_q2d(vin->time_base);
    const AVCodec* codec =
        ChooseEncoder(*m_out, "", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE, m_error);
    m_audio = std::make_unique<AudioEncoder>();
    if (!codec || !m_audio->Open(audio, *m_out, codec, m_error)) return false;
    return m_out->Begin(m_error);
  }

  // ---- running ----
  bool Run(bool interleave) {
    // Needs a built output and no thread left unjoined; Stop joins the thread.
    if (!m_out || m_thread.joinable()) return false;
    m_progress = 0;
    m_failed = false;
    m_ending = false;
    m_thread = std::thread([this, interleave] {
      const bool ok = interleave ? Interleave() : video ? EncodeFrames() : EncodeAudio();
      if (!ok)
        m_failed = true;
      else
        m_progress = 100;
      // Wakes a caller waiting for its frame to be taken.
      { std::lock_guard lock(m_mutex); }
      m_taken.notify_all();
    });
    return true;
  }

  // Below 100 while running and 100 only after the thread succeeded; false once it failed or
  // before any build.
  bool Status(int32_t* progress) const {
    if (m_failed || !m_out) return false;
    if (progress) *progress = m_progress;
    return true;
  }

  // Waits up to 50 ms for the frame before to be taken.
  bool TakesFrame() {
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable()) return false;
    // Wakes when the slot is empty or the thread failed, or after 50 ms; after Stop began the
    // answer is false.
    m_taken.wait_for(lock, std::chrono::milliseconds(50), [&] { return !m_hasFrame || m_failed; });
    return !m_failed && !m_hasFrame && !m_ending;
  }
  // Copies one whole frame into the slot, refused while the last one is not taken, so callers poll
  // TakesFrame first; the copy is the slot's size, width x height x 3 bytes.
  bool Push(const uint8_t* frame) {
    if (!frame) return false;
    {
      std::lock_guard lock(m_mutex);
      if (!m_thread.joinable() || m_failed || m_hasFrame || m_ending || m_slot.empty())
        return false;
      std::memcpy(m_slot.data(), frame, m_slot.size());
      m_hasFrame = true;
    }
    m_wake.notify_one();
    return true;
  }

  // Ends the source, waits for the thread and completes the target.
  bool Stop() {
    {
      std::lock_guard lock(m_mutex);
      m_ending = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
    const bool ok = !m_failed;
    if (!m_out) return ok;
    // The file is kept only when the thread succeeded.
    return m_out->Finish(ok) && ok;
  }

  // The thread is stopped first, so it no longer uses what is freed here.
  void Release() {
    Stop();
    m_audio.reset();
    avcodec_free_context(&m_venc);
    sws_freeContext(m_sws);
    m_sws = nullptr;
    avformat_close_input(&m_videoIn);
    m_out.reset();
  }

  const std::string& Error() const { return m_error; }

 private:
  // Capped at 99 so that only Run's success reports 100, e.g. 30 of 120 seconds gives 24.
  bool EncodeAudio() {
    if (!m_audio) return false;
    const double total = m_audio->Total();
    while (m_audio->Step()) {
      // A Stop during encoding answers false, so the target is discarded.
      if (m_ending) return false;
      if (total > 0.0)
        m_progress = std::clamp(static_cast<int>(99.0 * m_audio->Written() / total), 0, 99);
    }
    return !m_audio->Failed();
  }

  bool EncodeFrames() {
    AVFrame* f = av_frame_alloc();
    f->format = m_venc->pix_fmt;
    f->width = width;
    f->height = height;
    bool ok = av_frame_get_buffer(f, 0) >= 0;
    int64_t pts = 0;
    while (ok) {
      std::unique_lock lock(m_mutex);
      // m_hasFrame is tested before m_ending, so a frame pushed before Stop is still encoded.
      m_wake.wait(lock, [&] { return m_hasFrame || m_ending; });
      if (!m_hasFrame) break;
      // Bottom row first: start at the last row and step backwards.
      const int stride = width * 3;
      // E.g. width 640 and height 480: start at byte 479 x 1920 and step by -1920, so the
      // bottom-up frame comes out top-down.
      const uint8_t* src[1] = {m_slot.data() + static_cast<size_t>(height - 1) * stride};
      const int srcStride[1] = {-stride};
      // The encoder may still reference the last frame's buffer; av_frame_make_writable then gives
      // a fresh one.
      ok = av_frame_make_writable(f) >= 0 &&
           sws_scale(m_sws, src, srcStride, 0, height, f->data, f->linesize) == height;
      // The slot is freed before encoding, so the caller can push the next frame meanwhile.
      m_hasFrame = false;
      lock.unlock();
      m_taken.notify_one();
      // pts counts frames, matching the time base 1/fps.
      f->pts = pts++;
      ok = ok && SendVideo(f);
    }
    // Drains the encoder even after a failure.
    ok = SendVideo(nullptr) && ok;
    av_frame_free(&f);
    return ok;
  }
  bool SendVideo(AVFrame* f) {
    if (avcodec_send_frame(m_venc, f) < 0) return false;
    AVPacket* p = av_packet_alloc();
    bool ok = true;
    while (avcodec_receive_packet(m_venc, p) >= 0) {
      av_packet_rescale_ts(p, m_venc->time_base, m_vstream->time_base);
      p->stream_index = m_vstream->index;
      ok = m_out->Write(p) && ok;
      av_packet_unref(p);
    }
    av_packet_free(&p);
    return ok;
  }

  // Video packets copied and sound encoded, whichever lies behind first.
  bool Interleave() {
    AVPacket* p = av_packet_alloc();
    AVStream* vin = m_videoIn->streams[m_videoInStream];
    double videoAt = 0.0;
    bool videoDone = false, audioDone = false, ok = true;
    const double total = std::max(m_videoSeconds, m_audio->Total());
    while (ok && !(videoDone && audioDone) && !m_ending) {
      // E.g. video at 2.0 s and audio at 1.9 s: audio steps until it passes 2.0 s.
      if (!videoDone && (audioDone || videoAt <= m_audio->Written())) {
        if (av_read_frame(m_videoIn, p) < 0) {
          videoDone = true;
          continue;
        }
        if (p->stream_index == m_videoInStream) {
          // A packet without pts keeps the last position.
          if (p->pts != AV_NOPTS_VALUE) videoAt = p->pts * av_q2d(vin->time_base);
          av_packet_rescale_ts(p, vin->time_base, m_vstream->time_base);
          p->stream_index = m_vstream->index;
          // The input's byte position means nothing in the new file.
          p->pos = -1;
          ok = m_out->Write(p);
        }
        av_packet_unref(p);
      } else {
        // Step answers false both at the end and on failure; Failed tells them apart.
        audioDone = !m_audio->Step();
        ok = !m_audio->Failed();
      }
      // Follows the stream that is behind, e.g. video at 10 s and audio at 8 s of 40 s give 19.
      if (total > 0.0)
        m_progress = std::clamp(
            static_cast<int>(99.0 * std::min(videoAt, m_audio->Written()) / total), 0, 99);
    }
    av_packet_free(&p);
    return ok && videoDone && audioDone;
  }

  std::unique_ptr<Output> m_out;
  std::unique_ptr<AudioEncoder> m_audio;
  AVCodecContext* m_venc = nullptr;
  AVStream* m_vstream = nullptr;
  SwsContext* m_sws = nullptr;
  AVFormatContext* m_videoIn = nullptr;
  int m_videoInStream = -1;
  double m_videoSeconds = 0.0;
  std::string m_error;

  std::thread m_thread;
  std::atomic<int> m_progress{0};
  std::atomic<bool> m_failed{false};
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_taken;
  // Set only by Stop; Run clears it for the next run.
  std::atomic<bool> m_ending{false};  // set under m_mutex so the frame wait sees it
  bool m_hasFrame = false;            // guarded by m_mutex
  // Sized by BuildExport; empty for audio and interleaving, so Push refuses then.
  std::vector<uint8_t> m_slot;
};

}  // namespace zvfgm

using zvfgm::Graph;

namespace {

Graph* G(CFGManager* m) { return m ? m->graph : nullptr; }
std::string Text(const char* s) { return s ? s : ""; }

// Runs work on the manager's graph: 0 without one or when work fails.
template <class Work>
int32_t On(CFGManager* m, Work&& work) {
  Graph* g = G(m);
  if (!g) return 0;
  // Exceptions such as std::bad_alloc must not cross the C boundary, so each becomes 0.
  try {
    return work(*g) ? 1 : 0;
  } catch (...) {
    return 0;  // not reported: the library tells its failures by its answers
  }
}

}  // namespace

extern "C" {

int32_t InitManager(CFGManager* manager) {
  if (!manager) return 0;
  // Failures reach the caller as results and texts, not on the terminal.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  try {
    // A second call replaces the graph; deleting the old one stops its thread in the destructor.
    delete manager->graph;
    manager->graph = new Graph;
    return 1;
  } catch (...) {
    // not reported: the library tells its failures by its answers
    manager->graph = nullptr;
    return 0;
  }
}

int32_t LoadZorvoSourceFilter(CFGManager* m) {
  // The assignment's value, true, is the answer.
  return On(m, [](Graph& g) { return g.sourceLoaded = true; });
}

int32_t SetZorvoSourceFilterProp(CFGManager* m, int32_t width, int32_t height, int32_t fps,
                                 int32_t bytesPerPixel, int32_t noCodec) {
  return On(m, [&](Graph& g) {
    // Only 3 bytes per pixel and sides up to 16384 are taken; a refused call keeps the earlier
    // values.
    if (width <= 0 || height <= 0 || fps <= 0 || bytesPerPixel != 3 || width > 16384 ||
        height > 16384)
      return false;
    g.width = width;
    g.height = height;
    g.fps = fps;
    g.noCodec = noCodec != 0;
    return true;
  });
}

int32_t SetExportFileName(CFGManager* m, const char* file) {
  return On(m, [&](Graph& g) {
    g.exportFile = Text(file);
    // An empty name is stored but answered with failure.
    return !g.exportFile.empty();
  });
}

int32_t BuildGraphBase(CFGManager* m, int32_t video) {
  return On(m, [&](Graph& g) {
    g.video = video != 0;
    return true;
  });
}

int32_t BuildExportGraph(CFGManager* m) {
  return On(m, [](Graph& g) { return g.BuildExport(); });
}
int32_t GraphRun(CFGManager* m) {
  return On(m, [](Graph& g) { return g.Run(false); });
}
int32_t CheckForBuffer(CFGManager* m) {
  return On(m, [](Graph& g) { return g.TakesFrame(); });
}
int32_t PushBuffer(CFGManager* m, const uint8_t* frame) {
  return On(m, [&](Graph& g) { return g.Push(frame); });
}
int32_t GetAudioExportStatus(CFGManager* m, int32_t* progress) {
  return On(m, [&](Graph& g) { return g.Status(progress); });
}
int32_t GetMuxExportStatus(CFGManager* m, int32_t* progress) {
  return On(m, [&](Graph& g) { return g.Status(progress); });
}
int32_t GraphStop(CFGManager* m) {
  return On(m, [](Graph& g) { return g.Stop(); });
}
int32_t GraphInterleaveRun(CFGManager* m) {
  return On(m, [](Graph& g) { return g.Run(true); });
}
int32_t GraphInterleaveStop(CFGManager* m) {
  return On(m, [](Graph& g) { return g.Stop(); });
}

int32_t Unload(CFGManager* manager) {
  // Release stops the thread before the graph is deleted.
  if (!manager || !manager->graph) return 0;
  manager->graph->Release();
  delete manager->graph;
  manager->graph = nullptr;
  return 1;
}

int32_t DisplayFilterPropertyPage(CFGManager* m, int32_t, int32_t) { return G(m) ? 1 : 0; }

int32_t FGMSetVideoCompressor(CFGManager* m, const char* name, const char*) {
  return On(m, [&](Graph& g) {
    g.videoCompressor = Text(name);
    return true;
  });
}
int32_t FGMSetAudioCompressor(CFGManager* m, const char* name, const char*) {
  return On(m, [&](Graph& g) {
    g.audioCompressor = Text(name);
    return true;
  });
}
int32_t FGMSetAudioFileName(CFGManager* m, const char* file) {
  return On(m, [&](Graph& g) {
    g.audioFile = Text(file);
    return !g.audioFile.empty();
  });
}

// text must hold 256 bytes: the error is cut to 255 and its NUL copied with it.
int32_t FGMBuildGraphForInterleaving(CFGManager* m, const char* audio, const char* video,
                                     const char* target, char* text, const char*) {
  return On(m, [&](Graph& g) {
    const bool ok = g.BuildInterleave(Text(audio), Text(video), Text(target));
    if (!ok && text) {
      const std::string e = g.Error().substr(0, 255);
      std::memcpy(text, e.c_str(), e.size() + 1);
    }
    return ok;
  });
}

}  // extern "C"
