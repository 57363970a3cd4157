// A wave editor element of the skin as the shell and the effects studio
// reach it: each call goes to the control "editCtrl" of the element of that
// name, looked up in the skin engine at every call; nothing (0) while the
// skin has no such element or its form holds no control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "component/Component.h"
#include "shell/seams/AppModules.h"

namespace korvan {

class RQAppMaster2;
class RQWaveEditor2;

class FxWaveEditor final : public WaveEditorElement {
 public:
  explicit FxWaveEditor(RQAppMaster2& skin, std::string elementName = "FX_WAVEEDITOR")
      : m_skin(skin), m_name(std::move(elementName)) {}
  void UserFunction(const std::string& command) override;
  void UserFunctionL(const std::string& command, int32_t value) override;
  int32_t Word(const std::string& command) override;
  int32_t WordL(const std::string& command, int32_t value) override;
  int32_t WordLL(const std::string& command, int32_t a, int32_t b) override;
  int32_t WordF(const std::string& command, float value) override;
  int32_t WordS(const std::string& command, const std::string& text) override;
  int32_t WordSSS(const std::string& command, const std::string& a, const std::string& b,
                  const std::string& c) override;
  int32_t Method(const std::string& method) override;
  int32_t MethodL(const std::string& method, int32_t value) override;
  int32_t LoadMix(const std::string& path) override;
  int32_t Save(const std::string& path, bool header) override;

 private:
  RQWaveEditor2* Element() const;
  // The method's whole-number answer; 0 when it could not be called.
  int32_t Call(const char* method, std::vector<platform::component::Variant> arguments);
  RQAppMaster2& m_skin;
  std::string m_name;
};

}  // namespace korvan
