/*
 * Builds a rotary knob from its description and turns pointer positions into values. CreateElement
 * sets up the shared value fields, makes the eleven pictures and then reads the specials: centre,
 * arc, master button, jump step and wheel use. GetAngle and GetValueByPromille turn a scene point
 * into a promille on the arc, and DoScrollControl stores, repaints and reports it. The SetScroller
 * calls map shares onto ScrollerMin..ScrollerMax through Set, which repaints only on a change or
 * when forced and reports unless silent.
 */
#include "elements/buttons/RQTurnButton.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "elements/buttons/RQButton.h"
#include "elements/buttons/ValueElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"

namespace korvan {

RQTurnButton::RQTurnButton() = default;
RQTurnButton::~RQTurnButton() = default;

void RQTurnButton::CreateElement(const RQTransferbutton& transferButton,
                                 KeyedList<RQTransferBitmap*>* bitmapcoll,
                                 RQPersistanceMaster2* PersistanceMaster,
                                 RQSourceMaster* sourcemaster, RQInterface* interfaceobject,
                                 int32_t elementindex, ISkinEngine* caller) {
  CreateValue(transferButton, bitmapcoll, PersistanceMaster, sourcemaster, interfaceobject,
              elementindex, caller);
  const RQTransferbutton& d = transferButton;
  // The order must match m_pictures: slot 0, the passive picture, is the one Paint draws.
  const std::string* names[] = {&d.Passive,          &d.ScrollerBackground, &d.ScrollerHead,
                                &d.ScrollerCornerLT, &d.ScrollerCornerRB,   &d.ScrollerHeadLT,
                                &d.ScrollerHeadRB,   &d.ResizePattern_P,    &d.ResizePattern_A,
                                &d.ResizePattern_PR, &d.ResizePattern_AR};
  for (size_t i = 0; i < m_pictures.size(); ++i)
    m_pictures[i] = MakePicture(bitmapcoll, *names[i], m_bridge);

  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    ApplySpecial(name, value);
  }
}

void RQTurnButton::ApplySpecial(const std::string& name, const std::string& value) {
  const std::optional<double> number = NumberText(value);
  const struct {
    const char* name;
    int32_t* field;
  } whole[] = {{"centerx", &m_centerX},
               {"Centery", &m_centerY},
               {"Sense", &m_sense},
               {"StartAngle", &m_startAngle},
               {"Range", &m_angleRange}};
  for (const auto& w : whole) {
    // A matching name with a non-number value leaves the field unchanged and still ends the
    // search; the centre counts as given only when a number was read, so giving one coordinate
    // leaves the other at 0 rather than the middle.
    if (EqualsText(name, w.name)) {
      if (number) *w.field = CLng(*number);
      if (number && (w.field == &m_centerX || w.field == &m_centerY)) m_centerGiven = true;
      return;
    }
  }
  if (EqualsText(name, "MASTER")) {
    if (!value.empty()) m_master = FindButton(value);
  } else if (EqualsText(name, "jumpstep")) {
    if (number) JumpStep = *number;
  } else if (EqualsText(name, "MOUSEWHEEL")) {
    // Any other value leaves the wheel setting as it was; nothing here switches it off.
    if (EqualsText(value, "TRUE")) MousewheelEvents = true;
  }
}

double RQTurnButton::GetAngle(double dx, double dy) {
  // The shortened pi is the knobs' own: arcs in skins were drawn with it.
  const auto deg = [](double t) { return std::atan(t) * 180.0 / 3.14159; };
  // Example: dx 1, dy 1 (lower right, y growing down) gives atan(1) = 45 plus 270, so 315; dx -1,
  // dy -1 (upper left) gives 45 + 90 = 135.
  if (dx == 0 && dy == 0) return -1;
  if (dx == 0) return dy > 0 ? 0 : 180;
  if (dy == 0) return dx > 0 ? 270 : 90;
  if (dx > 0) return dy > 0 ? deg(dy / dx) + 270 : 270 - deg(-dy / dx);
  return dy > 0 ? 90 - deg(dy / -dx) : deg(-dy / -dx) + 90;
}

int32_t RQTurnButton::GetValueByPromille(int32_t x, int32_t y) const {
  // Without a centre of its own the knob turns around its middle; without a
  // sense or an arc it takes the usual one, clockwise from lower left over
  // the top to lower right, so that every knob can be turned both ways.
  const double centerX = m_centerGiven ? m_centerX : BWidth / 2.0;
  const double centerY = m_centerGiven ? m_centerY : BHeight / 2.0;
  const double a = GetAngle(double(x) - BLeft - centerX, double(y) - BTop - centerY);
  if (a < 0) return 0;  // on the centre
  // A sense or a range of 0 falls back to the usual arc: with 45 plus 270, the top (angle 180)
  // gives (180 - 45) / 270 * 1000 = 500.
  const bool ownArc = m_sense != 0 && m_angleRange != 0;
  const int32_t sense = ownArc ? m_sense : 1;
  const double S = ownArc ? m_startAngle : kUsualStartAngle;
  const double R = ownArc ? m_angleRange : kUsualAngleRange;
  const double E = S + R;
  const double e = std::fmod(E, 360.0);
  const auto F = [&](double angle) { return CLng((angle - S) / R * 1000); };
  if (sense > 0) {
    // The arc passes straight down: start 300 and range 120 give E 420 and e 60, so angle 30
    // counts as 390 and gives (390 - 300) / 120 * 1000 = 750, while angles between 60 and 300 give
    // 0.
    if (e < S) {
      if (a >= S) return F(a);
      if (a <= e) return F(a + 360);
      return 0;
    }
    if (S < a && a < E) return F(a);
    return a >= S || a <= E - 360 ? 1000 : 0;
  }
  // A non-positive sense reads the arc the other way: with e above S only angles between them are
  // mapped and all others give 0; otherwise angles between E and S are mapped, those at or past S
  // give 0 and the rest 1000.
  if (e > S) return S < a && a < e ? F(a) : 0;
  if (E < a && a < S) return F(a);
  return a >= S || a <= E - 360 ? 0 : 1000;
}

void RQTurnButton::LoadGraphics(RQSourceMaster* sourcemaster) {
  for (auto& picture : m_pictures)
    if (picture) picture->LoadGraphics(sourcemaster, false);
}

void RQTurnButton::SetLeinwand(platform::gfx::Surface* F) {
  RQCommon::SetLeinwand(F);
  m_canvas = F;
}

void RQTurnButton::Paint() {
  if (m_pictures[0] && m_canvas != nullptr)
    m_pictures[0]->Paint(m_canvas, *this, 0, 0, false, true);
}

bool RQTurnButton::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  // The edges themselves miss; the sums are widened to 64 bits so a large left plus width cannot
  // overflow.
  return BLeft < mausx && mausx < int64_t(BLeft) + BWidth && BTop < mausy &&
         mausy < int64_t(BTop) + BHeight;
}

bool RQTurnButton::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                 bool itsme) {
  if (!MausMoveCheck(mausx, mausy)) return false;
  PushMe(true);
  // The master is reported too unless it already stands active or active rollover.
  if (m_master != nullptr && m_master->BStatus != ElementState::Active &&
      m_master->BStatus != ElementState::ActiveRollover)
    m_master->PushMe(true);
  return true;
}

void RQTurnButton::PushMe(bool DoCalls) { Report(); }

void RQTurnButton::DoScrollControl(int32_t mausx, int32_t mausy) {
  SetStartWert(GetValueByPromille(mausx, mausy));
  Paint();
  PushMe(true);
}

void RQTurnButton::Set(double value, bool silent, bool Paintforceflag) {
  // An unchanged value is not repainted unless forced, but it is still reported when not silent.
  if (Paintforceflag || value != StartWert) {
    SetStartWert(value);
    Paint();
  }
  if (!silent) PushMe(true);
}

void RQTurnButton::SetScrollerByPromille(int32_t value, bool silent, bool Paintforceflag) {
  // Clamped to 0..1000 and mapped linearly: with ScrollerMin 0 and ScrollerMax 200, 250 promille
  // sets 50.
  Set(ScrollerMin + (double(ScrollerMax) - ScrollerMin) * std::clamp(value, 0, 1000) / 1000.0,
      silent, Paintforceflag);
}

void RQTurnButton::SetScrollerByPercent(int32_t value, bool silent, bool Paintforceflag) {
  Set(ScrollerMin + (double(ScrollerMax) - ScrollerMin) * std::clamp(value, 0, 100) / 100.0, silent,
      Paintforceflag);
}

void RQTurnButton::SetScrollerByValue(double value, bool silent, bool Paintforceflag) {
  Set(Clamped(value), silent, Paintforceflag);
}

void RQTurnButton::UnloadAll() {
  m_master = nullptr;
  m_canvas = nullptr;
  for (auto& picture : m_pictures) {
    if (picture) picture->UnloadAll();
    picture.reset();
  }
  ReleaseValue();
}

}  // namespace korvan
