// The effects studio's wave editor as the shell's keyboard handling and its
// main-loop jobs reach it: each call goes to the control of the element
// "FX_WAVEEDITOR", looked up in the skin engine when it is made; nothing while
// the skin has no such element.
#pragma once

#include <cstdint>
#include <string>

#include "shell/seams/AppModules.h"

namespace korvan {

class RQAppMaster2;
class RQWaveEditor2;

class FxWaveEditor final : public WaveEditorElement {
 public:
  explicit FxWaveEditor(RQAppMaster2& skin) : m_skin(skin) {}
  void UserFunction(const std::string& command) override;
  void UserFunctionL(const std::string& command, int32_t value) override;

 private:
  RQWaveEditor2* Element() const;
  RQAppMaster2& m_skin;
};

}  // namespace korvan
