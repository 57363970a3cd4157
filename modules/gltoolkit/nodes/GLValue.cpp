/*
 * Keeps a float inside [m_min, m_max] and tells an optional receiver about changes. SetValueNorm
 * and both initial keys of Configure go through SetValue, so every stored value is clamped to the
 * range in force at that moment.
 */
#include "gltoolkit/nodes/GLValue.h"

#include <algorithm>

#include "gltoolkit/resources/TextConfig.h"

namespace plivor {

void CGLValue::SetValue(float value, bool notify) {
  // With a range of 0..1, 1.5 becomes 1; if m_min is above m_max, the outer max gives m_min.
  m_value = std::max(m_min, std::min(m_max, value));
  if (notify) Notify();
}

void CGLValue::SetValueNorm(float fraction, bool notify) {
  SetValue(m_min + (m_max - m_min) * fraction, notify);
}

void CGLValue::Notify() {
  if (!m_receiver) return;
  OnBeforeNotify();
  m_receiver->OnValueChanged(this, m_identifier, m_value);
}

float CGLValue::GetNormalized() const {
  return m_max == m_min ? 0.0f : (m_value - m_min) / (m_max - m_min);
}

bool CGLValue::Configure(CTextConfig* section) {
  if (!section) return true;
  if (section->HasKey("MinValue")) m_min = section->GetFloat();
  if (section->HasKey("MaxValue")) m_max = section->GetFloat();
  if (section->HasKey("InitialValue")) {
    const float v = section->GetFloat();
    SetValue(v, false);
    m_initial = v;
  }
  if (section->HasKey("InitialValueNorm")) SetValueNorm(section->GetFloat(), false);
  return true;
}

}  // namespace plivor
