/*
 * Renders sample voices. Start picks the stereo or mono SampleReader and sets its data, range,
 * step and glide target, so it must come before Render. RenderFrames steps that reader through
 * 16.16 positions into float frames, then applies the fade-in, the level and the release.
 * ApplyEffects then runs each effect slot over the produced frames in slot order. Effects are held
 * by value in EffectSlot variants, so copying a voice copies its effects' state.
 */
#include "dsp/voices/SampleVoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vandrel {

namespace {

// Levels and fade-in amounts below this count as silent: RenderFrames produces nothing once the
// level is under it, and skips the fade-in loop once the fade-in is under it.
constexpr float kSilentLevel = 0.00001f;

// A 16.16 step from a ratio, kept within 32 bits.
uint32_t StepOf(double ratio) {
  // Ratio 0.5 gives 32768; ratio 1.0 gives kUnit (65536).
  const double step = std::trunc(ratio * 65536.0);
  // The negated test maps NaN, zero and negative ratios to step 0.
  if (!(step > 0.0)) return 0;
  if (step >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
    return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(step);
}

int64_t TruncFrames(double frames) {
  // Non-finite inputs become 0; the rest are truncated and clamped to plus or minus INT32_MAX, so
  // Start can cast the result to int32 without overflow.
  if (!std::isfinite(frames)) return 0;
  const double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
  return static_cast<int64_t>(std::clamp(std::trunc(frames), -limit, limit));
}

// One channel's value at a fraction between two frames, in 32-bit integers.
inline int16_t Between(int32_t current, int32_t next, uint32_t f) {
  // For a 16-bit fraction, f ^ 0xFFFF equals 65535 - f, so the two weights sum to 65535. Example:
  // f = 0x8000 between 1000 and 3000 gives 1500 + 499 = 1999.
  const int32_t mixed = ((next * static_cast<int32_t>(f)) >> 16) +
                        ((current * static_cast<int32_t>(f ^ 0xFFFFu)) >> 16);
  return static_cast<int16_t>(mixed);
}

// Reads `frames` frames of `channels` channels (1 or 2) into out.
template <int channels>
void Read(SampleReader& r, StereoFrame* out, int64_t frames) {
  // When step and target are both exactly one frame, the loop copies without interpolation. Step
  // then equals target, so the glide cannot change this within the call.
  const bool plain = r.step == SampleReader::kUnit && r.target == SampleReader::kUnit;
  for (int64_t i = 0; i < frames; ++i) {
    int16_t left = 0;
    int16_t right = 0;
    // Past the last frame the output is silence, while the position keeps advancing.
    if (r.current <= r.end) {
      const int16_t* at = r.data + r.current * channels;
      if (plain) {
        left = at[0];
        // In mono, channels - 1 is 0, so both sides take the same sample.
        right = at[channels - 1];
      } else {
        // On the last frame the next value is taken as 0, so the interpolation heads toward
        // silence instead of reading past end.
        const bool hasNext = r.current < r.end;
        left = Between(at[0], hasNext ? at[channels] : 0, r.fraction);
        right = channels == 1 ? left : Between(at[1], hasNext ? at[channels + 1] : 0, r.fraction);
      }
    }
    out[i].left = SampleToFloat(left);
    out[i].right = SampleToFloat(right);
    if (plain) {
      ++r.current;
      continue;
    }
    r.fraction += r.step;
    // The carry out of the fraction moves the frame index. Example: fraction 0x8000 plus step
    // 0x18000 gives 0x20000, which is two frames forward with fraction 0.
    r.current += r.fraction >> 16;
    r.fraction &= 0xFFFFu;
    if (r.step < r.target) {
      // Each frame closes the gap by gap / glideDivisor rounded up. The step therefore moves by at
      // least 1 and never passes the target.
      r.step += (r.target - r.step + r.glideDivisor - 1) / r.glideDivisor;
    } else if (r.step > r.target) {
      r.step -= (r.step - r.target + r.glideDivisor - 1) / r.glideDivisor;
    }
  }
}

}  // namespace

// ---- effects ----

void EnvelopeEffect::Process(StreamBlock& block) {
  // The pending restart is set at construction, so the first block processed counts as a restart
  // and the gain starts from the restart value.
  if (!m_enabled) return;
  if (m_restartPending) {
    block.restart = true;
    m_restartPending = false;
  }
  if (block.restart) m_current = m_restartValue;
  for (StereoFrame* f = block.begin; f < block.end; ++f) {
    f->left *= m_current;
    f->right *= m_current;
    // This is a one-pole approach. With rate 0.1, current 0 and target 1, successive gains are 0,
    // 0.1, 0.19 and so on; rate 0 holds the gain.
    m_current += (m_target - m_current) * m_rate;
  }
}

void VibratoEffect::Process(StreamBlock& block) {
  if (!m_enabled) return;
  if (m_restartPending) {
    block.restart = true;
    m_restartPending = false;
  }
  if (block.restart) m_phase = 0.0f;
  for (StereoFrame* f = block.begin; f < block.end; ++f) {
    // The current frame is stored before the read, so the newest ring entry sits at m_index - 1.
    m_ring[static_cast<size_t>(m_index)] = *f;
    m_index = (m_index + 1) % 32;
    // d runs from 1 at phase 0 to 31 at phase pi and back again, since the phase grows by 0.001
    // per frame.
    const float d = (0.5f - 0.5f * std::cos(m_phase)) * 30.0f + 1.0f;
    const int32_t e = static_cast<int32_t>(d);
    const float x = d - static_cast<float>(e);
    // The double modulo keeps the index non-negative, because % of a negative int is negative. a
    // lies e frames and b lies e - 1 frames behind the newest, so the delay heard is d - 1.
    // Example: d = 2.25 mixes 0.25 of a and 0.75 of b, which is 1.25 frames back.
    const StereoFrame& a = m_ring[static_cast<size_t>(((m_index - e - 1) % 32 + 32) % 32)];
    const StereoFrame& b = m_ring[static_cast<size_t>(((m_index - e) % 32 + 32) % 32)];
    f->left = a.left * x + b.left * (1.0f - x);
    f->right = a.right * x + b.right * (1.0f - x);
    m_phase += 0.001f;
  }
}

VoiceEffect* EffectSlot::Get() {
  // Each alternative is tried in turn; the monostate alternative yields null.
  if (auto* e = std::get_if<EnvelopeEffect>(&m_effect)) return e;
  if (auto* v = std::get_if<VibratoEffect>(&m_effect)) return v;
  return nullptr;
}

// ---- voice ----

void SampleVoice::Reset() {
  // Both readers are reset, because Start writes only the one that matches the source's channel
  // count.
  m_stereoReader = SampleReader{};
  m_monoReader = SampleReader{};
  m_remaining = -1;
  m_level = 1.0f;
  m_fadeIn = 0.0f;
  m_stereo = false;
  for (size_t i = 0; i < m_effectCount; ++i) m_effects[i] = EffectSlot{};
  m_effectCount = 0;
}

bool SampleVoice::AddEffect(const EffectSlot& effect) {
  // Empty slots are refused; ReplaceEffect, SetEffectEnabled and ApplyEffects call Get() on every
  // slot below m_effectCount without a null check.
  if (m_effectCount >= kMaxEffects || effect.Empty()) return false;
  m_effects[m_effectCount++] = effect;
  return true;
}

void SampleVoice::ReplaceEffect(int32_t id, const EffectSlot& effect) {
  bool replaced = false;
  // Every matching slot is overwritten, not only the first, and the append happens only when none
  // matched.
  for (size_t i = 0; i < m_effectCount; ++i) {
    if (m_effects[i].Get()->IsId(id)) {
      m_effects[i] = effect;
      replaced = true;
    }
  }
  // AddEffect's result is dropped, so when the slots are full the effect is simply not added.
  if (!replaced) AddEffect(effect);
}

void SampleVoice::SetEffectEnabled(int32_t id, bool on) {
  for (size_t i = 0; i < m_effectCount; ++i) {
    VoiceEffect* e = m_effects[i].Get();
    if (e->IsId(id)) e->SetEnabled(on);
  }
}

bool SampleVoice::Start(IVoiceSource& source, double elapsed, const StreamBlock& block) {
  const double sourceRate = source.SampleRate();
  const double dataRate = sourceRate == 0.0 ? block.sampleRate : sourceRate;
  m_stereo = source.Channels() == 2;
  // g is the frames left in the note at the output rate. Example: 0.5 s remaining at 48000 Hz
  // gives 24000.
  const int64_t g = TruncFrames(block.BeatsToSeconds(source.Length() - elapsed) * block.sampleRate);
  // A note with no frames left is over, except at elapsed 0. There g == 0 is kept and becomes
  // m_remaining -1, which means no release countdown.
  if ((g == 0 && elapsed != 0.0) || g < 0) return false;

  const int64_t startFrame =
      std::max<int64_t>(0, TruncFrames(block.BeatsToSeconds(elapsed + source.Offset()) * dataRate));
  // ratio is source frames per output frame. Example: Rate 1.0 with 44100 Hz data in a 48000 Hz
  // block gives 0.91875, which StepOf turns into step 60211.
  const double ratio = block.sampleRate > 0.0 ? source.Rate() * dataRate / block.sampleRate : 0.0;

  SampleReader& reader = m_stereo ? m_stereoReader : m_monoReader;
  const int16_t* data = source.Data();
  const int64_t frames = source.FrameCount();
  // With no data or no frames, the reader keeps its previous data and range.
  if (data != nullptr && frames > 0) {
    reader.data = data;
    reader.current = startFrame;
    // end is the last frame index, except when the note starts exactly at the data's end. There
    // end equals current, so HasData (current < end) is false; the same holds when the start lies
    // beyond the data.
    reader.end = startFrame == frames ? frames : frames - 1;
  }
  m_level = static_cast<float>(source.Volume());
  m_remaining = g == 0 ? -1 : static_cast<int32_t>(g);
  // A start inside the sample begins at full fade-in, which RenderFrames ramps away over the first
  // frames.
  if (startFrame != 0) m_fadeIn = 1.0f;
  reader.step = StepOf(ratio);
  // The target is the ratio moved by SlideExponent octaves; exponent 1 doubles it, so the read
  // glides up an octave.
  reader.target = StepOf(ratio * std::exp2(source.SlideExponent()));
  return true;
}

int64_t SampleVoice::RenderFrames(StereoFrame* out, int64_t frames) {
  SampleReader& r = m_stereo ? m_stereoReader : m_monoReader;
  // Answering 0 makes Render shrink the block to empty.
  if (!r.HasData() || m_level < kSilentLevel) return 0;
  if (m_stereo) {
    Read<2>(r, out, frames);
  } else {
    Read<1>(r, out, frames);
  }
  if (m_fadeIn >= kSilentLevel) {
    for (int64_t i = 0; i < frames; ++i) {
      // Each frame gets gain 1 - fadeIn, and fadeIn shrinks by 0.995 per frame. The first frame
      // gets 0.005, and the fade-in drops under kSilentLevel after about 2300 frames.
      m_fadeIn *= 0.995f;
      const float gain = 1.0f - m_fadeIn;
      out[i].left *= gain;
      out[i].right *= gain;
    }
  }
  // The release starts inside this block. Frames before m_remaining keep the level, and the rest
  // get a level falling by 0.997 per frame. m_remaining becomes 0, so every later block releases
  // from its first frame.
  if (m_remaining >= 0 && m_remaining < frames) {
    const int64_t held = m_remaining;
    if (m_level != 1.0f) ScaleFrames(out, out + held, m_level);
    for (int64_t i = held; i < frames; ++i) {
      out[i].left *= m_level;
      out[i].right *= m_level;
      m_level *= 0.997f;
    }
    m_remaining = 0;
  } else {
    if (m_level != 1.0f) ScaleFrames(out, out + frames, m_level);
    // A voice with m_remaining -1 never counts down, so it plays at its level until its data ends.
    if (m_remaining > 0) m_remaining -= static_cast<int32_t>(frames);
  }
  return frames;
}

void SampleVoice::ApplyEffects(StreamBlock& block) {
  for (size_t i = 0; i < m_effectCount; ++i) {
    // Each effect gets its own copy of the block, so a restart flag set by one effect does not
    // reach the next. The frames are shared through the copied pointers, so each effect works on
    // the previous one's output.
    StreamBlock copy = block;
    m_effects[i].Get()->Process(copy);
  }
}

void SampleVoice::Render(StreamBlock& block) {
  const int64_t produced = RenderFrames(block.begin, block.Frames());
  // block.end may fall all the way to block.begin, leaving the effects nothing to process.
  block.end = block.begin + produced;
  ApplyEffects(block);
}

}  // namespace vandrel
