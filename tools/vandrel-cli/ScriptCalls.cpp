/*
 * Supports script calls: a counter that the pump hook bumps, a word cursor for argument reading,
 * the quoting and number reading and formatting that the log and expectations use, and the routine
 * table built from the export list.
 */
#include "vandrel-cli/ScriptCalls.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace korvan::vandrelcli {

namespace {
std::atomic<int64_t> s_pumpCalls{0};
}

void CountingPumpHook(int32_t) { s_pumpCalls.fetch_add(1); }
int64_t PumpHookCalls() { return s_pumpCalls.load(); }

const std::string* ArgumentReader::Take() {
  // Past the last word it gives null, which each Param::Read reports as a missing argument.
  if (next >= words.size()) return nullptr;
  return &words[next++];
}

std::string QuotedText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool ReadNumber(const std::string& word, double& value) {
  const char* end = word.data() + word.size();
  const auto [at, ec] = std::from_chars(word.data(), end, value);
  // The whole word must parse, so "1.5x" fails.
  return ec == std::errc() && at == end;
}

bool ReadInteger(const std::string& word, long long& value) {
  const char* begin = word.data();
  const char* end = begin + word.size();
  int base = 10;
  // "0x1f" reads as 31 in base 16, while "0x" alone stays base 10 and fails on the x.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    begin += 2;
    base = 16;
  }
  const auto [at, ec] = std::from_chars(begin, end, value, base);
  return ec == std::errc() && at == end && begin != end;
}

std::string FormatNumber(double value) {
  char text[64];
  // Whole values below 1e15 print without a fraction (3.0 gives "3"); others keep ten significant
  // digits.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  } else {
    std::snprintf(text, sizeof text, "%.10g", value);
  }
  return text;
}

std::string FormatAddress(std::uintptr_t address) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(address));
  return text;
}

const std::vector<RoutineEntry>& Routines() {
#define VANDREL_CLI_ENTRY(name) {#name, &Caller<decltype(&::name)>::Run},
  // Built once, each entry pairing an exported name with the Caller made from that routine's
  // signature.
  static const std::vector<RoutineEntry> routines = {VANDREL_ROUTINES(VANDREL_CLI_ENTRY)};
#undef VANDREL_CLI_ENTRY
  return routines;
}

}  // namespace korvan::vandrelcli
