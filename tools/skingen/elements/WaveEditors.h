// Wave editor elements on the default skin's scenes, one call each.
#pragma once

#include <array>
#include <string>

#include "skingen/SkinDescription.h"

namespace korvan::skingen {

struct WaveEditorOptions {
  bool newEditor = true;  // the system's own control ("NEWEditor" "true")
  // The sample shown at start, below the program folder ("\" or "/"); empty:
  // none.
  std::string samplePath;
  // "COLORWELLE1" to "COLORWELLE3" as colour texts ("&H" blue, green, red);
  // an empty one is not written.
  std::array<std::string, 3> waveColours;
  // The persistence scope whose value under the element's name replaces the
  // sample path; empty: none.
  std::string persistent;
};

// Adds a wave editor element ("WAVEEDITOR") named `name` at `position` of the
// scene; its commands go up under its name.
void AddWaveEditor(SceneSpec& scene, const std::string& name, const Rect& position,
                   const WaveEditorOptions& options = {});

}  // namespace korvan::skingen
