#pragma once
// Inside the window layer: the key state that key events keep, and the
// widget behind a window handle.
#include <cstdint>

class QWidget;

namespace platform::win::detail {

// Installs the program-wide key routing (once; needs the application object).
void ensureKeyRouter();
void noteKey(int32_t virtualKey, bool down);
void forgetKeys();
// The widget that a key made by the program itself is sent to, while it is
// being sent; nullptr otherwise.
QWidget* syntheticKeyReceiver();
void setSyntheticKeyReceiver(QWidget* w);
QWidget* widgetOf(int32_t handle);

}  // namespace platform::win::detail