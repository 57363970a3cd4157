// The recording engine of the element tests that also finds elements by
// name, as the group elements ask while they are made, and makes context
// menus that record what they are asked.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "skin/ElementFamilies.h"
#include "skindb/RQTransferRecords.h"
#include "testsupport/FakeSkinEngine.h"

namespace korvan::test {

class RecordingMenu : public ContextMenuElement {
 public:
  explicit RecordingMenu(std::vector<std::string>& calls) : m_calls(calls) {}
  void CreateElement(const RQTransferbutton& description, RQElement* owner,
                     RQInterface* bridge) override {
    m_name = description.buttonname;
    m_calls.push_back("Menu " + m_name + " made for " + owner->BName);
  }
  void ShowContext(int32_t x, int32_t y) override {
    m_calls.push_back("Menu " + m_name + " shown at " + std::to_string(x) + "," +
                      std::to_string(y));
  }
  void UnloadAll() override { m_calls.push_back("Menu " + m_name + " unloaded"); }

 private:
  std::vector<std::string>& m_calls;
  std::string m_name = "(unmade)";
};

class LookupEngine : public testsupport::FakeSkinEngine,
                     public ElementLookup,
                     public ContextMenuMaker {
 public:
  std::map<std::string, RQElement*> byName;
  std::unique_ptr<ContextMenuElement> MakeContextMenu() override {
    return std::make_unique<RecordingMenu>(calls);
  }
  RQElement* GetElement(const std::string& name) override {
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
  }
};

}  // namespace korvan::test
