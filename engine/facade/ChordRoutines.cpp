// The chord generator's routines: its own sound, strokes, effects, preview,
// loop and WAV file. The generator lives from DoVandrelInit to
// DoVandrelCleanUp; before and after, every routine answers its failure value.
#include "arrangement/ChordGenerator.h"
#include "arrangement/RoutineGuard.h"
#include "facade/FacadeState.h"

namespace vandrel {

CChordGenerator* ChordGenerator() {
  if (!IsReady()) return nullptr;
  // Null before DoVandrelInit and after DoVandrelCleanUp through IsReady. Because of dynamic_cast,
  // a chord object of another type also gives null.
  return dynamic_cast<CChordGenerator*>(Facade().chord.get());
}

void CreateChordGenerator() {
  FacadeState& f = Facade();
  // A second call keeps the existing generator.
  if (!f.chord) f.chord = std::make_unique<CChordGenerator>();
}

}  // namespace vandrel

using namespace vandrel;

int32_t ChordSetSound(const char* path, int32_t isWave, int32_t leftOffset, int32_t leftSize,
                      int32_t rightOffset, int32_t rightSize, int32_t length) {
  CChordGenerator* c = ChordGenerator();
  // A null path answers -1; any nonzero isWave counts as a wave.
  if (!c || !path) return -1;
  return c->SetChordSound(path, isWave != 0, leftOffset, rightOffset, leftSize, rightSize, length);
}

int32_t ChordCreateNewClip() {
  CChordGenerator* c = ChordGenerator();
  return c ? c->NewChord() : -1;
}

int32_t ChordCreateStroke(int32_t row, int32_t startStep, int32_t length) {
  CChordGenerator* c = ChordGenerator();
  return c ? c->AddChordStroke(row, startStep, length) : -1;
}

int32_t ChordSetEffect(int32_t type) {
  CChordGenerator* c = ChordGenerator();
  return c ? c->SetEffect(type) : -1;
}

int32_t ChordPlay(int32_t flag) {
  CChordGenerator* c = ChordGenerator();
  // Any nonzero flag starts play; 0 passes false.
  return c ? c->PlayChord(flag != 0) : -1;
}

int32_t ChordSave(const char* file) {
  CChordGenerator* c = ChordGenerator();
  return c ? c->SaveChord(file) : -1;
}

int32_t ChordLoop(int32_t flag) {
  CChordGenerator* c = ChordGenerator();
  return c ? c->SetChordLoop(flag != 0) : -1;
}

int32_t ChordGetMatrixState(int32_t* cells, int32_t rows, int32_t steps) {
  CChordGenerator* c = ChordGenerator();
  return c ? c->GetMatrixState(cells, rows, steps) : -1;
}

double GetChordPlayPos() {
  CChordGenerator* c = ChordGenerator();
  // The generator's position is scaled by 0.25: 6 gives 1.5. Without a generator the answer is
  // -1.0.
  return c ? c->GetChordPlayPos() * 0.25 : -1.0;
}
