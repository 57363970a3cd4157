#include "shell/seams/FxWaveEditor.h"

#include "elements/RQWaveEditor2.h"
#include "skin/RQAppMaster2.h"

namespace korvan {

namespace pc = platform::component;

RQWaveEditor2* FxWaveEditor::Element() const {
  return dynamic_cast<RQWaveEditor2*>(m_skin.GetWaveeditorElement("FX_WAVEEDITOR"));
}

void FxWaveEditor::UserFunction(const std::string& command) {
  RQWaveEditor2* element = Element();
  if (element != nullptr && element->editor != nullptr)
    element->editor->editCtrl.Call("UserFunction", {pc::Variant::Text(command)});
}

void FxWaveEditor::UserFunctionL(const std::string& command, int32_t value) {
  RQWaveEditor2* element = Element();
  if (element != nullptr && element->editor != nullptr)
    element->editor->editCtrl.Call("UserFunctionL",
                                   {pc::Variant::Text(command), pc::Variant::I4(value)});
}

}  // namespace korvan
