/*
 * Plays one wave at a time under the alias "wAudio". PlayerStart checks the file, opens it, reads
 * its length in milliseconds and plays it. OnTimer polls the position and ends playback once the
 * position reaches the length.
 */
#include "media/players/zv_WavPlayer.h"

#include <algorithm>

#include "foundation/forms/FileSystem.h"

namespace korvan {

zv_WavPlayer::zv_WavPlayer(IMediaHost& host, MediaCommandSender send)
    : m_host(host), m_send(std::move(send)) {}

std::string zv_WavPlayer::SendWavMCI(const std::string& command) {
  // The reply is cut at its first NUL, as read from a 128-character buffer.
  std::string reply = m_send ? m_send(command) : std::string();
  // When there is no NUL, find returns npos and the cap is 127, so "1500\0x" becomes "1500".
  reply = reply.substr(0, std::min<size_t>(reply.find('\0'), 127));
  return reply;
}

void zv_WavPlayer::PlayerStop() {
  isPlaying = false;
  SendWavMCI("stop wAudio");
  CloseWav();
}

void zv_WavPlayer::CloseWav() { SendWavMCI("close wAudio"); }

void zv_WavPlayer::PlayerStart(const std::string& path) {
  if (!IsRegularFile(path)) {
    m_host.NoFileFound(path);
    return;
  }
  OpenWav(path);
  SendWavMCI("play wAudio");
  isPlaying = true;
}

void zv_WavPlayer::OpenWav(const std::string& path) {
  SendWavMCI("open \"" + path + "\" alias wAudio");
  SendWavMCI("set wAudio time format milliseconds");
  // A reply that is not a number leaves the length of the previous take.
  if (const auto n = ReplyNumber(SendWavMCI("status wAudio length")))
    m_length = static_cast<int32_t>(*n);
}

void zv_WavPlayer::OnTimer() {
  if (const auto n = ReplyNumber(SendWavMCI("status wAudio position")))
    m_position = static_cast<int32_t>(*n);
  // Example: position 2999 of length 3000 waits for the next tick, while 3000 ends the take.
  if (m_position < m_length) return;
  if (m_host.StudioSceneShown()) {
    m_host.PushStudioStop();
  } else {
    PlayerStop();
  }
}

}  // namespace korvan
