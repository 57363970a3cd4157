// The generator routines: Hyper and Bass driven through the flat routines,
// their solo, their tracks in new and loaded songs, undo of their edits and
// the shown pattern following the play position.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "FacadeSupport.h"
#include "arrangement/GrooveGenerator.h"
#include "arrangement/KeyMatrixGenerator.h"
#include "document/Doc.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Files.h"
#include "testsupport/WaveBytes.h"

namespace vandrel::test {
namespace {

using quillet::CDoc;
using quillet::UNIPARAM;
using vandrel::CKeyMatrixGenerator;
using vandrel::Facade;
using vandrel::FacadeState;

// Fixture for the generator tests. Start registers three flags with the facade. A test clears a
// flag to 0, and after an undo or a new pattern it expects the facade to have set that flag to 1.
class GeneratorRoutinesTest : public FacadeTest {
 protected:
  // Every test except the last one calls this first. Init brings up the facade with the shared
  // modules, and the flags must be registered before any routine is expected to raise them.
  void Start() {
    ASSERT_EQ(Init(modules), 0);
    ASSERT_EQ(SetSceneClipFlags(&hyperFlag, &bassFlag, &grooveFlag), 0);
  }
  // These accessors dereference the facade's generator pointers, so they need a started facade.
  // The dynamic_cast on a reference throws std::bad_cast if the object is of another type.
  static CKeyMatrixGenerator& Hyper() {
    return dynamic_cast<CKeyMatrixGenerator&>(*Facade().hyper);
  }
  static CKeyMatrixGenerator& Bass() { return dynamic_cast<CKeyMatrixGenerator&>(*Facade().bass); }
  static vandrel::CGrooveGenerator& Groove() {
    return dynamic_cast<vandrel::CGrooveGenerator&>(*Facade().groove);
  }
  // Starts from -1 so a value the document did not fill shows up as -1 rather than as a mute
  // state.
  static int32_t Muted(vandrel::CTrack& track) {
    UNIPARAM v = UNIPARAM::FromInt(-1);
    Facade().document->GetObjParam(track.GetTrackObject(), quillet::GUID_TrackActualMute, v);
    return v.iValue;
  }
  // Reads the whole matrix as 25 rows of 16 steps, row by row, and picks one cell at row * 16 +
  // step. For example, row 12 step 0 is index 192. A set cell reads 0x01; after an accent toggle
  // it reads 0x09.
  static int32_t Word(int32_t (*state)(int32_t*, int32_t, int32_t), int row, int step) {
    std::vector<int32_t> cells(25 * 16);
    EXPECT_EQ(state(cells.data(), 25, 16), 0);
    return cells[static_cast<size_t>(row * 16 + step)];
  }

  // A second of a 441 Hz sine, "tone.wav" in song/Samples, the folder of
  // block type kTones.
  static void WriteTone(const testsupport::TempDir& song) {
    // 441 Hz at 44100 frames a second gives exactly 100 samples per period, so the second holds
    // 441 whole cycles at amplitude 8000.
    std::vector<int16_t> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * 441.0 * i / 44100.0));
    testsupport::WriteFile(song / "Samples/tone.wav", testsupport::WaveBytes(tone));
    // Sounds named only by their file name with block type kTones are looked for in this folder.
    ASSERT_EQ(SetPathForBlockType((song / "Samples").c_str(), kTones), 0);
  }
  // The block type passed both to SetPathForBlockType and to the SetSound routines, so that both
  // refer to the same folder.
  static constexpr int32_t kTones = 5;

  int32_t hyperFlag = 0, bassFlag = 0, grooveFlag = 0;
};

// A new song has 48 audio tracks, so the generators take the next numbers: Hyper 48, Bass 49,
// Groove 50.
TEST_F(GeneratorRoutinesTest, ANewSongGivesTheGeneratorsTheNumbersAfterTheAudioTracks) {
  Start();
  FacadeState& f = Facade();
  EXPECT_EQ(f.hyperTrack, 48);
  EXPECT_EQ(f.bassTrack, 49);
  EXPECT_EQ(f.grooveTrack, 50);
  CDoc& doc = *f.document;
  // Each generator's track object keeps its number under GUID_TopLevelIndex, and
  // GeneratorForTrackNumber maps that number back to the same generator.
  for (auto [generator, number] :
       {std::pair{f.hyper.get(), 48}, {f.bass.get(), 49}, {f.groove.get(), 50}}) {
    UNIPARAM stored = UNIPARAM::FromInt(-1);
    doc.GetObjParam(generator->Track().GetTrackObject(), quillet::GUID_TopLevelIndex, stored);
    EXPECT_EQ(stored.iValue, number);
    EXPECT_EQ(vandrel::GeneratorForTrackNumber(number), generator);
  }
}

// The toggle gives the saved song one Hyper pattern. The indices are then set to -1 so that, after
// a save and load, the numbers 48 to 50 must be assigned again on load.
TEST_F(GeneratorRoutinesTest, ALoadedSongsUnnumberedGeneratorTracksTakeTheirIndex) {
  Start();
  ASSERT_EQ(HyperKeyToggle(12, 0, 1), 0);
  CDoc& doc = *Facade().document;
  for (void* track : {Hyper().GetTrackObject(), Bass().GetTrackObject(), Groove().GetTrackObject()})
    doc.SetObjParam(track, quillet::GUID_TopLevelIndex, UNIPARAM::FromInt(-1));
  testsupport::TempDir dir{"generator-song"};
  const std::string path = dir / "song.mix";
  ASSERT_EQ(SaveMix(path.c_str(), 0), 0);
  ASSERT_EQ(LoadMix(path.c_str()), 0);
  EXPECT_EQ(Facade().hyperTrack, 48);
  EXPECT_EQ(Facade().bassTrack, 49);
  EXPECT_EQ(Facade().grooveTrack, 50);
  ASSERT_EQ(Hyper().Clips().size(), 1u);
  // Moving away to 4.0 and back to 0.0 makes Hyper pick its shown pattern again, so the cell read
  // below comes from the loaded clip.
  Hyper().SetCurrentPosition(4.0);
  Hyper().SetCurrentPosition(0.0);
  EXPECT_EQ(Word(HyperGetMatrixState, 12, 0), 0x01);
}

TEST_F(GeneratorRoutinesTest, UndoBringsTheCellsBack) {
  Start();
  ASSERT_EQ(HyperKeyToggle(3, 2, 1), 0);
  // Clearing the flag just before the undo shows that the undo itself raises it.
  hyperFlag = 0;
  ASSERT_EQ(MainUndo(), 0);
  EXPECT_EQ(Word(HyperGetMatrixState, 3, 2), 0);
  EXPECT_EQ(hyperFlag, 1);

  // An accented note removed and brought back shows its accent.
  ASSERT_EQ(BassKeyToggle(5, 4, 1), 0);
  // 0x09 is the accented note. Removing the note clears the whole cell, and the undo must bring
  // the accent back along with the note.
  ASSERT_EQ(BassKeyAccentToggle(5, 4), 0);
  ASSERT_EQ(Word(BassGetMatrixState, 5, 4), 0x09);
  ASSERT_EQ(BassKeyToggle(5, 4, 0), 0);
  ASSERT_EQ(Word(BassGetMatrixState, 5, 4), 0);
  bassFlag = 0;
  ASSERT_EQ(MainUndo(), 0);
  EXPECT_EQ(Word(BassGetMatrixState, 5, 4), 0x09);
  EXPECT_EQ(bassFlag, 1);
}

// A new pattern is the shown one: the matrix shows its own (empty) cells,
// not the last pattern's, and a toggle there places a stroke in it.
TEST_F(GeneratorRoutinesTest, ANewPatternShowsItsOwnCells) {
  Start();
  // One table drives the same checks through all three generators. Groove's create routine takes
  // only a position and -1; the other two also get a sound name and other arguments.
  const struct {
    const char* name;
    std::function<int32_t(float)> create;
    int32_t (*toggle)(int32_t, int32_t, int32_t);
    int32_t (*state)(int32_t*, int32_t, int32_t);
    int32_t* flag;
    vandrel::CMatrixGenerator* generator;
  } kinds[] = {
      {"Hyper", [](float at) { return HyperCreateNewClip(at, "Lead", "", 1, -1, 0, 0, 0, 0); },
       HyperKeyToggle, HyperGetMatrixState, &hyperFlag, &Hyper()},
      {"Bass", [](float at) { return BassCreateNewClip(at, "Low", "", 1, -1, 0, 0, 0, 0); },
       BassKeyToggle, BassGetMatrixState, &bassFlag, &Bass()},
      {"Groove", [](float at) { return GrooveCreateNewClip(at, -1); }, GroovePadInMatrixToggle,
       GrooveGetMatrixState, &grooveFlag, &Groove()},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    // A cell is set in the current pattern first, so an empty read after create proves the new
    // pattern's own cells are shown.
    ASSERT_EQ(k.toggle(3, 2, 1), 0);
    ASSERT_EQ(Word(k.state, 3, 2), 0x01);
    *k.flag = 0;
    // Positions are in beats, four to a bar (see StepUnderPosition below), so 4.0 is the start of
    // the second bar.
    ASSERT_EQ(k.create(4.0f), 0);
    EXPECT_EQ(Word(k.state, 3, 2), 0);
    EXPECT_EQ(*k.flag, 1);
    ASSERT_EQ(k.toggle(3, 2, 1), 0);
    EXPECT_EQ(Word(k.state, 3, 2), 0x01);
    ASSERT_NE(k.generator->GetCurrentClip(), nullptr);
    EXPECT_EQ(k.generator->GetCurrentClip()->GetPosition(), 4.0);
    EXPECT_EQ(k.generator->GetCurrentClip()->Strokes().size(), 1u);
    // Asking for a pattern in a bar that has one shows that pattern; none
    // is added.
    ASSERT_EQ(k.toggle(3, 2, 0), 0);
    const size_t clips = k.generator->Clips().size();
    // 1.5 lies in the bar that starts at 0.0, which already holds a pattern, so that pattern is
    // shown and the clip count stays the same.
    ASSERT_EQ(k.create(1.5f), 0);
    EXPECT_EQ(Word(k.state, 3, 2), 0x01);
    EXPECT_EQ(k.generator->GetCurrentClip()->GetPosition(), 0.0);
    EXPECT_EQ(k.generator->Clips().size(), clips);
  }
}

// The program names only the sample of a new pattern: the pattern plays the
// generator's sound, also once the song is reopened from a copy of its
// samples elsewhere (the block type's folder set to the copy).
TEST_F(GeneratorRoutinesTest, NewPatternsSoundAlsoInASongReopenedElsewhere) {
  Start();
  testsupport::TempDir song{"generator-song"};
  WriteTone(song);
  // Hyper plays in the second bar, Bass in the third; the first has no notes.
  ASSERT_EQ(HyperSetSound("tone", "tone.wav", 1, 0, 0, 0, 0, kTones), 0);
  ASSERT_EQ(HyperCreateNewClip(4.0f, "tone", "", 1, -1, 0, 0, 0, 0), 0);
  ASSERT_EQ(HyperKeyToggle(12, 0, 1), 0);
  ASSERT_EQ(BassSetSound("tone", "tone.wav", 1, 0, 0, 0, 0, kTones), 0);
  ASSERT_EQ(BassCreateNewClip(8.0f, "tone", "", 1, -1, 0, 0, 0, 0), 0);
  ASSERT_EQ(BassKeyToggle(12, 0, 1), 0);
  char name[16] = "";
  // Generator 2 is Bass (SharedRoutines sets Bass's colour through number 2), and its pattern at
  // 8.0 is named after the sound given to it.
  ASSERT_EQ(GetMatrixClipName(2, 8.0, name, sizeof name), 0);
  EXPECT_STREQ(name, "tone");

  // The peak of each bar of the exported song (140 bpm: 75600 frames a bar).
  const auto barPeaks = [&](const char* file) {
    const std::string path = song / file;
    EXPECT_EQ(ExportAudioMix(path.c_str()), 0);
    const testsupport::WaveData wave = testsupport::ReadWaveBytes(testsupport::ReadFile(path));
    std::vector<int> peaks(3, 0);
    for (size_t i = 0; i < wave.samples.size(); ++i) {
      const size_t bar = i / 2 / 75600;
      if (bar < peaks.size()) peaks[bar] = std::max(peaks[bar], std::abs(int{wave.samples[i]}));
    }
    return peaks;
  };
  const std::vector<int> made = barPeaks("made.wav");
  EXPECT_EQ(made[0], 0);
  EXPECT_GT(made[1], 1000);
  EXPECT_GT(made[2], 1000);

  const std::string mix = song / "song.mix";
  ASSERT_EQ(SaveMix(mix.c_str(), 0), 0);
  testsupport::TempDir elsewhere{"generator-copy"};
  // The samples exist only in the copy once the originals are removed, so the reload can find them
  // only through the block type's new folder.
  std::filesystem::copy(song / "Samples", elsewhere / "Samples");
  std::filesystem::remove_all(song / "Samples");
  // ClearAll resets the facade, so the folder is set again before loading.
  ASSERT_EQ(ClearAll(), 0);
  ASSERT_EQ(SetPathForBlockType((elsewhere / "Samples").c_str(), kTones), 0);
  ASSERT_EQ(LoadMix(mix.c_str()), 0);
  // The same peaks, bar for bar, show that both patterns found their sample after the move.
  EXPECT_EQ(barPeaks("reopened.wav"), made);
}

// A key played, a pattern previewed and a pad played sound at once while
// the song is stopped, and the song's position stays.
TEST_F(GeneratorRoutinesTest, KeysPatternsAndPadsSoundWhileTheSongIsStopped) {
  Start();
  testsupport::TempDir song{"generator-preview"};
  WriteTone(song);
  ASSERT_EQ(HyperSetSound("tone", "tone.wav", 1, 0, 0, 0, 0, kTones), 0);
  ASSERT_EQ(HyperKeyToggle(12, 0, 1), 0);
  ASSERT_EQ(GrooveSetPadSound(2, "tone", "tone.wav", 1, 0, 0, 0, 0, 0, kTones), 0);
  // Bar 3 is beat 12, the play position checked after each sound to show that previews leave it
  // where it is.
  ASSERT_EQ(AudioSeekToBar(3.0), 0);
  const struct {
    const char* name;
    int32_t (*play)();
  } cases[] = {
      {"a key", [] { return HyperPlayKey(12); }},
      {"a pattern", [] { return HyperPreview(); }},
      {"a pad", [] { return GroovePlayPad(2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hyper().SetCurrentPosition(0.0);  // the pattern with the note is shown
    double left = 0.0, right = 0.0;
    ASSERT_EQ(c.play(), 0);
    // Pulls 4410 frames of output so the master levels reflect what was just started.
    outputs.Pull(4410);
    ASSERT_EQ(GetMasterVolume(&left, &right), 0);
    // GetMasterVolume reports a scaled level (MixerTest maps a level of 0.5 to 37.5), so anything
    // above 5 means sound on both sides.
    EXPECT_GT(left, 5.0);
    EXPECT_GT(right, 5.0);
    double at = -1.0;
    ASSERT_EQ(GetPlayPos(&at), 0);
    EXPECT_EQ(at, 12.0);
    // Stops the preview so the next case starts from silence.
    ASSERT_EQ(MainPlay(0), 0);  // ends the preview
  }
}

TEST_F(GeneratorRoutinesTest, PlayingAGeneratorMutesTheRestUntilItStops) {
  Start();
  auto& tracks = Facade().tracks->Tracks();
  // Track 3 is remembered as muted, so after the solo ends it must go back to muted while the
  // others unmute.
  tracks[3]->SetRememberedMute(true);
  ASSERT_EQ(HyperKeyToggle(0, 0, 1), 0);
  ASSERT_EQ(HyperPlay(1), 0);
  EXPECT_EQ(Muted(Hyper()), 0);
  EXPECT_EQ(Muted(Bass()), 1);
  EXPECT_EQ(Muted(Groove()), 1);
  // While Hyper plays alone, every audio track is muted, track 3 included, and the facade records
  // 48 as the soloed track.
  for (const auto& track : tracks) EXPECT_EQ(Muted(*track), 1);
  EXPECT_EQ(Facade().soloedTrack, 48);
  ASSERT_EQ(HyperPlay(0), 0);
  EXPECT_EQ(Muted(Bass()), 0);
  EXPECT_EQ(Muted(Groove()), 0);
  for (size_t i = 0; i < tracks.size(); ++i) EXPECT_EQ(Muted(*tracks[i]), i == 3 ? 1 : 0) << i;
  EXPECT_EQ(Facade().soloedTrack, -1);
}

TEST_F(GeneratorRoutinesTest, SharedRoutines) {
  Start();
  // A default length of 2.0 comes back as 8.0, while 8.0 is kept as given.
  const struct { double given, stored; } lengths[] = {{2.0, 8.0}, {8.0, 8.0}};
  for (const auto& c : lengths) {
    ASSERT_EQ(SetMatrixDefaultSound(1, "Lead", "lead.wav", 1, 0, 0, 0, 0, c.given, -1), 0);
    EXPECT_EQ(Hyper().GetDefaultSound().length, c.stored) << c.given;
  }
  // Generator number 5 names no generator, yet the routine still answers 0.
  EXPECT_EQ(SetMatrixDefaultSound(5, "Lead", "lead.wav", 1, 0, 0, 0, 0, 2.0, -1), 0);

  // The buffer starts filled, so the empty result shows that the routine wrote an empty name when
  // there is no pattern at 0.0.
  char name[16] = "unchanged";
  EXPECT_EQ(GetMatrixClipName(1, 0.0, name, sizeof name), 0);
  EXPECT_STREQ(name, "");
  ASSERT_EQ(HyperCreateNewClip(8.0f, "Lead", "lead.wav", 1, 0x123456, 0, 0, 0, 0), 0);
  EXPECT_EQ(GetMatrixClipName(1, 8.0, name, sizeof name), 0);
  EXPECT_STREQ(name, "Lead");
  EXPECT_EQ(Hyper().FindClipAt(8.0)->GetColour(), 0x123456);
  // An unknown generator number gives an empty name and 0.
  EXPECT_EQ(GetMatrixClipName(7, 8.0, name, sizeof name), 0);
  EXPECT_STREQ(name, "");

  // Bass's default colour is set first, so the pattern that the toggle creates at 12.0 takes
  // 0x00ff00.
  ASSERT_EQ(SetMatrixDefaultColor(2, 0x00ff00), 0);
  Bass().SetCurrentPosition(12.0);
  ASSERT_EQ(BassKeyToggle(0, 0, 1), 0);
  EXPECT_EQ(Bass().GetCurrentClip()->GetColour(), 0x00ff00);

  const struct {
    double beats;
    int32_t step;
  } steps[] = {{6.75, 11}, {0.0, 0}, {3.99, 15}, {4.0, 0}, {5.3, 5}};
  for (const auto& c : steps) EXPECT_EQ(vandrel::StepUnderPosition(c.beats), c.step) << c.beats;
}

TEST_F(GeneratorRoutinesTest, ThePlayPositionShowsThePatternOfItsBar) {
  Start();
  // Bar 2 is beat 8, so the toggle creates the pattern there. Bar 0 has no pattern, so nothing is
  // shown.
  ASSERT_EQ(AudioSeekToBar(2.0), 0);
  ASSERT_EQ(HyperKeyToggle(1, 1, 1), 0);
  vandrel::CClip* atEight = Hyper().GetCurrentClip();
  ASSERT_EQ(atEight->GetPosition(), 8.0);
  ASSERT_EQ(AudioSeekToBar(0.0), 0);
  EXPECT_EQ(Hyper().GetCurrentClip(), nullptr);
  // Seeking the document directly to 9.5 moves Hyper to the start of that bar, 8.0, and shows the
  // pattern there with its cell.
  Facade().document->Seek(9.5, quillet::MM_START);
  double at = 0.0;
  ASSERT_EQ(GetPlayPos(&at), 0);
  EXPECT_EQ(at, 9.5);
  EXPECT_EQ(Hyper().GetCurrentPosition(), 8.0);
  EXPECT_EQ(Hyper().GetCurrentClip(), atEight);
  EXPECT_EQ(Word(HyperGetMatrixState, 1, 1), 0x01);
}

TEST_F(GeneratorRoutinesTest, GrooveRoutines) {
  Start();
  Facade().document->Seek(6.75, quillet::MM_START);
  // Step -1 places the pad at the step under the play position: 6.75 beats gives step 11.
  ASSERT_EQ(GroovePadInMatrixToggle(2, -1, 1), 0);
  EXPECT_EQ(Word(GrooveGetMatrixState, 2, 11), 0x01);
  ASSERT_EQ(MainUndo(), 0);
  EXPECT_EQ(Word(GrooveGetMatrixState, 2, 11), 0);

  const struct {
    double given, stored;
  } pitches[] = {{-1.0, 0.5}, {0.0, 1.0}, {1.0, 2.0}, {-0.5, 0.75}};
  for (const auto& c : pitches) {
    ASSERT_EQ(GrooveSetPadPitch(4, c.given), 0);
    EXPECT_EQ(GrooveGetPadPitch(4), c.stored) << c.given;
  }
  // The panorama is stored as 2 * given - 1, so 0.25 becomes -0.5.
  ASSERT_EQ(GrooveSetPadPanorama(4, 0.25), 0);
  EXPECT_EQ(GrooveGetPadPanorama(4), -0.5);
  EXPECT_EQ(GrooveSetPadSound(0, "Kick", nullptr, 1, 0, 0, 0, 0, 0, -1), -1);

  // With pad recording on, a pad played at 1.25 beats lands at step 5 (1.25 * 4).
  ASSERT_EQ(RecordPads(1), 0);
  Facade().document->Seek(1.25, quillet::MM_START);
  ASSERT_EQ(GroovePlayPad(9), 0);
  EXPECT_EQ(Word(GrooveGetMatrixState, 9, 5), 0x01);
}

TEST_F(GeneratorRoutinesTest, PadsAndTheirSettingsTravelWithTheSong) {
  Start();
  for (int32_t pad = 0; pad < 16; ++pad) {
    const std::string name = "Pad" + std::to_string(pad);
    // Each pad gets its own name and volume, so a load that mixed pads up would fail. The FX and
    // reverse values alternate between opposite values.
    ASSERT_EQ(GrooveSetPadSound(pad, name.c_str(), "kit.pxd", 0, 1, 0, 100, 0, 100, -1), 0);
    ASSERT_EQ(GrooveSetPadVolume(pad, 0.5 + pad * 0.01), 0);
    ASSERT_EQ(GrooveSetPadPitch(pad, 0.5), 0);
    ASSERT_EQ(GrooveSetPadPanorama(pad, 0.75), 0);
    ASSERT_EQ(GroovePadFx(pad, pad % 2), 0);
    ASSERT_EQ(GroovePadReverse(pad, 1 - pad % 2), 0);
  }
  ASSERT_EQ(GroovePadInMatrixToggle(3, 4, 1), 0);
  testsupport::TempDir dir{"groove-song"};
  const std::string path = dir / "song.mix";
  ASSERT_EQ(SaveMix(path.c_str(), 0), 0);
  ASSERT_EQ(SaveMix(path.c_str(), 0), 0);
  // ClearAll gives fresh pads: volume 1.0 and a placeholder sound name.
  ASSERT_EQ(ClearAll(), 0);
  EXPECT_EQ(GrooveGetPadVolume(3), 1.0);  // a fresh pad
  char sound[64] = "x";
  EXPECT_EQ(GrooveGetPadSound(3, sound, sizeof sound), 0);
  EXPECT_STREQ(sound, "SomeNameDini");  // its placeholder
  // Pad 16 is past the last pad: the routine answers -1 and empties the buffer.
  EXPECT_EQ(GrooveGetPadSound(16, sound, sizeof sound), -1);
  EXPECT_STREQ(sound, "");
  ASSERT_EQ(LoadMix(path.c_str()), 0);
  EXPECT_EQ(Groove().Clips().size(), 1u);  // the pad set is no pattern
  for (int32_t pad = 0; pad < 16; ++pad) {
    SCOPED_TRACE(pad);
    // The stored file path of each pad's sound is the name it was given.
    const char* path = Facade().document->GetPropertyFilePath(Groove().Pads()[pad].sound);
    EXPECT_STREQ(path, ("Pad" + std::to_string(pad)).c_str());
    EXPECT_EQ(GrooveGetPadSound(pad, sound, sizeof sound), 0);
    EXPECT_STREQ(sound, path);
    EXPECT_DOUBLE_EQ(GrooveGetPadVolume(pad), 0.5 + pad * 0.01);
    // A pitch of 0.5 was stored as 1.5, and a panorama of 0.75 as 0.5.
    EXPECT_EQ(GrooveGetPadPitch(pad), 1.5);
    EXPECT_EQ(GrooveGetPadPanorama(pad), 0.5);
    EXPECT_EQ(GrooveGetPadFX(pad), pad % 2);
    EXPECT_EQ(GrooveGetPadReverse(pad), 1 - pad % 2);
  }
  // Moving the position away and back makes the loaded pattern the shown one before its cell is
  // read.
  Groove().SetCurrentPosition(4.0);
  Groove().SetCurrentPosition(0.0);
  EXPECT_EQ(Word(GrooveGetMatrixState, 3, 4), 0x01);
}

TEST_F(GeneratorRoutinesTest, RoutinesAnswerMinusOneWithoutTheirGenerator) {
  // Before any Init, every routine answers -1.
  EXPECT_EQ(HyperKeyToggle(0, 0, 1), -1);
  EXPECT_EQ(BassPlay(1), -1);
  // Init with these arguments leaves the generators unset: the calls below still answer -1 (a
  // double -1.0 for the volume getter), and a null buffer is not touched.
  ASSERT_EQ(Init(modules, 10, 140.0 / 60, 0), 0);
  EXPECT_EQ(HyperKeyToggle(0, 0, 1), -1);
  EXPECT_EQ(HyperGetMatrixState(nullptr, 25, 16), -1);
  EXPECT_EQ(BassSetCurrentSample(-1), -1);
  EXPECT_EQ(GroovePadInMatrixToggle(0, 0, 1), -1);
  EXPECT_EQ(GrooveGetPadVolume(0), -1.0);
}

}  // namespace
}  // namespace vandrel::test
