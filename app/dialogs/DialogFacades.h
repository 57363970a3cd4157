// One object each for the skinned colour picker, edit box and input box, as
// application code uses them: each creates its own dialog when it is made and
// passes every call straight on. After UnloadAll the dialog is gone: a Show
// answers 0 and leaves the texts given by reference as they were.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/ColorPickForm.h"
#include "dialogs/InputboxSkin.h"
#include "dialogs/SkinEditBoxForm.h"

namespace korvan {

class RQColorPicker2 {
 public:
  explicit RQColorPicker2(DialogPump pump = {});
  ~RQColorPicker2();

  // The caption is not shown.
  int32_t InitSkinColorpicker(const std::string& skinpath, const std::string& PickerCaption,
                              const std::string& Butt01, const std::string& Butt02, int32_t LabelsN,
                              int32_t LabelsX);
  int32_t InitColor(int32_t Field, const std::string& BGRColor);
  // The chosen box (1 to LabelsN), or 0.
  int32_t ShowSkinColorpicker();
  int32_t Set_ModalTimer_CallBackObject(std::shared_ptr<ModalTimerCallback> o,
                                        int32_t timeConst_ms);
  int32_t UnloadAll();
  std::any GetValue(const std::any& parameter) { return {}; }
  int32_t SetValue(const std::any& parameter, const std::any& value) { return 0; }
  std::any UniversalObjectBefehl(const std::string& word, const std::array<std::any, 10>& values) {
    return {};
  }
  ColorPickForm* Window() { return m_window.get(); }

 private:
  std::unique_ptr<ColorPickForm> m_window;
};

class RQSkinEditBox2 {
 public:
  explicit RQSkinEditBox2(DialogPump pump = {});
  ~RQSkinEditBox2();

  int32_t InitSkinEditBox(const std::string& skinpath);
  int32_t SetFontNameEditbox(const std::string& NewFontName);
  int32_t SetLabelFontColor(int32_t FontColor);
  int32_t SetLabelFontSize(int32_t fontsize);
  // The button that closed the box (1 to 3, 2 for Enter, 1 for Escape, 0
  // otherwise); EditText1 in: the field's start, out: its text.
  int32_t ShowSkinEditBox(const std::string& Meldungstitel, const std::string& Label2Text,
                          std::string& EditText1, const std::string& Butt01,
                          const std::string& Label1Text, const std::string& Butt02,
                          const std::string& Butt03);
  int32_t Set_ModalTimer_CallBackObject(std::shared_ptr<ModalTimerCallback> o,
                                        int32_t timeConst_ms);
  int32_t UnloadAll();
  std::any GetValue(const std::any& parameter) { return {}; }
  int32_t SetValue(const std::any& parameter, const std::any& value) { return 0; }
  std::any UniversalObjectBefehl(const std::string& word, const std::array<std::any, 10>& values) {
    return {};
  }
  SkinEditBoxForm* Window() { return m_window.get(); }

 private:
  std::unique_ptr<SkinEditBoxForm> m_window;
};

class RQInputBox2 {
 public:
  explicit RQInputBox2(DialogPump pump = {});
  ~RQInputBox2();

  int32_t InitSkinInputbox(const std::string& skinpath);
  int32_t SetFontNameInputbox(const std::string& NewFontName);
  int32_t SetLabelFontColor(int32_t FontColor);
  int32_t SetLabelFontSize(int32_t fontsize);
  // The button that closed the box (1 or 2, 2 for Enter, 1 for Escape, 0
  // otherwise); both texts in: the fields' start, out: their texts.
  int32_t ShowSkinInputbox(const std::string& Meldungstitel, const std::string& Label1Text,
                           const std::string& Label2Text, const std::string& Label3Text,
                           const std::string& Label4Text, std::string& EditText1,
                           std::string& EditText2, const std::string& Butt01,
                           const std::string& Butt02);
  int32_t Set_ModalTimer_CallBackObject(std::shared_ptr<ModalTimerCallback> o,
                                        int32_t timeConst_ms);
  int32_t UnloadAll();
  std::any GetValue(const std::any& parameter) { return {}; }
  int32_t SetValue(const std::any& parameter, const std::any& value) { return 0; }
  std::any UniversalObjectBefehl(const std::string& word, const std::array<std::any, 10>& values) {
    return {};
  }
  InputboxSkin* Window() { return m_window.get(); }

 private:
  std::unique_ptr<InputboxSkin> m_window;
};

}  // namespace korvan
