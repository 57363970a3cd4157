// The effects studio's module ("FX_" elements, scene "FXBOX" with the pages
// "EQ", "POWERSWEEP", "VOCODER" and "TIME"): the sample editor's effects on
// the engine (a 21-band equaliser, power sweep, overdrive, chorus, echo,
// reverb, vocoder with harmonizer, time and tune), their preset strings and
// preset lists, and the shared table of effect preset strings both effect
// screens use.
//
// Like the mixer it reaches the skin engine through the shell's skin and the
// engine through the bridge; every step runs on its own, so a missing part
// or a failing call skips that step only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screens/mixer/EffectPresets.h"
#include "screens/mixer/FxPresetBank.h"
#include "shell/seams/AppModules.h"

namespace korvan {

class zv_SampleEditor : public SampleEditorModule {
 public:
  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;

  // ---- effect preset strings and curves
  std::string WriteString(int32_t comboIndex, int32_t listIndex) override;
  void ReadString(int32_t comboIndex, int32_t listIndex) override;
  void WriteEQString(int32_t listIndex) override { MakeEQString(listIndex); }
  void ReadEQString(int32_t listIndex) override;
  std::string MakeEQString(int32_t listIndex);
  void ClearEQ(int32_t listIndex);

  // ---- the preset lists and the shared table
  void FillEffectPresetLists();
  // The table afresh with the factory strings of the text table; then the
  // user strings from the persistence scope "Globale", and back.
  void SetPresetStrings() override;
  void SetUserStringsGlobal() override;
  void GetUserStringsGlobal() override;

  // ---- the studio's settings between runs (scope "Globale"); the capture
  // only once the studio was set up
  void GetFXPresetsGlobal() override;
  void SetFXPresetsGlobal();

  // ---- time and tune
  void OrganizeTT(double x, double y) override;
  void TakeValues(int32_t elementindex) override;

  // ---- the all-effects preset bank (presets 1 to 20 of the list, 0 kept)
  // One preset onto the controls (their commands reach the engine), and the
  // controls into one preset; a preset outside 0 to 20 does nothing.
  void ReadAllFXPreset(int32_t preset) override;
  void WriteAllFXPreset(int32_t preset) override;
  // The bank from the program folder's file, and back; the save only once
  // the studio was set up, so a run that never showed it keeps the file.
  void LoadAllFXPresets();
  void SaveAllFXPresets() override;
  fxbank::Bank allFXBank;

  // ---- the edited sample
  // A sample into the main editor, or (yDrop -1, or below the vocoder
  // page's top while that page shows) into the vocoder as its carrier sound.
  // The import, the recording studio and the generators hand their new
  // samples over through it (positions 0, 0).
  void TakeDropEvent(int32_t xDrop, int32_t yDrop, const std::string& sampleName,
                     int32_t sampleIndex) override;
  // True when the drop goes to the vocoder as its carrier sound.
  bool IsCarrierDrop(int32_t yDrop);
  // "K_IMPORT_SAMPLE" and "K_SAVE_SAMPLE" (playback stops first).
  void OrganizeContextMenu(const std::string& key) override;
  // The save-name question's answer (code 6): 1 saves the edited sample, its
  // selection or the whole wave, through the engine's effects.
  void DLT001_SampleName_Answer(int32_t answer, const std::string& typed) override;
  void UpDateScrollerFromEditor();
  void UpDateEditorFromZoomScroller(double value) override;
  void SetPowerSweepDisplay() override;
  void ResetPowerSweepDisplay();
  // The edited sample (the selection, else the whole wave from the cursor)
  // into the engine's edit buffer; false when no buffer could take it.
  bool SyncEditorSample();

  // The two wave editors (null before the set-up or without the element).
  WaveEditorElement* fxEditorElement = nullptr;
  WaveEditorElement* vocoderEditorElement = nullptr;
  bool nullFlag = false;  // the main editor holds the placeholder
  std::string nullWavePath;
  int32_t sceneHwnd = 0;
  double scrollValue = 0.5;
  double zoomValue = 1.0;
  bool editFileSaved = true;  // "SampleEdit.wav" holds the wave as shown
  int32_t handedStart = -1;   // start of the last copy; -1 takes the next start
  int32_t handedLength = 0;
  std::string line2;  // display name of the proposed save file
  std::string savePath;
  std::string saveFolder;

  // Every element name the module resolves, in the order it resolves them.
  static const std::vector<std::string>& ElementNames();

  // The pad's time (0 to 1000) as a tempo ratio (0.5 to 2), and back;
  // nothing where no time gives that ratio.
  static double TempoRatio(double time);
  static std::optional<double> TimeOfRatio(double ratio);

  // Read by the tests.
  int32_t echoType = 0;
  int32_t reverbType = 0;
  bool eqLinked = false;
  bool harmonizerOn = false;
  int32_t ttOrgTempo = 0;
  int32_t ttNewTempo = 0;
  int32_t ttTune = 0;
  double padTime = 500.0;
  double padTune = 0.0;
  std::vector<EQBand> eqBands;  // bands 1 to 21; none before the set-up
  bool setUp = false;           // SecondInit ran
  std::string vocSamName;       // the vocoder's sound

 private:
  struct Element;
  static const Element kElements[];

  std::optional<effectpresets::EffectControls> EffectOf(int32_t comboIndex);
  effectpresets::EQCurves Curves();
  bool TakePage(int32_t elementindex);
  bool TakeTransport(int32_t elementindex);
  bool TakeTypeButton(int32_t elementindex);
  bool TakeSwitch(int32_t elementindex);
  bool TakeInterval(int32_t elementindex);
  bool TakeSlider(int32_t elementindex, double fraction);
  bool TakeStep(int32_t elementindex);
  bool IsBandSlider(int32_t elementindex) const;
  bool IsAcknowledged(int32_t elementindex) const;
  void TakeEQFader(const std::string& elementname, const std::string& value);
  void SetEQFader(int32_t band, double value);
  void PlacePad();
  void SwitchTimeOn();
  void ShowText(int32_t element, int32_t number);
  void SetUpEditors();
  void AskSampleName();
  void OpenImportDialog();
  void UpDateEditorFromScroller(double value);
  bool TakeEdit(int32_t elementindex);
  int32_t TakePlay();
  void StopPlaying();
  void TellNotSaved(const std::string& path);
  bool SaveEditedSample(const std::string& path);

  // Element indices beside the public ones.
  int32_t FXEQ_I = 0;
  int32_t FXPOWERSWEEP_I = 0;
  int32_t FXVOCODER_I = 0;
  int32_t FXTIME_I = 0;
  int32_t TRIM_I = 0;
  int32_t CREATE_I = 0;
  int32_t INSERT_I = 0;
  int32_t NORMALIZE_I = 0;
  int32_t FADEIN_I = 0;
  int32_t FADEOUT_I = 0;
  int32_t LOOP_I = 0;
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
  int32_t ECHO_ON_I = 0;
  int32_t REVERB_ON_I = 0;
  int32_t INDIVIDUALFADERS_I = 0;
  int32_t LINKEDFADERS_I = 0;
  int32_t CLEAR_I = 0;
  int32_t POWERSWEEP_ON_I = 0;
  int32_t OVERDRIVE_ON_I = 0;
  int32_t CHORUS_ON_I = 0;
  int32_t UP_I = 0;
  int32_t DOWN_I = 0;
  int32_t LEFT_I = 0;
  int32_t RIGHT_I = 0;
  int32_t TIME_ON_I = 0;
  int32_t HARMONIZER_PLUS12_I = 0;
  int32_t HARMONIZER_PLUS7_I = 0;
  int32_t HARMONIZER_PLUS5_I = 0;
  int32_t HARMONIZER_MINUS5_I = 0;
  int32_t HARMONIZER_MINUS12_I = 0;
  int32_t VOCODER_ON_I = 0;
  int32_t HARMONIZER_ON_I = 0;
  int32_t SAMPLE_VOLUME_I = 0;
  int32_t WAVE_SCROLL_I = 0;
  int32_t ZOOM_SCROLL_I = 0;
  int32_t ECHO_TIME_I = 0;
  int32_t ECHO_FEEDBACK_I = 0;
  int32_t ECHO_VOLUME_I = 0;
  int32_t REVERB_PREDELAY_I = 0;
  int32_t REVERB_TIME_I = 0;
  int32_t REVERB_VOLUME_I = 0;
  int32_t POWERSWEEP_CUTOFF_I = 0;
  int32_t POWERSWEEP_RESONANCE_I = 0;
  int32_t POWERSWEEP_SWEEPDIR_I = 0;
  int32_t POWERSWEEP_TIME_I = 0;
  int32_t OVERDRIVE_DRIVE_I = 0;
  int32_t CHORUS_SPEED_I = 0;
  int32_t CHORUS_DRIVE_I = 0;
  int32_t VOCODER_CONTOUR_I = 0;
  int32_t VOCODER_TONE_I = 0;
  std::vector<int32_t> m_bandIndices;  // FX_EQ_01 .. FX_EQ_21
  int32_t BACKGROUND_I = 0;
  int32_t BG_EQ_I = 0;
  int32_t BG_POWERSWEEP_I = 0;
  int32_t BG_TIME_I = 0;
  int32_t BG_VOCODER_I = 0;
  int32_t NAME_TEXT_I = 0;
  int32_t SCENES_GROUP_I = 0;
  int32_t WAVEEDITOR_I = 0;
  int32_t ECHOGROUP_I = 0;
  int32_t REVERBGROUP_I = 0;
  int32_t FADERGROUP_I = 0;
  int32_t VOCODERWAVE_I = 0;
  int32_t POWERSWEEP_DISPLAY_I = 0;
};

}  // namespace korvan
