// The arranger display module's stand-in, until the real module exists: the
// recording fake module answering as GUID_ArrangerDisplayModule. It draws the
// song's track and clip types (its track facets list the mixer-strip values
// the real module lists), keeps the top-level tracks at their indices, lists
// no parameters of its own and makes no property objects. Built as the module
// library Plivor.so (StandInArrangerLibrary.cpp).
#pragma once

#include "testkit/FakeModule.h"

namespace quillet::testkit {

ModuleConfig ArrangerStandInConfig();

}  // namespace quillet::testkit
