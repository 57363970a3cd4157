// zv_WavPlayer: plays a take of the recording studio through the command
// strings under the alias "wAudio"; the main loop polls OnTimer for the end.
#pragma once

#include <cstdint>
#include <string>

#include "media/players/MediaNeighbours.h"

namespace korvan {

class zv_WavPlayer {
 public:
  zv_WavPlayer(IMediaHost& host, MediaCommandSender send = ProgramMediaCommands());

  std::string SendWavMCI(const std::string& command);
  void PlayerStop();
  void CloseWav();
  void PlayerStart(const std::string& path);
  void OpenWav(const std::string& path);
  // At the end of the take (position at or past the length): the studio's
  // stop button while a studio scene shows, else the player stops itself.
  void OnTimer();

  bool isPlaying = false;
  int32_t Length() const { return m_length; }
  int32_t Position() const { return m_position; }

 private:
  IMediaHost& m_host;
  MediaCommandSender m_send;
  int32_t m_length = 0;
  int32_t m_position = 0;
};

}  // namespace korvan
