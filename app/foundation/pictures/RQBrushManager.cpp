/*
 * Keeps the brushes for skin pictures in two keyed lists: pattern brushes by picture path and
 * solid brushes by colour text. Each Create call looks the key up first and makes a brush only on
 * a miss. DeleteAll and UnloadAll delete the handles and empty the lists, and the destructor runs
 * UnloadAll.
 */
#include "foundation/pictures/RQBrushManager.h"

#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Brush.h"
#include "gfx/Colour.h"
#include "gfx/Picture.h"

namespace korvan {

RQBrushManager::~RQBrushManager() { UnloadAll(); }

const RQToolBox2& RQBrushManager::Tool() const {
  return m_tool != nullptr ? *m_tool : SharedToolBox2();
}

int32_t RQBrushManager::CreateBMPBrush(const std::string& sourcepath) {
  if (const int32_t* kept = m_bmpBrushes.Find(sourcepath)) {
    return *kept;
  }
  // A missing file returns 0 before anything is added, so a later call tries again.
  if (!Tool().CheckFile(sourcepath)) {
    return 0;
  }
  int32_t handle = 0;
  if (const auto picture = platform::gfx::loadPicture(sourcepath)) {
    handle = platform::gfx::createPatternBrush(*picture);  // the picture itself is released here
  }
  // The handle is kept under the path even when it is 0 because the picture could not be loaded,
  // so a failed load is not retried.
  m_bmpBrushes.Add(handle, sourcepath);
  return handle;
}

int32_t RQBrushManager::CreateRGBBrush(const std::string& BGRColor) {
  if (const int32_t* kept = m_rgbBrushes.Find(BGRColor)) {
    return *kept;
  }
  const auto colour = platform::gfx::colourFromText(BGRColor);
  // A text that colourFromText cannot read gives 0, which is kept just like a brush.
  const int32_t handle = colour ? platform::gfx::createSolidBrush(*colour) : 0;
  m_rgbBrushes.Add(handle, BGRColor);
  return handle;
}

void RQBrushManager::DeleteAll(KeyedList<int32_t>& brushes) {
  for (const auto& entry : brushes) {
    platform::gfx::deleteBrush(entry.item);  // 0 names no brush: nothing happens
  }
  brushes.Clear();
}

void RQBrushManager::DeleteAllBMPBrush() { DeleteAll(m_bmpBrushes); }
void RQBrushManager::DeleteAllRGBBrush() { DeleteAll(m_rgbBrushes); }

void RQBrushManager::Create(RQInterface* interfaceobject, RQToolBox2* toolobject) {
  m_interface = interfaceobject;
  m_tool = toolobject;
}

void RQBrushManager::UnloadAll() {
  DeleteAllRGBBrush();
  DeleteAllBMPBrush();
  m_interface = nullptr;
  m_tool = nullptr;
}

}  // namespace korvan
