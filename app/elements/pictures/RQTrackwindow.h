// The track window element (keyword "TRACKWINDOW"): the place on a scene
// that the arranger display takes. It draws nothing; the shell reads its
// rectangle, and its specials "MIXERLEFT" and "MIXERWIDTH" for the mixer
// screen. It lends the memory canvas of its passive picture by name, and a
// press that application code checks sends its command and then opens its
// context menu at the pointer (the engine's own mouse-down handling passes
// it by).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "elements/lists/ContextMenuForms.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/KeyedList.h"
#include "skin/elementops/ElementFamilies.h"

namespace korvan {

class RQBitmap;
class RQContextMenu;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQToolBox2;
class RQTransferBitmap;
class RQTransferbutton;

class RQTrackwindow : public RQCommon, public MemoryCanvasFamily, public MouseDownFamily {
 public:
  // The menu opens its forms through maker; nullptr: the program's own.
  explicit RQTrackwindow(ContextFormMaker maker = nullptr);
  ~RQTrackwindow() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex);

  // "passive" (any letter case): the loaded passive picture's canvas; 0 for
  // every other name and while that picture is absent or not loaded.
  int32_t GetMemDC(const std::string& picture) override;
  int32_t GetMemDCHeight(const std::string& picture) override;
  // The passive picture and the resize patterns.
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  // Nothing: the scene shows its background until the arranger covers it.
  void Paint() override {}
  // Strictly inside, any button: sends the command, then opens the menu
  // at the pointer when there is one.
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  void PushMe(bool DoCalls = true) override;
  void UnloadAll() override;

  bool HasMenu() const { return bool(m_menu); }

 private:
  ContextFormMaker m_maker;
  RQInterface* m_bridge = nullptr;
  // Active, Invisible, ActiveRollover, Passive, PassiveRollover, then the
  // resize patterns P, A, PR, AR.
  std::array<std::unique_ptr<RQBitmap>, 9> m_pictures;
  std::unique_ptr<RQContextMenu> m_menu;
};

}  // namespace korvan
