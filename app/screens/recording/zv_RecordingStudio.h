// The recording studio's module ("RS_" elements, scene "RECORDINGSTUDIO"
// with the pages "RECORDINGREC" and "RECORDINGGRAB"): records one take at a
// time from the sound input into "RecordTemp.wav" of the program folder,
// shows its level, time and waveform, plays it back, and saves it as a new
// sample (pitched to the song's tempo) laid as a clip on the record track; on
// the CD page it plays titles of an audio CD for recording.
//
// Every step runs on its own: a missing element or part skips that step
// only. A recording that cannot start (no sound input, no take file) and a
// save that fails are told to the user.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/players/zv_cdPlayer.h"
#include "shell/seams/AppModules.h"

namespace korvan {

// What the studio asks of the system tools library (the program's library,
// or a fake in tests).
class IRecordingTools {
 public:
  virtual ~IRecordingTools() = default;
  virtual int32_t AStartInput() = 0;  // 0 when the input runs
  virtual int32_t AStopInput() = 0;
  virtual int32_t AUpdateRecordTime(float correction) = 0;
  virtual int32_t AGetInputPeek() = 0;
  virtual int32_t AStartRecord(const std::string& path, int32_t limit) = 0;  // 0: made
  virtual int32_t AStopRecord() = 0;
  virtual int32_t AMixerInput(int32_t level, int32_t flags) = 0;
  // Whether the machine has a system mixer whose levels can be read.
  virtual bool HasMixer() = 0;
  virtual int32_t AMixerVol(int32_t& left, int32_t& right, int32_t flags) = 0;
  virtual int32_t ASelectInput2(const std::string& name) = 0;
  virtual int32_t APitchWaveFile(const std::string& source, const std::string& target,
                                 float factor) = 0;  // 0: made
};

// The wave editor control behind "RS_WAVEGRAPH".
class ITakeGraph {
 public:
  virtual ~ITakeGraph() = default;
  // The skin's picture folder of the current tier, ending in a separator.
  virtual std::string PictureFolder() = 0;
  virtual void LoadMix(const std::string& path) = 0;
  virtual void UserFunction(const std::string& command) = 0;
  virtual void UserFunctionS(const std::string& command, const std::string& text) = 0;
  virtual void UserFunctionSSS(const std::string& command, const std::string& a,
                               const std::string& b, const std::string& c) = 0;
  virtual void UserFunctionL(const std::string& command, int32_t value) = 0;
};

// What the studio is made with; an empty part is the program's own.
struct RecordingParts {
  IRecordingTools* tools = nullptr;
  ITakeGraph* graph = nullptr;
  MediaCommandSender media;  // the CD's and the take player's commands
};

class zv_RecordingStudio : public RecordingStudioModule {
 public:
  explicit zv_RecordingStudio(RecordingParts parts = {});
  ~zv_RecordingStudio() override;
  zv_RecordingStudio(const zv_RecordingStudio&) = delete;
  zv_RecordingStudio& operator=(const zv_RecordingStudio&) = delete;

  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;
  void OrganizeContextMenu(const std::string& key) override;
  void TakeValues(int32_t elementindex) override;
  void OnTimer() override;
  void DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) override;
  void DLS005_DeleteSample_Answer(int32_t answer) override;

  // ---- recording and the take
  void StartRecording();
  void StopRecording();
  void PlayTake();
  void StopTake();
  void SelectInput(const std::string& word);
  void RecordTrackUp();
  void RecordTrackDown();
  void AskSampleName();
  void AskDeleteTake();
  // 140 / tempo: the factor that fits a take to the song's tempo.
  static float GetCorrectPitch(int32_t tempo);

  // ---- the CD page
  void FillTitleList() override;
  void ClearTitleList(bool reset);
  void SeekCDByPromille(const std::string& promille);
  // The CD player's question to insert a disc was answered.
  void InsertCdAnswer(int32_t button);
  int32_t CdPosition();

  // ---- media host of the take player and the CD player
  void NoFileFound(const std::string& path) override;
  void ZeigeUhr() override;
  void ZeigeZeiger() override;
  void ShowMessage(int32_t answerTo, const std::string& titleKey, const std::string& textKey,
                   const std::string& buttonKey) override;
  bool StudioSceneShown() override;
  void PushStudioStop() override;

  // Every element name FirstInit resolves, in its order.
  static const std::vector<std::string>& ElementNames();

  // Public state (the shell's reads are in the base).
  bool withFX = false;
  int32_t GRABBING_PLAY_I = 0;
  int32_t TITELLIST_I = 0;
  int32_t GRABBING_SCROLL_I = 0;
  int32_t recTime = 0;
  bool grabPause = false;
  double wength = 0.0;
  int32_t numberOfTitel = 0;
  int32_t selTitel = 0;
  int32_t listAll = 0;
  int32_t listVisible = 0;
  int32_t listOffset = 0;
  int32_t listScrollStep = 0;
  bool isEmpty = false;

  // Read by the tests.
  int32_t recordTrack = 0;
  int32_t recordStartBar = 0;
  int32_t inputMode = 0;
  std::array<int32_t, 5> inputLevels{};
  const std::string& SavePath() const { return savePath; }
  const std::string& RecordTempPath() const { return recordTempPath; }

 private:
  class CdModule;
  IRecordingTools& Tools();
  ITakeGraph& Graph();
  void EmptyGraph();
  void ShowName(const std::string& name, bool upper);
  void ShowTime(const std::string& text, bool upper);
  int32_t ReadTrackText();
  void ShowTrack();
  void StepTrack(bool up);
  void HeldStep(bool up);
  void ChangeSubScene(bool grabbing);
  void SetVolume(const std::string& value);
  void TellNotSaved(const std::string& path);
  bool MoveTake(const std::string& target);
  void ToCd();
  void FromCd();
  void WithCd(const std::function<void()>& call);
  void CdPlay();
  void CdPause();
  void CdStop();
  void CdWind(bool back);
  void CdProgress(const std::string& value);
  void TitleListClicked();
  void TitleScroll(const std::string& value);

  RecordingParts m_parts;
  std::unique_ptr<IRecordingTools> m_ownTools;
  std::unique_ptr<ITakeGraph> m_ownGraph;
  CdStudioValues m_cdValues;
  std::unique_ptr<zv_cdPlayer> m_cd;
  std::unique_ptr<CdModule> m_cdModule;

  int32_t PLAY_I = 0, UP_I = 0, DOWN_I = 0, GRABBING_REVERSE_I = 0, GRABBING_FORWARD_I = 0,
          GRABBING_EJECT_I = 0, COUNTIN_I = 0, PLAYBACK_I = 0, REC_RECORDING_I = 0,
          REC_GRABBING_I = 0, GRAB_RECORDING_I = 0, GRAB_GRABBING_I = 0, VOLUME_I = 0,
          BACKGROUND_I = 0, WAVEGRAPH_I = 0;
  std::string recordTempPath;
  std::string pitchTempPath;
  std::string savePath;
  std::string saveFolder;
  int32_t takeSampleIndex = 0;
  std::string offText;
  uint32_t repeatTime = 0;
  uint32_t windTime = 0;
  bool resumeAfterSeek = false;
  bool noCDShown = false;
  bool m_ownProgress = false;  // the progress bar is set by the studio itself
};

}  // namespace korvan
