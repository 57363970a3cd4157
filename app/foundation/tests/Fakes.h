// The recording reporter of the foundation tests, and the shared fakes of the
// skin engine and the event sink.
#pragma once

#include "testsupport/FakeSkinEngine.h"
#include "testsupport/RecordingReporter.h"

#include <string>
#include <vector>

namespace korvan::test {

using testsupport::FakeSkinEngine;
using testsupport::RecordingReporter;
using testsupport::RecordingSink;
using testsupport::Show;

}  // namespace korvan::test
