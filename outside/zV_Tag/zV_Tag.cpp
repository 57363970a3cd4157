/*
 * CTag is a scriptable tag control. It keeps a TagState (letters with their bitmap files, a colour
 * and a distortion) plus undo and redo stacks of earlier states. Calls by member id arrive through
 * Invoke, which converts every argument to its declared type before dispatching. Each
 * state-changing method builds a copy and hands it to Change, which records undo, clears redo and
 * calls Redraw. Render builds a canvas from the background and the letter bitmaps, and that canvas
 * feeds both the window's surface and ExportBitmap through WriteBmp. The C entry points register
 * the class, create objects, count live ones for unloading, and create windows for them.
 */
#include "zV_Tag/zV_Tag.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "gfx/Canvas.h"
#include "gfx/Picture.h"
#include "gfx/Surface.h"
#include "window/Window.h"
#include "zvac/Export.h"
#include "zvac/files/ZvPathCase.h"

namespace zvtag {

namespace pc = platform::component;
namespace gfx = platform::gfx;
using gfx::Colour;

// Raised in the constructor and lowered in the destructor.
std::atomic<int32_t> g_tags{0};  // live objects, for DllCanUnloadNow

namespace {

// The ids start at 1 and must match both the Methods table and the switch in Invoke.
enum Member : int32_t {
  kMaxLetters = 1,
  kTransparentColor,
  kPixelWidth,
  kPixelHeight,
  kInitTag,
  kSetMarkColors,
  kTempPath,
  kLetterCount,
  kInsertLetter,
  kRemoveLetter,
  kClearLetters,
  kDistortTag,
  kUndoTag,
  kRedoTag,
  kSetTagColor,
  kLoadBackground,
  kSaveTagFile,
  kLoadTagFile,
  kExportBitmap,
};

// Handles ASCII letters only, which is enough for the ".bmp" check.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EndsWithBmp(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  for (char& c : tail) c = Lower(c);
  return tail == ".bmp";
}

// Non-finite input gives 1. Other values are clamped to the range 1 to kMaxExportSide and then
// truncated. For example, 120.7 gives 120 and 0 gives 1.
int32_t Side(double v) {
  if (!std::isfinite(v)) return 1;
  return int32_t(std::clamp(v, 1.0, double(kMaxExportSide)));
}

// Letter bitmaps are read once per file.
std::shared_ptr<gfx::Canvas> LetterPicture(const std::string& file) {
  // Keyed by the file text as given. A load that fails stores null, which is then returned for
  // that text without reading again.
  static std::map<std::string, std::shared_ptr<gfx::Canvas>> pictures;
  auto [it, added] = pictures.try_emplace(file);
  if (added) {
    std::string path = file;
    for (char& c : path)
      if (c == '\\') c = '/';
    // Backslashes were turned into slashes, and the letter case of the path is resolved against
    // the disk, so "I.BMP" can be found for "i.bmp".
    it->second = gfx::loadPicture(zvac::ResolvePathCase(path));
  }
  return it->second;
}

}  // namespace

CTag::CTag() { ++g_tags; }

CTag::~CTag() {
  m_window.reset();  // it wraps the surface's window: it goes first
  m_surface.reset();
  // DllCanUnloadNow answers from this count.
  --g_tags;
}

const std::vector<pc::MethodInfo>& CTag::Methods() const {
  using V = pc::VarType;
  static const std::vector<pc::MethodInfo> methods = {
      {kMaxLetters, "MaxLetters", {V::I4}, V::Empty},
      {kTransparentColor, "TransparentColor", {V::I4}, V::Empty},
      {kPixelWidth, "PixelWidth", {V::R8}, V::Empty},
      {kPixelHeight, "PixelHeight", {V::R8}, V::Empty},
      {kInitTag, "InitTag", {}, V::Empty},
      {kSetMarkColors, "SetMarkColors", {V::I4, V::I4, V::I4}, V::Empty},
      {kTempPath, "TempPath", {V::Text}, V::Empty},
      {kLetterCount, "LetterCount", {V::I4}, V::Empty},
      {kInsertLetter, "InsertLetter", {V::Text, V::I4, V::Text}, V::Empty},
      {kRemoveLetter, "RemoveLetter", {V::I4}, V::Empty},
      {kClearLetters, "ClearLetters", {}, V::Empty},
      {kDistortTag, "DistortTag", {V::I4}, V::Empty},
      {kUndoTag, "UndoTag", {}, V::Empty},
      {kRedoTag, "RedoTag", {}, V::Empty},
      {kSetTagColor, "SetTagColor", {V::I4}, V::Empty},
      {kLoadBackground, "LoadBackground", {V::Text}, V::Empty},
      {kSaveTagFile, "SaveTagFile", {V::Text, V::Text}, V::Empty},
      {kLoadTagFile, "LoadTagFile", {V::Text}, V::Text},
      {kExportBitmap, "ExportBitmap", {V::I4, V::I4, V::R8, V::R8, V::Text, V::I4}, V::Empty},
  };
  return methods;
}

// The id, the argument count and every conversion are checked before any member runs, so a refused
// call changes nothing. For example, DistortTag with 70000 converts to I4 but fails the int16
// range check, giving kTypeMismatch.
pc::HResult CTag::Invoke(int32_t id, std::vector<pc::Variant>& arguments, pc::Variant* result) {
  const pc::MethodInfo* method = FindMethod(id);
  if (method == nullptr) return pc::kMemberNotFound;
  if (arguments.size() != method->arguments.size()) return pc::kBadParamCount;
  // Every argument converted to its declared type first.
  std::vector<int32_t> i4(arguments.size());
  std::vector<double> r8(arguments.size());
  std::vector<std::string> text(arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) {
    const pc::VarType type = method->arguments[i];
    const bool ok = type == pc::VarType::I4   ? arguments[i].ToI4(i4[i])
                    : type == pc::VarType::R8 ? arguments[i].ToR8(r8[i])
                                              : arguments[i].ToText(text[i]);
    if (!ok) return pc::kTypeMismatch;
  }
  switch (id) {
    case kMaxLetters:
      SetMaxLetters(i4[0]);
      break;
    case kTransparentColor:
      SetTransparentColor(i4[0]);
      break;
    case kPixelWidth:
      // PixelWidth and PixelHeight each keep the other side as it is.
      SetPixelSize(float(r8[0]), float(m_height));
      break;
    case kPixelHeight:
      SetPixelSize(float(m_width), float(r8[0]));
      break;
    case kInitTag:
      InitTag();
      break;
    case kSetMarkColors:
      SetMarkColors(i4[0], i4[1], i4[2]);
      break;
    case kTempPath:
      SetTempPath(text[0]);
      break;
    case kLetterCount:
      SetLetterCount(i4[0]);
      break;
    case kInsertLetter:
      InsertLetter(text[0], i4[1], text[2]);
      break;
    case kRemoveLetter:
      RemoveLetter(i4[0]);
      break;
    case kClearLetters:
      ClearLetters();
      break;
    case kDistortTag:
      if (i4[0] < INT16_MIN || i4[0] > INT16_MAX) return pc::kTypeMismatch;
      DistortTag(int16_t(i4[0]));
      break;
    case kUndoTag:
      UndoTag();
      break;
    case kRedoTag:
      RedoTag();
      break;
    case kSetTagColor:
      SetTagColor(i4[0]);
      break;
    case kLoadBackground:
      LoadBackground(text[0]);
      break;
    case kSaveTagFile:
      return SaveTag(text[0], text[1]) ? pc::kOk : pc::kFail;
    case kLoadTagFile:
      // Without a result slot the tag is still loaded, and the returned text is simply discarded.
      if (result != nullptr) *result = pc::Variant::Text(LoadTag(text[0]));
      break;
    case kExportBitmap:
      // Side clamps the sizes before ExportBitmap checks them, so sizes out of range reach it
      // already clamped. For example, 0.0 becomes 1.
      return ExportBitmap(i4[0], i4[1], Side(r8[2]), Side(r8[3]), text[4]) ? pc::kOk : pc::kFail;
    default:
      return pc::kMemberNotFound;
  }
  return pc::kOk;
}

void CTag::SetMaxLetters(int32_t limit) {
  // A limit of 0 blocks every InsertLetter. LoadTag also cuts the letters it loads to this limit.
  m_maxLetters = std::clamp(limit, 0, int32_t(kMaxTagLetters));
}

void CTag::SetPixelSize(float width, float height) {
  m_width = Side(width);
  m_height = Side(height);
}

// Resets without recording undo, so the earlier states cannot be restored.
void CTag::InitTag() {
  m_state = TagState{};
  m_undo.clear();
  m_redo.clear();
  m_letterCount = 0;
  Redraw();
}

// The values are only stored.
void CTag::SetMarkColors(int32_t inside, int32_t outside, int32_t point) {
  m_marks[0] = inside;
  m_marks[1] = outside;
  m_marks[2] = point;
}

// An identical state records nothing. Beyond kUndoDepth the oldest state is dropped. Any real
// change discards the redo states.
void CTag::Change(TagState next) {
  if (next == m_state) return;
  m_undo.push_back(std::move(m_state));
  if (m_undo.size() > kUndoDepth) m_undo.erase(m_undo.begin());
  m_redo.clear();
  m_state = std::move(next);
  Redraw();
}

// There are two forms of input. A source ending in ".bmp" (in any letter case) is the letter's
// file, with a 0-based position. A bare folder gets the first character plus ".bmp" appended, with
// a 1-based position. For example, "F/c.BMP" at 2 into "abd" gives "abcd". Folder "G/" at position
// 2 with "y" gives the file "G/y.bmp" at index 1.
void CTag::InsertLetter(const std::string& source, int32_t position, const std::string& letter) {
  if (letter.empty() || int32_t(m_state.letters.size()) >= m_maxLetters) return;
  Letter l{letter[0], source};
  int32_t index = position;
  if (!EndsWithBmp(source)) {
    // A bare folder: the letter's file in it, the position counted from 1.
    l.file = source + letter.substr(0, 1) + ".bmp";
    index = position - 1;
  }
  const size_t cut = l.file.find_last_of("/\\");
  // Remembers the folder, including its trailing separator, for LoadTag to build file names from.
  // It stays empty when the file has no separator.
  m_letterFolder = cut == std::string::npos ? std::string() : l.file.substr(0, cut + 1);
  TagState next = m_state;
  // A position past the end appends, and one before the start inserts first.
  index = std::clamp(index, 0, int32_t(next.letters.size()));
  next.letters.insert(next.letters.begin() + index, std::move(l));
  Change(std::move(next));
}

void CTag::RemoveLetter(int32_t position) {
  if (m_state.letters.empty()) return;
  TagState next = m_state;
  // Positions count from 1 and are clamped, so 99 removes the last letter and 0 removes the first.
  const int32_t index = std::clamp(position, 1, int32_t(next.letters.size())) - 1;
  next.letters.erase(next.letters.begin() + index);
  Change(std::move(next));
}

void CTag::ClearLetters() {
  TagState next = m_state;
  next.letters.clear();
  Change(std::move(next));
}

void CTag::DistortTag(int16_t mode) {
  TagState next = m_state;
  next.distortion = mode == 1 ? 1 : 0;  // 1: concave; any other mode straightens
  Change(std::move(next));
}

void CTag::SetTagColor(int32_t colour) {
  TagState next = m_state;
  // Masking to 24 bits means -1 arrives as 0xFFFFFF. The own-colours value -1 therefore comes back
  // only through undo, InitTag or a tag file.
  next.colour = colour & 0xFFFFFF;
  Change(std::move(next));
}

void CTag::UndoTag() {
  if (m_undo.empty()) return;
  // Mirrors RedoTag: the current state moves to the other stack. Neither of them trims to
  // kUndoDepth.
  m_redo.push_back(std::move(m_state));
  m_state = std::move(m_undo.back());
  m_undo.pop_back();
  Redraw();
}

void CTag::RedoTag() {
  if (m_redo.empty()) return;
  m_undo.push_back(std::move(m_state));
  m_state = std::move(m_redo.back());
  m_redo.pop_back();
  Redraw();
}

void CTag::LoadBackground(const std::string& path) {
  // The background is kept outside TagState, so undo and redo do not touch it.
  m_background = path;
  Redraw();
}

std::string CTag::Text() const {
  std::string text;
  for (const Letter& l : m_state.letters) text += l.letter;
  return text;
}

bool CTag::SaveTag(const std::string& path, const std::string& id) const {
  return SaveTagFile(path, TagData{id, Text(), m_state.colour, m_state.distortion});
}

// The letters are rebuilt as m_letterFolder plus the letter plus ".bmp", so a file saved from one
// folder loads from the folder last used here. The id is ignored. On failure the result is empty
// and the state is unchanged.
std::string CTag::LoadTag(const std::string& path) {
  const std::optional<TagData> data = LoadTagFile(path);
  if (!data) return {};
  TagState next;
  next.colour = data->colour;
  next.distortion = data->distortion;
  const size_t count = std::min(data->letters.size(), size_t(m_maxLetters));
  for (size_t i = 0; i < count; ++i) {
    const char c = data->letters[i];
    next.letters.push_back({c, m_letterFolder + std::string(1, c) + ".bmp"});
  }
  Change(std::move(next));
  return Text();
}

std::unique_ptr<gfx::Canvas> CTag::Render(int32_t width, int32_t height) const {
  width = Side(width);
  height = Side(height);
  // Starts entirely in the transparent colour, which is also the colour of letter pixels to skip.
  auto canvas = std::make_unique<gfx::Canvas>(width, height, Colour(m_transparent) & 0xFFFFFF);
  if (!m_background.empty()) {
    if (auto background = LetterPicture(m_background)) {
      // Nearest-pixel scaling of the background over the whole canvas.
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
          canvas->setPixel(x, y,
                           background->pixel(x * background->width() / width,
                                             y * background->height() / height));
    }
  }
  const size_t n = m_state.letters.size();
  if (n == 0) return canvas;
  // Each letter gets an equal column band. For example, width 40 with 3 letters gives a band of
  // 13, and column 39 keeps the background.
  const int32_t cell = std::max(width / int32_t(n), 1);
  const double middle = width / 2.0;
  for (size_t i = 0; i < n; ++i) {
    const std::shared_ptr<gfx::Canvas> picture = LetterPicture(m_state.letters[i].file);
    if (!picture || picture->width() <= 0 || picture->height() <= 0) continue;
    const int32_t left = int32_t(i) * cell;
    for (int32_t x = left; x < left + cell && x < width; ++x) {
      // Concave: columns toward the middle shrink toward the baseline.
      double scale = 1.0;
      if (m_state.distortion == 1 && middle > 0) {
        // u runs from -1 at the left edge through 0 in the middle, so scale goes from 1.0 at the
        // edges down to 0.6. For example, with width 40 and height 30, column 20 has u = 0 and
        // draws 18 rows.
        const double u = (x - middle) / middle;
        scale = 0.6 + 0.4 * u * u;
      }
      const int32_t shown = std::max(int32_t(height * scale), 1);
      const int32_t sx = (x - left) * picture->width() / cell;
      for (int32_t y = 0; y < shown; ++y) {
        const Colour c = picture->pixel(sx, y * picture->height() / shown) & 0xFFFFFF;
        if (c == (Colour(m_transparent) & 0xFFFFFF)) continue;
        // Letters stand on the bottom edge. With a colour set (0 or more), every non-black letter
        // pixel takes that colour, and black pixels stay black.
        canvas->setPixel(x, height - shown + y,
                         m_state.colour >= 0 && c != 0 ? Colour(m_state.colour) : c);
      }
    }
  }
  return canvas;
}

bool CTag::ExportBitmap(int32_t, int32_t, int32_t width, int32_t height,
                        const std::string& path) const {
  // Sizes outside 1 to kMaxExportSide and an empty path are refused before anything is drawn.
  if (path.empty() || width < 1 || height < 1 || width > kMaxExportSide || height > kMaxExportSide)
    return false;
  return WriteBmp(*Render(width, height), path);
}

// Writes an uncompressed 24-bit BMP with a 54-byte header. Each row is padded to a multiple of 4
// bytes; for example, width 10 gives 30 bytes, padded to 32.
bool WriteBmp(const gfx::Canvas& canvas, const std::string& path) {
  const uint32_t w = uint32_t(canvas.width()), h = uint32_t(canvas.height());
  const uint32_t row = (w * 3 + 3) & ~3u;
  const uint32_t dataSize = row * h, fileSize = 54 + dataSize;
  std::vector<uint8_t> bytes(fileSize, 0);
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, fileSize, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, w, 4);
  put(22, h, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, dataSize, 4);
  for (uint32_t y = 0; y < h; ++y) {
    // The rows are stored bottom-up, so canvas row 0 lands last in the file.
    uint8_t* out = &bytes[54 + size_t(h - 1 - y) * row];
    for (uint32_t x = 0; x < w; ++x) {
      const Colour c = canvas.pixel(int32_t(x), int32_t(y));
      out[x * 3] = gfx::blueOf(c);
      out[x * 3 + 1] = gfx::greenOf(c);
      out[x * 3 + 2] = gfx::redOf(c);
    }
  }
  // Uses the same write-beside-then-rename step as SaveTagFile, so a failed write leaves any
  // earlier file at path untouched.
  const std::string partial = path + ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.flush();
    if (!file) {
      file.close();
      std::remove(partial.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return false;
  }
  return true;
}

// The surface is made once, and a window is wrapped around it only when the surface has one. Later
// calls only resize it. The result is the window handle, or 0 without a window.
int32_t CTag::MakeWindow(int32_t parent, int32_t left, int32_t top, int32_t width, int32_t height) {
  width = Side(width);
  height = Side(height);
  if (!m_surface) {
    m_surface = std::make_unique<gfx::Surface>(width, height);
    if (m_surface->hasWindow()) {
      m_window = std::make_unique<platform::win::Window>(*m_surface);
      m_window->setTaskbar(false);
    }
  } else if (m_surface->width() != width || m_surface->height() != height) {
    m_surface->resize(width, height);
  }
  if (m_window) {
    // A parent of 0 keeps the current parent.
    if (parent != 0) m_window->setParent(parent);
    m_window->setGeometry(left, top, width, height);
    m_window->show();
  }
  Redraw();
  return m_window ? m_window->handle() : 0;
}

const gfx::Canvas* CTag::Drawing() const { return m_surface ? &m_surface->canvas() : nullptr; }

void CTag::Redraw() {
  // Before MakeWindow there is no surface, and changes are drawn only once MakeWindow calls this.
  if (!m_surface) return;
  gfx::Canvas& canvas = m_surface->canvas();
  const std::unique_ptr<gfx::Canvas> tag = Render(canvas.width(), canvas.height());
  canvas.blit(0, 0, canvas.width(), canvas.height(), *tag, 0, 0);
  m_surface->invalidate(canvas.bounds());
}

}  // namespace zvtag

// ---- entry points

namespace {
namespace pc = platform::component;
// Null for any object that is not a CTag. zV_Tag_Release then deletes null, which does nothing.
zvtag::CTag* AsTag(pc::IDispatch* control) { return dynamic_cast<zvtag::CTag*>(control); }
}  // namespace

extern "C" {

KORVAN_EXPORT pc::HResult DllRegisterServer() {
  pc::ClassEntry entry;
  entry.classId = zvtag::kClassId;
  entry.progId = zvtag::kProgId;
  entry.typeName = "zVTag Control";
  entry.create = [] { return std::make_unique<zvtag::CTag>(); };
  // The create function is how the registered class turns into a new CTag.
  return pc::RegisterControl(std::move(entry), zvtag::kTypeLibraryId);
}

KORVAN_EXPORT pc::HResult DllUnregisterServer() {
  return pc::UnregisterControl(zvtag::kClassId, zvtag::kTypeLibraryId);
}

KORVAN_EXPORT pc::HResult DllGetClassObject(const char* classId, pc::IDispatch** object) {
  // Released by zV_Tag_Release.
  return pc::MakeClassObject<zvtag::CTag>(zvtag::kClassId, classId, object);
}

KORVAN_EXPORT pc::HResult DllCanUnloadNow() {
  // Unloading is allowed only while no CTag is alive.
  return zvtag::g_tags.load() == 0 ? pc::kOk : pc::kFalse;
}

KORVAN_EXPORT void zV_Tag_Release(pc::IDispatch* control) { delete AsTag(control); }

KORVAN_EXPORT int32_t zV_Tag_CreateWindow(pc::IDispatch* control, int32_t parent, int32_t left,
                                          int32_t top, int32_t width, int32_t height) {
  zvtag::CTag* tag = AsTag(control);
  // Gives 0 for an object that is not a CTag.
  return tag != nullptr ? tag->MakeWindow(parent, left, top, width, height) : 0;
}

}  // extern "C"
