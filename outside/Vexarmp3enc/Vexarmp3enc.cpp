/*
 * Runs MP3 encoding of a 16-bit WAV file with libavcodec on one worker thread at a time. Every
 * exported routine shares the single Encoder that State() returns, and all of them except the
 * progress query take its mutex. The worker reads only the atomic stop flag and writes only the
 * atomic progress. mp3encLoadEncoder must succeed before mp3encStartFile, which opens the source,
 * picks the bit rate and starts the worker. The worker encodes into a temporary file and renames
 * it over the destination; progress runs 0 to 999 while encoding, 1000 on success and -1 on
 * failure or stop.
 */
#include "Vexarmp3enc/Vexarmp3enc.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sound/WaveFile.h"
#include "zvac/files/ZvPath.h"
#include "zvac/texts/ZvCp1252.h"

namespace {

// The one encoder state of the process. `worker` stays joinable from a start until a later start
// or a stop joins it.
struct Encoder {
  std::mutex mutex;  // the caller's routines
  bool loaded = false;
  // Index into kBitRates, which mp3encSetQuality keeps in 0..4.
  int32_t quality = 0;
  std::thread worker;
  std::atomic<bool> stop{false};
  // Per-mille of the samples sent so far, 1000 after the rename and -1 after a failure; it is
  // polled without the mutex.
  std::atomic<int32_t> progress{0};
};

Encoder& State() {
  static Encoder encoder;
  return encoder;
}

// Converts a Windows-1252 caller path to UTF-8 and then to the native path form; a null path gives
// the empty string.
std::string Native(const char* path) {
  if (path == nullptr) return {};
  return std::string(zvac::ZvNativePath(zvac::Cp1252ToUtf8(path).c_str()).GetText());
}

constexpr int32_t kBitRates[] = {128, 160, 192, 256, 320};

// A codec that lists no sample rates is taken to accept any rate. Otherwise its zero-terminated
// list is searched, so 44100 passes only if it appears there.
bool RateTaken(const AVCodec* codec, int rate) {
  if (codec->supported_samplerates == nullptr) return true;
  for (const int* r = codec->supported_samplerates; *r != 0; ++r)
    if (*r == rate) return true;
  return false;
}

// Encodes the whole file into `temporary`; false on failure or stop.
bool Encode(vandrel::WaveFile& wave, const std::string& temporary, int64_t bitRate,
            std::atomic<bool>& stop, std::atomic<int32_t>& progress) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  if (codec == nullptr) return false;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  const int channels = wave.GetChannels();
  bool ok = context != nullptr && frame != nullptr && packet != nullptr && out != nullptr;
  if (ok) {
    context->sample_fmt = AV_SAMPLE_FMT_S16P;
    context->sample_rate = static_cast<int>(wave.GetRate());
    av_channel_layout_default(&context->ch_layout, channels);
    context->bit_rate = bitRate * 1000;
    ok = avcodec_open2(context, codec, nullptr) >= 0;
  }
  // Writes every packet the encoder has ready. EAGAIN (it needs more input) and EOF (it is
  // flushed) both end the loop as success; any other error or a short write ends it as failure.
  const auto drain = [&]() {
    while (true) {
      const int got = avcodec_receive_packet(context, packet);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) return false;
      const bool written = std::fwrite(packet->data, 1, static_cast<size_t>(packet->size), out) ==
                           static_cast<size_t>(packet->size);
      av_packet_unref(packet);
      if (!written) return false;
    }
  };
  const int32_t length = wave.GetLength();
  const int16_t* data = wave.GetData();
  int32_t at = 0;
  // Each pass moves one frame of interleaved samples into the encoder's planar S16P layout.
  while (ok && at < length) {
    if (stop.load()) {
      ok = false;
      break;
    }
    // A frame holds frame_size samples per channel, or 1152 when the codec reports none, and the
    // last frame is shorter. For example, 3000 samples in frames of 1152 give 1152, 1152 and 696.
    const int count =
        std::min<int32_t>(context->frame_size > 0 ? context->frame_size : 1152, length - at);
    frame->nb_samples = count;
    frame->format = context->sample_fmt;
    frame->sample_rate = context->sample_rate;
    // The frame was unreferenced at the end of the previous pass, so its layout and buffer are set
    // up again each time.
    ok = av_channel_layout_copy(&frame->ch_layout, &context->ch_layout) >= 0 &&
         av_frame_get_buffer(frame, 0) >= 0 && av_frame_make_writable(frame) >= 0;
    if (!ok) break;
    for (int c = 0; c < channels; ++c) {
      auto* plane = reinterpret_cast<int16_t*>(frame->data[c]);
      // Sample i of channel c sits at (at + i) * channels + c in the interleaved data; with two
      // channels the first plane takes the even entries and the second the odd ones.
      for (int i = 0; i < count; ++i) plane[i] = data[static_cast<size_t>(at + i) * channels + c];
    }
    ok = avcodec_send_frame(context, frame) >= 0 && drain();
    av_frame_unref(frame);
    at += count;
    // Scaled to 999 rather than 1000, so 1000 only ever means a renamed, complete destination. The
    // 64-bit product keeps at * 999 from overflowing.
    progress = static_cast<int32_t>(static_cast<int64_t>(at) * 999 / length);
  }
  // A null frame flushes the encoder, and the last drain writes the packets that remain.
  if (ok) ok = avcodec_send_frame(context, nullptr) >= 0 && drain();
  // fclose runs even after a failure so the handle is released, and a failing close also fails the
  // result.
  if (out != nullptr) ok = std::fclose(out) == 0 && ok;
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&context);
  return ok;
}

void Join(Encoder& e) {
  if (e.worker.joinable()) e.worker.join();
}

}  // namespace

extern "C" {

int32_t mp3encLoadEncoder() {
  Encoder& e = State();
  std::lock_guard<std::mutex> lock(e.mutex);
  e.loaded = avcodec_find_encoder(AV_CODEC_ID_MP3) != nullptr;
  return e.loaded ? 0 : -1;
}

int32_t mp3encUnloadEncoder() {
  mp3encStop();
  Encoder& e = State();
  std::lock_guard<std::mutex> lock(e.mutex);
  e.loaded = false;
  return 0;
}

int32_t mp3encSetQuality(int32_t quality) {
  Encoder& e = State();
  std::lock_guard<std::mutex> lock(e.mutex);
  e.quality = std::clamp(quality, 0, 4);
  return 0;
}

int32_t mp3encStartFile(const char* source, const char* destination, const char* bitRate) {
  Encoder& e = State();
  std::lock_guard<std::mutex> lock(e.mutex);
  if (!e.loaded || source == nullptr || destination == nullptr) return -1;
  // A worker at 1000 or below 0 has finished and is joined here; one still in 0..999 makes the new
  // start fail.
  if (e.worker.joinable()) {
    const int32_t now = e.progress.load();
    if (now >= 0 && now < 1000) return -1;  // still encoding
    e.worker.join();
  }
  // Until an encoding starts, the progress tells of this failure, not of the
  // last encoding's end.
  e.progress = -1;
  auto wave = std::make_shared<vandrel::WaveFile>();
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  // The source must open, hold at least one sample and have a sample rate that the encoder
  // accepts.
  if (!wave->Open(Native(source)) || wave->GetLength() <= 0 || codec == nullptr ||
      !RateTaken(codec, static_cast<int>(wave->GetRate())))
    return -1;
  // The quality picks the rate unless the text names one. "192" gives 192, while "192k", "7" or
  // "400" make the start fail.
  int64_t rate = kBitRates[e.quality];
  if (bitRate != nullptr && *bitRate != 0) {
    char* end = nullptr;
    const long asked = std::strtol(bitRate, &end, 10);
    if (*end != 0 || asked < 8 || asked > 320) return -1;
    rate = asked;
  }
  const std::string target = Native(destination);
  e.stop = false;
  e.progress = 0;
  // The lambda holds the shared WaveFile, so the sample data stays alive for the worker after this
  // call returns. The captured Encoder is a function-local static.
  e.worker = std::thread([wave, target, rate, &e] {
    // Written beside the destination and renamed over it once complete.
    const std::string temporary = target + ".part-" + std::to_string(::getpid());
    if (Encode(*wave, temporary, rate, e.stop, e.progress) &&
        std::rename(temporary.c_str(), target.c_str()) == 0) {
      e.progress = 1000;
      return;
    }
    // A failed or stopped encoding deletes its partial temporary file, so the destination keeps
    // its previous content.
    std::remove(temporary.c_str());
    e.progress = -1;
  });
  return 0;
}

// Reads without the mutex, so polling never waits on a start or a stop.
int32_t mp3encGetProgress() { return State().progress.load(); }

int32_t mp3encStop() {
  Encoder& e = State();
  std::lock_guard<std::mutex> lock(e.mutex);
  // The worker checks the flag before each frame, so the join waits for the frame in progress and
  // the cleanup after it.
  e.stop = true;
  Join(e);
  return 0;
}

}  // extern "C"
