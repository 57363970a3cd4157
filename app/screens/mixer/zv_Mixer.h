// The mixer's module: the master effects of the song (echo, chorus, reverb,
// a ten-band equaliser, compressor, stereo wide) on the two pages of the
// mixer screen, "MIXEREFFECTS" and "MIXERBOOSTER". Each element command goes
// to the engine bridge; the controls hold the settings, which travel with
// the mix in the persistence scope "Gruppe1" (GetMixerFX, SetMixerFX).
//
// Like the main screen's module it reaches the skin engine through the
// shell's skin and the engine through the bridge; every step runs on its
// own, so a missing part or a failing call skips that step only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screens/mixer/EffectPresets.h"
#include "shell/seams/AppModules.h"

namespace korvan {

class zv_Mixer : public MixerModule {
 public:
  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;
  void OrganizeContextMenu(const std::string& key) override;

  // The settings into the mix's persistence scope, and back into the
  // controls (whose commands hand them to the engine).
  void GetMixerFX() override;
  void SetMixerFX() override;

  // Effect preset strings and equaliser curves.
  std::string WriteString(int32_t comboIndex, int32_t listIndex) override;
  void ReadString(int32_t comboIndex, int32_t listIndex) override;
  void WriteEQString(int32_t listIndex) override { MakeEQString(listIndex); }
  void ReadEQString(int32_t listIndex) override;
  // The curve of the bands stored as the preset; the stored text.
  std::string MakeEQString(int32_t listIndex);
  // The preset's built-in curve, applied.
  void ClearEQ(int32_t listIndex);
  // The four preset lists, each at its first entry.
  void FillEffectPresetLists();

  // Every element name the module resolves, in the order it resolves them.
  static const std::vector<std::string>& ElementNames();

 private:
  struct Element;
  static const Element kElements[];
  // The controls of the effect behind a preset list; nothing for others.
  std::optional<effectpresets::EffectControls> EffectOf(int32_t comboIndex);
  // The equaliser as the shared curve code sees it.
  effectpresets::EQCurves Curves();
  // A band's slider value as the engine's fader value.
  static double EngineFader(double value);

  bool IsBandSlider(int32_t elementindex) const;
  bool TakeSwitch(int32_t elementindex);
  bool TakeTypeButton(int32_t elementindex);
  bool TakeSlider(int32_t elementindex, const std::string& scrollValue);
  void ShowPage(const char* page, int32_t tab);
  void TakeEQFader(const std::string& elementname, const std::string& value);
  void SetEQFader(int32_t band, double value);
  void SelectSilently(int32_t combo, int32_t entry);
  void SetTypeButton(int32_t first, int32_t type);

  // Element indices beside the public ones.
  int32_t EFF_FXBOX_I = 0;
  int32_t EFF_BOOSTER_I = 0;
  int32_t ECHO_ON_I = 0;
  int32_t CHORUS_ON_I = 0;
  int32_t REVERB_ON_I = 0;
  int32_t BO_FXBOX_I = 0;
  int32_t BO_BOOSTER_I = 0;
  int32_t COMPRESSOR_ON_I = 0;
  int32_t STEREOWIDE_ON_I = 0;
  int32_t INDIVIDUALFADERS_I = 0;
  int32_t LINKEDFADERS_I = 0;
  int32_t CLEAR_I = 0;
  int32_t ECHO_EINS_I = 0;
  int32_t ECHO_ZWEI_I = 0;
  int32_t ECHO_DREI_I = 0;
  int32_t ECHO_VIER_I = 0;
  int32_t ECHO_FUENF_I = 0;
  int32_t REVERB_EINS_I = 0;
  int32_t REVERB_ZWEI_I = 0;
  int32_t REVERB_DREI_I = 0;
  int32_t REVERB_VIER_I = 0;
  int32_t REVERB_FUENF_I = 0;
  int32_t ECHO_TIME_I = 0;
  int32_t ECHO_FEEDBACK_I = 0;
  int32_t ECHO_VOLUME_I = 0;
  int32_t REVERB_PREDELAY_I = 0;
  int32_t REVERB_TIME_I = 0;
  int32_t REVERB_VOLUME_I = 0;
  int32_t CHORUS_SPEED_I = 0;
  int32_t CHORUS_VOLUME_I = 0;
  int32_t COMPRESSOR_DRIVE_I = 0;
  int32_t COMPRESSOR_GAIN_I = 0;
  int32_t STEREOWIDE_INTENSITY_I = 0;
  int32_t EQ_01_I = 0;
  int32_t EQ_02_I = 0;
  int32_t EQ_03_I = 0;
  int32_t EQ_04_I = 0;
  int32_t EQ_05_I = 0;
  int32_t EQ_06_I = 0;
  int32_t EQ_07_I = 0;
  int32_t EQ_08_I = 0;
  int32_t EQ_09_I = 0;
  int32_t EQ_10_I = 0;
  int32_t BG_EFFECTS_I = 0;
  int32_t BG_BOOSTER_I = 0;
  int32_t EFF_SCENES_GROUP_I = 0;
  int32_t BO_SCENES_GROUP_I = 0;
  int32_t ECHOGROUP_I = 0;
  int32_t REVERBGROUP_I = 0;

  int32_t echoType = 0;    // 0 to 4 from the buttons; a mix may hold any number
  int32_t reverbType = 0;  // the same
  bool eqLinked = false;   // a band moves its neighbours too
  // Bands 1 to 10 (slot 0 unused); none before the mixer's page was set up.
  std::vector<EQBand> eqBands;
};

}  // namespace korvan
