/*
 * Implements the three facades by forwarding each call to the window object the facade owns. Once
 * UnloadAll has removed that window, the init calls do nothing and every call returns 0. The show
 * calls of the edit box and the input box go through Show, which sets the title before the run.
 */
#include "dialogs/DialogFacades.h"

namespace korvan {

int32_t RQColorPicker2::InitSkinColorpicker(const std::string& skinpath,
                                            const std::string& PickerCaption,
                                            const std::string& Butt01, const std::string& Butt02,
                                            int32_t LabelsN, int32_t LabelsX) {
  // PickerCaption is passed on, but InitColorPick sets an empty title regardless.
  if (m_window) m_window->InitColorPick(skinpath, PickerCaption, Butt01, Butt02, LabelsN, LabelsX);
  return 0;
}

int32_t RQColorPicker2::InitColor(int32_t Field, const std::string& BGRColor) {
  if (m_window) m_window->InitColors(Field, BGRColor);
  return 0;
}

int32_t RQColorPicker2::ShowSkinColorpicker() { return m_window ? m_window->ColorPicker() : 0; }

int32_t RQSkinEditBox2::InitSkinEditBox(const std::string& skinpath) {
  if (m_window) m_window->EditBoxInit(skinpath);
  return 0;
}

int32_t RQSkinEditBox2::ShowSkinEditBox(const std::string& Meldungstitel,
                                        const std::string& Label2Text, std::string& EditText1,
                                        const std::string& Butt01, const std::string& Label1Text,
                                        const std::string& Butt02, const std::string& Butt03) {
  // The lambda captures by reference, so EditMessage writes the edited text straight into the
  // caller's EditText1.
  return Show(Meldungstitel, [&](SkinEditBoxForm& box) {
    return box.EditMessage(Label2Text, EditText1, Butt01, Label1Text, Butt02, Butt03);
  });
}

int32_t RQInputBox2::InitSkinInputbox(const std::string& skinpath) {
  if (m_window) m_window->InputBoxInit(skinpath);
  return 0;
}

int32_t RQInputBox2::ShowSkinInputbox(const std::string& Meldungstitel,
                                      const std::string& Label1Text, const std::string& Label2Text,
                                      const std::string& Label3Text, const std::string& Label4Text,
                                      std::string& EditText1, std::string& EditText2,
                                      const std::string& Butt01, const std::string& Butt02) {
  // Both edit texts reach InputMessage by reference and come back as InputMessage sets them.
  return Show(Meldungstitel, [&](InputboxSkin& box) {
    return box.InputMessage(Label1Text, Label2Text, Label3Text, Label4Text, EditText1, EditText2,
                            Butt01, Butt02);
  });
}

}  // namespace korvan
