// CChordGenerator: a short chord sequence made from one sample and heard at
// once, apart from the song. Its strokes live in its own chord player, which
// sounds through its own output and can render them into a WAV file. It
// makes no track object in the document, is not saved with the mix and
// follows only the master beat rate.
#pragma once

#include <cstdint>
#include <string>

#include "arrangement/MatrixGenerator.h"
#include "dsp/voices/ChordPlayer.h"

namespace vandrel {

class CChordGenerator : public CMatrixGenerator {
 public:
  static constexpr int32_t kRows = 25;
  static constexpr int32_t kSteps = 16;
  static constexpr double kLoopEndAtStart = 16.0;

  // Effect types of SetEffect.
  enum Effect : int32_t { kNone = 0, kDecay = 1, kReverse = 2, kSwell = 3, kVibrato = 4 };

  CChordGenerator();

  // The chord loses its sound and strokes. 0, -1.
  int32_t NewChord();
  // A new sound: a WAV file (isWave), or a part of a pxd file of `length`
  // beats at the master beat rate. -1 when it gives no frames (the chord then
  // has no sound).
  int32_t SetChordSound(const std::string& path, bool isWave, int32_t leftOffset,
                        int32_t rightOffset, int32_t leftSize, int32_t rightSize, double length);
  // Row 0..25, step 0..64, length >= 0 (steps). 0, -1.
  int32_t AddChordStroke(int32_t row, int32_t step, double length);
  int32_t SetEffect(int32_t type);
  int32_t SetChordLoop(bool on);
  int32_t PlayChord(bool on);
  int32_t SaveChord(const char* fileName);
  int32_t SetChordTempo(double bpm);
  // Beats.
  double GetChordPlayPos() const { return m_player.GetPlayPos(); }

  int32_t GetEffectType() const { return m_effectType; }
  bool IsPlaying() const { return m_playing; }
  ChordPlayer& Player() { return m_player; }
  // The rows' pitch ratios: row 12 is the sample's own pitch.
  static double RowPitch(int32_t row);

  // Nothing of the song: no track object, nothing in a mix.
  int32_t CreateTrackObject(int32_t) override { return 0; }
  int32_t LoadFromMix(void*) override { return -1; }
  void Detach(bool) override {}
  void ClearCells(bool) override { ZeroCells(); }
  void SetCurrentPosition(double) override {}

 private:
  void SwitchEffect(int32_t type, bool on);
  // The pattern's length in whole bars of 4 beats.
  double PatternBeats();

  int32_t m_effectType = kNone;
  bool m_playing = false;
  ChordPlayer m_player;
};

}  // namespace vandrel
