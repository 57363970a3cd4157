// The scratch surface zv_Scratch: the host form of the scratch element. It
// shows the memory picture that the outside library scratch draws (the wave,
// the Faden and a recorded flow), lets the user drag the Faden with the
// mouse (past either edge it goes on from the other one, and the pointer
// jumps with it), runs live scratching through Fimbrel step by step as its
// caller drives it, and renders a flow into an audio file.
//
// Everything it asks of the outside libraries and of the pointer goes
// through ScratchCalls, so the surface can be driven on a recording fake.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "elements/HostedElement.h"

namespace platform::gfx {
class DibSection;
}  // namespace platform::gfx

namespace korvan {

class RQInterface;
class RQPersistanceMaster2;
class RQScratchModul;
class RQToolBox2;

// The routines of the outside libraries scratch, Fimbrel and Vexar32 as the
// surface calls them (texts as the program's texts; the bound form converts
// them), and the two things it asks of the pointer.
class ScratchCalls {
 public:
  virtual ~ScratchCalls() = default;
  virtual int32_t CreateBitmap(int32_t width, int32_t height) = 0;
  virtual void DeleteBitmap() = 0;
  virtual void RGB(int32_t red, int32_t green, int32_t blue) = 0;
  virtual void LoadWave(const std::string& path) = 0;
  virtual void DrawWave() = 0;
  virtual void DeleteWave() = 0;
  virtual void DrawLine(int32_t x, int32_t reserved) = 0;
  virtual void GetLineUpdate(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) = 0;
  virtual void StartFlow(const std::string& path) = 0;
  virtual void DrawFlow(int32_t faden, int32_t reserved, int32_t flowFactor, int32_t waveBytes) = 0;
  virtual void GetFlowUpdate(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) = 0;
  virtual void StopFlow() = 0;
  virtual void StartAbsoluteCursor(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   int32_t flowFactor) = 0;
  virtual int32_t GetAbsoluteCursorX() = 0;
  virtual void StopAbsoluteCursor() = 0;
  virtual int32_t StartRecord(const std::string& flowPath) = 0;
  virtual int32_t StopRecord() = 0;
  virtual void SaveAudioStreamWithVolume(const std::string& wavePath, const std::string& target,
                                         const std::string& flowPath, int32_t startMs,
                                         int32_t flowFactor, int32_t attenuation) = 0;
  virtual void Sinit(const std::string& wavePath, int32_t startPosition, int32_t flowFactor,
                     int32_t volume) = 0;
  virtual void Supdate(int32_t reading) = 0;
  virtual void Sclose() = 0;
  virtual int32_t AWaveDauer(const std::string& wavePath) = 0;
  // The pointer: moved to a screen point; whether the left button is held.
  virtual void SetCursorPos(int32_t x, int32_t y) = 0;
  virtual bool LeftButtonDown() = 0;
};

// The libraries bound by name (a routine that is not there skips its call)
// and the window layer's pointer.
class BoundScratchCalls final : public ScratchCalls {
 public:
  static constexpr const char* kScratchLibrary = "scratch";
  static constexpr const char* kLiveLibrary = "Fimbrel";
  static constexpr const char* kLengthLibrary = "Vexar32";

  int32_t CreateBitmap(int32_t width, int32_t height) override;
  void DeleteBitmap() override;
  void RGB(int32_t red, int32_t green, int32_t blue) override;
  void LoadWave(const std::string& path) override;
  void DrawWave() override;
  void DeleteWave() override;
  void DrawLine(int32_t x, int32_t reserved) override;
  void GetLineUpdate(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;
  void StartFlow(const std::string& path) override;
  void DrawFlow(int32_t faden, int32_t reserved, int32_t flowFactor, int32_t waveBytes) override;
  void GetFlowUpdate(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;
  void StopFlow() override;
  void StartAbsoluteCursor(int32_t left, int32_t top, int32_t right, int32_t bottom,
                           int32_t flowFactor) override;
  int32_t GetAbsoluteCursorX() override;
  void StopAbsoluteCursor() override;
  int32_t StartRecord(const std::string& flowPath) override;
  int32_t StopRecord() override;
  void SaveAudioStreamWithVolume(const std::string& wavePath, const std::string& target,
                                 const std::string& flowPath, int32_t startMs, int32_t flowFactor,
                                 int32_t attenuation) override;
  void Sinit(const std::string& wavePath, int32_t startPosition, int32_t flowFactor,
             int32_t volume) override;
  void Supdate(int32_t reading) override;
  void Sclose() override;
  int32_t AWaveDauer(const std::string& wavePath) override;
  void SetCursorPos(int32_t x, int32_t y) override;
  bool LeftButtonDown() override;
};

class zv_Scratch final : public HostForm {
 public:
  // The calls go to the bound libraries unless a set is lent here (it stays
  // the lender's).
  explicit zv_Scratch(ScratchCalls* lent = nullptr);
  ~zv_Scratch() override;

  void CreateElement(RQScratchModul* owner, RQPersistanceMaster2* persistence, RQInterface* bridge,
                     RQToolBox2* tool, const std::string& foreColour);
  void UnloadAll() override;
  // Closes live playback and frees the memory picture.
  void Ende();

  void SetForeColor(const std::string& colour);
  void CloseScratchRestart();
  void PaintFadenFlow();
  // -1 without that file, else 0 after the restart.
  int32_t LoadSample(const std::string& path);

  // ---- live scratching
  int32_t StartLiveScratch(int32_t left, int32_t right, int32_t top, int32_t bottom);
  int32_t Do_LiveScratchControl();
  void StopLiveScratch();

  int32_t Scratch_scratchStartRecord(const std::string& flowFile);
  int32_t Scratch_scratchStopRecord();
  void SaveScratch(const std::string& target);
  void SetVolume(int32_t volume);

  // ---- setters (each answers 0)
  int32_t SetFlowFaktor(int32_t flowFactor);
  int32_t SetWavFile(const std::string& path);
  int32_t SetFloFile(const std::string& path);
  int32_t SetSaveFile(const std::string& path);
  int32_t SetTmpFile(const std::string& path);
  int32_t SetScratchFadenPos(int32_t position);
  int32_t GetScratchFadenPos() const { return m_faden; }

  // ---- the mouse on the surface (surface pixels)
  void Form_MouseDown(int16_t button, int16_t shift, float x, float y);
  void Form_MouseMove(int16_t button, int16_t shift, float x, float y);
  void Form_MouseUp(int16_t button, int16_t shift, float x, float y);

  // ---- what it holds
  const std::string& WaveFile() const { return m_waveFile; }
  const std::string& FlowFile() const { return m_flowFile; }
  const std::string& SaveFile() const { return m_saveFile; }
  const std::string& TempFile() const { return m_tempFile; }
  const std::string& ForeColour() const { return m_foreColour; }
  int32_t MemoryPicture() const { return m_picture; }
  int32_t FlowFactor() const { return m_flowFactor; }
  int32_t Length() const { return m_length; }
  double StartFraction() const { return m_startFraction; }
  int32_t Volume() const { return m_volume; }
  bool Dragging() const { return m_dragging; }
  bool Live() const { return m_live; }

 private:
  int32_t Width() const;
  int32_t Height() const;
  bool FileExists(const std::string& path) const;
  // The whole memory picture onto the window.
  void Blit();
  void Wrap(float y);

  std::unique_ptr<ScratchCalls> m_ownCalls;
  ScratchCalls* m_calls;
  RQScratchModul* m_owner = nullptr;
  RQToolBox2* m_tool = nullptr;
  std::unique_ptr<platform::gfx::DibSection> m_dib;
  std::string m_flowFile, m_waveFile, m_saveFile, m_tempFile;
  bool m_tempIsOurs = false;
  int32_t m_picture = 0;
  int32_t m_faden = 0;
  int32_t m_flowFactor = 0;
  std::string m_foreColour;
  int32_t m_wrapWidth = 0;
  bool m_live = false;
  int32_t m_length = 0;
  double m_startFraction = 0.0;
  int32_t m_volume = 0;
  bool m_dragging = false;
};

}  // namespace korvan
