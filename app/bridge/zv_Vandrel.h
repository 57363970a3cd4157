// The engine bridge: the program's one way to the engine facade Vandrel, one
// method per facade routine (R_ and the routine's name).
//
// Every method runs its steps one by one; a step that fails (the library or
// the routine cannot be bound, a part of the program is missing or throws, a
// number does not fit) is skipped, reported, and the next step runs. No
// failure leaves a method. Until R_DoVandrelInit has run (audioPI) a method
// leaves the engine alone and answers its default; R_DoVandrelInit and
// R_SetPathForBlockType have no such guard, and the composite methods do
// their own steps outside it.
//
// Numbers the engine writes are handed on as the addresses of the caller's
// variables, which keep their values when the call is skipped. Texts cross
// as Windows-1252 copies that come back into the caller's variables after the
// call (not when it was skipped); a text answer ends at a NUL inside the
// caller's text, which keeps its length (callers pass 500 or 513 spaces and
// cut at the NUL), and never runs past it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "bridge/BridgeHost.h"
#include "bridge/Receiver.h"
#include "bridge/VandrelLibrary.h"
#include "foundation/elementbridge/EngineBridge.h"

namespace korvan {

class ISkinEngine;

// How the engine's start went, for the program to tell the user.
enum class EngineStart : int32_t {
  NotStarted = 1,
  Ready = 0,            // DoVandrelInit answered 0
  Failed = -1,          // DoVandrelInit answered a failure
  LibraryMissing = -2,  // the library cannot be loaded
  RoutineMissing = -3,  // the library lacks DoVandrelInit
};

class zv_Vandrel : public IEngineBridge {
 public:
  explicit zv_Vandrel(VandrelLibrary& library);
  // The program's bridge over the program's library, made at the first use.
  static zv_Vandrel& Instance();

  // The parts of the program the bridge reads (none at first).
  void SetSkinEngine(ISkinEngine* skinEngine) { m_skin = skinEngine; }
  void SetHost(IBridgeHost* host) { m_host = host; }
  VandrelLibrary& Library() { return m_library; }

  // The engine's edit-sample buffer, written by R_AlocateEditSample; null
  // while there is none (also after an allocation the engine refused).
  int16_t* editorSampleAddress = nullptr;
  bool audioPI = false;  // the engine was started; never cleared
  int32_t w3D = 0;       // 3D view size, default size of the live 3D export
  int32_t h3D = 0;
  int32_t f3D = 0;  // default frame rate of the live 3D export
  EngineStart engineStartResult = EngineStart::NotStarted;

  // ---- start-up, clean-up, block-type folders, flag addresses
  int32_t R_DoVandrelInit();
  int32_t R_DoVandrelCleanUp();
  int32_t R_SetPathForBlockType(std::string& path, int32_t blockIndex);
  void R_SetShownNumberFlag();
  void R_SetQuickTippFlag();
  int32_t R_SetSceneClipFlags();
  int32_t R_SetDragAndDropFlags();
  int32_t R_SetContexMenuFlags();
  int32_t R_SetPositionFlags();
  int32_t R_SetScrollFlags();
  int32_t R_SetArchiveMouseFlags();
  int32_t R_SetArrangerMouseFlags();

  // ---- arranger display and view
  void R_ShowScene(std::string& scenename);
  void R_FirstTrackShouldBe(int32_t tType);
  void R_SetTrackOrderMode(int32_t tMode);
  int32_t R_UpdateDisplayWindows();
  int32_t R_SendProxyCommand(std::string& command, int32_t value);
  int32_t R_SendProxyCommand(const std::string& command, int32_t value) override;
  int32_t R_MoveArranger(int32_t x, int32_t y, int32_t w, int32_t h);
  int32_t R_SetArrangerParent(int32_t parenthwnd, int32_t isChild);
  int32_t R_SetBackground(std::string& path, int32_t window, double xRepeat, double yRepeat);
  // The engine gets pos / max (0 when max is 0).
  int32_t R_SetDisplayYPos(double pos, double max);
  int32_t R_SetDisplayXPos(double pos);
  // The engine gets the bar rounded half to even.
  int32_t R_SeekToBar(double bar);
  int32_t R_SeekToTrack(int32_t track);
  int32_t R_SetRawClipName(std::string& filepath);
  int32_t R_SetMatrixDefaultColor(int32_t matrix, int32_t color);

  // ---- values that go with the engine flags
  void R_GetQuickTippInfo(int32_t& mausx, int32_t& mausy, std::string& textkonstante);
  double R_NumberToBeShown();
  int32_t R_GetNewPositions(int32_t& newBar, int32_t& newTrack);
  int32_t R_GetNewScrollPos(float& newX, float& newY);

  // ---- transport, position and master
  int32_t R_MainPlay(int32_t play);
  int32_t R_ToggleMainLoop(int32_t use, int32_t startLoop, int32_t endLoop);
  void R_SetPlaybackType(int32_t playType);
  void R_SetCountInWave(std::string& fpath);
  void R_GetCountInPlayPos(double& countPos);
  int32_t R_SetMetronomeWave(std::string& filePpath);
  int32_t R_AudioUseMetronome(int32_t onOff);
  int32_t R_GetPlayPos(double& pos);
  int32_t R_GetOfflinePlayPos(double& pos);
  // Moves playback to the bar (counted from 0) and shows UniMatrix::currentBar
  // in the time and bar displays, also before the engine started.
  int32_t R_AudioSeekToBar(double bar, bool upDate);
  int32_t R_SetMainMixPos(double pos, bool upDate);
  double R_GetMixLength();
  int32_t R_SetMasterVolume(double vol);
  int32_t R_GetMasterVolume(double& left, double& right);
  int32_t R_SetMasterPitch(double pitch);
  // The sample editor's mean level, 0 to 1000.
  double R_GetEditorVolume();

  // ---- archive view
  int32_t R_CreateArchiveView();
  int32_t R_CreateArchiveTrack();
  int32_t R_ArchiveSeekToTrak(int32_t trackNo);
  // Adds the sample of pool-row slot sItem (0 to 10) of kind sTyp (3 block
  // file, 4 wave file, 5 3D mix, 6 pattern). barsInPool -1 takes the slot's
  // room, also in the caller's variable. A slot that cannot be read, or a
  // block-file stereo sample whose right channel cannot be read, changes
  // nothing.
  int32_t R_CreateArchiveClip(int32_t sItem, int32_t sTyp, int32_t& barsInPool, float sOffset);
  int32_t R_ClearArchive();
  int32_t R_GetArchiveSampleName(std::string& sampleName);
  int32_t R_GetArchiveSelectedWave(std::string& name);
  // -1 takes the sample pool scene's window.
  int32_t R_SetArchiveParent(int32_t parenthwnd, int32_t isChild);

  // ---- document, undo and mix; R_SaveMix and R_LoadMix answer the engine's
  // status, -1 when the call was skipped or cannot be bound
  int32_t R_ClearUndoStack();
  int32_t R_MainCanUndo();
  int32_t R_MainBeginUndo();
  int32_t R_MainUndo();
  int32_t R_MainRedo();
  int32_t R_ClearAll();
  int32_t R_ClearAudio();
  int32_t R_SaveMix(std::string& mixName, int32_t createNew);
  int32_t R_LoadMix(std::string& mixName);
  int32_t R_ReplacePath(std::string& oldPath, std::string& newPath);
  int32_t R_ReplacePathForText(std::string& text, std::string& newPath);
  int32_t R_ReplaceText(std::string& oldText, std::string& newText);
  int32_t R_DeleteSound(std::string& name);
  int32_t R_GetImportSample(std::string& path);
  int32_t R_GetExplorerFile(std::string& fileName);

  // ---- clips; the engine always gets block index -1
  int32_t R_CopyClips();
  int32_t R_CutClips();
  int32_t R_PasteClips(double pos);
  int32_t R_DeleteClips();
  int32_t R_ArrangerCreateNewClip(int32_t track, float pos, int32_t length, std::string& sampleName,
                                  std::string& filepath, int32_t isWave, int32_t color,
                                  int32_t pxdOffsetLeft, int32_t pxdLengthLeft,
                                  int32_t pxdOffsetRight, int32_t pxdLengthRight,
                                  int32_t blockIndex);
  int32_t R_ArrangerCreateNewClipAt(int32_t x, int32_t y, int32_t length, std::string& sampleName,
                                    std::string& filepath, int32_t isWave, int32_t color,
                                    int32_t pxdOffsetLeft, int32_t pxdLengthLeft,
                                    int32_t pxdOffsetRight, int32_t pxdLengthRight,
                                    int32_t blockIndex);
  int32_t R_SetClickedClipVolume(double volume);
  double R_GetClickedClipVolume();

  // ---- export; the audio and clip exports answer the engine's status, -1
  // when the call was skipped or cannot be bound
  int32_t R_ExportAudioMix(std::string& fileName);
  // Stops the mix render that runs, from inside its progress reports.
  int32_t R_CancelExport();
  int32_t R_CompressedAudioExport(std::string& fileName, std::string& compressorName);
  int32_t R_ExportInterleaved(std::string& fileName, std::string& initialAviFile);
  int32_t R_ShowFilterPropertyPage(int32_t handleParent, int32_t category,
                                   std::string& compressorName);
  // Renders the 3D view into a video while its window sits at the screen's
  // bottom-right corner at the export size, behind every other window. An
  // empty codec takes the chosen compressor, "none" (any case) none; -1 sizes
  // and frame rate take the 3D view's. 0 when the video is complete, 1 when
  // the engine failed or was not called.
  int32_t R_DoLive3DExport(std::string& fileName, double start, double endP, int32_t& width,
                           int32_t& height, int32_t& fps, std::string& codec);
  int32_t R_ExportClip(std::string& fileName, int32_t track, double pos);
  int32_t R_GrooveExportClip(std::string& filepath);
  int32_t R_HyperExportClip(std::string& filepath);
  int32_t R_BassExportClip(std::string& filepath);
  int32_t R_GrooveRecordPads(int32_t onOff);

  // ---- tracks (numbered from 0; the generator tracks follow the arranger's)
  void R_SetTrackScale(int32_t tNo, double tScale);
  int32_t R_SetTrackVol(int32_t track, double volume);
  int32_t R_SetTrackPan(int32_t track, double panorama);
  int32_t R_SetTrackChorus(int32_t track, double chorus);
  int32_t R_SetTrackReverb(int32_t track, double reverb);
  int32_t R_SetTrackEcho(int32_t track, double echo);
  // The engine's value: -1.0 for a bad track, 0.0 when not called.
  double R_GetTrackVol(int32_t track);
  double R_GetTrackPan(int32_t track);
  double R_GetTrackChorus(int32_t track);
  double R_GetTrackReverb(int32_t track);
  double R_GetTrackEcho(int32_t track);
  int32_t R_MuteTrack(int32_t track, int32_t mute);
  // The library has no such routine: never reaches the engine.
  int32_t R_SoloTrack(int32_t track, int32_t solo);

  // ---- 3D animator
  // Remembers the 3D screen's preview rectangle and window (also before the
  // engine started) and creates the animator there.
  int32_t R_Do3DInit();
  int32_t R_Clear3D();
  // The library has no such routine: never reaches the engine.
  int32_t R_Stop3DPreview();
  // -1 arguments take the remembered parent and rectangle, also in the
  // caller's variables.
  int32_t R_Set3DParent(int32_t& handleParent, int32_t mode);
  int32_t R_Move3DWindow(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
  // Full screen at 640 x 480 (the sizes are not read) until the first key
  // event at the full-screen key receiver; without a made animator, which
  // sends that key, it ends at once.
  int32_t R_AnimatorFullScreen(int32_t width, int32_t heigth);
  int32_t R_SetAmbientColors(int32_t red, int32_t green, int32_t blue);
  int32_t R_SetDiffuseColors(int32_t red, int32_t green, int32_t blue);
  Receiver& FullScreenReceiver() { return m_receiver; }

  // ---- drags out of the archive view; the name comes back bounded by the
  // caller's text, as every text answer
  int32_t R_IsArchiveDragging();
  int32_t R_DidArchiveDrop();
  int32_t R_GetDragInfo(int32_t& xPos, int32_t& yPos, int32_t& width, int32_t& height,
                        std::string& sampleName);
  // The engine's answer (0 dropped, 1 no track there, 2 generator track, 3
  // refused); 0 when not called.
  int32_t R_DoDrag(int32_t arrangerX, int32_t arrangerY);
  int32_t R_GetDropPos(int32_t& x, int32_t& y);

  // ---- generator sounds: a catalogue sample by its display name, as a wave
  // file or as its part of the sample block file
  int32_t R_SetMatrixDefaultSound(int32_t matrix, std::string& sample);
  int32_t R_GrooveSetPadSound(int16_t padNo, std::string& sample);
  // Also remember the sound at the current bar and under "hgSamName" or
  // "bgSamName", before the engine started too.
  int32_t R_HyperSetSound(std::string& sample);
  int32_t R_BassSetSound(std::string& sample);
  // A block sound at offset 0 sends the chord sound remembered before.
  int32_t R_ChordSetSound(std::string& sample);

  // ---- groove generator
  int32_t R_GrooveCreateNewClip(float mixPos, int32_t color);
  int32_t R_GroovePadFxToggle(int16_t padNo, int32_t use);
  int32_t R_GrooveSetPadPitch(int32_t padNoas, double percent);
  // A volume above 0.99 (compared as floats) becomes 0.99, in the caller's
  // variable too.
  int32_t R_GrooveSetPadVolume(int32_t padNoas, double& percent);
  int32_t R_GrooveSetPadPanorama(int32_t padNoas, double percent);
  int32_t R_GroovePadReverseToggle(int32_t padNoas, int32_t use);
  int32_t R_GroovePadInMatrixToggle(int32_t padNoas, int32_t pos, int32_t setK);
  // The engine's values; 0 when not called.
  int32_t R_GrooveGetPadFX(int32_t padNo);
  double R_GrooveGetPadVolume(int32_t padNo);
  double R_GrooveGetPadPitch(int32_t padNo);
  double R_GrooveGetPadPanorama(int32_t padNo);
  int32_t R_GrooveGetPadReverse(int32_t padNo);
  // The file path of the pad's sound as the song holds it; empty when the
  // engine has none.
  std::string R_GrooveGetPadSound(int32_t padNo);
  int32_t R_GroovePreview();
  int32_t R_GroovePlayPad(int16_t padNo);
  int32_t R_GroovePlay(int32_t use);
  int32_t R_GrooveStop();
  int32_t R_GrooveClearMatrix();
  // The engine fills noRows x noColumns cells of the matrix, row by row; a
  // matrix with fewer cells is left alone.
  int32_t R_GrooveGetMatrixState(std::span<int32_t> matrix, int32_t noRows, int32_t noColumns);

  // ---- hyper and bass generators
  int32_t R_HyperCreateNewClip(float mixPos, std::string& sample, int32_t color);
  int32_t R_HyperKeyToggle(int32_t keyNo, int32_t pos, int32_t setK);
  int32_t R_HyperKeyConnect(int32_t keyNo, int32_t pos, int32_t setK);
  int32_t R_HyperKeyAccentToggle(int32_t keyNo, int32_t pos);
  int32_t R_HyperGetKeyAccent(int32_t keyNo, int32_t pos, int32_t& accent);
  int32_t R_HyperGetMatrixState(std::span<int32_t> matrix, int32_t noRows, int32_t noColumns);
  int32_t R_HyperPreview();
  int32_t R_HyperStop();
  int32_t R_HyperClearMatrix();
  int32_t R_HyperPlayKey(int32_t keyNo);
  int32_t R_HyperPlay(int32_t use);
  int32_t R_BassCreateNewClip(float mixPos, std::string& sampleName, int32_t color);
  int32_t R_BassKeyToggle(int32_t keyNo, int32_t pos, int32_t setK);
  int32_t R_BassKeyConnect(int32_t keyNo, int32_t pos, int32_t setK);
  int32_t R_BassKeyAccentToggle(int32_t keyNo, int32_t pos);
  int32_t R_BassKeySlideUpToggle(int32_t keyNo, int32_t pos);
  int32_t R_BassKeySlideDownToggle(int32_t keyNo, int32_t pos);
  int32_t R_BassGetKeyAccent(int32_t keyNo, int32_t pos, int32_t& accent);
  int32_t R_BassGetKeySlide(int32_t keyNo, int32_t pos, int32_t& slide);
  int32_t R_BassGetMatrixState(std::span<int32_t> matrix, int32_t noRows, int32_t noColumns);
  int32_t R_BassPreview();
  int32_t R_BassClearMatrix();
  int32_t R_BassPlayKey(int32_t keyNo);
  int32_t R_BassPlay(int32_t use);

  // ---- chord generator
  int32_t R_ChordCreateNewClip();
  int32_t R_ChordSetEffect(int32_t effect);
  int32_t R_ChordPlay(int32_t play);
  int32_t R_ChordCreateStroke(int32_t key, int32_t pos, int32_t length);
  // The engine's status; -1 when not called.
  int32_t R_ChordSave(std::string& filepath);
  int32_t R_ChordLoopToggle(int32_t use);
  double R_GetChordPlayPos();

  // ---- sample editor, time and tune
  // The engine's status; -1 when not called. editorSampleAddress holds the
  // buffer, null when the engine refused it.
  int32_t R_AlocateEditSample(int32_t length);
  // The buffer as the last allocation lent it (length frames of two 16-bit
  // samples); empty while there is none.
  std::span<int16_t> EditSample() const;
  int32_t R_EditorDataChanged();
  // The engine's status; -1 when not called.
  int32_t R_EditSaveSample(std::string& filepath);
  int32_t R_EditSetVoulme(double percent);
  int32_t R_EditPlay(int32_t use);
  int32_t R_EditStop();
  int32_t R_EditMetronomUseToggle(int32_t use);
  int32_t R_EditLoopToggle(int32_t use);
  int32_t R_TimeTuneSetTuneA(int32_t onOff);
  int32_t R_SetTuneAFile(std::string& filepath);
  int32_t R_TimeTuneUseToggle(int32_t use);
  int32_t R_TimeTuneSetTune(int32_t addedValue);
  int32_t R_TimeTuneSetRate(int32_t bmpRate);
  int32_t R_TimeTuneSetOriginalRate(int32_t bpmRate);
  // Ask the engine; its value is not passed on.
  int32_t R_TimeTuneGetCurrentRate();
  int32_t R_TimeTuneGetOriginalRate();

  // ---- clip effects of the sample editor
  int32_t R_EQUseToggle(int32_t use);
  // Faders 1 to 21 reach the engine as bands 0 to 20; others do nothing.
  int32_t R_EQSetFader(int32_t fader, double percent);
  int32_t R_EQReset();
  int32_t R_PowerSweepUseToggle(int32_t use);
  int32_t R_PowerSweepSetCutOff(double percent);
  int32_t R_PowerSweepSetResonance(double percent);
  int32_t R_PowerSweepSetDirection(double direction);
  int32_t R_PowerSweepSetTime(double duration);
  // The engine's value; 0.0 when not called.
  double R_GetSweepSliderValue(double slider, int32_t noSliders);
  int32_t R_OverdriveUseToggle(int32_t use);
  int32_t R_OverdriveSetDrive(double percent);
  int32_t R_ChorusUseToggle(int32_t use);
  int32_t R_ChorusSetSpeed(double percent);
  int32_t R_ChorusSetDrive(double percent);
  int32_t R_EchoUseToggle(int32_t use);
  int32_t R_EchoSetType(int32_t echoType);
  int32_t R_EchoSetTime(double duration);
  int32_t R_EchoSetFeedback(double percent);
  int32_t R_EchoSetVolume(double percent);
  int32_t R_ReverbUseToggle(int32_t use);
  int32_t R_ReverbSetType(int32_t reverbType);
  int32_t R_ReverbSetTime(double duration);
  int32_t R_ReverbSetPredelay(double percent);
  int32_t R_ReverbSetVolume(double percent);
  int32_t R_VocoderUseToggle(int32_t use);
  int32_t R_VocoderSetSound(std::string& sample);
  int32_t R_VocoderSetContour(double percent);
  int32_t R_VocoderSetTone(double percent);
  int32_t R_VocoderAddHarmonizer(int32_t position);
  int32_t R_VocoderRemoveHarmonizer(int32_t position);
  int32_t R_UseHarmonizer(int32_t use);

  // ---- master effects of the mix
  int32_t R_MEQUse(int32_t use);
  // Faders 1 to 10 reach the engine as bands 0 to 9; others do nothing.
  int32_t R_MEQSetFader(int32_t fader, double percent);
  int32_t R_UseComperssor(int32_t use);
  // The engine gets half the drive.
  int32_t R_SetCompressorDrive(double drive);
  int32_t R_SetCompressorGain(double gain);
  int32_t R_UseStereoWide(int32_t use);
  int32_t R_SetStereoWide(double wide);
  int32_t R_MReverbUse(int32_t use);
  int32_t R_MSetReverbType(int32_t reverbType);
  int32_t R_MReverbSetTime(double duration);
  int32_t R_MReverbSetPredelay(double percent);
  int32_t R_MReverbSetVolume(double percent);
  // The switches: the engine's answer, 0 when not called.
  int32_t R_MReverbUsage();
  // The getters ask the engine and leave the caller's variable as it is.
  int32_t R_MReverbGetTime(double& duration);
  int32_t R_MReverbGetPredelay(double& percent);
  int32_t R_MReverbGetVolume(double& percent);
  int32_t R_MEchoUse(int32_t use);
  int32_t R_MSetEchoType(int32_t echoType);
  int32_t R_MEchoSetTime(double duration);
  int32_t R_MEchoSetFeedback(double percent);
  int32_t R_MEchoSetVolume(double percent);
  int32_t R_MEchoUsage();
  int32_t R_MEchoGetTime(double& duration);
  int32_t R_MEchoGetFeedback(double& percent);
  int32_t R_MEchoGetVolume(double& percent);
  int32_t R_MChorusUse(int32_t use);
  int32_t R_MChorusSetSpeed(double percent);
  int32_t R_MChorusSetDrive(double percent);
  int32_t R_MChorusUsage();
  int32_t R_MChorusGetSpeed(double& percent);

 private:
  // Calls a routine while the engine is ready (Engine) or at any time
  // (Always); empty when skipped or when the routine cannot be bound.
  template <class Fn, class... Args>
  auto Engine(zvac::BoundRoutine<Fn> VandrelRoutines::*routine, Args&&... args);
  template <class Fn, class... Args>
  auto Always(zvac::BoundRoutine<Fn> VandrelRoutines::*routine, Args&&... args);
  // Engine for the methods that answer 0 whatever the routine did.
  template <class Fn, class... Args>
  int32_t Send(zvac::BoundRoutine<Fn> VandrelRoutines::*routine, Args&&... args);
  // A debug line while tracing is switched on.
  void Trace(const std::string& text, bool toFile, bool asBox, bool toList);
  // The window of the sample pool scene.
  bool SamplePoolWindow(int32_t& window);
  // Left (plus an offset), top, width and height of an element, one step
  // each; a step that fails leaves its value as it was.
  void ElementRectangle(int32_t elementIndex, int32_t leftOffset, int32_t& left, int32_t& top,
                        int32_t& width, int32_t& height);
  // The full-screen end that the key receiver runs.
  void EndAnimatorFullScreen();
  // A catalogue sample as the engine takes a sound (GeneratorSounds.cpp).
  struct SoundSource;
  SoundSource LookUpSound(const std::string& sample);
  int32_t SetGeneratorSound(int32_t generator, std::string& sample);
  template <class Fn>
  int32_t MatrixState(zvac::BoundRoutine<Fn> VandrelRoutines::*routine, std::span<int32_t> matrix,
                      int32_t noRows, int32_t noColumns);
  int32_t SetFader(bool master, int32_t fader, double percent);

  VandrelLibrary& m_library;
  ISkinEngine* m_skin = nullptr;
  IBridgeHost* m_host = nullptr;

  std::string arrangerConstantsFile;  // "ArrangerConstants\" and the file of the screen tier
  int32_t rightChannelOffset = 0;     // right channel of the last catalogue lookup
  int32_t rightChannelSize = 0;
  int32_t archiveParent = 0;  // the archive view's parent window
  int32_t x3D = 0;            // 3D preview rectangle and window, set by the 3D start
  int32_t y3D = 0;
  int32_t animatorWindow = 0;
  bool animatorMade = false;  // the engine made the animator: it ends full screen by a key
  // The chord generator's block sound, sent again for a sample at offset 0.
  std::string chordFile;
  int32_t chordLeftOffset = 0;
  int32_t chordLeftSize = 0;
  int32_t chordRightOffset = 0;
  int32_t chordRightSize = 0;
  int32_t chordBars = 0;
  int32_t m_editSampleFrames = 0;  // frames of the buffer the last allocation lent
  Receiver m_receiver{[this] { EndAnimatorFullScreen(); }};
};

}  // namespace korvan
