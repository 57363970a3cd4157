/*
 * Loads skin pictures through a library opened at run time and numbers them from 1 in an entry
 * table whose slot 0 stays empty. AddSource builds the full path from the application folder,
 * picture folder and source, then loads the picture. It files the new number under the source
 * text, so later calls reuse it. Block mode loads pictures without a file check and loads or saves
 * the library's block data in a folder. SetAppPath and SetPicPath feed that path, so they run
 * before AddSource.
 */
#include "foundation/RQSourceMaster.h"

#include "foundation/CF.h"
#include "foundation/Cp1252.h"
#include "foundation/FileSystem.h"
#include "foundation/RQInterface.h"
#include "foundation/RQToolBox2.h"

#include <dlfcn.h>

#include <fstream>
#include <mutex>

namespace korvan {

namespace {

// The library is opened once per process at the first call of any routine;
// each routine is looked up at its own first call. It lies beside this
// library in the application folder; the search path is the fallback.
void* ImbrastHandle() {
  static void* handle = nullptr;
  static std::once_flag once;
  // call_once makes the open happen once, even when routines are first called from several
  // threads.
  std::call_once(once, [] {
    Dl_info self{};
    // dladdr on this function finds the file this code was loaded from; the library is first
    // looked for in that file's folder.
    if (::dladdr(reinterpret_cast<void*>(&ImbrastHandle), &self) != 0 && self.dli_fname != nullptr) {
      const std::string beside = SharedToolBox2().FindPath(ToSlashes(self.dli_fname)) + "libImbrast.so";
      handle = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (handle == nullptr) {
      // Falls back to the loader's search path when the library is not found beside this one.
      handle = ::dlopen("libImbrast.so", RTLD_NOW | RTLD_LOCAL);
    }
  });
  return handle;
}

template <class Fn>
Fn* Bound(const char* name) {
  void* lib = ImbrastHandle();
  // A routine missing from the library, or a library that failed to open, gives null.
  return lib != nullptr ? reinterpret_cast<Fn*>(::dlsym(lib, name)) : nullptr;
}

using LoadFn = int32_t(const char*, int32_t*, int32_t*, int32_t*, intptr_t*, int32_t*);
using CloseFn = int32_t(int32_t);
using BlockFn = int32_t(const char*, const char*);

// Tests each separator-delimited part of the path for exactly ".."; e.g. "a/../b" is true and
// "a..b" is false.
bool HasParentStep(std::string_view path) {
  size_t start = 0;
  // The <= lets the last part, after the final separator, be tested too.
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) {
      ++end;
    }
    if (path.substr(start, end - start) == "..") {
      return true;
    }
    start = end + 1;
  }
  return false;
}

} // namespace

PictureLibrary PictureLibrary::Imbrast() {
  PictureLibrary lib;
  lib.LoadRGBBitmap = [](const std::string& path, int32_t& w, int32_t& h, int32_t& pitch, intptr_t& data,
                         int32_t& memDC) {
    // The routine is looked up at its first call and kept in a function-local static; while it is
    // missing, the call returns 0.
    static LoadFn* fn = Bound<LoadFn>("LoadRGBBitmap");
    return fn != nullptr ? fn(path.c_str(), &w, &h, &pitch, &data, &memDC) : 0;
  };
  lib.CloseRGB = [](int32_t memDC) {
    static CloseFn* fn = Bound<CloseFn>("CloseRGB");
    return fn != nullptr ? fn(memDC) : 0;
  };
  lib.Load_Information = [](const std::string& folder, const std::string& name) {
    static BlockFn* fn = Bound<BlockFn>("Load_Information");
    return fn != nullptr ? fn(folder.c_str(), name.c_str()) : 0;
  };
  lib.Save_Information = [](const std::string& folder, const std::string& name) {
    static BlockFn* fn = Bound<BlockFn>("Save_Information");
    return fn != nullptr ? fn(folder.c_str(), name.c_str()) : 0;
  };
  return lib;
}

RQSourceMaster::RQSourceMaster() : RQSourceMaster(PictureLibrary::Imbrast()) {}

RQSourceMaster::RQSourceMaster(PictureLibrary library)
    : library_(std::move(library)),
      tool_(std::make_unique<RQToolBox2>()),
      entries_(1),
      index_(std::make_unique<KeyedList<int32_t>>()) {}

RQSourceMaster::~RQSourceMaster() = default;

void RQSourceMaster::SetInterface(RQInterface* interfaceobject) { interface_ = interfaceobject; }

bool RQSourceMaster::Spy() const { return interface_ != nullptr && interface_->SPY; }

void RQSourceMaster::Debug(const std::string& line) const {
  if (Spy()) {
    CF::WriteDebugLine(line);
  }
}

void RQSourceMaster::SaveGrafikBlock() {
  Debug("blockbearbeitung Save" + blockFolder_);
  if (library_.Save_Information) {
    library_.Save_Information(blockFolder_, "data");
  }
}

bool RQSourceMaster::CheckBlockDatei(const std::string& blockPath) {
  // Falls back to the shared tool box once UnloadAll has freed this object's own.
  const RQToolBox2& tool = tool_ ? *tool_ : SharedToolBox2();
  // A block folder counts as present when data00.bin exists in it.
  return tool.CheckFile(tool.NormalizePath(blockPath) + "data00.bin");
}

void RQSourceMaster::BMPBlockbearbeitung(bool blockbearbeitung, const std::string& BlockPfad) {
  blockFolder_ = BlockPfad;
  // A trailing separator is cut, so the library gets the folder without one; e.g. "blocks/"
  // becomes "blocks".
  if (!blockFolder_.empty() && IsSeparator(blockFolder_.back())) {
    blockFolder_.pop_back();
  }
  blockMode_ = blockbearbeitung;
  if (blockMode_) {
    Debug("blockbearbeitung Load");
    if (library_.Load_Information) {
      library_.Load_Information(blockFolder_, "data");
    }
  }
}

void RQSourceMaster::SetPicPath(const std::string& picPath) {
  picPath_ = picPath;
  // A leading separator is dropped because the picture path is appended after the application
  // path, which SetAppPath makes end in one.
  if (!picPath_.empty() && IsSeparator(picPath_.front())) {
    picPath_.erase(0, 1);
  }
}

void RQSourceMaster::PrintBmpListe(const std::string& path) {
  if (!index_) {
    return;
  }
  std::string text;
  for (const auto& item : *index_) {
    // Lists files in the order their sources were first indexed; numbers that name no entry are
    // skipped.
    if (const Entry* e = At(item.item)) {
      text += SharedToolBox2().FindFile(e->path) + "\r\n";
    }
  }
  // Written in the Windows-1252 code page with CR LF line ends, replacing any earlier file.
  std::ofstream out(ResolveCaseForWrite(path), std::ios::binary | std::ios::trunc);
  out << Utf8ToCp1252(text);
}

void RQSourceMaster::DeLoadAll() {
  // Closes each entry's memDC and marks it unloaded; the entries and their numbers stay, so
  // numbers held elsewhere still name them.
  for (size_t n = 1; n < entries_.size(); ++n) {
    if (library_.CloseRGB) {
      library_.CloseRGB(entries_[n].memDC);
    }
    entries_[n].state = false;
  }
}

void RQSourceMaster::SetAppPath(const std::string& applikationspfad) {
  appPath_ = applikationspfad.empty() ? SharedToolBox2().FindAppPath() : applikationspfad;
  if (appPath_.empty() || !IsSeparator(appPath_.back())) {
    // Ensures a trailing separator by adding a backslash.
    appPath_ += "\\";
  }
}

int32_t RQSourceMaster::AddSource(const std::string& sourcepath, bool exclusive) {
  int32_t result = -1;
  // Without exclusive, a source already indexed returns its earlier number and nothing is loaded.
  const int32_t* indexed = index_ ? index_->Find(sourcepath) : nullptr;
  if (indexed != nullptr && !exclusive) {
    result = *indexed;
  } else if (HasParentStep(sourcepath) || HasParentStep(picPath_)) {
    // A skin's picture may not name a file outside the program folder.
    result = -1;
  } else {
    Entry e;
    e.path = appPath_ + picPath_ + sourcepath;
    const RQToolBox2& tool = tool_ ? *tool_ : SharedToolBox2();
    // In block mode the file check is skipped; otherwise a missing file leaves the result at -1.
    if (blockMode_ || tool.CheckFile(e.path)) {
      if (library_.LoadRGBBitmap) {
        e.memTop = library_.LoadRGBBitmap(e.path, e.width, e.height, e.pitch, e.data, e.memDC);
      }
      e.state = true;
      entries_.push_back(e);
      // The new number is the highest entry, so entries are numbered 1, 2, 3 in load order.
      result = HighestEntry();
      // An exclusive load of an indexed source gets a new number, but its key keeps pointing to
      // the first one.
      if (indexed == nullptr && index_) {
        index_->Add(result, sourcepath);
      }
      // Each successful load raises the interface's load event unless NoLoadBreakEvents is set.
      if (!NoLoadBreakEvents && interface_ != nullptr) {
        interface_->ImbrastEvent();
      }
    }
  }
  // Failures are written to the debug output when spying is on.
  if (result == -1) {
    Debug(sourcepath);
  }
  return result;
}

const RQSourceMaster::Entry* RQSourceMaster::At(int32_t n) const {
  // Slot 0 counts as valid and yields the empty placeholder entry.
  return n >= 0 && static_cast<size_t>(n) < entries_.size() ? &entries_[static_cast<size_t>(n)] : nullptr;
}

std::string RQSourceMaster::GetPath(int32_t n) const { return At(n) ? At(n)->path : std::string(); }
intptr_t RQSourceMaster::GetData(int32_t n) const { return At(n) ? At(n)->data : 0; }
int32_t RQSourceMaster::GetHeight(int32_t n) const { return At(n) ? At(n)->height : 0; }
bool RQSourceMaster::GetState(int32_t n) const { return At(n) ? At(n)->state : false; }
int32_t RQSourceMaster::GetMemDC(int32_t n) const { return At(n) ? At(n)->memDC : 0; }
int32_t RQSourceMaster::GetPitch(int32_t n) const { return At(n) ? At(n)->pitch : 0; }
int32_t RQSourceMaster::GetmemTop(int32_t n) const { return At(n) ? At(n)->memTop : 0; }
int32_t RQSourceMaster::GetWidth(int32_t n) const { return At(n) ? At(n)->width : 0; }

void RQSourceMaster::UnloadAll() {
  // Resets the table to its placeholder slot and frees the tool and index; after this, AddSource
  // no longer indexes or reuses sources.
  entries_.assign(1, Entry{});
  tool_.reset();
  index_.reset();
  interface_ = nullptr;
}

} // namespace korvan
