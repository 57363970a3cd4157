/*
 * Implements the forms-language number, text, random and calendar helpers. Conversions round
 * half-even and clamp instead of trapping. Val and IsNumeric share two private readers, one for
 * "&H"/"&O" literals and one for decimals, and both readers report how far they read. Case folding
 * and capitalising edit UTF-8 bytes in place, so folded and original positions agree, which
 * InStrText relies on. Rnd keeps per-thread state, and the date functions convert between civil
 * dates and a day count built from 400-year cycles.
 */
#include "foundation/forms/Forms.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

namespace korvan {

// ---------------------------------------------------------------- numbers

double RoundHalfEven(double value) {
  // Infinity and NaN pass through unchanged. Example: 2.5 has floor 2 and fraction 0.5, and 2 is
  // even, so the result is 2; 3.5 gives 4; -2.5 has floor -3, which is odd, so the result is -2.
  if (!std::isfinite(value)) {
    return value;
  }
  const double lower = std::floor(value);
  const double frac = value - lower;
  if (frac > 0.5) {
    return lower + 1.0;
  }
  if (frac < 0.5) {
    return lower;
  }
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

namespace {
template <class Int>
Int RoundClamped(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  const double r = RoundHalfEven(value);
  // Limits are compared after rounding, so CInt(40000) clamps to 32767. The int32 limits are exact
  // as doubles, so the comparisons are exact.
  if (r <= static_cast<double>(std::numeric_limits<Int>::min())) {
    return std::numeric_limits<Int>::min();
  }
  if (r >= static_cast<double>(std::numeric_limits<Int>::max())) {
    return std::numeric_limits<Int>::max();
  }
  return static_cast<Int>(r);
}
}  // namespace

int32_t CLng(double value) { return RoundClamped<int32_t>(value); }
int16_t CInt(double value) { return RoundClamped<int16_t>(value); }

int32_t IntDiv(int32_t a, int32_t b) {
  // The minimum divided by -1 has no 32-bit result, so that case also gives 0.
  if (b == 0 || (a == std::numeric_limits<int32_t>::min() && b == -1)) {
    return 0;
  }
  return a / b;
}

int32_t IntMod(int32_t a, int32_t b) {
  // A remainder by -1 is always 0, and returning early avoids evaluating the minimum value % -1.
  if (b == 0 || b == -1) {
    return 0;
  }
  return a % b;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Reads a "&H" or "&O" number from text[pos] (which is '&'). Sets `end` behind
// the last digit used; returns false when the text holds no such prefix.
bool ReadRadixNumber(std::string_view text, size_t pos, double& out, size_t& end) {
  if (pos + 1 >= text.size() || text[pos] != '&') {
    return false;
  }
  const char kind = text[pos + 1];
  int radix = 0;
  if (kind == 'h' || kind == 'H') {
    radix = 16;
  } else if (kind == 'o' || kind == 'O') {
    radix = 8;
  } else {
    return false;
  }
  // Digits accumulate in 64 bits. Once the value passes 32 bits the overflow flag stays set for
  // the rest of the digits.
  uint64_t value = 0;
  size_t i = pos + 2;
  bool overflow = false;
  for (; i < text.size(); ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0 || d >= radix) {
      break;
    }
    value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
    if (value > 0xFFFFFFFFull) {
      overflow = true;
    }
  }
  end = i;
  if (overflow) {
    out = 0;  // the forms language reports an overflow; the step fails with 0
  } else if (value <= 0xFFFF) {
    out = static_cast<int16_t>(static_cast<uint16_t>(value));
  } else {
    out = static_cast<int32_t>(static_cast<uint32_t>(value));
  }
  return true;
}

// Reads sign, mantissa and exponent from text[pos]. `digits` counts mantissa
// digits; `end` is set behind the last character used.
double ReadDecimal(std::string_view text, size_t pos, size_t& end, int& digits) {
  std::string buf;
  size_t i = pos;
  bool negative = false;
  // The mantissa is copied into buf without its sign; the sign is applied only at the return.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Only mantissa digits are counted, so a lone "." or a lone sign gives digits 0 and the value 0.
  digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      buf += c;
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
      buf += '.';
    } else {
      break;
    }
  }
  end = i;
  if (digits == 0) {
    return 0.0;
  }
  // A D exponent is rewritten as "e" for from_chars. An exponent letter with no digits, as in
  // "1e", is not consumed, and end stays before it.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    size_t j = i + 1;
    std::string exp = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      exp += text[j];
      ++j;
    }
    const size_t expDigitsStart = j;
    while (j < text.size() && IsDigit(text[j])) {
      exp += text[j];
      ++j;
    }
    if (j > expDigitsStart) {
      buf += exp;
      end = j;
    }
  }
  double value = 0.0;
  const auto res = std::from_chars(buf.data(), buf.data() + buf.size(), value);
  if (res.ec != std::errc()) {
    // Out of range: a tiny value reads as 0, a huge one fails with 0 as well.
    value = 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

// Whitespace is removed everywhere before reading, so Val(" 12 34abc") reads "1234abc" and gives
// 1234. Carriage returns are not removed.
double Val(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') {
      clean += c;
    }
  }
  double value = 0.0;
  size_t end = 0;
  // A radix literal is tried first. When the text does not start with "&H" or "&O", the decimal
  // reader takes over from position 0.
  if (ReadRadixNumber(clean, 0, value, end)) {
    return value;
  }
  int digits = 0;
  return ReadDecimal(clean, 0, end, digits);
}

// Unlike Val, only blanks and tabs at the two ends are trimmed. Inner blanks therefore leave end
// short of the size, and the text is not numeric.
bool IsNumeric(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) {
    ++first;
  }
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) {
    --last;
  }
  const std::string_view core = text.substr(first, last - first);
  if (core.empty()) {
    return false;
  }
  size_t end = 0;
  double value = 0.0;
  if (core[0] == '&') {
    // end > 2 requires at least one digit after the prefix: "&H" alone reads but is not numeric,
    // while "&H1F" is numeric.
    return ReadRadixNumber(core, 0, value, end) && end > 2 && end == core.size();
  }
  int digits = 0;
  ReadDecimal(core, 0, end, digits);
  return digits > 0 && end == core.size();
}

// ---------------------------------------------------------------- texts

std::string FoldCase(std::string_view text) {
  // ASCII capitals move down by 32. A non-ASCII byte is checked together with the next byte as a
  // two-byte UTF-8 pair, and the loop stops at a last byte that has no partner.
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(out[i]);
    if (b >= 'A' && b <= 'Z') {
      out[i] = static_cast<char>(b + 32);
      continue;
    }
    if (i + 1 >= out.size()) {
      break;
    }
    const unsigned char n = static_cast<unsigned char>(out[i + 1]);
    // Lowering these letters only adds 0x20 to the second byte, so every character keeps its
    // length.
    if (b == 0xC3 && n >= 0x80 && n <= 0x9E && n != 0x97) {  // À..Þ without ×
      out[i + 1] = static_cast<char>(n + 0x20);
      ++i;
    } else if (b == 0xC5 && (n == 0xA0 || n == 0x92 || n == 0xBD)) {  // Š Œ Ž
      out[i + 1] = static_cast<char>(n + 1);
      ++i;
    } else if (b == 0xC5 && n == 0xB8) {  // Ÿ -> ÿ
      out[i] = static_cast<char>(0xC3);
      out[i + 1] = static_cast<char>(0xBF);
      ++i;
    }
  }
  return out;
}

std::string UCase(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(out[i]);
    if (b >= 'a' && b <= 'z') {
      out[i] = static_cast<char>(b - 32);
      continue;
    }
    if (i + 1 >= out.size()) {
      break;
    }
    const unsigned char n = static_cast<unsigned char>(out[i + 1]);
    // The range starts at à, so ß (C3 9F) is left unchanged; ÷ is skipped.
    if (b == 0xC3 && n >= 0xA0 && n <= 0xBE && n != 0xB7) {  // à..þ without ÷
      out[i + 1] = static_cast<char>(n - 0x20);
      ++i;
    } else if (b == 0xC5 && (n == 0xA1 || n == 0x93 || n == 0xBE)) {  // š œ ž
      out[i + 1] = static_cast<char>(n - 1);
      ++i;
    } else if (b == 0xC3 && n == 0xBF) {  // ÿ -> Ÿ
      out[i] = static_cast<char>(0xC5);
      out[i + 1] = static_cast<char>(0xB8);
      ++i;
    }
  }
  return out;
}

bool EqualsText(std::string_view a, std::string_view b) {
  // Folding keeps the byte length, so texts of unequal size are rejected before any folding is
  // done.
  return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

int CompareText(std::string_view a, std::string_view b) {
  // Folded bytes are compared, so the order follows UTF-8 byte values, not any locale's collation.
  const int c = FoldCase(a).compare(FoldCase(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {
int32_t FindFrom(const std::string& hay, const std::string& needle, int32_t start) {
  // Example: InStrText("Abcabc", "C", 4) folds both texts, searches from index 3, finds index 5
  // and returns 6. A start below 1 is treated as 1.
  if (start < 1) {
    start = 1;
  }
  if (static_cast<size_t>(start) > hay.size()) {
    return 0;  // as the forms language: also for an empty needle behind the end
  }
  const size_t pos = hay.find(needle, static_cast<size_t>(start - 1));
  return pos == std::string::npos ? 0 : static_cast<int32_t>(pos + 1);
}
}  // namespace

int32_t InStrText(std::string_view hay, std::string_view needle, int32_t start) {
  return FindFrom(FoldCase(hay), FoldCase(needle), start);
}

int32_t InStrBinary(std::string_view hay, std::string_view needle, int32_t start) {
  return FindFrom(std::string(hay), std::string(needle), start);
}

std::string Left(std::string_view text, int32_t count) {
  if (count <= 0) {
    return {};
  }
  // substr clips a count beyond the length, so Left("ab", 5) gives "ab".
  return std::string(text.substr(0, static_cast<size_t>(count)));
}

std::string Right(std::string_view text, int32_t count) {
  if (count <= 0) {
    return {};
  }
  const size_t n = std::min(text.size(), static_cast<size_t>(count));
  return std::string(text.substr(text.size() - n));
}

std::string Mid(std::string_view text, int32_t start, int32_t count) {
  // A start past the end gives an empty text instead of failing. A negative count takes the rest
  // of the text.
  if (start < 1 || static_cast<size_t>(start) > text.size()) {
    return {};
  }
  const size_t from = static_cast<size_t>(start - 1);
  if (count < 0) {
    return std::string(text.substr(from));
  }
  return std::string(text.substr(from, static_cast<size_t>(count)));
}

// Example: "a,,b," split at "," gives "a", "", "b" and "", because every separator ends a part,
// including one at the end.
std::vector<std::string> SplitText(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  if (separator.empty()) {
    parts.push_back(text);
    return parts;
  }
  size_t start = 0;
  for (;;) {
    const size_t pos = text.find(separator, start);
    if (pos == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, pos - start));
    start = pos + separator.size();
  }
}

bool SecondCharIs(std::string_view text, char c) {
  if (text.empty()) {
    return false;
  }
  const unsigned char b = static_cast<unsigned char>(text[0]);
  size_t len = 1;
  // The byte length of the first character comes from its lead byte. Example: "Ä_" starts with
  // lead byte C3, so the length is 2 and the byte at index 2 is tested. A byte below 0xC0 counts
  // as a one-byte character.
  if (b >= 0xF0 && b <= 0xF7) {
    len = 4;
  } else if (b >= 0xE0) {
    len = 3;
  } else if (b >= 0xC0) {
    len = 2;
  }
  return text.size() > len && text[len] == c;
}

// ---------------------------------------------------------------- twips

int32_t TwipsToPixels(double twips) { return CLng(twips / kTwipsPerPixel); }

// ---------------------------------------------------------------- random numbers

namespace {
thread_local uint32_t rndState = 0x50000;
}  // namespace

float Rnd() {
  // The state stays within 24 bits, so dividing by 2^24 gives a float in [0, 1) that is never
  // rounded up to 1.
  rndState = (rndState * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return static_cast<float>(rndState) / 16777216.0f;
}

// Only the low 24 bits of the seed are kept, matching the width of the state.
void SeedRnd(uint32_t seed) { rndState = seed & 0xFFFFFFu; }

int64_t DateTimeToUnixSeconds(const DateTime& dt) {
  // Days from the civil date (proleptic Gregorian calendar).
  const int64_t y = static_cast<int64_t>(dt.year) - (dt.month <= 2 ? 1 : 0);
  // Years are counted from March, with January and February moved into the year before, so a leap
  // day falls last in its year. era counts 400-year cycles of 146097 days, and subtracting 399
  // makes the division round down for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t m = dt.month;
  // doy counts days since March 1 of the shifted year; (153 * month-from-March + 2) / 5 gives the
  // days before that month.
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + dt.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Worked case 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and doe 135080. Since 4 * 146097 +
  // 135080 is 719468, days comes out as 0.
  const int64_t days = era * 146097 + doe - 719468;
  return days * 86400 + static_cast<int64_t>(dt.hour) * 3600 +
         static_cast<int64_t>(dt.minute) * 60 + dt.second;
}

DateTime UnixSecondsToDateTime(int64_t seconds) {
  // Division truncates towards zero, so a negative remainder is moved into the previous day: -1
  // second becomes day -1 with rest 86399, which is 1969-12-31 23:59:59.
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Adding back the offset that DateTimeToUnixSeconds subtracts restores the March-based day
  // count. era then rounds down for negative counts.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  // yoe removes the cycle's leap days before dividing by 365. mp is the month counted from March,
  // from 0 to 11.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  DateTime dt;
  dt.day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  dt.month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted in the shifted year before, so they move forward one
  // calendar year.
  dt.year = static_cast<int32_t>(yoe + era * 400 + (dt.month <= 2 ? 1 : 0));
  dt.hour = static_cast<int32_t>(rest / 3600);
  dt.minute = static_cast<int32_t>((rest % 3600) / 60);
  dt.second = static_cast<int32_t>(rest % 60);
  return dt;
}

}  // namespace korvan
