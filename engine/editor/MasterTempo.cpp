/*
 * Returns the one shared tempo cell, created at 140 bpm.
 */
#include "editor/MasterTempo.h"

namespace vandrel {

zvac::AtomicCell<double>& MasterTempo() {
  static zvac::AtomicCell<double> tempo(kInitialMasterTempo);
  return tempo;
}

}  // namespace vandrel
