// zv_cdPlayer: the recording studio's CD access through the command strings
// of the device "cdaudio": tracks, positions, play, pause, seek, and the door
// with its question to insert a CD. One instance serves the program.
#pragma once

#include <cstdint>
#include <string>

#include "media/players/MediaNeighbours.h"

namespace korvan {

// The recording studio's values that the CD player reads and writes.
struct CdStudioValues {
  int32_t selTitel = 0;       // selected track, from 1
  int32_t numberOfTitel = 0;  // number of tracks
  double playLength = 0;      // ms
  double wength = 0;
  int32_t offsetTitel = 0;   // ms
  int32_t playPosTitel = 0;  // ms
  int32_t playPosCD = 0;     // ms
  bool grabPlay = false;
  bool fillList = false;
};

class zv_cdPlayer {
 public:
  static constexpr int32_t kInsertCdAnswer = 19;

  zv_cdPlayer(IMediaHost& host, CdStudioValues& studio,
              MediaCommandSender send = ProgramMediaCommands());

  // ---- in slot order
  std::string SendMCI(const std::string& command);
  int32_t GetCurrentTrack();
  int32_t GetCDPosition();
  int32_t GetTrackPosition(int32_t& track);
  int32_t SeekToPosition(int32_t& position);
  int32_t PlayFromPosition(int32_t& position);
  int32_t GetCDLength();
  void StopCD();
  void CloseCD();
  void PauseCD();
  void OpenTitel();
  void PlayCD();
  void EjectCD();
  void EjectCDb4Play();
  void EjectCDb4Play_Answer(int32_t button);
  double GetPlayPosCD(int32_t& track);
  bool CDIsReady();
  int32_t GetTrackNumber();

  bool try_ = false;  // "try": this class opened the door on an empty drive

 private:
  int32_t Number(const std::string& command);
  std::string Quiet(const std::string& command);
  bool Contains(const std::string& reply, const std::string& word) const;

  IMediaHost& m_host;
  CdStudioValues& m_studio;
  MediaCommandSender m_send;
  bool m_quiet = false;
};

}  // namespace korvan
