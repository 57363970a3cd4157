// The first node of the sample editor's graph: turns the edit sample, and
// for the vocoder a second sample (the vocoder sound), into stereo frames.
// Four voice maps read them: the edit sample as one channel (only before the
// first play) or as left and right, the vocoder sound as one or two
// channels. With the vocoder on, the edit sample is its first input, the
// vocoder sound (looping) its second, and its output feeds both channels.
//
// Threads: Process runs on the sound output's feeder (or on the thread that
// renders to a file). The maps, the samples and the vocoder sound are
// changed by the user-interface thread only while nothing renders; the
// switches are atomic values read once per block.
#pragma once

#include <cstdint>
#include <memory>

#include "dsp/graph/StreamGraph.h"
#include "editor/Vocoder.h"
#include "editor/VoiceMap.h"
#include "sound/WaveFile.h"
#include "zvac/handoff/AtomicCell.h"

namespace vandrel {

class SourceNode final : public StreamNode {
 public:
  // Level of the vocoder's output on both channels.
  static constexpr float kVocoderGain = 630.0f;

  // One voice at ratio 1.0 in each edit map; no vocoder sound.
  SourceNode();
  SourceNode(const SourceNode&) = delete;
  SourceNode& operator=(const SourceNode&) = delete;

  // A restart mark rewinds every voice and resets the vocoder. With the
  // vocoder on (and a sound loaded) the block keeps all its frames; else it
  // ends where the edit sample's voices end.
  void Process(StreamBlock& block) override;

  // ---- user-interface thread, nothing rendering ----
  // The edit sample (interleaved left, right) read from now on by the edit
  // stereo map; null or no frames: nothing to read.
  void AttachEditSample(const int16_t* frames, int32_t frameCount);
  // The edit maps read nothing (their sample is going away).
  void DetachEditSample();
  // Takes `wave` (a sample with frames) as the vocoder sound; the old one is
  // closed. Its voices at ratio 1.0 are inserted.
  void SetVocoderSound(std::unique_ptr<WaveFile> wave);
  // Closes the vocoder sound, and the vocoder is off.
  void CloseVocoderSound();

  VoiceMap& EditMap() { return m_editStereo.Load() ? m_editStereoMap : m_editMonoMap; }
  VoiceMap& EditMonoMap() { return m_editMonoMap; }
  VoiceMap& EditStereoMap() { return m_editStereoMap; }
  VoiceMap& VocoderMonoMap() { return m_vocoderMonoMap; }
  VoiceMap& VocoderStereoMap() { return m_vocoderStereoMap; }
  VoiceMap& VocoderMap() { return m_vocoderStereo.Load() ? m_vocoderStereoMap : m_vocoderMonoMap; }
  bool IsEditStereo() const { return m_editStereo.Load(); }
  bool HasVocoderSound() const { return m_vocoderLoaded.Load(); }
  int32_t VocoderSoundFrames() const { return m_vocoderFrames; }

  // ---- any thread ----
  void SetVocoderOn(bool on) { m_vocoderOn.Store(on); }
  bool IsVocoderOn() const { return m_vocoderOn.Load(); }
  // Every map's tune factor or increment.
  void SetFactor(float f);
  void SetIncrement(double increment);
  Vocoder& GetVocoder() { return m_vocoder; }
  // The position counter of the first voice of the edit map in use, as of
  // the last block.
  int32_t EditPosition() const { return m_editPosition.Load(); }
  // Publishes the edit position now (the user-interface thread after a change
  // of the maps).
  void PublishEditPosition() { m_editPosition.Store(EditMap().FirstPosition()); }

 private:
  void Render(StereoFrame* frames, int32_t count, int32_t& produced);

  VoiceMap m_editMonoMap{1};
  VoiceMap m_editStereoMap{2};
  VoiceMap m_vocoderMonoMap{1};
  VoiceMap m_vocoderStereoMap{2};
  zvac::AtomicCell<bool> m_editStereo{false};
  zvac::AtomicCell<bool> m_vocoderStereo{false};
  zvac::AtomicCell<bool> m_vocoderOn{false};
  zvac::AtomicCell<bool> m_vocoderLoaded{false};
  std::unique_ptr<WaveFile> m_vocoderSound;
  int32_t m_vocoderFrames = 0;
  Vocoder m_vocoder{44100};
  zvac::AtomicCell<int32_t> m_editPosition{0};
  // One mix's worth of the vocoder's inputs and output.
  std::unique_ptr<float[]> m_first;
  std::unique_ptr<float[]> m_second;
  std::unique_ptr<float[]> m_output;
};

}  // namespace vandrel
