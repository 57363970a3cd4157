/*
 * Turns the edit sample, or the edit sample vocoded against a looping second sound, into stereo
 * frames for the graph. Process hands pending settings to the four voice maps, rewinds everything
 * on a restart mark, then renders the block in pieces of at most one mix. The user-interface
 * methods re-point the maps and then publish the edit position.
 */
#include "editor/SourceNode.h"

#include <algorithm>

namespace vandrel {

SourceNode::SourceNode()
    : m_first(std::make_unique<float[]>(VoiceMap::kMixFrames)),
      m_second(std::make_unique<float[]>(VoiceMap::kMixFrames)),
      m_output(std::make_unique<float[]>(VoiceMap::kMixFrames)) {
  // Each edit map starts with one voice at ratio 1.0, so the edit sample plays at its own pitch
  // with no harmonizer voices.
  m_editMonoMap.InsertVoice(1.0f);
  m_editStereoMap.InsertVoice(1.0f);
}

void SourceNode::AttachEditSample(const int16_t* frames, int32_t frameCount) {
  // The stereo map becomes the edit map in use before the position is published, so the published
  // position is that map's.
  m_editStereo.Store(true);
  m_editStereoMap.Attach(frames, frameCount);
  PublishEditPosition();
}

void SourceNode::DetachEditSample() {
  m_editMonoMap.Attach(nullptr, 0);
  m_editStereoMap.Attach(nullptr, 0);
  PublishEditPosition();
}

void SourceNode::SetVocoderSound(std::unique_ptr<WaveFile> wave) {
  const bool stereo = wave->GetChannels() == 2;
  VoiceMap& map = stereo ? m_vocoderStereoMap : m_vocoderMonoMap;
  map.Attach(wave->GetData(), wave->GetLength());
  // The other map no longer reads the old sound.
  (stereo ? m_vocoderMonoMap : m_vocoderStereoMap).Attach(nullptr, 0);
  m_vocoderFrames = wave->GetLength();
  // Both maps were re-pointed above, so the old sound, freed by this assignment, is no longer read
  // by either.
  m_vocoderSound = std::move(wave);
  m_vocoderStereo.Store(stereo);
  m_vocoderLoaded.Store(true);
  m_vocoderMonoMap.InsertVoice(1.0f);
  m_vocoderStereoMap.InsertVoice(1.0f);
}

void SourceNode::CloseVocoderSound() {
  m_vocoderOn.Store(false);
  m_vocoderLoaded.Store(false);
  m_vocoderMonoMap.Attach(nullptr, 0);
  m_vocoderStereoMap.Attach(nullptr, 0);
  // The maps are detached first, so neither holds a pointer into the freed sound.
  m_vocoderSound.reset();
  m_vocoderFrames = 0;
}

void SourceNode::SetFactor(float f) {
  for (VoiceMap* map : {&m_editMonoMap, &m_editStereoMap, &m_vocoderMonoMap, &m_vocoderStereoMap})
    map->SetFactor(f);
}

void SourceNode::SetIncrement(double increment) {
  for (VoiceMap* map : {&m_editMonoMap, &m_editStereoMap, &m_vocoderMonoMap, &m_vocoderStereoMap})
    map->SetIncrement(increment);
}

void SourceNode::Process(StreamBlock& block) {
  VoiceMap* maps[] = {&m_editMonoMap, &m_editStereoMap, &m_vocoderMonoMap, &m_vocoderStereoMap};
  // Settings made on other threads reach all four maps here, once per block.
  for (VoiceMap* map : maps) map->ApplySettings();
  if (block.restart) {
    for (VoiceMap* map : maps) map->Rewind();
    m_vocoder.Reset();
  }
  // In pieces of one mix.
  StereoFrame* at = block.begin;
  while (at < block.end) {
    const auto count =
        static_cast<int32_t>(std::min<int64_t>(block.end - at, VoiceMap::kMixFrames));
    int32_t produced = 0;
    Render(at, count, produced);
    at += produced;
    // The edit voices ran out, so the block is cut at the last frame produced.
    if (produced < count) break;
  }
  block.end = at;
  PublishEditPosition();
}

void SourceNode::Render(StereoFrame* frames, int32_t count, int32_t& produced) {
  VoiceMap& edit = EditMap();
  if (!(m_vocoderOn.Load() && m_vocoderLoaded.Load())) {
    produced = edit.MixToFrames(frames, count);
    return;
  }
  VoiceMap& sound = VocoderMap();
  edit.MixToMono(m_first.get(), count);
  // The sound has ended: both vocoder maps are rewound and this piece is mixed again from the
  // sound's start.
  if (sound.MixToMono(m_second.get(), count) == 0) {
    // The vocoder sound loops: it starts again in the block after its end.
    m_vocoderMonoMap.Rewind();
    m_vocoderStereoMap.Rewind();
    sound.MixToMono(m_second.get(), count);
  }
  m_vocoder.Process(m_first.get(), m_second.get(), m_output.get(), count);
  for (int32_t i = 0; i < count; ++i) {
    const float v = m_output[i] * kVocoderGain;
    frames[i] = {v, v};
  }
  // The vocoder path fills the whole piece even when the edit voices have ended.
  produced = count;
}

}  // namespace vandrel
