/*
 * Builds counted 16-bit sample buffers from three sources: a WAV file opened through the buffer's
 * own wave object, blocks of a pxd file decoded and copied into memory, or frames handed in. Each
 * path returns null instead of a buffer with no data or no frames. File paths pass through Slashed
 * before they are opened.
 */
#include "audio/SampleBuffer.h"

#include <algorithm>

#include "sound/PxdSampleSource.h"

namespace audioengine {

namespace {

// For example, "a\b.wav" becomes "a/b.wav".
std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

std::shared_ptr<const SampleBuffer> SampleBuffer::FromWave(const std::string& path) {
  if (path.empty()) return nullptr;
  auto buffer = std::make_shared<SampleBuffer>();
  if (!buffer->m_wave.Open(Slashed(path))) return nullptr;
  // m_data points into storage returned by the buffer's own m_wave, so the pointer remains tied to
  // that member for the buffer's life.
  buffer->m_data = buffer->m_wave.GetData();
  buffer->m_frames = buffer->m_wave.GetLength();
  buffer->m_channels = buffer->m_wave.GetChannels();
  buffer->m_rate = buffer->m_wave.GetRate();
  // A rate of zero or less is rejected as well as an empty wave.
  if (buffer->Empty() || buffer->m_rate <= 0.0) return nullptr;
  return buffer;
}

std::shared_ptr<const SampleBuffer> SampleBuffer::FromPxd(const std::string& path,
                                                          int32_t leftOffset, int32_t leftSize,
                                                          int32_t rightOffset, int32_t rightSize,
                                                          int32_t bytes) {
  // The left block and the byte count must be positive; the right block's size is not checked
  // here.
  if (path.empty() || leftSize <= 0 || bytes <= 0) return nullptr;
  const std::string file = Slashed(path);
  if (vandrel::PxdFileTable::OpenPxdFile(file) < 0) return nullptr;
  vandrel::PxdSampleSource source;
  source.OnFileName(file.c_str());
  source.SetBlocks(leftOffset, leftSize, rightOffset, rightSize);
  source.Load(bytes);
  const int channels = source.GetChannels();
  const int32_t frames = source.GetLength();
  const int16_t* data = source.GetData();
  if (!data || frames <= 0) return nullptr;
  // The decoded data are copied, since the source is local and goes when this function returns.
  std::vector<int16_t> copy(data, data + static_cast<size_t>(frames) * channels);
  return FromFrames(std::move(copy), channels);
}

std::shared_ptr<const SampleBuffer> SampleBuffer::FromFrames(std::vector<int16_t> frames,
                                                             int channels, double rate) {
  if (channels != 1 && channels != 2) return nullptr;
  auto buffer = std::make_shared<SampleBuffer>();
  buffer->m_decoded = std::move(frames);
  buffer->m_channels = channels;
  buffer->m_rate = rate;
  // Integer division drops a trailing half-frame. For example, 5 stereo values give 2 frames.
  buffer->m_frames = static_cast<int32_t>(buffer->m_decoded.size() / static_cast<size_t>(channels));
  buffer->m_data = buffer->m_decoded.data();
  if (buffer->Empty()) return nullptr;
  return buffer;
}

}  // namespace audioengine
