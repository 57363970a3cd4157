// A stereo reverb of eight parallel damped combs and four series allpasses
// per channel, with a predelay ring in front of the combs.
#pragma once

#include <cstdint>
#include <vector>

namespace vandrel {

struct ReverbComb {
  float feedback = 0.0f;
  float filterStore = 0.0f;
  float damp1 = 0.0f;
  float damp2 = 1.0f;
  float* buffer = nullptr;  // not owned
  int32_t bufferSize = 0;
  int32_t bufferIndex = 0;
};

struct ReverbAllpass {
  float feedback = 0.5f;
  float* buffer = nullptr;  // not owned
  int32_t bufferSize = 0;
  int32_t bufferIndex = 0;
};

// Runs `count` input samples through one channel's eight combs (in
// parallel) and four allpasses (in series): output = the allpasses' result.
// Every comb uses combs[0]'s feedback and damping, every allpass
// allpasses[0]'s feedback. Stored values without exponent bits read as 0.
void ReverbRunChannel(ReverbComb* combs, ReverbAllpass* allpasses, const float* input,
                      float* output, int32_t count);

class Reverb {
 public:
  static constexpr int kCombs = 8;
  static constexpr int kAllpasses = 4;
  static constexpr int32_t kPredelayLength = 32768;  // a power of two: indexes wrap by masking
  static constexpr int32_t kPredelayMask = kPredelayLength - 1;
  static constexpr int32_t kChunk = 256;  // frames run through the lines at a time

  // Wet 1, room size 0.84, damping 0.2, dry 0, full width, not frozen.
  Reverb();
  Reverb(const Reverb&) = delete;
  Reverb& operator=(const Reverb&) = delete;

  // Clears the tails: lines, filter stores, predelay (does nothing while frozen).
  void Mute();
  // `count` frames; every pointer advances by `skip` floats per frame. Works
  // in place when inputs and outputs coincide. Allocates nothing.
  void Process(const float* inL, const float* inR, float* outL, float* outR, int32_t count,
               int32_t skip);

  void SetRoomSize(float value);  // stored as 0.28 x value + 0.7
  void SetDamp(float value);      // stored as 0.4 x value
  void SetWet(float value);       // stored as 3 x value
  void SetDry(float value);       // stored as 2 x value
  void SetWidth(float value);
  void SetMode(float value);  // >= 0.5 freezes the tails
  float GetMode() const { return m_mode >= 0.5f ? 1.0f : 0.0f; }
  // Read distance d into the predelay ring: the combs hear the input d - 1
  // samples late (d = 0 reads the oldest entry). Any d wraps into the ring.
  void SetPreDelay(int32_t d) { m_predelay = d; }

  float GetRoomSize() const { return m_roomSize; }
  float GetDamp() const { return m_damp; }
  float GetWet() const { return m_wet; }
  float GetDry() const { return m_dry; }
  float GetWidth() const { return m_width; }

 private:
  void Update();
  // Runs count samples of the combs' input through the combs and allpasses
  // of both channels.
  void RunLines(const float* input, float* left, float* right, int32_t count);

  float m_gain = 0.0f;
  float m_roomSize = 0.0f;
  float m_roomSizeInUse = 0.0f;
  float m_damp = 0.0f;
  float m_dampInUse = 0.0f;
  float m_wet = 0.0f;
  float m_wet1 = 0.0f;
  float m_wet2 = 0.0f;
  float m_dry = 0.0f;
  float m_width = 0.0f;
  float m_mode = 0.0f;
  std::vector<float> m_predelayL;
  int32_t m_writeL = 0;
  std::vector<float> m_predelayR;
  int32_t m_writeR = 0;
  int32_t m_predelay = 0;
  ReverbComb m_combL[kCombs];
  ReverbComb m_combR[kCombs];
  ReverbAllpass m_allpassL[kAllpasses];
  ReverbAllpass m_allpassR[kAllpasses];
  std::vector<float> m_buffers;  // every comb and allpass line, end to end
};

}  // namespace vandrel
