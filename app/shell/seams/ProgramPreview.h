// The sample pool's preview player in the running program: the preview form
// pxdPreview, its missing-file message and pointer through the tool box.
#pragma once

#include <string>

#include "media/players/MediaNeighbours.h"
#include "media/players/pxdPreview.h"
#include "shell/seams/AppModules.h"

namespace korvan {

class ProgramPreview final : public PreviewPlayer, public IMediaHost {
 public:
  ProgramPreview() : m_form(*this) {}

  void Load() override { m_form.Load(); }
  void PlayerStart(const std::string& path) override;
  void PlayerStop() override;

  void NoFileFound(const std::string& path) override;
  void ZeigeUhr() override;
  void ZeigeZeiger() override;

 private:
  pxdPreview m_form;
};

}  // namespace korvan
