/*
 * Defines the UniMatrix shell's global state: scene names, dialog texts, flags for open boxes and
 * held step keys, pointer state, the module table, and pointers to the skin, organizer, bridge,
 * drag form, routines, preview player, catalogue and platform. ResetShellState returns each one to
 * the value it is defined with here, which ResetShell relies on between runs.
 */
#include "shell/startup/ShellState.h"

#include "shell/seams/ShellPlatform.h"

namespace korvan::UniMatrix {

std::string mainScene;
std::string mixerScene;
std::string fxBoxScene;
std::string recordingStudioScene;
std::string noiseGeneratorScene;
std::string voiceGeneratorScene;
std::string hyperGeneratorScene;
std::string bassGeneratorScene;
std::string drumMatrixScene;
std::string drumPadsScene;
std::string animatorScene;
std::string impressumScene;

std::string textTitle;
std::string textYes;
std::string textNo;

bool dialogOpen = false;
bool impressumShown = false;
bool animationOff = false;
uint32_t escLockUntil = 0;
bool volumeScrollerShown = false;
bool volumeScrollerShownNow = false;
bool quitAtOnce = false;
// ProgramParts sets this for its run and clears it in its destructor.
WaveEditorElement* fxWaveEditor = nullptr;

int32_t playbackSwitchBit = 0;
int32_t metroSwitchBit = 0;
int32_t countInSwitchBit = 0;

int32_t mouseDownX = 0;
int32_t mouseDownY = 0;
bool mouseIsDown = false;
bool archivePress = false;
ScreenPoint cursorPoint;

bool stepForwardHeld = false;
bool stepBackHeld = false;
bool playPausedByStep = false;
int32_t barStepCount = 0;

AppModules modules;
ISkinEngine* skinEngine = nullptr;
SceneOrganizer* organizer = nullptr;
zv_Vandrel* bridge = nullptr;
DragDropForm* dragDrop = nullptr;
IShellRoutines* routines = nullptr;
PreviewPlayer* pxdPreview = nullptr;
CatalogueModule* catalogue = nullptr;
// This is the only pointer that starts non-null: the real platform, which SwitchImpressum's Need
// reaches.
IShellPlatform* platformServices = &RealShellPlatform();

void ResetShellState() {
  // The addresses of the strings are taken from an initializer list, so one loop clears every name
  // and text.
  for (std::string* name :
       {&mainScene, &mixerScene, &fxBoxScene, &recordingStudioScene, &noiseGeneratorScene,
        &voiceGeneratorScene, &hyperGeneratorScene, &bassGeneratorScene, &drumMatrixScene,
        &drumPadsScene, &animatorScene, &impressumScene, &textTitle, &textYes, &textNo}) {
    name->clear();
  }
  dialogOpen = impressumShown = animationOff = volumeScrollerShown = volumeScrollerShownNow =
      quitAtOnce = false;
  escLockUntil = 0;
  fxWaveEditor = nullptr;
  playbackSwitchBit = metroSwitchBit = countInSwitchBit = 0;
  mouseDownX = mouseDownY = 0;
  mouseIsDown = archivePress = false;
  cursorPoint = ScreenPoint();
  stepForwardHeld = stepBackHeld = playPausedByStep = false;
  barStepCount = 0;
  // A freshly made AppModules replaces the table, dropping every module pointer it held.
  modules = AppModules();
  skinEngine = nullptr;
  organizer = nullptr;
  bridge = nullptr;
  dragDrop = nullptr;
  routines = nullptr;
  pxdPreview = nullptr;
  catalogue = nullptr;
  // The platform pointer is restored, not nulled, matching its starting value.
  platformServices = &RealShellPlatform();
}

}  // namespace korvan::UniMatrix
