// The sample pool picture element (keyword "SAMPLEPOOL"): it draws nothing
// on its scene. It holds the icon and background pictures the sample drag
// image and the catalogue ask for by name ("ICON01" ... "ICON99", "BG01"
// ... "BG99", "passive"), handing out the memory canvas that holds each, and
// up to three context menus that other code opens at the pointer. On the
// sample pool scene the engine's archive view lies over its rectangle.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "elements/lists/ContextMenuForms.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQBitmap;
class RQContextMenu;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQToolBox2;
class RQTransferBitmap;
class RQTransferbutton;

class RQSamplePool : public RQCommon,
                     public SamplePoolFamily,
                     public MemoryCanvasFamily,
                     public MouseDownFamily {
 public:
  // The menus open their forms through maker; nullptr: the program's own.
  explicit RQSamplePool(ContextFormMaker maker = nullptr);
  ~RQSamplePool() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex);

  // "passive" gives the passive picture's canvas; a name holding "icon" the
  // icon of exactly that key, else one holding "BG" the background's; 0 for
  // anything not found.
  int32_t GetMemDC(const std::string& picture) override;
  // The row at which the same picture starts in its canvas.
  int32_t GetMemDCHeight(const std::string& picture) override;
  // Opens menu 2 or 3, any other number menu 1, at the pointer: the menu's
  // answer, 0 when that menu was not made.
  int32_t CallContextmenu(int32_t contextIndex) override;
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  // Strictly inside the rectangle, whatever the button; a press sends the
  // command (only when application code asks: the engine's own mouse-down
  // handling passes this element by).
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  void PushMe(bool DoCalls = true) override;
  void UnloadAll() override;

  // The numbered lists (tests): names in order, the picture's presence.
  int32_t IconCount() const { return int32_t(m_icons.size()); }
  int32_t BackgroundCount() const { return int32_t(m_backgrounds.size()); }
  bool HasMenu(int32_t number) const;

 private:
  // Pictures addressed by key ("icon01"): in order, with the key's position.
  struct PictureList {
    std::vector<std::pair<std::string, std::unique_ptr<RQBitmap>>> entries;
    std::map<std::string, size_t> index;  // by the key in capitals
    size_t size() const { return entries.size(); }
  };
  void BuildList(PictureList& list, const char* prefix, KeyedList<RQTransferBitmap*>* bitmapcoll);
  void MakeMenu(int32_t number, const std::string& elementName,
                KeyedList<RQTransferbutton*>* buttoncoll);
  const RQBitmap* Picture(const std::string& name) const;

  ContextFormMaker m_maker;
  RQInterface* m_bridge = nullptr;
  // Active, Invisible, ActiveRollover, Passive, PassiveRollover, then the
  // resize patterns P, A, PR, AR.
  std::array<std::unique_ptr<RQBitmap>, 9> m_pictures;
  PictureList m_icons;
  PictureList m_backgrounds;
  std::array<std::unique_ptr<RQContextMenu>, 3> m_menus;
};

}  // namespace korvan
