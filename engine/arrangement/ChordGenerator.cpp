/*
 * Drives a chord player that plays strokes of one sample on a grid of rows a semitone apart and
 * quarter-beat steps. Most calls run their work through Guarded with -1 as the fallback value.
 * Beside the player, only m_effectType and m_playing are kept. SetChordSound reads the effect so
 * that it can reverse a new sound, and PlayChord and SaveChord keep m_playing in step with the
 * player. Each time playback is asked for, PlayChord resets the loop points from PatternBeats.
 */
#include "arrangement/ChordGenerator.h"

#include <cmath>
#include <memory>

#include "arrangement/RoutineGuard.h"
#include "arrangement/SongTempo.h"
#include "interfaces/ZvGuids.h"

namespace vandrel {

namespace {

constexpr double kBytesPerSecond = 176400.0;

}  // namespace

CChordGenerator::CChordGenerator()
    : CMatrixGenerator(quillet::GUID_ChordTrack, quillet::GUID_ChordClip, quillet::GUID_ChordStroke,
                       kRows, kSteps) {
  m_player.SetLoopStart(0.0);
  // Until PlayChord sets the pattern's length, the loop runs from 0 to kLoopEndAtStart, which is
  // 16 beats.
  m_player.SetLoopEnd(kLoopEndAtStart);
}

// kRows / 2 is integer division, so row 12 gives 2^0 = 1; row 0 gives 2, an octave up, and row 24
// gives 0.5.
double CChordGenerator::RowPitch(int32_t row) { return std::pow(2.0, (kRows / 2 - row) / 12.0); }

int32_t CChordGenerator::NewChord() {
  return Guarded<int32_t>(-1, [&] {
    m_player.SetSound(nullptr);
    m_player.ClearStrokes();
    return 0;
  });
}

int32_t CChordGenerator::SetChordSound(const std::string& path, bool isWave, int32_t leftOffset,
                                       int32_t rightOffset, int32_t leftSize, int32_t rightSize,
                                       double length) {
  return Guarded<int32_t>(-1, [&] {
    // The old sound goes before the new one is built, so any failure below leaves the chord with
    // no sound rather than the old one.
    m_player.SetSound(nullptr);
    auto sound = std::make_unique<SamplePlayer>();
    if (isWave) {
      sound->SetFilePath(path.c_str());
    } else {
      // At 120 beats per minute, a length of 4 beats gives 60 / 120 * 4 * 176400 = 352800 bytes.
      const double bytes = 60.0 / SongBeatRate() * length * kBytesPerSecond;
      // The negated comparison also rejects NaN; the upper bound keeps the cast to int32_t in
      // range.
      if (!(bytes > 0.0) || bytes >= 2147483647.0) return -1;
      sound->SetFilePath(path.c_str());
      sound->Pxd().OnFileName(path.c_str());
      sound->Pxd().SetBlocks(leftOffset, leftSize, rightOffset, rightSize);
      sound->Pxd().Load(static_cast<int32_t>(bytes));
    }
    if (sound->GetData() == nullptr || sound->GetLength() <= 0) return -1;
    // A sound chosen while reverse is on starts reversed, because SwitchEffect reverses only the
    // sound present when it runs.
    if (m_effectType == kReverse) sound->SetReverse(true);
    m_player.SetSound(std::move(sound));
    return 0;
  });
}

int32_t CChordGenerator::AddChordStroke(int32_t row, int32_t step, double length) {
  // Both bounds are inclusive: rows 0..kRows and steps 0..64.
  if (row < 0 || row > kRows || step < 0 || step > 4 * kSteps) return -1;
  // Rejects negative, NaN and infinite lengths.
  if (!(length >= 0.0) || !std::isfinite(length)) return -1;
  return Guarded<int32_t>(-1, [&] {
    // Steps and lengths are quarter beats: step 6 with length 2 starts at 1.5 beats and lasts 0.5
    // beat.
    m_player.AddStroke(step * 0.25, RowPitch(row), length * 0.25);
    return 0;
  });
}

void CChordGenerator::SwitchEffect(int32_t type, bool on) {
  switch (type) {
    case kDecay:
      m_player.SetNodeSetting2(on);
      break;
    case kReverse:
      if (m_player.Sound() != nullptr) m_player.SetSoundReversed(on);
      break;
    case kSwell:
      m_player.SetNodeSetting1(on);
      break;
    case kVibrato:
      m_player.SetNodeSetting3(on);
      break;
    default:
      break;
  }
}

int32_t CChordGenerator::SetEffect(int32_t type) {
  return Guarded<int32_t>(-1, [&] {
    const int32_t previous = m_effectType;
    // The current effect is always switched off first, so asking for it again toggles it:
    // SetEffect(kSwell) twice leaves kNone.
    SwitchEffect(previous, false);
    m_effectType = kNone;
    if (type != kNone && type != previous) {
      m_effectType = type;
      SwitchEffect(type, true);
    }
    return 0;
  });
}

int32_t CChordGenerator::SetChordLoop(bool on) {
  m_player.SetLoopEnabled(on);
  return 0;
}

// Rounds up to whole bars of 4 beats: a length of 5 beats gives ceil(1.25) * 4 = 8, and an empty
// player gives 0.
double CChordGenerator::PatternBeats() { return std::ceil(m_player.GetLength() / 4.0) * 4.0; }

int32_t CChordGenerator::PlayChord(bool on) {
  return Guarded<int32_t>(-1, [&] {
    if (on) {
      m_player.SetLoopStart(0.0);
      // The loop points are set even when the chord is already playing or has no sound, so a
      // changed pattern loops over its new length.
      m_player.SetLoopEnd(PatternBeats());
      if (m_playing || m_player.Sound() == nullptr) return 0;
      m_player.Play(true);
      m_playing = true;
    } else if (m_playing) {
      m_playing = false;
      m_player.Play(false);
    }
    return 0;
  });
}

int32_t CChordGenerator::SaveChord(const char* fileName) {
  if (fileName == nullptr || *fileName == '\0') return -1;
  return Guarded<int32_t>(-1, [&] {
    const double bpm = SongBeatRate();
    // For example, 8 beats at 120 beats per minute gives 8 * 60 * 44100 / 120 = 176400 frames.
    const double frames = PatternBeats() * 60.0 * 44100.0 / bpm;
    // A bpm of 0 gives infinity or NaN, and both fail here; the bound also keeps the cast to
    // uint32_t in range.
    if (!(frames >= 0.0) || frames > 4294967295.0) return -1;
    // The file holds the pattern once: with looping on, block times summed
    // in floating point could jump back a frame before the end and end the
    // file with the first frame of the next pass.
    const bool looping = m_player.IsLoopEnabled();
    m_player.SetLoopEnabled(false);
    // Restore puts the loop flag back on every exit from the lambda, including a throw from
    // RenderToWave.
    struct Restore {
      ChordPlayer& player;
      bool looping;
      ~Restore() { player.SetLoopEnabled(looping); }
    } restore{m_player, looping};
    m_player.RenderToWave(fileName, static_cast<uint32_t>(frames), bpm);
    // The output was silenced for the render.
    m_playing = false;
    return 0;
  });
}

int32_t CChordGenerator::SetChordTempo(double bpm) {
  return Guarded<int32_t>(-1, [&] {
    m_player.SetTempo(bpm);
    return 0;
  });
}

}  // namespace vandrel
