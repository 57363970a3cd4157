// A stereo reverb of eight parallel damped combs and four series allpasses
// per channel, with a predelay ring in front of the combs.
#pragma once

#include <cstdint>
#include <vector>

struct ReverbComb {
  float feedback = 0.0f;
  float filterStore = 0.0f;
  float damp1 = 0.0f;
  float damp2 = 1.0f;
  float* buffer = nullptr;  // not owned
  int32_t bufferSize = 0;
  int32_t bufferIndex = 0;

  float Process(float input);
};

struct ReverbAllpass {
  float feedback = 0.5f;
  float* buffer = nullptr;  // not owned
  int32_t bufferSize = 0;
  int32_t bufferIndex = 0;

  float Process(float input);
};

class Reverb {
 public:
  static constexpr int kCombs = 8;
  static constexpr int kAllpasses = 4;
  static constexpr int32_t kPredelayLength = 32768;  // a power of two: indexes wrap by masking
  static constexpr int32_t kPredelayMask = kPredelayLength - 1;

  // Wet 1, room size 0.84, damping 0.2, dry 0, full width, not frozen.
  Reverb();
  Reverb(const Reverb&) = delete;
  Reverb& operator=(const Reverb&) = delete;

  // Clears the tails (does nothing while frozen).
  void Mute();
  // `count` frames; every pointer advances by `skip` floats per frame. Works
  // in place when inputs and outputs coincide. Allocates nothing.
  void Process(const float* inL, const float* inR, float* outL, float* outR, int32_t count, int32_t skip);

  void SetRoomSize(float value);  // stored as 0.28 x value + 0.7
  void SetDamp(float value);      // stored as 0.4 x value
  void SetWet(float value);       // stored as 3 x value
  void SetDry(float value);       // stored as 2 x value
  void SetWidth(float value);
  void SetMode(float value);  // >= 0.5 freezes the tails
  float GetMode() const { return mode_ >= 0.5f ? 1.0f : 0.0f; }
  // Read distance d into the predelay ring: the combs hear the input d - 1
  // samples late (d = 0 reads the oldest entry). Any d wraps into the ring.
  void SetPreDelay(int32_t d) { predelay_ = d; }

  float GetRoomSize() const { return roomSize_; }
  float GetDamp() const { return damp_; }
  float GetWet() const { return wet_; }
  float GetDry() const { return dry_; }
  float GetWidth() const { return width_; }

 private:
  void Update();

  float gain_ = 0.0f;
  float roomSize_ = 0.0f;
  float roomSizeInUse_ = 0.0f;
  float damp_ = 0.0f;
  float dampInUse_ = 0.0f;
  float wet_ = 0.0f;
  float wet1_ = 0.0f;
  float wet2_ = 0.0f;
  float dry_ = 0.0f;
  float width_ = 0.0f;
  float mode_ = 0.0f;
  std::vector<float> predelayL_;
  int32_t writeL_ = 0;
  std::vector<float> predelayR_;
  int32_t writeR_ = 0;
  int32_t predelay_ = 0;
  ReverbComb combL_[kCombs];
  ReverbComb combR_[kCombs];
  ReverbAllpass allpassL_[kAllpasses];
  ReverbAllpass allpassR_[kAllpasses];
  std::vector<float> buffers_;  // every comb and allpass line, end to end
};
