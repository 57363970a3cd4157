// The drum track: a rectangle of a scene that draws nothing, sends its
// command when clicked and then opens its context menu. The groove screen
// places the arranger's drum view on its rectangle.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQBitmap;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQToolBox2;
class RQTransferBitmap;
class RQTransferbutton;

class RQDrumTrack : public RQCommon {
 public:
  // The pictures a description may name; only the passive picture and the
  // resize patterns are loaded, none is drawn.
  enum Picture {
    kActive,
    kInvisible,
    kActiveRollover,
    kPassive,
    kPassiveRollover,
    kPassiveCopy,  // made when a rollover picture is named
    kResizeP,
    kResizeA,
    kResizePR,
    kResizeAR,
    kPictures
  };
  using MenuMaker = std::function<std::unique_ptr<ContextMenuElement>()>;

  // The context menus come from maker; nullptr: the program's own.
  explicit RQDrumTrack(MenuMaker maker = nullptr);
  ~RQDrumTrack() override;

  void CreateElement(const RQTransferbutton& transferButton, KeyedList<RQTransferBitmap*>* BMPC,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex);

  // A click strictly inside (any button) sends the command, then opens the
  // menu; true on a hit.
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  void PushMe(bool DoCalls = true) override;
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  void UnloadAll() override;

  bool HasMenu() const { return bool(m_menu); }
  bool HasPicture(Picture picture) const { return bool(m_pictures[picture]); }

 private:
  bool HitTest(int32_t x, int32_t y) const;
  void MakePicture(Picture slot, const std::string& name, KeyedList<RQTransferBitmap*>* BMPC,
                   RQToolBox2* tool);

  MenuMaker m_maker;
  RQInterface* m_bridge = nullptr;
  std::array<std::unique_ptr<RQBitmap>, kPictures> m_pictures;
  std::unique_ptr<ContextMenuElement> m_menu;
};

}  // namespace korvan
