/*
 * Keeps one value per spec: non-text values sit in m_values by spec index, and texts sit in
 * m_texts by their rank among text specs. The 64-bit m_set mask records which specs were ever set.
 * Listing rules then decide which specs the index-based calls can see, so index-based calls go
 * through Listed and identifier-based calls go through Find.
 */
#include "audio/AudioParams.h"

#include <stdexcept>

namespace audioengine {

ParamTable::ParamTable(const std::vector<ParamSpec>& specs)
    : m_specs(&specs), m_values(specs.size()) {
  // The limit matches the bits of m_set; a shift by 64 or more would be undefined.
  if (specs.size() > 64) throw std::length_error("A parameter table holds at most 64 entries");
  std::size_t texts = 0;
  for (const ParamSpec& spec : specs) texts += spec.type == quillet::PT_TEXT ? 1 : 0;
  m_texts.resize(texts);
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].listing != Listing::Always) m_allListed = false;
    // Storing the initial value leaves its m_set bit clear, so a OnceSet spec stays unlisted until
    // Set or SetAt.
    Store(i, specs[i].initial);
  }
}

std::string& ParamTable::Text(std::size_t i) {
  return const_cast<std::string&>(static_cast<const ParamTable*>(this)->Text(i));
}

// The slot is the count of text specs before i. For specs text, int, text, i = 2 gives before = 1,
// so m_texts[1].
const std::string& ParamTable::Text(std::size_t i) const {
  std::size_t before = 0;
  for (std::size_t k = 0; k < i; ++k) before += Spec(k).type == quillet::PT_TEXT ? 1 : 0;
  return m_texts[before];
}

void ParamTable::Store(std::size_t i, const UNIPARAM& value) {
  if (Spec(i).type == quillet::PT_TEXT) {
    // A null text is kept as an empty string.
    Text(i) = value.text ? value.text : "";
  } else {
    m_values[i] = value;
  }
}

void ParamTable::Answer(std::size_t i, UNIPARAM& value) const {
  if (Spec(i).type == quillet::PT_TEXT) {
    value.text = Text(i).c_str();
  } else {
    value = m_values[i];
  }
}

bool ParamTable::IsListed(std::size_t i) const {
  const Listing listing = Spec(i).listing;
  return listing == Listing::Always || (listing == Listing::OnceSet && WasSet(i));
}

int ParamTable::Count() const {
  if (m_allListed) return static_cast<int>(Size());
  int n = 0;
  for (std::size_t i = 0; i < Size(); ++i) n += IsListed(i) ? 1 : 0;
  return n;
}

// Counts down index over listed specs only. For Always, unset OnceSet, Always, index 1 gives spec
// 2.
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
  if (Spec(at).listing == Listing::OnceSet && !WasSet(at)) return false;
  Answer(at, value);
  return true;
}

bool ParamTable::Set(const ZVGUID& id, const UNIPARAM& value) {
  const int i = Find(id);
  if (i < 0) return false;
  const auto at = static_cast<std::size_t>(i);
  Store(at, value);
  // Setting a OnceSet spec lists it, which shifts the list indices of the specs after it.
  m_set |= std::uint64_t{1} << at;
  return true;
}

// Only listed specs are reachable here, so unset OnceSet and Never specs can be set only by
// identifier.
bool ParamTable::SetAt(int index, const UNIPARAM& value) {
  const int i = Listed(index);
  if (i < 0) return false;
  const auto at = static_cast<std::size_t>(i);
  Store(at, value);
  m_set |= std::uint64_t{1} << at;
  return true;
}

}  // namespace audioengine
