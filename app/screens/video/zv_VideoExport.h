// The video export's two boxes "VIDEOEXPORT" and "VIDEOEXPORTADVANCED": the
// target file, the size, frame rate, sound and encoder of the video, the
// profiles of the media encoder, and the run that renders the song's 3D
// animation into the file (VideoExportRun.cpp). None of the settings is
// kept: every start of the program begins with the defaults.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/seams/AppModules.h"

namespace korvan {

class IProgressWindow;
class IFormTimer;

// The media encoder as the export uses it: profiles by index and name, one
// prepared encoding at a time, run to its end by EncStart.
class IMediaEncoder {
 public:
  virtual ~IMediaEncoder() = default;
  virtual int32_t EncLoadProfiles() = 0;
  virtual int32_t EncProfileCount() = 0;
  // Name, type and third text of the profile; false when there is none.
  virtual bool EncGetProfile(int32_t index, std::string& name, std::string& type,
                             std::string& third) = 0;
  virtual std::string EncProfileDescription(const std::string& name) = 0;
  // True when the output file was written.
  virtual bool EncStart() = 0;
  virtual bool EncPrepare(const std::string& input, const std::string& output,
                          const std::string& profile) = 0;
  // The third, sixth and tenth statistics value.
  virtual void EncGetStatistics(int32_t& third, int32_t& sixth, int32_t& tenth) = 0;
};

// The program's media encoder: the routines of the library at the path
// (default: the encoder library in the folder of the program's libraries),
// bound by name. A routine that cannot be bound answers nothing, 0 or false.
std::unique_ptr<IMediaEncoder> ProgramMediaEncoder(const std::string& libraryPath = {});

// The names the filter enumerator lists in the category (1: the video
// encoders), through a new enumerator object made by the class-object
// routine of the library at the path (default: the enumerator library in the
// folder of the program's libraries). Empty when the library, the object or
// the count cannot be had.
std::vector<std::string> EnumeratedFilters(int32_t category, const std::string& libraryPath = {});

// What the export reaches beside the skin, the modules and the engine
// bridge; an empty member stands for the program's own.
struct VideoExportServices {
  std::function<std::unique_ptr<IMediaEncoder>()> makeEncoder;
  // The video encoders' names.
  std::function<std::vector<std::string>()> compressors;
  // Renders the whole song's 3D animation into the file; 0 when written.
  std::function<int32_t(std::string& file, int32_t width, int32_t height, int32_t fps,
                        std::string& compressor)>
      render;
  // Writes the input video with the song's sound into the output file.
  std::function<void(std::string& output, std::string& input)> interleave;
  // The progress window of the run and the timer that starts the run once
  // the window is up.
  IProgressWindow* progress = nullptr;
  IFormTimer* timer = nullptr;
};

class zv_VideoExport : public VideoExportModule {
 public:
  zv_VideoExport();
  ~zv_VideoExport() override;

  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;
  void TakeValues(int32_t elementindex) override;
  void CheckFinalPath() override;
  void UpdateProgress() override;

  // Milliseconds as "mm:ss:hh" (hundredths), with the hours in front when
  // asked; the minutes are not reduced below 60 without the hours.
  static std::string ConvertMSToTime(double milliseconds, bool includeHours);

  // Every element name the module resolves, in the order it resolves them.
  static const std::vector<std::string>& ElementNames();

  VideoExportServices services;

  int32_t userFPS = 12;
  bool withAudio = true;
  bool mediaMode = false;
  std::string actualProfile;
  std::string tempVideoPath;             // the render
  std::string tempEncodedPath;           // the encoder's output
  std::vector<std::string> profileColl;  // the video profiles, each name once
  // VA_LIST: its entries, how many it shows, the first shown, the selected
  // one, and the scroller's units per entry.
  int32_t listCount = 0;
  int32_t listVisible = 0;
  int32_t listTop = 0;
  int32_t listSelected = -1;
  int32_t scrollStep = 0;
  std::string settingsText;
  // The encoder's statistics of the last main-loop pass.
  int32_t statistics[3] = {0, 0, 0};

 private:
  struct Element;
  static const Element kElements[];

  void ShowVideoMode();
  void ShowMediaMode();
  void FillKompressorList();
  void LoadProfiles();
  void FillProfileList();
  void ClearProfileList();
  void ListBookkeeping();
  void ScrollList(const std::string& scrollValue);
  void SelectEntry();
  void ShowSettingsText();
  void TakeNumber(int32_t elementindex);
  void Browse();
  // finalPath completed and shown (CheckFinalPath without taking the path
  // as agreed to).
  void NormalisePath();
  std::string DefaultPath() const;
  IMediaEncoder* Encoder();

  // The run (VideoExportRun.cpp): true when the video reached finalPath.
  int32_t StartExport();
  bool RunVideoExport();
  bool RunMediaExport();
  int32_t Render(const std::string& compressor);
  void Interleave(const std::string& output, const std::string& input);
  std::string ProgramFile(const char* name) const;

  std::unique_ptr<IMediaEncoder> m_encoder;
  // The path the file dialog gave, which asked before an existing file.
  std::string m_agreedPath;
  IProgressWindow* m_runWindow = nullptr;
  bool m_rendering = false;  // the engine renders the 3D animation

  int32_t CLOSE_I = -1;
  int32_t START_I = -1;
  int32_t ADVANCED_I = -1;
  int32_t BROWSE_I = -1;
  int32_t BACKGROUND_I = -1;
  int32_t INFO_TEXT_I = -1;
  int32_t TEXT_I = -1;
  int32_t A_CLOSE_I = -1;
  int32_t A_OK_I = -1;
  int32_t A_AUDIOCHECKBOX_I = -1;
  int32_t A_VIDEOEXPORT_I = -1;
  int32_t A_MEDIAEXPORT_I = -1;
  int32_t A_LIST_SCROLL_BG_I = -1;
  int32_t A_BACKGROUND_I = -1;
  int32_t A_KOMPRESSOR_TEXT_I = -1;
  int32_t A_WIDTH_TEXT_I = -1;
  int32_t A_HEIGHT_TEXT_I = -1;
  int32_t A_FRAMERATE_TEXT_I = -1;
  int32_t A_AUDIO_TEXT_I = -1;
  int32_t A_CODEC_PROFILE_TEXT01_I = -1;
  int32_t A_CODEC_PROFILE_TEXT02_I = -1;
  int32_t A_CODEC_PROFILE_TEXT03_I = -1;
  int32_t A_SCENEGROUP_I = -1;
  int32_t A_LIST_I = -1;
  int32_t A_INVISIBLE_I = -1;

  std::string m_pixelWord = "PX";
  std::string m_fpsWord = "FPS";
  std::string m_colourWord = "24 BIT";
  std::string m_widthLabel;
  std::string m_heightLabel;
  std::string m_framesLabel;
  std::string m_colourLabel;
};

}  // namespace korvan
