// Step generators: notes toggled, joined, split, accented and slid in the
// cells and in the document, the shown clip following the position, and
// strokes from a damaged mix kept out of the cells.
#include <algorithm>
#include <cmath>
#include <functional>

#include "SongSupport.h"
#include "arrangement/KeyMatrixGenerator.h"

namespace vandrel::test {
namespace {

using vandrel::CKeyMatrixGenerator;
using vandrel::kNoSlotValue;

// The matrix size Rows() and Steps() report here, even for a track object holding other counts: 25
// rows and 16 quarter-beat steps, one 4-beat clip.
constexpr int kRows = 25;
constexpr int kSteps = 16;

// A note as the clip's stroke entry holds it, in steps. kNoSlotValue in accent or slide is what
// the tests expect for a slot that was never set.
struct Note {
  int step;
  int length;
  double accent = kNoSlotValue;
  double slide = kNoSlotValue;
  bool operator==(const Note&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Note& n) {
  return os << "{" << n.step << "," << n.length << "," << n.accent << "," << n.slide << "}";
}

class GeneratorTest : public SongTest {
 protected:
  // Each test starts with a track object in the document. The tests reset flag to 0 and expect the
  // generator to set it to 1 after each change to what is shown.
  GeneratorTest() {
    EXPECT_EQ(hyper.CreateTrackObject(48), 0);
    hyper.SetSceneClipFlag(&flag);
  }

  // Every word starts at -7 so that any cell GetMatrixState leaves unwritten shows up. Words are
  // row-major, with steps words per row.
  std::vector<int32_t> State(CKeyMatrixGenerator& g, int rows = kRows, int steps = kSteps) {
    std::vector<int32_t> out(static_cast<size_t>(rows * steps), -7);
    EXPECT_EQ(g.GetMatrixState(out.data(), rows, steps), 0);
    return out;
  }
  // Row row is the slice [row × 16, (row + 1) × 16) of the flat state; row 5 covers words 80 to
  // 95.
  std::vector<int32_t> RowState(int row) {
    const std::vector<int32_t> all = State(hyper);
    return {all.begin() + row * kSteps, all.begin() + (row + 1) * kSteps};
  }
  // The current clip's notes on a row, by step.
  std::vector<Note> Notes(int row) {
    std::vector<Note> notes;
    if (!hyper.GetCurrentClip()) return notes;
    // Reads rows, steps, lengths, accents and slides back from the shown clip's entries, sorted by
    // step so the comparison ignores insertion order.
    for (const auto& e : hyper.GetCurrentClip()->Strokes())
      if (e->GetPosition(vandrel::kStrokeRowSlot) == row)
        notes.push_back({static_cast<int>(e->GetPosition(vandrel::kStrokeStepSlot)),
                         static_cast<int>(e->GetPosition(vandrel::kStrokeLengthSlot)),
                         e->GetPosition(vandrel::kStrokeAccentSlot),
                         e->GetPosition(vandrel::kStrokeSlideSlot)});
    std::sort(notes.begin(), notes.end(), [](auto& a, auto& b) { return a.step < b.step; });
    return notes;
  }
  // The cells a second generator reads from the document.
  std::vector<int32_t> StateFromDocument() {
    CKeyMatrixGenerator reader(GUID_HyperTrack, GUID_HyperClip, GUID_HyperStroke);
    // Position -1 lies more than the search tolerance from any clip, so nothing is shown while
    // loading. The reader then moves to hyper's position.
    reader.SetCurrentPosition(-1.0);
    reader.LoadFromMix(hyper.GetTopLevelLocation());
    reader.SetCurrentPosition(hyper.GetCurrentPosition());
    std::vector<int32_t> state = State(reader);
    // Forget drops the reader's hold on the track object and location, so its destructor does not
    // take the track hyper still uses off the document.
    reader.Forget();
    return state;
  }
  std::string ClipName(const CClip* clip) { return Text(clip->GetArrangeObj(), GUID_ClipText); }

  CKeyMatrixGenerator hyper{GUID_HyperTrack, GUID_HyperClip, GUID_HyperStroke};
  int32_t flag = 0;
};

TEST_F(GeneratorTest, FirstToggleMakesClipZeroWithTheDefaultSound) {
  ASSERT_EQ(hyper.LoadDefaultSound("Pad", "/samples/pad.wav", true, 0, 0, 0, 0, 16.0, -1), 0);
  void* sound = hyper.GetDefaultSound().object;
  ASSERT_NE(sound, nullptr);
  // The first toggle creates clip 000 of 4 beats with the default sound in its wave slot. Row 12
  // gets pitch 1.0 and the cell word 0x01, and the flag is raised.
  EXPECT_EQ(hyper.KeyToggle(12, 0, 1, 1.0), 0);
  ASSERT_EQ(hyper.Clips().size(), 1u);
  const CClip* clip = hyper.Clips()[0].get();
  EXPECT_EQ(ClipName(clip), "000");
  EXPECT_EQ(clip->GetSound(), sound);
  EXPECT_EQ(doc.GetPropertyObj(clip->GetArrangeObj(), GUID_WaveClipSlot), sound);
  EXPECT_EQ(clip->GetLength(), 4.0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(RowState(12)[0], 0x01);
  ASSERT_EQ(doc.GetChildPosCnt(clip->GetArrangeObj()), 1);
  void* stroke =
      doc.GetArrangeObjAt(clip->GetArrangeObj(), doc.GetChildPos(clip->GetArrangeObj(), 0));
  UNIPARAM pitch = UNIPARAM::FromDouble(0.0);
  doc.GetObjParam(stroke, GUID_HyperStrokePitch, pitch);
  EXPECT_DOUBLE_EQ(pitch.dValue, 1.0);
  EXPECT_EQ(StateFromDocument(), State(hyper));
}

TEST_F(GeneratorTest, NoteEdits) {
  constexpr int r = 5;
  using Action = std::function<void(CKeyMatrixGenerator&)>;
  // Toggles on each (step, length) of the list on row r. An ASSERT that fails inside returns only
  // from this lambda.
  const auto notes = [](std::vector<std::pair<int, int>> list) {
    return Action([list](CKeyMatrixGenerator& g) {
      for (auto [step, length] : list) ASSERT_EQ(g.KeyToggle(r, step, 1, length), 0);
    });
  };
  // Cell words as the cases show them: 0x01 means a note covers the step, 0x04 that the same note
  // goes on into the next step, 0x08 accent, 0x10 slide. A note from step 3 lasting 3 steps gives
  // 0x05, 0x05, 0x01.
  const struct {
    const char* name;
    Action setup;
    Action action;
    std::vector<Note> expected;
    std::vector<std::pair<int, int32_t>> cells;  // step, word of the matrix state
  } cases[] = {
      {"join a note with the next",
       notes({{3, 1}, {4, 2}}),
       [](auto& g) { EXPECT_EQ(g.KeyConnect(r, 3, 1), 0); },
       {{3, 3}},
       {{3, 0x05}, {4, 0x05}, {5, 0x01}}},
      {"split a note",
       notes({{4, 4}}),
       [](auto& g) { EXPECT_EQ(g.KeyConnect(r, 5, 0), 0); },
       {{4, 2}, {6, 2}},
       {{4, 0x05}, {5, 0x01}, {6, 0x05}, {7, 0x01}}},
      {"remove the first step of an accented note",
       [&](auto& g) {
         notes({{2, 3}})(g);
         EXPECT_EQ(g.AccentToggle(r, 2), 0);
       },
       [](auto& g) { EXPECT_EQ(g.KeyToggle(r, 2, 0, 1.0), 0); },
       {{3, 2, 1.5}},
       {{3, 0x0D}, {4, 0x01}}},
      {"take a middle step out",
       notes({{2, 4}}),
       [](auto& g) { EXPECT_EQ(g.KeyToggle(r, 3, 0, 1.0), 0); },
       {{2, 1}, {4, 2}},
       {{2, 0x01}, {3, 0}, {4, 0x05}, {5, 0x01}}},
      {"accent twice",
       notes({{0, 1}}),
       [](auto& g) {
         EXPECT_EQ(g.AccentToggle(r, 0), 0);
         EXPECT_EQ(g.AccentToggle(r, 0), 0);
       },
       {{0, 1, 1.0}},
       {{0, 0x01}}},
      {"slide up once",
       notes({{0, 1}}),
       [](auto& g) { EXPECT_EQ(g.SlideToggle(r, 0, 1), 0); },
       {{0, 1, kNoSlotValue, 1.0}},
       {{0, 0x11}}},
      {"slide up twice",
       notes({{0, 1}}),
       [](auto& g) {
         EXPECT_EQ(g.SlideToggle(r, 0, 1), 0);
         EXPECT_EQ(g.SlideToggle(r, 0, 1), 0);
       },
       {{0, 1, kNoSlotValue, 0.0}},
       {{0, 0x01}}},
      {"a note past the row's end is marked to the end only",
       notes({{14, 4}}),
       [](auto&) {},
       {{14, 4}},
       {{13, 0}, {14, 0x05}, {15, 0x05}}},
      {"a toggle inside a note adds nothing",
       notes({{2, 3}}),
       [](auto& g) { EXPECT_EQ(g.KeyToggle(r, 3, 1, 1.0), 0); },
       {{2, 3}},
       {{2, 0x05}, {3, 0x05}, {4, 0x01}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from ClearMatrix, which keeps clip 000, so cases share the clip but not its
    // notes.
    hyper.ClearMatrix();
    c.setup(hyper);
    c.action(hyper);
    EXPECT_EQ(Notes(r), c.expected);
    const std::vector<int32_t> row = RowState(r);
    for (auto [step, word] : c.cells) EXPECT_EQ(row[step], word) << "step " << step;
    // A case that reaches step 15 also checks that the next-step bit did not spill into the first
    // step of row r + 1 in the flat state.
    if (c.cells.back().first == 15) {
      EXPECT_EQ(RowState(r + 1)[0], 0);
    }
    EXPECT_EQ(StateFromDocument(), State(hyper));
  }
}

TEST_F(GeneratorTest, RowsAndStepsOutsideTheMatrixAreRefused) {
  int32_t value = 0;
  const std::function<int32_t(int, int)> calls[] = {
      [&](int row, int step) { return hyper.KeyToggle(row, step, 1, 1.0); },
      [&](int row, int step) { return hyper.KeyConnect(row, step, 1); },
      [&](int row, int step) { return hyper.AccentToggle(row, step); },
      [&](int row, int step) { return hyper.SlideToggle(row, step, 1); },
      [&](int row, int step) { return hyper.GetKeyAccent(row, step, value); },
      [&](int row, int step) { return hyper.GetKeySlide(row, step, value); },
  };
  // Each entry point refuses row 25, step 16 and negative coordinates with -1. PlayKey refuses row
  // 25, a negative length is refused, and no refusal makes a clip.
  for (const auto& call : calls)
    for (auto [row, step] : {std::pair{25, 0}, {0, 16}, {-1, 0}, {0, -1}})
      EXPECT_EQ(call(row, step), -1) << row << "," << step;
  EXPECT_EQ(hyper.PlayKey(25), -1);
  EXPECT_EQ(hyper.KeyToggle(0, 0, 1, -1.0), -1);
  EXPECT_TRUE(hyper.Clips().empty());
}

TEST_F(GeneratorTest, AccentAndSlideAreRead) {
  ASSERT_EQ(hyper.KeyToggle(3, 2, 1, 2.0), 0);
  // GetKeyAccent returns 1 and writes 0 for a note without accent, 0 with the accent for an
  // accented note, and 0 with value 0 where there is no note. GetKeySlide returns 1 and leaves
  // value untouched when no slide is set.
  int32_t value = 9;
  EXPECT_EQ(hyper.GetKeyAccent(3, 2, value), 1);  // a note without accent
  EXPECT_EQ(value, 0);
  ASSERT_EQ(hyper.AccentToggle(3, 3), 0);  // acts on the note that starts at 2
  EXPECT_EQ(hyper.GetKeyAccent(3, 2, value), 0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(hyper.GetKeyAccent(3, 7, value), 0);  // no note there
  EXPECT_EQ(value, 0);
  value = 9;
  EXPECT_EQ(hyper.GetKeySlide(3, 2, value), 1);
  EXPECT_EQ(value, 9);
  ASSERT_EQ(hyper.SlideToggle(3, 2, -1), 0);
  EXPECT_EQ(hyper.GetKeySlide(3, 2, value), 0);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(hyper.AccentToggle(4, 2), 1);  // no note on the row
}

TEST_F(GeneratorTest, PlayKeyWithoutClipsLeavesAnEmptyClipZero) {
  EXPECT_EQ(hyper.PlayKey(12), 0);
  ASSERT_EQ(hyper.Clips().size(), 1u);
  const CClip* clip = hyper.Clips()[0].get();
  EXPECT_EQ(ClipName(clip), "000");
  EXPECT_TRUE(clip->Strokes().empty());
  EXPECT_EQ(doc.GetChildPosCnt(clip->GetArrangeObj()), 0);
}

TEST_F(GeneratorTest, TheShownClipFollowsThePosition) {
  hyper.SetCurrentPosition(8.0);
  ASSERT_EQ(hyper.KeyToggle(1, 1, 1, 1.0), 0);
  CClip* clip = hyper.GetCurrentClip();
  const struct {
    double position;
    CClip* shown;
  } cases[] = {{0.0, nullptr}, {8.1, clip}, {0.0, nullptr}, {7.9, clip}, {8.2, nullptr}};
  for (const auto& c : cases) {
    flag = 0;
    hyper.SetCurrentPosition(c.position);
    EXPECT_EQ(hyper.GetCurrentClip(), c.shown) << c.position;
    EXPECT_EQ(hyper.Cell(1, 1), c.shown ? 0x01u : 0u) << c.position;
    EXPECT_EQ(flag, 1) << c.position;
  }
}

// A pattern copied to another bar (as the controller's paste does) is the
// shown one, with its own cells, not those of the pattern shown before.
TEST_F(GeneratorTest, AnAdoptedCopyShowsItsOwnCells) {
  ASSERT_EQ(hyper.KeyToggle(2, 3, 1, 1.0), 0);
  CClip* source = hyper.GetCurrentClip();
  hyper.SetCurrentPosition(4.0);
  ASSERT_EQ(hyper.KeyToggle(6, 6, 1, 1.0), 0);
  std::unique_ptr<CClip> copy = hyper.CopyClip(source->GetArrangeObj());
  ASSERT_NE(copy, nullptr);
  CClip* raw = copy.get();
  // CopyClip places the copy nowhere, so the test inserts its arrange object at beat 8 and gives
  // it that location, as AdoptClip expects of its caller.
  raw->SetLocation(doc.InsertArrangeObj(raw->GetArrangeObj(), hyper.GetTrackObject(), 8.0,
                                        raw->GetLength(), raw->GetOffset()));
  flag = 0;
  ASSERT_EQ(hyper.AdoptClip(copy, 8.0, raw->GetLength(), raw->GetOffset(), std::string()), 0);
  // The adopted clip becomes the shown one, and its cells come from its own strokes: the source's
  // note at row 2 step 3, not the row 6 note of the clip at beat 4.
  EXPECT_EQ(hyper.GetCurrentClip(), raw);
  EXPECT_EQ(hyper.Cell(2, 3), 0x01u);
  EXPECT_EQ(hyper.Cell(6, 6), 0u);
  EXPECT_EQ(flag, 1);
}

TEST_F(GeneratorTest, StrokesReportedByTheDocumentReachOnlyTheShownClipsCells) {
  ASSERT_EQ(hyper.KeyToggle(2, 0, 1, 1.0), 0);
  CClip* first = hyper.GetCurrentClip();
  hyper.SetCurrentPosition(8.0);
  ASSERT_EQ(hyper.KeyToggle(4, 4, 1, 1.0), 0);
  CClip* shown = hyper.GetCurrentClip();
  // Inserts a stroke with pitch 1.0 (row 12) straight into the document and reports it through the
  // hook; position 1.0 is step 4.
  const auto report = [&](CClip* clip, double position, double accent) {
    void* stroke = doc.CreateArrangeObj(GUID_HyperStroke);
    doc.SetObjParam(stroke, GUID_HyperStrokePitch, UNIPARAM::FromDouble(1.0));  // row 12
    doc.SetObjParam(stroke, GUID_HyperStrokeAccent, UNIPARAM::FromDouble(accent));
    void* location = doc.InsertArrangeObj(stroke, clip->GetArrangeObj(), position, 0.25, 0.0);
    hyper.StrokeInsertedHook(clip->GetArrangeObj(), location, false);
    return stroke;
  };
  // The stroke reaches the first clip's entries but not the cells, which show the clip at beat 8.
  report(first, 1.0, 1.0);
  EXPECT_EQ(hyper.Cell(12, 4), 0u);  // another pattern's stroke
  EXPECT_EQ(first->Strokes().size(), 2u);
  flag = 0;
  void* accented = report(shown, 1.0, 1.5);
  // An accented stroke in the shown clip sets the note and accent bits, 0x01 | 0x08 = 0x09, and
  // raises the flag.
  EXPECT_EQ(hyper.Cell(12, 4), 0x09u);
  EXPECT_EQ(flag, 1);
  // Removing it clears only its own cell; the toggled note at row 4 step 4 stays.
  hyper.StrokeRemovedHook(shown->GetArrangeObj(), accented);
  EXPECT_EQ(hyper.Cell(12, 4), 0u);
  EXPECT_EQ(hyper.Cell(4, 4), 0x01u);
}

TEST_F(GeneratorTest, ClearMatrixKeepsTheClipAndItsName) {
  ASSERT_EQ(hyper.KeyToggle(1, 1, 1, 1.0), 0);
  ASSERT_EQ(hyper.KeyToggle(2, 5, 1, 3.0), 0);
  CClip* clip = hyper.GetCurrentClip();
  // ClearMatrix removes the strokes from the clip and the document and zeroes every cell, but
  // keeps the clip and its name.
  EXPECT_EQ(hyper.ClearMatrix(), 0);
  EXPECT_EQ(hyper.GetCurrentClip(), clip);
  EXPECT_EQ(ClipName(clip), "000");
  EXPECT_TRUE(clip->Strokes().empty());
  EXPECT_EQ(doc.GetChildPosCnt(clip->GetArrangeObj()), 0);
  EXPECT_EQ(State(hyper), std::vector<int32_t>(kRows * kSteps, 0));
}

TEST_F(GeneratorTest, ClipNamesRestartAfterAThousand) {
  // Makes 1001 clips one bar apart. Names are three digits from a counter that wraps after 999, so
  // the clip at bar 1000 is named 000 again.
  for (int i = 0; i <= 1000; ++i) {
    hyper.SetCurrentPosition(4.0 * i);
    ASSERT_TRUE(hyper.EnsureClip());
  }
  EXPECT_EQ(ClipName(hyper.FindClipAt(4.0 * 999)), "999");
  EXPECT_EQ(ClipName(hyper.FindClipAt(4.0 * 1000)), "000");
}

TEST_F(GeneratorTest, StrokesOutsideTheMatrixFromADamagedMixAreSkipped) {
  void* track = hyper.GetTrackObject();
  // A track object damaged with a row count of 1e9 and a step count of -3; the reader still uses
  // 25 × 16.
  doc.SetObjParam(track, GUID_MatrixRowCount, UNIPARAM::FromDouble(1e9));
  doc.SetObjParam(track, GUID_MatrixStepCount, UNIPARAM::FromDouble(-3.0));
  void* clip = doc.CreateArrangeObj(GUID_HyperClip);
  doc.InsertArrangeObj(clip, track, 0.0, 4.0, 0.0);
  const struct {
    double position;
    double pitch;
  } strokes[] = {{0.0, 0.0},   {0.0, -2.0}, {0.0, std::nan("")}, {0.0, std::pow(2.0, -3.0)},
                 {100.0, 1.0}, {-1.0, 1.0}, {0.25, 1.0}};
  // Only the last stroke fits. Pitch 0, a negative pitch or NaN gives no row, and 2^-3 gives row
  // 12 + 36 = 48. Position 100 is step 400 and -1 a negative step. Pitch 1.0 at 0.25 is row 12,
  // step 1.
  for (const auto& s : strokes) {
    void* stroke = doc.CreateArrangeObj(GUID_HyperStroke);
    doc.SetObjParam(stroke, GUID_HyperStrokePitch, UNIPARAM::FromDouble(s.pitch));
    doc.InsertArrangeObj(stroke, clip, s.position, 0.25, 0.0);
  }
  CKeyMatrixGenerator reader(GUID_HyperTrack, GUID_HyperClip, GUID_HyperStroke);
  reader.SetCurrentPosition(-1.0);
  EXPECT_EQ(reader.LoadFromMix(hyper.GetTopLevelLocation()), 48);
  reader.SetCurrentPosition(0.0);
  ASSERT_NE(reader.GetCurrentClip(), nullptr);
  EXPECT_EQ(reader.Rows(), kRows);
  EXPECT_EQ(reader.Steps(), kSteps);
  // The state is read into a 30 × 20 buffer. Words are laid out with the caller's 20 steps per
  // row, and the cells beyond the 25 × 16 matrix stay 0.
  std::vector<int32_t> expected(30 * 20, 0);
  expected[12 * 20 + 1] = 0x01;  // the one stroke inside: row 12, step 1
  EXPECT_EQ(State(reader, 30, 20), expected);
  reader.Forget();
}

}  // namespace
}  // namespace vandrel::test
