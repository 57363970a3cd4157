// What the foundation asks of the application's message scene (the skinned,
// non-blocking message box). The scene implements it; tests use fakes.
#pragma once

#include <cstdint>
#include <string>

namespace korvan {

class IMessageScene {
 public:
  virtual ~IMessageScene() = default;
  // The answer code for the next message: -1 routes the answer nowhere, 10 to
  // the sound-CD question's handler.
  virtual void SetAnswerTo(int32_t code) {}
  // Shows the message scene and returns at once; empty texts leave the second
  // button, the label or the check box out.
  virtual void ShowMessage(const std::string& title, const std::string& message,
                           const std::string& button1, const std::string& button2,
                           const std::string& label1, const std::string& checkLabel,
                           bool checkState) {}
};

}  // namespace korvan
