// Clips: their sounds shared and let go through the document's property
// objects, and their strokes read from and written to the document.
#include <cmath>

#include "SongSupport.h"

namespace vandrel::test {
namespace {

using ClipTest = SongTest;

TEST_F(ClipTest, AnEmptyWavePathChangesNothing) {
  CTrack& track = MakeTrack(kAudio);
  CClip& clip = AudioClip(track, 0.0, "Kick", "/samples/kick.wav");
  void* sound = clip.GetSound();
  ASSERT_NE(sound, nullptr);
  // An empty path is taken as no new sound. The sound object, its slot in the document, the path,
  // the sample name and the clip text all stay as they were.
  clip.SetWaveSound(doc, "", "Other", -1);
  EXPECT_EQ(clip.GetSound(), sound);
  EXPECT_EQ(doc.GetPropertyObj(clip.GetArrangeObj(), GUID_WaveClipSlot), sound);
  EXPECT_EQ(clip.GetFilePath(), "/samples/kick.wav");
  EXPECT_EQ(clip.GetSampleName(), "Kick");
  EXPECT_EQ(Text(clip.GetArrangeObj(), GUID_ClipText), "Kick");
}

TEST_F(ClipTest, ClipsOfOnePxdSampleShareOneSound) {
  CTrack& track = MakeTrack(kAudio);
  CClip* clips[2];
  for (int i = 0; i < 2; ++i) {
    // Both clips name the pxd sample Loop1, so the second takes the first's sound and the document
    // counts two references. The numbers after the colour are the left and right offsets and
    // sizes, with no block type.
    clips[i] = track.CreateClipAt(4.0 * i, 4.0, 0.0, "Loop1", "/lib/loops.pxd", false, -1, 0, 64,
                                  100, 60, -1);
    ASSERT_NE(clips[i], nullptr);
  }
  void* sound = clips[0]->GetSound();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(clips[1]->GetSound(), sound);
  EXPECT_EQ(doc.IsPropertyLoaded("Loop1"), 2);
  EXPECT_EQ(clips[0]->GetFilePath(), "/lib/loops.pxd");

  const struct {
    long refsAfter;  // -1: destroyed
  } releases[] = {{1}, {-1}};
  // Each release drops one reference. The second release leaves none: the property is destroyed
  // (IsPropertyLoaded gives -1) and can no longer be found by name.
  for (int i = 0; i < 2; ++i) {
    clips[i]->ReleaseSound(doc);
    EXPECT_EQ(clips[i]->GetSound(), nullptr);
    EXPECT_EQ(doc.IsPropertyLoaded("Loop1"), releases[i].refsAfter) << i;
  }
  EXPECT_EQ(doc.GetPropertyObj("Loop1"), nullptr);
}

TEST_F(ClipTest, StrokePitchGivesTheRow) {
  const struct {
    double pitch;
    int32_t row;
  } cases[] = {{std::pow(2.0, 1.0 / 12.0), 11}, {1.0, 12}, {2.0, 0}, {0.5, 24}};
  CTrack& track = MakeTrack(kHyper);
  CClip* clip = track.CreateClipAt(0.0, 4.0, 0.0, "P", "", true, -1, 0, 0, 0, 0, -1);
  ASSERT_NE(clip, nullptr);
  for (int step = 0; step < static_cast<int>(std::size(cases)); ++step) {
    auto entry = std::make_unique<vandrel::ClipSlotMap>();
    auto record = std::make_unique<vandrel::SlotRecord>();
    record->position = step;
    entry->Add(nullptr, std::move(record), vandrel::kStrokeStepSlot, vandrel::kNoSlotValue);
    // Each stroke sits at the step of its case index. The reader below finds it at the row its
    // pitch gives, not at the 99 passed here.
    clip->AddStroke(doc, std::move(entry), 99, 2, cases[step].pitch, nullptr);
  }
  ASSERT_EQ(clip->Strokes().size(), std::size(cases));
  EXPECT_EQ(doc.GetChildPosCnt(clip->GetArrangeObj()), static_cast<int>(std::size(cases)));

  // A second clip bound to the same arrange object reads the strokes back from the document with
  // 25 rows. The check therefore covers what was written, not the first clip's list.
  CClip reader;
  reader.SetArrangeObj(clip->GetArrangeObj());
  reader.SetStrokeType(GUID_HyperStroke);
  reader.LoadStrokes(doc, 25);
  for (int step = 0; step < static_cast<int>(std::size(cases)); ++step) {
    vandrel::ClipSlotMap* stroke = reader.FindStroke(cases[step].row, step);
    ASSERT_NE(stroke, nullptr) << cases[step].pitch;
    EXPECT_EQ(stroke->GetPosition(vandrel::kStrokeLengthSlot), 2.0);  // steps, read back
  }
  reader.FreeStrokes();
}

TEST_F(ClipTest, AnAccentIsReadOnlyWhenSet) {
  CTrack& track = MakeTrack(kHyper);
  CClip* clip = track.CreateClipAt(0.0, 4.0, 0.0, "P", "", true, -1, 0, 0, 0, 0, -1);
  ASSERT_NE(clip, nullptr);
  const struct {
    const char* name;
    bool set;
    double pitch;  // -1: none; no positive pitch gives no row either
  } cases[] = {{"plain", false, -1.0}, {"accented", true, -1.0}, {"pitch 0", false, 0.0}};
  for (const auto& c : cases) {
    void* stroke = doc.CreateArrangeObj(GUID_HyperStroke);
    if (c.set) doc.SetObjParam(stroke, GUID_HyperStrokeAccent, UNIPARAM::FromDouble(1.0));
    if (c.pitch != -1.0)
      doc.SetObjParam(stroke, GUID_HyperStrokePitch, UNIPARAM::FromDouble(c.pitch));
    // Position 1.0 beat is step 4 at a quarter beat per step. An accent slot is added only when
    // the accent parameter was set, and without a positive pitch no row slot is added.
    void* location = doc.InsertArrangeObj(stroke, clip->GetArrangeObj(), 1.0, 0.25, 0.0);
    const vandrel::StrokeCell cell = clip->StrokeInserted(doc, location, false, 25);
    EXPECT_EQ(cell.step, 4) << c.name;
    vandrel::ClipSlotMap* entry = clip->Strokes().back().get();
    EXPECT_EQ(entry->Find(vandrel::kStrokeAccentSlot) != nullptr, c.set) << c.name;
    if (c.set) {
      EXPECT_EQ(entry->GetPosition(vandrel::kStrokeAccentSlot), 1.0);
    }
    EXPECT_EQ(entry->Find(vandrel::kStrokeRowSlot), nullptr) << c.name;
  }
}

TEST_F(ClipTest, StrokesTheClipPlacesItselfAreNotReportedBack) {
  CTrack& track = MakeTrack(kHyper);
  CClip* clip = track.CreateClipAt(0.0, 4.0, 0.0, "P", "", true, -1, 0, 0, 0, 0, -1);
  ASSERT_NE(clip, nullptr);
  vandrel::StrokeCell during;
  bool busy = false;
  // The hook runs while AddStroke places the stroke. At that point the clip reports itself busy,
  // and StrokeInserted answers row -1 and adds no second entry.
  doc.onPlaced = [&](void* location) {
    busy = clip->IsBusy();
    during = clip->StrokeInserted(doc, location, true, 25);
  };
  auto entry = std::make_unique<vandrel::ClipSlotMap>();
  auto record = std::make_unique<vandrel::SlotRecord>();
  record->position = 3.0;
  entry->Add(nullptr, std::move(record), vandrel::kStrokeStepSlot, vandrel::kNoSlotValue);
  clip->AddStroke(doc, std::move(entry), 12, 1, 1.0, nullptr);
  doc.onPlaced = nullptr;
  EXPECT_TRUE(busy);
  EXPECT_EQ(during.row, -1);
  EXPECT_EQ(clip->Strokes().size(), 1u);
  EXPECT_FALSE(clip->IsBusy());

  // A stroke that cannot be placed leaves the clip listening again.
  doc.onPlaced = [](void*) { throw zvac::CZvMessageException("placing failed"); };
  zvac::ZvReporter previous = zvac::ZvSetReporter([](const zvac::ZvReport&) {});
  auto failing = std::make_unique<vandrel::ClipSlotMap>();
  auto step = std::make_unique<vandrel::SlotRecord>();
  step->position = 5.0;
  failing->Add(nullptr, std::move(step), vandrel::kStrokeStepSlot, vandrel::kNoSlotValue);
  clip->AddStroke(doc, std::move(failing), 12, 1, 1.0, nullptr);
  zvac::ZvSetReporter(previous);
  doc.onPlaced = nullptr;
  // The failed stroke is not kept, and the busy state is cleared despite the exception.
  EXPECT_EQ(clip->Strokes().size(), 1u);
  EXPECT_FALSE(clip->IsBusy());
}

}  // namespace
}  // namespace vandrel::test
