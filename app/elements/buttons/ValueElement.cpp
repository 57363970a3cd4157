/*
 * Sets up a value element from its description: its range, its start value (restored from a
 * persistence scope when one is configured) and the pointer head's travel, then keeps value and
 * head in step. Share and ValueToPointer map the value onto fractions and pixels. NumberMember and
 * TextMember expose these fields by name, and Report and SetStartWert pass the value on as text.
 */
#include "elements/buttons/ValueElement.h"

#include <algorithm>

#include "elements/buttons/RQButton.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"

namespace korvan {

void RQValueElement::CreateValue(const RQTransferbutton& description,
                                 KeyedList<RQTransferBitmap*>* bitmaps,
                                 RQPersistanceMaster2* persistence, RQSourceMaster* sourcemaster,
                                 RQInterface* bridge, int32_t elementindex, ISkinEngine* engine) {
  m_bridge = bridge;
  m_engine = engine;
  m_persistence = persistence;
  RQCommon::CreateElement(description, bitmaps,
                          static_cast<const KeyedList<RQTransferbutton*>*>(nullptr), persistence,
                          sourcemaster, nullptr, bridge, elementindex);
  CF::CopyScrollerProperties(*this, description);
  // A description with both bounds 0 gets the range 0 to 1000.
  if (ScrollerMax == 0 && ScrollerMin == 0) ScrollerMax = 1000;
  MBMPhases = Phases;
  m_scope = m_persistence != nullptr && !BPersistenz.empty()
                ? RQPersistanceMaster2::CPersistenz(BPersistenz)
                : 0;
  std::optional<double> start;
  // A stored entry that is not a finite number falls back to the description's start value. Either
  // way, SetStartWert writes the value back to the scope.
  if (m_scope != 0) start = NumberText(m_persistence->GetPersistantValue(BName, m_scope));
  SetStartWert(start.value_or(double(description.StartWert)));
  if (Horizontal()) {
    // The head's centre travels half a head in from each end, so width 200 and Pointerwith 20 give
    // 10 to 190. Any other orientation leaves Pointermin and Pointermax as they were.
    Pointermin = Pointerwith / 2;
    Pointermax = BWidth - Pointermin;
  } else if (Vertical()) {
    Pointermin = Pointerheight / 2;
    Pointermax = BHeight - Pointermin;
  }
  ValueToPointer();
  // Clamping between the smaller and larger end also holds when the head is wider than the element
  // and Pointermin exceeds Pointermax.
  Pointerposition = std::clamp(Pointerposition, std::min(Pointermin, Pointermax),
                               std::max(Pointermin, Pointermax));
}

bool RQValueElement::Horizontal() const { return EqualsText(ScrollerOrientation, "horizontal"); }
bool RQValueElement::Vertical() const { return EqualsText(ScrollerOrientation, "vertical"); }

void RQValueElement::SetStartWert(double value) {
  StartWert = value;
  if (m_scope != 0 && m_persistence != nullptr)
    m_persistence->SetPersistantValue(m_scope, BName, ValueText(value));
}

int32_t RQValueElement::Share(int32_t parts) const {
  // Computed in double so the bounds' difference cannot overflow; range 0 to 1000 with value 250
  // gives 25 for 100 parts.
  const double range = double(ScrollerMax) - ScrollerMin;
  if (range == 0 || !std::isfinite(StartWert)) return 0;
  return CLng((StartWert - ScrollerMin) / range * parts);
}

void RQValueElement::ValueToPointer() {
  const double range = double(ScrollerMax) - ScrollerMin;
  if (range == 0 || !std::isfinite(StartWert)) return;
  const double span = double(Pointermax) - Pointermin;
  if (Horizontal()) {
    // Horizontal heads grow rightwards, so travel 10 to 190 with value 250 of 0..1000 gives 55.
    // Every other orientation counts down from Pointermax, giving 145.
    Pointerposition = CLng(span * (StartWert - ScrollerMin) / range) + Pointermin;
  } else {
    Pointerposition = CLng(Pointermax - span / range * (StartWert - ScrollerMin));
  }
}

double RQValueElement::Clamped(double value) const {
  const double low = std::min(ScrollerMin, ScrollerMax), high = std::max(ScrollerMin, ScrollerMax);
  return std::min(std::max(value, low), high);
}

void RQValueElement::Report() {
  if (m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex(),
                         ValueText(StartWert));
}

RQButton* RQValueElement::FindButton(const std::string& name) const {
  // Only an engine that is also an ElementLookup can find buttons; any other engine gives nullptr.
  auto* lookup = dynamic_cast<ElementLookup*>(m_engine);
  return lookup != nullptr ? dynamic_cast<RQButton*>(lookup->GetElement(name)) : nullptr;
}

std::optional<int32_t> RQValueElement::NumberMember(std::string_view name) const {
  const struct {
    const char* name;
    int32_t value;
  } numbers[] = {{"MBMPhases", MBMPhases},
                 {"GetScrollerByPromille", Share(1000)},
                 {"Pointerposition", Pointerposition},
                 {"Pointerwith", Pointerwith},
                 {"Pointerheight", Pointerheight},
                 {"Pointermin", Pointermin},
                 {"Pointermax", Pointermax},
                 {"ScrollerMin", ScrollerMin},
                 {"ScrollerMax", ScrollerMax}};
  // The table is rebuilt on each call, so GetScrollerByPromille reflects the current value. Names
  // not listed fall through to the base.
  for (const auto& n : numbers)
    if (EqualsText(name, n.name)) return n.value;
  return RQCommon::NumberMember(name);
}

std::optional<std::string> RQValueElement::TextMember(std::string_view name) const {
  if (EqualsText(name, "ScrollerOrientation")) return ScrollerOrientation;
  if (EqualsText(name, "Sliderbehave")) return Sliderbehave;
  return RQCommon::TextMember(name);
}

void RQValueElement::ReleaseValue() {
  m_bridge = nullptr;
  m_engine = nullptr;
  m_persistence = nullptr;
  RQCommon::UnloadAll();
}

}  // namespace korvan
