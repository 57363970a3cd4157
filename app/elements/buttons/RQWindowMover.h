// The window mover (keyword "WINDOWMOVER"): a rectangle of a scene by which
// the user drags the scene's window. It paints the picture of its state and
// may open a context menu on a press; the skin engine carries out the drag
// when the press hits it.
#pragma once

#include <array>
#include <cstdint>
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

class RQWindowMover : public RQCommon {
 public:
  RQWindowMover();
  ~RQWindowMover() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex);

  // Strictly inside; a press inside opens the context menu (when there is
  // one) before it answers.
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;

  void Paint() override;
  void PaintSilent(int32_t elementState) override;
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  void ResetElement() override;
  void ResetRadioGroup(const std::string& RadioGroupName) override;
  // Buttonstate -1 selects the four visible pictures; a state number one of
  // them; the invisible picture never takes text. Nothing is repainted.
  void SetText(const std::string& text, const std::string& Textcolor = {},
               int32_t Buttonstate = -1) override;
  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  void SetLeinwand(platform::gfx::Surface* F) override;
  void SetRadioGroup(RQElement* RGroup, int32_t mindex) override;
  void SetPlayerGroup(RQElement* Group, int32_t mindex) override;
  void UnloadAll() override;

  int32_t ContextStartX() const { return m_contextX; }
  int32_t ContextStartY() const { return m_contextY; }
  bool HasPicture(int32_t state) const;
  // The picture of a state; nullptr when it has none.
  const RQBitmap* PictureOf(int32_t state) const {
    return HasPicture(state) ? m_pictures[size_t(state)].get() : nullptr;
  }

 private:
  enum Picture { kPassive, kPassiveRollover, kActive, kActiveRollover, kInvisible, kPictures };
  void ApplySpecial(const std::string& name, const std::string& value,
                    KeyedList<RQTransferbutton*>* buttoncoll);

  RQInterface* m_bridge = nullptr;
  RQToolBox2* m_tool = nullptr;
  platform::gfx::Surface* m_canvasForm = nullptr;
  std::array<std::unique_ptr<RQBitmap>, kPictures> m_pictures;
  std::unique_ptr<ContextMenuElement> m_menu;
  int32_t m_contextX = 0;
  int32_t m_contextY = 0;
  RQElement* m_radioGroup = nullptr;
  int32_t m_radioIndex = 0;
  RQElement* m_playerGroup = nullptr;
  int32_t m_playerIndex = 0;
};

}  // namespace korvan
