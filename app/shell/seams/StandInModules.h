// Neutral application modules for the shell's own tests: product set-up makes
// one of these for each module whose maker is left empty (the program sets
// every maker). Each records its calls (when the shell keeps a module log)
// and holds the members the shell reads at their start values; the main
// screen's resolves its element names, shows the main screen and asks the end
// question.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/handlers/zv_Message.h"
#include "shell/seams/AppModules.h"

namespace korvan {

// "<module>.<what>" into the shell's module log, when it keeps one.
void RecordModuleCall(const std::string& module, const std::string& what);

template <class Base>
class StandIn : public Base {
 public:
  explicit StandIn(std::string name) : m_name(std::move(name)) {}
  void FirstInit() override { Record("FirstInit"); }
  void SecondInit() override { Record("SecondInit"); }
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override {
    Record("TakeCommand " + elementname);
    return 0;
  }

 protected:
  void Record(const std::string& what) const { RecordModuleCall(m_name, what); }

 private:
  std::string m_name;
};

// The main screen until the program hands the shell its own.
class StandInArranger final : public StandIn<ArrangerModule> {
 public:
  StandInArranger() : StandIn("arranger") {}
  void FirstInit() override;
  // The main-screen button shows the main screen; the close button asks the
  // end question.
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;
  void ScrollTracksSilent(const std::string& scenename, double firstBar, bool repaint1,
                          bool repaint2, bool repaint3) override {
    Record("ScrollTracksSilent " + std::to_string(int64_t(firstBar)));
  }
};

class StandIn3DStudio final : public StandIn<Studio3DModule> {
 public:
  StandIn3DStudio() : StandIn("dreiDStudio") {}
  void FirstInit() override;
  void GetAnimPresets() override { Record("GetAnimPresets"); }
  void SetAnimPresets() override { Record("SetAnimPresets"); }
};

// The hyper and bass generators and the groove matrix find their metronome
// buttons.
template <class Base>
class GeneratorStandIn : public StandIn<Base> {
 public:
  GeneratorStandIn(std::string name, const char* metronome)
      : StandIn<Base>(std::move(name)), m_metronome(metronome) {}
  void FirstInit() override;

 private:
  const char* m_metronome;
};

// The hyper and bass generators until the program installs their screens.
class StandInHyperGenerator final : public GeneratorStandIn<GeneratorModule> {
 public:
  StandInHyperGenerator() : GeneratorStandIn("hyperGenerator", "HG_METRO") {}
};

class StandInBassGenerator final : public GeneratorStandIn<GeneratorModule> {
 public:
  StandInBassGenerator() : GeneratorStandIn("bassGenerator", "BG_METRO") {}
};

class StandInDrumMatrix final : public GeneratorStandIn<DrumMatrixModule> {
 public:
  StandInDrumMatrix() : GeneratorStandIn("drumMatrix", "DM_METRONOME") {}
};

class StandInNoiseGenerator final : public StandIn<NoiseGeneratorModule> {
 public:
  StandInNoiseGenerator() : StandIn("noiseGenerator") {}
  void FirstInit() override;
};

class StandInDrumPads final : public StandIn<DrumPadsModule> {
 public:
  StandInDrumPads() : StandIn("drumPads") {}
  void CheckDrums() override { Record("CheckDrums"); }
  void GetDrumPads() override { Record("GetDrumPads"); }
  void SetDrumPads() override { Record("SetDrumPads"); }
  void SendDrumPads() override { Record("SendDrumPads"); }
};

class StandInMixer final : public StandIn<MixerModule> {
 public:
  StandInMixer() : StandIn("mixer") {}
  void GetMixerFX() override { Record("GetMixerFX"); }
  void SetMixerFX() override { Record("SetMixerFX"); }
};

class StandInRecordingStudio final : public StandIn<RecordingStudioModule> {
 public:
  StandInRecordingStudio() : StandIn("recordingStudio") {}
  void FillTitleList() override { Record("FillTitleList"); }
};

class StandInSampleEditor final : public StandIn<SampleEditorModule> {
 public:
  StandInSampleEditor() : StandIn("sampleEditor") {}
  // Finds its time-and-tune pad, whose moves it records.
  void FirstInit() override;
  void OrganizeTT(double x, double y) override;
  void GetUserStringsGlobal() override { Record("GetUserStringsGlobal"); }
  void GetFXPresetsGlobal() override { Record("GetFXPresetsGlobal"); }
  void SaveAllFXPresets() override { Record("SaveAllFXPresets"); }
};

class StandInSamplePool final : public StandIn<SamplePoolModule> {
 public:
  StandInSamplePool() : StandIn("samplePool") {}
};

class StandInVoiceGenerator final : public StandIn<VoiceGeneratorModule> {
 public:
  StandInVoiceGenerator() : StandIn("voiceGenerator") {}
  void GetVGPresetsGlobal() override { Record("GetVGPresetsGlobal"); }
};

class StandInVideoExport final : public StandIn<VideoExportModule> {
 public:
  StandInVideoExport() : StandIn("videoExport") {}
  void UpdateProgress() override { Record("UpdateProgress"); }
};

// The product's module objects: the fourteen screen modules, which product
// set-up creates, and the message box, shortcut box, option box, imprint and
// drag form, which exist from the start.
struct ProductModules {
  std::unique_ptr<Studio3DModule> dreiDStudio;
  std::unique_ptr<ArrangerModule> arranger;
  std::unique_ptr<GeneratorModule> bassGenerator;
  std::unique_ptr<NoiseGeneratorModule> noiseGenerator;
  std::unique_ptr<DrumMatrixModule> drumMatrix;
  std::unique_ptr<DrumPadsModule> drumPads;
  std::unique_ptr<GeneratorModule> hyperGenerator;
  std::unique_ptr<IAppModule> impressum;
  std::unique_ptr<MixerModule> mixer;
  std::unique_ptr<RecordingStudioModule> recordingStudio;
  std::unique_ptr<SampleEditorModule> sampleEditor;
  std::unique_ptr<SamplePoolModule> samplePool;
  std::unique_ptr<VoiceGeneratorModule> voiceGenerator;
  std::unique_ptr<VideoExportModule> videoExport;
  zv_Message messenger;
  std::unique_ptr<IAppModule> shortCuts;
  std::unique_ptr<OptionsModule> options;
  DragDropForm dragDrop;
};

}  // namespace korvan
