// The picture cache of the skin framework: every picture file is loaded once
// through the outside picture library Imbrast and shared by every skin picture
// that names it; the cache keeps per loaded file the memory canvas, the row at
// which the picture starts in it, the address and row pitch of its pixels and
// its size. It also drives the picture block, from which the library serves
// all pictures of a skin at once.
#pragma once

#include "foundation/forms/KeyedList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvan {

class RQInterface;
class RQToolBox2;

// The routines of the picture library as the cache calls them. By default they
// are bound by name from the library "Imbrast" at their first call; a routine
// that cannot be bound leaves every number at 0. Tests put recording fakes in.
struct PictureLibrary {
  std::function<int32_t(const std::string& path, int32_t& width, int32_t& height, int32_t& pitch,
                        intptr_t& data, int32_t& memDC)>
      LoadRGBBitmap;
  std::function<int32_t(int32_t memDC)> CloseRGB;
  std::function<int32_t(const std::string& folder, const std::string& name)> Load_Information;
  std::function<int32_t(const std::string& folder, const std::string& name)> Save_Information;

  static PictureLibrary Imbrast();
};

class RQSourceMaster {
 public:
  RQSourceMaster();
  explicit RQSourceMaster(PictureLibrary library);
  ~RQSourceMaster();

  // Loads raise no picture-loaded notification while true.
  bool NoLoadBreakEvents = false;

  void SetInterface(RQInterface* interfaceobject);
  // Writes the pictures loaded so far as the picture block into the block
  // folder (also when block mode is off).
  void SaveGrafikBlock();
  // True when the block's first file "data00.bin" exists in the folder.
  bool CheckBlockDatei(const std::string& blockPath);
  // Sets the block folder (one trailing "\" cut) and block mode; in block mode
  // the library loads the block and missing picture files are no longer
  // refused.
  void BMPBlockbearbeitung(bool blockbearbeitung, const std::string& BlockPfad);
  // The picture folder, one leading separator dropped.
  void SetPicPath(const std::string& picPath);
  // Writes the file names of the indexed pictures, one a line, in load order.
  void PrintBmpListe(const std::string& path);
  // Frees every picture in the library; entries, numbers and index stay.
  void DeLoadAll();
  // The program folder, ending with a separator; empty: the running program's.
  void SetAppPath(const std::string& applikationspfad);

  // The entry number of the picture (program folder + picture folder +
  // sourcepath), loading it at its first request; -1 when its file is missing
  // outside block mode, or when sourcepath or the picture folder would step
  // out of the program folder (".." parts). exclusive loads a copy of its own
  // for a path already loaded.
  int32_t AddSource(const std::string& sourcepath, bool exclusive);

  // Fields of entry n; 0 or empty for a number outside the table.
  std::string GetPath(int32_t n) const;
  intptr_t GetData(int32_t n) const;
  int32_t GetHeight(int32_t n) const;
  bool GetState(int32_t n) const;
  int32_t GetMemDC(int32_t n) const;
  int32_t GetPitch(int32_t n) const;
  int32_t GetmemTop(int32_t n) const;
  int32_t GetWidth(int32_t n) const;

  // Back to entry 0 alone; lets go of the tool box, the index and the bridge.
  // Frees nothing in the library (DeLoadAll does).
  void UnloadAll();

  // The highest entry number handed out.
  int32_t HighestEntry() const { return static_cast<int32_t>(m_entries.size()) - 1; }
  bool BlockMode() const { return m_blockMode; }
  const std::string& BlockFolder() const { return m_blockFolder; }
  const std::string& AppPath() const { return m_appPath; }
  const std::string& PicPath() const { return m_picPath; }

 private:
  struct Entry {
    std::string path;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    intptr_t data = 0;
    int32_t memDC = 0;
    bool state = false;
    int32_t memTop = 0;
  };

  const Entry* At(int32_t n) const;
  bool Spy() const;
  void Debug(const std::string& line) const;

  PictureLibrary m_library;
  RQInterface* m_interface = nullptr;
  std::unique_ptr<RQToolBox2> m_tool;
  std::string m_appPath;
  std::string m_picPath;
  std::vector<Entry> m_entries;
  std::unique_ptr<KeyedList<int32_t>> m_index;
  bool m_blockMode = false;
  std::string m_blockFolder;
};

}  // namespace korvan
