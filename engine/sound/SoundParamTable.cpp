/*
 * Implements the table: each Add form wraps its value in a UNIPARAM of its type and appends an
 * entry, Set stores a value and tells the entry's receiver through the callback for its type, and
 * Read hands stored values back. Index accessors check the range and do nothing, or answer neutral
 * values, outside it. Identifier accessors go through IndexOf, whose -1 fails that same check, so
 * unknown identifiers are ignored the same way.
 */
#include "SoundParamTable.h"

void SoundParamTable::Add(const ZVGUID& id, PARAMTYPE type, const UNIPARAM& value,
                          const char* description, ParamReceiver* receiver) {
  // Appending to a deque leaves earlier entries, and the texts their values point at, where they
  // were.
  Entry& entry = entries_.emplace_back();
  entry.id = id;
  entry.type = type;
  // A null description is kept as an empty string, so GetDescription never answers null for a
  // declared entry.
  entry.description = description ? description : "";
  entry.receiver = receiver;
  // The initial value goes the way of every new value: the receiver hears it.
  Set(entry, value);
}

void SoundParamTable::AddInteger(const ZVGUID& id, int32_t value, const char* description,
                                 ParamReceiver* receiver) {
  Add(id, PT_INTEGER, UNIPARAM::FromInt(value), description, receiver);
}

void SoundParamTable::AddNumber(const ZVGUID& id, double value, const char* description,
                                ParamReceiver* receiver) {
  Add(id, PT_DOUBLE, UNIPARAM::FromDouble(value), description, receiver);
}

void SoundParamTable::AddText(const ZVGUID& id, const char* text, const char* description,
                              ParamReceiver* receiver) {
  Add(id, PT_TEXT, UNIPARAM::FromText(text), description, receiver);
}

void SoundParamTable::Set(Entry& entry, const UNIPARAM& value) {
  // The caller's text is copied into the entry, and the stored UNIPARAM points at that copy rather
  // than at the caller's buffer; null text is stored as "".
  if (entry.type == PT_TEXT) {
    entry.text = value.text ? value.text : "";
    entry.value.text = entry.text.c_str();
    if (entry.receiver)
      entry.receiver->TextChanged(entry.text.c_str());
    return;
  }
  // For every other type the whole UNIPARAM is stored as given.
  entry.value = value;
  if (!entry.receiver)
    return;
  switch (entry.type) {
  case PT_INTEGER:
    entry.receiver->IntegerChanged(value.iValue);
    break;
  case PT_DOUBLE:
    entry.receiver->DoubleChanged(value.dValue);
    break;
  // Any type other than integer, double or text is reported as an address.
  default:
    entry.receiver->AddressChanged(value.address);
    break;
  }
}

void SoundParamTable::Read(const Entry& entry, UNIPARAM& value) {
  // For text only the caller's text member is written; its other members keep what they held.
  if (entry.type == PT_TEXT)
    value.text = entry.text.c_str();
  else
    value = entry.value;
}

// Linear search from the front: with duplicate identifiers the first entry wins.
int SoundParamTable::IndexOf(const ZVGUID& id) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].id == id)
      return static_cast<int>(i);
  return -1;
}

void SoundParamTable::GetGUID(int index, ZVGUID& id) const {
  if (index >= 0 && index < Count())
    id = entries_[static_cast<size_t>(index)].id;
}

void SoundParamTable::GetValue(int index, UNIPARAM& value) const {
  if (index >= 0 && index < Count())
    Read(entries_[static_cast<size_t>(index)], value);
}

// An unknown identifier gives -1, which GetValue rejects, so value is left as it came in.
void SoundParamTable::GetValueByGUID(const ZVGUID& id, UNIPARAM& value) const {
  GetValue(IndexOf(id), value);
}

PARAMTYPE SoundParamTable::GetType(int index) const {
  // Out of range reads as PT_INTEGER.
  return index >= 0 && index < Count() ? entries_[static_cast<size_t>(index)].type : PT_INTEGER;
}

const char* SoundParamTable::GetDescription(int index) const {
  return index >= 0 && index < Count() ? entries_[static_cast<size_t>(index)].description.c_str()
                                       : "";
}

void SoundParamTable::SetValue(int index, const UNIPARAM& value) {
  if (index >= 0 && index < Count())
    Set(entries_[static_cast<size_t>(index)], value);
}

void SoundParamTable::SetValueByGUID(const ZVGUID& id, const UNIPARAM& value) {
  SetValue(IndexOf(id), value);
}

int32_t SoundParamTable::GetInteger(const ZVGUID& id, int32_t fallback) const {
  // The fallback is loaded first and survives an unknown identifier: GetInteger(unknown, 7) leaves
  // v as FromInt(7) and answers 7.
  UNIPARAM v = UNIPARAM::FromInt(fallback);
  GetValueByGUID(id, v);
  return v.iValue;
}

double SoundParamTable::GetNumber(const ZVGUID& id, double fallback) const {
  UNIPARAM v = UNIPARAM::FromDouble(fallback);
  GetValueByGUID(id, v);
  return v.dValue;
}

const char* SoundParamTable::GetText(const ZVGUID& id) const {
  UNIPARAM v = UNIPARAM::FromText("");
  GetValueByGUID(id, v);
  return v.text;
}

void SoundParamTable::ReplaceReceiver(ParamReceiver* from, ParamReceiver* to) {
  // Every entry that tells from is repointed; entries with other receivers keep theirs.
  for (Entry& e : entries_)
    if (e.receiver == from)
      e.receiver = to;
}
