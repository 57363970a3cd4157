// The chord generator: strokes by row and step, effect switching, preview
// and the WAV file of whole bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arrangement/ChordGenerator.h"
#include "testsupport/Files.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace vandrel {
namespace {

// Built in declaration order and destroyed in reverse, so the captured sound outputs and the
// temporary directory outlive the generator.
class ChordGeneratorTest : public ::testing::Test {
 protected:
  // Writes 44100 samples, all of value 9000, so any frame the sound reaches reads non-zero. Each
  // call rewrites the same file.
  std::string Wave() {
    const std::string path = dir / "chord.wav";
    testsupport::WriteFile(path, testsupport::WaveBytes(std::vector<int16_t>(44100, 9000)));
    return path;
  }
  // Sets a wave sound with zero offsets and sizes and a length of 4.0 beats, and returns the
  // generator's result (0 on success).
  int32_t SetSound() { return chord.SetChordSound(Wave(), true, 0, 0, 0, 0, 4.0); }

  testsupport::CapturedSoundOutputs sound;
  testsupport::TempDir dir{"chordgen"};
  CChordGenerator chord;
};

TEST_F(ChordGeneratorTest, PlayWithoutASoundSetsTheLoopAndPlaysNothing) {
  ASSERT_EQ(chord.AddChordStroke(12, 16, 4), 0);  // beats 4 to 5
  EXPECT_EQ(chord.PlayChord(true), 0);
  EXPECT_FALSE(chord.IsPlaying());
  // Even with no sound the loop spans 0 to 8 beats. The stroke ends at beat 5, and the loop end is
  // the next whole bar of four beats.
  EXPECT_EQ(chord.Player().GetLoopStart(), 0.0);
  EXPECT_EQ(chord.Player().GetLoopEnd(), 8.0);
  EXPECT_FALSE(chord.Player().Output()->Dac().IsRendering());

  // Once a sound is set, the same call starts rendering, and PlayChord(false) stops both the
  // generator and the output.
  ASSERT_EQ(SetSound(), 0);
  EXPECT_EQ(chord.PlayChord(true), 0);
  EXPECT_TRUE(chord.IsPlaying());
  EXPECT_TRUE(chord.Player().Output()->Dac().IsRendering());
  EXPECT_EQ(chord.PlayChord(false), 0);
  EXPECT_FALSE(chord.IsPlaying());
  EXPECT_FALSE(chord.Player().Output()->Dac().IsRendering());
}

TEST_F(ChordGeneratorTest, EffectsSwitchInTurn) {
  struct Step {
    int32_t type;
    int32_t current;
    bool swell, decay, vibrato;
  };
  const std::vector<Step> steps = {
      {3, 3, true, false, false},  {3, 0, false, false, false}, {3, 3, true, false, false},
      {1, 1, false, true, false},  {4, 4, false, false, true},  {0, 0, false, false, false},
      {9, 9, false, false, false},
  };
  // Each step runs on the state the previous one left. Setting type 3 while it is current switches
  // it off (current 0), and 9 is taken as current while swell, decay and vibrato all stay off.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.type);
    EXPECT_EQ(chord.SetEffect(s.type), 0);
    EXPECT_EQ(chord.GetEffectType(), s.current);
    EXPECT_EQ(chord.Player().IsEffectOn(ChordPlayer::kSwell), s.swell);
    EXPECT_EQ(chord.Player().IsEffectOn(ChordPlayer::kDecay), s.decay);
    EXPECT_EQ(chord.Player().IsEffectOn(ChordPlayer::kVibrato), s.vibrato);
  }
}

TEST_F(ChordGeneratorTest, ReverseBeforeASoundReversesTheNextSound) {
  // A reverse set before any sound is kept and applied to the next sound. Each further call flips
  // the loaded sound's direction.
  EXPECT_EQ(chord.SetEffect(CChordGenerator::kReverse), 0);
  ASSERT_EQ(SetSound(), 0);
  ASSERT_NE(chord.Player().Sound(), nullptr);
  EXPECT_TRUE(chord.Player().Sound()->IsReversed());
  EXPECT_EQ(chord.SetEffect(CChordGenerator::kReverse), 0);
  EXPECT_FALSE(chord.Player().Sound()->IsReversed());
  EXPECT_EQ(chord.SetEffect(CChordGenerator::kReverse), 0);
  EXPECT_TRUE(chord.Player().Sound()->IsReversed());

  // A file that gives no frames leaves the chord without a sound.
  EXPECT_EQ(chord.SetChordSound(dir / "none.wav", true, 0, 0, 0, 0, 4.0), -1);
  EXPECT_EQ(chord.Player().Sound(), nullptr);
  // A new chord is still made with no sound loaded.
  EXPECT_EQ(chord.NewChord(), 0);
}

TEST_F(ChordGeneratorTest, StrokesByRowAndStep) {
  struct Case {
    int32_t row, step;
    double length;
    int32_t result;
  };
  // Step 64 and row 25 are the last accepted. Negative rows or steps and a negative length are
  // refused, so two strokes remain.
  for (const Case& c :
       {Case{0, 64, 4, 0}, Case{0, 65, 4, -1}, Case{25, 0, 1, 0}, Case{26, 0, 1, -1},
        Case{-1, 0, 1, -1}, Case{0, -1, 1, -1}, Case{3, 2, -1, -1}})
    EXPECT_EQ(chord.AddChordStroke(c.row, c.step, c.length), c.result)
        << c.row << " " << c.step << " " << c.length;
  ChordStrokeSequence& strokes = chord.Player().Strokes();
  ASSERT_EQ(strokes.GetChildPosCnt(), 2);
  // Child 1 is the step-64 stroke: 64 × 0.25 = 16 beats, and its 4 steps give 1 beat.
  void* last = strokes.GetChildPos(1);
  EXPECT_EQ(strokes.GetPosition(last), 16.0);
  EXPECT_EQ(strokes.GetLength(last), 1.0);
  // Row 12 is unison and each 12 rows halve the pitch: row 0 is an octave up (2.0) and row 24 an
  // octave down (0.5).
  EXPECT_DOUBLE_EQ(CChordGenerator::RowPitch(0), 2.0);
  EXPECT_DOUBLE_EQ(CChordGenerator::RowPitch(12), 1.0);
  EXPECT_DOUBLE_EQ(CChordGenerator::RowPitch(24), 0.5);
}

// The last stroke ends at 5 beats: the file holds 8 beats at the master
// tempo (140 bpm), and the stroke sounds from beat 4 (75600 frames). Saving
// silences the preview.
TEST_F(ChordGeneratorTest, SaveWritesWholeBars) {
  ASSERT_EQ(SetSound(), 0);
  ASSERT_EQ(chord.AddChordStroke(12, 0, 1), 0);
  ASSERT_EQ(chord.AddChordStroke(12, 16, 4), 0);
  ASSERT_EQ(chord.SetChordLoop(true), 0);
  ASSERT_EQ(chord.PlayChord(true), 0);
  EXPECT_EQ(chord.SaveChord(nullptr), -1);
  EXPECT_EQ(chord.SaveChord(""), -1);
  const std::string out = dir / "out.wav";
  ASSERT_EQ(chord.SaveChord(out.c_str()), 0);
  const auto wave = testsupport::ReadWaveBytes(testsupport::ReadFile(out));
  // At 140 bpm one beat is 44100 × 60 / 140 = 18900 frames, so 8 beats give 151200 and beat 4
  // begins at frame 75600. Samples are two per frame, hence the index 2 × frame.
  ASSERT_EQ(wave.Frames(), 151200u);
  EXPECT_EQ(wave.samples[2 * 75599], 0);
  EXPECT_NE(wave.samples[2 * 75600], 0);
  // Looping on: the file still ends before the next pass begins.
  EXPECT_EQ(wave.samples[2 * 151199], 0);
  // Saving keeps the loop setting but stops the preview.
  EXPECT_TRUE(chord.Player().IsLoopEnabled());
  EXPECT_FALSE(chord.IsPlaying());
}

}  // namespace
}  // namespace vandrel
