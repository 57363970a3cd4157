// Forms-language behaviour shared by the whole main program: rounding, number
// parsing, case-insensitive text comparison and search, twips, the random
// generators and the millisecond clock. Every part of the program that needs
// one of these uses this header, so the behaviour has one definition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zvac/ZvClock.h"
#include "zvac/ZvRand15.h"

namespace korvan {

// ---------------------------------------------------------------- numbers

// Rounds to the nearest whole number, an exact half to the even neighbour.
double RoundHalfEven(double value);

// Rounds half-even and converts to a 32-bit (16-bit) integer; values beyond the
// range are clamped, NaN gives 0.
int32_t CLng(double value);
int16_t CInt(double value);

// Integer division and remainder that truncate towards zero; a zero divisor
// gives 0 instead of a trap.
int32_t IntDiv(int32_t a, int32_t b);
int32_t IntMod(int32_t a, int32_t b);

// The number at the start of a text: blanks, tabs and line feeds are skipped
// anywhere, then an optional sign, digits with one decimal point and an
// exponent (E or D), or a hexadecimal "&H" / octal "&O" number (16-bit when the
// value fits 16 bits, else 32-bit, as the forms language reads such literals).
// Reading stops at the first character that does not fit; no number gives 0.
// Always the C locale: the decimal point is ".".
double Val(std::string_view text);

// True when the whole text (blanks around it allowed) is one number in the form
// Val reads: sign, digits, decimal point, exponent, or "&H"/"&O". The C locale
// has no digit grouping, so "1,000" is not numeric.
bool IsNumeric(std::string_view text);

// ---------------------------------------------------------------- texts
// Texts are UTF-8. Comparisons "without regard to letter case" fold A-Z and the
// letters of the Windows-1252 range (À-Þ, Š, Œ, Ž, Ÿ); folding keeps the byte
// length of every character, so positions in a folded text are positions in
// the original. Positions are 1-based byte positions; 0 means "not found".

std::string FoldCase(std::string_view text);
// The forms language's UCase: the same letters in capitals (ß and µ have none).
std::string UCase(std::string_view text);
bool EqualsText(std::string_view a, std::string_view b);
// -1, 0 or 1 like the forms language's text compare.
int CompareText(std::string_view a, std::string_view b);

// Position of `needle` in `hay` at or after `start` (1-based), ignoring case; 0
// when absent, and 0 when start lies behind the end. An empty needle is found
// at `start`.
int32_t InStrText(std::string_view hay, std::string_view needle, int32_t start = 1);
// The same comparing bytes exactly.
int32_t InStrBinary(std::string_view hay, std::string_view needle, int32_t start = 1);

// The forms language's Left, Right and Mid on bytes, tolerant of out-of-range
// arguments (they clip instead of failing).
std::string Left(std::string_view text, int32_t count);
std::string Right(std::string_view text, int32_t count);
std::string Mid(std::string_view text, int32_t start, int32_t count = -1);

// Splits a text at every occurrence of `separator` (the forms language's
// Split: an empty text gives one empty part).
std::vector<std::string> SplitText(const std::string& text, const std::string& separator);

// True when the text's second character is `c` (the text table's key lines,
// "K_..."). The first character may be any UTF-8 character.
bool SecondCharIs(std::string_view text, char c);

// ---------------------------------------------------------------- twips
// The forms layer measures in twips: fixed at 15 per pixel (96 DPI).
inline constexpr int32_t kTwipsPerPixel = 15;
inline constexpr int32_t PixelsToTwips(int32_t pixels) { return pixels * kTwipsPerPixel; }
int32_t TwipsToPixels(double twips);  // rounded half-even

// ---------------------------------------------------------------- random numbers

// The forms language's Rnd: a 24-bit linear congruential sequence giving
// single-precision numbers from 0 (inclusive) to 1 (exclusive). Each thread has
// its own sequence, starting from the same fixed seed unless seeded.
float Rnd();
void SeedRnd(uint32_t seed);

// The C library's 15-bit generator: 0..32767, one sequence per thread (seed 1
// at start). It lives in zvac, so libraries without this foundation share it.
using zvac::kRand15Max;
using zvac::Rand15;
using zvac::SRand15;

// ---------------------------------------------------------------- clock

// The millisecond clock (wrap-safe, with one test override) lives in zvac.
using zvac::ClockDiff;
using zvac::TimeGetTime;

// A calendar date and time as the forms language's Date type carries it.
struct DateTime {
  int32_t year = 1601;
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

// Seconds since 1970-01-01 00:00:00 for a date taken as UTC (no time zone), and
// back. Dates before 1970 give negative numbers.
int64_t DateTimeToUnixSeconds(const DateTime& dt);
DateTime UnixSecondsToDateTime(int64_t seconds);

}  // namespace korvan
