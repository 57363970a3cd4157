// CGrooveGenerator: drum patterns. 16 pads, each with its own sound and
// its own volume, pitch, panorama, effect send and reverse switch; a set
// cell (pad, step) is a stroke of the current clip whose child is the pad's
// object, so the engine plays the pad's sound there. The pad set travels in
// the mix as a hidden clip of the generator's track beyond the last loaded
// position.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arrangement/MatrixGenerator.h"

namespace vandrel {

inline constexpr int32_t kPadCount = 16;
inline constexpr int32_t kGrooveSteps = 16;
// Where the pad set lies on the generator's track.
inline constexpr double kPadContainerPosition = 4010.0;

struct PadRecord {
  std::unique_ptr<CClip> clip;  // the sample's file path and name only
  void* sound = nullptr;        // property object
  void* padObject = nullptr;    // arrange object holding the sound
  bool useFx = false;
  bool reverse = false;
  double volume = -1.0;    // -1: never set
  double panorama = -2.0;  // -2: never set
  double pitch = -1.0;     // -1: never set
};

class CGrooveGenerator : public CMatrixGenerator {
 public:
  CGrooveGenerator();
  // Takes its clips off the track without destroying them, releases the pads.
  ~CGrooveGenerator() override;

  // MixGenerator
  int32_t CreatePads(bool fromMix) override;
  void RefreshPadPaths() override;
  // 0, 1 (no pads), -1.
  int32_t ReleasePads() override;
  int32_t SavePads() override;
  void PadSoundChanged(void* padObject) override;

  // Pad operations answer -1 for a pad outside the pads and change nothing.
  int32_t SetPadSound(int32_t pad, const std::string& sampleName, const std::string& path,
                      bool isWave, int32_t blockType, int32_t length, int32_t leftOffset,
                      int32_t leftSize, int32_t rightOffset, int32_t rightSize);
  int32_t SetPadVolume(int32_t pad, double value);
  int32_t SetPadPitch(int32_t pad, double value);
  int32_t SetPadPanorama(int32_t pad, double value);
  // -1.0 on failure.
  double GetPadVolume(int32_t pad);
  double GetPadPitch(int32_t pad);
  double GetPadPanorama(int32_t pad);
  int32_t SetPadFX(int32_t pad, int32_t value);
  int32_t GetPadFX(int32_t pad);
  int32_t SetPadReverse(int32_t pad, int32_t on);
  int32_t GetPadReverse(int32_t pad);
  // The file path of the pad's sound as the song holds it: a sample file, a
  // sample block sound's name, or the placeholder path of a pad that plays
  // nothing. Nothing for a pad outside the pads or without a sound.
  std::optional<std::string> GetPadSoundPath(int32_t pad);
  int32_t PlayPad(int32_t pad);
  int32_t FindPad(void* padObject) const;
  // Sets (on) or clears the cell and its stroke. 0, -1 (also for a set cell
  // whose stroke is missing; the cell stays).
  int32_t PadInMatrixToggle(int32_t pad, int32_t step, int32_t on);

  const std::vector<PadRecord>& Pads() const { return m_pads; }
  bool GetRecord() const { return m_record; }
  void SetRecord(bool on) { m_record = on; }

 private:
  bool IsPad(int32_t pad) const { return pad >= 0 && pad < static_cast<int32_t>(m_pads.size()); }
  void InitPad(int32_t pad);
  int32_t LoadPadsFromMix();
  int32_t SetPadPxdSound(int32_t pad, const std::string& sampleName, const std::string& path,
                         int32_t blockType, int32_t length, int32_t leftOffset, int32_t leftSize,
                         int32_t rightOffset, int32_t rightSize);
  int32_t SetPadWaveSound(int32_t pad, const std::string& sampleName, const std::string& path,
                          int32_t blockType);
  void ApplyPadSettings(int32_t pad);
  // Remembers a setting and sets its parameter on the pad's sound.
  int32_t SetPadNumber(int32_t pad, double PadRecord::*remembered, const ZVGUID& param,
                       double value);
  double GetPadNumber(int32_t pad, const ZVGUID& param);
  // The pad set's clip on the track, or null; further ones beyond the
  // last loaded position go.
  void* PadContainer();

  std::vector<PadRecord> m_pads;
  bool m_record = false;
};

}  // namespace vandrel
