// Module variables of UniMatrix that the shell's event handlers read and
// write, and the objects they reach. Start-up sets them; tests set them and
// call ResetShellState. The foundation keeps the variables it needs itself
// (foundation/elementbridge/UniMatrix.h).
#pragma once

#include <cstdint>
#include <string>

#include "shell/seams/AppModules.h"

namespace korvan {

class ISkinEngine;
class IShellPlatform;
class zv_Vandrel;

namespace UniMatrix {

// Scene names (product set-up).
extern std::string mainScene;
extern std::string mixerScene;
extern std::string fxBoxScene;
extern std::string recordingStudioScene;
extern std::string noiseGeneratorScene;
extern std::string voiceGeneratorScene;
extern std::string hyperGeneratorScene;
extern std::string bassGeneratorScene;
extern std::string drumMatrixScene;
extern std::string drumPadsScene;
extern std::string animatorScene;
extern std::string impressumScene;

// Message texts read at start ("M_TITLE", "M_YES", "M_NO").
extern std::string textTitle;
extern std::string textYes;
extern std::string textNo;

// Screen state.
extern bool dialogOpen;                  // a dialog or the message box is open
extern bool impressumShown;              // the imprint is shown, the mouse locked
extern bool animationOff;                // the arranger background shows the picture
extern uint32_t escLockUntil;            // Esc is ignored until this time (ms clock); 0 none
extern bool volumeScrollerShown;         // the clip-volume popup is shown
extern bool volumeScrollerShownNow;      // it was shown in this pass of the main loop
extern bool quitAtOnce;                  // the end question's yes ends without the mix question
extern WaveEditorElement* fxWaveEditor;  // the FX studio's wave editor

// The recording studio's switches, summed into the playback type while it is
// shown: 1 playback, 2 metronome, 4 count-in; 0 while a switch is off.
extern int32_t playbackSwitchBit;
extern int32_t metroSwitchBit;
extern int32_t countInSwitchBit;

// Mouse.
extern int32_t mouseDownX;  // the last mouse-down, rounded
extern int32_t mouseDownY;
extern bool mouseIsDown;
extern bool archivePress;  // the last press on the sample pool lay in the archive view
struct ScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
};
extern ScreenPoint cursorPoint;

// Bar stepping with the wind and rewind buttons.
extern bool stepForwardHeld;
extern bool stepBackHeld;
extern bool playPausedByStep;
extern int32_t barStepCount;

// The objects the handlers reach.
extern AppModules modules;
extern ISkinEngine* skinEngine;
extern SceneOrganizer* organizer;
extern zv_Vandrel* bridge;
extern DragDropForm* dragDrop;
extern IShellRoutines* routines;
extern PreviewPlayer* pxdPreview;  // the sample pool's preview player
extern CatalogueModule* catalogue;
// The platform's services; by default the real ones.
extern IShellPlatform* platformServices;

// Every variable above back to its start value, the objects to none and the
// platform to the real one (tests).
void ResetShellState();

}  // namespace UniMatrix
}  // namespace korvan
