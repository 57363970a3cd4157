// What the value elements (scroller, knob) share: one value between two
// bounds, kept in a persistence scope, shares of it in percent and promille,
// the head fields, the text of a value in their reports, the number of a
// special, and a picture made from its description by name.
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/KeyedList.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"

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

class ISkinEngine;
class RQButton;
class RQPersistanceMaster2;

class RQValueElement : public RQCommon,
                       public ScrollerFamily,
                       public MouseDownFamily,
                       public ScrollerMembers {
 public:
  int32_t MBMPhases = 0;
  int32_t Pointermax = 0;
  int32_t Pointermin = 0;
  int32_t Pointerposition = 0;
  int32_t ScrollerHeadOffset = 0;

  // The value, written to the persistence scope when the element has one;
  // the head stays where it is.
  void SetStartWert(double value);

  double GetScrollerByValue() override { return StartWert; }
  int32_t GetScrollerByPercent() override { return Share(100); }
  int32_t GetScrollerByPromille() override { return Share(1000); }
  // The members the picture painter reads by name.
  std::optional<int32_t> NumberMember(std::string_view name) const override;
  std::optional<std::string> TextMember(std::string_view name) const override;

 protected:
  // The copy and both tables, the range (0..1000 when both bounds are 0), the
  // phases, the start value (the scope's entry when it is a number, else the
  // description's) and the head's range and place.
  void CreateValue(const RQTransferbutton& description, KeyedList<RQTransferBitmap*>* bitmaps,
                   RQPersistanceMaster2* persistence, RQSourceMaster* sourcemaster,
                   RQInterface* bridge, int32_t elementindex, ISkinEngine* engine);
  bool Horizontal() const;
  bool Vertical() const;
  // (value - min) / range in parts of `parts`, rounded; 0 for an empty range
  // or a value that is not finite.
  int32_t Share(int32_t parts) const;
  // The head at the value; an empty range or a value that is not finite
  // leaves it.
  void ValueToPointer();
  // The value clamped into the range, whichever bound is larger.
  double Clamped(double value) const;
  // The command with the value's text.
  void Report();
  // The button of that name, when there is one.
  RQButton* FindButton(const std::string& name) const;
  void ReleaseValue();

  RQInterface* m_bridge = nullptr;
  ISkinEngine* m_engine = nullptr;
  RQPersistanceMaster2* m_persistence = nullptr;
  int32_t m_scope = 0;  // 0: not persistent
};

}  // namespace korvan
