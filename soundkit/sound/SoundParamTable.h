#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "interfaces/Interfaces.h"
#include "interfaces/ZVGUID.h"
#include "sound/ParamReceiver.h"

namespace vandrel {

// The ordered parameter table of sound objects and sample sources. Entries
// keep their declaration order; lookups by identifier take the first match.
// A text parameter keeps its own copy of the text, and that copy is what is
// read (it stays valid until the parameter is set again).
//
// Indexes outside 0..Count()-1 read as nothing (the caller's value stays,
// type integer, description "") and writes to them are ignored.
class SoundParamTable {
 public:
  void AddInteger(const quillet::ZVGUID& id, int32_t value, const char* description,
                  ParamReceiver* receiver = nullptr);
  void AddNumber(const quillet::ZVGUID& id, double value, const char* description,
                 ParamReceiver* receiver = nullptr);
  void AddText(const quillet::ZVGUID& id, const char* text, const char* description,
               ParamReceiver* receiver = nullptr);

  int Count() const { return static_cast<int>(m_entries.size()); }
  void GetGUID(int index, quillet::ZVGUID& id) const;
  void GetValue(int index, quillet::UNIPARAM& value) const;
  // An identifier no entry has leaves value unchanged.
  void GetValueByGUID(const quillet::ZVGUID& id, quillet::UNIPARAM& value) const;
  quillet::PARAMTYPE GetType(int index) const;
  const char* GetDescription(int index) const;
  void SetValue(int index, const quillet::UNIPARAM& value);
  // An identifier no entry has changes nothing.
  void SetValueByGUID(const quillet::ZVGUID& id, const quillet::UNIPARAM& value);

  // Index of the first entry with the identifier, or -1.
  int IndexOf(const quillet::ZVGUID& id) const;
  // Typed reads for owners; fallback when the identifier is not declared.
  int32_t GetInteger(const quillet::ZVGUID& id, int32_t fallback = 0) const;
  double GetNumber(const quillet::ZVGUID& id, double fallback = 0.0) const;
  const char* GetText(const quillet::ZVGUID& id) const;  // "" when not declared

  // A copied table tells the same receivers; an owner whose receivers live
  // inside itself points them at its copy with this.
  void ReplaceReceiver(ParamReceiver* from, ParamReceiver* to);

 private:
  struct Entry {
    quillet::ZVGUID id;
    quillet::UNIPARAM value;
    std::string text;
    quillet::PARAMTYPE type = quillet::PT_INTEGER;
    std::string description;
    ParamReceiver* receiver = nullptr;
  };

  void Add(const quillet::ZVGUID& id, quillet::PARAMTYPE type, const quillet::UNIPARAM& value,
           const char* description, ParamReceiver* receiver);
  static void Set(Entry& entry, const quillet::UNIPARAM& value);
  static void Read(const Entry& entry, quillet::UNIPARAM& value);

  // A deque keeps entries (and their texts) in place as entries are added.
  std::deque<Entry> m_entries;
};

}  // namespace vandrel
