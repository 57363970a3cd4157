// The skinned button: five state pictures, a click that changes the state by
// the behaviour words of its keyword and reports the command, the state kept
// in a persistence scope, texts on its pictures, membership in a radio or a
// transport group, and right- or bottom-anchored resizing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/elementbridge/RQElement.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class ISkinEngine;
class RQBitmap;
class RQInterface;
class ShapeBox;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQToolBox2;
class RQTransferBitmap;
class RQTransferbutton;

class RQButton : public RQCommon, public ButtonFamily, public MouseDownFamily {
 public:
  // The pictures by state, then those the button loads but never draws.
  enum Picture { kPassive, kPassiveRollover, kActive, kActiveRollover, kInvisible, kPictures };

  RQButton();
  ~RQButton() override;

  // Presses on the own window of a shaped button go to the scene instead.
  bool clickTransparent = false;

  // Builds the button from its description: pictures, behaviour, state (from
  // the persistence scope when it has one), shortcuts, specials and text
  // options. The picture cache is not used here.
  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, ISkinEngine* appmaster,
                     int32_t elementindex);

  // The state; a persistent button writes "passive", "active" or
  // "invisible" into its scope (the rollover states are not kept).
  void SetStatus(int32_t state);
  const BehaviourRecord& Behaviour() const { return m_behave; }
  bool HasPicture(Picture picture) const { return bool(m_pictures[picture]); }
  int32_t GetDBIndex() const { return ElementIndex(); }
  int32_t TransparencyColour() const { return m_transparency; }

  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  void SetLeinwand(platform::gfx::Surface* F) override;
  void SetSpecialFadeColl(KeyedList<int32_t>* coll) override { m_fadeColl = coll; }
  KeyedList<int32_t>* FadeColl() const { return m_fadeColl; }
  // The picture of the state, when there is one.
  void Paint() override;
  void PaintSilent(int32_t elementState) override;
  // The click: the state by the behaviour words, the groups told, the
  // picture painted and (unless DoCalls is false) the command reported.
  void PushMe(bool DoCalls = true) override;
  // Every mouse button pushes on a hit.
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  // Without the command; an active "animated" button fades back instead.
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  // With the command whenever it paints.
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag = true) override;
  void SetElementVisible(bool visiblestate) override;
  void ResetElement() override;
  void ResetRadioGroup(const std::string& RadioGroupName) override;
  // The text on the state picture of the state 0 to 3 (-1: all four).
  void SetText(const std::string& text, const std::string& Textcolor = {},
               int32_t Buttonstate = 0) override;
  void SetRadioGroup(RQElement* RGroup, int32_t mindex) override;
  void SetPlayerGroup(RQElement* Group, int32_t mindex) override;
  void ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift, int32_t x,
                     int32_t y) override;
  // Right- or bottom-anchored buttons keep their distance to that edge.
  void OrganizeResize(int32_t xRatio_prom, int32_t yRatio_prom) override;
  // The rollover: started when the mouse enters, stepped on every pass of the
  // engine's loop; the cross-fade back to the plain picture runs for half a
  // second once the mouse has left (an "animated" button runs its phases
  // back instead). False when done.
  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  // The phases of an "animated" button: up over 240 ms after the dead time.
  void StartAnim() override;
  bool DoAnimControl(int32_t mausx, int32_t mausy) override;
  void SetDeadTime(int32_t msec) override { m_deadTime = msec; }
  // The own window of a "shaped" button (a std::shared_ptr<ShapeBox>).
  void SetShapeBox(const std::any& sbox) override;
  ShapeBox* OwnWindow() const { return m_shapeBox.get(); }
  RQBitmap* FadePicture() const { return m_fadePicture.get(); }
  // Menu 0 is the main menu when there is one; else the numbered menu.
  void PopUpContextmenu(int32_t menuIndex) override;
  void UnloadAll() override;

  bool HasMainMenu() const { return bool(m_mainMenu); }
  int32_t NumberedMenuCount() const { return int32_t(m_menus.size()); }

 protected:
  // An active "animated" button set passive shows its rollover and fades
  // back from it.
  void StartFadeOut(int32_t elementState);
  bool HitTest(int32_t x, int32_t y) const;
  bool FadeBack();
  void SendCommand();

 private:
  void ApplySpecial(const std::string& name, const std::string& value);
  void ApplyTextOptions();
  // A menu from the description of that name; nullptr without a maker.
  std::unique_ptr<ContextMenuElement> MakeMenu(const std::string& name);
  void MakeNumberedMenus();
  // The region of the own window: read from its mask file, else cut from the
  // passive picture and written there.
  void CutOwnWindow();

  RQInterface* m_bridge = nullptr;
  ISkinEngine* m_engine = nullptr;
  RQToolBox2* m_tool = nullptr;
  RQPersistanceMaster2* m_persistence = nullptr;
  int32_t m_scope = 0;  // 0: not persistent
  platform::gfx::Surface* m_canvas = nullptr;
  KeyedList<int32_t>* m_fadeColl = nullptr;
  BehaviourRecord m_behave;
  std::array<std::unique_ptr<RQBitmap>, kPictures> m_pictures;
  std::unique_ptr<RQBitmap> m_fadePicture;  // a private copy of the passive picture
  int32_t m_deadTime = 100;
  std::shared_ptr<ShapeBox> m_shapeBox;
  bool m_windowPlaced = false;
  RadioGroupFamily* m_radioGroup = nullptr;
  int32_t m_radioIndex = 0;
  PlayerGroupFamily* m_playerGroup = nullptr;
  int32_t m_playerSlot = 0;
  bool m_multiLine = false;
  std::string m_shortenString;
  int32_t m_leadingChars = -1;
  int32_t m_transparency = 0;
  bool m_mouseOverEvents = false;
  bool m_mouseOutEvents = false;
  KeyedList<RQTransferbutton*>* m_descriptions = nullptr;  // while the button is made
  std::unique_ptr<ContextMenuElement> m_mainMenu;
  int32_t m_mainMenuX = -1, m_mainMenuY = -1;
  struct NumberedMenu {
    std::unique_ptr<ContextMenuElement> menu;
    std::string name;
    int32_t x = -1, y = -1;
    int32_t number = 0;
  };
  std::vector<NumberedMenu> m_menus;
  // The geometry at the end of the creation, the base of every resize.
  int32_t m_createLeft = 0, m_createTop = 0, m_createWidth = 0, m_createHeight = 0;
};

}  // namespace korvan
