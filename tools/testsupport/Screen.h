// What tests need of the screen: where screenshots go, and whether the real X
// server that test.sh starts is there (tests labelled for it skip without it).
#pragma once

#include <string>

namespace testsupport {

// $KORVAN_SCREENSHOTS/<name> (the folder is created); empty when unset.
std::string ScreenshotPath(const std::string& name);
// True when the process runs on Qt's xcb platform with an X display.
bool HasXScreen();

}  // namespace testsupport
