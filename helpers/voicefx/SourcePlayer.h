// The loaded voice and its read: mono 16-bit values (a stereo file is mixed
// to mono as (L + R) / 2), read straight or, once a rate other than 1.0 was
// asked for, through a rate reader that keeps the tempo and moves the pitch,
// jumping by the segments the analysis found.
//
// The reader may be built on another thread (BuildReader only reads the
// samples) and handed over to the player's owner, who installs it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dsp/voices/RateReader.h"
#include "voicefx/Array.h"

namespace tuvix {

// A rate reader with the segment list it jumps by.
struct ResampledSource {
  std::vector<int32_t> segments;
  vandrel::RateReader reader;
};

// The segment starts of a voice: rising zero crossings at least 200 values
// apart, each next start the crossing (within 2000) whose following stretch
// best repeats the current one. A silent stretch (0 / 0) never wins.
std::vector<int32_t> AnalyseSegments(const int16_t* values, int32_t count);

class SourcePlayer {
 public:
  // Drops the reader and rewinds. A file that cannot be opened keeps the
  // previous sound; one the WAV reader refuses gives an empty sound. No
  // error leaves (they go to the reporter).
  void Load(const std::string& path);
  // Replaces the sound with `count` mono values (rate 44100 unless given).
  void SetSamples(const int16_t* values, int32_t count, int32_t sampleRate = 44100);

  // Values delivered into `area`, at most n.
  int32_t Read(int16_t* area, int32_t n);
  void Rewind();
  // Rate 1.0 with no reader does nothing; otherwise builds the reader when
  // there is none yet and sets its rate. A built reader stays until the next
  // load.
  void SetRate(double rate);

  // Runs the segment analysis on the current samples; reads nothing else of
  // the player, so it may run while the owner reads.
  std::unique_ptr<ResampledSource> BuildReader() const;
  // Installs a reader built by BuildReader (for the current samples), seeked
  // to where the player stands, and answers the one it replaces.
  std::unique_ptr<ResampledSource> InstallReader(std::unique_ptr<ResampledSource> reader);

  bool HasReader() const { return m_reader != nullptr; }
  double Rate() const;
  int32_t FrameCount() const { return m_frameCount; }
  int32_t SampleRate() const { return m_sampleRate; }
  const int16_t* Samples() const { return m_samples.Data(); }
  const std::vector<int32_t>* Segments() const { return m_reader ? &m_reader->segments : nullptr; }

 private:
  Array<int16_t> m_samples;
  int32_t m_frameCount = 0;
  int32_t m_sampleRate = 44100;
  int32_t m_position = 0;
  std::unique_ptr<ResampledSource> m_reader;
};

}  // namespace tuvix
