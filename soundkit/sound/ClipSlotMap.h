#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "interfaces/Interfaces.h"
#include "interfaces/ZVGUID.h"

namespace vandrel {

// Means "no value" wherever a slot value or position is given.
inline constexpr double kNoSlotValue = 268435455.0;

// One slot of a clip or stroke: a value and, optionally, the object
// parameter it is written to. The integers are the owner's to fill.
struct SlotRecord {
  int32_t first = 0;
  double position = kNoSlotValue;
  quillet::ZVGUID param;  // all zero: none
  int32_t last = 0;
  void* handle = nullptr;  // a document handle the owner keeps with the slot
};

// A clip's or stroke's values by slot number. Changing a slot that names a
// parameter writes the value to the document's arrange object.
class ClipSlotMap {
 public:
  // The record becomes the slot's (a record there before is freed). When
  // the record names a parameter and there is a document, the value (or the
  // record's own, when value is kNoSlotValue) is written to it.
  void Add(quillet::ILoaderTarget* document, std::unique_ptr<SlotRecord> record, int32_t slot,
           double value);
  // Sets the slot's value and writes it when the record names a parameter.
  // A slot without record changes nothing.
  void SetPosition(quillet::ILoaderTarget* document, int32_t slot, double value);
  // The slot's value, or kNoSlotValue.
  double GetPosition(int32_t slot) const;
  SlotRecord* Find(int32_t slot) const;
  const std::map<int32_t, std::unique_ptr<SlotRecord>>& Slots() const { return m_slots; }

  // The arrange object the values belong to, the stroke type and the
  // stroke's location: document handles, kept at full width.
  void* GetObject() const { return m_object; }
  void SetObject(void* object) { m_object = object; }
  const quillet::ZVGUID& GetStrokeType() const { return m_strokeType; }
  void SetStrokeType(const quillet::ZVGUID& type) { m_strokeType = type; }
  void* GetLocation() const { return m_location; }
  void SetLocation(void* location) { m_location = location; }

 private:
  void Write(quillet::ILoaderTarget* document, const SlotRecord& record, double value) const;

  void* m_object = nullptr;
  quillet::ZVGUID m_strokeType;
  void* m_location = nullptr;
  std::map<int32_t, std::unique_ptr<SlotRecord>> m_slots;
};

}  // namespace vandrel
