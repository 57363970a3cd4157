/*
 * Provides the handlers' shared helpers: a case-blind comparison that allocates nothing, checks on
 * the organizer's scene and the message box, a button press, and the message box's closing. Each
 * of these first checks whether its module pointer is null.
 */
#include "shell/handlers/HandlerSupport.h"

#include <array>

#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/Forms.h"
#include "shell/startup/ShellState.h"

namespace korvan::UniMatrix {

bool EqualsWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char a = text[i], b = word[i];
    // Only ASCII capitals are lowered, so bytes of multibyte UTF-8 text are compared unchanged.
    // For example, "Main" equals "MAIN", but "Mainx" fails on the length check first.
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

bool ScreenIs(const std::string& sceneName) {
  return organizer != nullptr && EqualsText(organizer->actualScene, sceneName);
}

bool MessageShown() { return modules.message != nullptr && modules.message->messageInUse; }

void Push(int32_t elementindex) {
  Step([&] {
    if (skinEngine != nullptr) skinEngine->PushButton(elementindex);
  });
}

void CloseMessageBox(bool keepEdit) {
  // Each of the three closing steps is separate, so a failure in the scene switch still lets the
  // modal reset and the window update run.
  Step([] {
    if (organizer != nullptr) organizer->SceneSwitch(-1, std::array<int32_t, 10>{}, false);
  });
  Step([] {
    if (skinEngine != nullptr) skinEngine->Scene_ResetSceneModal();
  });
  Step([] {
    if (skinEngine != nullptr) skinEngine->UniversalBefehl("YR_UpdateWindow", {});
  });
  // The edit flag is left as it is when keepEdit is set, or when there is no message module.
  if (!keepEdit && modules.message != nullptr) modules.message->isEditing = false;
}

}  // namespace korvan::UniMatrix
