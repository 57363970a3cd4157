// pxdPreview: the hidden preview form with its media player control; plays
// catalogue samples, files picked in the import dialogs and MP3 files. The
// sample catalogue's preview player.
#pragma once

#include <memory>
#include <string>

#include "media/CatalogueNeighbours.h"
#include "media/players/MediaNeighbours.h"

namespace platform::media {
class MediaPlayerControl;
}

namespace korvan {

class pxdPreview final : public IPreviewPlayer {
 public:
  static constexpr const char* kCaption = "Korvan 4";

  explicit pxdPreview(IMediaHost& host);
  ~pxdPreview() override;

  void PlayerStart(const std::string& path) override;
  void PlayerStop() override;
  void Load() override {}
  bool IsPlaying() override { return imPlaying; }

  bool imPlaying = false;
  platform::media::MediaPlayerControl& pxdPlayer() { return *m_player; }

 private:
  IMediaHost& m_host;
  std::unique_ptr<platform::media::MediaPlayerControl> m_player;
};

}  // namespace korvan
