/*
 * Hosts an external ten-band equalizer control on a hidden, borderless form and keeps its values
 * in step with the element's persistence. RQEQ::CreateElement builds the resize patterns and then
 * zVEQ. zVEQ finds the control's routines by name in its library, creates the control, and hands
 * it colours and start values. Values go into the control as value / 1000 through SetBand. On each
 * slider event they come back through GetEQValue into the persisted band text and an "EQ_CHANGED"
 * command. Paint places the form over the element and shows it.
 */
#include "elements/pictures/RQEQ.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

#include "component/Component.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Surface.h"
#include "window/Window.h"

namespace korvan {

namespace pc = platform::component;

namespace {
// The control's library, its class and its dispatch ids.
constexpr const char* kEqualizerLibrary = "Zv_equalizer";
constexpr const char* kEqualizerClass = "{5A3C1E27-8B40-4D9A-B6E2-2F71C04D9E10}";
// These are the dispatch ids passed to Invoke; kSliderChanged is the event id the connect callback
// receives.
constexpr int32_t kSetBand = 1, kGetBand = 2, kSetColors = 4;
constexpr int32_t kSliderChanged = 1;
// This joins the ten band numbers in the persisted text. GetEQValues skips it by its length of
// three characters.
constexpr const char* kBandSeparator = "$%$";

using GetClassObjectFn = pc::HResult(const char*, pc::IDispatch**);
using ReleaseFn = void(pc::IDispatch*);
using CreateWindowFn = int32_t(pc::IDispatch*, int32_t, int32_t, int32_t, int32_t, int32_t);
using EventFn = void (*)(void*, int32_t);
using ConnectFn = int32_t(pc::IDispatch*, EventFn, void*);
using DisconnectFn = void(pc::IDispatch*, int32_t);

template <class Fn>
Fn* EqualizerRoutine(const char* name) {
  // The routine is looked up on every call. Callers skip their step when the lookup yields
  // nullptr, which leaves the form without a control when the library is absent.
  return DeclaredRoutine<Fn>(kEqualizerLibrary, name);
}

// A band's text: a decimal number rounded half to even; a text that is no
// number, or a number beyond 32 bits, reads 0.
int32_t BandNumber(const std::string& text) {
  if (!IsNumeric(text)) return 0;
  // Example: "12.5" reads 12 and "13.5" reads 14.
  const double value = RoundHalfEven(Val(text));
  if (!std::isfinite(value) || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max())
    return 0;
  return int32_t(value);
}

// The number of an "&H" colour text (blue, green, red bytes); 0 otherwise.
int32_t EqualizerColour(const std::string& hex) {
  // Digits are read up to the first non-hex character. "&H" alone, or any other prefix, gives 0.
  // Example: "&H00FF" gives 255. Beyond eight digits the high bits shift out.
  if (hex.size() < 3 || hex[0] != '&' || (hex[1] != 'H' && hex[1] != 'h')) return 0;
  uint32_t colour = 0;
  for (size_t i = 2; i < hex.size() && std::isxdigit(static_cast<unsigned char>(hex[i])); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(hex[i])));
    colour = (colour << 4) | uint32_t(c <= '9' ? c - '0' : c - 'A' + 10);
  }
  return int32_t(colour);
}
}  // namespace

// ---- the host form

zVEQ::zVEQ() = default;

zVEQ::~zVEQ() {
  // The control is disconnected and released first, then the window that wraps m_form, and only
  // then the form itself.
  ReleaseControl();
  m_window.reset();
  m_form.reset();
}

void zVEQ::ReleaseControl() {
  // A second call does nothing, so UnloadAll followed by the destructor releases the control only
  // once.
  if (m_control == nullptr) return;
  if (auto* disconnect = EqualizerRoutine<DisconnectFn>("Zv_equalizer_Disconnect"))
    disconnect(m_control, m_cookie);
  if (auto* release = EqualizerRoutine<ReleaseFn>("Zv_equalizer_Release")) release(m_control);
  m_control = nullptr;
  m_controlWindow = 0;
}

void zVEQ::CreateElement(RQEQ* owner, RQPersistanceMaster2* PersistanceMaster,
                         RQInterface* interfaceobject) {
  m_bridge = interfaceobject;
  m_persistence = PersistanceMaster;
  m_owner = owner;
  // The toolbox is made even without an owner; with no owner, no form, window or control is
  // created.
  m_tool = std::make_unique<RQToolBox2>();
  if (owner == nullptr) return;
  // The size is clamped to at least 1 pixel. The window stays hidden and off the taskbar until
  // Show.
  m_form = std::make_unique<platform::gfx::Surface>(std::max(owner->BWidth, 1),
                                                    std::max(owner->BHeight, 1));
  if (m_form->hasWindow()) {
    m_window = std::make_unique<platform::win::Window>(*m_form);
    m_window->hide();
    m_window->setTaskbar(false);
  }
  Place(owner->BLeft, owner->BTop, owner->BWidth, owner->BHeight);
  // The control, on the form's top-left corner at the element's size.
  if (auto* make = EqualizerRoutine<GetClassObjectFn>("DllGetClassObject")) {
    pc::IDispatch* control = nullptr;
    // Only a kOk result keeps the control. Otherwise m_control stays nullptr and every later band
    // call is skipped.
    if (make(kEqualizerClass, &control) == pc::kOk) m_control = control;
  }
  if (m_control != nullptr) {
    if (auto* window = EqualizerRoutine<CreateWindowFn>("Zv_equalizer_CreateWindow"))
      m_controlWindow = window(m_control, m_window ? m_window->handle() : 0, 0, 0,
                               std::max(owner->BWidth, 1), std::max(owner->BHeight, 1));
    if (auto* connect = EqualizerRoutine<ConnectFn>("Zv_equalizer_Connect"))
      m_cookie = connect(m_control, &zVEQ::OnControlEvent, this);
  }
  // Colours: background, fore, line 1, line 2; a missing one is black.
  const char* names[] = {"BACKCOLOR", "FORECOLOR", "LINECOLOR1", "LINECOLOR2"};
  for (size_t i = 0; i < m_colours.size(); ++i)
    m_colours[i] = EqualizerColour(m_tool->RGBHexen(owner->GetSpecialValue(names[i])));
  if (m_control != nullptr) {
    std::vector<pc::Variant> colours;
    // The control receives references to the elements of m_colours.
    for (int32_t& colour : m_colours) colours.push_back(pc::Variant::I4Ref(&colour));
    m_control->Invoke(kSetColors, colours, nullptr);
  }
  // Start values: the persisted text, else the specials.
  std::string stored;
  // The persisted text is looked up only when the element names a persistence scope and a
  // persistence master was given.
  if (!owner->BPersistenz.empty() && m_persistence != nullptr)
    stored = m_persistence->GetPersistantValue(
        owner->BName, RQPersistanceMaster2::CPersistenz(owner->BPersistenz));
  if (!stored.empty()) {
    GetEQValues(stored);
  } else {
    for (int32_t band = 0; band < kBands; ++band) {
      const std::string value = owner->GetSpecialValue("value" + std::to_string(band));
      // A non-numeric special leaves its band at the current value, which is 0 on a fresh form.
      if (IsNumeric(value)) m_values[size_t(band)] = BandNumber(value);
    }
  }
  // An empty text keeps m_values and sends all ten values to the control.
  SetEQValues("");
}

void zVEQ::OnControlEvent(void* context, int32_t eventId) {
  if (eventId == kSliderChanged && context != nullptr)
    static_cast<zVEQ*>(context)->zvq_SliderChanged();
}

void zVEQ::SetBand(int32_t band, float value) {
  if (m_control == nullptr) return;
  // The band goes as a 16-bit integer and the value as a single-precision float.
  std::vector<pc::Variant> arguments = {pc::Variant::I2(int16_t(band)), pc::Variant::R4(value)};
  m_control->Invoke(kSetBand, arguments, nullptr);
}

void zVEQ::SetEQValues(const std::string& text) {
  if (!text.empty()) GetEQValues(text);
  for (int32_t band = 0; band < kBands; ++band)
    SetBand(band, float(m_values[size_t(band)] / 1000.0));
}

int32_t zVEQ::GetEQValue(int32_t band) {
  // The band must fit the 16-bit argument. A failed call, or a result that does not convert to a
  // double, also reads 0.
  if (band < std::numeric_limits<int16_t>::min() || band > std::numeric_limits<int16_t>::max() ||
      m_control == nullptr)
    return 0;
  std::vector<pc::Variant> arguments = {pc::Variant::I2(int16_t(band))};
  pc::Variant result;
  if (m_control->Invoke(kGetBand, arguments, &result) != pc::kOk) return 0;
  double value = 0;
  if (!result.ToR8(value)) return 0;
  // The value is narrowed to float before scaling; for example, 0.5 gives 500.
  return CLng(double(float(value)) * 1000.0);
}

int32_t zVEQ::GetEQValues(const std::string& text) {
  std::array<int32_t, kBands> slots{};
  std::string rest = text;
  // Each of the first nine bands takes the text up to the next separator, and the separator's
  // three characters are then dropped. A band that finds no separator stays 0. The last band takes
  // whatever remains.
  for (int32_t band = 0; band < kBands - 1; ++band) {
    const size_t at = rest.find(kBandSeparator);
    if (at != std::string::npos) {
      slots[size_t(band)] = BandNumber(rest.substr(0, at));
      rest.erase(0, at + 3);
    } else {
      rest.erase(0, std::min<size_t>(2, rest.size()));
    }
  }
  slots[kBands - 1] = BandNumber(rest);
  // All ten values are replaced at once, so the bands the text lacks become 0.
  m_values = slots;
  return 0;
}

std::string zVEQ::MakeEQPersistenzstring() {
  std::string text;
  for (int32_t band = 0; band < kBands; ++band) {
    if (band > 0) text += kBandSeparator;
    // Values are read back from the control, not from m_values; without a control the text is ten
    // zeros.
    text += std::to_string(GetEQValue(band));
  }
  return text;
}

void zVEQ::zvq_SliderChanged() {
  if (m_owner == nullptr) return;
  // The text read from the control first updates m_values and is then persisted under the
  // element's scope and name.
  const std::string text = MakeEQPersistenzstring();
  GetEQValues(text);
  if (m_persistence != nullptr)
    m_persistence->SetPersistantValue(RQPersistanceMaster2::CPersistenz(m_owner->BPersistenz),
                                      m_owner->BName, text);
  if (m_bridge != nullptr)
    m_bridge->BefehlDown(m_owner->BFunctionName, "EQ_CHANGED", m_owner->BName, 0, "");
}

void zVEQ::Form_OLEDragDrop(std::any& data, int32_t effect, int16_t button, int16_t shift, float x,
                            float y) {
  if (m_parent != nullptr)
    m_parent->UniversalObjectBefehl("OLEDragDrop", {data, effect, button, shift, x, y});
}

void zVEQ::Place(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (m_window) m_window->setGeometry(left, top, std::max(width, 1), std::max(height, 1));
}

void zVEQ::SetParent(int32_t parentHandle) {
  if (m_window && parentHandle != 0) m_window->setParent(parentHandle);
}

void zVEQ::Show() {
  m_shown = true;
  if (m_window) m_window->show();
}

void zVEQ::UnloadAll() {
  m_shown = false;
  // The control's window goes while it still lies in the scene window.
  ReleaseControl();
  // The form goes while it still lies in the scene window (which may go
  // before it does): moved out, a window that had the focus would leave the
  // scene window pointing at it.
  if (m_window) m_window->hide();
  m_window.reset();
  // With m_owner cleared, zvq_SliderChanged ignores any late slider event.
  m_bridge = nullptr;
  m_tool.reset();
  m_persistence = nullptr;
  m_owner = nullptr;
  m_parent = nullptr;
}

// ---- the element

RQEQ::RQEQ() { ActiveElement = true; }
RQEQ::~RQEQ() = default;

void RQEQ::CreateElement(const RQTransferbutton& transferButton,
                         KeyedList<RQTransferBitmap*>* bitmapcoll,
                         RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                         RQInterface* interfaceobject) {
  // No button collection, toolbox or element index is given. The typed null argument selects the
  // overload that takes a button collection.
  RQCommon::CreateElement(transferButton, bitmapcoll,
                          static_cast<KeyedList<RQTransferbutton*>*>(nullptr), PersistanceMaster,
                          sourcemaster, nullptr, interfaceobject, 0);
  if (bitmapcoll != nullptr) {
    // The pattern slots follow the order P, A, PR, AR. A name without a description leaves its
    // slot empty.
    const std::string* names[] = {&transferButton.ResizePattern_P, &transferButton.ResizePattern_A,
                                  &transferButton.ResizePattern_PR,
                                  &transferButton.ResizePattern_AR};
    for (size_t i = 0; i < m_patterns.size(); ++i) {
      if (names[i]->empty()) continue;
      RQTransferBitmap* const* description = bitmapcoll->Find(*names[i]);
      if (description == nullptr || *description == nullptr) continue;
      m_patterns[i] = std::make_unique<RQBitmap>();
      m_patterns[i]->CreateBitmap(**description, interfaceobject, false, nullptr);
    }
  }
  // The host form is made last because it reads this element's rectangle, specials and persistence
  // fields. It then gets this element as the target of its drop events.
  m_form = std::make_unique<zVEQ>();
  m_form->CreateElement(this, PersistanceMaster, interfaceobject);
  m_form->SetParentobject(this);
}

void RQEQ::SetEQValues(const std::string& values) {
  if (m_form) m_form->SetEQValues(values);
}

std::string RQEQ::GetEQBandValue(int32_t band) {
  return std::to_string(m_form ? m_form->GetEQValue(band) : 0);
}

bool RQEQ::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme) {
  // These checks only hit-test, because the control handles its own mouse input.
  return CF::InsideElement(*this, mausx, mausy);
}

bool RQEQ::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return CF::InsideElement(*this, mausx, mausy);
}

bool RQEQ::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  return CF::InsideElement(*this, mausx, mausy);
}

void RQEQ::LoadGraphics(RQSourceMaster* sourcemaster) {
  for (auto& pattern : m_patterns)
    if (pattern) pattern->LoadGraphics(sourcemaster, false);
}

void RQEQ::SetLeinwand(platform::gfx::Surface* F) {
  RQCommon::SetLeinwand(F);
  // The surface is kept so Paint can place the host form inside its window.
  m_canvasForm = F;
}

void RQEQ::Paint() {
  if (!m_form) return;
  // Each paint moves the form to the element's current rectangle before showing it.
  m_form->Place(BLeft, BTop, BWidth, BHeight);
  if (m_canvasForm != nullptr) m_form->SetParent(m_canvasForm->handle());
  m_form->Show();
}

void RQEQ::UnloadAll() {
  // The form releases its control before the patterns and the base element unload.
  if (m_form) m_form->UnloadAll();
  m_form.reset();
  m_canvasForm = nullptr;
  for (auto& pattern : m_patterns) {
    if (pattern) pattern->UnloadAll();
    pattern.reset();
  }
  RQCommon::UnloadAll();
}

}  // namespace korvan
