// zV_Tag: the tag control. It holds a tag as a row of letters, each drawn
// from a letter bitmap, with a colour, a distortion, a background picture and
// undo and redo; it saves and loads tag files and exports the tag as a
// bitmap. Hosts drive it late-bound by member name and reach it through the
// library's entry points, which also make its window inside a host window.
//
// Letter positions: a letter bitmap file ("<folder><letter>.bmp") comes with
// the number of letters before the new one; a bare folder comes with the
// position counted from 1. Removals count from 1; a position beyond the
// letters removes the last one. Letter files are found in any letter case.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component/Component.h"
#include "zV_Tag/TagFile.h"

namespace platform::gfx {
class Canvas;
class Surface;
}  // namespace platform::gfx
namespace platform::win {
class Window;
}  // namespace platform::win

namespace zvtag {

inline constexpr const char* kClassId = "{5C0E7A31-9D24-4B6F-8E13-2A7F4D90B6C2}";
inline constexpr const char* kProgId = "zV_Tag.zVTag";
inline constexpr const char* kTypeLibraryId = "{5C0E7A31-9D24-4B6F-8E13-2A7F4D90B6C3}";
inline constexpr size_t kUndoDepth = 32;
inline constexpr int32_t kMaxExportSide = 4096;

struct Letter {
  char letter = 0;
  std::string file;  // the letter bitmap as given
  friend bool operator==(const Letter&, const Letter&) = default;
};

// What undo and redo step between.
struct TagState {
  std::vector<Letter> letters;
  int32_t colour = -1;  // -1: the bitmaps' own colours
  int16_t distortion = 0;
  friend bool operator==(const TagState&, const TagState&) = default;
};

class CTag : public platform::component::IDispatch {
 public:
  CTag();
  ~CTag() override;
  CTag(const CTag&) = delete;
  CTag& operator=(const CTag&) = delete;

  const std::vector<platform::component::MethodInfo>& Methods() const override;
  platform::component::HResult Invoke(int32_t id,
                                      std::vector<platform::component::Variant>& arguments,
                                      platform::component::Variant* result) override;

  // ---- the members
  void SetMaxLetters(int32_t limit);
  void SetTransparentColor(int32_t colour) { m_transparent = colour; }
  void SetPixelSize(float width, float height);
  void InitTag();
  void SetMarkColors(int32_t inside, int32_t outside, int32_t point);
  void SetTempPath(const std::string& path) { m_tempPath = path; }
  void SetLetterCount(int32_t count) { m_letterCount = count; }
  void InsertLetter(const std::string& source, int32_t position, const std::string& letter);
  void RemoveLetter(int32_t position);
  void ClearLetters();
  void DistortTag(int16_t mode);
  void UndoTag();
  void RedoTag();
  void SetTagColor(int32_t colour);
  void LoadBackground(const std::string& path);
  bool SaveTag(const std::string& path, const std::string& id) const;
  // The loaded letters; empty when the file is no tag file (the tag stays).
  std::string LoadTag(const std::string& path);
  // The tag drawn at width x height (each 1 to kMaxExportSide) into a 24-bit
  // BMP file, written beside the target and renamed over it.
  bool ExportBitmap(int32_t x, int32_t y, int32_t width, int32_t height,
                    const std::string& path) const;

  // The tag at that size: background (or the transparent colour), then the
  // letters side by side, each scaled to the height, coloured and distorted.
  std::unique_ptr<platform::gfx::Canvas> Render(int32_t width, int32_t height) const;

  const TagState& State() const { return m_state; }
  std::string Text() const;
  int32_t MaxLetters() const { return m_maxLetters; }
  int32_t LetterCount() const { return m_letterCount; }
  const std::string& TempPath() const { return m_tempPath; }
  const std::string& Background() const { return m_background; }
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }

  int32_t MakeWindow(int32_t parent, int32_t left, int32_t top, int32_t width, int32_t height);
  const platform::gfx::Canvas* Drawing() const;

 private:
  void Change(TagState next);
  void Redraw();

  TagState m_state;
  std::vector<TagState> m_undo, m_redo;
  int32_t m_maxLetters = 20;
  int32_t m_transparent = 0;
  int32_t m_width = 1, m_height = 1;
  int32_t m_marks[3] = {0, 0, 0};
  int32_t m_letterCount = 0;
  std::string m_tempPath, m_background, m_letterFolder;
  std::unique_ptr<platform::gfx::Surface> m_surface;
  std::unique_ptr<platform::win::Window> m_window;
};

// Writes the canvas as a 24-bit BMP file; false when it cannot.
bool WriteBmp(const platform::gfx::Canvas& canvas, const std::string& path);

}  // namespace zvtag

extern "C" {
platform::component::HResult DllRegisterServer();
platform::component::HResult DllUnregisterServer();
platform::component::HResult DllGetClassObject(const char* classId,
                                               platform::component::IDispatch** object);
platform::component::HResult DllCanUnloadNow();
// Releases an object DllGetClassObject made.
void zV_Tag_Release(platform::component::IDispatch* control);
// Makes (or moves) the control's window inside the host window; its handle,
// 0 for an object that is no tag control.
int32_t zV_Tag_CreateWindow(platform::component::IDispatch* control, int32_t parent, int32_t left,
                            int32_t top, int32_t width, int32_t height);
}
