// The main screen's module: it answers the elements of the main scene (scene
// buttons, transport, master volume, tempo and clip volume, the context
// button, minimise, close, help and web), runs the context keys and the
// answers of the kill-mix question, opens the skinned file dialogs, keeps the
// level meters and scrolls the arranger view with the bar scrollers.
//
// It reaches the skin engine through the shell's skin (Shell().skin), the
// engine through the engine bridge (UniMatrix::bridge), the other modules
// and the scene organizer through the shell's handles. Every step runs on
// its own: a missing part or a failing call skips that step only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/seams/AppModules.h"

namespace korvan {

class IProgressWindow;
class IFormTimer;

namespace UniMatrix {
// The file dialogs' state.
extern bool dialogShown;          // a file dialog was opened and has not ended
extern int32_t currentDialog;     // element index of the open file dialog; 0 none
extern std::string dialogFolder;  // the folder the open dialog shows
extern int32_t freeDiskSpace;     // megabytes free where the song is exported
extern int32_t exportSizeKB;      // estimated size of the exported song
}  // namespace UniMatrix

// What the file dialogs' actions reach beside the skin, the engine and the
// modules; an empty member stands for the program's own.
struct DialogServices {
  // A new preview player (the program's preview form).
  std::function<std::unique_ptr<PreviewPlayer>()> makePlayer;
  // Free megabytes on the folder's disk (the tools library).
  std::function<int32_t(const std::string& folder)> freeDiskSpace;
  // The progress window shown while the song is exported, and the timer
  // that starts the export once the window is up.
  IProgressWindow* progress = nullptr;
  IFormTimer* timer = nullptr;
};

class zv_Arranger : public ArrangerModule {
 public:
  // The system output volume: left and right 0..65535 and the flags (3:
  // set both); the tools library's routine by default.
  using MixerVolumeSetter = std::function<void(int32_t left, int32_t right, int32_t flags)>;
  explicit zv_Arranger(MixerVolumeSetter setMixerVolume = {});
  ~zv_Arranger() override;

  // Element indices beside those of ArrangerModule.
  int32_t UNIDLG_LOADTEXT_I = 0;
  int32_t UNIDLG_SAVETEXT_I = 0;
  int32_t UNIDLG_SAMPLEIMPORT_FX_I = 0;
  int32_t UNIDLG_LOADMIX_I = 0;
  int32_t UNIDLG_SAVEMIX_I = 0;
  int32_t UNIDLG_WAVEXPORT_I = 0;
  int32_t VOLUME_PEGEL01_I = 0;
  int32_t VOLUME_PEGEL02_I = 0;
  int32_t UNIDLG_LOADSET_I = 0;
  int32_t UNIDLG_SAVESET_I = 0;
  int32_t VOLUME_TEXT_I = 0;
  int32_t UNIDLG_AVIEXPORT_I = 0;
  PreviewPlayer* wav_Player = nullptr;
  // The sample-import dialogs' previews: a chosen file plays at once.
  bool autoPlay = false;
  bool previewLoaded = false;  // the wave preview player's form is loaded
  std::string previewFile;     // the file chosen last
  DialogServices dialogServices;
  // Set while a wind button is held and looping was on; kept, not read.
  bool resumeLoopAfterWind = false;

  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;
  void OrganizeContextMenu(const std::string& key) override;
  void MixKiller_Answer_LM(int32_t answer) override;
  void MixKiller_Answer_RA(int32_t answer) override;
  // One event of a file dialog; 1 for the events it knows.
  int32_t OrganizeFiledialog(const std::string& befehlsName, const std::string& befehlsValue,
                             const std::string& elementname, int32_t elementindex,
                             const std::string& checky);
  // Sets the dialog's folder, shows it and notes it as the open one.
  void OpenFileDialog(int32_t dialog, const std::string& defaultFolder);
  // The dialogs' actions at OK.
  void DoLoadMix();
  void DoSaveMix();
  void DoImportSamples();
  void DoImportFXSample();
  void DoExportWave();
  void DoVideoPath();
  void DoBackground();
  void DoLoadSpeechText();
  void DoSaveSpeechText();
  void DoLoadNoiseSet();
  void DoSaveNoiseSet();

  void TuPlay() override;
  void TuStop() override;
  void ShowPegel(bool zero) override;
  void ScrollTracksSilent(const std::string& scene, double value, bool noGL, bool upDate,
                          bool Paint) override;

  // Every element name the module resolves, in the order it resolves them.
  static const std::vector<std::string>& ElementNames();

 private:
  struct Element;
  static const Element kElements[];

  bool IsActive(int32_t element);
  bool TakeSceneButton(int32_t elementindex);
  bool TakeTransport(int32_t elementindex);
  void ScrollArranger(double value, bool noGL);
  void WindButton(bool& held, bool forward);
  void ContextButton(int32_t elementindex);
  void SetVolume(const std::string& scrollValue);
  void SetTempo(const std::string& scrollValue);
  void KillMixCheck(int32_t answerCode, const std::function<void()>& nothingToLose);
  void StopGeneratorPlay();
  // The file dialogs' events.
  void DialogInitialized(int32_t elementindex);
  void DialogEnd(const std::string& befehlsValue, int32_t elementindex);
  void DialogFileChanged(const std::string& path, int32_t elementindex);
  void DialogCheckBox(const std::string& befehlsValue, int32_t elementindex,
                      const std::string& checky);
  bool IsSampleImport(int32_t elementindex) const;
  // The disk information of the wave-export dialog; with the size field.
  void ShowDiskInfo(bool withSize);
  int32_t FreeDiskSpace(const std::string& folder);
  std::string MakeDiskInfoText(const std::string& text) const;
  // An MP3 file decoded into a wave in the WEBWAVES folder; the wave's path,
  // empty when nothing could be decoded.
  std::string DecodeMP3(const std::string& path);
  void ShowNoWaveMessage();
  // The chosen file (MP3 decoded first) when it is a wave the catalogue takes.
  std::optional<std::string> CheckedWave(const std::string& path);
  // Stops both preview players; the first call loads the wave player's form.
  void StopPreviews(bool load);
  void PlayPreview();
  // The progress window while the engine renders the song into the file;
  // cancelled: its Cancel was clicked.
  int32_t ExportWithProgress(std::string& path, bool& cancelled);

  // Private element indices.
  int32_t VOLUME_I = 0;
  int32_t PITCH_I = 0;
  int32_t WWW_I = 0;
  int32_t MIN_I = 0;
  int32_t BACKGROUND_I = 0;
  int32_t WWW_KONTEXTMENU_1_I = 0;
  int32_t WWW_KONTEXTMENU_2_I = 0;
  int32_t UNIDLG_SAMPLEIMPORT_I = 0;
  int32_t UNIDLG_BMPLOAD_I = 0;
  int32_t SCENES_GROUP_I = 0;
  int32_t ARRANGER_CM_I = 0;
  int32_t MIXER_CM_I = 0;
  int32_t SAMPLEEDITOR_CM_I = 0;
  int32_t RECORDINGSTUDIO_CM_I = 0;
  int32_t DREIDSTUDIO_CM_I = 0;
  int32_t VOICEGENERATOR_CM_I = 0;
  int32_t GROOVEGENERATOR_CM_I = 0;
  int32_t HYPERGENERATOR_CM_I = 0;
  int32_t BASSGENERATOR_CM_I = 0;
  int32_t NOISEGENERATOR_CM_I = 0;

  MixerVolumeSetter m_setMixerVolume;
  std::unique_ptr<PreviewPlayer> m_ownWavPlayer;
  std::unique_ptr<PreviewPlayer> m_ownMp3Player;
};

}  // namespace korvan
