// The track window element (keyword "TRACKWINDOW"): the place on a scene
// that the arranger display takes. It draws nothing; the shell reads its
// rectangle, and its specials "MIXERLEFT" and "MIXERWIDTH" for the mixer
// screen. It lends the memory canvas of its passive picture by name, and a
// press that application code checks sends its command and then opens its
// context menu at the pointer (the engine's own mouse-down handling passes
// it by).
#pragma once

#include <cstdint>
#include <string>

#include "elements/HostedElement.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQToolBox2;
class RQTransferBitmap;
class RQTransferbutton;

class RQTrackwindow : public HostedElement, public MemoryCanvasFamily {
 public:
  RQTrackwindow();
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
  void PushMe(bool DoCalls = true) override { SendPush(DoCalls); }
};

}  // namespace korvan
