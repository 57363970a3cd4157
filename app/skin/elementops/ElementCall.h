// The element call: how every operation of the engine that the application
// addresses by element index reaches its element. The element is looked up,
// the family that has the member is found, the member runs and its result is
// converted. A missing element, an element without the family or a member
// that throws leaves the default result; nothing is reported.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQElement.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"

namespace korvan {

// The value as a 32-bit integer, rounded half to even; nothing for a text
// that is no number or a value outside the 32-bit range.
std::optional<int32_t> ToIndex(const IndexValue& value);

// The member's result as the operation's type: numbers to integers round
// half to even.
template <class R, class V>
R ElementResult(V&& value) {
  if constexpr (std::is_integral_v<R> && std::is_floating_point_v<std::decay_t<V>>) {
    return static_cast<R>(CLng(value));
  } else {
    return static_cast<R>(std::forward<V>(value));
  }
}

// Runs `member` on the family F of the element; `fallback` when there is no
// element, it lacks the family or the member throws.
template <class F, class R, class Member>
R CallElement(RQElement* element, R fallback, Member&& member) {
  F* family = Family<F>(element);
  if (family == nullptr) return fallback;
  R result = fallback;
  ResumeNext("skin engine element", [&] {
    if constexpr (std::is_void_v<decltype(member(*family))>) {
      member(*family);
    } else {
      result = ElementResult<R>(member(*family));
    }
  });
  return result;
}

// The same for a member without a result.
template <class F, class Member>
void CallElement(RQElement* element, Member&& member) {
  CallElement<F>(element, 0, [&](F& family) { member(family); });
}

// The type test of the scroller setters: the keyword names a scroller or a
// turner. An element that cannot be asked passes.
bool IsScrollerOrTurner(const RQElement* element);

}  // namespace korvan
