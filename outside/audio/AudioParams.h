// Parameters of the engine module's objects: a fixed list of identifiers per
// object, each with its type, description and starting value, and the
// IParamObj operations over it.
//
// Listing. Most parameters are always listed. Some are listed only once a
// value was set, so that a reader who presets a value can tell "never set"
// from any stored value (a stroke's accent, a track's top-level index), and a
// document saves and reopens exactly the values that were set. Settings
// (module and player values that the facade gives by identifier) are never
// listed: the document neither gathers nor saves them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "interfaces/Interfaces.h"

namespace audioengine {

using quillet::PARAMTYPE;
using quillet::UNIPARAM;
using quillet::ZVGUID;

enum class Listing { Always, OnceSet, Never };

struct ParamSpec {
  ZVGUID id;
  PARAMTYPE type;
  const char* descr;
  UNIPARAM initial{};
  Listing listing = Listing::Always;
};

// Values by identifier. The table refers to its list of specs, which must
// outlive it (the module's lists are static), and keeps only the values:
// objects of one kind share their specs. Text values are copies owned by the
// table; a text answered by Get stays valid until that parameter is set again.
class ParamTable {
 public:
  ParamTable() = default;
  explicit ParamTable(const std::vector<ParamSpec>& specs);

  int Count() const;  // listed parameters
  // The listed parameter at index; false outside 0 .. Count() - 1.
  bool IdAt(int index, ZVGUID& id) const;
  bool GetAt(int index, UNIPARAM& value) const;
  PARAMTYPE TypeAt(int index) const;     // 0 outside the list
  const char* DescrAt(int index) const;  // "" outside the list
  // Known identifiers only; a parameter listed once set is answered only
  // when it was set. False leaves value untouched.
  bool Get(const ZVGUID& id, UNIPARAM& value) const;
  // False for an identifier the table does not know (nothing changes).
  bool Set(const ZVGUID& id, const UNIPARAM& value);
  bool SetAt(int index, const UNIPARAM& value);
  bool Knows(const ZVGUID& id) const { return Find(id) >= 0; }

 private:
  std::size_t Size() const { return m_values.size(); }
  const ParamSpec& Spec(std::size_t i) const { return (*m_specs)[i]; }
  bool WasSet(std::size_t i) const { return (m_set >> i) & 1u; }
  bool IsListed(std::size_t i) const;
  int Find(const ZVGUID& id) const;  // spec index, or -1
  int Listed(int index) const;       // spec index of the index-th listed one, or -1
  std::string& Text(std::size_t i);  // a text spec's own copy
  const std::string& Text(std::size_t i) const;
  void Store(std::size_t i, const UNIPARAM& value);
  void Answer(std::size_t i, UNIPARAM& value) const;

  const std::vector<ParamSpec>* m_specs = nullptr;
  std::vector<UNIPARAM> m_values;    // one per parameter; unused for texts
  std::vector<std::string> m_texts;  // one per text spec, in spec order
  std::uint64_t m_set = 0;           // bit i: spec i was set
  bool m_allListed = true;           // no spec is listed only once set, or never
};

// The twelve parameter operations of every module-side object over one table.
template <class Interface>
class ParamHolder : public Interface {
 public:
  ParamHolder(const ZVGUID& type, const std::vector<ParamSpec>& specs)
      : m_type(type), m_params(specs) {}

  void GetGUID(ZVGUID& id) override { id = m_type; }
  int GetParamCnt() override { return m_params.Count(); }
  void GetParamGUID(int index, ZVGUID& id) override { m_params.IdAt(index, id); }
  void GetParam(const ZVGUID& id, UNIPARAM& value) override { m_params.Get(id, value); }
  void GetParamByIndex(int index, UNIPARAM& value) override { m_params.GetAt(index, value); }
  PARAMTYPE GetParamType(int index) override { return m_params.TypeAt(index); }
  const char* GetParamDescr(int index) override { return m_params.DescrAt(index); }
  void Realize() override {}
  void SetOwner(void* owner) override { m_owner = owner; }
  void SetParam(const ZVGUID& id, const UNIPARAM& value) override { m_params.Set(id, value); }
  void SetParamByIndex(int index, const UNIPARAM& value) override { m_params.SetAt(index, value); }

  const ZVGUID& Type() const { return m_type; }
  const ParamTable& Params() const { return m_params; }
  void* Owner() const { return m_owner; }

 protected:
  ZVGUID m_type;
  ParamTable m_params;
  void* m_owner = nullptr;
};

}  // namespace audioengine
