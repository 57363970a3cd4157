/*
 * Forwards each wave editor request to the editCtrl control of the skin element named m_name,
 * packing the command and its arguments into platform Variants. Every public method builds its
 * argument list and goes through Call, which looks the element up anew each time, so an element
 * that appears or disappears between calls is picked up.
 */
#include "shell/seams/FxWaveEditor.h"

#include "elements/RQWaveEditor2.h"
#include "skin/RQAppMaster2.h"

namespace korvan {

namespace pc = platform::component;
using pc::Variant;

// The dynamic_cast yields null when the skin has no element of that name or the element found is
// not an RQWaveEditor2; Call treats both as absent.
RQWaveEditor2* FxWaveEditor::Element() const {
  return dynamic_cast<RQWaveEditor2*>(m_skin.GetWaveeditorElement(m_name));
}

// A missing element, a missing editor, a call that fails and an answer that does not convert to a
// 32-bit integer all come back as 0, so a real answer of 0 cannot be told apart from failure.
int32_t FxWaveEditor::Call(const char* method, std::vector<Variant> arguments) {
  RQWaveEditor2* element = Element();
  if (element == nullptr || element->editor == nullptr) return 0;
  Variant result;
  if (element->editor->editCtrl.Call(method, std::move(arguments), &result) != pc::kOk) return 0;
  int32_t answer = 0;
  return result.ToI4(answer) ? answer : 0;
}

// The void forms drop Call's answer.
void FxWaveEditor::UserFunction(const std::string& command) { Word(command); }

void FxWaveEditor::UserFunctionL(const std::string& command, int32_t value) {
  WordL(command, value);
}

int32_t FxWaveEditor::Word(const std::string& command) {
  return Call("UserFunction", {Variant::Text(command)});
}

int32_t FxWaveEditor::WordL(const std::string& command, int32_t value) {
  return Call("UserFunctionL", {Variant::Text(command), Variant::I4(value)});
}

int32_t FxWaveEditor::WordLL(const std::string& command, int32_t a, int32_t b) {
  return Call("UserFunctionLL", {Variant::Text(command), Variant::I4(a), Variant::I4(b)});
}

int32_t FxWaveEditor::WordF(const std::string& command, float value) {
  return Call("UserFunctionF", {Variant::Text(command), Variant::R4(value)});
}

int32_t FxWaveEditor::WordS(const std::string& command, const std::string& text) {
  return Call("UserFunctionS", {Variant::Text(command), Variant::Text(text)});
}

int32_t FxWaveEditor::WordSSS(const std::string& command, const std::string& a,
                              const std::string& b, const std::string& c) {
  return Call("UserFunctionSSS",
              {Variant::Text(command), Variant::Text(a), Variant::Text(b), Variant::Text(c)});
}

// The method name goes to the control as given, with an empty argument list.
int32_t FxWaveEditor::Method(const std::string& method) { return Call(method.c_str(), {}); }

int32_t FxWaveEditor::MethodL(const std::string& method, int32_t value) {
  return Call(method.c_str(), {Variant::I4(value)});
}

int32_t FxWaveEditor::LoadMix(const std::string& path) {
  return Call("LoadMix", {Variant::Text(path)});
}

// The header flag travels as the integer 1 or 0 rather than as a boolean Variant.
int32_t FxWaveEditor::Save(const std::string& path, bool header) {
  return Call("Save", {Variant::Text(path), Variant::I4(header ? 1 : 0)});
}

}  // namespace korvan
