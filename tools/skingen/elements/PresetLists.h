// A preset list of the effect screens: a combo box whose field shows the
// chosen preset's name, with the button that opens the list and a popup
// scroll bar beside the open list, through which a click picks an entry.
#pragma once

#include <string>

#include "skingen/SkinDescription.h"

namespace korvan::skingen {

// How one page draws its lists: the stem of the field pictures (closed "P"
// and open "A" follow it with the list's number), the sheet they lie on, the
// text key of the field's picture, and the scroll bar's track and head.
struct PresetListLook {
  std::string pictures;
  std::string sheet;
  std::string fieldText;
  std::string track;
  std::string head;
  int listHeight = 180;
};

// The field with its button at the right end, pressed while the list is open.
Painter PresetListField(bool open);

// Adds the list's two pictures (row `number` of the sheet), its scroll bar
// and the combo box over `at`. The list opens below the field, or above it
// when `above` (for a field near its page's bottom).
void AddPresetList(SceneSpec& scene, const PresetListLook& look, int number,
                   const std::string& name, Rect at, const std::string& quicktip,
                   bool above = false);

// The width of the list's scroll bar.
constexpr int kPresetListScroller = 24;

}  // namespace korvan::skingen
