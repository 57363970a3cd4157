// The video export's run: the song's 3D animation rendered frame by frame
// into a video, the song's sound interleaved into it and, with a profile
// chosen, the result encoded by the media encoder. The new video replaces an
// older file of the same name only once it is complete; every temporary file
// of the run is removed at its end. Cancel in the progress window ends the
// render early as Esc does: the shorter video goes on through the later
// steps, which cannot be broken off.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "media/FormTimer.h"
#include "media/convert/VBVerlauf.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/video/ExportSupport.h"
#include "screens/video/zv_VideoExport.h"
#include "shell/startup/StartUpState.h"
#include "zvac/ZvClock.h"

namespace korvan {

namespace {

namespace fs = std::filesystem;

constexpr int32_t kDefaultFps = 12;
constexpr uint32_t kEscGuardMs = 2000;
constexpr const char* kInterleaved = "videoIntTemp.avi";
// Tried in turn for the video the media encoder takes; "none": uncompressed.
constexpr const char* kEncodingSeries[] = {"mjpeg", "msmpeg4v2", "msmpeg4", "none"};

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

void RemoveFile(const std::string& path) {
  if (path.empty()) return;
  std::error_code error;
  fs::remove(path, error);
}

// Moves the file over the target, which keeps its old contents until the
// move is complete; across file systems through a copy beside the target.
bool MoveOver(const std::string& from, const std::string& to) {
  if (!FileExists(from)) return false;
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  const std::string beside = to + ".part";
  std::error_code error;
  fs::copy_file(from, beside, fs::copy_options::overwrite_existing, error);
  if (error || std::rename(beside.c_str(), to.c_str()) != 0) {
    RemoveFile(beside);
    return false;
  }
  RemoveFile(from);
  return true;
}

}  // namespace

int32_t zv_VideoExport::Render(const std::string& compressor) {
  std::string file = tempVideoPath, codec = compressor;
  int32_t width = userWidth, height = userHeight, fps = userFPS;
  int32_t result = 1;
  m_rendering = true;
  mainscreen::Step([&] {
    result = services.render
                 ? services.render(file, width, height, fps, codec)
                 : mainscreen::Bridge().R_DoLive3DExport(file, -1, -1, width, height, fps, codec);
  });
  m_rendering = false;
  return result;
}

void zv_VideoExport::Interleave(const std::string& output, const std::string& input) {
  std::string out = output, in = input;
  mainscreen::Step([&] {
    if (services.interleave) {
      services.interleave(out, in);
    } else {
      mainscreen::Bridge().R_ExportInterleaved(out, in);
    }
  });
}

bool zv_VideoExport::RunVideoExport() {
  const int32_t rendered = Render(actualCompressor);
  mainscreen::Universal("YR_UpdateWindow");
  mainscreen::Step([] { mainscreen::Bridge().R_SeekToBar(UniMatrix::firstVisibleBar); });
  if (rendered != 0 || !FileExists(tempVideoPath)) return false;
  std::string source = tempVideoPath;
  if (withAudio) {
    const std::string interleaved = ProgramFile(kInterleaved);
    Interleave(interleaved, tempVideoPath);
    if (!FileExists(interleaved)) return false;
    source = interleaved;
  }
  return MoveOver(source, finalPath);
}

bool zv_VideoExport::RunMediaExport() {
  int32_t rendered = 1;
  for (const char* compressor : kEncodingSeries) {
    rendered = Render(compressor);
    if (rendered == 0) break;
  }
  mainscreen::Step([] { mainscreen::Bridge().R_SeekToBar(UniMatrix::firstVisibleBar); });
  if (rendered != 0 || !FileExists(tempVideoPath)) return false;
  // The encoder takes the video with the song's sound, whatever the switch.
  const std::string interleaved = ProgramFile(kInterleaved);
  Interleave(interleaved, tempVideoPath);
  if (!FileExists(interleaved) || !MoveOver(interleaved, tempVideoPath)) return false;

  IMediaEncoder* encoder = Encoder();
  if (actualProfile.empty() || encoder == nullptr) return false;
  if (m_runWindow != nullptr) m_runWindow->SetProzent(0.8);
  exportingVideo = true;
  mainscreen::ShowHourglass();
  bool encoded = false;
  mainscreen::Step([&] {
    encoded =
        encoder->EncPrepare(tempVideoPath, tempEncodedPath, actualProfile) && encoder->EncStart();
  });
  // The encoding ended when EncStart returned.
  exportingVideo = false;
  return encoded && MoveOver(tempEncodedPath, finalPath);
}

int32_t zv_VideoExport::StartExport() {
  mainscreen::ShowHourglass();
  mainscreen::Step([&] { finalPath = mainscreen::Skin().TextEdit_GetText(PATH_I); });
  NormalisePath();
  // An existing file is replaced only when the user agrees (the file dialog
  // asked already for the file it gave).
  if (FileExists(finalPath) && finalPath != m_agreedPath) {
    bool agreed = false;
    mainscreen::Step([&] { agreed = ToolBox().MayOverwrite(); });
    if (!agreed) {
      mainscreen::ShowPointer();
      return 1;
    }
  }
  if (userFPS <= 0) userFPS = kDefaultFps;

  const std::string temporaries[] = {tempVideoPath, ProgramFile(kInterleaved),
                                     ProgramFile("videoIntTemp.avi.tmp"), tempEncodedPath};
  for (const std::string& file : temporaries) RemoveFile(file);

  IProgressWindow* window = services.progress;
  IFormTimer* timer = services.timer;
  static std::unique_ptr<VBVerlauf> programWindow;
  static std::unique_ptr<IFormTimer> programTimer;
  if (window == nullptr || timer == nullptr) {
    if (!programWindow) programWindow = std::make_unique<VBVerlauf>();
    if (!programTimer) programTimer = WindowTimer();
    window = programWindow.get();
    timer = programTimer.get();
  }
  m_runWindow = window;
  // The engine reports each rendered frame; the render fills most of the bar.
  // Once Cancel was clicked the render ends after its current frame.
  UniMatrix::engineProgress = [this, window](int32_t progress) {
    window->SetProzent(std::clamp(progress, 0, 100) / 125.0);
    if (m_rendering && window->GetCancelClick())
      mainscreen::Step([] { mainscreen::Bridge().R_CancelExport(); });
  };
  bool ran = false, written = false;
  const std::string title = mainscreen::TextOf("M_ESC_VIDEOEXPORT_TITLE", "Exporting the video");
  mainscreen::WithProgress(*window, *timer, title, [&] {
    ran = true;
    written = mediaMode ? RunMediaExport() : RunVideoExport();
  });
  UniMatrix::engineProgress = nullptr;
  m_runWindow = nullptr;

  mainscreen::Step([] {
    const double base = UniMatrix::bpmBase;
    if (base > 0) mainscreen::Bridge().R_SetMasterPitch(UniMatrix::tempo / base);
  });
  for (const std::string& file : temporaries) RemoveFile(file);
  // Esc, which may have ended the render, is ignored for a while.
  UniMatrix::escLockUntil = zvac::TimeGetTime() + kEscGuardMs;
  mainscreen::Universal("YR_UpdateWindow");
  mainscreen::ShowPointer();
  // Cancel before the run began runs nothing and tells nothing.
  if (ran && !written)
    mainscreen::ShowFileFailure("M_WAVE_NOT_EXPORTED",
                                "The video could not be exported:", finalPath);
  return 1;
}

}  // namespace korvan
