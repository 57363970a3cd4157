/*
 * Converts the loosely typed values of a universal command into reals, 32-bit integers and texts
 * at the moment a command asks for them. AnyToReal is the base conversion. It accepts texts that
 * pass IsNumeric, bools and a fixed set of arithmetic types, and it rejects non-finite results;
 * AnyToInt and AnyToText are built on it. UniversalValues reads each position through Raw, which
 * returns one shared empty value past the end. Because of that, the overloads with a fallback use
 * the default only for a missing value, and they still give nothing for a value that is present
 * but cannot be converted.
 */
#include "skin/elementops/UniversalValues.h"

#include <charconv>
#include <cmath>

#include "foundation/forms/Forms.h"
#include "skin/elementops/ElementCall.h"

namespace korvan {

namespace {

// Succeeds only when the any holds exactly T, because any_cast does no conversion: an int stored
// as int64_t is matched only by the int64_t attempt.
template <class T>
bool ReadNumber(const std::any& value, double& number) {
  if (const T* p = std::any_cast<T>(&value)) {
    number = static_cast<double>(*p);
    return true;
  }
  return false;
}

// Shortest decimal text that reads back to the same number; never the
// user's locale.
std::string DecimalText(double number) {
  char buffer[64];
  // With no format argument, to_chars writes the shortest text that reads back exactly, e.g. 0.1
  // gives "0.1" and 3.0 gives "3". An error gives an empty text, not nothing.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
  if (error != std::errc()) return {};
  return std::string(buffer, end);
}

}  // namespace

std::optional<double> AnyToReal(const std::any& value) {
  if (const auto* text = std::any_cast<std::string>(&value)) {
    // A text that IsNumeric rejects gives nothing, and Val's result is also dropped when it is
    // infinite or NaN.
    if (!IsNumeric(*text)) return std::nullopt;
    const double number = Val(*text);
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
  }
  // A C string is handled as the std::string it points to, and a null pointer as the empty text,
  // which then goes through the same IsNumeric test.
  if (const auto* text = std::any_cast<const char*>(&value)) {
    return AnyToReal(std::any(std::string(*text != nullptr ? *text : "")));
  }
  // True becomes -1 and False 0, so AnyToInt gives -1 for a true flag.
  if (const auto* flag = std::any_cast<bool>(&value)) return *flag ? -1.0 : 0.0;
  double number = 0.0;
  // The types are tried in this order; any other stored type, such as uint32_t or char, gives
  // nothing.
  if (!ReadNumber<int32_t>(value, number) && !ReadNumber<int16_t>(value, number) &&
      !ReadNumber<int64_t>(value, number) && !ReadNumber<uint8_t>(value, number) &&
      !ReadNumber<double>(value, number) && !ReadNumber<float>(value, number)) {
    return std::nullopt;
  }
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<int32_t> AnyToInt(const std::any& value) {
  const std::optional<double> number = AnyToReal(value);
  if (!number) return std::nullopt;
  return ToIndex(IndexValue(*number));
}

std::optional<std::string> AnyToText(const std::any& value) {
  if (const auto* text = std::any_cast<std::string>(&value)) return *text;
  if (const auto* text = std::any_cast<const char*>(&value)) {
    return std::string(*text != nullptr ? *text : "");
  }
  // A bool becomes "True" or "False" here, not the "-1" or "0" its number would give.
  if (const auto* flag = std::any_cast<bool>(&value)) return *flag ? "True" : "False";
  const std::optional<double> number = AnyToReal(value);
  if (!number) return std::nullopt;
  return DecimalText(*number);
}

const std::any& UniversalValues::Raw(size_t position) const {
  // A static empty value, so the returned reference stays valid for positions past the end of the
  // list.
  static const std::any kMissing;
  return position < m_values.size() ? m_values[position] : kMissing;
}

std::optional<int32_t> UniversalValues::Int(size_t position) const {
  return AnyToInt(Raw(position));
}

std::optional<int32_t> UniversalValues::Int(size_t position, int32_t fallback) const {
  // Only a missing value takes the fallback: Int(1, 0) with "abc" at position 1 gives nothing, not
  // 0.
  return Missing(position) ? std::optional<int32_t>(fallback) : Int(position);
}

std::optional<std::string> UniversalValues::Text(size_t position) const {
  return AnyToText(Raw(position));
}

std::optional<std::string> UniversalValues::Text(size_t position,
                                                 const std::string& fallback) const {
  return Missing(position) ? std::optional<std::string>(fallback) : Text(position);
}

std::optional<double> UniversalValues::Real(size_t position) const {
  return AnyToReal(Raw(position));
}

}  // namespace korvan
