/*
 * Turns the loosely typed values of an event's arguments into numbers. EventDouble reads numeric
 * text, flags and the common integer and floating types. EventInt32 rounds that result and checks
 * that it fits 32 bits. EventValue picks an argument by position without reading past the end.
 */
#include "shell/EventValues.h"

#include <cmath>
#include <limits>
#include <string>

#include "foundation/forms/Forms.h"

namespace korvan {

namespace {

// any_cast needs the exact stored type, so a value held as any other type, even a convertible one,
// does not match here.
template <class T>
bool Read(const std::any& value, double& number) {
  if (const T* p = std::any_cast<T>(&value)) {
    number = static_cast<double>(*p);
    return true;
  }
  return false;
}

}  // namespace

std::optional<double> EventDouble(const std::any& value) {
  double number = 0.0;
  if (const auto* text = std::any_cast<std::string>(&value)) {
    if (!IsNumeric(*text)) return std::nullopt;
    number = Val(*text);
  } else if (const auto* flag = std::any_cast<bool>(&value)) {
    number = *flag ? -1.0 : 0.0;  // the forms language's true
  } else if (!Read<int32_t>(value, number) && !Read<int16_t>(value, number) &&
             !Read<int64_t>(value, number) && !Read<uint8_t>(value, number) &&
             !Read<double>(value, number) && !Read<float>(value, number)) {
    return std::nullopt;
  }
  // Infinities and NaN are refused whether they came from a float, a double or parsed text, so
  // callers only ever get finite numbers.
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<int32_t> EventInt32(const std::any& value) {
  const std::optional<double> number = EventDouble(value);
  if (!number) return std::nullopt;
  const double rounded = RoundHalfEven(*number);
  // The range check is made on the rounded value, so a number outside 32 bits gives no value
  // instead of a wrapped one.
  if (rounded < std::numeric_limits<int32_t>::min() ||
      rounded > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(rounded);
}

const std::any& EventValue(const EventArgs& values, size_t index) {
  // A shared empty value answers an index past the end, so the returned reference stays valid and
  // no copy is made.
  static const std::any kMissing;
  return index < values.size() ? values[index] : kMissing;
}

}  // namespace korvan
