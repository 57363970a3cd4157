// Samples dragged out of the engine's archive view: the drag image that
// follows the mouse, and the drop that hands the sample to the scene under
// the drop point or, when no scene takes it, to the arranger view as a clip.
#pragma once

#include <cstdint>
#include <string>

#include "shell/startup/StartUpState.h"

namespace korvan {
class MP3Decode;
}

namespace korvan::UniMatrix {

extern Point dragCurrentPoint;  // the mouse as the drag-start job read it
extern bool dragImageShown;     // the drag form shows its image (set by the form)
extern int32_t dragResult;      // the engine's answer to the last clip drop; above 1: refused
extern bool dropTaken;          // the last drop needs no clip in the engine

// Main-loop jobs: while the drag flag is set, while the drag image is shown,
// and in a pass in which the drop flag is set.
void HandleEngineDragStart();
void MoveDragImage();
void HandleEngineDrop();

// Delivers a dropped sample to the scene under the screen point; the name is
// cut at its first NUL character.
void DispatchArchiveDrop(int32_t x, int32_t y, std::string& sampleName);
// The point lies strictly inside the main screen's FXSTUDIO button.
bool IsOnFxStudioButton(int32_t x, int32_t y);

// Imports one file dropped from outside: a 44100 Hz PCM wave becomes a sample
// of group 12 and a clip at the mouse in the arranger view. The file behind
// an http or https address is fetched first (StartWebDrop); an MP3 file is
// converted into a WAV in the WEBWAVES folder first (ConvertDroppedMp3), and
// path becomes that WAV. Anything else is ignored.
void DropFileIntoArranger(std::string& path);
// The file is a wave the catalogue takes: 16-byte format block, PCM, 44100
// samples a second, at least 200 bytes long.
bool IsImportableWave(const std::string& path);

// ---- dropped MP3 files
// The decoder used; null: TheMP3Decode() (tests set their own).
extern MP3Decode* mp3Decode;
// Converts the MP3 file, with the progress window, into a WAV in
// webWavesFolder named like it with ".wav" ("LOOP.MP3" -> "LOOP.wav"), or a
// numbered name when that is taken (never replacing a file). Answers the
// WAV's path; empty, and no file left, when the conversion was cancelled or
// failed.
std::string ConvertDroppedMp3(const std::string& source);

// ---- dropped web addresses
// The largest file fetched.
extern uint64_t webDropMaxBytes;
// The address begins with "http://" or "https://" (letter case ignored).
bool IsWebAddress(const std::string& path);
// The file name an http or https address of a WAV or MP3 is saved under: the
// text after the last "/" of its path; empty (refused) when it is not a
// ".wav" or ".mp3" name or could leave the folder or hide (a "..", a leading ".", a "\", a
// control character, no name).
std::string WebFileName(const std::string& address);
// Starts fetching the address into webWavesFolder under its file name, or a
// numbered one when that is taken (never replacing a file); false when the
// address is refused, before any request.
bool StartWebDrop(const std::string& address);
// Main-loop job while WebDropsRunning: imports each file that arrived with
// DropFileIntoArranger; a failed transfer leaves no file, a fetched MP3 is
// removed once converted.
bool WebDropsRunning();
void PollWebDrops();
// Ends every transfer and removes what it fetched (shutdown, tests).
void CancelWebDrops();

// The text key of the message for a clip the engine refused, by the group
// the sample pool shows; empty for no message.
std::string RefusedDropTextKey(int32_t poolGroup);

// The variables above back to their start values (tests).
void ResetDragsAndDrops();

}  // namespace korvan::UniMatrix
