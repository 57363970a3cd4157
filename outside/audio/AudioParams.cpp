#include "audio/AudioParams.h"

namespace audioengine {

ParamTable::ParamTable(const std::vector<ParamSpec>& specs)
    : m_specs(&specs), m_values(specs.size()) {
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].type == quillet::PT_TEXT) {
      m_values[i].text = static_cast<std::uint32_t>(m_texts.size());
      m_texts.emplace_back();
    }
    if (specs[i].listing != Listing::Always) m_allListed = false;
    Store(i, specs[i].initial);
  }
}

void ParamTable::Store(std::size_t i, const UNIPARAM& value) {
  Value& v = m_values[i];
  if (Spec(i).type == quillet::PT_TEXT) {
    m_texts[v.text] = value.text ? value.text : "";
  } else {
    v.value = value;
  }
}

void ParamTable::Answer(std::size_t i, UNIPARAM& value) const {
  const Value& v = m_values[i];
  if (Spec(i).type == quillet::PT_TEXT) {
    value.text = m_texts[v.text].c_str();
  } else {
    value = v.value;
  }
}

bool ParamTable::IsListed(std::size_t i) const {
  const Listing listing = Spec(i).listing;
  return listing == Listing::Always || (listing == Listing::OnceSet && m_values[i].set);
}

int ParamTable::Count() const {
  if (m_allListed) return static_cast<int>(Size());
  int n = 0;
  for (std::size_t i = 0; i < Size(); ++i) n += IsListed(i) ? 1 : 0;
  return n;
}

int ParamTable::Listed(int index) const {
  if (index < 0) return -1;
  if (m_allListed) return index < static_cast<int>(Size()) ? index : -1;
  for (std::size_t i = 0; i < Size(); ++i) {
    if (!IsListed(i)) continue;
    if (index-- == 0) return static_cast<int>(i);
  }
  return -1;
}

int ParamTable::Find(const ZVGUID& id) const {
  for (std::size_t i = 0; i < Size(); ++i)
    if (Spec(i).id == id) return static_cast<int>(i);
  return -1;
}

bool ParamTable::IdAt(int index, ZVGUID& id) const {
  const int i = Listed(index);
  if (i < 0) return false;
  id = Spec(static_cast<std::size_t>(i)).id;
  return true;
}

bool ParamTable::GetAt(int index, UNIPARAM& value) const {
  const int i = Listed(index);
  if (i < 0) return false;
  Answer(static_cast<std::size_t>(i), value);
  return true;
}

PARAMTYPE ParamTable::TypeAt(int index) const {
  const int i = Listed(index);
  return i >= 0 ? Spec(static_cast<std::size_t>(i)).type : quillet::PT_INTEGER;
}

const char* ParamTable::DescrAt(int index) const {
  const int i = Listed(index);
  return i >= 0 ? Spec(static_cast<std::size_t>(i)).descr : "";
}

bool ParamTable::Get(const ZVGUID& id, UNIPARAM& value) const {
  const int i = Find(id);
  if (i < 0) return false;
  const auto at = static_cast<std::size_t>(i);
  if (Spec(at).listing == Listing::OnceSet && !m_values[at].set) return false;
  Answer(at, value);
  return true;
}

bool ParamTable::Set(const ZVGUID& id, const UNIPARAM& value) {
  const int i = Find(id);
  if (i < 0) return false;
  const auto at = static_cast<std::size_t>(i);
  Store(at, value);
  m_values[at].set = true;
  return true;
}

bool ParamTable::SetAt(int index, const UNIPARAM& value) {
  const int i = Listed(index);
  if (i < 0) return false;
  const auto at = static_cast<std::size_t>(i);
  Store(at, value);
  m_values[at].set = true;
  return true;
}

}  // namespace audioengine
