/*
 * Forwards the preview form's start and stop to the pxdPreview form and copies its imPlaying flag
 * back after each call, so the player's flag follows the form's.
 */
#include "shell/seams/ProgramPreview.h"

#include "foundation/toolbox/YR_ToolBox.h"

namespace korvan {

void ProgramPreview::PlayerStart(const std::string& path) {
  m_form.PlayerStart(path);
  imPlaying = m_form.imPlaying;
}

void ProgramPreview::PlayerStop() {
  m_form.PlayerStop();
  imPlaying = m_form.imPlaying;
}

void ProgramPreview::NoFileFound(const std::string& path) { ToolBox().NoFileFound(path); }
void ProgramPreview::ZeigeUhr() { ToolBox().ZeigeUhr(); }
void ProgramPreview::ZeigeZeiger() { ToolBox().ZeigeZeiger(); }

}  // namespace korvan
