// The recording engine of the element tests that also finds elements by
// name, as the group elements ask while they are made.
#pragma once

#include <map>
#include <string>

#include "skin/ElementFamilies.h"
#include "testsupport/FakeSkinEngine.h"

namespace korvan::test {

class LookupEngine : public testsupport::FakeSkinEngine, public ElementLookup {
 public:
  std::map<std::string, RQElement*> byName;
  RQElement* GetElement(const std::string& name) override {
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
  }
};

}  // namespace korvan::test
