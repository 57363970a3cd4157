#include "media/MediaPlayerControl.h"

#include "media/MediaPlayback.h"
#include "zvac/ZvPath.h"

namespace platform::media {

using platform::component::Variant;
using platform::component::VarType;

MediaPlayerControl::MediaPlayerControl() = default;
MediaPlayerControl::~MediaPlayerControl() = default;

bool MediaPlayerControl::IsPlaying() const { return m_playback && m_playback->IsPlaying(); }

bool MediaPlayerControl::PutProperty(int32_t id, const Variant& value) {
  switch (id) {
    case kVolume: {
      int32_t v = 0;
      if (!value.ToI4(v)) return false;
      m_volume = v;
      if (m_playback) m_playback->SetVolume(v);
      return true;
    }
    case kCurrentPosition: {
      double s = 0;
      if (!value.ToR8(s) || !(s >= 0)) return false;
      m_startSeconds = s;
      if (m_playback) m_playback->Seek(static_cast<int64_t>(s * 1000));
      return true;
    }
    case kAutoStart: {
      int32_t v = 0;
      if (!value.ToI4(v)) return false;
      m_autoStart = v != 0;
      return true;
    }
    case kFileName: {
      std::string name;
      if (value.Type() != VarType::Text || !value.ToText(name)) return false;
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
