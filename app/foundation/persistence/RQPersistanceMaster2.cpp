#include "foundation/persistence/RQPersistanceMaster2.h"

#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"

namespace korvan {

namespace {

bool ValidScope(int32_t n) { return n >= 0 && n <= 10; }

bool HasLineBreaker(const std::string& s) {
  return s.find_first_of(std::string("\"\r\n\0", 4)) != std::string::npos;
}

bool SafeKey(const std::string& key) {
  return !HasLineBreaker(key) &&
         key.find(RQPersistanceMaster2::kKeySeparator) == std::string::npos &&
         key.find(RQPersistanceMaster2::kEntryTerminator) == std::string::npos;
}

// The value must read back whole: no terminator inside it, nor one that the
// terminator written after it would complete early (a value ending in "%°_").
bool SafeValue(const std::string& value) {
  const std::string term = RQPersistanceMaster2::kEntryTerminator;
  return !HasLineBreaker(value) && (value + term).find(term) == value.size();
}

const char* const kScopeNames[] = {"Preset",  "Globale", "Mix",   "PresetSpecial", "Gruppe1",
                                   "Gruppe2", "Gruppe3", "Hyper", "User1",         "User2"};

}  // namespace

RQPersistanceMaster2::RQPersistanceMaster2() : ToolBox(std::make_unique<RQToolBox2>()) {}

std::string RQPersistanceMaster2::GetPersistanceString(int32_t persistenz) const {
  return ValidScope(persistenz) ? Scopes[static_cast<size_t>(persistenz)].Text() : std::string();
}

bool RQPersistanceMaster2::IsWellFormedScopeString(const std::string& s) {
  if (HasLineBreaker(s)) {
    return false;
  }
  const std::string term = kEntryTerminator;
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t end = s.find(term, pos);
    if (end == std::string::npos) {
      return false;  // a last entry without its terminator
    }
    const std::string entry = s.substr(pos, end - pos);
    if (entry.find(kKeySeparator) == std::string::npos) {
      return false;
    }
    pos = end + term.size();
  }
  return true;
}

int32_t RQPersistanceMaster2::SetPersistanceString(int32_t persistenz,
                                                   const std::string& persistenzstring) {
  if (!ValidScope(persistenz) || !IsWellFormedScopeString(persistenzstring)) {
    return -1;
  }
  Scopes[static_cast<size_t>(persistenz)].Assign(persistenzstring);
  return 0;
}

int32_t RQPersistanceMaster2::CPersistenz(const std::string& name) {
  for (int32_t i = 0; i < 10; ++i) {
    if (EqualsText(name, kScopeNames[i])) {
      return i + 1;
    }
  }
  return 0;
}

int32_t RQPersistanceMaster2::WriteIni(const std::string& iniPath) {
  std::string bytes;
  for (size_t n = 1; n <= 10; ++n) {
    bytes += '"';
    bytes += Utf8ToCp1252(Scopes[n].Text());
    bytes += "\"\r\n";
  }
  return WriteFileAtomic(iniPath, bytes) ? 1 : 0;
}

int32_t RQPersistanceMaster2::ReadIni(const std::string& iniPath) {
  if (ToolBox == nullptr || !ToolBox->CheckFile(iniPath)) {
    return -1;
  }
  const auto bytes = ReadFileBytes(iniPath);
  if (!bytes) {
    return -1;
  }
  const auto lines = SplitLines(Cp1252ToUtf8(*bytes));
  for (size_t n = 1; n <= 10 && n <= lines.size(); ++n) {
    std::string v = lines[n - 1];
    // The enclosing quotes; a line without them is taken as it stands.
    if (!v.empty() && v.front() == '"') {
      v.erase(0, 1);
    }
    if (!v.empty() && v.back() == '"') {
      v.pop_back();
    }
    Scopes[n].Assign(v);
  }
  return 1;
}

void RQPersistanceMaster2::WritePersistantEntry(int32_t persistenz, const std::string& key,
                                                const std::string& value) {
  if (EqualsText(GetPersistantValue(key, persistenz), value)) {
    return;
  }
  // Every entry of the key goes (a hand-edited file may hold one twice), a
  // damaged last entry is closed so that the new entry does not run into its
  // value, and the entry goes to the end.
  Scopes[static_cast<size_t>(persistenz)].Replace(key, value);
}

int32_t RQPersistanceMaster2::SetPersistantValue(int32_t persistenz, const std::string& key,
                                                 const std::string& value) {
  if (!ValidScope(persistenz) || !SafeKey(key) || !SafeValue(value)) {
    return 0;
  }
  WritePersistantEntry(persistenz, key, value);
  return 1;
}

std::string RQPersistanceMaster2::GetPersistantValue(const std::string& key,
                                                     int32_t persistenz) const {
  if (!ValidScope(persistenz)) {
    return {};
  }
  return Scopes[static_cast<size_t>(persistenz)].Find(key).value_or(std::string());
}

int32_t RQPersistanceMaster2::UnloadAll() {
  ToolBox.reset();
  for (auto& scope : Scopes) {
    scope.Assign({});
  }
  return 0;
}

}  // namespace korvan
