/*
 * Sends "cdaudio" command strings and keeps the studio's track and position values in
 * CdStudioValues. OpenTitel works out the selected track's length and start from track positions.
 * The door methods pair open and close commands with media-present checks, and the host refills
 * the title list or asks for a CD. The wait cursor shows around a command unless the studio is
 * grabbing, the list is filling, or the query is quiet.
 */
#include "media/players/zv_cdPlayer.h"

#include <algorithm>
#include <cctype>

namespace korvan {

zv_cdPlayer::zv_cdPlayer(IMediaHost& host, CdStudioValues& studio, MediaCommandSender send)
    : m_host(host), m_studio(studio), m_send(std::move(send)) {}

std::string zv_cdPlayer::SendMCI(const std::string& command) {
  // The flag is worked out once, so ZeigeUhr and ZeigeZeiger always come as a pair.
  const bool pointer = !m_studio.grabPlay && !m_studio.fillList && !m_quiet;
  if (pointer) m_host.ZeigeUhr();
  std::string reply = m_send ? m_send(command) : std::string();
  // Read from a 128-character buffer (127 given as its size), cut at the first NUL.
  reply = reply.substr(0, std::min<size_t>(reply.find('\0'), 127));
  if (pointer) m_host.ZeigeZeiger();
  return reply;
}

std::string zv_cdPlayer::Quiet(const std::string& command) {
  // The old flag is restored afterwards, so a nested quiet call keeps the outer setting.
  const bool was = m_quiet;
  m_quiet = true;
  std::string reply = SendMCI(command);
  m_quiet = was;
  return reply;
}

int32_t zv_cdPlayer::Number(const std::string& command) {
  // A reply that does not start with a number reads as 0.
  return static_cast<int32_t>(ReplyNumber(SendMCI(command)).value_or(0));
}

bool zv_cdPlayer::Contains(const std::string& reply, const std::string& word) const {
  std::string lower = reply;
  // Lower-casing makes "TRUE" match; callers pass lower-case words.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find(word) != std::string::npos;
}

int32_t zv_cdPlayer::GetCurrentTrack() { return Number("status cdaudio current track"); }
int32_t zv_cdPlayer::GetCDPosition() { return Number("status cdaudio position"); }
int32_t zv_cdPlayer::GetTrackPosition(int32_t& track) {
  return Number("status cdaudio position track " + std::to_string(track));
}
int32_t zv_cdPlayer::SeekToPosition(int32_t& position) {
  return static_cast<int32_t>(
      ReplyNumber(Quiet("seek cdaudio to " + std::to_string(position))).value_or(0));
}
int32_t zv_cdPlayer::PlayFromPosition(int32_t& position) {
  return Number("play cdaudio from " + std::to_string(position));
}
int32_t zv_cdPlayer::GetCDLength() { return Number("status cdaudio length"); }
void zv_cdPlayer::StopCD() { SendMCI("stop cdaudio"); }
void zv_cdPlayer::CloseCD() { SendMCI("close cdaudio"); }
void zv_cdPlayer::PauseCD() { SendMCI("pause cdaudio"); }
void zv_cdPlayer::PlayCD() { SendMCI("play cdaudio"); }

bool zv_cdPlayer::CDIsReady() { return Contains(Quiet("Status CDaudio media present"), "true"); }

int32_t zv_cdPlayer::GetTrackNumber() {
  return static_cast<int32_t>(ReplyNumber(Quiet("Status CDaudio number of tracks")).value_or(0));
}

void zv_cdPlayer::OpenTitel() {
  SendMCI("open cdaudio");
  SendMCI("set cdaudio time format milliseconds");
  int32_t track = m_studio.selTitel;
  // Example: track 3 of 10 starts at 180000 and track 4 at 240000, so playLength is 60000 and
  // wength is 60000/160/1000 = 0.375. The last track is measured up to the CD length. A track past
  // numberOfTitel keeps the old values.
  if (m_studio.selTitel < m_studio.numberOfTitel) {
    int32_t next = track + 1;
    m_studio.playLength = static_cast<double>(GetTrackPosition(next)) - GetTrackPosition(track);
    m_studio.wength = m_studio.playLength / 160 / 1000;
  } else if (m_studio.selTitel == m_studio.numberOfTitel) {
    m_studio.playLength = static_cast<double>(GetCDLength()) - GetTrackPosition(track);
    m_studio.wength = m_studio.playLength / 160 / 1000;
  }
  m_studio.offsetTitel = GetTrackPosition(track);
  // Example: offset 180000 plus playPosTitel 5000 gives playPosCD 185000.
  m_studio.playPosCD = m_studio.offsetTitel + m_studio.playPosTitel;
}

void zv_cdPlayer::EjectCD() {
  m_host.ClearSoundCdChecked();
  // fillList is set before the commands, so they run without the wait cursor until FillTitleList
  // clears it.
  m_studio.fillList = true;
  // With a CD in the drive, the door opens and try_ records that this class opened it.
  if (Contains(SendMCI("Status CDaudio media present"), "true")) {
    SendMCI("Set CDaudio door open");
    try_ = true;
    return;
  }
  SendMCI("Set CDaudio door closed");
  if (Contains(SendMCI("Status CDaudio media present"), "false")) {
    // On an empty drive, a door that this class opened stays closed. Otherwise the door opens
    // again for a CD.
    if (try_) {
      try_ = false;
    } else {
      SendMCI("Set CDaudio door open");
      try_ = true;
    }
    return;
  }
  m_host.FillTitleList();
}

void zv_cdPlayer::EjectCDb4Play() {
  m_studio.fillList = true;
  SendMCI("Set CDaudio door closed");
  if (Contains(SendMCI("Status CDaudio media present"), "false")) {
    SendMCI("Set CDaudio door open");
    // The answer arrives later in EjectCDb4Play_Answer.
    m_host.ShowMessage(kInsertCdAnswer, "M_TITLE", "M_INSERT_AUDIOCD", "M_OK");
    return;
  }
  m_host.FillTitleList();
}

void zv_cdPlayer::EjectCDb4Play_Answer(int32_t button) {
  // Any button other than 1 leaves the door open.
  if (button != 1) return;
  SendMCI("Set CDaudio door closed");
  m_host.FillTitleList();
}

double zv_cdPlayer::GetPlayPosCD(int32_t& track) {
  // Example: CD position 185000 minus track start 180000 gives 5000 ms into the track.
  return static_cast<double>(GetCDPosition()) - GetTrackPosition(track);
}

}  // namespace korvan
