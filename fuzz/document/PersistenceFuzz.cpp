// Reads arbitrary bytes as the persistence file, checks and sets its scope
// strings again, changes an entry in each, and writes and reads it back: the
// scopes must survive the round trip and a value set must read back. Lookups
// and changes of every key a scope holds (in other letter case too) give
// what the plain string algorithm below gives, value and scope alike.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/FuzzSupport.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"

using korvan::RQPersistanceMaster2;

namespace {

const std::string kSep = RQPersistanceMaster2::kKeySeparator;
const std::string kTerm = RQPersistanceMaster2::kEntryTerminator;

// The reference: entries found by walking the folded string from its start.
std::string ModelValue(const std::string& scope, const std::string& key) {
  const std::string folded = korvan::FoldCase(scope);
  const std::string probe = korvan::FoldCase(key) + kSep;
  for (size_t start = 0; start < folded.size();) {
    if (folded.compare(start, probe.size(), probe) == 0) {
      const size_t from = start + probe.size();
      return scope.substr(from, std::min(folded.find(kTerm, from), folded.size()) - from);
    }
    const size_t end = folded.find(kTerm, start);
    if (end == std::string::npos) break;
    start = end + kTerm.size();
  }
  return {};
}

void ModelSet(std::string& scope, const std::string& key, const std::string& value) {
  if (korvan::EqualsText(ModelValue(scope, key), value)) return;
  const std::string folded = korvan::FoldCase(scope);
  const std::string probe = korvan::FoldCase(key) + kSep;
  std::string kept;
  for (size_t start = 0; start < scope.size();) {
    const size_t end = folded.find(kTerm, start);
    const size_t next = end == std::string::npos ? scope.size() : end + kTerm.size();
    if (folded.compare(start, probe.size(), probe) != 0) kept.append(scope, start, next - start);
    start = next;
  }
  for (;;) {
    size_t pos = 0;
    for (size_t end; pos < kept.size() && (end = kept.find(kTerm, pos)) != std::string::npos;)
      pos = end + kTerm.size();
    if (pos >= kept.size()) break;
    kept += kTerm;
  }
  scope = kept + key + kSep + value + kTerm;
}

// Every key of the scope (the text before each entry's first separator).
std::vector<std::string> KeysOf(const std::string& scope) {
  std::vector<std::string> keys;
  for (size_t start = 0; start < scope.size();) {
    const size_t end = std::min(scope.find(kTerm, start), scope.size());
    const size_t at = scope.find(kSep, start);
    if (at < end) keys.push_back(scope.substr(start, at - start));
    start = end + kTerm.size();
  }
  return keys;
}

void CompareWithModel(RQPersistanceMaster2& scopes, int32_t n) {
  std::string model = scopes.GetPersistanceString(n);
  std::vector<std::string> keys = KeysOf(model);
  if (keys.size() > 64) keys.resize(64);
  keys.push_back("k#");
  keys.push_back("");
  int round = 0;
  for (const std::string& key : keys) {
    for (const std::string& asked : {key, korvan::UCase(key)}) {
      if (scopes.GetPersistantValue(asked, n) != ModelValue(model, asked)) std::abort();
      const std::string value = "v" + std::to_string(round++ % 3);
      if (scopes.SetPersistantValue(n, asked, value) == 1) ModelSet(model, asked, value);
      // The whole string now and then: between, changes pile up unseen.
      if (round % 4 == 0 && scopes.GetPersistanceString(n) != model) std::abort();
    }
  }
  if (scopes.GetPersistanceString(n) != model) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file =
      fuzzkit::WriteScratchFile(fuzzkit::ScratchDir() / "persist.ini", data, size);
  RQPersistanceMaster2 scopes;
  scopes.ReadIni(file);
  for (int32_t n = 0; n <= 11; ++n) {
    const std::string scope = scopes.GetPersistanceString(n);
    if (RQPersistanceMaster2::IsWellFormedScopeString(scope) &&
        scopes.SetPersistanceString(n, scope) != 0 && n <= 10)
      std::abort();
    // The first key of the scope, as a hand-edited file may give it, and the
    // rest of the scope as a value (refused where it could not be stored).
    const std::string separator = RQPersistanceMaster2::kKeySeparator;
    const size_t at = scope.find(separator);
    const std::string key = at == std::string::npos ? "Key" : scope.substr(0, at);
    const std::string value =
        at == std::string::npos ? "value" : scope.substr(at + separator.size());
    scopes.GetPersistantValue(key, n);
    if (scopes.SetPersistantValue(n, key, value) == 1 &&
        !korvan::EqualsText(scopes.GetPersistantValue(key, n), value))
      std::abort();
  }

  for (int32_t n = 1; n <= 10; ++n) CompareWithModel(scopes, n);

  const std::string copy = (fuzzkit::ScratchDir() / "persist-copy.ini").string();
  if (scopes.WriteIni(copy) != 1) std::abort();
  RQPersistanceMaster2 again;
  again.ReadIni(copy);
  for (int32_t n = 1; n <= 10; ++n)
    if (again.GetPersistanceString(n) != scopes.GetPersistanceString(n)) std::abort();
  return 0;
}
