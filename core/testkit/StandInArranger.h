// The arranger display module's stand-in, until the real module exists: the
// recording fake module answering as GUID_ArrangerDisplayModule. It draws the
// song's track and clip types (its track facets list the mixer-strip values
// the real module lists), keeps the top-level tracks at their indices, lists
// no parameters of its own and makes no property objects, and answers drop
// requests from a script. Built as the module library Plivor.so
// (StandInArrangerLibrary.cpp).
#pragma once

#include "testkit/FakeModule.h"

namespace quillet::testkit {

// A setting of the stand-in (a text): its drop script, one line per point,
// "x y index position". A drop request (GUID_ArrangerDropRequest) at the
// point (x, y) finds the track at that top-level index of the module, the
// position in beats and the clips of that track lying over the position; any
// other point finds no track. Setting it again replaces the script.
inline constexpr ZVGUID StandInDropScriptParam{0x464b0ffc, 0x1, 0x0, 0x0};

ModuleConfig ArrangerStandInConfig();

}  // namespace quillet::testkit
