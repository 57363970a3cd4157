/*
 * Maps late-bound property writes and method calls, by dispatch id, onto one MediaPlayback that
 * the control owns. Volume, position and auto-start are kept on the control and passed on to the
 * playback when one exists. Setting the file name drops the old playback and opens a new one,
 * gives it the kept volume and starts it when auto-start is on. Numbers arrive through ToNumber,
 * and a refused value or id answers false.
 */
#include "media/MediaPlayerControl.h"

#include "media/MediaPlayback.h"

#include <climits>
#include "zvac/files/ZvPath.h"

namespace platform::media {

namespace {

// Numbers convert as a late-bound call converts them; text does not.
bool ToNumber(const ControlValue& v, double& out) {
  if (const auto* i = std::get_if<int32_t>(&v))
    out = *i;
  else if (const auto* b = std::get_if<bool>(&v))
    out = *b ? -1 : 0;
  else if (const auto* d = std::get_if<double>(&v))
    out = *d;
  else
    return false;
  return true;
}

}  // namespace

MediaPlayerControl::MediaPlayerControl() = default;
MediaPlayerControl::~MediaPlayerControl() = default;

bool MediaPlayerControl::IsPlaying() const { return m_playback && m_playback->IsPlaying(); }

bool MediaPlayerControl::PutProperty(int32_t id, const ControlValue& value) {
  switch (id) {
    case kVolume: {
      double v = 0;
      // The negated range test also refuses NaN, which compares false both ways; -2500.7 truncates
      // to -2500.
      if (!ToNumber(value, v) || !(v >= INT32_MIN && v <= INT32_MAX)) return false;
      m_volume = static_cast<int32_t>(v);
      if (m_playback) m_playback->SetVolume(m_volume);
      return true;
    }
    case kCurrentPosition: {
      double s = 0;
      // Seconds become whole milliseconds by truncation, so 1.2345 s seeks to 1234 ms.
      if (!ToNumber(value, s) || !(s >= 0 && s < 1e9)) return false;
      m_startSeconds = s;
      if (m_playback) m_playback->Seek(static_cast<int64_t>(s * 1000));
      return true;
    }
    case kAutoStart: {
      double v = 0;
      if (!ToNumber(value, v)) return false;
      m_autoStart = v != 0;
      return true;
    }
    case kFileName: {
      const auto* text = std::get_if<std::string>(&value);
      if (text == nullptr) return false;
      const std::string name = *text;
      // The old playback goes first, so when the new file fails to open no playback is left, while
      // the new name stays recorded.
      m_playback.reset();
      m_fileName = name;
      m_startSeconds = 0;
      if (name.empty()) return true;
      auto playback = std::make_unique<MediaPlayback>();
      if (!playback->Open(std::string(zvac::ZvNativePath(name.c_str()).GetText()))) return false;
      playback->SetVolume(m_volume);
      m_playback = std::move(playback);
      if (m_autoStart) m_playback->Play();
      return true;
    }
    case 1030:
    case 1017:
    case 1018:
      return true;
    default:
      return false;
  }
}

bool MediaPlayerControl::Call(int32_t id) {
  if (id == kPlay) return m_playback && m_playback->Play();
  if (id == kStop) {
    if (m_playback) m_playback->Stop();
    return true;
  }
  return false;
}

}  // namespace platform::media
