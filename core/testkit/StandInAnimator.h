// The 3D animator module's stand-in for tests without a display: the
// recording fake module answering as GUID_3DAnimatorModule with the
// animator's eight parameters, its nine arrange-object types and its texture
// type. Its view renders nothing; each Redraw writes the time its player was
// last told (a double, as many of its bytes as fit) into the frame the
// "Pixels" setting names (a quillet::PixelFrame), within the frame's
// width x height x 3 bytes. Built as the module library Zv3DAnimator.so
// (StandInAnimatorLibrary.cpp).
#pragma once

#include "testkit/FakeModule.h"

namespace quillet::testkit {

ModuleConfig AnimatorStandInConfig();

}  // namespace quillet::testkit
