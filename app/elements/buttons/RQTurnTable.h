// The turntable (keyword "TURNTABLE"): a knob whose platter turns at a speed
// in turns per minute once started, its frame following the angle. A hand
// that grabs the platter turns it from where it was taken; on release it
// snaps back to its rest frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "elements/buttons/RQTurnButton.h"
#include "foundation/elementbridge/ElementFamilies.h"

namespace korvan {

class RQTurnTable : public RQTurnButton, public TurntableFamily {
 public:
  RQTurnTable();
  ~RQTurnTable() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQInterface* interfaceobject, int32_t elementindex, ISkinEngine* caller);

  // A grab: the platter shows its rest frame and then turns with the hand.
  // A "notouch" platter refuses every press.
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  // The release: back to value 0 and the rest frame; answers false.
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;

  // Out-of-range shares wrap round instead of stopping at the ends.
  void SetScrollerByPercent(int32_t value, bool silent = false,
                            bool Paintforceflag = true) override;
  void SetScrollerByPromille(int32_t value, bool silent = false,
                             bool Paintforceflag = true) override;

  // Speeds in thousandths of a turn per minute.
  void StartPlaying(int32_t speed) override;
  void SetSpeed(int32_t speed) override;
  void StopPlaying() override;
  bool DoPlayControl() override;

  std::optional<int32_t> NumberMember(std::string_view name) const override;

  int32_t phasenOffset = 0;
  double Speed() const { return m_speed; }
  int32_t LastAngle() const { return m_lastAngle; }
  int32_t GrabAngle() const { return m_grabAngle; }
  bool NoTouch() const { return m_notouch; }
  // The frame the platter picture drew last; -1 without a picture.
  int32_t ShownFrame() const;

 private:
  bool m_notouch = false;
  double m_speed = 0;
  uint32_t m_playStartTime = 0;
  int32_t m_lastAngle = 0;
  int32_t m_grabAngle = 0;
};

}  // namespace korvan
