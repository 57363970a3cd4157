#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "Interfaces.h"
#include "ZVGUID.h"
#include "sound/ParamReceiver.h"

// The ordered parameter table of sound objects and sample sources. Entries
// keep their declaration order; lookups by identifier take the first match.
// A text parameter keeps its own copy of the text, and that copy is what is
// read (it stays valid until the parameter is set again).
//
// Indexes outside 0..Count()-1 read as nothing (the caller's value stays,
// type integer, description "") and writes to them are ignored.
class SoundParamTable {
public:
  void AddInteger(const ZVGUID& id, int32_t value, const char* description,
                  ParamReceiver* receiver = nullptr);
  void AddNumber(const ZVGUID& id, double value, const char* description,
                 ParamReceiver* receiver = nullptr);
  void AddText(const ZVGUID& id, const char* text, const char* description,
               ParamReceiver* receiver = nullptr);

  int Count() const { return static_cast<int>(entries_.size()); }
  void GetGUID(int index, ZVGUID& id) const;
  void GetValue(int index, UNIPARAM& value) const;
  // An identifier no entry has leaves value unchanged.
  void GetValueByGUID(const ZVGUID& id, UNIPARAM& value) const;
  PARAMTYPE GetType(int index) const;
  const char* GetDescription(int index) const;
  void SetValue(int index, const UNIPARAM& value);
  // An identifier no entry has changes nothing.
  void SetValueByGUID(const ZVGUID& id, const UNIPARAM& value);

  // Index of the first entry with the identifier, or -1.
  int IndexOf(const ZVGUID& id) const;
  // Typed reads for owners; fallback when the identifier is not declared.
  int32_t GetInteger(const ZVGUID& id, int32_t fallback = 0) const;
  double GetNumber(const ZVGUID& id, double fallback = 0.0) const;
  const char* GetText(const ZVGUID& id) const;  // "" when not declared

  // A copied table tells the same receivers; an owner whose receivers live
  // inside itself points them at its copy with this.
  void ReplaceReceiver(ParamReceiver* from, ParamReceiver* to);

private:
  struct Entry {
    ZVGUID id;
    UNIPARAM value;
    std::string text;
    PARAMTYPE type = PT_INTEGER;
    std::string description;
    ParamReceiver* receiver = nullptr;
  };

  void Add(const ZVGUID& id, PARAMTYPE type, const UNIPARAM& value, const char* description,
           ParamReceiver* receiver);
  static void Set(Entry& entry, const UNIPARAM& value);
  static void Read(const Entry& entry, UNIPARAM& value);

  // A deque keeps entries (and their texts) in place as entries are added.
  std::deque<Entry> entries_;
};
