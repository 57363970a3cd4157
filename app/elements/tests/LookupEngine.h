// The recording engine of the element tests that also finds elements by
// name, as the group elements ask while they are made, makes context menus
// that record what they are asked and own windows for shaped buttons, and
// answers a scripted window under the mouse.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "elements/pictures/ShapeBox.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/skinrecords/RQTransferRecords.h"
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
  int32_t ShowContext(int32_t x, int32_t y) override {
    m_calls.push_back("Menu " + m_name + " shown at " + std::to_string(x) + "," +
                      std::to_string(y));
    return 0;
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
  int32_t windowUnder = 0;  // the window under the mouse
  int32_t WindowFromPoint(int32_t x, int32_t y) override { return windowUnder; }
  std::vector<std::shared_ptr<ShapeBox>> shapeBoxes;
  int32_t Intern_CreateShapeBox(int32_t sceneIndex, RQElement* parent) override {
    auto box =
        std::make_shared<ShapeBox>(0, parent->BLeft, parent->BTop, parent->BWidth, parent->BHeight);
    shapeBoxes.push_back(box);
    parent->SetShapeBox(std::any(box));
    return box->Handle();
  }
  RQElement* GetElement(const std::string& name) override {
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
  }
};

}  // namespace korvan::test
