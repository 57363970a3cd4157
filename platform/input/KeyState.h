// Asynchronous key state for code that polls a key while it works (an
// offline render stops when Escape is held). The user interface installs the
// query; without one, no key is ever reported as pressed.
#pragma once

namespace platform {

using KeyStateQuery = bool (*)();

// Installs the query for the Escape key; nullptr removes it. Thread-safe.
void SetEscapeKeyQuery(KeyStateQuery query);

// Whether Escape is held now, as the installed query answers.
bool IsEscapeKeyDown();

}  // namespace platform
