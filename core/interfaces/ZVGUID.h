#pragma once
// ZVGUID: the 16-byte identifier of module classes, arrange-object and
// property-object types, parameters, property slots and module settings.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace quillet {

// Four 32-bit words, word 0 first (each stored little-endian wherever an
// identifier is written out). A plain value: no virtual operations, no other
// members, trivially copied. A default-made identifier is all zero.
struct ZVGUID {
  std::uint32_t w[4]{};

  friend constexpr bool operator==(const ZVGUID& a, const ZVGUID& b) noexcept {
    return a.w[0] == b.w[0] && a.w[1] == b.w[1] && a.w[2] == b.w[2] && a.w[3] == b.w[3];
  }

  // Sorted containers keyed by identifier rely on this order: the first
  // unequal word decides, each word compared as a signed 32-bit integer, so a
  // word with the top bit set is smaller than any word without it.
  friend constexpr std::strong_ordering operator<=>(const ZVGUID& a, const ZVGUID& b) noexcept {
    for (int i = 0; i < 4; ++i) {
      const auto x = static_cast<std::int32_t>(a.w[i]);
      const auto y = static_cast<std::int32_t>(b.w[i]);
      if (x != y) return x <=> y;
    }
    return std::strong_ordering::equal;
  }

  friend constexpr bool operator<(const ZVGUID& a, const ZVGUID& b) noexcept {
    return (a <=> b) < 0;
  }
};

static_assert(sizeof(ZVGUID) == 16);
static_assert(std::is_standard_layout_v<ZVGUID>);
static_assert(std::is_trivially_copyable_v<ZVGUID>);
static_assert(std::is_trivially_destructible_v<ZVGUID>);

}  // namespace quillet

template <>
struct std::hash<quillet::ZVGUID> {
  std::size_t operator()(const quillet::ZVGUID& g) const noexcept {
    // FNV-1a over the four words.
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t word : g.w) {
      h ^= word;
      h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
  }
};
