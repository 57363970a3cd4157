// One-call pieces for scenes: a window mover, a beat strip with its lights,
// and a slider pad with its slider picture. Each returns the elements (and
// pictures) to append to a scene.
#pragma once

#include <string>
#include <vector>

#include "skingen/SkinDescription.h"

namespace korvan::skingen {

// A title line that drags its scene's window, showing `picture` (and
// `hidden` while invisible, when given).
ElementSpec WindowMover(const std::string& name, Rect at, const std::string& picture,
                        const std::string& hidden = {});

// A beat strip: `members` lights "<name>_01" ... side by side over `at`,
// then the strip "<name>" naming them "takt01" .... The lights take the
// pictures "<lights>P" and "<lights>A" (see BeatLightPictures).
std::vector<ElementSpec> BeatStrip(const std::string& name, Rect at, int members,
                                   const std::string& lights);
// The two pictures of a strip's light, "<prefix>P" dark and "<prefix>A" lit,
// side by side in `file` from `first`.
std::vector<PictureSpec> BeatLightPictures(const std::string& prefix, const std::string& file,
                                           Rect first);

// The X and Y range of a slider pad and where its slider starts.
struct PadRange {
  int minX = 0, maxX = 1000, minY = 0, maxY = 1000;
  int startX = 0, startY = 0;
};
// A slider pad over `at` with one slider of the picture `slider` and the
// slider's size; its transparent colour (an "&H" BGR text) cuts the
// slider's shape. `background` (when given) is drawn under the slider.
ElementSpec SliderPad(const std::string& name, Rect at, const std::string& slider, Rect sliderSize,
                      const PadRange& range, const std::string& background = {},
                      const std::string& transparency = "&HFF00FF");
// A round slider on the transparent colour, in `file` at `at`.
PictureSpec SliderPicture(const std::string& name, const std::string& file, Rect at);

}  // namespace korvan::skingen
