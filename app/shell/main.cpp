// Korvan: the program. Wires the shell's parts and runs UniMatrix::Main,
// which ends with the process's exit status.
#include "foundation/toolbox/Reporter.h"
#include "foundation/windows/MessageBoxReporter.h"
#include "gfx/GuiApp.h"
#include "screens/arranger/zv_Arranger.h"
#include "screens/boxes/zv_Options.h"
#include "screens/boxes/zv_ShortCuts.h"
#include "screens/effects/zv_SampleEditor.h"
#include "screens/generators/zv_DrumMatrix.h"
#include "screens/generators/zv_DrumPads.h"
#include "screens/generators/zv_KeyGenerator.h"
#include "screens/generators/zv_NoiseGenerator.h"
#include "screens/mixer/zv_Mixer.h"
#include "screens/pool/zv_SamplePool.h"
#include "screens/recording/zV_VoiceGenerator.h"
#include "screens/recording/zv_RecordingStudio.h"
#include "screens/video/zv_3DStudio.h"
#include "screens/video/zv_VideoExport.h"
#include "shell/loop/EngineFollow.h"
#include "shell/seams/ProgramMachine.h"
#include "shell/startup/Program.h"

int main() {
  using namespace korvan;
  // The GUI application is set up first, before the message-box reporter is installed and before
  // any part of the shell exists.
  platform::gfx::ensureGuiApplication();
  MessageBoxReporter reporter;
  // The reporter lives on this stack frame and is installed by address, so it is taken out again
  // just before main returns.
  InstallReporter(&reporter);
  // Declared outside the block so the status from UniMatrix::Main survives the destruction of
  // machine, jobs and parts.
  int status = 0;
  {
    ProgramMachine machine;
    EngineJobs jobs;
    // Parts takes machine and jobs, and is declared after them, so it is destroyed first when the
    // block closes.
    ProgramParts parts(machine, jobs);
    // Each maker builds a new screen module on each call; all are in place before UniMatrix::Main
    // runs.
    Shell().makers.arranger = [] { return std::make_unique<zv_Arranger>(); };
    Shell().makers.mixer = [] { return std::make_unique<zv_Mixer>(); };
    Shell().makers.sampleEditor = [] { return std::make_unique<zv_SampleEditor>(); };
    Shell().makers.samplePool = [] { return std::make_unique<zv_SamplePool>(); };
    Shell().makers.options = [] { return std::make_unique<zv_Options>(); };
    Shell().makers.shortCuts = [] { return std::make_unique<zv_ShortCuts>(); };
    Shell().makers.impressum = [] { return std::make_unique<zv_Impressum>(); };
    Shell().makers.hyperGenerator = [] { return std::make_unique<zv_HyperGenerator>(); };
    Shell().makers.bassGenerator = [] { return std::make_unique<zv_BassGenerator>(); };
    Shell().makers.noiseGenerator = [] { return std::make_unique<zv_NoiseGenerator>(); };
    Shell().makers.voiceGenerator = [] { return std::make_unique<zV_VoiceGenerator>(); };
    Shell().makers.studio3D = [] { return std::make_unique<zv_3DStudio>(); };
    Shell().makers.drumMatrix = [] { return std::make_unique<zv_DrumMatrix>(); };
    Shell().makers.drumPads = [] { return std::make_unique<zv_DrumPads>(); };
    Shell().makers.videoExport = [] { return std::make_unique<zv_VideoExport>(); };
    Shell().makers.recordingStudio = [] { return std::make_unique<zv_RecordingStudio>(); };
    status = UniMatrix::Main();
  }
  // Runs after the block, so the destructors of parts, jobs and machine can still report through
  // it.
  InstallReporter(nullptr);
  return status;
}
