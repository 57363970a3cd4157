#include "dialogs/DialogFacades.h"

#include <utility>

namespace korvan {

// ---- RQColorPicker2

RQColorPicker2::RQColorPicker2(DialogPump pump)
    : m_window(std::make_unique<ColorPickForm>(std::move(pump))) {}
RQColorPicker2::~RQColorPicker2() = default;

int32_t RQColorPicker2::InitSkinColorpicker(const std::string& skinpath,
                                            const std::string& PickerCaption,
                                            const std::string& Butt01, const std::string& Butt02,
                                            int32_t LabelsN, int32_t LabelsX) {
  if (m_window) m_window->InitColorPick(skinpath, PickerCaption, Butt01, Butt02, LabelsN, LabelsX);
  return 0;
}

int32_t RQColorPicker2::InitColor(int32_t Field, const std::string& BGRColor) {
  if (m_window) m_window->InitColors(Field, BGRColor);
  return 0;
}

int32_t RQColorPicker2::ShowSkinColorpicker() { return m_window ? m_window->ColorPicker() : 0; }

int32_t RQColorPicker2::Set_ModalTimer_CallBackObject(std::shared_ptr<ModalTimerCallback> o,
                                                      int32_t timeConst_ms) {
  if (m_window) m_window->SetModalTimerCallBackObject(std::move(o), timeConst_ms);
  return 0;
}

int32_t RQColorPicker2::UnloadAll() {
  if (m_window) m_window->UnloadAll();
  m_window.reset();
  return 0;
}

// ---- RQSkinEditBox2

RQSkinEditBox2::RQSkinEditBox2(DialogPump pump)
    : m_window(std::make_unique<SkinEditBoxForm>(std::move(pump))) {}
RQSkinEditBox2::~RQSkinEditBox2() = default;

int32_t RQSkinEditBox2::InitSkinEditBox(const std::string& skinpath) {
  if (m_window) m_window->EditBoxInit(skinpath);
  return 0;
}

int32_t RQSkinEditBox2::SetFontNameEditbox(const std::string& NewFontName) {
  if (m_window) m_window->SetFontName(NewFontName);
  return 0;
}

int32_t RQSkinEditBox2::SetLabelFontColor(int32_t FontColor) {
  if (m_window) m_window->SetLabelFontColor(FontColor);
  return 0;
}

int32_t RQSkinEditBox2::SetLabelFontSize(int32_t fontsize) {
  if (m_window) m_window->SetLabelFontSize(fontsize);
  return 0;
}

int32_t RQSkinEditBox2::ShowSkinEditBox(const std::string& Meldungstitel,
                                        const std::string& Label2Text, std::string& EditText1,
                                        const std::string& Butt01, const std::string& Label1Text,
                                        const std::string& Butt02, const std::string& Butt03) {
  if (!m_window) return 0;
  m_window->SetTitle(Meldungstitel);
  return m_window->EditMessage(Label2Text, EditText1, Butt01, Label1Text, Butt02, Butt03);
}

int32_t RQSkinEditBox2::Set_ModalTimer_CallBackObject(std::shared_ptr<ModalTimerCallback> o,
                                                      int32_t timeConst_ms) {
  if (m_window) m_window->SetModalTimerCallBackObject(std::move(o), timeConst_ms);
  return 0;
}

int32_t RQSkinEditBox2::UnloadAll() {
  if (m_window) m_window->UnloadAll();
  m_window.reset();
  return 0;
}

// ---- RQInputBox2

RQInputBox2::RQInputBox2(DialogPump pump)
    : m_window(std::make_unique<InputboxSkin>(std::move(pump))) {}
RQInputBox2::~RQInputBox2() = default;

int32_t RQInputBox2::InitSkinInputbox(const std::string& skinpath) {
  if (m_window) m_window->InputBoxInit(skinpath);
  return 0;
}

int32_t RQInputBox2::SetFontNameInputbox(const std::string& NewFontName) {
  if (m_window) m_window->SetFontName(NewFontName);
  return 0;
}

int32_t RQInputBox2::SetLabelFontColor(int32_t FontColor) {
  if (m_window) m_window->SetLabelFontColor(FontColor);
  return 0;
}

int32_t RQInputBox2::SetLabelFontSize(int32_t fontsize) {
  if (m_window) m_window->SetLabelFontSize(fontsize);
  return 0;
}

int32_t RQInputBox2::ShowSkinInputbox(const std::string& Meldungstitel,
                                      const std::string& Label1Text, const std::string& Label2Text,
                                      const std::string& Label3Text, const std::string& Label4Text,
                                      std::string& EditText1, std::string& EditText2,
                                      const std::string& Butt01, const std::string& Butt02) {
  if (!m_window) return 0;
  m_window->SetTitle(Meldungstitel);
  return m_window->InputMessage(Label1Text, Label2Text, Label3Text, Label4Text, EditText1,
                                EditText2, Butt01, Butt02);
}

int32_t RQInputBox2::Set_ModalTimer_CallBackObject(std::shared_ptr<ModalTimerCallback> o,
                                                   int32_t timeConst_ms) {
  if (m_window) m_window->SetModalTimerCallBackObject(std::move(o), timeConst_ms);
  return 0;
}

int32_t RQInputBox2::UnloadAll() {
  if (m_window) m_window->UnloadAll();
  m_window.reset();
  return 0;
}

}  // namespace korvan
