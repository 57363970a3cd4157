/*
 * Adds a timed platter to the rotary knob. StartPlaying stores a speed and a start time; each
 * DoPlayControl call turns the elapsed time into a whole-degree angle and, on a new angle, sets
 * and paints the matching value. A press records the grab angle and a frame offset before the
 * knob's own press handling; a release resets offset, value and picture.
 */
#include "elements/buttons/RQTurnTable.h"

#include <cmath>

#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "zvac/ZvClock.h"

namespace korvan {

namespace {
// Turns per minute used when StartPlaying gets speed 0.
constexpr double kStandardSpeed = 33.0;

// A share that leaves its range comes in again from the other end: 1250
// promille is 250, -250 is 750; the top (1000) itself stays.
int32_t PlatterWrap(int32_t value, int32_t parts) {
  if (value > parts) return value % parts;
  if (value < 0) return value % parts + parts;
  return value;
}
}  // namespace

RQTurnTable::RQTurnTable() = default;
RQTurnTable::~RQTurnTable() = default;

void RQTurnTable::CreateElement(const RQTransferbutton& transferButton,
                                KeyedList<RQTransferBitmap*>* bitmapcoll,
                                RQPersistanceMaster2* PersistanceMaster,
                                RQSourceMaster* sourcemaster, RQInterface* interfaceobject,
                                int32_t elementindex, ISkinEngine* caller) {
  RQTurnButton::CreateElement(transferButton, bitmapcoll, PersistanceMaster, sourcemaster,
                              interfaceobject, elementindex, caller);
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    // The knob's own specials were already read by the base call; only a TRUE value switches
    // notouch on.
    if (EqualsText(name, "notouch") && EqualsText(value, "TRUE")) m_notouch = true;
  }
}

std::optional<int32_t> RQTurnTable::NumberMember(std::string_view name) const {
  if (EqualsText(name, "phasenOffset")) return phasenOffset;
  if (EqualsText(name, "Playing")) return Playing ? -1 : 0;
  return RQTurnButton::NumberMember(name);
}

bool RQTurnTable::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                bool itsme) {
  if (m_notouch || !MausMoveCheck(mausx, mausy)) return false;
  const double angle =
      GetAngle(double(mausx) - BLeft - m_centerX, double(mausy) - BTop - m_centerY);
  // The centre fields are used as stored, with no fallback to the middle. Example: a grab at angle
  // 90 with start 0, arc 360, ScrollerMin 0 and ScrollerMax 1000 gives -90, then p = -250, and
  // with 37 frames -250 * 36 / 1000 = -9 as offset, the division truncating toward zero.
  m_grabAngle = -CLng(angle);
  // Without an arc or a range the frame offset stays as it was.
  const double range = double(ScrollerMax) - ScrollerMin;
  if (m_angleRange != 0 && range != 0) {
    const double p =
        RoundHalfEven(((double(m_grabAngle) - m_startAngle) / m_angleRange * 1000.0 - ScrollerMin) /
                      range * 1000.0);
    phasenOffset = int32_t(int64_t(p) * (int64_t(MBMPhases) - 1) / 1000);
  }
  return RQTurnButton::MausDownCheck(mausx, mausy, Button, Shift, itsme);
}

int32_t RQTurnTable::ShownFrame() const {
  return m_pictures[0] ? m_pictures[0]->CurrentPhase() : -1;
}

bool RQTurnTable::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  phasenOffset = 0;
  SetStartWert(0);
  Paint();
  return false;
}

void RQTurnTable::SetScrollerByPromille(int32_t value, bool silent, bool Paintforceflag) {
  RQTurnButton::SetScrollerByPromille(PlatterWrap(value, 1000), silent, Paintforceflag);
}

void RQTurnTable::SetScrollerByPercent(int32_t value, bool silent, bool Paintforceflag) {
  RQTurnButton::SetScrollerByPercent(PlatterWrap(value, 100), silent, Paintforceflag);
}

void RQTurnTable::StartPlaying(int32_t speed) {
  m_speed = speed != 0 ? speed / 1000.0 : kStandardSpeed;
  Playing = true;
  m_lastAngle = 0;
  m_playStartTime = zvac::TimeGetTime();
}

void RQTurnTable::SetSpeed(int32_t speed) {
  const double s = speed / 1000.0;
  if (s == m_speed) return;
  if (Playing && s != 0) {
    // The start moves so that the angle goes on from where it stands.
    const uint32_t now = zvac::TimeGetTime();
    // The angle grows with elapsed time times speed, so the elapsed time is scaled by old over new
    // speed: 2000 ms at 33 becomes 1000 ms at 66, the same angle. A new speed of 0 keeps the start
    // time.
    const double d = m_speed / s;
    const double since = double(uint32_t(now - m_playStartTime));
    m_playStartTime = now - uint32_t(int64_t(RoundHalfEven(d * since)));
  }
  m_speed = s;
}

void RQTurnTable::StopPlaying() {
  Playing = false;
  SetStartWert(0);
  Paint();
  m_lastAngle = 0;
}

bool RQTurnTable::DoPlayControl() {
  if (!Playing) return Playing;
  // Taken unsigned: the clock's wrap turns no platter backwards.
  const double elapsed = double(uint32_t(zvac::TimeGetTime() - m_playStartTime));
  // Without a speed the platter stands at angle 0.
  const double turns = m_speed != 0 ? elapsed / 1000.0 / (60.0 / m_speed) * 360.0 : 0.0;
  // Seconds over seconds per turn, in degrees: at speed 33, 1000 ms gives 1 / (60 / 33) * 360 =
  // 198 degrees.
  const int32_t angle = int32_t(int64_t(RoundHalfEven(turns)) % 360);
  if (angle != m_lastAngle) {
    // Without an arc the value and the picture stay; the angle goes on.
    if (m_angleRange != 0) {
      // The angle becomes an unclamped promille on the arc: with start 0 and arc 360, 198 degrees
      // gives 550.
      SetStartWert((double(angle) - m_startAngle) / m_angleRange * 1000.0);
      Paint();
    }
    m_lastAngle = angle;
  }
  return Playing;
}

}  // namespace korvan
