/*
 * Caches the pixel memory of picture files loaded through routines of a shared picture library.
 * Each file gets an entry number that skin pictures read back through the Get methods. AddSource
 * resolves a path against the program and picture folders, loads it, appends an entry and indexes
 * it by source path, so a later non-exclusive request for the same path reuses it. Block mode
 * loads and saves the library's information block in the block folder. Entry 0 is a blank
 * placeholder, and each getter returns zeros for a number outside the list.
 */
#include "foundation/pictures/RQSourceMaster.h"

#include "foundation/debug/CF.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "zvac/ZvLibrary.h"

#include <fstream>

namespace korvan {

namespace {

// The picture library, taken from the folder of the program's libraries
// only: opened at the first call of any routine, each routine looked up at
// its own first call.
zvac::BoundLibrary& ImbrastLibrary() {
  // A function-local static, opened on first use and shared by all four routines.
  static zvac::BoundLibrary library(zvac::BoundLibrary::LibraryFolder() + "libImbrast.so");
  return library;
}

using LoadFn = int32_t(const char*, int32_t*, int32_t*, int32_t*, intptr_t*, int32_t*);
using CloseFn = int32_t(int32_t);
using BlockFn = int32_t(const char*, const char*);

}  // namespace

PictureLibrary PictureLibrary::Imbrast() {
  PictureLibrary lib;
  lib.LoadRGBBitmap = [](const std::string& path, int32_t& w, int32_t& h, int32_t& pitch,
                         intptr_t& data, int32_t& memDC) {
    static zvac::BoundRoutine<LoadFn> routine("LoadRGBBitmap");
    LoadFn* fn = routine.Get(ImbrastLibrary());
    // When Get gives no routine, the call returns 0 and leaves the outputs untouched.
    return fn != nullptr ? fn(path.c_str(), &w, &h, &pitch, &data, &memDC) : 0;
  };
  lib.CloseRGB = [](int32_t memDC) {
    static zvac::BoundRoutine<CloseFn> routine("CloseRGB");
    CloseFn* fn = routine.Get(ImbrastLibrary());
    return fn != nullptr ? fn(memDC) : 0;
  };
  lib.Load_Information = [](const std::string& folder, const std::string& name) {
    static zvac::BoundRoutine<BlockFn> routine("Load_Information");
    BlockFn* fn = routine.Get(ImbrastLibrary());
    return fn != nullptr ? fn(folder.c_str(), name.c_str()) : 0;
  };
  lib.Save_Information = [](const std::string& folder, const std::string& name) {
    static zvac::BoundRoutine<BlockFn> routine("Save_Information");
    BlockFn* fn = routine.Get(ImbrastLibrary());
    return fn != nullptr ? fn(folder.c_str(), name.c_str()) : 0;
  };
  return lib;
}

RQSourceMaster::RQSourceMaster() : RQSourceMaster(PictureLibrary::Imbrast()) {}

// m_entries starts with one blank entry, so no loaded picture is stored at number 0.
RQSourceMaster::RQSourceMaster(PictureLibrary library)
    : m_library(std::move(library)),
      m_tool(std::make_unique<RQToolBox2>()),
      m_entries(1),
      m_index(std::make_unique<KeyedList<int32_t>>()) {}

RQSourceMaster::~RQSourceMaster() = default;

void RQSourceMaster::SetInterface(RQInterface* interfaceobject) { m_interface = interfaceobject; }

bool RQSourceMaster::Spy() const { return m_interface != nullptr && m_interface->SPY; }

void RQSourceMaster::Debug(const std::string& line) const {
  if (Spy()) {
    CF::WriteDebugLine(line);
  }
}

void RQSourceMaster::SaveGrafikBlock() {
  Debug("blockbearbeitung Save" + m_blockFolder);
  if (m_library.Save_Information) {
    m_library.Save_Information(m_blockFolder, "data");
  }
}

bool RQSourceMaster::CheckBlockDatei(const std::string& blockPath) {
  const RQToolBox2& tool = m_tool ? *m_tool : SharedToolBox2();
  return tool.CheckFile(tool.NormalizePath(blockPath) + "data00.bin");
}

void RQSourceMaster::BMPBlockbearbeitung(bool blockbearbeitung, const std::string& BlockPfad) {
  m_blockFolder = BlockPfad;
  // The trailing separator is dropped before the folder is given to the library.
  if (!m_blockFolder.empty() && IsSeparator(m_blockFolder.back())) {
    m_blockFolder.pop_back();
  }
  m_blockMode = blockbearbeitung;
  if (m_blockMode) {
    Debug("blockbearbeitung Load");
    if (m_library.Load_Information) {
      m_library.Load_Information(m_blockFolder, "data");
    }
  }
}

void RQSourceMaster::SetPicPath(const std::string& picPath) {
  m_picPath = picPath;
  // The leading separator goes because AddSource joins m_appPath, which ends in a backslash,
  // directly to m_picPath: app "A\" and pic "\P\" make "A\P\" plus the source path.
  if (!m_picPath.empty() && IsSeparator(m_picPath.front())) {
    m_picPath.erase(0, 1);
  }
}

void RQSourceMaster::PrintBmpListe(const std::string& path) {
  if (!m_index) {
    return;
  }
  std::string text;
  for (const auto& item : *m_index) {
    if (const Entry* e = At(item.item)) {
      text += SharedToolBox2().FindFile(e->path) + "\r\n";
    }
  }
  // The list replaces any earlier file and is written in Windows-1252.
  std::ofstream out(ResolveCaseForWrite(path), std::ios::binary | std::ios::trunc);
  out << Utf8ToCp1252(text);
}

void RQSourceMaster::DeLoadAll() {
  // Closes each entry's canvas and marks it unloaded but keeps the entries and the index, so a
  // later AddSource of a known path returns the unloaded entry.
  for (size_t n = 1; n < m_entries.size(); ++n) {
    if (m_library.CloseRGB) {
      m_library.CloseRGB(m_entries[n].memDC);
    }
    m_entries[n].state = false;
  }
}

void RQSourceMaster::SetAppPath(const std::string& applikationspfad) {
  m_appPath = applikationspfad.empty() ? SharedToolBox2().FindAppPath() : applikationspfad;
  // Ensures a trailing separator so that picture paths can be appended directly.
  if (m_appPath.empty() || !IsSeparator(m_appPath.back())) {
    m_appPath += "\\";
  }
}

int32_t RQSourceMaster::AddSource(const std::string& sourcepath, bool exclusive) {
  int32_t result = -1;
  const int32_t* indexed = m_index ? m_index->Find(sourcepath) : nullptr;
  // exclusive skips reuse and always loads a fresh entry; the index keeps pointing to the first
  // entry of the path.
  if (indexed != nullptr && !exclusive) {
    result = *indexed;
  } else if (HasParentStep(sourcepath) || HasParentStep(m_picPath)) {
    // A skin's picture may not name a file outside the program folder.
    result = -1;
  } else {
    Entry e;
    e.path = m_appPath + m_picPath + sourcepath;
    const RQToolBox2& tool = m_tool ? *m_tool : SharedToolBox2();
    // In block mode the file's existence is not checked before loading. The entry counts as loaded
    // even when the library offers no load routine.
    if (m_blockMode || tool.CheckFile(e.path)) {
      if (m_library.LoadRGBBitmap) {
        e.memTop = m_library.LoadRGBBitmap(e.path, e.width, e.height, e.pitch, e.data, e.memDC);
      }
      e.state = true;
      m_entries.push_back(e);
      result = HighestEntry();
      if (indexed == nullptr && m_index) {
        m_index->Add(result, sourcepath);
      }
      // Each new load raises ImbrastEvent unless NoLoadBreakEvents is set.
      if (!NoLoadBreakEvents && m_interface != nullptr) {
        m_interface->ImbrastEvent();
      }
    }
  }
  // Failures are logged by source path, only when SPY is on.
  if (result == -1) {
    Debug(sourcepath);
  }
  return result;
}

// Entry 0 is in range and gives the blank entry's zero values.
const RQSourceMaster::Entry* RQSourceMaster::At(int32_t n) const {
  return n >= 0 && static_cast<size_t>(n) < m_entries.size() ? &m_entries[static_cast<size_t>(n)]
                                                             : nullptr;
}

std::string RQSourceMaster::GetPath(int32_t n) const { return At(n) ? At(n)->path : std::string(); }
intptr_t RQSourceMaster::GetData(int32_t n) const { return At(n) ? At(n)->data : 0; }
int32_t RQSourceMaster::GetHeight(int32_t n) const { return At(n) ? At(n)->height : 0; }
bool RQSourceMaster::GetState(int32_t n) const { return At(n) ? At(n)->state : false; }
int32_t RQSourceMaster::GetMemDC(int32_t n) const { return At(n) ? At(n)->memDC : 0; }
int32_t RQSourceMaster::GetPitch(int32_t n) const { return At(n) ? At(n)->pitch : 0; }
int32_t RQSourceMaster::GetmemTop(int32_t n) const { return At(n) ? At(n)->memTop : 0; }
int32_t RQSourceMaster::GetWidth(int32_t n) const { return At(n) ? At(n)->width : 0; }

// Back to a single blank entry. With m_index gone, AddSource no longer reuses entries and
// PrintBmpListe writes nothing; with m_tool gone, the shared tool box is used.
void RQSourceMaster::UnloadAll() {
  m_entries.assign(1, Entry{});
  m_tool.reset();
  m_index.reset();
  m_interface = nullptr;
}

}  // namespace korvan
