// The rotary knob: one strip of frames whose frame follows the value. While
// a mouse button is held after a press, the value follows the pointer's angle
// around the knob's centre along an arc; every step is reported.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/KeyedList.h"
#include "skin/ElementFamilies.h"

namespace korvan {

class ISkinEngine;
class RQBitmap;
class RQButton;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQTransferBitmap;
class RQTransferbutton;

class RQTurnButton : public RQCommon,
                     public ScrollerFamily,
                     public MouseDownFamily,
                     public ScrollerMembers {
 public:
  RQTurnButton();
  ~RQTurnButton() override;

  int32_t MBMPhases = 0;
  int32_t Pointermax = 0;
  int32_t Pointermin = 0;
  int32_t Pointerposition = 0;
  int32_t ScrollerHeadOffset = 0;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQInterface* interfaceobject, int32_t elementindex, ISkinEngine* caller);

  // The value, written to the persistence scope when the knob has one.
  void SetStartWert(double value);
  // The promille of a scene point on the knob's arc.
  int32_t GetValueByPromille(int32_t x, int32_t y) const;
  // Degrees clockwise from straight down around the centre; -1 on it.
  static double GetAngle(double dx, double dy);

  std::optional<int32_t> NumberMember(std::string_view name) const override;

  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  void SetLeinwand(platform::gfx::Surface* F) override;
  // The frame of the value from the passive picture.
  void Paint() override;
  // A press inside reports the value before the drag changes it.
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override { return false; }
  // Reports the value (also when told not to).
  void PushMe(bool DoCalls = true) override;
  // The value to the pointer's angle, painted and reported on every pass.
  void DoScrollControl(int32_t mausx, int32_t mausy) override;
  void UnloadAll() override;

  double GetScrollerByValue() override { return StartWert; }
  int32_t GetScrollerByPercent() override { return Share(100); }
  int32_t GetScrollerByPromille() override { return Share(1000); }
  void SetScrollerByPercent(int32_t value, bool silent = false,
                            bool Paintforceflag = true) override;
  void SetScrollerByPromille(int32_t value, bool silent = false,
                             bool Paintforceflag = true) override;
  void SetScrollerByValue(double value, bool silent = false, bool Paintforceflag = true) override;

  bool HasPassivePicture() const { return bool(m_pictures[0]); }

 private:
  int32_t Share(int32_t parts) const;
  void Set(double value, bool silent, bool Paintforceflag);
  void ApplySpecial(const std::string& name, const std::string& value);

  RQInterface* m_bridge = nullptr;
  ISkinEngine* m_engine = nullptr;
  RQPersistanceMaster2* m_persistence = nullptr;
  int32_t m_scope = 0;
  platform::gfx::Surface* m_canvas = nullptr;
  // The passive picture (the one drawn) first, then those loaded only.
  std::array<std::unique_ptr<RQBitmap>, 11> m_pictures;
  int32_t m_centerX = 0, m_centerY = 0, m_sense = 0, m_startAngle = 0, m_angleRange = 0;
  RQButton* m_master = nullptr;
};

}  // namespace korvan
