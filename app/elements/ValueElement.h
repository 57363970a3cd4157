// What the value elements (scroller, knob) share: the text of a value in
// their reports and persistence entries, the number of a special, and a
// picture made from its description by name.
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "foundation/forms/Forms.h"
#include "foundation/forms/KeyedList.h"
#include "foundation/pictures/RQBitmap.h"
#include "skindb/RQTransferRecords.h"

namespace korvan {

// The C locale's shortest form with at most 15 significant digits: "505",
// "12.5".
inline std::string ValueText(double value) {
  std::array<char, 40> text{};
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 15);
  return error == std::errc() ? std::string(text.data(), end) : std::string();
}

// The number of a special's or an entry's text; nothing for a text that is
// not a number (or not a finite one).
inline std::optional<double> NumberText(const std::string& text) {
  if (text.empty() || !IsNumeric(text)) return std::nullopt;
  const double value = Val(text);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The picture of that name from the description list; empty for an empty
// name or one the list lacks.
inline std::unique_ptr<RQBitmap> MakePicture(KeyedList<RQTransferBitmap*>* bitmaps,
                                             const std::string& name, RQInterface* bridge) {
  if (bitmaps == nullptr || name.empty()) return nullptr;
  RQTransferBitmap* const* description = bitmaps->Find(name);
  if (description == nullptr || *description == nullptr) return nullptr;
  auto picture = std::make_unique<RQBitmap>();
  picture->CreateBitmap(**description, bridge, false, nullptr);
  return picture;
}

}  // namespace korvan
