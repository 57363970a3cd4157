// The flat routines of Vandrel: the one table of their names and signatures.
// The program binds them by name (dlsym) and takes their types from here, so
// a mismatch fails to compile; vandrel-cli calls them by the same table.
//
// Conventions of every routine:
// - Results: 0 for success and -1 for failure unless a comment says
//   otherwise; getters answer -1 or -1.0 on failure. No exception leaves a
//   routine.
// - Before DoVandrelInit, after a failed DoVandrelInit and after
//   DoVandrelCleanUp every routine answers its failure value and changes
//   nothing (out-parameters untouched, text buffers set to the empty text),
//   except the few that only keep a setting for later (SetMasterBeatRate,
//   SetPathForBlockType, SetEventPumpHook and the flag registrations).
// - Texts are 8-bit Windows-1252 strings. A routine that hands out a text
//   takes the caller's buffer and its size in bytes (the int32_t after the
//   buffer); it writes at most size - 1 bytes and a terminating NUL, and
//   nothing when the size is 0 or less.
// - Positions, lengths and offsets are doubles in beats (4 beats a bar)
//   unless named bars. Flags are int32_t, 0 off, anything else on.
// - Windows are the platform layer's window handles (small integers, 0 for
//   none). Arrange objects are the document's untyped handles.
// - An int32_t* argument of a Set...Flag(s) routine is the address of one of
//   the caller's flag variables, kept until the process ends; the engine
//   writes 1 (or -1) there when something happened.
//
// Routines that the library does not define yet are declared here all the
// same: binding them by name fails, and only that call fails.
#pragma once

#include <cstdint>

#include "zvac/Export.h"

// Called by long engine operations so that the program can keep its windows
// alive: progress 0..100, or -1 when there is none to show.
using VandrelEventPumpHook = void (*)(int32_t progress);

extern "C" {

// Start-up and clean-up
KORVAN_EXPORT int32_t DoVandrelInit(const char* appFolder, const char* constantsFile,
                                    const char* startMix, int32_t x, int32_t y, int32_t width,
                                    int32_t height, double beatsPerSecond, int32_t newMixTracks,
                                    int32_t useHyper, int32_t useGroove, int32_t useBass);
KORVAN_EXPORT int32_t DoVandrelCleanUp();
// Installs the hook that long operations call (null: none). Answers 0.
KORVAN_EXPORT int32_t SetEventPumpHook(VandrelEventPumpHook hook);

// Transport, tempo and metronome
KORVAN_EXPORT int32_t MainPlay(int32_t flag);
KORVAN_EXPORT int32_t AudioMainLoop(int32_t use, double start, double end);
KORVAN_EXPORT int32_t AudioSeekToBar(double bar);
KORVAN_EXPORT int32_t GetPlayPos(double* position);
// The song's length in bars.
KORVAN_EXPORT double GetMixLength();
KORVAN_EXPORT int32_t GetOfflinePlayPos(double* position);
KORVAN_EXPORT int32_t SetPlaybackType(int32_t type);
KORVAN_EXPORT int32_t SetCountInWave(const char* path);
// Seconds.
KORVAN_EXPORT int32_t GetCountInPlayPos(double* seconds);
KORVAN_EXPORT int32_t SetMasterBeatRate(int32_t bpm);
KORVAN_EXPORT int32_t SetMasterPitch(double factor);
KORVAN_EXPORT int32_t AudioUseMetronome(int32_t flag);
KORVAN_EXPORT int32_t SetMetronomeWave(const char* path);

// Mix load, save and reset
KORVAN_EXPORT int32_t LoadMix(const char* path);
KORVAN_EXPORT int32_t SaveMix(const char* path, int32_t flag);
KORVAN_EXPORT int32_t GetMixInfo(int32_t unused1, int32_t unused2, int32_t unused3,
                                 int32_t unused4);
KORVAN_EXPORT int32_t ClearAll();
KORVAN_EXPORT int32_t ClearAudio();

// Arranger display and engine flags
KORVAN_EXPORT int32_t SetScrollFlags(int32_t* x, int32_t* y);
KORVAN_EXPORT int32_t SetPositionFlags(int32_t* bar, int32_t* track);
KORVAN_EXPORT int32_t SetArrangerMouseFlags(int32_t* left, int32_t* right, int32_t* unused);
KORVAN_EXPORT int32_t SetArchiveMouseFlags(int32_t* left, int32_t* right, int32_t* preview);
KORVAN_EXPORT int32_t SetSceneClipFlags(int32_t* hyper, int32_t* bass, int32_t* groove);
KORVAN_EXPORT int32_t SetDragAndDropFlags(int32_t* drag, int32_t* drop);
KORVAN_EXPORT int32_t SetContexMenuFlags(int32_t* clip, int32_t* other);
KORVAN_EXPORT int32_t SetQuickTippFlag(int32_t* flag);
KORVAN_EXPORT int32_t SetShownNumberFlag(int32_t* flag);
KORVAN_EXPORT int32_t GetNewScrollPos(float* x, float* y);
KORVAN_EXPORT int32_t GetNewPositions(int32_t* bar, int32_t* track);
KORVAN_EXPORT int32_t NumberToBeShowm(double* number);
KORVAN_EXPORT int32_t GetQuickTippInfo(int32_t* x, int32_t* y, char* text, int32_t textSize);
KORVAN_EXPORT int32_t SetArrangerParent(int32_t window, int32_t flag);
KORVAN_EXPORT int32_t MoveArranger(int32_t x, int32_t y, int32_t width, int32_t height);
KORVAN_EXPORT int32_t SeekToTrack(int32_t track);
KORVAN_EXPORT int32_t SetDisplayXPos(double pos);
KORVAN_EXPORT int32_t SetDisplayYPos(double pos);
KORVAN_EXPORT int32_t SeekToBar(double bar);
KORVAN_EXPORT int32_t SetMainMixPos(double beats);
KORVAN_EXPORT int32_t ShowScene(const char* name);
KORVAN_EXPORT int32_t SetTrackOrderMode(int32_t mode);
KORVAN_EXPORT int32_t FirstTrackShouldBe(int32_t type);
KORVAN_EXPORT int32_t SetBackground(const char* bitmap, int32_t archive, double repeatsX,
                                    double repeatsY);
KORVAN_EXPORT int32_t SetRawClipName(const char* fileName);
// The four redraw routines answer the archive-dragging flag (0 or 1), -1 on failure.
KORVAN_EXPORT int32_t UpdateDisplayWindows();
KORVAN_EXPORT int32_t UpdateArrangerWindow();
KORVAN_EXPORT int32_t UpdateSampleWindow();
KORVAN_EXPORT int32_t Update3DWindow();
KORVAN_EXPORT int32_t SendProxyCommand(const char* command, double value);

// Archive view
KORVAN_EXPORT int32_t CreateArchiveView(const char* constantsFile, int32_t x, int32_t y,
                                        int32_t width, int32_t height, int32_t parent,
                                        int32_t unused);
KORVAN_EXPORT int32_t CreateArchiveTrack();
KORVAN_EXPORT int32_t CreateArchiveClip(int32_t isWave, int32_t is3D, const char* name,
                                        const char* path, float position, double length,
                                        int32_t bars, int32_t colour, int32_t leftOffset,
                                        int32_t leftSize, int32_t rightOffset, int32_t rightSize,
                                        int32_t blockType);
KORVAN_EXPORT int32_t ArchiveSeekToTrak(int32_t track);
KORVAN_EXPORT int32_t ClearArchive();
KORVAN_EXPORT int32_t SetArchiveParent(int32_t window, int32_t flag);
KORVAN_EXPORT int32_t GetArchiveSampleName(char* name, int32_t nameSize);
KORVAN_EXPORT int32_t GetArchiveSelectedWave(char* name, int32_t nameSize);
// 0 or 1.
KORVAN_EXPORT int32_t IsArchiveDragging();
KORVAN_EXPORT int32_t DidArchiveDrop();
KORVAN_EXPORT int32_t GetDragInfo(int32_t* dx, int32_t* dy, int32_t* width, int32_t* height,
                                  char* name, int32_t nameSize);
KORVAN_EXPORT int32_t GetDropPos(int32_t* x, int32_t* y);
// 0 dropped, 1 no track under the point, 2 generator track, 3 3D object refused, -1 failure.
KORVAN_EXPORT int32_t DoDrag(int32_t x, int32_t y);

// Arranger track set
KORVAN_EXPORT int32_t ArrangerCreateNewClip(int32_t track, float position, double length,
                                            const char* name, const char* path, int32_t isWave,
                                            int32_t colour, int32_t leftOffset, int32_t leftSize,
                                            int32_t rightOffset, int32_t rightSize,
                                            int32_t blockType);
KORVAN_EXPORT int32_t ArrangerCreateNewClipAt(int32_t x, int32_t y, double length, const char* name,
                                              const char* path, int32_t isWave, int32_t colour,
                                              int32_t leftOffset, int32_t leftSize,
                                              int32_t rightOffset, int32_t rightSize,
                                              int32_t blockType);
KORVAN_EXPORT int32_t ArrangerRemoveClip(void* clip, int32_t track);
KORVAN_EXPORT int32_t ArrangerMoveClip(void* clip, void* fromTrack, void* toTrack,
                                       int32_t position);
KORVAN_EXPORT int32_t SetPathForBlockType(const char* folder, int32_t blockType);
KORVAN_EXPORT int32_t GetImportSample(char* name, int32_t nameSize);
KORVAN_EXPORT int32_t ReplacePath(const char* oldPath, const char* newPath);
KORVAN_EXPORT int32_t ReplaceText(const char* oldName, const char* newName);
KORVAN_EXPORT int32_t ReplacePathForText(const char* name, const char* path);
KORVAN_EXPORT int32_t DeleteSound(const char* name);
// A text of the song for tools and tests: a first line "audio tracks N of M"
// (tracks present of numbers in use), then one line per clip of each audio
// track in number order: its track, position, length, offset, text, sample
// name, file and sound.
KORVAN_EXPORT int32_t DescribeSong(char* text, int32_t textSize);

// Track mixer and master effects
KORVAN_EXPORT int32_t SetTrackVol(int32_t track, double volume);
KORVAN_EXPORT int32_t SetTrackPan(int32_t track, double pan);
KORVAN_EXPORT int32_t SetTrackChorus(int32_t track, double value);
KORVAN_EXPORT int32_t SetTrackReverb(int32_t track, double value);
KORVAN_EXPORT int32_t SetTrackEcho(int32_t track, double value);
KORVAN_EXPORT int32_t MuteTrack(int32_t track, int32_t flag);
KORVAN_EXPORT double GetTrackVol(int32_t track);
KORVAN_EXPORT double GetTrackPan(int32_t track);
KORVAN_EXPORT double GetTrackChorus(int32_t track);
KORVAN_EXPORT double GetTrackReverb(int32_t track);
KORVAN_EXPORT double GetTrackEcho(int32_t track);
KORVAN_EXPORT int32_t SetClickedClipVolume(double volume);
KORVAN_EXPORT double GetClickedClipVolume();
KORVAN_EXPORT int32_t SetMasterVolume(double volume);
KORVAN_EXPORT int32_t GetMasterVolume(double* left, double* right);
KORVAN_EXPORT int32_t UseStereoWide(int32_t flag);
KORVAN_EXPORT int32_t SetStereoWide(double value);
KORVAN_EXPORT int32_t UseComperssor(int32_t flag);
KORVAN_EXPORT int32_t SetCompressorDrive(double value);
KORVAN_EXPORT int32_t SetCompressorGain(double value);
KORVAN_EXPORT int32_t MChorusUse(int32_t flag);
KORVAN_EXPORT int32_t MChorusUsage();
KORVAN_EXPORT int32_t MChorusSetSpeed(double value);
KORVAN_EXPORT double MChorusGetSpeed();
KORVAN_EXPORT int32_t MChorusSetVolume(double value);
KORVAN_EXPORT double MChorusGetVolume();
KORVAN_EXPORT int32_t MChorusSetDrive(double value);
KORVAN_EXPORT int32_t MEchoUse(int32_t flag);
KORVAN_EXPORT int32_t MEchoUsage();
KORVAN_EXPORT int32_t MSetEchoType(int32_t type);
KORVAN_EXPORT int32_t MEchoSetTime(double value);
KORVAN_EXPORT double MEchoGetTime();
KORVAN_EXPORT int32_t MEchoSetFeedback(double value);
KORVAN_EXPORT double MEchoGetFeedback();
KORVAN_EXPORT int32_t MEchoSetVolume(double value);
// The argument is not read; callers pass it all the same.
KORVAN_EXPORT double MEchoGetVolume(double unused);
KORVAN_EXPORT int32_t MReverbUse(int32_t flag);
KORVAN_EXPORT int32_t MReverbUsage();
KORVAN_EXPORT int32_t MSetReverbType(int32_t type);
KORVAN_EXPORT int32_t MReverbSetTime(double value);
KORVAN_EXPORT double MReverbGetTime();
KORVAN_EXPORT int32_t MReverbSetPredelay(double value);
KORVAN_EXPORT double MReverbGetPredelay();
KORVAN_EXPORT int32_t MReverbSetVolume(double value);
KORVAN_EXPORT double MReverbGetVolume();
KORVAN_EXPORT int32_t MEQUse(int32_t flag);
KORVAN_EXPORT int32_t MEQSetFader(int32_t band, double value);

// Audio, video and clip export
// Renders the mix in chunks; the pump hook hears each new percent done. -1
// also when CancelExport stopped it (the file is then as it was).
KORVAN_EXPORT int32_t ExportAudioMix(const char* file);
// Stops the mix render that runs (called from the pump hook) after its
// current chunk, or the live 3D export after its current frame (its shorter
// video is complete); the next export starts afresh.
KORVAN_EXPORT int32_t CancelExport();
// 0 done, 1 when the export graph cannot be completed.
KORVAN_EXPORT int32_t CompressedAudioExport(const char* file, const char* compressor);
// 0 done, 1 when the interleaving graph cannot be built.
KORVAN_EXPORT int32_t ExportInterleaved(const char* file, const char* videoFile);
// 0 done or cancelled, 3 when the export graph cannot be completed.
KORVAN_EXPORT int32_t DoLive3DExport(int32_t width, int32_t height, const char* file, double start,
                                     double end, int32_t framesPerSecond, const char* codec);
KORVAN_EXPORT int32_t ShowFilterPropertyPage(int32_t window, int32_t kind, const char* codec);
KORVAN_EXPORT int32_t ExportClip(const char* file, int32_t track, double position);
KORVAN_EXPORT int32_t HyperExportClip(const char* file);
KORVAN_EXPORT int32_t BassExportClip(const char* file);
KORVAN_EXPORT int32_t GrooveExportClip(const char* file);

// 3D animator
KORVAN_EXPORT int32_t Do3DInit(const char* resourceFolder, const char* resourceFile, int32_t x,
                               int32_t y, int32_t width, int32_t height, int32_t parent,
                               int32_t objectTrackCount);
KORVAN_EXPORT int32_t Clear3D();
KORVAN_EXPORT int32_t SetTrackScale(int32_t track, double scale);
KORVAN_EXPORT int32_t SetAmbientColors(int32_t red, int32_t green, int32_t blue);
KORVAN_EXPORT int32_t SetDiffuseColors(int32_t red, int32_t green, int32_t blue);
KORVAN_EXPORT int32_t AnimatorFullScreen(int32_t width, int32_t height, int32_t window);
KORVAN_EXPORT int32_t AnimatorExitedFullScreen();
KORVAN_EXPORT int32_t MainPasteDocSelection();
KORVAN_EXPORT int32_t ResetDocSelection();
KORVAN_EXPORT int32_t Set3DParent(int32_t window, int32_t flag);
KORVAN_EXPORT int32_t Move3DWindow(int32_t x, int32_t y, int32_t width, int32_t height);
KORVAN_EXPORT int32_t Preview3DObject(const char* miniMixPath);
// The object of a mini mix placed on the song's 3D track of that number
// from position for length (beats), named by text: 0 placed, 3 the track
// takes no such object, -1 no 3D track of that number or a file that cannot
// be read.
KORVAN_EXPORT int32_t Insert3DObject(int32_t track, const char* miniMixPath, double position,
                                     double length, const char* text);

// Hyper and Bass generators
KORVAN_EXPORT int32_t HyperSetSound(const char* name, const char* path, int32_t isWave,
                                    int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                                    int32_t rightSize, int32_t blockType);
KORVAN_EXPORT int32_t BassSetSound(const char* name, const char* path, int32_t isWave,
                                   int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                                   int32_t rightSize, int32_t blockType);
KORVAN_EXPORT int32_t HyperCreateNewClip(float position, const char* name, const char* path,
                                         int32_t isWave, int32_t colour, int32_t leftOffset,
                                         int32_t leftSize, int32_t rightOffset, int32_t rightSize);
KORVAN_EXPORT int32_t BassCreateNewClip(float position, const char* name, const char* path,
                                        int32_t isWave, int32_t colour, int32_t leftOffset,
                                        int32_t leftSize, int32_t rightOffset, int32_t rightSize);
KORVAN_EXPORT int32_t HyperKeyToggle(int32_t row, int32_t step, int32_t on);
KORVAN_EXPORT int32_t BassKeyToggle(int32_t row, int32_t step, int32_t on);
KORVAN_EXPORT int32_t HyperKeyConnect(int32_t row, int32_t step, int32_t on);
KORVAN_EXPORT int32_t BassKeyConnect(int32_t row, int32_t step, int32_t on);
KORVAN_EXPORT int32_t HyperKeyAccentToggle(int32_t row, int32_t step);
KORVAN_EXPORT int32_t BassKeyAccentToggle(int32_t row, int32_t step);
KORVAN_EXPORT int32_t BassKeySlideUpToggle(int32_t row, int32_t step);
KORVAN_EXPORT int32_t BassKeySlideDownToggle(int32_t row, int32_t step);
// Status: 0 with the value, 1 (value 0) when the note has no accent, -1 outside the matrix.
KORVAN_EXPORT int32_t HyperGetKeyAccent(int32_t row, int32_t step, int32_t* value);
KORVAN_EXPORT int32_t BassGetKeyAccent(int32_t row, int32_t step, int32_t* value);
KORVAN_EXPORT int32_t BassGetKeySlide(int32_t row, int32_t step, int32_t* value);
KORVAN_EXPORT int32_t HyperPlayKey(int32_t row);
KORVAN_EXPORT int32_t BassPlayKey(int32_t row);
KORVAN_EXPORT int32_t HyperPlay(int32_t flag);
KORVAN_EXPORT int32_t BassPlay(int32_t flag);
KORVAN_EXPORT int32_t HyperStop();
KORVAN_EXPORT int32_t HyperPreview();
KORVAN_EXPORT int32_t BassPreview();
KORVAN_EXPORT int32_t HyperClearMatrix();
KORVAN_EXPORT int32_t BassClearMatrix();
// Writes rows x steps cell words, row after row, into the caller's array.
KORVAN_EXPORT int32_t HyperGetMatrixState(int32_t* cells, int32_t rows, int32_t steps);
KORVAN_EXPORT int32_t BassGetMatrixState(int32_t* cells, int32_t rows, int32_t steps);
KORVAN_EXPORT int32_t BassSetCurrentSample(int32_t n);

// Groove generator
KORVAN_EXPORT int32_t GrooveSetPadSound(int32_t pad, const char* name, const char* path,
                                        int32_t isWave, int32_t length, int32_t leftOffset,
                                        int32_t leftSize, int32_t rightOffset, int32_t rightSize,
                                        int32_t blockType);
KORVAN_EXPORT int32_t GrooveCreateNewClip(float position, int32_t colour);
KORVAN_EXPORT int32_t GroovePadFx(int32_t pad, int32_t flag);
KORVAN_EXPORT int32_t GrooveGetPadFX(int32_t pad);
KORVAN_EXPORT int32_t GrooveSetPadVolume(int32_t pad, double volume);
KORVAN_EXPORT double GrooveGetPadVolume(int32_t pad);
KORVAN_EXPORT int32_t GrooveSetPadPitch(int32_t pad, double pitch);
KORVAN_EXPORT double GrooveGetPadPitch(int32_t pad);
KORVAN_EXPORT int32_t GrooveSetPadPanorama(int32_t pad, double pan);
KORVAN_EXPORT double GrooveGetPadPanorama(int32_t pad);
KORVAN_EXPORT int32_t GroovePadReverse(int32_t pad, int32_t flag);
KORVAN_EXPORT int32_t GrooveGetPadReverse(int32_t pad);
// The file path of the pad's sound (see CGrooveGenerator::GetPadSoundPath);
// -1 and an empty text for a pad without one.
KORVAN_EXPORT int32_t GrooveGetPadSound(int32_t pad, char* path, int32_t pathSize);
KORVAN_EXPORT int32_t RecordPads(int32_t flag);
// A negative step means the step under the play position.
KORVAN_EXPORT int32_t GroovePadInMatrixToggle(int32_t pad, int32_t step, int32_t on);
KORVAN_EXPORT int32_t GroovePlayPad(int32_t pad);
KORVAN_EXPORT int32_t GroovePlay(int32_t flag);
KORVAN_EXPORT int32_t GrooveStop();
KORVAN_EXPORT int32_t GroovePreview();
KORVAN_EXPORT int32_t GrooveClearMatrix();
KORVAN_EXPORT int32_t GrooveGetMatrixState(int32_t* cells, int32_t rows, int32_t steps);

// Chord generator
KORVAN_EXPORT int32_t ChordSetSound(const char* path, int32_t isWave, int32_t leftOffset,
                                    int32_t leftSize, int32_t rightOffset, int32_t rightSize,
                                    int32_t length);
KORVAN_EXPORT int32_t ChordCreateNewClip();
KORVAN_EXPORT int32_t ChordCreateStroke(int32_t row, int32_t startStep, int32_t length);
KORVAN_EXPORT int32_t ChordSetEffect(int32_t type);
KORVAN_EXPORT int32_t ChordPlay(int32_t flag);
KORVAN_EXPORT int32_t ChordSave(const char* file);
KORVAN_EXPORT int32_t ChordLoop(int32_t flag);
KORVAN_EXPORT int32_t ChordGetMatrixState(int32_t* cells, int32_t rows, int32_t steps);
// Bars.
KORVAN_EXPORT double GetChordPlayPos();

// Shared by the generators: kind 1 Hyper, 2 Bass, 3 groove
KORVAN_EXPORT int32_t SetMatrixDefaultColor(int32_t kind, int32_t colour);
KORVAN_EXPORT int32_t SetMatrixDefaultSound(int32_t kind, const char* name, const char* path,
                                            int32_t isWave, int32_t leftOffset, int32_t leftSize,
                                            int32_t rightOffset, int32_t rightSize, double length,
                                            int32_t blockType);
KORVAN_EXPORT int32_t GetMatrixClipName(int32_t kind, double position, char* name,
                                        int32_t nameSize);

// Undo and clipboard
KORVAN_EXPORT int32_t MainUndo();
KORVAN_EXPORT int32_t MainRedo();
// 1 when there is a step to undo, 0 when none, -1 on failure.
KORVAN_EXPORT int32_t MainCanUndo();
KORVAN_EXPORT int32_t MainBeginUndo();
KORVAN_EXPORT int32_t ClearUndoStack();
KORVAN_EXPORT int32_t CopyClips();
KORVAN_EXPORT int32_t CutClips();
KORVAN_EXPORT int32_t PasteClips(double position);
KORVAN_EXPORT int32_t DeleteClips();
KORVAN_EXPORT int32_t AddSelectionToDocClipboard();
KORVAN_EXPORT int32_t GetExplorerFile(char* name, int32_t nameSize);

// Sample editor: playback and the edit sample
// Writes the edit buffer of `frames` stereo 16-bit frames into *buffer. When
// the memory cannot be had (or frames is negative) answers -1 and writes null.
KORVAN_EXPORT int32_t AlocateEditSample(int32_t frames, int16_t** buffer);
KORVAN_EXPORT int32_t EditorDataChanged();
KORVAN_EXPORT int32_t EditSamplePosIs(int32_t position);
KORVAN_EXPORT int32_t EditPlay(int32_t flag);
KORVAN_EXPORT int32_t EditStop();
KORVAN_EXPORT int32_t EditLoop(int32_t flag);
// Frames played; -1 when a play without loop has ended.
KORVAN_EXPORT int32_t GetNoStreamedSamples();
KORVAN_EXPORT int32_t SetEditorSampleRate(int32_t rate);
KORVAN_EXPORT int32_t EditSetVoulme(double volume);
KORVAN_EXPORT int32_t GetEditorVolume(double* left, double* right);
KORVAN_EXPORT int32_t EditSaveSample(const char* path);
KORVAN_EXPORT int32_t EditMetronomUse(int32_t flag);
KORVAN_EXPORT int32_t SetTuneAFile(const char* path);
KORVAN_EXPORT int32_t EditUseTuneA(int32_t flag);

// Sample editor: effects
KORVAN_EXPORT int32_t EQUse(int32_t flag);
KORVAN_EXPORT int32_t EQSetFader(int32_t fader, double value);
KORVAN_EXPORT int32_t EQReset();
KORVAN_EXPORT int32_t PowerSweepUse(int32_t flag);
KORVAN_EXPORT int32_t PowerSweepSetCutOff(double value);
KORVAN_EXPORT int32_t PowerSweepSetResonance(double value);
KORVAN_EXPORT int32_t PowerSweepSetDirection(double value);
KORVAN_EXPORT int32_t PowerSweepSetTime(double value);
// 0..1; count is not read.
KORVAN_EXPORT double GetSweepSliderValue(double x, int32_t count);
KORVAN_EXPORT int32_t OverdriveUse(int32_t flag);
KORVAN_EXPORT int32_t OverdriveSetDrive(double value);
KORVAN_EXPORT int32_t ChorusUse(int32_t flag);
KORVAN_EXPORT int32_t ChorusSetSpeed(double value);
KORVAN_EXPORT int32_t ChorusSetDrive(double value);
KORVAN_EXPORT int32_t EchoUse(int32_t flag);
KORVAN_EXPORT int32_t EchoSetType(int32_t type);
KORVAN_EXPORT int32_t EchoSetTime(double value);
KORVAN_EXPORT int32_t EchoSetFeedback(double value);
KORVAN_EXPORT int32_t EchoSetVolume(double value);
KORVAN_EXPORT int32_t ReverbUse(int32_t flag);
KORVAN_EXPORT int32_t ReverbSetTime(double value);
KORVAN_EXPORT int32_t ReverbSetType(int32_t type);
KORVAN_EXPORT int32_t ReverbSetPredelay(double value);
KORVAN_EXPORT int32_t ReverbSetVolume(double value);

// Sample editor: voices, vocoder, time and tune
KORVAN_EXPORT int32_t VocoderUse(int32_t flag);
KORVAN_EXPORT int32_t VocoderSetSound(const char* path);
KORVAN_EXPORT int32_t VocoderSetContour(double value);
KORVAN_EXPORT int32_t VocoderSetTone(double value);
KORVAN_EXPORT int32_t AddHarmonizerVoice(int32_t interval);
KORVAN_EXPORT int32_t RemoveHarmonizerVoice(int32_t interval);
KORVAN_EXPORT int32_t UseHarmonizer(int32_t flag);
KORVAN_EXPORT int32_t TimeTuneUse(int32_t flag);
KORVAN_EXPORT int32_t TimeTuneSetTune(double semitones);
KORVAN_EXPORT int32_t TimeTuneSetNewRate(int32_t tempo);
KORVAN_EXPORT int32_t TimeTuneGetCurrentRate();
KORVAN_EXPORT int32_t TimeTuneSetOriginalRate(int32_t tempo);
KORVAN_EXPORT int32_t TimeTuneGetOriginalRate();

}  // extern "C"

// Every routine above, for code that walks the table (X(name) per routine).
#define VANDREL_ROUTINES(X)     \
  X(DoVandrelInit)              \
  X(DoVandrelCleanUp)           \
  X(SetEventPumpHook)           \
  X(MainPlay)                   \
  X(AudioMainLoop)              \
  X(AudioSeekToBar)             \
  X(GetPlayPos)                 \
  X(GetMixLength)               \
  X(GetOfflinePlayPos)          \
  X(SetPlaybackType)            \
  X(SetCountInWave)             \
  X(GetCountInPlayPos)          \
  X(SetMasterBeatRate)          \
  X(SetMasterPitch)             \
  X(AudioUseMetronome)          \
  X(SetMetronomeWave)           \
  X(LoadMix)                    \
  X(SaveMix)                    \
  X(GetMixInfo)                 \
  X(ClearAll)                   \
  X(ClearAudio)                 \
  X(SetScrollFlags)             \
  X(SetPositionFlags)           \
  X(SetArrangerMouseFlags)      \
  X(SetArchiveMouseFlags)       \
  X(SetSceneClipFlags)          \
  X(SetDragAndDropFlags)        \
  X(SetContexMenuFlags)         \
  X(SetQuickTippFlag)           \
  X(SetShownNumberFlag)         \
  X(GetNewScrollPos)            \
  X(GetNewPositions)            \
  X(NumberToBeShowm)            \
  X(GetQuickTippInfo)           \
  X(SetArrangerParent)          \
  X(MoveArranger)               \
  X(SeekToTrack)                \
  X(SetDisplayXPos)             \
  X(SetDisplayYPos)             \
  X(SeekToBar)                  \
  X(SetMainMixPos)              \
  X(ShowScene)                  \
  X(SetTrackOrderMode)          \
  X(FirstTrackShouldBe)         \
  X(SetBackground)              \
  X(SetRawClipName)             \
  X(UpdateDisplayWindows)       \
  X(UpdateArrangerWindow)       \
  X(UpdateSampleWindow)         \
  X(Update3DWindow)             \
  X(SendProxyCommand)           \
  X(CreateArchiveView)          \
  X(CreateArchiveTrack)         \
  X(CreateArchiveClip)          \
  X(ArchiveSeekToTrak)          \
  X(ClearArchive)               \
  X(SetArchiveParent)           \
  X(GetArchiveSampleName)       \
  X(GetArchiveSelectedWave)     \
  X(IsArchiveDragging)          \
  X(DidArchiveDrop)             \
  X(GetDragInfo)                \
  X(GetDropPos)                 \
  X(DoDrag)                     \
  X(ArrangerCreateNewClip)      \
  X(ArrangerCreateNewClipAt)    \
  X(ArrangerRemoveClip)         \
  X(ArrangerMoveClip)           \
  X(SetPathForBlockType)        \
  X(GetImportSample)            \
  X(ReplacePath)                \
  X(ReplaceText)                \
  X(ReplacePathForText)         \
  X(DeleteSound)                \
  X(DescribeSong)               \
  X(SetTrackVol)                \
  X(SetTrackPan)                \
  X(SetTrackChorus)             \
  X(SetTrackReverb)             \
  X(SetTrackEcho)               \
  X(MuteTrack)                  \
  X(GetTrackVol)                \
  X(GetTrackPan)                \
  X(GetTrackChorus)             \
  X(GetTrackReverb)             \
  X(GetTrackEcho)               \
  X(SetClickedClipVolume)       \
  X(GetClickedClipVolume)       \
  X(SetMasterVolume)            \
  X(GetMasterVolume)            \
  X(UseStereoWide)              \
  X(SetStereoWide)              \
  X(UseComperssor)              \
  X(SetCompressorDrive)         \
  X(SetCompressorGain)          \
  X(MChorusUse)                 \
  X(MChorusUsage)               \
  X(MChorusSetSpeed)            \
  X(MChorusGetSpeed)            \
  X(MChorusSetVolume)           \
  X(MChorusGetVolume)           \
  X(MChorusSetDrive)            \
  X(MEchoUse)                   \
  X(MEchoUsage)                 \
  X(MSetEchoType)               \
  X(MEchoSetTime)               \
  X(MEchoGetTime)               \
  X(MEchoSetFeedback)           \
  X(MEchoGetFeedback)           \
  X(MEchoSetVolume)             \
  X(MEchoGetVolume)             \
  X(MReverbUse)                 \
  X(MReverbUsage)               \
  X(MSetReverbType)             \
  X(MReverbSetTime)             \
  X(MReverbGetTime)             \
  X(MReverbSetPredelay)         \
  X(MReverbGetPredelay)         \
  X(MReverbSetVolume)           \
  X(MReverbGetVolume)           \
  X(MEQUse)                     \
  X(MEQSetFader)                \
  X(ExportAudioMix)             \
  X(CancelExport)               \
  X(CompressedAudioExport)      \
  X(ExportInterleaved)          \
  X(DoLive3DExport)             \
  X(ShowFilterPropertyPage)     \
  X(ExportClip)                 \
  X(HyperExportClip)            \
  X(BassExportClip)             \
  X(GrooveExportClip)           \
  X(Do3DInit)                   \
  X(Clear3D)                    \
  X(SetTrackScale)              \
  X(SetAmbientColors)           \
  X(SetDiffuseColors)           \
  X(AnimatorFullScreen)         \
  X(AnimatorExitedFullScreen)   \
  X(MainPasteDocSelection)      \
  X(ResetDocSelection)          \
  X(Set3DParent)                \
  X(Move3DWindow)               \
  X(Preview3DObject)            \
  X(Insert3DObject)             \
  X(HyperSetSound)              \
  X(BassSetSound)               \
  X(HyperCreateNewClip)         \
  X(BassCreateNewClip)          \
  X(HyperKeyToggle)             \
  X(BassKeyToggle)              \
  X(HyperKeyConnect)            \
  X(BassKeyConnect)             \
  X(HyperKeyAccentToggle)       \
  X(BassKeyAccentToggle)        \
  X(BassKeySlideUpToggle)       \
  X(BassKeySlideDownToggle)     \
  X(HyperGetKeyAccent)          \
  X(BassGetKeyAccent)           \
  X(BassGetKeySlide)            \
  X(HyperPlayKey)               \
  X(BassPlayKey)                \
  X(HyperPlay)                  \
  X(BassPlay)                   \
  X(HyperStop)                  \
  X(HyperPreview)               \
  X(BassPreview)                \
  X(HyperClearMatrix)           \
  X(BassClearMatrix)            \
  X(HyperGetMatrixState)        \
  X(BassGetMatrixState)         \
  X(BassSetCurrentSample)       \
  X(GrooveSetPadSound)          \
  X(GrooveCreateNewClip)        \
  X(GroovePadFx)                \
  X(GrooveGetPadFX)             \
  X(GrooveSetPadVolume)         \
  X(GrooveGetPadVolume)         \
  X(GrooveSetPadPitch)          \
  X(GrooveGetPadPitch)          \
  X(GrooveSetPadPanorama)       \
  X(GrooveGetPadPanorama)       \
  X(GroovePadReverse)           \
  X(GrooveGetPadReverse)        \
  X(GrooveGetPadSound)          \
  X(RecordPads)                 \
  X(GroovePadInMatrixToggle)    \
  X(GroovePlayPad)              \
  X(GroovePlay)                 \
  X(GrooveStop)                 \
  X(GroovePreview)              \
  X(GrooveClearMatrix)          \
  X(GrooveGetMatrixState)       \
  X(ChordSetSound)              \
  X(ChordCreateNewClip)         \
  X(ChordCreateStroke)          \
  X(ChordSetEffect)             \
  X(ChordPlay)                  \
  X(ChordSave)                  \
  X(ChordLoop)                  \
  X(ChordGetMatrixState)        \
  X(GetChordPlayPos)            \
  X(SetMatrixDefaultColor)      \
  X(SetMatrixDefaultSound)      \
  X(GetMatrixClipName)          \
  X(MainUndo)                   \
  X(MainRedo)                   \
  X(MainCanUndo)                \
  X(MainBeginUndo)              \
  X(ClearUndoStack)             \
  X(CopyClips)                  \
  X(CutClips)                   \
  X(PasteClips)                 \
  X(DeleteClips)                \
  X(AddSelectionToDocClipboard) \
  X(GetExplorerFile)            \
  X(AlocateEditSample)          \
  X(EditorDataChanged)          \
  X(EditSamplePosIs)            \
  X(EditPlay)                   \
  X(EditStop)                   \
  X(EditLoop)                   \
  X(GetNoStreamedSamples)       \
  X(SetEditorSampleRate)        \
  X(EditSetVoulme)              \
  X(GetEditorVolume)            \
  X(EditSaveSample)             \
  X(EditMetronomUse)            \
  X(SetTuneAFile)               \
  X(EditUseTuneA)               \
  X(EQUse)                      \
  X(EQSetFader)                 \
  X(EQReset)                    \
  X(PowerSweepUse)              \
  X(PowerSweepSetCutOff)        \
  X(PowerSweepSetResonance)     \
  X(PowerSweepSetDirection)     \
  X(PowerSweepSetTime)          \
  X(GetSweepSliderValue)        \
  X(OverdriveUse)               \
  X(OverdriveSetDrive)          \
  X(ChorusUse)                  \
  X(ChorusSetSpeed)             \
  X(ChorusSetDrive)             \
  X(EchoUse)                    \
  X(EchoSetType)                \
  X(EchoSetTime)                \
  X(EchoSetFeedback)            \
  X(EchoSetVolume)              \
  X(ReverbUse)                  \
  X(ReverbSetTime)              \
  X(ReverbSetType)              \
  X(ReverbSetPredelay)          \
  X(ReverbSetVolume)            \
  X(VocoderUse)                 \
  X(VocoderSetSound)            \
  X(VocoderSetContour)          \
  X(VocoderSetTone)             \
  X(AddHarmonizerVoice)         \
  X(RemoveHarmonizerVoice)      \
  X(UseHarmonizer)              \
  X(TimeTuneUse)                \
  X(TimeTuneSetTune)            \
  X(TimeTuneSetNewRate)         \
  X(TimeTuneGetCurrentRate)     \
  X(TimeTuneSetOriginalRate)    \
  X(TimeTuneGetOriginalRate)
