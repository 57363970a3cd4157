// The analog synthesizer screen: a sixteen-step synthesizer whose sound the
// screen's sliders, switches and XY pad shape, whose pattern a step matrix
// and a length scroller per step set, played and recorded one loop at a
// time into a sample that joins the catalogue. Sets of all of it are saved
// and loaded as noise set files; the pattern can be made at random or
// permuted. The sound itself is the step synthesizer library's.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screens/generators/NoiseSet.h"
#include "screens/generators/SampleNamePrompt.h"
#include "screens/generators/StepSynth.h"
#include "shell/seams/AppModules.h"

namespace korvan {

class zv_NoiseGenerator : public NoiseGeneratorModule {
 public:
  zv_NoiseGenerator() = default;
  // Another synthesizer than the library's (tests).
  explicit zv_NoiseGenerator(StepSynth& synth) : m_synth(&synth) {}

  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;
  void MatrixEvent(const std::string& elementname, int32_t elementindex, int32_t matrixElementX,
                   int32_t matrixElementY, int32_t elementStatus,
                   std::optional<int32_t> shortcuts) override;
  void OrganizeContextMenu(const std::string& key) override;
  void OrganizeTT(double x, double y) override;
  void CalcScrollValues() override;
  void OrganizeKeyEvent() override;
  void DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) override;
  void SaveNoisyPresets(const std::string& path, bool withPattern) override;
  void LoadNoisyPresets(const std::string& path) override;

  // The pattern operations of NG_RANDOM and NG_PERMUTATE.
  void RandomPattern();
  void PermutatePattern();

  // The pattern: steps 1 to 16 (0 off, else the pitch 1 to 25) and their
  // step-length values 0 to 4.
  const std::array<int32_t, 17>& StepPitch() const { return m_stepPitch; }
  const std::array<double, 17>& StepLength() const { return m_stepLength; }
  void SetPattern(const std::array<int32_t, 17>& pitch, const std::array<double, 17>& length) {
    m_stepPitch = pitch;
    m_stepLength = length;
  }
  const std::string& SavePath() const { return m_prompt.Path(); }

 private:
  struct Element;
  static const Element kElements[];

  StepSynth& Synth() { return *m_synth; }
  void InitScale();
  void RandomStepLengths();
  void Permutate();
  void RefreshPattern();
  void Move(std::array<int32_t, 17>& pos, int32_t k, int32_t to);
  void HighlightKey(int32_t elementindex);
  void AskSampleName();
  void StartRecording();
  void SliderCommand(int32_t elementindex, double value);
  void StepLengthCommand(int32_t step, double value);
  void SendShownSound();
  void ShowSetName(const std::string& path);
  void OpenSetDialog(const char* name);
  void Tell(const char* key, const std::string& line);
  bool Active(int32_t elementindex);
  int32_t KeyNumber(int32_t elementindex) const;
  int32_t StepScrollNumber(int32_t elementindex) const;

  StepSynth* m_synth = &LibrarySynth();

  int32_t RECORD_I = 0;
  int32_t WAVE1_PITCH_I = 0;
  int32_t WAVE2_PITCH_I = 0;
  int32_t PHASE_I = 0;
  int32_t D_TUNE_I = 0;
  int32_t MOD1_I = 0;
  int32_t MOD2_I = 0;
  int32_t MOD3_I = 0;
  int32_t MOD4_I = 0;
  int32_t BALANCE_I = 0;
  int32_t CUT_OFF_I = 0;
  int32_t TRIGGER_I = 0;
  int32_t RANDOM_I = 0;
  int32_t PERMUTATE_I = 0;
  int32_t BACKGROUND_I = 0;
  std::array<int32_t, 16> STEP_I{};
  std::array<int32_t, 16> STEP_SCROLL_I{};
  std::array<int32_t, 25> KEY_I{};

  std::array<int32_t, 17> m_stepPitch{};
  std::array<double, 17> m_stepLength{};
  std::array<int32_t, 16> m_scaleTable{};
  double m_padTime = 0.0;
  double m_padTune = 0.0;
  int32_t m_lastIntensity = 0;
  int32_t m_lastPitchMod = 0;
  SampleNamePrompt m_prompt{"zv_NoiseGenerator", "moph", 24};
  int32_t m_newSampleIndex = 0;
};

}  // namespace korvan
