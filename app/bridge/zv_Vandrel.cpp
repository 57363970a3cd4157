/*
 * Turns the program's calls into calls of the engine library's routines, converting numbers and
 * texts on the way. Most R_ methods go through Engine, and its empty answer when no call is made
 * becomes the method's default of 0, -1 or 0.0. Start-up and block-type folders use Always, which
 * reaches the engine before the start. Each host or skin engine access runs in its own Step after
 * a Have check. R_DoVandrelInit comes first: it clears the shared UniMatrix flags, measures the
 * track window, picks arrangerConstantsFile, starts the engine, and sets audioPI and
 * engineStartResult, which later calls read.
 */
#include "bridge/zv_Vandrel.h"

#include <utility>

#include "bridge/BridgeFrame.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "window/Window.h"
#include "zvac/ZvException.h"

namespace korvan {

namespace {

using namespace bridgeframe;

// a - b, or false when it does not fit 32 bits.
bool Difference(int32_t a, int32_t b, int32_t& result) {
  // True with the difference in result, e.g. 1920 - 640 gives 1280. On overflow, such as INT32_MIN
  // - 1, it gives false and callers replace the wrapped result.
  return !__builtin_sub_overflow(a, b, &result);
}

// The arranger constants file of each screen tier's graphics folder word.
struct TierFile {
  const char* word;
  const char* file;
};
// Matched with EqualsText, which the tests show ignores case. R_DoVandrelInit first turns a
// trailing '/' into '\', and a word found in none of the six rows leaves the file name as it was.
constexpr TierFile kTierFiles[] = {
    {"grafika\\", "ArrangerConstants_a.txt"}, {"grafikc\\", "ArrangerConstants_c.txt"},
    {"grafike\\", "ArrangerConstants_e.txt"}, {"grafikg\\", "ArrangerConstants_g.txt"},
    {"grafiki\\", "ArrangerConstants_i.txt"}, {"grafikk\\", "ArrangerConstants_k.txt"},
};

}  // namespace

// ---------------------------------------------------------------- the frame

zv_Vandrel::zv_Vandrel(VandrelLibrary& library) : m_library(library) {}

// A function-local static: the single bridge is built on the first call, bound to the process's
// library, and lives until the process ends.
zv_Vandrel& zv_Vandrel::Instance() {
  static zv_Vandrel bridge(VandrelLibrary::Process());
  return bridge;
}

void zv_Vandrel::Trace(const std::string& text, bool toFile, bool asBox, bool toList) {
  // Nothing is built or shown unless UniMatrix::debugOn is set; the three flags choose file, box
  // and list output.
  if (UniMatrix::debugOn) Step([&] { ToolBox().MakeMSG(text, toFile, asBox, toList, false); });
}

// Returns true only when both the host and the skin engine exist. Otherwise window keeps the
// caller's value, which lets R_SetArchiveParent keep its previous parent.
bool zv_Vandrel::SamplePoolWindow(int32_t& window) {
  bool found = false;
  Step([&] {
    if (!Have(m_host, "host") || !Have(m_skin, "skin engine")) return;
    window = m_skin->GetSceneWindowHwnd(m_host->GetSceneIndex(UniMatrix::samplePoolScene));
    found = true;
  });
  return found;
}

// Without a skin engine all four outputs keep the caller's values, and both callers pass zeros.
void zv_Vandrel::ElementRectangle(int32_t elementIndex, int32_t leftOffset, int32_t& left,
                                  int32_t& top, int32_t& width, int32_t& height) {
  Step([&] {
    if (Have(m_skin, "skin engine") &&
        __builtin_add_overflow(m_skin->GetElemetLeft(elementIndex), leftOffset, &left)) {
      left = 0;
      Report("element left edge out of range");
    }
  });
  Step([&] {
    if (Have(m_skin, "skin engine")) top = m_skin->GetElemetTop(elementIndex);
  });
  Step([&] {
    if (Have(m_skin, "skin engine")) width = m_skin->GetElemetWidth(elementIndex);
  });
  Step([&] {
    if (Have(m_skin, "skin engine")) height = m_skin->GetElemetHeight(elementIndex);
  });
}

// ---------------------------------------------------------------- start-up and flags

int32_t zv_Vandrel::R_DoVandrelInit() {
  using namespace UniMatrix;
  // Fourteen flags are zeroed on every start. The three arranger mouse flags and the two context
  // menu flags are not in the list and keep their values.
  for (int32_t* flag : {&dragFlag, &dropFlag, &bassClipFlag, &hyperClipFlag, &grooveClipFlag,
                        &newBarFlag, &newTrackFlag, &scrollXFlag, &scrollYFlag, &archiveReleaseFlag,
                        &archiveCloseFlag, &archivePreviewFlag, &quickTippFlag, &shownNumberFlag}) {
    *flag = 0;
  }

  // The arranger display is created at the track window's rectangle; the
  // engine takes a left edge above 2000 as the edge less 2000.
  int32_t trackWindow = 0;
  Step([&] {
    // Without a host the track window index stays 0.
    if (Have(m_host, "host")) trackWindow = m_host->TrackWindowIndex();
  });
  int32_t left = 0, top = 0, width = 0, height = 0;
  // A track window at 10 gives the engine 2010, and a skin answer of 0 gives 2000. With no skin
  // engine the edge stays 0.
  ElementRectangle(trackWindow, 2000, left, top, width, height);

  Step([&] {
    if (!Have(m_skin, "skin engine")) return;
    std::string word = m_skin->GetGrafikStr();
    // "grafikk/" becomes "grafikk\", so words ending in a forward slash still match the table.
    if (!word.empty() && word.back() == '/') word.back() = '\\';
    for (const TierFile& tier : kTierFiles) {
      if (EqualsText(word, tier.word)) {
        // A word no row matches leaves the member as it was rather than clearing it, and so does a
        // missing skin engine.
        arrangerConstantsFile = tier.file;
        break;
      }
    }
  });
  // The prefix goes onto the member's current value on every start, e.g. "ArrangerConstants_e.txt"
  // becomes "ArrangerConstants\ArrangerConstants_e.txt". R_CreateArchiveView later reads the last
  // six characters.
  arrangerConstantsFile = "ArrangerConstants\\" + arrangerConstantsFile;
  Trace(arrangerConstantsFile, true, true, true);

  std::string modulesFolder;
  // An appPath of "/app/Prog/Main/" gives "/app/Prog/Main/Modules".
  Step([&] { modulesFolder = SharedToolBox2().AddPaths(appPath, "Modules"); });
  std::string startMix;
  // Always reaches the engine even though audioPI is still false. After an empty start mix and the
  // measured rectangle, the tempo goes as beats per second, e.g. 140 / 60 = 2.333....
  const auto status = Always(&VandrelRoutines::DoVandrelInit, modulesFolder, arrangerConstantsFile,
                             startMix, left, top, width, height, bpmBase / 60.0, 48, 1, 1, 1);
  // Set whatever the outcome; engineStartResult records which outcome it was.
  audioPI = true;
  // Checked in this order: first a library that cannot be loaded, then a routine it lacks (an
  // empty answer), then the engine's status, where 0 is Ready and anything else Failed.
  if (m_library.Library().Missing()) {
    engineStartResult = EngineStart::LibraryMissing;
  } else if (!status) {
    engineStartResult = EngineStart::RoutineMissing;
  } else {
    engineStartResult = *status == 0 ? EngineStart::Ready : EngineStart::Failed;
  }
  // The result is 0 even on failure, so callers must read engineStartResult.
  return 0;
}

int32_t zv_Vandrel::R_DoVandrelCleanUp() {
  Engine(&VandrelRoutines::DoVandrelCleanUp);
  // Cleared after the engine's clean-up call.
  animatorMade = false;
  // The full-screen key window goes while the window layer is still there,
  // not when the process ends.
  Step([&] { m_receiver.Unload(); });
  return 0;
}

int32_t zv_Vandrel::R_SetPathForBlockType(std::string& path, int32_t blockIndex) {
  // Unguarded, so folders reach the engine before the start.
  Always(&VandrelRoutines::SetPathForBlockType, path, blockIndex);
  // A missing library is recorded only while no start has happened, so this never overwrites a
  // start's own result.
  if (m_library.Library().Missing() && engineStartResult == EngineStart::NotStarted) {
    engineStartResult = EngineStart::LibraryMissing;
  }
  return 0;
}

void zv_Vandrel::R_SetShownNumberFlag() {
  // The engine gets the address of the program's global, not its value; each flag registration
  // below works the same way.
  Engine(&VandrelRoutines::SetShownNumberFlag, &UniMatrix::shownNumberFlag);
}

void zv_Vandrel::R_SetQuickTippFlag() {
  Engine(&VandrelRoutines::SetQuickTippFlag, &UniMatrix::quickTippFlag);
}

int32_t zv_Vandrel::R_SetSceneClipFlags() {
  Engine(&VandrelRoutines::SetSceneClipFlags, &UniMatrix::hyperClipFlag, &UniMatrix::bassClipFlag,
         &UniMatrix::grooveClipFlag);
  return 0;
}

int32_t zv_Vandrel::R_SetDragAndDropFlags() {
  Engine(&VandrelRoutines::SetDragAndDropFlags, &UniMatrix::dragFlag, &UniMatrix::dropFlag);
  return 0;
}

int32_t zv_Vandrel::R_SetContexMenuFlags() {
  Engine(&VandrelRoutines::SetContexMenuFlags, &UniMatrix::clipVolumeFlag,
         &UniMatrix::archiveMenuFlag);
  return 0;
}

int32_t zv_Vandrel::R_SetPositionFlags() {
  Engine(&VandrelRoutines::SetPositionFlags, &UniMatrix::newBarFlag, &UniMatrix::newTrackFlag);
  return 0;
}

int32_t zv_Vandrel::R_SetScrollFlags() {
  Engine(&VandrelRoutines::SetScrollFlags, &UniMatrix::scrollXFlag, &UniMatrix::scrollYFlag);
  return 0;
}

int32_t zv_Vandrel::R_SetArchiveMouseFlags() {
  Engine(&VandrelRoutines::SetArchiveMouseFlags, &UniMatrix::archiveReleaseFlag,
         &UniMatrix::archiveCloseFlag, &UniMatrix::archivePreviewFlag);
  return 0;
}

int32_t zv_Vandrel::R_SetArrangerMouseFlags() {
  Engine(&VandrelRoutines::SetArrangerMouseFlags, &UniMatrix::arrangerClickFlag,
         &UniMatrix::arrangerCloseFlag, &UniMatrix::arrangerSpareFlag);
  return 0;
}

// ---------------------------------------------------------------- display and view

void zv_Vandrel::R_ShowScene(std::string& scenename) {
  Engine(&VandrelRoutines::ShowScene, scenename);
}

void zv_Vandrel::R_FirstTrackShouldBe(int32_t tType) {
  Engine(&VandrelRoutines::FirstTrackShouldBe, tType);
}

void zv_Vandrel::R_SetTrackOrderMode(int32_t tMode) {
  Engine(&VandrelRoutines::SetTrackOrderMode, tMode);
}

int32_t zv_Vandrel::R_UpdateDisplayWindows() {
  Engine(&VandrelRoutines::UpdateDisplayWindows);
  return 0;
}

int32_t zv_Vandrel::R_SendProxyCommand(std::string& command, int32_t value) {
  // The integer goes out as a double, e.g. 3 as 3.0.
  Engine(&VandrelRoutines::SendProxyCommand, command, static_cast<double>(value));
  return 0;
}

int32_t zv_Vandrel::R_SendProxyCommand(const std::string& command, int32_t value) {
  // Before the start this returns 0 without copying. The copy is needed because the other overload
  // takes a non-const reference.
  if (!audioPI) return 0;
  std::string text = command;
  return R_SendProxyCommand(text, value);
}

int32_t zv_Vandrel::R_MoveArranger(int32_t x, int32_t y, int32_t w, int32_t h) {
  Engine(&VandrelRoutines::MoveArranger, x, y, w, h);
  return 0;
}

int32_t zv_Vandrel::R_SetArrangerParent(int32_t parenthwnd, int32_t isChild) {
  Engine(&VandrelRoutines::SetArrangerParent, parenthwnd, isChild);
  return 0;
}

int32_t zv_Vandrel::R_SetBackground(std::string& path, int32_t window, double xRepeat,
                                    double yRepeat) {
  Engine(&VandrelRoutines::SetBackground, path, window, xRepeat, yRepeat);
  return 0;
}

int32_t zv_Vandrel::R_SetDisplayYPos(double pos, double max) {
  // A zero maximum sends 0 instead of dividing; e.g. 50 of 200 sends 0.25.
  const double fraction = max != 0.0 ? pos / max : 0.0;
  Trace("SetDisplayYPos: " + NumberText(fraction), true, false, true);
  Engine(&VandrelRoutines::SetDisplayYPos, fraction);
  return 0;
}

int32_t zv_Vandrel::R_SetDisplayXPos(double pos) {
  Engine(&VandrelRoutines::SetDisplayXPos, pos);
  return 0;
}

int32_t zv_Vandrel::R_SeekToBar(double bar) {
  int32_t rounded = 0;
  // A bar that does not round into 32 bits is reported and nothing is sent. Otherwise the engine
  // gets the rounded bar back as a double.
  if (!RoundToInt32(bar, rounded)) {
    Report("SeekToBar: no such bar");
    return 0;
  }
  Engine(&VandrelRoutines::SeekToBar, static_cast<double>(rounded));
  Trace("SeekToBar: " + std::to_string(rounded), true, false, true);
  return 0;
}

int32_t zv_Vandrel::R_SeekToTrack(int32_t track) {
  Engine(&VandrelRoutines::SeekToTrack, track);
  return 0;
}

int32_t zv_Vandrel::R_SetRawClipName(std::string& filepath) {
  Engine(&VandrelRoutines::SetRawClipName, filepath);
  return 0;
}

int32_t zv_Vandrel::R_SetMatrixDefaultColor(int32_t matrix, int32_t color) {
  Engine(&VandrelRoutines::SetMatrixDefaultColor, matrix, color);
  return 0;
}

// ---------------------------------------------------------------- values of the engine flags

void zv_Vandrel::R_GetQuickTippInfo(int32_t& mausx, int32_t& mausy, std::string& textkonstante) {
  // TextAnswer gives the engine the caller's text length and writes the answer back into that
  // text; the two positions are written in place.
  Engine(&VandrelRoutines::GetQuickTippInfo, &mausx, &mausy, TextAnswer{textkonstante});
}

double zv_Vandrel::R_NumberToBeShown() {
  double number = 0.0;
  // The number stays 0.0 when no call is made.
  Engine(&VandrelRoutines::NumberToBeShowm, &number);
  return number;
}

int32_t zv_Vandrel::R_GetNewPositions(int32_t& newBar, int32_t& newTrack) {
  Engine(&VandrelRoutines::GetNewPositions, &newBar, &newTrack);
  return 0;
}

int32_t zv_Vandrel::R_GetNewScrollPos(float& newX, float& newY) {
  Engine(&VandrelRoutines::GetNewScrollPos, &newX, &newY);
  return 0;
}

// ---------------------------------------------------------------- transport, position and master

int32_t zv_Vandrel::R_MainPlay(int32_t play) {
  Trace("MainPlay: " + std::to_string(play), true, true, true);
  Engine(&VandrelRoutines::MainPlay, play);
  return 0;
}

int32_t zv_Vandrel::R_ToggleMainLoop(int32_t use, int32_t startLoop, int32_t endLoop) {
  // The loop bounds go out as doubles.
  Engine(&VandrelRoutines::AudioMainLoop, use, static_cast<double>(startLoop),
         static_cast<double>(endLoop));
  return 0;
}

void zv_Vandrel::R_SetPlaybackType(int32_t playType) {
  Engine(&VandrelRoutines::SetPlaybackType, playType);
}

void zv_Vandrel::R_SetCountInWave(std::string& fpath) {
  Engine(&VandrelRoutines::SetCountInWave, fpath);
}

void zv_Vandrel::R_GetCountInPlayPos(double& countPos) {
  Engine(&VandrelRoutines::GetCountInPlayPos, &countPos);
}

int32_t zv_Vandrel::R_SetMetronomeWave(std::string& filePpath) {
  Engine(&VandrelRoutines::SetMetronomeWave, filePpath);
  return 0;
}

int32_t zv_Vandrel::R_AudioUseMetronome(int32_t onOff) {
  Engine(&VandrelRoutines::AudioUseMetronome, onOff);
  return 0;
}

int32_t zv_Vandrel::R_GetPlayPos(double& pos) {
  Engine(&VandrelRoutines::GetPlayPos, &pos);
  return 0;
}

int32_t zv_Vandrel::R_GetOfflinePlayPos(double& pos) {
  Engine(&VandrelRoutines::GetOfflinePlayPos, &pos);
  return 0;
}

int32_t zv_Vandrel::R_AudioSeekToBar(double bar, bool upDate) {
  // The engine seeks to the same bar here and again after the display is updated.
  Engine(&VandrelRoutines::AudioSeekToBar, bar);
  Step([&] {
    // Shows UniMatrix::currentBar, not the bar that was asked for.
    if (Have(m_host, "host")) m_host->ShowPlayTime(static_cast<double>(UniMatrix::currentBar));
  });
  std::string barText;
  Step([&] {
    // The text is barWord, a space and currentBar, e.g. bar 12 ends in " 12". It is stored as
    // display text 1 and then set on the bar display element.
    barText = UniMatrix::barWord + " " + std::to_string(UniMatrix::currentBar);
    UniMatrix::displayTexts[1].taktText = barText;
  });
  int32_t barDisplay = 0;
  Step([&] {
    // Without a host the element index stays 0.
    if (Have(m_host, "host")) barDisplay = m_host->BarDisplayIndex();
  });
  Step([&] {
    if (Have(m_skin, "skin engine")) m_skin->SetText(barDisplay, barText, "", "");
  });
  Step([&] {
    if (Have(m_skin, "skin engine")) m_skin->RefreshElement(barDisplay);
  });
  Engine(&VandrelRoutines::AudioSeekToBar, bar);
  Trace("AudioSeekToBar: " + NumberText(bar), true, false, true);
  return 0;
}

int32_t zv_Vandrel::R_SetMainMixPos(double pos, bool upDate) { return 0; }

// Gives 0.0 when no call is made.
double zv_Vandrel::R_GetMixLength() { return Engine(&VandrelRoutines::GetMixLength).value_or(0.0); }

int32_t zv_Vandrel::R_SetMasterVolume(double vol) {
  Engine(&VandrelRoutines::SetMasterVolume, vol);
  return 0;
}

int32_t zv_Vandrel::R_GetMasterVolume(double& left, double& right) {
  Engine(&VandrelRoutines::GetMasterVolume, &left, &right);
  return 0;
}

int32_t zv_Vandrel::R_SetMasterPitch(double pitch) {
  Engine(&VandrelRoutines::SetMasterPitch, pitch);
  return 0;
}

double zv_Vandrel::R_GetEditorVolume() {
  double left = 0.0, right = 0.0;
  // Gives 0.0 when no call is made. Otherwise it is the mean of the two channels times 10, e.g.
  // 0.4 and 0.6 give 5.0.
  if (!Engine(&VandrelRoutines::GetEditorVolume, &left, &right)) return 0.0;
  return (left + right) * 10.0 / 2.0;
}

// ---------------------------------------------------------------- archive view

int32_t zv_Vandrel::R_CreateArchiveView() {
  int32_t parent = 0;
  // With no sample pool window the parent stays 0.
  SamplePoolWindow(parent);
  int32_t sampleWindow = 0;
  Step([&] {
    if (Have(m_host, "host")) sampleWindow = m_host->SampleWindowIndex();
  });
  int32_t left = 0, top = 0, width = 0, height = 0;
  // No 2000 offset here, unlike the arranger at start-up.
  ElementRectangle(sampleWindow, 0, left, top, width, height);
  // The last six characters of the start's file carry the tier, e.g. "_e.txt" gives
  // "ArrangerConstants\ArchiveConstants_e.txt".
  std::string constantsFile =
      "ArrangerConstants\\ArchiveConstants" + Right(arrangerConstantsFile, 6);
  Trace(constantsFile, true, true, true);
  Engine(&VandrelRoutines::CreateArchiveView, constantsFile, left, top, width, height, parent, 1);
  Engine(&VandrelRoutines::CreateArchiveTrack);
  std::string name = "Sample1", path;
  // The view gets one track and a clip named "Sample1" with an empty path and a length of 4.
  Engine(&VandrelRoutines::CreateArchiveClip, 1, 0, name, path, 0.0f, 4.0, 4, 1, 0, 0, 0, 0, -1);
  return 0;
}

int32_t zv_Vandrel::R_CreateArchiveTrack() {
  Engine(&VandrelRoutines::CreateArchiveTrack);
  return 0;
}

int32_t zv_Vandrel::R_ArchiveSeekToTrak(int32_t trackNo) {
  Trace("ArchiveSeekToTrak: " + std::to_string(trackNo), false, false, true);
  Engine(&VandrelRoutines::ArchiveSeekToTrak, trackNo);
  return 0;
}

int32_t zv_Vandrel::R_CreateArchiveClip(int32_t sItem, int32_t sTyp, int32_t& barsInPool,
                                        float sOffset) {
  // Everything the clip needs is read first: a slot that cannot be read, or
  // the right channel of a stereo block-file sample that cannot, leaves the
  // caller's variable, the right-channel members and the view as they were.
  SampleRecord* slot = nullptr;
  int32_t rightOffset = 0, rightSize = 0;
  bool readable = false;
  Step([&] {
    if (!Have(m_host, "host")) return;
    slot = m_host->RowSlot(sItem);
    if (slot == nullptr) return;
    // Block-file samples (type 3) need their catalogue record. A stereo one also needs the next
    // record for its right channel, and an index whose successor would overflow counts as
    // unreadable.
    if (sTyp == 3) {
      const SampleRecord* record = m_host->CatalogueRecord(slot->index);
      if (record == nullptr) return;
      if (record->stereo == 1) {
        int32_t nextIndex = 0;
        if (__builtin_add_overflow(slot->index, 1, &nextIndex)) return;
        const SampleRecord* right = m_host->CatalogueRecord(nextIndex);
        if (right == nullptr) return;
        rightOffset = right->pxdOffset;
        rightSize = right->pxdLength;
      }
    }
    readable = true;
  });
  if (!readable) {
    Report("CreateArchiveClip: no such sample");
    return 0;
  }

  // -1 asks for the slot's clip length rounded to whole bars. A length that does not round is
  // reported, and -1 is sent as it stands.
  if (barsInPool == -1 && !RoundToInt32(slot->clipLength, barsInPool))
    Report("CreateArchiveClip: no such length");
  // For example, window X 3.0 and offset 0.5 place the clip at 3.5, and group 1 gives colour 0.
  const float position = slot->windowX + sOffset;
  const int32_t colour = slot->group - 1;
  switch (sTyp) {
    case 3: {
      // Stored before the audioPI check, so the right channel is kept even when nothing is sent.
      rightChannelOffset = rightOffset;
      rightChannelSize = rightSize;
      if (!audioPI) break;
      // The block file is looked up with FindFile for each clip.
      std::string blockFile = SharedToolBox2().FindFile(UniMatrix::sampleBlockFile);
      Engine(&VandrelRoutines::CreateArchiveClip, 0, 0, slot->displayName, blockFile, position,
             static_cast<double>(slot->sampleLength), barsInPool, colour, slot->pxdOffset,
             slot->pxdLength, rightChannelOffset, rightChannelSize, 1);
      break;
    }
    case 4:
      // Wave samples send their own path, wave flag 1, zero offsets and -1.
      Engine(&VandrelRoutines::CreateArchiveClip, 1, 0, slot->displayName, slot->wavePath, position,
             static_cast<double>(slot->sampleLength), barsInPool, colour, 0, 0, 0, 0, -1);
      break;
    case 5: {
      // 3D objects (groups 28 to 32) and backgrounds (25 to 27), by the group
      // the pool shows.
      int32_t group = 0;
      Step([&] { group = m_host->ShownSampleGroup(); });
      // For example, group 30 gives 1, group 26 gives -1, and group 24 makes no clip.
      const int32_t kind = group >= 28 && group <= 32 ? 1 : group >= 25 && group <= 27 ? -1 : 0;
      if (kind != 0) {
        // The length is 8.0 with 8 bars, whatever the slot holds, and the kind takes the place
        // where block clips carry their left offset.
        Engine(&VandrelRoutines::CreateArchiveClip, 0, 1, slot->displayName, slot->sourcePath,
               position, 8.0, 8, colour, kind, 0, 0, 0, -1);
      }
      break;
    }
    case 6:
      // Type 6 sends the source path with the slot's length and no block offsets.
      Engine(&VandrelRoutines::CreateArchiveClip, 0, 0, slot->displayName, slot->sourcePath,
             position, static_cast<double>(slot->sampleLength), barsInPool, colour, 0, 0, 0, 0, -1);
      break;
    // Other types read the slot but send nothing.
    default:
      break;
  }
  return 0;
}

int32_t zv_Vandrel::R_ClearArchive() {
  Engine(&VandrelRoutines::ClearArchive);
  return 0;
}

int32_t zv_Vandrel::R_GetArchiveSampleName(std::string& sampleName) {
  Engine(&VandrelRoutines::GetArchiveSampleName, TextAnswer{sampleName});
  return 0;
}

int32_t zv_Vandrel::R_GetArchiveSelectedWave(std::string& name) {
  Engine(&VandrelRoutines::GetArchiveSelectedWave, TextAnswer{name});
  return 0;
}

int32_t zv_Vandrel::R_SetArchiveParent(int32_t parenthwnd, int32_t isChild) {
  if (parenthwnd == -1) {
    int32_t window = 0;
    // -1 asks for the sample pool's window; if that cannot be found, the previous parent stays.
    if (SamplePoolWindow(window)) archiveParent = window;
  } else {
    archiveParent = parenthwnd;
  }
  Engine(&VandrelRoutines::SetArchiveParent, archiveParent, isChild);
  return 0;
}

// ---------------------------------------------------------------- document, undo and mix

int32_t zv_Vandrel::R_ClearUndoStack() {
  Engine(&VandrelRoutines::ClearUndoStack);
  return 0;
}

// Gives 0 when no call is made.
int32_t zv_Vandrel::R_MainCanUndo() { return Engine(&VandrelRoutines::MainCanUndo).value_or(0); }

int32_t zv_Vandrel::R_MainBeginUndo() {
  Engine(&VandrelRoutines::MainBeginUndo);
  return 0;
}

int32_t zv_Vandrel::R_MainUndo() {
  Engine(&VandrelRoutines::MainUndo);
  return 0;
}

int32_t zv_Vandrel::R_MainRedo() {
  Engine(&VandrelRoutines::MainRedo);
  return 0;
}

int32_t zv_Vandrel::R_ClearAll() {
  Engine(&VandrelRoutines::ClearAll);
  return 0;
}

int32_t zv_Vandrel::R_ClearAudio() {
  Engine(&VandrelRoutines::ClearAudio);
  return 0;
}

int32_t zv_Vandrel::R_SaveMix(std::string& mixName, int32_t createNew) {
  // Gives -1 when no call is made, so the caller sees a failure rather than success.
  return Engine(&VandrelRoutines::SaveMix, mixName, createNew).value_or(-1);
}

int32_t zv_Vandrel::R_LoadMix(std::string& mixName) {
  return Engine(&VandrelRoutines::LoadMix, mixName).value_or(-1);
}

int32_t zv_Vandrel::R_ReplacePath(std::string& oldPath, std::string& newPath) {
  Engine(&VandrelRoutines::ReplacePath, oldPath, newPath);
  return 0;
}

int32_t zv_Vandrel::R_ReplacePathForText(std::string& text, std::string& newPath) {
  Engine(&VandrelRoutines::ReplacePathForText, text, newPath);
  return 0;
}

int32_t zv_Vandrel::R_ReplaceText(std::string& oldText, std::string& newText) {
  Engine(&VandrelRoutines::ReplaceText, oldText, newText);
  return 0;
}

int32_t zv_Vandrel::R_DeleteSound(std::string& name) {
  Engine(&VandrelRoutines::DeleteSound, name);
  return 0;
}

int32_t zv_Vandrel::R_GetImportSample(std::string& path) {
  Engine(&VandrelRoutines::GetImportSample, TextAnswer{path});
  return 0;
}

int32_t zv_Vandrel::R_GetExplorerFile(std::string& fileName) {
  Engine(&VandrelRoutines::GetExplorerFile, TextAnswer{fileName});
  return 0;
}

// ---------------------------------------------------------------- clips

int32_t zv_Vandrel::R_CopyClips() {
  Engine(&VandrelRoutines::CopyClips);
  return 0;
}

int32_t zv_Vandrel::R_CutClips() {
  Engine(&VandrelRoutines::CutClips);
  return 0;
}

int32_t zv_Vandrel::R_PasteClips(double pos) {
  Engine(&VandrelRoutines::PasteClips, pos);
  return 0;
}

int32_t zv_Vandrel::R_DeleteClips() {
  Engine(&VandrelRoutines::DeleteClips);
  return 0;
}

int32_t zv_Vandrel::R_ArrangerCreateNewClip(int32_t track, float pos, int32_t length,
                                            std::string& sampleName, std::string& filepath,
                                            int32_t isWave, int32_t color, int32_t pxdOffsetLeft,
                                            int32_t pxdLengthLeft, int32_t pxdOffsetRight,
                                            int32_t pxdLengthRight, int32_t blockIndex) {
  // The length goes out as a double, and the last argument is -1.
  Engine(&VandrelRoutines::ArrangerCreateNewClip, track, pos, static_cast<double>(length),
         sampleName, filepath, isWave, color, pxdOffsetLeft, pxdLengthLeft, pxdOffsetRight,
         pxdLengthRight, -1);
  return 0;
}

int32_t zv_Vandrel::R_ArrangerCreateNewClipAt(int32_t x, int32_t y, int32_t length,
                                              std::string& sampleName, std::string& filepath,
                                              int32_t isWave, int32_t color, int32_t pxdOffsetLeft,
                                              int32_t pxdLengthLeft, int32_t pxdOffsetRight,
                                              int32_t pxdLengthRight, int32_t blockIndex) {
  Engine(&VandrelRoutines::ArrangerCreateNewClipAt, x, y, static_cast<double>(length), sampleName,
         filepath, isWave, color, pxdOffsetLeft, pxdLengthLeft, pxdOffsetRight, pxdLengthRight, -1);
  return 0;
}

int32_t zv_Vandrel::R_SetClickedClipVolume(double volume) {
  Engine(&VandrelRoutines::SetClickedClipVolume, volume);
  return 0;
}

double zv_Vandrel::R_GetClickedClipVolume() {
  return Engine(&VandrelRoutines::GetClickedClipVolume).value_or(0.0);
}

// ---------------------------------------------------------------- export

int32_t zv_Vandrel::R_ExportAudioMix(std::string& fileName) {
  // Gives -1 when no call is made.
  return Engine(&VandrelRoutines::ExportAudioMix, fileName).value_or(-1);
}

int32_t zv_Vandrel::R_CancelExport() { return Engine(&VandrelRoutines::CancelExport).value_or(-1); }

int32_t zv_Vandrel::R_CompressedAudioExport(std::string& fileName, std::string& compressorName) {
  return Engine(&VandrelRoutines::CompressedAudioExport, fileName, compressorName).value_or(-1);
}

int32_t zv_Vandrel::R_ExportInterleaved(std::string& fileName, std::string& initialAviFile) {
  return Engine(&VandrelRoutines::ExportInterleaved, fileName, initialAviFile).value_or(-1);
}

int32_t zv_Vandrel::R_ShowFilterPropertyPage(int32_t handleParent, int32_t category,
                                             std::string& compressorName) {
  Engine(&VandrelRoutines::ShowFilterPropertyPage, handleParent, category, compressorName);
  return 0;
}

int32_t zv_Vandrel::R_DoLive3DExport(std::string& fileName, double start, double endP,
                                     int32_t& width, int32_t& height, int32_t& fps,
                                     std::string& codec) {
  Step([&] {
    // An empty codec takes the host's video compressor, and "none", in any case, then means no
    // codec.
    if (codec.empty() && Have(m_host, "host")) codec = m_host->VideoCompressor();
  });
  if (EqualsText(codec, "none")) codec.clear();
  // -1 asks for the stored 3D width, height or frame rate.
  if (width == -1) width = w3D;
  if (height == -1) height = h3D;
  if (fps == -1) fps = f3D;
  // The output file goes through WaitKill before the export.
  Step([&] { SharedToolBox2().WaitKill(fileName); });

  int32_t detached = 0;
  // The 3D window is re-parented to 0 for the export.
  R_Set3DParent(detached, 1);
  int32_t x = 0, y = 0;
  Step([&] {
    // The window goes to the screen's far edge, e.g. 1920 - 640 = 1280. A difference past int32
    // gives 0.
    if (Have(m_host, "host") && !Difference(UniMatrix::screenWidth, m_host->VideoWidth(), x)) x = 0;
  });
  Step([&] {
    if (Have(m_host, "host") && !Difference(UniMatrix::screenHeight, m_host->VideoHeight(), y))
      y = 0;
  });
  R_Move3DWindow(x, y, width, height);
  Step([&] {
    // Lowered only if a window with that title exists.
    if (auto* window =
            platform::win::Window::fromHandle(platform::win::findWindow("Zorvo Animator", ""))) {
      window->lower();
    }
  });

  // A video that was not made never passes for done.
  const auto answer =
      Engine(&VandrelRoutines::DoLive3DExport, width, height, fileName, -1.0, -1.0, fps, codec);

  // Afterwards, whatever the answer, the window is moved and re-parented with -1 in every value.
  int32_t keepX = -1, keepY = -1, keepWidth = -1, keepHeight = -1, animator = -1;
  R_Move3DWindow(keepX, keepY, keepWidth, keepHeight);
  R_Set3DParent(animator, 1);
  // 0 only for an engine answer of 0; any other answer, or no call at all, gives 1.
  return answer && *answer == 0 ? 0 : 1;
}

int32_t zv_Vandrel::R_ExportClip(std::string& fileName, int32_t track, double pos) {
  return Engine(&VandrelRoutines::ExportClip, fileName, track, pos).value_or(-1);
}

int32_t zv_Vandrel::R_GrooveExportClip(std::string& filepath) {
  return Engine(&VandrelRoutines::GrooveExportClip, filepath).value_or(-1);
}

int32_t zv_Vandrel::R_HyperExportClip(std::string& filepath) {
  return Engine(&VandrelRoutines::HyperExportClip, filepath).value_or(-1);
}

int32_t zv_Vandrel::R_BassExportClip(std::string& filepath) {
  return Engine(&VandrelRoutines::BassExportClip, filepath).value_or(-1);
}

int32_t zv_Vandrel::R_GrooveRecordPads(int32_t onOff) {
  // The engine routine called is RecordPads.
  Engine(&VandrelRoutines::RecordPads, onOff);
  return 0;
}

// ---------------------------------------------------------------- tracks

void zv_Vandrel::R_SetTrackScale(int32_t tNo, double tScale) {
  Engine(&VandrelRoutines::SetTrackScale, tNo, tScale);
}

int32_t zv_Vandrel::R_SetTrackVol(int32_t track, double volume) {
  Engine(&VandrelRoutines::SetTrackVol, track, volume);
  return 0;
}

int32_t zv_Vandrel::R_SetTrackPan(int32_t track, double panorama) {
  Engine(&VandrelRoutines::SetTrackPan, track, panorama);
  return 0;
}

int32_t zv_Vandrel::R_SetTrackChorus(int32_t track, double chorus) {
  Engine(&VandrelRoutines::SetTrackChorus, track, chorus);
  return 0;
}

int32_t zv_Vandrel::R_SetTrackReverb(int32_t track, double reverb) {
  Engine(&VandrelRoutines::SetTrackReverb, track, reverb);
  return 0;
}

int32_t zv_Vandrel::R_SetTrackEcho(int32_t track, double echo) {
  Engine(&VandrelRoutines::SetTrackEcho, track, echo);
  return 0;
}

double zv_Vandrel::R_GetTrackVol(int32_t track) {
  // Gives 0.0 when no call is made, as do the other track getters.
  return Engine(&VandrelRoutines::GetTrackVol, track).value_or(0.0);
}

double zv_Vandrel::R_GetTrackPan(int32_t track) {
  return Engine(&VandrelRoutines::GetTrackPan, track).value_or(0.0);
}

double zv_Vandrel::R_GetTrackChorus(int32_t track) {
  return Engine(&VandrelRoutines::GetTrackChorus, track).value_or(0.0);
}

double zv_Vandrel::R_GetTrackReverb(int32_t track) {
  return Engine(&VandrelRoutines::GetTrackReverb, track).value_or(0.0);
}

double zv_Vandrel::R_GetTrackEcho(int32_t track) {
  return Engine(&VandrelRoutines::GetTrackEcho, track).value_or(0.0);
}

int32_t zv_Vandrel::R_MuteTrack(int32_t track, int32_t mute) {
  Engine(&VandrelRoutines::MuteTrack, track, mute);
  return 0;
}

int32_t zv_Vandrel::R_SoloTrack(int32_t track, int32_t solo) {
  // The tests show this returning 0 without any call when the library lacks the routine.
  Engine(&VandrelRoutines::SoloTrack, track, solo);
  return 0;
}

}  // namespace korvan
