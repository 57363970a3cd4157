// What the song's exports share: the progress window run, the failure box
// and the texts of the skin with a fallback.
#pragma once

#include <functional>
#include <string>

namespace korvan {

class IProgressWindow;
class IFormTimer;

namespace mainscreen {

// The text of the key; the fallback where the skin has none.
std::string TextOf(const char* key, const char* fallback);
// A box with one OK button: the text of the key over the file's path.
void ShowFileFailure(const char* key, const char* fallback, const std::string& path);
// Runs the work once the progress window is on the screen, and closes the
// window when it is done. A window that cannot be shown runs the work at
// once; Cancel before the work began runs nothing.
void WithProgress(IProgressWindow& window, IFormTimer& timer, const std::string& title,
                  const std::function<void()>& work);

}  // namespace mainscreen
}  // namespace korvan
