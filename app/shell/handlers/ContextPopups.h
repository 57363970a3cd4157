// The context clicks of the engine's views: the clip-volume popup of the
// arranger view, which hides itself a second after it opened while the song
// plays, and the archive view's context menu.
#pragma once

#include <cstdint>
#include <string>

namespace korvan::UniMatrix {

// Millisecond clock when the clip-volume popup was shown.
extern uint32_t volumeScrollerShownTime;
// A popup up longer than this while the song plays and the button is up hides.
inline constexpr uint32_t kVolumePopupHideMs = 1000;

// Main-loop jobs: a clip context click, every pass while the popup is marked
// shown, an archive context click, and the engine's close events.
void ShowClipVolumePopup();
void AutoHideClipVolumePopup();
void ShowArchiveContextMenu();
void CloseClipVolumePopup();

// The archive menu's variant for the sample: 2 for a sample with its own wave
// file, else 1.
int32_t ArchiveMenuVariant(const std::string& sampleName);

// The variables above back to their start values (tests).
void ResetContextPopups();

}  // namespace korvan::UniMatrix
