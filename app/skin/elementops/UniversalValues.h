// The values of a universal command: up to ten optional values, each converted
// when the command uses it. A value the caller left out (an empty std::any,
// or a position past the end) is missing, which is not the same as an empty
// text.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/elementbridge/EventSink.h"

namespace korvan {

class UniversalValues {
 public:
  explicit UniversalValues(const EventArgs& values) : m_values(values) {}

  bool Missing(size_t position) const { return !Raw(position).has_value(); }
  // The value as the caller gave it; an empty value when missing.
  const std::any& Raw(size_t position) const;

  // A 32-bit integer: numbers rounded half to even, a text that reads as a
  // number (C locale) parsed. Nothing for a missing value, another text or a
  // number outside the 32-bit range.
  std::optional<int32_t> Int(size_t position) const;
  // The same with the default filled in for a missing value.
  std::optional<int32_t> Int(size_t position, int32_t fallback) const;
  // A text: numbers become their decimal text. Nothing for a missing value.
  std::optional<std::string> Text(size_t position) const;
  std::optional<std::string> Text(size_t position, const std::string& fallback) const;
  // A 64-bit floating-point number, read as Int reads.
  std::optional<double> Real(size_t position) const;

 private:
  const EventArgs& m_values;
};

// The conversions of one value.
std::optional<double> AnyToReal(const std::any& value);
std::optional<int32_t> AnyToInt(const std::any& value);
std::optional<std::string> AnyToText(const std::any& value);

}  // namespace korvan
