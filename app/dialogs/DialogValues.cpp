/*
 * Converts loosely typed dialog arguments. Number recognises the integer, floating-point and bool
 * types; DialogText turns strings and numbers into text; DialogInt uses the numeric value when
 * there is one and otherwise reads the text.
 */
#include "dialogs/DialogValues.h"

#include <cmath>
#include <sstream>

#include "foundation/forms/Forms.h"

namespace korvan {

namespace {

template <class T>
const T* As(const std::any& value) {
  return std::any_cast<T>(&value);
}

// The number a value holds; false when it holds none.
bool Number(const std::any& value, double& number) {
  // Only these exact types match. True counts as -1 and false as 0.
  if (const auto* v = As<int16_t>(value))
    number = *v;
  else if (const auto* v = As<int32_t>(value))
    number = *v;
  else if (const auto* v = As<int64_t>(value))
    number = double(*v);
  else if (const auto* v = As<float>(value))
    number = *v;
  else if (const auto* v = As<double>(value))
    number = *v;
  else if (const auto* v = As<bool>(value))
    number = *v ? -1 : 0;
  else
    return false;
  return true;
}

}  // namespace

std::string DialogText(const std::any& value) {
  if (const auto* text = As<std::string>(value)) return *text;
  if (const auto* text = As<const char*>(value)) return *text ? *text : "";
  double number = 0;
  if (!Number(value, number)) return {};
  // Whole numbers under 1e15 print without a fraction, so 3.0 gives "3". Other numbers go through
  // the classic locale, which uses a dot, so 2.5 gives "2.5".
  if (std::floor(number) == number && std::abs(number) < 1e15)
    return std::to_string(int64_t(number));
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << number;
  return out.str();
}

int32_t DialogInt(const std::any& value) {
  double number = 0;
  if (Number(value, number)) return CLng(number);
  return CLng(Val(DialogText(value)));
}

}  // namespace korvan
