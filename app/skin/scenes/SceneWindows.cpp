// One hidden scene window per scene of the skin: registered by name and by
// window handle, placed at its described rectangle, shaped by its mask, with
// the switches that decide later how the scene is shown.
#include <cstdint>
#include <string>

#include "foundation/debug/CF.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/Forms.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/windows/Hintergrund.h"
#include "skin/RQAppMaster2.h"
#include "skin/scenes/RQSceneWindow.h"
#include "skindb/RQDataBaseMaster.h"

namespace korvan {

namespace {

// The window-shape routines of the outside library Ruvenn, bound by name at
// their first call; a routine that cannot be bound does nothing.
int32_t ConvertBmpToRgn(const std::string& bitmap, const std::string& region) {
  using Fn = int32_t(const char*, const char*);
  // The static is set up only once, so a routine that fails to bind stays null for the rest of the
  // run and is never looked up again.
  static Fn* fn = DeclaredRoutine<Fn>("Ruvenn", "ConvertBmpToRgn");
  return fn != nullptr ? fn(bitmap.c_str(), region.c_str()) : 0;
}

int32_t SetRgnResizedAbsolutely(int32_t hwnd, const std::string& region, int32_t width,
                                int32_t height) {
  using Fn = int32_t(int32_t, const char*, int32_t, int32_t);
  static Fn* fn = DeclaredRoutine<Fn>("Ruvenn", "SetRgnResizedAbsolutely");
  return fn != nullptr ? fn(hwnd, region.c_str(), width, height) : 0;
}

// The name before the last occurrence of the ending (letter case ignored).
void CutEnding(std::string& name, const char* ending, const RQToolBox2& tool) {
  // Positions count from 1, and 0 means the ending was not found. For example, "main.bmp" finds
  // ".bmp" at 5, and the first 4 characters, "main", are kept.
  const int32_t at = tool.FindLast(name, ending);
  if (at > 0) name = Left(name, at - 1);
}

}  // namespace

// Record index 0 is not used, so scenes run from 1 to the upper bound. A name is registered only
// for a scene that has a record. The background window is linked to the engine after all scene
// windows exist. The result is the number of scene indexes tried.
int32_t RQAppMaster2::CreateSceneWindows() {
  const int32_t n = UpperBound(m_sceneRecords);
  for (int32_t i = 1; i <= n; ++i) {
    CreateSceneWindow(i);
    if (m_sceneRecords[size_t(i)]) m_sceneNameColl.Add(i, m_sceneRecords[size_t(i)]->name);
  }
  ConnectBackgroundWindow();
  return n;
}

void RQAppMaster2::ConnectBackgroundWindow() { Background().SetApplicationMaster(this); }

int32_t RQAppMaster2::CreateSceneWindow(int32_t sceneIndex) {
  // Gives -1 for an index outside the scene records and changes nothing.
  if (sceneIndex > UpperBound(m_sceneRecords) || sceneIndex < 1) return -1;
  const size_t i = size_t(sceneIndex);
  // The window array and the three element layers grow together, so index i is valid in all four
  // before any of them is written.
  if (m_sceneWindows.size() <= i) {
    m_sceneWindows.resize(i + 1);
    m_firstElements.resize(i + 1);
    m_secondElements.resize(i + 1);
    m_lastElements.resize(i + 1);
  }
  // A second call for the same index replaces the earlier window and its three layers with new
  // ones.
  m_sceneWindows[i] = std::make_unique<RQSceneWindow>();
  RQSceneWindow& window = *m_sceneWindows[i];
  // The scene is registered under the decimal text of its window handle, so a handle can be turned
  // back into a scene index.
  m_sceneHwndColl.Add(sceneIndex, std::to_string(window.hWnd()));
  window.SetInterface(m_interfaceObject.get());
  m_firstElements[i] = std::make_unique<IndexCollection>();
  m_secondElements[i] = std::make_unique<IndexCollection>();
  m_lastElements[i] = std::make_unique<IndexCollection>();
  window.SetApplicationMaster(this);

  RQTransferScene* record = m_sceneRecords[i].get();
  // Without a record the window stays where it was created. It gets no name or mask and is not
  // hidden here, but its index is still returned.
  if (!record) return sceneIndex;
  window.PlaceOnTop(record->windowLeft, record->windowTop, record->windowWidth,
                    record->windowHeight);
  window.SetIndex(record->name, sceneIndex);

  // The mask name may end in ".bmp" or ".msk". Both endings are cut off, so each form leads to the
  // same base path. A ready ".msk" region file wins. Otherwise a ".bmp" is first converted into
  // one next to it, so later runs find the ".msk" directly.
  if (!record->windowMask.empty() && m_toolBox && m_dataBase) {
    Statement([&] {
      CutEnding(record->windowMask, ".bmp", *m_toolBox);
      CutEnding(record->windowMask, ".msk", *m_toolBox);
      const std::string relative = m_toolBox->AddPaths(
          m_dataBase->GetPicPath(),
          m_toolBox->AddPaths(m_dataBase->GetGrafikstring(), record->windowMask));
      const std::string base = SkinPath(relative);
      if (base.empty()) {
        Trace("no Mask found: " + relative);  // a mask outside the application folder
      } else if (m_toolBox->CheckFile(base + ".msk")) {
        // The window's size is passed in twips; ApplyWindowRegion turns it into pixels.
        ApplyWindowRegion(window.hWnd(), base + ".msk", window.width(), window.height());
      } else if (m_toolBox->CheckFile(base + ".bmp")) {
        ConvertMaskBitmap(base + ".bmp", base + ".msk");
        ApplyWindowRegion(window.hWnd(), base + ".msk", window.width(), window.height());
      } else {
        Trace("no Mask found: " + base);
      }
    });
  }
  // Every scene window with a record starts hidden; ShowScenes decides later which ones appear.
  window.SetVisible(false);

  // PARENT=FALSE makes the scene a free top-level window with its own quicktip. If the skin's
  // quicktip font is missing, it is replaced by the interface's fallback font first, and that
  // replacement stays in the application record.
  if (EqualsText(record->GetSpecialValue("PARENT"), "FALSE")) {
    window.Free = true;
    if (m_interfaceObject && m_applicationRecord) {
      RQTransferApplication& app = *m_applicationRecord;
      if (!m_interfaceObject->CheckFont(app.quicktipFont)) {
        app.quicktipFont = m_interfaceObject->NotSchrift;
      }
      window.LoadQuicktip(app.quicktipFont, app.quicktipfontsize, app.QuicktipBackColor,
                          app.QuicktipForeColor);
    }
  }
  // Always-on-top and free-moveable scenes both keep the background window's handle.
  if (EqualsText(record->GetSpecialValue("AlwaysOnTop"), "true")) {
    window.alwaysOnTop = true;
    window.BGHwnd = Background().hWnd();
  }
  if (EqualsText(record->GetSpecialValue("FREEMOVEABLE"), "true")) {
    window.freeMoveable = true;
    window.BGHwnd = Background().hWnd();
  }
  return sceneIndex;
}

void RQAppMaster2::ConvertMaskBitmap(const std::string& bitmapPath, const std::string& regionPath) {
  ConvertBmpToRgn(bitmapPath, regionPath);
}

void RQAppMaster2::ApplyWindowRegion(int32_t hwnd, const std::string& regionPath,
                                     int32_t widthTwips, int32_t heightTwips) {
  // A zero twips-per-pixel ratio skips the region rather than dividing by zero. For example, 3000
  // × 2250 twips at 15 gives a region of 200 × 150 pixels.
  if (m_twipsPerPixelX == 0 || m_twipsPerPixelY == 0) return;
  SetRgnResizedAbsolutely(hwnd, regionPath, CLng(double(widthTwips) / m_twipsPerPixelX),
                          CLng(double(heightTwips) / m_twipsPerPixelY));
}

}  // namespace korvan
