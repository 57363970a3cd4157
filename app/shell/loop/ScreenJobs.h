// Main-loop jobs that keep screens in step with work running outside the
// program's own code: the generators' step matrices and play cursors, the FX
// studio's playback, grabbing a CD title, the recording lights and the effect
// LEDs.
#pragma once

#include <cstdint>
#include <vector>

namespace korvan {

// What these jobs read of libraries that count on their own threads: the
// engine's streamed samples (its routine called directly), the tools
// library's input peak, the synthesizer's step and recorded length. The
// program's binds them by name; tests put a scripted one in its place.
class IJobSources {
 public:
  virtual ~IJobSources() = default;
  // -1 when the engine reports a failure or the routine is missing.
  virtual int32_t NoStreamedSamples() { return -1; }
  virtual void UpdateRecordTime(float correction) {}
  virtual int32_t InputPeak() { return 0; }  // 0 to 32768
  virtual int32_t SynthStepPos() { return 0; }
  virtual int32_t SynthRecordLength() { return 0; }  // milliseconds
};
IJobSources& ProgramJobSources();

namespace UniMatrix {

// The jobs' sources; the program's when unset.
extern IJobSources* jobSources;

// ---- generator matrices and play sync
// The matrix shown, (row, step), rebuilt from a state array before display.
extern std::vector<std::vector<int32_t>> matrixStateGrid;
// Clears the step-matrix element, then, with 16 columns, sets every cell
// (x = step + 1, y = row + 1) to the grid's value. Always 0.
int32_t ShowMatrixState(int32_t element, const std::vector<std::vector<int32_t>>& grid,
                        int32_t rows, int32_t columns);
// In a generator screen: the engine's matrix (and the generator's sound
// name) once the engine flagged a change; the flag is cleared.
void UpdateSceneClip();
// The generator screen shown gets the engine's matrix, flag or not.
void ShowGeneratorMatrix();
// The play cursors of the generator's bar strip and matrix follow playback;
// a one-bar preview stops after four beats.
void SyncHyperPlay();
void SyncBassPlay();
void SyncDrumMatrixPlay();
void SyncNoisePlay();
// Serves the first generator (hyper, bass, noise, groove) whose displays
// were asked to stop; one per pass.
void StopMatrixDisplays();

// ---- recording, grabbing, editor play and effect LEDs
extern uint32_t nextSweepTime;  // clock from which the power sweep may be redrawn
extern uint32_t nextTickTime;   // clock of the next 125 ms tick (lights and LEDs)
void UpdateSampleEditorPlay();
void UpdateCDGrab();
void UpdateRecordingFlash();
void UpdateNoiseRecording();
void AnimateEffectLeds();

// The variables above back to their start values (tests).
void ResetScreenJobs();

}  // namespace UniMatrix
}  // namespace korvan
