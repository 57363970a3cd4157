// The waveform picture element (keyword "WAVEGRAPH"): a sample file drawn as
// its waveform into the element's own copy of its Passive picture by the
// outside library Dravik, then painted like any picture. Colours, contrast and
// the sample come from its specials (a later one wins) or, for a persistent
// element, the sample from its stored value. It keeps a press state like a
// button but sends no command.
#pragma once

#include <cstdint>
#include <string>

#include "elements/HostedElement.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/forms/KeyedList.h"
#include "foundation/toolbox/RQToolBox2.h"

namespace korvan {

class RQPersistanceMaster2;
class RQSourceMaster;
class RQTransferBitmap;
class RQTransferbutton;

class RQWaveGraph final : public HostedElement, public WaveGraphFamily {
 public:
  RQWaveGraph();
  ~RQWaveGraph() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQInterface* interfaceobject);

  // The Passive picture as an own copy, the resize patterns shared; then the
  // waveform drawn into the Passive picture.
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  // Draws another file (loading the Passive picture first when it is not
  // loaded yet) and paints.
  void LoadSample(const std::string& path, RQSourceMaster*& cache) override;
  void Paint() override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  void PushMe(bool DoCalls = true) override;
  // The rollover: on with StartFade, over 500 ms after the last poll with the
  // mouse inside (at the first poll outside with "NOFADE" in BSubTyp).
  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  // The state alone; the flags are not used.
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  void ResetElement() override;
  void ResetRadioGroup(const std::string& RadioGroupName) override;

  const std::string& Samplepath() const { return m_samplePath; }
  bool ColourMode() const { return m_colourMode; }
  // The colours as decimal texts of their numbers; empty until given.
  const std::string& ForeColour() const { return m_fore; }
  const std::string& ZeroColour() const { return m_zero; }
  const std::string& BackColour() const { return m_back; }
  float Contrast() const { return m_contrast; }

 private:
  void ApplySpecial(const std::string& name, const std::string& value);
  void DrawWave();

  RQToolBox2 m_toolBox;
  std::string m_samplePath;
  std::string m_appFolder;
  bool m_colourMode = false;
  std::string m_fore, m_zero, m_back;
  float m_contrast = 0.f;
};

}  // namespace korvan
