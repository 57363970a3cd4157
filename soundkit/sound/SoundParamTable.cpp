/*
 * Keeps sound parameters in declaration order, with identifiers found by linear search. Every
 * write goes through Set, which stores the value and tells the entry's receiver, if it has one,
 * according to the entry's type. Reads go through Read, and typed getters preload a fallback that
 * stays in place when the identifier is missing.
 */
#include "sound/SoundParamTable.h"

namespace vandrel {

void SoundParamTable::Add(const quillet::ZVGUID& id, quillet::PARAMTYPE type,
                          const quillet::UNIPARAM& value, const char* description,
                          ParamReceiver* receiver) {
  // The deque keeps earlier entries in place, so the text pointers they hand out stay valid.
  Entry& entry = m_entries.emplace_back();
  entry.id = id;
  entry.type = type;
  entry.description = description ? description : "";
  entry.receiver = receiver;
  // The initial value goes the way of every new value: the receiver hears it.
  Set(entry, value);
}

void SoundParamTable::AddInteger(const quillet::ZVGUID& id, int32_t value, const char* description,
                                 ParamReceiver* receiver) {
  Add(id, quillet::PT_INTEGER, quillet::UNIPARAM::FromInt(value), description, receiver);
}

void SoundParamTable::AddNumber(const quillet::ZVGUID& id, double value, const char* description,
                                ParamReceiver* receiver) {
  Add(id, quillet::PT_DOUBLE, quillet::UNIPARAM::FromDouble(value), description, receiver);
}

void SoundParamTable::AddText(const quillet::ZVGUID& id, const char* text, const char* description,
                              ParamReceiver* receiver) {
  Add(id, quillet::PT_TEXT, quillet::UNIPARAM::FromText(text), description, receiver);
}

void SoundParamTable::Set(Entry& entry, const quillet::UNIPARAM& value) {
  if (entry.type == quillet::PT_TEXT) {
    // A null text is stored as "". The value then points at the entry's own copy and never at the
    // caller's buffer.
    entry.text = value.text ? value.text : "";
    entry.value.text = entry.text.c_str();
    if (entry.receiver) entry.receiver->TextChanged(entry.text.c_str());
    return;
  }
  entry.value = value;
  if (!entry.receiver) return;
  switch (entry.type) {
    case quillet::PT_INTEGER:
      entry.receiver->IntegerChanged(value.iValue);
      break;
    case quillet::PT_DOUBLE:
      entry.receiver->DoubleChanged(value.dValue);
      break;
    // Any type other than integer, double or text reaches the receiver as an address.
    default:
      entry.receiver->AddressChanged(value.address);
      break;
  }
}

void SoundParamTable::Read(const Entry& entry, quillet::UNIPARAM& value) {
  if (entry.type == quillet::PT_TEXT)
    value.text = entry.text.c_str();
  else
    value = entry.value;
}

int SoundParamTable::IndexOf(const quillet::ZVGUID& id) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].id == id) return static_cast<int>(i);
  // Returning -1 here makes the by-identifier calls fall through the range check in GetValue and
  // SetValue, so they do nothing.
  return -1;
}

void SoundParamTable::GetGUID(int index, quillet::ZVGUID& id) const {
  if (index >= 0 && index < Count()) id = m_entries[static_cast<size_t>(index)].id;
}

void SoundParamTable::GetValue(int index, quillet::UNIPARAM& value) const {
  if (index >= 0 && index < Count()) Read(m_entries[static_cast<size_t>(index)], value);
}

void SoundParamTable::GetValueByGUID(const quillet::ZVGUID& id, quillet::UNIPARAM& value) const {
  GetValue(IndexOf(id), value);
}

quillet::PARAMTYPE SoundParamTable::GetType(int index) const {
  return index >= 0 && index < Count() ? m_entries[static_cast<size_t>(index)].type
                                       : quillet::PT_INTEGER;
}

const char* SoundParamTable::GetDescription(int index) const {
  return index >= 0 && index < Count() ? m_entries[static_cast<size_t>(index)].description.c_str()
                                       : "";
}

void SoundParamTable::SetValue(int index, const quillet::UNIPARAM& value) {
  if (index >= 0 && index < Count()) Set(m_entries[static_cast<size_t>(index)], value);
}

void SoundParamTable::SetValueByGUID(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) {
  SetValue(IndexOf(id), value);
}

int32_t SoundParamTable::GetInteger(const quillet::ZVGUID& id, int32_t fallback) const {
  // The fallback is loaded first, and an unknown identifier leaves it untouched.
  quillet::UNIPARAM v = quillet::UNIPARAM::FromInt(fallback);
  GetValueByGUID(id, v);
  return v.iValue;
}

double SoundParamTable::GetNumber(const quillet::ZVGUID& id, double fallback) const {
  quillet::UNIPARAM v = quillet::UNIPARAM::FromDouble(fallback);
  GetValueByGUID(id, v);
  return v.dValue;
}

const char* SoundParamTable::GetText(const quillet::ZVGUID& id) const {
  quillet::UNIPARAM v = quillet::UNIPARAM::FromText("");
  GetValueByGUID(id, v);
  return v.text;
}

void SoundParamTable::ReplaceReceiver(ParamReceiver* from, ParamReceiver* to) {
  // Repoints every entry that uses the old receiver, not only the first one found.
  for (Entry& e : m_entries)
    if (e.receiver == from) e.receiver = to;
}

}  // namespace vandrel
