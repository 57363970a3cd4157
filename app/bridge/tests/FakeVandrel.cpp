// A stand-in for the engine facade: exports some of its routines under their
// real names, records every call as a line of text and answers what the test
// set. Texts are recorded as the bytes the routine received.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "facade/Exports.h"

namespace {

// Everything a test can set for one routine through FakeVandrel_Answer. Most answering routines
// return status; number and second go to double results and out-parameters; text goes to char
// buffers or written files. All are zero or empty when unset.
struct Answer {
  int32_t status = 0;
  double number = 0.0;
  double second = 0.0;
  std::string text;
};

// Lines of the recorded calls, in call order, kept in a function-local static so they exist at the
// first exported call; only FakeVandrel_Reset clears them.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Answers by routine name; a later FakeVandrel_Answer for the same name replaces the earlier one.
// The transparent std::less<> lets AnswerOf search with a string_view.
std::map<std::string, Answer, std::less<>>& Answers() {
  static std::map<std::string, Answer, std::less<>> answers;
  return answers;
}

// A routine's answer; the default one when the test set none. Allocates
// nothing, so that benchmarks count only the program's allocations.
const Answer& AnswerOf(const char* routine) {
  // The one answer shared by every routine the test left unset: status 0, both numbers 0.0, text
  // empty.
  static const Answer kDefault;
  // Looking up by string_view through the transparent comparator builds no std::string, which
  // keeps this call free of allocations.
  const auto it = Answers().find(std::string_view(routine));
  // The returned reference stays valid while other answers are added, as std::map does not move
  // its elements; clearing the map in FakeVandrel_Reset ends it.
  return it == Answers().end() ? kDefault : it->second;
}

// Plain to_chars gives the shortest text that reads back as the same double: 0.5 becomes "0.5",
// 120.0 becomes "120", 1e20 becomes "1e+20"; 32 bytes hold any such text.
std::string Text(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}
// The float is widened first, so the double nearest it is printed: 0.25f records as "0.25", while
// 0.1f records as "0.10000000149011612".
std::string Text(float value) { return Text(static_cast<double>(value)); }
std::string Text(int32_t value) { return std::to_string(value); }
// Quoting keeps a null pointer, recorded as null, apart from an empty text, recorded as two quote
// marks.
std::string Text(const char* value) {
  return value == nullptr ? "null" : "\"" + std::string(value) + "\"";
}
// The form of %p is the C library's own, so a test can compare these only against addresses it
// formats the same way.
std::string Text(const void* address) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", address);
  return buffer;
}
// Flag pointers handed over by the registrations are recorded by address, through the untyped
// overload.
std::string Text(int32_t* address) { return Text(static_cast<const void*>(address)); }

// Set by FakeVandrel_Record and set back to true by FakeVandrel_Reset; while false, routines still
// answer but no line is built or kept.
bool recording = true;

template <class... Args>
void Record(const char* routine, Args... args) {
  // Returning before any text is built keeps unrecorded calls free of allocations.
  if (!recording) return;
  std::string line = routine;
  line += "(";
  // The fold appends each argument through the Text overload for its type, with ", " before all
  // but the first: Record("MoveArranger", 1, 2, 30, 40) gives "MoveArranger(1, 2, 30, 40)", and a
  // call with no arguments gives "ClearAll()".
  bool first = true;
  ((line += (first ? "" : ", ") + Text(args), first = false), ...);
  line += ")";
  Calls().push_back(line);
}

// An answer text into the caller's buffer: at most size - 1 bytes and a NUL.
void Copy(const std::string& answer, char* buffer, int32_t size) {
  // A null buffer or a size below 1 gets nothing written, not even the NUL.
  if (buffer == nullptr || size < 1) return;
  // size - 1 leaves room for the NUL: answer "kick" into size 3 writes "ki" and a NUL; into size
  // 10 it writes all four letters and a NUL.
  const size_t n = std::min(answer.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, answer.data(), n);
  buffer[n] = '\0';
}

// For routines without arguments: the line is "Name()" and the result is the status the test set,
// 0 by default.
int32_t Recorded(const char* routine) {
  Record(routine);
  return AnswerOf(routine).status;
}

}  // namespace

extern "C" {

// ---- control of the fake
KORVAN_EXPORT void FakeVandrel_Reset() {
  // Recording is switched on again as well, so every test starts recording whatever an earlier one
  // switched off.
  recording = true;
  Calls().clear();
  // Clearing the answers also ends every reference AnswerOf handed out, and empties the
  // GetArchiveSelectedWave queue.
  Answers().clear();
}
// Calls are recorded unless switched off (benchmarks).
KORVAN_EXPORT void FakeVandrel_Record(int32_t on) { recording = on != 0; }
// The count of recorded lines, narrowed to int32_t for the C interface.
KORVAN_EXPORT int32_t FakeVandrel_CallCount() { return static_cast<int32_t>(Calls().size()); }
KORVAN_EXPORT const char* FakeVandrel_Call(int32_t index) {
  // at throws std::out_of_range for an index outside 0 to count - 1. The pointer belongs to the
  // stored line, and a later recorded call may grow the vector and move it, so the pointer holds
  // only until the next recorded call or reset.
  return Calls().at(static_cast<size_t>(index)).c_str();
}
KORVAN_EXPORT void FakeVandrel_Answer(const char* routine, int32_t status, double number,
                                      double second, const char* text) {
  // text must be a valid pointer, since a std::string is built from it; operator[] creates or
  // overwrites the routine's entry, so the last answer set wins.
  Answers()[routine] = Answer{status, number, second, text};
}

// ---- routines
KORVAN_EXPORT int32_t DoVandrelInit(const char* appFolder, const char* constantsFile,
                                    const char* startMix, int32_t x, int32_t y, int32_t width,
                                    int32_t height, double beatsPerSecond, int32_t newMixTracks,
                                    int32_t useHyper, int32_t useGroove, int32_t useBass) {
  // Each start parameter is recorded in order, beatsPerSecond through the double overload, so the
  // line shows the folders, geometry, tempo and generator switches exactly as passed.
  Record("DoVandrelInit", appFolder, constantsFile, startMix, x, y, width, height, beatsPerSecond,
         newMixTracks, useHyper, useGroove, useBass);
  // The start answers the status set for DoVandrelInit, so a test can make it fail.
  return AnswerOf("DoVandrelInit").status;
}
KORVAN_EXPORT int32_t DoVandrelCleanUp() {
  Record("DoVandrelCleanUp");
  return 0;
}
KORVAN_EXPORT int32_t SetEventPumpHook(VandrelEventPumpHook hook) {
  // Only presence is recorded, as "hook" or "none" in quotes, so lines compare equal whatever the
  // hook's address.
  Record("SetEventPumpHook", hook != nullptr ? "hook" : "none");
  return 0;
}
KORVAN_EXPORT int32_t MoveArranger(int32_t x, int32_t y, int32_t width, int32_t height) {
  Record("MoveArranger", x, y, width, height);
  return 0;
}
KORVAN_EXPORT int32_t SetArrangerParent(int32_t window, int32_t flag) {
  Record("SetArrangerParent", window, flag);
  return 0;
}
KORVAN_EXPORT int32_t SetMatrixDefaultColor(int32_t kind, int32_t colour) {
  Record("SetMatrixDefaultColor", kind, colour);
  return 0;
}
KORVAN_EXPORT int32_t SetRawClipName(const char* fileName) {
  Record("SetRawClipName", fileName);
  return 0;
}
KORVAN_EXPORT int32_t SetMetronomeWave(const char* path) {
  Record("SetMetronomeWave", path);
  return 0;
}
KORVAN_EXPORT int32_t SetCountInWave(const char* path) {
  Record("SetCountInWave", path);
  return 0;
}
KORVAN_EXPORT int32_t SetTuneAFile(const char* path) {
  Record("SetTuneAFile", path);
  return 0;
}
KORVAN_EXPORT int32_t ClearUndoStack() {
  Record("ClearUndoStack");
  return 0;
}
KORVAN_EXPORT int32_t SetBackground(const char* bitmap, int32_t archive, double repeatsX,
                                    double repeatsY) {
  Record("SetBackground", bitmap, archive, repeatsX, repeatsY);
  return 0;
}
KORVAN_EXPORT int32_t SetPathForBlockType(const char* folder, int32_t blockType) {
  Record("SetPathForBlockType", folder, blockType);
  return 0;
}
KORVAN_EXPORT int32_t SetMasterBeatRate(int32_t bpm) {
  Record("SetMasterBeatRate", bpm);
  // Unlike most setters here, this one answers the test's status, which reaches the program
  // unchanged through VandrelLibrary::SetMasterBeatRate.
  return AnswerOf("SetMasterBeatRate").status;
}
KORVAN_EXPORT int32_t GroovePadInMatrixToggle(int32_t pad, int32_t step, int32_t on) {
  Record("GroovePadInMatrixToggle", pad, step, on);
  return 0;
}
KORVAN_EXPORT int32_t GetMatrixClipName(int32_t kind, double position, char* name, int32_t size) {
  // The size is recorded, not the buffer's address. The clip name answered is the text cut to size
  // - 1; kind and position do not change it.
  Record("GetMatrixClipName", kind, position, size);
  Copy(AnswerOf("GetMatrixClipName").text, name, size);
  return 0;
}

// Flag registrations.
KORVAN_EXPORT int32_t SetScrollFlags(int32_t* xFlag, int32_t* yFlag) {
  // The flag registrations record each flag's address through %p; nothing is written through the
  // pointers.
  Record("SetScrollFlags", xFlag, yFlag);
  return 0;
}
KORVAN_EXPORT int32_t SetPositionFlags(int32_t* barFlag, int32_t* trackFlag) {
  Record("SetPositionFlags", barFlag, trackFlag);
  return 0;
}
KORVAN_EXPORT int32_t SetArrangerMouseFlags(int32_t* leftFlag, int32_t* rightFlag,
                                            int32_t* unused) {
  Record("SetArrangerMouseFlags", leftFlag, rightFlag, unused);
  return 0;
}
KORVAN_EXPORT int32_t SetArchiveMouseFlags(int32_t* leftFlag, int32_t* rightFlag,
                                           int32_t* previewFlag) {
  Record("SetArchiveMouseFlags", leftFlag, rightFlag, previewFlag);
  return 0;
}
KORVAN_EXPORT int32_t SetSceneClipFlags(int32_t* hyperFlag, int32_t* bassFlag,
                                        int32_t* grooveFlag) {
  Record("SetSceneClipFlags", hyperFlag, bassFlag, grooveFlag);
  return 0;
}
KORVAN_EXPORT int32_t SetDragAndDropFlags(int32_t* dragFlag, int32_t* dropFlag) {
  Record("SetDragAndDropFlags", dragFlag, dropFlag);
  return 0;
}
KORVAN_EXPORT int32_t SetContexMenuFlags(int32_t* clipFlag, int32_t* otherFlag) {
  Record("SetContexMenuFlags", clipFlag, otherFlag);
  return 0;
}
KORVAN_EXPORT int32_t SetQuickTippFlag(int32_t* flag) {
  Record("SetQuickTippFlag", flag);
  return 0;
}
KORVAN_EXPORT int32_t SetShownNumberFlag(int32_t* flag) {
  Record("SetShownNumberFlag", flag);
  return 0;
}

// Display, view and transport.
KORVAN_EXPORT int32_t GetQuickTippInfo(int32_t* x, int32_t* y, char* text, int32_t size) {
  // Only size is recorded. x and y get number and second cut toward zero, so 12.7 gives 12; both
  // pointers are written every time.
  Record("GetQuickTippInfo", size);
  const Answer& answer = AnswerOf("GetQuickTippInfo");
  *x = static_cast<int32_t>(answer.number);
  *y = static_cast<int32_t>(answer.second);
  Copy(answer.text, text, size);
  return 0;
}
KORVAN_EXPORT int32_t SendProxyCommand(const char* command, double value) {
  Record("SendProxyCommand", command, value);
  return 0;
}

KORVAN_EXPORT int32_t SetTrackOrderMode(int32_t mode) {
  Record("SetTrackOrderMode", mode);
  return 0;
}
KORVAN_EXPORT int32_t SetDisplayYPos(double position) {
  Record("SetDisplayYPos", position);
  return 0;
}
KORVAN_EXPORT int32_t SeekToBar(double bar) {
  Record("SeekToBar", bar);
  return 0;
}
KORVAN_EXPORT int32_t ShowScene(const char* name) {
  Record("ShowScene", name);
  return 0;
}
KORVAN_EXPORT int32_t FirstTrackShouldBe(int32_t type) {
  Record("FirstTrackShouldBe", type);
  return 0;
}
KORVAN_EXPORT int32_t SetPlaybackType(int32_t type) {
  Record("SetPlaybackType", type);
  return 0;
}
KORVAN_EXPORT int32_t MainPlay(int32_t play) {
  Record("MainPlay", play);
  return 0;
}
KORVAN_EXPORT int32_t GetPlayPos(double* position) {
  // position must point to a double; it receives the test's number, 0.0 by default.
  Record("GetPlayPos");
  *position = AnswerOf("GetPlayPos").number;
  return 0;
}
KORVAN_EXPORT int32_t GetCountInPlayPos(double* seconds) {
  Record("GetCountInPlayPos");
  *seconds = AnswerOf("GetCountInPlayPos").number;
  return 0;
}
KORVAN_EXPORT int32_t GetOfflinePlayPos(double* position) {
  Record("GetOfflinePlayPos");
  *position = AnswerOf("GetOfflinePlayPos").number;
  return 0;
}
// A double result: the test's number, not its status.
KORVAN_EXPORT double GetMixLength() {
  Record("GetMixLength");
  return AnswerOf("GetMixLength").number;
}
KORVAN_EXPORT int32_t GetNewPositions(int32_t* bar, int32_t* track) {
  Record("GetNewPositions");
  // bar comes from number and track from second, each cut toward zero.
  const Answer& answer = AnswerOf("GetNewPositions");
  *bar = static_cast<int32_t>(answer.number);
  *track = static_cast<int32_t>(answer.second);
  return 0;
}
KORVAN_EXPORT int32_t NumberToBeShowm(double* number) {
  Record("NumberToBeShowm");
  *number = AnswerOf("NumberToBeShowm").number;
  return 0;
}
KORVAN_EXPORT int32_t AudioSeekToBar(double bar) {
  Record("AudioSeekToBar", bar);
  return 0;
}
KORVAN_EXPORT int32_t AudioMainLoop(int32_t use, double start, double end) {
  Record("AudioMainLoop", use, start, end);
  return 0;
}
KORVAN_EXPORT int32_t SetMasterPitch(double factor) {
  Record("SetMasterPitch", factor);
  return 0;
}
KORVAN_EXPORT int32_t GetMasterVolume(double* left, double* right) {
  // left gets number and right gets second of the same answer, looked up once for each.
  Record("GetMasterVolume");
  *left = AnswerOf("GetMasterVolume").number;
  *right = AnswerOf("GetMasterVolume").second;
  return 0;
}
KORVAN_EXPORT int32_t SetClickedClipVolume(double volume) {
  Record("SetClickedClipVolume", volume);
  return 0;
}
KORVAN_EXPORT int32_t ClearAll() { return Recorded("ClearAll"); }
KORVAN_EXPORT int32_t GroovePlay(int32_t use) {
  Record("GroovePlay", use);
  return 0;
}
KORVAN_EXPORT int32_t HyperPlay(int32_t use) {
  Record("HyperPlay", use);
  return 0;
}
KORVAN_EXPORT int32_t BassPlay(int32_t use) {
  Record("BassPlay", use);
  return 0;
}
KORVAN_EXPORT int32_t GetEditorVolume(double* left, double* right) {
  Record("GetEditorVolume");
  *left = AnswerOf("GetEditorVolume").number;
  *right = AnswerOf("GetEditorVolume").second;
  return 0;
}

// Archive view.
KORVAN_EXPORT int32_t CreateArchiveView(const char* constantsFile, int32_t x, int32_t y,
                                        int32_t width, int32_t height, int32_t parent,
                                        int32_t flag) {
  Record("CreateArchiveView", constantsFile, x, y, width, height, parent, flag);
  return 0;
}
KORVAN_EXPORT int32_t CreateArchiveTrack() {
  Record("CreateArchiveTrack");
  return 0;
}
KORVAN_EXPORT int32_t CreateArchiveClip(int32_t isWave, int32_t is3D, const char* name,
                                        const char* path, float position, double length,
                                        int32_t bars, int32_t colour, int32_t leftOffset,
                                        int32_t leftSize, int32_t rightOffset, int32_t rightSize,
                                        int32_t blockType) {
  // position is a float and goes through the float overload, so a value such as 1.1f records with
  // the float's rounding shown in full.
  Record("CreateArchiveClip", isWave, is3D, name, path, position, length, bars, colour, leftOffset,
         leftSize, rightOffset, rightSize, blockType);
  return 0;
}
KORVAN_EXPORT int32_t SetArchiveParent(int32_t window, int32_t isChild) {
  Record("SetArchiveParent", window, isChild);
  return 0;
}
KORVAN_EXPORT int32_t GetArchiveSampleName(char* name, int32_t size) {
  // Answers the test's text, cut to size - 1, whatever is selected.
  Record("GetArchiveSampleName", size);
  Copy(AnswerOf("GetArchiveSampleName").text, name, size);
  return 0;
}

KORVAN_EXPORT int32_t ArchiveSeekToTrak(int32_t track) {
  Record("ArchiveSeekToTrak", track);
  return 0;
}
// The selected archive samples, joined by "|" in the answer text: each call
// takes the first of them; none left gives the empty name.
KORVAN_EXPORT int32_t GetArchiveSelectedWave(char* name, int32_t size) {
  // Unlike AnswerOf, operator[] here creates the entry when the test set none, so an unset queue
  // answers the empty name every time.
  Record("GetArchiveSelectedWave", size);
  std::string& queue = Answers()["GetArchiveSelectedWave"].text;
  const size_t bar = queue.find('|');
  Copy(queue.substr(0, bar), name, size);
  // Erases up to and including the first bar, or everything when no bar is left: "a.wav|b.wav"
  // answers "a.wav", then "b.wav", then "" from then on.
  queue.erase(0, bar == std::string::npos ? queue.size() : bar + 1);
  return 0;
}

KORVAN_EXPORT double GetClickedClipVolume() {
  Record("GetClickedClipVolume");
  return AnswerOf("GetClickedClipVolume").number;
}

// Document, clips and export.
KORVAN_EXPORT int32_t MainCanUndo() { return Recorded("MainCanUndo"); }
// Routines without arguments: recorded, answering their status.
KORVAN_EXPORT int32_t MainUndo() { return Recorded("MainUndo"); }
KORVAN_EXPORT int32_t MainRedo() { return Recorded("MainRedo"); }
KORVAN_EXPORT int32_t CopyClips() { return Recorded("CopyClips"); }
KORVAN_EXPORT int32_t CutClips() { return Recorded("CutClips"); }
KORVAN_EXPORT int32_t DeleteClips() { return Recorded("DeleteClips"); }
KORVAN_EXPORT int32_t UpdateDisplayWindows() { return Recorded("UpdateDisplayWindows"); }
// PasteClips records the position and, like the document routines, answers its own status.
KORVAN_EXPORT int32_t PasteClips(double position) {
  Record("PasteClips", position);
  return AnswerOf("PasteClips").status;
}
KORVAN_EXPORT int32_t SaveMix(const char* path, int32_t flag) {
  Record("SaveMix", path, flag);
  return AnswerOf("SaveMix").status;
}
KORVAN_EXPORT int32_t LoadMix(const char* path) {
  Record("LoadMix", path);
  return AnswerOf("LoadMix").status;
}
KORVAN_EXPORT int32_t ReplacePath(const char* oldPath, const char* newPath) {
  Record("ReplacePath", oldPath, newPath);
  return 0;
}
KORVAN_EXPORT int32_t ArrangerCreateNewClip(int32_t track, float position, double length,
                                            const char* name, const char* path, int32_t isWave,
                                            int32_t colour, int32_t leftOffset, int32_t leftSize,
                                            int32_t rightOffset, int32_t rightSize,
                                            int32_t blockType) {
  Record("ArrangerCreateNewClip", track, position, length, name, path, isWave, colour, leftOffset,
         leftSize, rightOffset, rightSize, blockType);
  return 0;
}
KORVAN_EXPORT int32_t ArrangerCreateNewClipAt(int32_t x, int32_t y, double length, const char* name,
                                              const char* path, int32_t isWave, int32_t colour,
                                              int32_t leftOffset, int32_t leftSize,
                                              int32_t rightOffset, int32_t rightSize,
                                              int32_t blockIndex) {
  Record("ArrangerCreateNewClipAt", x, y, length, name, path, isWave, colour, leftOffset, leftSize,
         rightOffset, rightSize, blockIndex);
  return 0;
}
KORVAN_EXPORT int32_t ExportAudioMix(const char* file) {
  Record("ExportAudioMix", file);
  // Export and its cancel answer their own statuses, so a test can make either fail.
  return AnswerOf("ExportAudioMix").status;
}
KORVAN_EXPORT int32_t CancelExport() {
  Record("CancelExport");
  return AnswerOf("CancelExport").status;
}
// A clip export writes the answer's text as the file, when the test set one.
static int32_t WriteClipExport(const char* routine, const char* file) {
  Record(routine, file);
  const Answer& answer = AnswerOf(routine);
  // A file is written only when there is a non-empty text and a path; a file that cannot be opened
  // is skipped. The status comes back either way, even a non-zero status after writing.
  if (!answer.text.empty() && file != nullptr) {
    if (std::FILE* out = std::fopen(file, "wb")) {
      std::fwrite(answer.text.data(), 1, answer.text.size(), out);
      std::fclose(out);
    }
  }
  return answer.status;
}
// Answered with number 1, it writes a small file where the groove was asked for.
KORVAN_EXPORT int32_t GrooveExportClip(const char* file) {
  Record("GrooveExportClip", file);
  // Only a number of exactly 1.0 writes the four bytes "RIFF"; any other number leaves no file.
  // The status is answered in both cases.
  if (AnswerOf("GrooveExportClip").number == 1.0) {
    if (std::FILE* out = std::fopen(file, "wb")) {
      std::fputs("RIFF", out);
      std::fclose(out);
    }
  }
  return AnswerOf("GrooveExportClip").status;
}
KORVAN_EXPORT int32_t HyperExportClip(const char* file) {
  // Hyper and Bass share WriteClipExport, differing only in the name used for the line and for the
  // answer.
  return WriteClipExport("HyperExportClip", file);
}
KORVAN_EXPORT int32_t BassExportClip(const char* file) {
  return WriteClipExport("BassExportClip", file);
}
// The key generators' pattern and preview.
KORVAN_EXPORT int32_t HyperKeyToggle(int32_t row, int32_t step, int32_t on) {
  // The pattern edits always answer 0; their lines carry row, step and the on value as given.
  Record("HyperKeyToggle", row, step, on);
  return 0;
}
KORVAN_EXPORT int32_t BassKeyToggle(int32_t row, int32_t step, int32_t on) {
  Record("BassKeyToggle", row, step, on);
  return 0;
}
KORVAN_EXPORT int32_t HyperKeyConnect(int32_t row, int32_t step, int32_t on) {
  Record("HyperKeyConnect", row, step, on);
  return 0;
}
KORVAN_EXPORT int32_t BassKeyConnect(int32_t row, int32_t step, int32_t on) {
  Record("BassKeyConnect", row, step, on);
  return 0;
}
KORVAN_EXPORT int32_t HyperKeyAccentToggle(int32_t row, int32_t step) {
  Record("HyperKeyAccentToggle", row, step);
  return 0;
}
KORVAN_EXPORT int32_t BassKeyAccentToggle(int32_t row, int32_t step) {
  Record("BassKeyAccentToggle", row, step);
  return 0;
}
KORVAN_EXPORT int32_t BassKeySlideUpToggle(int32_t row, int32_t step) {
  Record("BassKeySlideUpToggle", row, step);
  return 0;
}
KORVAN_EXPORT int32_t BassKeySlideDownToggle(int32_t row, int32_t step) {
  Record("BassKeySlideDownToggle", row, step);
  return 0;
}
KORVAN_EXPORT int32_t HyperPlayKey(int32_t row) {
  Record("HyperPlayKey", row);
  return 0;
}
KORVAN_EXPORT int32_t BassPlayKey(int32_t row) {
  Record("BassPlayKey", row);
  return 0;
}
// The 3D tracks and the animation's light.
KORVAN_EXPORT int32_t Clear3D() { return Recorded("Clear3D"); }
KORVAN_EXPORT int32_t SetTrackScale(int32_t track, double scale) {
  Record("SetTrackScale", track, scale);
  return 0;
}
KORVAN_EXPORT int32_t SetAmbientColors(int32_t red, int32_t green, int32_t blue) {
  Record("SetAmbientColors", red, green, blue);
  return 0;
}
KORVAN_EXPORT int32_t HyperPreview() { return Recorded("HyperPreview"); }
KORVAN_EXPORT int32_t BassPreview() { return Recorded("BassPreview"); }
KORVAN_EXPORT int32_t HyperClearMatrix() { return Recorded("HyperClearMatrix"); }
KORVAN_EXPORT int32_t BassClearMatrix() { return Recorded("BassClearMatrix"); }
KORVAN_EXPORT int32_t DoLive3DExport(int32_t width, int32_t height, const char* file, double start,
                                     double end, int32_t fps, const char* codec) {
  // The export records its size, file, start and end, frame rate and codec, and answers the test's
  // status.
  Record("DoLive3DExport", width, height, file, start, end, fps, codec);
  return AnswerOf("DoLive3DExport").status;
}
KORVAN_EXPORT int32_t Set3DParent(int32_t window, int32_t flag) {
  Record("Set3DParent", window, flag);
  return 0;
}
KORVAN_EXPORT int32_t Move3DWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
  Record("Move3DWindow", x, y, width, height);
  return 0;
}

// 3D animator and archive drags.
KORVAN_EXPORT int32_t Do3DInit(const char* resourceFolder, const char* resourceFile, int32_t x,
                               int32_t y, int32_t width, int32_t height, int32_t parent,
                               int32_t objectTrackCount) {
  // The 3D start answers its own status; objectTrackCount is recorded last, after the parent
  // window.
  Record("Do3DInit", resourceFolder, resourceFile, x, y, width, height, parent, objectTrackCount);
  return AnswerOf("Do3DInit").status;
}
KORVAN_EXPORT int32_t AnimatorFullScreen(int32_t width, int32_t height, int32_t window) {
  // Records the screen size and the window handle, and always answers 0.
  Record("AnimatorFullScreen", width, height, window);
  return 0;
}
KORVAN_EXPORT int32_t GetDragInfo(int32_t* dx, int32_t* dy, int32_t* width, int32_t* height,
                                  char* name, int32_t nameSize) {
  Record("GetDragInfo", nameSize);
  // dx and dy both get number, and width and height both get second: number 4 and second 32 give
  // offsets 4, 4 and a 32 by 32 box.
  const Answer& answer = AnswerOf("GetDragInfo");
  *dx = *dy = static_cast<int32_t>(answer.number);
  *width = *height = static_cast<int32_t>(answer.second);
  Copy(answer.text, name, nameSize);
  return 0;
}
KORVAN_EXPORT int32_t GetDropPos(int32_t* x, int32_t* y) {
  Record("GetDropPos");
  const Answer& answer = AnswerOf("GetDropPos");
  *x = static_cast<int32_t>(answer.number);
  *y = static_cast<int32_t>(answer.second);
  // The drop answers the test's status alongside the position, so a drop can be made to fail.
  return answer.status;
}
KORVAN_EXPORT int32_t DoDrag(int32_t x, int32_t y) {
  Record("DoDrag", x, y);
  return AnswerOf("DoDrag").status;
}

// Generators.
KORVAN_EXPORT int32_t SetMatrixDefaultSound(int32_t kind, const char* name, const char* path,
                                            int32_t isWave, int32_t leftOffset, int32_t leftSize,
                                            int32_t rightOffset, int32_t rightSize, double length,
                                            int32_t blockType) {
  // length is a double here but an int32_t in GrooveSetPadSound; each is recorded through the
  // overload for its type.
  Record("SetMatrixDefaultSound", kind, name, path, isWave, leftOffset, leftSize, rightOffset,
         rightSize, length, blockType);
  return 0;
}
KORVAN_EXPORT int32_t GrooveSetPadSound(int32_t pad, const char* name, const char* path,
                                        int32_t isWave, int32_t length, int32_t leftOffset,
                                        int32_t leftSize, int32_t rightOffset, int32_t rightSize,
                                        int32_t blockType) {
  Record("GrooveSetPadSound", pad, name, path, isWave, length, leftOffset, leftSize, rightOffset,
         rightSize, blockType);
  return 0;
}
KORVAN_EXPORT int32_t HyperSetSound(const char* name, const char* path, int32_t isWave,
                                    int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                                    int32_t rightSize, int32_t blockType) {
  Record("HyperSetSound", name, path, isWave, leftOffset, leftSize, rightOffset, rightSize,
         blockType);
  return 0;
}
KORVAN_EXPORT int32_t BassSetSound(const char* name, const char* path, int32_t isWave,
                                   int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                                   int32_t rightSize, int32_t blockType) {
  Record("BassSetSound", name, path, isWave, leftOffset, leftSize, rightOffset, rightSize,
         blockType);
  return 0;
}
KORVAN_EXPORT int32_t ChordSetSound(const char* path, int32_t isWave, int32_t leftOffset,
                                    int32_t leftSize, int32_t rightOffset, int32_t rightSize,
                                    int32_t length) {
  Record("ChordSetSound", path, isWave, leftOffset, leftSize, rightOffset, rightSize, length);
  return 0;
}
KORVAN_EXPORT int32_t HyperCreateNewClip(float position, const char* name, const char* path,
                                         int32_t isWave, int32_t colour, int32_t leftOffset,
                                         int32_t leftSize, int32_t rightOffset, int32_t rightSize) {
  Record("HyperCreateNewClip", position, name, path, isWave, colour, leftOffset, leftSize,
         rightOffset, rightSize);
  return 0;
}
KORVAN_EXPORT int32_t GrooveSetPadVolume(int32_t pad, double volume) {
  Record("GrooveSetPadVolume", pad, volume);
  return 0;
}
KORVAN_EXPORT double GrooveGetPadVolume(int32_t pad) {
  Record("GrooveGetPadVolume", pad);
  // Answers the same number for every pad; the pad shows only in the line.
  return AnswerOf("GrooveGetPadVolume").number;
}
KORVAN_EXPORT int32_t GrooveGetPadSound(int32_t pad, char* path, int32_t size) {
  // Records the pad but not the size. The path gets the text cut to size - 1, and the status is
  // answered separately from it.
  Record("GrooveGetPadSound", pad);
  Copy(AnswerOf("GrooveGetPadSound").text, path, size);
  return AnswerOf("GrooveGetPadSound").status;
}
KORVAN_EXPORT int32_t GroovePadFx(int32_t pad, int32_t flag) {
  Record("GroovePadFx", pad, flag);
  return 0;
}
KORVAN_EXPORT int32_t GroovePadReverse(int32_t pad, int32_t flag) {
  Record("GroovePadReverse", pad, flag);
  return 0;
}
KORVAN_EXPORT int32_t GrooveSetPadPitch(int32_t pad, double pitch) {
  Record("GrooveSetPadPitch", pad, pitch);
  return 0;
}
KORVAN_EXPORT int32_t GrooveSetPadPanorama(int32_t pad, double pan) {
  Record("GrooveSetPadPanorama", pad, pan);
  return 0;
}
KORVAN_EXPORT int32_t GroovePreview() { return Recorded("GroovePreview"); }
KORVAN_EXPORT int32_t GrooveClearMatrix() { return Recorded("GrooveClearMatrix"); }
KORVAN_EXPORT int32_t GroovePlayPad(int32_t pad) {
  Record("GroovePlayPad", pad);
  return 0;
}
// Cell i of the matrix gets the number i + 1.
KORVAN_EXPORT int32_t HyperGetMatrixState(int32_t* cells, int32_t rows, int32_t steps) {
  Record("HyperGetMatrixState", rows, steps);
  // cells must hold rows * steps values: rows 2 and steps 3 fill six cells with 1 to 6, and a zero
  // or negative count fills none.
  for (int32_t i = 0; i < rows * steps; ++i) cells[i] = i + 1;
  return 0;
}
KORVAN_EXPORT int32_t ChordSave(const char* file) {
  Record("ChordSave", file);
  return AnswerOf("ChordSave").status;
}
KORVAN_EXPORT double GetChordPlayPos() {
  Record("GetChordPlayPos");
  return AnswerOf("GetChordPlayPos").number;
}

// Sample editor and effects.
KORVAN_EXPORT int32_t AlocateEditSample(int32_t frames, int16_t** buffer) {
  // One buffer for the whole process: each successful call reassigns it, which may move the data,
  // so only the latest pointer handed out is valid.
  static std::vector<int16_t> sample;
  Record("AlocateEditSample", frames);
  // A non-zero status set for AlocateEditSample, or a negative frame count, gives a null buffer
  // and -1; the line is recorded first either way.
  if (AnswerOf("AlocateEditSample").status != 0 || frames < 0) {
    *buffer = nullptr;
    return -1;
  }
  // Two zeroed int16_t values per frame: 1000 frames give 2000 values, and 0 frames give an empty
  // vector whose data() may be null.
  sample.assign(static_cast<size_t>(frames) * 2, 0);
  *buffer = sample.data();
  return 0;
}
KORVAN_EXPORT int32_t EditorDataChanged() { return Recorded("EditorDataChanged"); }
KORVAN_EXPORT int32_t EditSamplePosIs(int32_t position) {
  Record("EditSamplePosIs", position);
  return 0;
}
KORVAN_EXPORT int32_t SetEditorSampleRate(int32_t rate) {
  Record("SetEditorSampleRate", rate);
  return 0;
}
KORVAN_EXPORT int32_t EditPlay(int32_t flag) {
  Record("EditPlay", flag);
  return 0;
}
KORVAN_EXPORT int32_t VocoderSetSound(const char* path) {
  Record("VocoderSetSound", path);
  return 0;
}
// With an answer text set, the text is written to the path as the file.
KORVAN_EXPORT int32_t EditSaveSample(const char* path) {
  Record("EditSaveSample", path);
  const Answer& answer = AnswerOf("EditSaveSample");
  // Unlike WriteClipExport, a non-zero status writes nothing; a path that cannot be opened is
  // skipped and the status is still answered.
  if (answer.status == 0 && !answer.text.empty() && path != nullptr) {
    if (std::FILE* file = std::fopen(path, "wb")) {
      std::fwrite(answer.text.data(), 1, answer.text.size(), file);
      std::fclose(file);
    }
  }
  return answer.status;
}
// The effects studio's time and tune, types and harmonizer.
KORVAN_EXPORT int32_t TimeTuneSetNewRate(int32_t tempo) {
  // The effect setters record the value as given and answer 0; no range is checked.
  Record("TimeTuneSetNewRate", tempo);
  return 0;
}
KORVAN_EXPORT int32_t TimeTuneSetOriginalRate(int32_t tempo) {
  Record("TimeTuneSetOriginalRate", tempo);
  return 0;
}
KORVAN_EXPORT int32_t EchoSetType(int32_t type) {
  Record("EchoSetType", type);
  return 0;
}
KORVAN_EXPORT int32_t EchoSetTime(double value) {
  Record("EchoSetTime", value);
  return 0;
}
KORVAN_EXPORT int32_t EchoSetVolume(double value) {
  Record("EchoSetVolume", value);
  return 0;
}
KORVAN_EXPORT int32_t EditSetVoulme(double value) {
  Record("EditSetVoulme", value);
  return 0;
}
KORVAN_EXPORT int32_t UseHarmonizer(int32_t flag) {
  Record("UseHarmonizer", flag);
  return 0;
}
KORVAN_EXPORT int32_t TimeTuneSetTune(double semitones) {
  Record("TimeTuneSetTune", semitones);
  return 0;
}
KORVAN_EXPORT int32_t EQSetFader(int32_t fader, double value) {
  Record("EQSetFader", fader, value);
  return 0;
}
KORVAN_EXPORT int32_t MEQSetFader(int32_t band, double value) {
  Record("MEQSetFader", band, value);
  return 0;
}
KORVAN_EXPORT int32_t SetCompressorDrive(double value) {
  Record("SetCompressorDrive", value);
  return 0;
}
// MReverbUsage answers the test's status, while the other reverb, echo and chorus setters answer
// 0.
KORVAN_EXPORT int32_t MReverbUsage() { return Recorded("MReverbUsage"); }
// The master effects' switches, types and parameters.
KORVAN_EXPORT int32_t MEQUse(int32_t value) {
  Record("MEQUse", value);
  return 0;
}
KORVAN_EXPORT int32_t UseComperssor(int32_t value) {
  Record("UseComperssor", value);
  return 0;
}
KORVAN_EXPORT int32_t UseStereoWide(int32_t value) {
  Record("UseStereoWide", value);
  return 0;
}
KORVAN_EXPORT int32_t MReverbUse(int32_t value) {
  Record("MReverbUse", value);
  return 0;
}
KORVAN_EXPORT int32_t MSetReverbType(int32_t value) {
  Record("MSetReverbType", value);
  return 0;
}
KORVAN_EXPORT int32_t MEchoUse(int32_t value) {
  Record("MEchoUse", value);
  return 0;
}
KORVAN_EXPORT int32_t MSetEchoType(int32_t value) {
  Record("MSetEchoType", value);
  return 0;
}
KORVAN_EXPORT int32_t MChorusUse(int32_t value) {
  Record("MChorusUse", value);
  return 0;
}
KORVAN_EXPORT int32_t SetCompressorGain(double value) {
  Record("SetCompressorGain", value);
  return 0;
}
KORVAN_EXPORT int32_t SetStereoWide(double value) {
  Record("SetStereoWide", value);
  return 0;
}
KORVAN_EXPORT int32_t MReverbSetTime(double value) {
  Record("MReverbSetTime", value);
  return 0;
}
KORVAN_EXPORT int32_t MReverbSetPredelay(double value) {
  Record("MReverbSetPredelay", value);
  return 0;
}
KORVAN_EXPORT int32_t MReverbSetVolume(double value) {
  Record("MReverbSetVolume", value);
  return 0;
}
KORVAN_EXPORT int32_t MEchoSetTime(double value) {
  Record("MEchoSetTime", value);
  return 0;
}
KORVAN_EXPORT int32_t MEchoSetFeedback(double value) {
  Record("MEchoSetFeedback", value);
  return 0;
}
KORVAN_EXPORT int32_t MEchoSetVolume(double value) {
  Record("MEchoSetVolume", value);
  return 0;
}
KORVAN_EXPORT int32_t MChorusSetSpeed(double value) {
  Record("MChorusSetSpeed", value);
  return 0;
}
KORVAN_EXPORT int32_t MChorusSetDrive(double value) {
  Record("MChorusSetDrive", value);
  return 0;
}

// A double getter: the answer's number, 0.0 when unset.
KORVAN_EXPORT double MReverbGetTime() {
  Record("MReverbGetTime");
  return AnswerOf("MReverbGetTime").number;
}

}  // extern "C"
