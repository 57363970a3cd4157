// The rotary knob: one strip of frames whose frame follows the value. While
// a mouse button is held after a press, the value follows the pointer's angle
// around the knob's centre along an arc; every step is reported.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "elements/buttons/ValueElement.h"

namespace korvan {

class ISkinEngine;
class RQBitmap;
class RQButton;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQTransferBitmap;
class RQTransferbutton;

class RQTurnButton : public RQValueElement {
 public:
  RQTurnButton();
  ~RQTurnButton() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQInterface* interfaceobject, int32_t elementindex, ISkinEngine* caller);

  // The arc of a knob whose skin gives none: from lower left (45 degrees)
  // clockwise over the top to lower right.
  static constexpr double kUsualStartAngle = 45, kUsualAngleRange = 270;

  // The promille of a scene point on the knob's arc.
  int32_t GetValueByPromille(int32_t x, int32_t y) const;
  // Degrees clockwise from straight down around the centre; -1 on it.
  static double GetAngle(double dx, double dy);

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

  void SetScrollerByPercent(int32_t value, bool silent = false,
                            bool Paintforceflag = true) override;
  void SetScrollerByPromille(int32_t value, bool silent = false,
                             bool Paintforceflag = true) override;
  void SetScrollerByValue(double value, bool silent = false, bool Paintforceflag = true) override;

  bool HasPassivePicture() const { return bool(m_pictures[0]); }

 protected:
  void Set(double value, bool silent, bool Paintforceflag);

  platform::gfx::Surface* m_canvas = nullptr;
  // The passive picture (the one drawn) first, then those loaded only.
  std::array<std::unique_ptr<RQBitmap>, 11> m_pictures;
  int32_t m_centerX = 0, m_centerY = 0, m_sense = 0, m_startAngle = 0, m_angleRange = 0;
  bool m_centerGiven = false;  // a "centerx" or "Centery" special: else the middle
  RQButton* m_master = nullptr;

 private:
  void ApplySpecial(const std::string& name, const std::string& value);
};

}  // namespace korvan
