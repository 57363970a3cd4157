// Text of the toolkit: the quick-tip description record with which nodes
// describe the tip the root shows.
#pragma once

#include <cstdint>
#include <string>

namespace plivor {

// What a node answers when asked for its quick tip (CGLNode::GetQuickTip).
struct CGLEffectStyle {
  float pointerX = 0, pointerY = 0;  // where the pointer rests (set by the root)
  std::string text;
  float offsetX = 0, offsetY = 0;  // where the tip goes, relative to the pointer
  float fillColour[3] = {0.5f, 0.5f, 0.5f};
  float outlineColour[3] = {1.0f, 1.0f, 1.0f};
  float textColour[3] = {1.0f, 1.0f, 1.0f};
  float fillAlpha = 0.5f;
  float outlineBrightness = 0.5f;  // the tip's outline is a random colour below it
  float textAlpha = 0.5f;
  float tipMargin = 0.25f;
  float carriedFloat = 1.0f;  // carried along, not read by the toolkit
  int32_t carriedInt = 0;     // carried along, not read by the toolkit
};

}  // namespace plivor
