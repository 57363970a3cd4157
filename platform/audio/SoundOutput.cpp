/*
 * Holds the output side that every backing shares: the format check, real-time scheduling for a
 * stream's thread, the KORVAN_AUDIO switch and the choice of stream. AskRealtimeScheduling runs on
 * the stream's thread and only stores a refusal in an atomic; TellRealtimeRefusal later reports it
 * once, from an owner's thread. OpenSoundOutput tries the installed opener, then the device unless
 * null audio is asked for, and otherwise gives a real-time null device.
 */
#include "audio/SoundOutput.h"

#include <pthread.h>
#include <sched.h>
#include <strings.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/Openers.h"
#include "zvac/ZvException.h"

namespace platform {

bool SoundOutputFormat::IsValid() const {
  return sampleRate >= 1000 && sampleRate <= 384000 && channels >= 1 && channels <= 8 &&
         framesPerPull >= 1 && framesPerPull <= 65536;
}

namespace {

// 0: not refused; else the error of the first refusal.
std::atomic<int> s_realtimeRefusal{0};
std::atomic<bool> s_refusalTold{false};

}  // namespace

bool AskRealtimeScheduling() noexcept {
  const int lowest = sched_get_priority_min(SCHED_RR);
  const int highest = sched_get_priority_max(SCHED_RR);
  if (lowest < 0 || highest < lowest) {
    int none = 0;
    // Exchanging from 0 keeps the first refusal's error; later refusals leave it unchanged.
    s_realtimeRefusal.compare_exchange_strong(none, ENOSYS);
    return false;
  }
  // A middle priority: above every ordinary thread, below the system's own
  // real-time work (interrupt threads and the sound server's own).
  sched_param param{};
  // Example: with a range of 1..99 the priority is 1 + 98 / 4 = 25.
  param.sched_priority = lowest + (highest - lowest) / 4;
  const int error = pthread_setschedparam(pthread_self(), SCHED_RR, &param);
  if (error == 0) return true;
  int none = 0;
  s_realtimeRefusal.compare_exchange_strong(none, error);
  return false;
}

bool TellRealtimeRefusal() {
  const int error = s_realtimeRefusal.load();
  // The exchange lets only the first caller that finds an error send the notice.
  if (error == 0 || s_refusalTold.exchange(true)) return false;
  const std::string text = std::string("The sound thread runs without real-time scheduling (") +
                           std::strerror(error) + "); playback may stutter on a busy machine.";
  zvac::ZvSendReport(zvac::zvReportInfo, "Sound output", text.c_str());
  return true;
}

bool NullAudioAsked() {
  const char* asked = std::getenv("KORVAN_AUDIO");
  // The comparison ignores case, so "NULL" also selects null audio.
  return asked != nullptr && strcasecmp(asked, "null") == 0;
}

namespace {

InstalledOpener<SoundOutputOpener>& Installed() {
  static InstalledOpener<SoundOutputOpener> opener;
  return opener;
}

}  // namespace

SoundOutputOpener SetSoundOutputOpener(SoundOutputOpener opener) {
  return Installed().Set(std::move(opener));
}

std::unique_ptr<SoundOutputStream> OpenSoundOutput(const SoundOutputFormat& format,
                                                   SoundPullCallback& producer) {
  if (!format.IsValid()) return nullptr;
  const SoundOutputOpener opener = Installed().Get();
  if (opener) return opener(format, producer);
  if (!NullAudioAsked()) {
    if (auto device = OpenDeviceSoundOutput(format, producer)) return device;
  }
  // Reached on null audio or when no device opens, so a valid format always gets a stream.
  return OpenNullSoundOutput(format, producer, NullClock::RealTime);
}

}  // namespace platform
