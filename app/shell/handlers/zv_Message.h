// The message box: the skin's scene "DIALOGBOX" filled with a question or a
// message and shown over the current screen, every other scene blocked. A
// show operation returns at once; a click on one of its buttons (or the key
// that presses it) closes the box and then hands the button, the typed name
// and the check box's state to the handler of the answer code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "shell/seams/AppModules.h"

namespace korvan {

class zv_Message final : public MessageModule {
 public:
  void FirstInit() override;
  void SecondInit() override;
  // 1 for a command of one of the box's ten elements, else 0.
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;

  void ShowMessage(const std::string& title, const std::string& label2, const std::string& button1,
                   const std::string& button2, const std::string& label1,
                   const std::string& checkLabel, bool checkStatus) override;
  void ShowEdit(const std::string& title, const std::string& label2, const std::string& edit,
                const std::string& button1, const std::string& label1, const std::string& button2,
                const std::string& button3, bool kS) override;
  void ShowEscMessage(const std::string& title, const std::string& label2) override;

  // What the answer handler gets: the name and the check box's state.
  const std::string& EditText() const { return editText; }
  bool CheckState() const { return checkState; }

 private:
  // Shows or hides each group whose wanted state differs from the one last
  // set (the check box and its text together).
  void ArrangeBox(bool edit, bool label1, bool button2, bool check, bool button1, bool button3);
  void SetVisible(std::initializer_list<int32_t> elements, bool& shown, bool wanted);
  // The element's text, repainted.
  void Write(int32_t element, const std::string& text);
  // The box over the current screen, the only scene that takes input.
  void OpenBox();

  int32_t CHECKBOX_I = -1;
  int32_t BACKGROUND_I = -1;
  int32_t LABEL1_I = -1;
  int32_t LABEL2_I = -1;
  int32_t LABEL3_I = -1;
  int32_t TEXTEDIT_I = -1;
  int32_t TITLEMOVER_I = -1;

  bool upperCase = false;
  std::string editText;
  bool checkState = false;
  // What was last made visible; a freshly loaded scene shows everything.
  bool editShown = true;
  bool label1Shown = true;
  bool button1Shown = true;
  bool button2Shown = true;
  bool button3Shown = true;
  bool checkShown = true;
};

}  // namespace korvan
