/*
 * Creates brushes from picture files and colour texts and keeps one per distinct source text, so
 * asking again returns the same handle. A failed creation is kept too, as handle 0. UnloadAll,
 * which the destructor also runs, deletes every kept brush and drops the links.
 */
#include "foundation/RQBrushManager.h"

#include "foundation/RQToolBox2.h"
#include "gfx/Brush.h"
#include "gfx/Colour.h"
#include "gfx/Picture.h"

namespace korvan {

RQBrushManager::~RQBrushManager() { UnloadAll(); }

const RQToolBox2& RQBrushManager::Tool() const { return tool_ != nullptr ? *tool_ : SharedToolBox2(); }

int32_t RQBrushManager::CreateBMPBrush(const std::string& sourcepath) {
  // Keyed lookup ignores letter case, so paths that differ only in case share a brush.
  if (const int32_t* kept = bmpBrushes_.Find(sourcepath)) {
    return *kept;
  }
  // A missing file returns 0 without recording the path, so a later call tries again.
  if (!Tool().CheckFile(sourcepath)) {
    return 0;
  }
  int32_t handle = 0;
  if (const auto picture = gfx::loadPicture(sourcepath)) {
    handle = gfx::createPatternBrush(*picture); // the picture itself is released here
  }
  // A failed load is recorded as 0 too, so that path is not tried again.
  bmpBrushes_.Add(handle, sourcepath);
  return handle;
}

int32_t RQBrushManager::CreateRGBBrush(const std::string& BGRColor) {
  if (const int32_t* kept = rgbBrushes_.Find(BGRColor)) {
    return *kept;
  }
  const auto colour = gfx::colourFromText(BGRColor);
  const int32_t handle = colour ? gfx::createSolidBrush(*colour) : 0;
  rgbBrushes_.Add(handle, BGRColor);
  return handle;
}

void RQBrushManager::DeleteAll(KeyedList<int32_t>& brushes) {
  for (const auto& entry : brushes) {
    gfx::deleteBrush(entry.item); // 0 names no brush: nothing happens
  }
  brushes.Clear();
}

void RQBrushManager::DeleteAllBMPBrush() { DeleteAll(bmpBrushes_); }
void RQBrushManager::DeleteAllRGBBrush() { DeleteAll(rgbBrushes_); }

void RQBrushManager::Create(RQInterface* interfaceobject, RQToolBox2* toolobject) {
  interface_ = interfaceobject;
  tool_ = toolobject;
}

void RQBrushManager::UnloadAll() {
  DeleteAllRGBBrush();
  DeleteAllBMPBrush();
  interface_ = nullptr;
  tool_ = nullptr;
}

} // namespace korvan
