#include "audio/AudioParams.h"

namespace audioengine {

ParamTable::ParamTable(const std::vector<ParamSpec>& specs) {
  m_entries.reserve(specs.size());
  for (const ParamSpec& spec : specs) {
    Entry e;
    e.spec = spec;
    Store(e, spec.initial);
    m_entries.push_back(std::move(e));
  }
}

void ParamTable::Store(Entry& e, const UNIPARAM& value) {
  if (e.spec.type == quillet::PT_TEXT) {
    e.text = value.text ? value.text : "";
  } else {
    e.value = value;
  }
}

void ParamTable::Answer(const Entry& e, UNIPARAM& value) {
  if (e.spec.type == quillet::PT_TEXT) {
    value.text = e.text.c_str();
  } else {
    value = e.value;
  }
}

static bool IsListed(Listing listing, bool set) {
  return listing == Listing::Always || (listing == Listing::OnceSet && set);
}

int ParamTable::Count() const {
  int n = 0;
  for (const Entry& e : m_entries) n += IsListed(e.spec.listing, e.set) ? 1 : 0;
  return n;
}

const ParamTable::Entry* ParamTable::Listed(int index) const {
  if (index < 0) return nullptr;
  for (const Entry& e : m_entries) {
    if (!IsListed(e.spec.listing, e.set)) continue;
    if (index-- == 0) return &e;
  }
  return nullptr;
}

const ParamTable::Entry* ParamTable::Find(const ZVGUID& id) const {
  for (const Entry& e : m_entries)
    if (e.spec.id == id) return &e;
  return nullptr;
}

bool ParamTable::IdAt(int index, ZVGUID& id) const {
  const Entry* e = Listed(index);
  if (!e) return false;
  id = e->spec.id;
  return true;
}

bool ParamTable::GetAt(int index, UNIPARAM& value) const {
  const Entry* e = Listed(index);
  if (!e) return false;
  Answer(*e, value);
  return true;
}

PARAMTYPE ParamTable::TypeAt(int index) const {
  const Entry* e = Listed(index);
  return e ? e->spec.type : quillet::PT_INTEGER;
}

const char* ParamTable::DescrAt(int index) const {
  const Entry* e = Listed(index);
  return e ? e->spec.descr : "";
}

bool ParamTable::Get(const ZVGUID& id, UNIPARAM& value) const {
  const Entry* e = Find(id);
  if (!e || (e->spec.listing == Listing::OnceSet && !e->set)) return false;
  Answer(*e, value);
  return true;
}

bool ParamTable::Set(const ZVGUID& id, const UNIPARAM& value) {
  auto* e = const_cast<Entry*>(Find(id));
  if (!e) return false;
  Store(*e, value);
  e->set = true;
  return true;
}

bool ParamTable::SetAt(int index, const UNIPARAM& value) {
  auto* e = const_cast<Entry*>(Listed(index));
  if (!e) return false;
  Store(*e, value);
  e->set = true;
  return true;
}

}  // namespace audioengine
