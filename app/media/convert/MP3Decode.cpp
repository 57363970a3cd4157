/*
 * Drives one MP3-to-WAV conversion through two routines of an outside library, either inside a
 * modal progress window stepped by a timer or in a plain loop. StartFile starts the library on the
 * paths. It then either shows the window, whose ticks arrive in DTimer_Timer, or steps until done.
 * Both paths end in StopFile, which records whether the library reports a complete file.
 * m_progress, 0 to 1000, is shared by all these paths, and 1000 stops further stepping. Load must
 * come before any tick, and Unload stops the timer again.
 */
#include "media/convert/MP3Decode.h"

#include <sys/stat.h>

#include <algorithm>

#include "foundation/forms/DeclaredRoutines.h"
#include "media/convert/VBVerlauf.h"
#include "window/Window.h"
#include "zvac/texts/ZvCp1252.h"

namespace korvan {

namespace {

class BoundConverter final : public IMp3Converter {
 public:
  int32_t SoundPlay(const std::string& source, int32_t unused,
                    const std::string& destination) override {
    using Fn = int32_t(const char*, int32_t, const char*);
    // Bound on the first call and kept for the program's run; a missing library leaves it null
    // from then on.
    static Fn* fn = DeclaredRoutine<Fn>("Vexar_kom", "SoundPlay");
    if (fn == nullptr) return 0;
    // The converted temporaries live until the call returns, so both pointers stay valid inside
    // it.
    return fn(zvac::Utf8ToCp1252(source).c_str(), unused, zvac::Utf8ToCp1252(destination).c_str());
  }
  int32_t SoundSchritt(int32_t command) override {
    using Fn = int32_t(int32_t);
    static Fn* fn = DeclaredRoutine<Fn>("Vexar_kom", "SoundSchritt");
    return fn != nullptr ? fn(command) : 1000;
  }
};

class PlatformTimer final : public IFormTimer {
 public:
  PlatformTimer() : m_window(platform::win::Window::Options{0, false, false, 0}) {
    // The hidden window only forwards timer messages to the current tick; every other message is
    // answered with 0.
    m_window.setProcedure([this](platform::win::Message& m) {
      if (m.message == platform::win::msg::Timer && m_tick) m_tick();
      return 0;
    });
  }
  void Start(uint32_t intervalMs, std::function<void()> tick) override {
    m_tick = std::move(tick);
    m_window.setTimer(1, intervalMs);
  }
  void Stop() override {
    m_window.killTimer(1);
    m_tick = nullptr;
  }

 private:
  platform::win::Window m_window;
  std::function<void()> m_tick;
};

// Length of a regular file; -1 when there is none.
int64_t FileLength(const std::string& path) {
  struct stat st {};
  // A missing path and a directory both give -1, which StartFile treats like a tiny file.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

}  // namespace

std::unique_ptr<IMp3Converter> BoundMp3Converter() { return std::make_unique<BoundConverter>(); }
std::unique_ptr<IFormTimer> WindowTimer() { return std::make_unique<PlatformTimer>(); }

MP3Decode::MP3Decode(IProgressWindow& window, IMp3Converter& converter, IFormTimer& timer)
    : m_window(window), m_converter(converter), m_timer(timer) {}

MP3Decode::~MP3Decode() { Unload(); }

void MP3Decode::Load() {
  if (m_loaded) return;
  m_loaded = true;
  // Ticks that come before StartFile see 1000 and step nothing.
  m_progress = 1000;
  m_timer.Start(kTimerMs, [this] { DTimer_Timer(); });
}

void MP3Decode::Unload() {
  if (!m_loaded) return;
  m_timer.Stop();
  m_loaded = false;
  m_progressMode = false;
}

void MP3Decode::StartFile(const std::string& source, const std::string& destination,
                          bool& withProgress) {
  m_window.SetCancelClick(false);
  Load();
  m_progress = 0;
  m_complete = false;

  const int64_t length = FileLength(source);
  // A file of 9 bytes or fewer, or none at all, is treated as having nothing to decode.
  if (length <= 9) {
    m_progress = 1000;
    m_window.SetCancelClick(true);
    Unload();
    return;
  }
  const int32_t started = m_converter.SoundPlay(source, 0, destination);
  // Not started: progress is set to the end so later ticks step nothing, and the cancel flag
  // reports the failure.
  if (started == 0 || started == 2000) {
    m_progress = 1000;
    m_window.SetCancelClick(true);
    return;
  }
  if (withProgress) {
    m_progressMode = true;
    m_window.Starten(kTitle);
    m_window.ShowModal();
    // The window closed before the end, which is the user's Cancel, so the conversion is ended
    // early.
    if (m_progress < 1000) {
      StopFile();
      m_window.SetCancelClick(true);
    }
    m_progressMode = false;
  } else {
    // No window to wait on: the conversion runs to its end here.
    while (m_progress < 1000) {
      m_progress = ThreeSteps();
      if (m_progress >= 1000) StopFile();
    }
  }
  // A conversion that ended without its file is reported like a cancel.
  if (!m_complete) m_window.SetCancelClick(true);
  Unload();
}

void MP3Decode::StopFile() {
  m_progress = 1000;
  // With no library bound, SoundSchritt answers 1000, which also counts as complete.
  m_complete = m_converter.SoundSchritt(1000) == 1000;
}

int32_t MP3Decode::ThreeSteps() {
  int32_t result = 0;
  // Only the last step's value is kept: three steps reporting 300, 310 and 320 give 320, and a
  // value above 1000 is capped at 1000.
  for (int i = 0; i < 3; ++i) result = m_converter.SoundSchritt(0);
  return std::min(result, 1000);
}

void MP3Decode::DTimer_Timer() {
  if (m_progressMode) {
    m_progress = ThreeSteps();
    m_window.SetProzent(m_progress / 1000.0);
    if (m_progress >= 1000) {
      StopFile();
      m_window.Beenden();
      m_progressMode = false;
    }
  }
  // Runs whether or not the window is up, so an unfinished tick in progress mode takes six steps.
  if (m_progress < 1000) {
    m_progress = ThreeSteps();
    if (m_progress >= 1000) StopFile();
  }
}

MP3Decode& TheMP3Decode() {
  static VBVerlauf window;
  static std::unique_ptr<IMp3Converter> converter = BoundMp3Converter();
  static std::unique_ptr<IFormTimer> timer = WindowTimer();
  // Function-local statics are destroyed in reverse order, so the decoder's destructor stops the
  // timer while the timer still exists.
  static MP3Decode decode(window, *converter, *timer);
  return decode;
}

}  // namespace korvan
