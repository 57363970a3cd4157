/*
 * Plays previews through the media player control. PlayerStart sets the control's properties,
 * loads the file and starts it. PlayerStop halts the control and empties its file property.
 */
#include "media/players/pxdPreview.h"

#include "foundation/forms/FileSystem.h"
#include "media/MediaPlayerControl.h"

namespace korvan {

pxdPreview::pxdPreview(IMediaHost& host)
    : m_host(host), m_player(std::make_unique<platform::media::MediaPlayerControl>()) {}

pxdPreview::~pxdPreview() = default;

void pxdPreview::PlayerStart(const std::string& path) {
  // Each call on the control is tried on its own; a refused one is skipped.
  m_player->PutProperty(19, int32_t{-800});
  if (!IsRegularFile(path)) {
    m_host.NoFileFound(path);
    return;
  }
  m_player->PutProperty(1030, int32_t{1});
  m_player->PutProperty(1017, false);
  m_player->PutProperty(1018, false);
  m_player->PutProperty(27, true);
  m_player->PutProperty(1026, path);
  m_player->PutProperty(15, 0.0);
  m_player->Call(2001);
  // imPlaying is set even when the control refused some of the calls.
  imPlaying = true;
}

void pxdPreview::PlayerStop() {
  m_player->Call(2003);
  m_player->PutProperty(1026, std::string());
  imPlaying = false;
}

}  // namespace korvan
