// Sample voices: one note of a sample played at a pitch from a start frame,
// with a fade-in when it starts inside the sample, a release when its note
// ends and its own copies of per-voice effects. Nothing here allocates once
// built: effects live in fixed slots inside the voice, so a voice and its
// effects can be set up and copied on a real-time thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <variant>

#include "dsp/graph/StreamGraph.h"

namespace vandrel {

// Steps through 16-bit frames in 16.16 fixed point (0x10000 = one frame).
// Positions are frame indexes, so stepping past the data never forms a
// pointer outside it.
struct SampleReader {
  static constexpr uint32_t kUnit = 0x10000;
  const int16_t* data = nullptr;
  int64_t end = 0;      // the last frame that may be current
  int64_t current = 0;  // frame index
  uint32_t step = kUnit;
  uint32_t fraction = 0;  // 16 bits used
  uint32_t target = kUnit;
  uint32_t glideDivisor = 4000;

  bool HasData() const { return data != nullptr && current < end; }
};

// What a voice asks of the note it plays.
class IVoiceSource {
 public:
  virtual double SampleRate() = 0;  // 0: the block's rate
  virtual int32_t Channels() = 0;   // 2 = stereo
  virtual double Length() = 0;      // beats
  virtual double Offset() = 0;      // beats into the data
  virtual const int16_t* Data() = 0;
  virtual int32_t FrameCount() = 0;
  virtual double Volume() = 0;
  virtual double Rate() = 0;           // 1.0 = the sample's own pitch
  virtual double SlideExponent() = 0;  // octaves the pitch glides by
  virtual bool Unused() { return false; }

 protected:
  ~IVoiceSource() = default;
};

// An effect a voice runs over what it rendered.
class VoiceEffect {
 public:
  virtual ~VoiceEffect() = default;
  virtual void Process(StreamBlock& block) = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool IsId(int32_t id) const = 0;
  virtual std::unique_ptr<VoiceEffect> Clone() const = 0;
};

// Moves each frame's gain from its current value toward a target, the
// distance shrinking by `rate` per frame; a restart puts it back at the
// restart value.
class EnvelopeEffect final : public VoiceEffect {
 public:
  EnvelopeEffect() = default;
  EnvelopeEffect(int32_t id, float restartValue, float target, float current, float rate)
      : m_restartValue(restartValue),
        m_target(target),
        m_current(current),
        m_rate(rate),
        m_id(id) {}
  void Process(StreamBlock& block) override;
  void SetEnabled(bool on) override { m_enabled = on; }
  bool IsId(int32_t id) const override { return id == m_id; }
  std::unique_ptr<VoiceEffect> Clone() const override {
    return std::make_unique<EnvelopeEffect>(*this);
  }
  bool IsEnabled() const { return m_enabled; }
  float Current() const { return m_current; }
  float Rate() const { return m_rate; }

 private:
  float m_restartValue = 0.0f;
  float m_target = 1.0f;
  float m_current = 0.0f;
  float m_rate = 0.0f;
  int32_t m_id = 0;
  bool m_enabled = false;
  bool m_restartPending = true;
};

// A delay swept between 0 and 30 frames by a slow cosine: only the delayed
// signal is heard, so the pitch wavers.
class VibratoEffect final : public VoiceEffect {
 public:
  VibratoEffect() = default;
  VibratoEffect(int32_t id, float phase) : m_phase(phase), m_id(id) {}
  void Process(StreamBlock& block) override;
  void SetEnabled(bool on) override { m_enabled = on; }
  bool IsId(int32_t id) const override { return id == m_id; }
  std::unique_ptr<VoiceEffect> Clone() const override {
    return std::make_unique<VibratoEffect>(*this);
  }
  bool IsEnabled() const { return m_enabled; }
  float Phase() const { return m_phase; }

 private:
  float m_phase = 0.0f;
  std::array<StereoFrame, 32> m_ring{};
  int32_t m_index = 0;
  int32_t m_id = 0;
  bool m_enabled = false;
  bool m_restartPending = true;
};

// One effect held in place: copying it copies the effect without allocating.
class EffectSlot {
 public:
  EffectSlot() = default;
  EffectSlot(const EnvelopeEffect& e) : m_effect(e) {}  // NOLINT: a slot holds any effect
  EffectSlot(const VibratoEffect& e) : m_effect(e) {}   // NOLINT
  // Null when empty.
  VoiceEffect* Get();
  const VoiceEffect* Get() const { return const_cast<EffectSlot*>(this)->Get(); }
  bool Empty() const { return std::holds_alternative<std::monostate>(m_effect); }

 private:
  std::variant<std::monostate, EnvelopeEffect, VibratoEffect> m_effect;
};

class SampleVoice {
 public:
  static constexpr size_t kMaxEffects = 4;

  // Back to a new voice: no data, step and target 0x10000, plays until its
  // data ends at level 1.0, no fade-in, no effects.
  void Reset();
  // Sets the voice up for its note; `elapsed` is how far (beats) the block
  // is into the note already. Answers false when the note is over (the voice
  // stays empty).
  bool Start(IVoiceSource& source, double elapsed, const StreamBlock& block);

  // Appends a copy of the effect; false when the slots are full.
  bool AddEffect(const EffectSlot& effect);
  // The note ends now: the level starts to fall from the next frame.
  void EnterRelease() { m_remaining = 0; }
  // Replaces every effect with that id by `effect` (a copy); a voice without
  // one gets it appended.
  void ReplaceEffect(int32_t id, const EffectSlot& effect);
  void SetEffectEnabled(int32_t id, bool on);
  size_t EffectCount() const { return m_effectCount; }
  VoiceEffect* Effect(size_t index) { return m_effects[index].Get(); }

  // Renders into [block.begin, block.end) and lowers block.end to what it
  // produced; then runs the effects over the produced frames.
  void Render(StreamBlock& block);

  // What the voice plays (tests and the owner's checks).
  const SampleReader& Reader() const { return m_stereo ? m_stereoReader : m_monoReader; }
  int32_t Remaining() const { return m_remaining; }
  float Level() const { return m_level; }
  float FadeIn() const { return m_fadeIn; }
  bool IsStereo() const { return m_stereo; }

 private:
  int64_t RenderFrames(StereoFrame* out, int64_t frames);
  void ApplyEffects(StreamBlock& block);

  SampleReader m_stereoReader;
  SampleReader m_monoReader;
  int32_t m_remaining = -1;  // frames until the release, -1: never
  float m_level = 1.0f;
  float m_fadeIn = 0.0f;
  bool m_stereo = false;
  std::array<EffectSlot, kMaxEffects> m_effects{};
  size_t m_effectCount = 0;
};

}  // namespace vandrel
