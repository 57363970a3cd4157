// Reads arbitrary bytes as the persistence file, checks and sets its scope
// strings again, changes an entry in each, and writes and reads it back: the
// scopes must survive the round trip and a value set must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"

using korvan::RQPersistanceMaster2;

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

  const std::string copy = (fuzzkit::ScratchDir() / "persist-copy.ini").string();
  if (scopes.WriteIni(copy) != 1) std::abort();
  RQPersistanceMaster2 again;
  again.ReadIni(copy);
  for (int32_t n = 1; n <= 10; ++n)
    if (again.GetPersistanceString(n) != scopes.GetPersistanceString(n)) std::abort();
  return 0;
}
