#pragma once
// Inside the window layer: the key state that key events keep, the widget
// behind a window handle, and drags handed to a window.
#include <cstdint>

#include "window/DragDrop.h"

class QMimeData;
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

// What a drag carries, as a data object.
DataObject dataObjectOf(const QMimeData* mime);
// Runs a drag over (or drop on) the window through its drop handler: the
// effect taken within the allowed ones (ev.effect on entry), None when the
// window has no handler or refuses.
int32_t dispatchDrag(int32_t window, DropEvent& ev);

}  // namespace platform::win::detail