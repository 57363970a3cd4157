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

// The scope without the entries of the key, in one pass. As FindEntry has it,
// an entry starts with the key (letter case ignored) and its separator, and
// ends after the next terminator or at the end of the scope.
std::string WithoutKey(const std::string& scope, const std::string& key) {
  const std::string folded = FoldCase(scope);
  const std::string probe = FoldCase(key) + RQPersistanceMaster2::kKeySeparator;
  const std::string term = RQPersistanceMaster2::kEntryTerminator;
  std::string kept;
  size_t start = 0;
  while (start < scope.size()) {
    const size_t end = folded.find(term, start);
    const size_t next = end == std::string::npos ? scope.size() : end + term.size();
    if (folded.compare(start, probe.size(), probe) != 0) {
      kept.append(scope, start, next - start);
    }
    start = next;
  }
  return kept;
}

// Appends terminators until the scope's entries end exactly at its end. A
// damaged last entry may lack its terminator or end in part of one, which a
// first terminator appended would complete early; a second one then closes
// what is left (the terminator overlaps itself only by its "%").
void CloseLastEntry(std::string& scope) {
  const std::string term = RQPersistanceMaster2::kEntryTerminator;
  for (;;) {
    size_t pos = 0;
    while (pos < scope.size()) {
      const size_t end = scope.find(term, pos);
      if (end == std::string::npos) {
        break;
      }
      pos = end + term.size();
    }
    if (pos >= scope.size()) {
      return;
    }
    scope += term;
  }
}

const char* const kScopeNames[] = {"Preset",  "Globale", "Mix",   "PresetSpecial", "Gruppe1",
                                   "Gruppe2", "Gruppe3", "Hyper", "User1",         "User2"};

}  // namespace

RQPersistanceMaster2::RQPersistanceMaster2() : ToolBox(std::make_unique<RQToolBox2>()) {}

std::string RQPersistanceMaster2::GetPersistanceString(int32_t persistenz) const {
  return ValidScope(persistenz) ? PersistanceStrings[static_cast<size_t>(persistenz)]
                                : std::string();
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
  PersistanceStrings[static_cast<size_t>(persistenz)] = persistenzstring;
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
    bytes += Utf8ToCp1252(PersistanceStrings[n]);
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
    PersistanceStrings[n] = std::move(v);
  }
  return 1;
}

bool RQPersistanceMaster2::FindEntry(const std::string& scope, const std::string& key,
                                     EntrySpan& span) {
  const std::string folded = FoldCase(scope);
  const std::string probe = FoldCase(key) + kKeySeparator;
  const std::string term = kEntryTerminator;
  size_t start = 0;
  while (start < folded.size()) {
    const size_t termPos = folded.find(term, start);
    if (folded.compare(start, probe.size(), probe) == 0) {
      span.start = start;
      span.valueStart = start + probe.size();
      // A last entry without its terminator (hand-edited file) runs to the end.
      const size_t valueEnd = folded.find(term, span.valueStart);
      span.valueEnd = valueEnd == std::string::npos ? folded.size() : valueEnd;
      span.end = valueEnd == std::string::npos ? folded.size() : valueEnd + term.size();
      return true;
    }
    if (termPos == std::string::npos) {
      break;
    }
    start = termPos + term.size();
  }
  return false;
}

std::string RQPersistanceMaster2::ReadPersistantEntry(int32_t persistenz,
                                                      const std::string& key) const {
  const std::string& scope = PersistanceStrings[static_cast<size_t>(persistenz)];
  EntrySpan span;
  if (!FindEntry(scope, key, span)) {
    return {};
  }
  return scope.substr(span.valueStart, span.valueEnd - span.valueStart);
}

void RQPersistanceMaster2::WritePersistantEntry(int32_t persistenz, const std::string& key,
                                                const std::string& value) {
  if (EqualsText(GetPersistantValue(key, persistenz), value)) {
    return;
  }
  std::string& scope = PersistanceStrings[static_cast<size_t>(persistenz)];
  // Every entry of the key goes: a hand-edited file may hold one twice.
  scope = WithoutKey(scope, key);
  // A damaged last entry is closed first, so that the new entry does not run
  // into its value.
  CloseLastEntry(scope);
  scope += key;
  scope += kKeySeparator;
  scope += value;
  scope += kEntryTerminator;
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
  return ValidScope(persistenz) ? ReadPersistantEntry(persistenz, key) : std::string();
}

int32_t RQPersistanceMaster2::UnloadAll() {
  ToolBox.reset();
  for (auto& s : PersistanceStrings) {
    s.clear();
  }
  return 0;
}

}  // namespace korvan
