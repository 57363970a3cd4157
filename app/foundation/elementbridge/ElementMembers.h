// What painting reads of an element by member name. Element classes share no
// base type; the painter and the text renderer ask for the members they need
// (BLeft, BTop, BWidth, BHeight, BSubTyp, BName, ActualPhase, Phases,
// MBMPhases, GetScrollerByPromille, ScrollerOrientation, phasenOffset) and get
// nothing for a member the element's class lacks.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace korvan {

class ElementMembers {
 public:
  virtual ~ElementMembers() = default;
  // A number member (a field, or a query without arguments); nothing when the
  // element has no such member.
  virtual std::optional<int32_t> NumberMember(std::string_view name) const = 0;
  // A text member; nothing when the element has no such member.
  virtual std::optional<std::string> TextMember(std::string_view name) const = 0;
};

// Members held in two tables, for elements built from plain values.
class ElementMemberTable : public ElementMembers {
 public:
  std::map<std::string, int32_t, std::less<>> numbers;
  std::map<std::string, std::string, std::less<>> texts;

  std::optional<int32_t> NumberMember(std::string_view name) const override {
    const auto it = numbers.find(name);
    return it == numbers.end() ? std::nullopt : std::optional<int32_t>(it->second);
  }
  std::optional<std::string> TextMember(std::string_view name) const override {
    const auto it = texts.find(name);
    return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

}  // namespace korvan
