#pragma once
// The six screen-size tiers of a skin and the scaling of coordinates that are
// authored for a screen 1280 pixels wide. Header-only so that the default-skin
// generator scales its pictures with exactly the arithmetic the database uses.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvan::skindb {

struct SkinTier {
  int number;  // 1 to 6
  std::int32_t width;
  std::int32_t height;
  std::string_view xmlSuffix;     // appended to the base name of the application XML
  std::string_view rawSuffix;     // ... and of the application cache
  std::string_view grafikstring;  // graphics folder word, inserted into picture paths
  std::int32_t scaleFactor;       // factor of scale mode 0 (1280 pixels = 40)
  std::int32_t scalePercent;      // percentage of scale mode 5 (1280 pixels = 100)
  std::string_view probePicture;  // below the picture folder: its presence offers the tier
};

inline constexpr std::array<SkinTier, 6> kSkinTiers{{
    {1, 640, 480, "640.xml", "640.raw", "grafika\\", 20, 50, "Grafika\\zorvo.bmp"},
    {2, 800, 600, "800.xml", "800.raw", "grafikc\\", 25, 60, "Grafikc\\zorvo.bmp"},
    {3, 1024, 768, "1024.xml", "1024.raw", "grafike\\", 32, 80, "Grafike\\zorvo.bmp"},
    {4, 1152, 864, "1152.xml", "1152.raw", "grafikg\\", 36, 90, "Grafikg\\zorvo.bmp"},
    {5, 1280, 960, "1280.xml", "1280.raw", "grafiki\\", 40, 100, "Grafiki\\zorvo.bmp"},
    {6, 1600, 1200, "1600.xml", "1600.raw", "grafikk\\", 50, 120, "Grafikk\\zorvo.bmp"},
}};

inline constexpr std::int32_t kAuthoredWidth = 1280;
inline constexpr std::int32_t kAuthoredFactor = 40;
inline constexpr std::int32_t kAuthoredPercent = 100;

// The tier whose width is exactly `width`.
inline constexpr const SkinTier* TierByWidth(std::int32_t width) {
  for (const SkinTier& t : kSkinTiers) {
    if (t.width == width) return &t;
  }
  return nullptr;
}

inline constexpr const SkinTier* TierByNumber(int number) {
  return number >= 1 && number <= static_cast<int>(kSkinTiers.size()) ? &kSkinTiers[number - 1]
                                                                      : nullptr;
}

// Scale mode 0: (v * f + 18) / 40 in 32-bit whole numbers, truncated toward
// zero. An intermediate value outside 32 bits fails the step, which gives 0.
inline constexpr std::int32_t ScaleByFactor(std::int32_t v, std::int32_t factor) {
  const std::int64_t product = static_cast<std::int64_t>(v) * factor;
  const std::int64_t sum = product + 18;
  if (product < INT32_MIN || sum > INT32_MAX) return 0;
  return static_cast<std::int32_t>(sum / 40);
}

}  // namespace korvan::skindb
