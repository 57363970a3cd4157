/*
 * Plays a wave file by sending text media commands on the alias wAudio through a sender function.
 * PlayerStart checks that the file exists, opens it, switches to milliseconds, reads the length
 * and plays it. OnTimer polls the position, and once the position reaches the length it stops
 * through the studio scene's stop or through PlayerStop.
 */
#include "media/zv_WavPlayer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "media/MediaCommands.h"

namespace korvan {

MediaCommandSender ProgramMediaCommands() {
  return
      [](const std::string& command) { return platform::media::TheMediaCommands().Send(command); };
}

// Skips leading spaces and takes one optional sign. It then needs a digit and reads digits,
// capping the value at INT32_MAX. For example, " 1234 ms" gives 1234, "-99999999999" gives
// -2147483647, and "x" gives none.
std::optional<int64_t> ReplyNumber(const std::string& reply) {
  size_t i = 0;
  while (i < reply.size() && reply[i] == ' ') ++i;
  bool negative = false;
  if (i < reply.size() && (reply[i] == '-' || reply[i] == '+')) negative = reply[i++] == '-';
  if (i >= reply.size() || !std::isdigit(static_cast<unsigned char>(reply[i]))) return std::nullopt;
  int64_t v = 0;
  for (; i < reply.size() && std::isdigit(static_cast<unsigned char>(reply[i])); ++i)
    v = std::min<int64_t>(v * 10 + (reply[i] - '0'), INT32_MAX);
  return negative ? -v : v;
}

namespace {

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

zv_WavPlayer::zv_WavPlayer(IMediaHost& host, MediaCommandSender send)
    : m_host(host), m_send(std::move(send)) {}

std::string zv_WavPlayer::SendWavMCI(const std::string& command) {
  // The reply is cut at its first NUL, as read from a 128-character buffer.
  std::string reply = m_send ? m_send(command) : std::string();
  // When there is no NUL, find gives npos and the cut falls at 127 characters.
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
  // A path that is missing or not a regular file goes to the host, and no command is sent.
  if (!IsFile(path)) {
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
  // A reply that is not a number leaves the earlier length in place.
  if (const auto n = ReplyNumber(SendWavMCI("status wAudio length")))
    m_length = static_cast<int32_t>(*n);
}

void zv_WavPlayer::OnTimer() {
  if (const auto n = ReplyNumber(SendWavMCI("status wAudio position")))
    m_position = static_cast<int32_t>(*n);
  if (m_position < m_length) return;
  if (m_host.StudioSceneShown()) {
    m_host.PushStudioStop();
  } else {
    PlayerStop();
  }
}

}  // namespace korvan
