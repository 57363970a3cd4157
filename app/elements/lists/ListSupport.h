// What the list elements share: where they take their entries from (a list
// text file of fields, or the names of the files a directory scan finds) and
// their states, shown (0) or hidden (4), which they keep in their
// persistence scope.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQBitmap;
class RQPersistanceMaster2;
class RQTransferBitmap;
class RQToolBox2;
class RQTransferbutton;

// The fields of a list text file (Windows-1252), in file order. A field ends
// at a comma or a line end; one that begins with a double quote runs to the
// closing quote, may hold commas and is taken without the quotes (anything
// between the closing quote and the next comma is dropped). Blanks around
// unquoted fields are trimmed; a line with nothing on it gives no field.
// Nothing when the file cannot be read.
std::optional<std::vector<std::string>> ReadListTextFields(const std::string& path);

// The fields of list text in memory (the file's bytes), as above.
std::vector<std::string> ParseListText(std::string_view bytes);

// The bare names of the files matching the pattern (a folder and a name with
// "*" and "?"), in the order the tool box's scan gives them; folders are not
// listed.
std::vector<std::string> ScanListDirectory(const RQToolBox2* tool, const std::string& pattern);

// Stores an element's state under its name in the persistence scope `scope`
// names: "passive", "active" or "invisible"; other states, and an element
// without a scope or a persistence master, store nothing.
void StoreElementState(RQPersistanceMaster2* persistence, const std::string& scope,
                       const std::string& name, int32_t state);

// A list element's services, states and context menu. Only states 0 and 4
// change what is seen; they are stored under the element's name in the scope
// BPersistenz names.
class ListElementBase : public RQCommon {
 public:
  void SetLeinwand(platform::gfx::Surface* F) override;
  // Sets the state and repaints when forced or changed, without a report.
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  // The same, then the element's command (only when it repainted).
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag = true) override;
  // Hidden: state 4; shown again: state 0 whatever the state was before.
  void SetElementVisible(bool visiblestate) override;
  void SetStatus(int32_t state);
  bool HasContextMenu() const { return bool(m_menu); }

 protected:
  // Keeps the services and copies the description with its tables.
  void CreateBase(const RQTransferbutton& transferButton, KeyedList<RQTransferbutton*>* buttoncoll,
                  RQPersistanceMaster2* persistence, RQToolBox2* tool, RQInterface* bridge,
                  int32_t elementindex);
  // The initial state: the stored word of a persistent element, else the
  // description's.
  void TakeInitialState(const RQTransferbutton& transferButton);
  // The context menu made from the element description of that name.
  void MakeContextMenu(const std::string& name, KeyedList<RQTransferbutton*>* buttoncoll);
  // The picture of that name; nullptr for an empty name or one without a
  // description.
  std::unique_ptr<RQBitmap> MakePicture(KeyedList<RQTransferBitmap*>* bitmapcoll,
                                        const std::string& name, bool forceText) const;
  void ReleaseBase();

  RQInterface* m_bridge = nullptr;
  RQToolBox2* m_tool = nullptr;
  RQPersistanceMaster2* m_persistence = nullptr;
  platform::gfx::Surface* m_canvasForm = nullptr;

 private:
  bool ChangeState(int32_t elementState, bool force);
  std::unique_ptr<ContextMenuElement> m_menu;
};

}  // namespace korvan
