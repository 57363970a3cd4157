// The main program's rule for a failing step (zvac's): the failure is
// reported, the step is passed over and the routine goes on with its next step.
#pragma once

#include "zvac/ResumeNext.h"

namespace korvan {

using zvac::ResumeNext;

}  // namespace korvan
