// The brush cache: pattern brushes made from picture files and solid brushes
// made from colour texts, each made once and shared by every skin picture that
// asks for the same file or colour text, all deleted together at shutdown.
// The handles belong to the cache; callers paint with them and never delete
// them.
#pragma once

#include "foundation/forms/KeyedList.h"

#include <cstdint>
#include <string>

namespace korvan {

class RQInterface;
class RQToolBox2;

class RQBrushManager {
 public:
  RQBrushManager() = default;
  ~RQBrushManager();
  RQBrushManager(const RQBrushManager&) = delete;
  RQBrushManager& operator=(const RQBrushManager&) = delete;

  // The pattern brush of the picture file (keys compared without regard to
  // case); 0 when the file does not exist (nothing kept, so a later request
  // looks again) or cannot be read as a picture (the 0 is kept).
  int32_t CreateBMPBrush(const std::string& sourcepath);
  // The solid brush of a colour text ("&H" BBGGRR or decimal); a text that is
  // no colour keeps and gives 0.
  int32_t CreateRGBBrush(const std::string& BGRColor);
  void DeleteAllBMPBrush();
  void DeleteAllRGBBrush();
  // The bridge is kept and not used; the tool box tests keys and files.
  void Create(RQInterface* interfaceobject, RQToolBox2* toolobject);
  // Deletes all solid brushes, then all pattern brushes, and lets go of the
  // bridge and the tool box.
  void UnloadAll();

  int32_t BMPBrushCount() const { return m_bmpBrushes.Count(); }
  int32_t RGBBrushCount() const { return m_rgbBrushes.Count(); }

 private:
  const RQToolBox2& Tool() const;
  static void DeleteAll(KeyedList<int32_t>& brushes);

  RQInterface* m_interface = nullptr;
  RQToolBox2* m_tool = nullptr;
  KeyedList<int32_t> m_bmpBrushes;
  KeyedList<int32_t> m_rgbBrushes;
};

}  // namespace korvan
