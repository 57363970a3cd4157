/*
 * Lights one button of a row at a time as a beat indicator. CreateElement collects the row and the
 * tempo from specials. StartMeAt anchors a clock that PlayMe, when polled, turns into a member
 * index; PlayMeExtern maps an outside play position instead, and PlayElement picks a member
 * directly. All three paths meet in Light, which tracks the lit member and silently repaints only
 * the two members that change.
 */
#include "elements/buttons/RQTaktleiste.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "elements/buttons/RQButton.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "zvac/ZvClock.h"

namespace korvan {

namespace {
constexpr int32_t kStripMostMembers = 99;

// Milliseconds per member: one bar of four beats over the members; without a
// tempo one pass a second.
double StripStepFor(int32_t bpm, int32_t members) {
  if (members <= 0) return 0;
  // At 120 bpm over 4 members, 240/120 gives 2 s per bar and 2000/4 gives 500 ms per member; with
  // no tempo the same strip steps every 250 ms.
  return bpm != 0 ? 240.0 / bpm * 1000.0 / members : 1000.0 / members;
}
}  // namespace

// Slot 0 is a placeholder, so members are numbered from 1.
RQTaktleiste::RQTaktleiste() : m_members(1, nullptr) { ActiveElement = false; }
RQTaktleiste::~RQTaktleiste() = default;

void RQTaktleiste::CreateElement(const RQTransferbutton& transferButton,
                                 KeyedList<RQTransferBitmap*>* bitmapcoll,
                                 RQPersistanceMaster2* PersistanceMaster,
                                 RQSourceMaster* sourcemaster, RQInterface* interfaceobject,
                                 ISkinEngine* caller, int32_t BPMs) {
  RQCommon::CreateElement(transferButton, bitmapcoll,
                          static_cast<KeyedList<RQTransferbutton*>*>(nullptr), PersistanceMaster,
                          sourcemaster, nullptr, interfaceobject, 0);
  if (bitmapcoll != nullptr) {
    const std::string* names[] = {&transferButton.ResizePattern_P, &transferButton.ResizePattern_A,
                                  &transferButton.ResizePattern_PR,
                                  &transferButton.ResizePattern_AR};
    for (size_t i = 0; i < m_patterns.size(); ++i) {
      if (names[i]->empty()) continue;
      RQTransferBitmap* const* description = bitmapcoll->Find(*names[i]);
      if (description == nullptr || *description == nullptr) continue;
      m_patterns[i] = std::make_unique<RQBitmap>();
      m_patterns[i]->CreateBitmap(**description, interfaceobject, false, nullptr);
    }
  }
  // The members, in order, up to the first number without a special. Only
  // elements described earlier exist yet; a non-button leaves its slot empty.
  auto* lookup = dynamic_cast<ElementLookup*>(caller);
  // The row is emptied first, so a second CreateElement does not append to the old row.
  m_members.assign(1, nullptr);
  for (int32_t i = 1; i <= kStripMostMembers; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "takt%02d", int(i));
    const std::string name = GetSpecialValue(key);
    // A gap ends the row: with takt01, takt02 and takt04, only two members are read.
    if (name.empty()) break;
    m_members.push_back(lookup != nullptr ? dynamic_cast<RQButton*>(lookup->GetElement(name))
                                          : nullptr);
    // An empty slot still counts, so the step time includes it.
    m_memberCount = i;
  }
  m_bpm = BPMs;
  if (m_bpm == 0) {
    const std::string bpm = GetSpecialValue("BPM");
    if (IsNumeric(bpm)) m_bpm = CLng(Val(bpm));
  }
  m_stepTime = StripStepFor(m_bpm, m_memberCount);
}

RQButton* RQTaktleiste::Member(int32_t index) const {
  return index >= 1 && size_t(index) < m_members.size() ? m_members[size_t(index)] : nullptr;
}

void RQTaktleiste::SetBPMZahl(int32_t BPMs) {
  // A zero tempo would divide by zero below, and without members there is no step to change.
  if (BPMs == m_bpm || BPMs == 0 || m_memberCount == 0) return;
  m_stepTime = StripStepFor(BPMs, m_memberCount);
  if (m_running) {
    const uint32_t now = zvac::TimeGetTime();
    // Taken unsigned: the clock's wrap between the start and now moves the
    // light no further back than the tempo does.
    const double since = double(uint32_t(now - m_syncTime));
    // Say the strip started at 120 bpm and runs 4000 ms, then the tempo changes to 240 bpm.
    // 4000·120/240 gives 2000, so the start moves to now − 2000, and PlayMe lands on the same
    // member (2000/250 as before 4000/500).
    m_startTime = now - uint32_t(int64_t(RoundHalfEven(since * m_startBPM / BPMs)));
  }
  m_bpm = BPMs;
}

int32_t RQTaktleiste::StartMeAt(int32_t time) {
  m_startBPM = m_bpm;
  // StopMe and construction leave the start at zero, so a stopped strip starts from the clock and
  // ignores time.
  m_startTime = m_startTime == 0 ? zvac::TimeGetTime() : uint32_t(time);
  m_syncTime = m_startTime;
  m_running = true;
  return int32_t(m_startTime);
}

void RQTaktleiste::StopMe() {
  m_startTime = 0;
  ResetMe();
  m_running = false;
}

void RQTaktleiste::PlayMe() {
  // The step is rounded to whole milliseconds, so 333.33 becomes 333.
  const auto step = int64_t(RoundHalfEven(m_stepTime));
  // Without members, or with a step too short to count, nothing lights.
  if (m_memberCount == 0 || step <= 0) return;
  const int64_t elapsed = uint32_t(zvac::TimeGetTime() - m_startTime);
  // With 1250 ms elapsed, a 500 ms step and 4 members: 1250/500 gives 2, and 2 % 4 gives 2, so
  // member 3 lights.
  Light(int32_t((elapsed / step) % m_memberCount) + 1);
}

void RQTaktleiste::PlayMeExtern(double time, double taktbreite) {
  if (taktbreite == 0) return;
  const double bars = time / taktbreite;
  if (!std::isfinite(bars)) return;
  m_running = true;
  // A time of 10.5 with taktbreite 4 gives 2.625 bars; the fraction 0.625 × 4 gives 2.5, floored
  // to 2, so member 3 lights.
  Light(int32_t(std::floor((bars - std::floor(bars)) * m_memberCount)) + 1);
  m_running = false;
}

void RQTaktleiste::PlayElement(int32_t spalte) { Light(spalte); }

void RQTaktleiste::Light(int32_t member) {
  // An index outside the row, 0 included, only dims the member that was lit.
  if (member == m_actualMember) return;
  if (RQButton* previous = Member(m_actualMember)) previous->PaintSilent(ElementState::Passive);
  m_actualMember = member;
  if (RQButton* next = Member(member)) next->PaintSilent(ElementState::Active);
}

void RQTaktleiste::ResetMe() {
  if (RQButton* lit = Member(m_actualMember)) lit->PaintSilent(ElementState::Passive);
}

void RQTaktleiste::LoadGraphics(RQSourceMaster* sourcemaster) {
  for (auto& pattern : m_patterns)
    if (pattern) pattern->LoadGraphics(sourcemaster, false);
}

void RQTaktleiste::UnloadAll() {
  // The row goes back to just slot 0 before the base unload.
  m_members.assign(1, nullptr);
  for (auto& pattern : m_patterns) {
    if (pattern) pattern->UnloadAll();
    pattern.reset();
  }
  RQCommon::UnloadAll();
}

}  // namespace korvan
