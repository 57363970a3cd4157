// The shell's own questions (ending the program, discarding a changed mix)
// with their answers, the web updater and the browser.
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/HandlerSupport.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/startup/ShellState.h"

namespace korvan::UniMatrix {

namespace {

constexpr int32_t kEndQuestion = 11;
constexpr int32_t kKillMixQuestion = 20;
// The product code the updater gets when the text table has none.
constexpr const char* kDefaultProductCode = "Korvan001";
// The updater: a program of ours beside the program, when one is installed.
constexpr const char* kUpdaterName = "zVWebUpd";

std::string Text(const std::string& key) {
  std::string text = key;
  Step([&] {
    if (skinEngine != nullptr) text = skinEngine->GetKonstante(key);
  });
  return text;
}

void Ask(int32_t answerCode, const std::string& questionKey) {
  MessageModule* message = modules.message;
  if (message == nullptr) return;
  message->answerTo = answerCode;
  const std::string question = Text(questionKey);
  Step([&] { message->ShowMessage(textTitle, question, textYes, textNo, "", "", false); });
}

void EndNow() {
  endProgram = true;
  Step([] { ToolBox().ZeigeUhr(); });
}

bool IsExecutableFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The folder without its trailing separator.
std::string WithoutTrailingSeparator(std::string folder) {
  if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

class Services : public IShellServices {
 public:
  void AskEndProgram() override { UniMatrix::AskEndProgram(); }
};

}  // namespace

void AskEndProgram() {
  Step([] {
    if (organizer != nullptr) organizer->OrganizePlay("Ende");
  });
  Ask(kEndQuestion, "M_ENDPROGRAMM");
}

void EndProgram_Answer(int32_t answer) {
  if (answer != 1) {
    if (quitAtOnce && routines != nullptr) Step([] { routines->RequestSoundCDCheck(); });
    return;
  }
  if (quitAtOnce) {
    EndNow();
    return;
  }
  // Changes that can be undone make the mix worth a second question.
  int32_t canUndo = 0;
  Step([&] {
    if (bridge != nullptr) canUndo = bridge->R_MainCanUndo();
  });
  if (canUndo != 1) {
    EndNow();
  } else {
    Ask(kKillMixQuestion, "M_KILLMIX");
  }
}

void KillMix_Answer(int32_t answer) {
  if (answer == 1) {
    EndNow();
  } else if (answer == 2) {
    endProgram = false;
  }
}

void WebUpdate_Answer(int32_t answer) {
  std::string productCode = Text("T_NEXT_UPDATE");
  if (productCode == "T_NEXT_UPDATE") productCode = kDefaultProductCode;
  if (answer != 1) return;
  // Only an executable file of that name in the program folder is started,
  // with the code as its one argument; nothing waits for it.
  const std::string updater = appPath + kUpdaterName;
  if (!IsExecutableFile(updater)) return;
  Step([&] {
    platformServices->StartProgram(updater, {productCode}, WithoutTrailingSeparator(appPath));
  });
}

void OpenURL(const std::string& address) {
  const std::string url = "http://" + address;
  bool opened = false;
  Step([&] { opened = platformServices->OpenInBrowser(url); });
  // No browser took the page: the user is told instead of left waiting.
  if (!opened) TellNoBrowser(url);
}

void TellNoBrowser(const std::string& page) {
  MessageModule* message = modules.message;
  if (message == nullptr) return;
  message->answerTo = -1;
  const std::string text = Text("M_NO_BROWSER") + "\r\n" + page;
  Step([&] { message->ShowMessage(textTitle, text, Text("M_OK"), "", "", "", false); });
}

void InitDialogs() {}

IShellServices& ShellServices() {
  static Services services;
  return services;
}

}  // namespace korvan::UniMatrix
