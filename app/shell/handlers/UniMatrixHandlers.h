// The shell's handlers of what happens on the screen: the command router,
// the answer codes of the message box, the keyboard shortcuts, the mouse and
// drag handlers and the shell's own questions. The event sink
// (RQCommunicationObject) calls them; they reach the modules, the skin engine,
// the scene organizer and the engine bridge through the objects in
// shell/startup/ShellState.h.
//
// Every step runs on its own: a step whose object is missing does nothing, a
// step that fails is reported and passed over, and the handler goes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::win {
struct DataObject;
}

namespace korvan {

class IShellServices;

namespace UniMatrix {

// ---- commands and answers
// Hands one element command to the receiver of its element name's prefix
// ("YR_" the skin engine's universal commands, every other known prefix one
// module). 1 when a prefix matched, else 0.
int32_t DispatchElementCommand(const std::string& commandName, const std::string& commandValue,
                               const std::string& elementname, int32_t elementindex,
                               const std::string& scrollValue);
// The message box's answer: the handler of the answer code with the button
// pressed (and the typed name or the check box where the handler takes
// them). A button the code does not take, and an unknown code, call nothing.
void CallAnswerHandler(int32_t answerTo, int32_t button, const std::string& newFile = {},
                       bool checkState = false);

// ---- keys (virtual-key codes; mask 1 Shift, 2 Ctrl, 4 Alt)
void HandleKeyDown(int16_t KeyCode, int16_t Shift);
void HandleKeyUp(int16_t KeyCode, int16_t Shift);
// True when a key of the name ("1", "Esc", "MausLinks" ...) is held now or
// was pressed since it was last asked about; the asking forgets the press.
bool IsKeyPressed(std::string_view name);
// Forgets the presses of the keys the polling jobs ask about.
void RefreshKeys();

// ---- mouse and drags (x, y in pixels of the scene window)
void HandleMausDown(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                    int32_t sceneIndex);
void HandleMausUp(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                  int32_t sceneIndex);
void HandleMausMove(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                    int32_t sceneIndex);
void HandleOLEDragDrop(platform::win::DataObject& data, int32_t& effect, int16_t Button,
                       int16_t Shift, float x, float y, const std::string& scenename,
                       int32_t sceneIndex);
void HandleOLEDragOver(platform::win::DataObject& data, int32_t& effect, int16_t Button,
                       int16_t Shift, float x, float y, int16_t state, const std::string& scenename,
                       int32_t sceneIndex);

// ---- the shell's questions
void AskEndProgram();
void EndProgram_Answer(int32_t answer);
void KillMix_Answer(int32_t answer);
void WebUpdate_Answer(int32_t answer);
// Shows "http://" and the address in the user's browser; without a browser
// that takes it, tells the user so (TellNoBrowser).
void OpenURL(const std::string& address);
// A message box that no browser or viewer could show the page or document.
void TellNoBrowser(const std::string& page);
void InitDialogs();

// The shell services the foundation calls back (UniMatrix::shell).
IShellServices& ShellServices();

}  // namespace UniMatrix
}  // namespace korvan
