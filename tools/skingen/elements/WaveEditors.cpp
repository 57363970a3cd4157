/*
 * Turns WaveEditorOptions into one WAVEEDITOR surface element appended to the scene. PERSISTENT
 * goes into the attributes and the other options into specials, and each empty option is left out.
 */
#include "skingen/elements/WaveEditors.h"

#include <utility>

namespace korvan::skingen {

void AddWaveEditor(SceneSpec& scene, const std::string& name, const Rect& position,
                   const WaveEditorOptions& options) {
  Attributes attributes = {{"SUBTYP", "WAVEEDITOR"}, {"ORDER", "last"}};
  if (!options.persistent.empty()) attributes.push_back({"PERSISTENT", options.persistent});
  Attributes specials;
  // With newEditor false, no NEWEditor entry is written at all, rather than the text "false".
  if (options.newEditor) specials.push_back({"NEWEditor", "true"});
  if (!options.samplePath.empty()) specials.push_back({"SAMPLEPATH", options.samplePath});
  // Colours are numbered from 1 by their slot, so an empty first colour still writes the second
  // one as "COLORWELLE2".
  for (size_t i = 0; i < options.waveColours.size(); ++i) {
    if (!options.waveColours[i].empty())
      specials.push_back({"COLORWELLE" + std::to_string(i + 1), options.waveColours[i]});
  }
  scene.elements.push_back({"SURFACEELEMENT",
                            name,
                            std::move(attributes),
                            position,
                            {},
                            {{"FUNCTIONNAME", name}},
                            {},
                            {},
                            {},
                            std::move(specials)});
}

}  // namespace korvan::skingen
