// Small named values that outlive a scene or the program run, held in ten
// named scopes (plus scope 0, kept for the run only). Each scope is one string
// of entries: key "#°_#" value "%°_%". The ten scopes are saved together in the
// persistence file: Windows-1252, ten lines "<scope string>" ending in CR LF.
//
// The file form cannot carry a double quote or a line break inside a scope, so
// keys and values holding one (or, for keys, either mark; for values, the entry
// terminator, also one completed by the terminator after it) are refused, and
// scope strings handed in from outside (mix files carry scopes 5 to 7) are
// checked before they replace a scope.
//
// A lookup or a change costs the same at any scope size: each scope keeps
// its entries indexed by key (ScopeEntries).
#pragma once

#include "foundation/persistence/ScopeEntries.h"
#include "foundation/toolbox/RQToolBox2.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace korvan {

class RQPersistanceMaster2 {
 public:
  static constexpr const char* kKeySeparator = "#\xC2\xB0_#";     // "#°_#"
  static constexpr const char* kEntryTerminator = "%\xC2\xB0_%";  // "%°_%"

  RQPersistanceMaster2();

  // The whole scope string; empty for a number outside 0-10.
  std::string GetPersistanceString(int32_t persistenz) const;
  // Replaces the whole scope string. 0; -1 when the number is outside 0-10 or
  // the string is refused (see IsWellFormedScopeString); the scope is then
  // unchanged.
  int32_t SetPersistanceString(int32_t persistenz, const std::string& persistenzstring);
  // Scope number 1-10 of a scope name (letter case ignored); 0 for any other.
  static int32_t CPersistenz(const std::string& name);

  // Writes scopes 1 to 10. 1; 0 when the file could not be written (an existing
  // file is then left as it was).
  int32_t WriteIni(const std::string& iniPath);
  // Reads the file into scopes 1 to 10; -1 when the file does not exist (the
  // scopes stay as they are), else 1. Scopes of missing lines keep their value.
  int32_t ReadIni(const std::string& iniPath);

  // Sets the key's value in the scope (the entry moves to the end; duplicates
  // of a hand-edited file go). 1; 0 when the scope number is outside 0-10 or
  // the key or value is refused.
  int32_t SetPersistantValue(int32_t persistenz, const std::string& key, const std::string& value);
  // The key's value; empty when absent or the number is outside 0-10.
  std::string GetPersistantValue(const std::string& key, int32_t persistenz) const;

  // Releases the tool box and empties every scope. 0.
  int32_t UnloadAll();

  // A scope string that can stand in the file and reads back as entries: no
  // quote, CR, LF or NUL; empty, or whole entries each with a key separator.
  static bool IsWellFormedScopeString(const std::string& s);

 private:
  void WritePersistantEntry(int32_t persistenz, const std::string& key, const std::string& value);

  std::array<ScopeEntries, 11> Scopes;
  std::unique_ptr<RQToolBox2> ToolBox;
};

}  // namespace korvan
