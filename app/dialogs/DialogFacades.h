// One object each for the skinned colour picker, edit box and input box, as
// application code uses them (dialogs/DialogFacade.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "dialogs/ColorPickForm.h"
#include "dialogs/DialogFacade.h"
#include "dialogs/InputboxSkin.h"
#include "dialogs/SkinEditBoxForm.h"

namespace korvan {

class RQColorPicker2 : public DialogFacade<ColorPickForm> {
 public:
  explicit RQColorPicker2(DialogPump pump = {}) : DialogFacade(std::move(pump)) {}

  // The caption is not shown.
  int32_t InitSkinColorpicker(const std::string& skinpath, const std::string& PickerCaption,
                              const std::string& Butt01, const std::string& Butt02, int32_t LabelsN,
                              int32_t LabelsX);
  int32_t InitColor(int32_t Field, const std::string& BGRColor);
  // The chosen box (1 to LabelsN), or 0.
  int32_t ShowSkinColorpicker();
};

class RQSkinEditBox2 : public LabelledDialogFacade<SkinEditBoxForm> {
 public:
  explicit RQSkinEditBox2(DialogPump pump = {}) : LabelledDialogFacade(std::move(pump)) {}

  int32_t InitSkinEditBox(const std::string& skinpath);
  int32_t SetFontNameEditbox(const std::string& NewFontName) { return SetFontName(NewFontName); }
  // The button that closed the box (1 to 3, 2 for Enter, 1 for Escape, 0
  // otherwise); EditText1 in: the field's start, out: its text.
  int32_t ShowSkinEditBox(const std::string& Meldungstitel, const std::string& Label2Text,
                          std::string& EditText1, const std::string& Butt01,
                          const std::string& Label1Text, const std::string& Butt02,
                          const std::string& Butt03);
};

class RQInputBox2 : public LabelledDialogFacade<InputboxSkin> {
 public:
  explicit RQInputBox2(DialogPump pump = {}) : LabelledDialogFacade(std::move(pump)) {}

  int32_t InitSkinInputbox(const std::string& skinpath);
  int32_t SetFontNameInputbox(const std::string& NewFontName) { return SetFontName(NewFontName); }
  // The button that closed the box (1 or 2, 2 for Enter, 1 for Escape, 0
  // otherwise); both texts in: the fields' start, out: their texts.
  int32_t ShowSkinInputbox(const std::string& Meldungstitel, const std::string& Label1Text,
                           const std::string& Label2Text, const std::string& Label3Text,
                           const std::string& Label4Text, std::string& EditText1,
                           std::string& EditText2, const std::string& Butt01,
                           const std::string& Butt02);
};

}  // namespace korvan
