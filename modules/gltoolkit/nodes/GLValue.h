// The value holder of every value widget: a float held inside a range, with a
// receiver that is told about changes.
#pragma once

#include <cstdint>

namespace plivor {

class CGLValue;
class CTextConfig;

// Implemented by the owners of widgets.
class IGLValueReceiver {
 public:
  virtual void OnValueChanged(CGLValue* sender, int32_t identifier, float value) = 0;
  // Sent by scroll bars: the visible window of the range.
  virtual void OnRangeChanged(CGLValue* sender, int32_t identifier, float from, float to) = 0;

 protected:
  ~IGLValueReceiver() = default;
};

class CGLValue {
 public:
  explicit CGLValue(IGLValueReceiver* receiver = nullptr, int32_t identifier = 0)
      : m_receiver(receiver), m_identifier(identifier) {}
  CGLValue(const CGLValue&) = delete;
  CGLValue& operator=(const CGLValue&) = delete;
  virtual ~CGLValue() = default;

  // Stores the bounds; the value is not held inside them again.
  virtual void SetRange(float minimum, float maximum) {
    m_min = minimum;
    m_max = maximum;
  }
  // The value held inside the range; Notify when asked.
  virtual void SetValue(float value, bool notify);
  virtual float GetValue() { return m_value; }
  // SetValue(minimum + range * fraction).
  virtual void SetValueNorm(float fraction, bool notify);
  // SetValue(initial value, notify).
  virtual void Reset() { SetValue(m_initial, true); }
  // Called before every notification; nothing here.
  virtual void OnBeforeNotify() {}
  // With a receiver: OnBeforeNotify, then OnValueChanged.
  virtual void Notify();

  // (value - minimum) / range; 0 for an empty range.
  float GetNormalized() const;
  float GetRange() const { return m_max - m_min; }
  float GetMin() const { return m_min; }
  float GetMax() const { return m_max; }
  float GetInitialValue() const { return m_initial; }
  void SetReceiver(IGLValueReceiver* receiver) { m_receiver = receiver; }
  IGLValueReceiver* GetReceiver() const { return m_receiver; }
  void SetIdentifier(int32_t identifier) { m_identifier = identifier; }
  int32_t GetIdentifier() const { return m_identifier; }
  void Connect(IGLValueReceiver* receiver, int32_t identifier) {
    m_receiver = receiver;
    m_identifier = identifier;
  }
  // "MinValue", "MaxValue", "InitialValue" (set without notifying and kept
  // as the initial value), "InitialValueNorm" (set without notifying; the
  // initial value stays). True.
  bool Configure(CTextConfig* section);

  // Written directly only by widgets that hold the value by other rules.
  float m_value = 0;

 protected:
  float m_min = 0, m_max = 1, m_initial = 0;
  IGLValueReceiver* m_receiver;
  int32_t m_identifier;
};

}  // namespace plivor
