// The beat strip (keyword "TAKTLEISTE"): a row of buttons described before it
// ("takt01" ... "takt99") of which one at a time is lit, stepping through the
// row once per bar of four beats at its tempo, or at an outside play position.
// It draws nothing itself and never takes the mouse.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQBitmap;
class RQButton;
class ISkinEngine;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQTransferBitmap;
class RQTransferbutton;

class RQTaktleiste : public RQCommon, public PlayerFamily, public PlayStartFamily {
 public:
  RQTaktleiste();
  ~RQTaktleiste() override;

  // Finds the members by name through the caller (an ElementLookup); BPMs 0
  // takes the special "BPM".
  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQInterface* interfaceobject, ISkinEngine* caller, int32_t BPMs);

  // A new tempo; a running strip is re-anchored so that it stands where it
  // would have stood had it run at the new tempo since its last start.
  void SetBPMZahl(int32_t BPMs) override;
  // Starts the own clock now; a started strip takes the time given.
  int32_t StartMeAt(int32_t time) override;
  void StartMe(int32_t time) override { StartMeAt(time); }
  void StopMe() override;
  void PlayMe() override;
  using RQElement::PlayMeExtern;
  // The fraction of the current bar picks the member.
  void PlayMeExtern(double time, double taktbreite) override;
  void PlayElement(int32_t spalte);
  // Paints the lit member passive; which one was lit is kept.
  void ResetMe() override;
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  void UnloadAll() override;

  int32_t MemberCount() const { return m_memberCount; }
  int32_t ActualMember() const { return m_actualMember; }
  int32_t BPMZahl() const { return m_bpm; }
  double StepTime() const { return m_stepTime; }
  uint32_t StartTime() const { return m_startTime; }
  bool Running() const { return m_running; }
  // Slot 1 to MemberCount; nullptr for an empty slot or an index outside.
  RQButton* Member(int32_t index) const;

 private:
  void Light(int32_t member);

  std::vector<RQButton*> m_members;  // slot 0 stays empty
  int32_t m_memberCount = 0;
  int32_t m_actualMember = 0;
  int32_t m_bpm = 0;
  double m_stepTime = 0;
  uint32_t m_startTime = 0;
  uint32_t m_syncTime = 0;
  double m_startBPM = 0;
  bool m_running = false;
  // The resize patterns: loaded, never drawn.
  std::array<std::unique_ptr<RQBitmap>, 4> m_patterns;
};

}  // namespace korvan
