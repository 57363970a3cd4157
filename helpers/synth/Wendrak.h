// The step synthesizer's routines, bound by name (Windows-1252 file names,
// "\" or "/" between folders), and the graphs behind them.
#pragma once

#include <cstdint>

namespace wendrak {
struct SynthGraph;
// The graphs of the routines; null before fnPrepare and after fnCleanup.
SynthGraph* LiveGraph();
SynthGraph* PreviewGraph();
}  // namespace wendrak

extern "C" {
void fnPrepare();
void fnCleanup();
void fnPlay();
void fnStop();
void fnPreview(int32_t pitch);
void fnReset();
int32_t fnSetLength(int32_t bars);
void fnSetPitchSaw1(int32_t pitch);
void fnSetPitchSaw2(int32_t pitch);
void fnSetPitchMod(int32_t v);
void fnSetSawPhaseShift(int32_t v);
void fnSetIntensityAmount(int32_t v);
void fnSetDetune(int32_t v);
void fnSetMixerMode(int32_t mode);
void fnSetBalance(int32_t balance);
void fnSetCutOffFreq(int32_t cutoff);
void fnSetAmpModEnvPeriod(int32_t period);
void fnSetStepPitch(int32_t step, int32_t pitch);
void fnSetStepLength(int32_t step, int32_t length);
int32_t fnGetStepPitch(int32_t step);
int32_t fnGetStepLength(int32_t step);
int32_t fnGetStepPos();
void fnStartRecord();
void fnEndRecord();
int32_t fnGetRecordLength();
int32_t fnWriteFile(const char* name);
}
