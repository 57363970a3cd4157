// The minimal element (keyword "COMMON"): it keeps its description, its
// shortcut and special rows, answers the core of the element protocol and
// draws nothing. It answers no mouse member, so it is never hit.
#pragma once

#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQElement.h"

#include <string>
#include <utility>
#include <vector>

namespace korvan {

class RQInterface;
class RQPersistanceMaster2;
class RQToolBox2;

class RQCommon : public RQElement {
 public:
  RQCommon();

  // Keeps the bridge, its application folder, the tool box, the element index
  // and the persistence scopes; copies the description and its shortcut and
  // special rows. The picture lists and the picture cache are not used.
  // (Shortcuts are kept, not registered as keys.)
  template <class Description, class PictureList, class ElementList>
  void CreateElement(const Description& transferButton, const PictureList* bitmapcoll,
                     const ElementList* buttoncoll, RQPersistanceMaster2* PersistanceMaster,
                     RQSourceMaster* sourcemaster, RQToolBox2* toolobject,
                     RQInterface* interfaceobject, int32_t elementindex) {
    Keep(PersistanceMaster, toolobject, interfaceobject, elementindex);
    CF::CopyElementProperties(*this, transferButton);
    for (int32_t i = 1; i <= transferButton.GetShortcutNumber(); ++i) {
      std::string name, value;
      transferButton.GetShortcut(i, name, value);
      AddShortCut(name, value);
    }
    for (int32_t i = 1; i <= transferButton.GetSpecialNumber(); ++i) {
      std::string name, value;
      transferButton.GetSpecial(i, name, value);
      AddSpecial(name, value);
    }
  }

  std::any GetValue(const std::string& parameter) override { return {}; }
  void SetValue(const std::string& parameter, const std::any& value) override {}
  // "OLEDragDrop" (letter case ignored) goes on to the application while drops
  // are active; every name gives an empty result.
  std::any UniversalObjectBefehl(const std::string& FunctionName,
                                 const EventArgs& values = {}) override;
  void LoadGraphics(RQSourceMaster* sourcemaster) override {}
  std::string GetSpecialValue(const std::string& key) override;
  void AddShortCut(const std::string& name, const std::string& value) override;
  void AddSpecial(const std::string& name, const std::string& value) override;
  // Lets go of the bridge, the persistence scopes, the tool box and the canvas
  // and empties both tables; the data members keep their values.
  void UnloadAll() override;
  void SetLeinwand(platform::gfx::Surface* F) override { m_canvas = F; }
  void ActivateDragDrop(bool dragdrop) override { m_dragDrop = dragdrop; }
  void Paint() override {}

  // Rows 1 to n of the tables (row 0 stays empty); an index outside gives two
  // empty texts.
  int32_t ShortcutCount() const { return static_cast<int32_t>(m_shortcuts.size()) - 1; }
  std::pair<std::string, std::string> Shortcut(int32_t index) const;
  int32_t SpecialCount() const { return static_cast<int32_t>(m_specials.size()) - 1; }
  std::pair<std::string, std::string> Special(int32_t index) const;
  const std::string& AppPath() const { return m_appPath; }
  int32_t ElementIndex() const { return m_elementindex; }

 private:
  void Keep(RQPersistanceMaster2* persistence, RQToolBox2* tool, RQInterface* bridge,
            int32_t elementindex);

  std::string m_appPath;
  RQInterface* m_interface = nullptr;
  int32_t m_elementindex = 0;
  RQPersistanceMaster2* m_persistence = nullptr;
  RQToolBox2* m_tool = nullptr;
  platform::gfx::Surface* m_canvas = nullptr;
  using Rows = std::vector<std::pair<std::string, std::string>>;
  Rows m_specials;
  Rows m_shortcuts;
  bool m_dragDrop = false;
};

}  // namespace korvan
