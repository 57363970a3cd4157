// The engine object: construction, switch words, the start-up build in its
// order, and the small general operations.
#include "skin/RQAppMaster2.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

#include "foundation/debug/CF.h"
#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/persistence/RQTextMaster.h"
#include "foundation/pictures/RQSourceMaster.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/Reporter.h"
#include "foundation/windows/FontChecks.h"
#include "foundation/windows/Hintergrund.h"
#include "foundation/windows/QuicktipForm.h"
#include "foundation/windows/RQCursor.h"
#include "skin/Introform.h"
#include "skin/scenes/RQFrameForm.h"
#include "skin/scenes/RQSceneWindow.h"
#include "skindb/RQDataBaseMaster.h"
#include "zvac/ZvException.h"

namespace korvan {

namespace {

// Usable key slots. The ring gets one more, so indices 1 to 50 exist and slot 0 stays unused by
// RecordKey.
constexpr int32_t kKeyStackSize = 50;

// The switch words in the order they take effect; "NoLoadBreakEvents" takes
// effect without being counted.
enum class Flag {
  Nointro,
  Grafikblock,
  NoLoadBreakEvents,
  NoSleep,
  UseRaw,
  UseNoSkin,
  UseContextList,
  UseKeyStack,
  RiseThreadPriority
};
// Pairs a word searched for in the flag string with the flag it sets.
struct FlagWord {
  const char* word;
  Flag flag;
};
// Table order is the order of effect. useNoSkin and useContextList each clear the other, so a
// string holding both ends with the context list on.
constexpr FlagWord kFlagWords[] = {
    {"Nointro", Flag::Nointro},
    {"Grafikblockbearbeitung", Flag::Grafikblock},
    {"NoLoadBreakEvents", Flag::NoLoadBreakEvents},
    {"NoSleep", Flag::NoSleep},
    {"useRaw", Flag::UseRaw},
    {"useNoSkin", Flag::UseNoSkin},
    {"useContextList", Flag::UseContextList},
    {"UseKeyStack", Flag::UseKeyStack},
    {"riseThreadPriority", Flag::RiseThreadPriority},
};

}  // namespace

// A null seam is replaced by a default EngineSeam, so m_seam holds a seam either way.
RQAppMaster2::RQAppMaster2(std::unique_ptr<EngineSeam> seam)
    : m_seam(seam ? std::move(seam) : std::make_unique<EngineSeam>()) {
  // 1. The key ring, slots 0 to 50.
  m_keyStackSize = kKeyStackSize;
  m_keyStack.assign(size_t(m_keyStackSize) + 1, KeyRecord{});
  // 2. Service objects (the collections are members).
  m_toolBox = std::make_unique<RQToolBox2>();
  m_cursor = std::make_unique<RQCursor>();
  m_dataBase = std::make_unique<RQDataBaseMaster>();
  m_sourceMaster = std::make_unique<RQSourceMaster>();
  m_interfaceObject = std::make_unique<RQInterface>();
  m_applicationRecord = std::make_unique<RQTransferApplication>();
  // 3. The bridge relays to this engine.
  m_interfaceObject->SetAppMaster(this);
  m_interfaceObject->InitBrushManager();
  // 4. Spy mode: a file "spy" in the running program's folder.
  if (m_toolBox->CheckFile(m_toolBox->FindAppPath() + "/spy")) {
    // Both the member and the bridge's SPY are set. Spy() reads the bridge, and Debug_SetSpyMode
    // sets the two together.
    m_spyMode = true;
    m_interfaceObject->SPY = true;
  }
  // 5. The tables hold slot 0 only.
  m_sceneWindows.resize(1);
  // Index 0 is a placeholder so real entries start at 1, matching GetSceneWindow and the loop in
  // init that starts at 1.
  m_firstElements.resize(1);
  m_secondElements.resize(1);
  m_lastElements.resize(1);
  m_elementRecords.resize(1);
  m_bitmapRecords.resize(1);
  m_elements.resize(1);
  m_activeElementLists.resize(1);
  m_sceneRecords.resize(1);
  // 6.
  m_sourceMaster->SetInterface(m_interfaceObject.get());
  // 7.
  const ScreenMetrics screen = m_seam->Screen();
  // Twips per pixel converts pixel sizes for the background window: a 1920-pixel screen at 15
  // twips per pixel spans 28800 twips.
  m_twipsPerPixelX = screen.twipsPerPixelX;
  m_twipsPerPixelY = screen.twipsPerPixelY;
}

RQAppMaster2::~RQAppMaster2() { UnloadAll(); }

// Each word is searched for anywhere in flagString, with InStrText returning 0 when it is absent,
// so "Nointro;UseKeyStack" sets two flags and returns 2. Flags are only switched on here, apart
// from the pair that clears each other. Call this before init for Nointro and useRaw to affect the
// build.
int32_t RQAppMaster2::SetFlags(const std::string& flagString) {
  int32_t counted = 0;
  for (const FlagWord& f : kFlagWords) {
    if (InStrText(flagString, f.word) == 0) continue;
    // NoLoadBreakEvents acts but is not counted: "NoLoadBreakEvents NoSleep" returns 1.
    if (f.flag != Flag::NoLoadBreakEvents) ++counted;
    switch (f.flag) {
      case Flag::Nointro:
        m_noIntro = true;
        break;
      case Flag::Grafikblock:
        m_grafikBlock = true;
        break;
      case Flag::NoLoadBreakEvents:
        if (m_sourceMaster) m_sourceMaster->NoLoadBreakEvents = true;
        break;
      case Flag::NoSleep:
        m_noSleep = true;
        break;
      case Flag::UseRaw:
        m_useRaw = true;
        break;
      case Flag::UseNoSkin:
        if (m_interfaceObject) {
          m_interfaceObject->useNoSkin = true;
          m_interfaceObject->useContextList = false;
        }
        break;
      case Flag::UseContextList:
        if (m_interfaceObject) {
          m_interfaceObject->useContextList = true;
          m_interfaceObject->useNoSkin = false;
        }
        break;
      case Flag::UseKeyStack:
        m_useKeyStack = true;
        break;
      case Flag::RiseThreadPriority:
        m_riseThreadPriority = true;
        break;
    }
  }
  return counted;
}

// Runs one build step and turns any exception into a report plus m_buildError 1. A failing step
// therefore does not stop the steps after it, and init still returns 1 at the end.
void RQAppMaster2::Statement(const std::function<void()>& statement) {
  try {
    statement();
  } catch (const zvac::_CZvException& e) {
    e.Report(0);
    m_buildError = 1;
  } catch (const std::exception& e) {
    // Standard exceptions are reported with their what() text under the engine's source name.
    zvac::ZvSendReport(zvac::zvReportError, "skin engine", e.what());
    m_buildError = 1;
  } catch (...) {
    zvac::ZvSendReport(zvac::zvReportError, "skin engine", "unknown error in a build step");
    m_buildError = 1;
  }
}

// Reads the bridge flag, so both the spy file and Debug_SetSpyMode switch on trace lines and spy
// messages.
bool RQAppMaster2::Spy() const { return m_interfaceObject && m_interfaceObject->SPY; }

void RQAppMaster2::Trace(const std::string& text) const {
  if (Spy()) CF::WriteDebugLine(text);
}

void RQAppMaster2::SpyMessage(const std::string& text) const {
  if (Spy()) CurrentReporter().ShowMessage({}, text);
}

// With Nointro set, no abort check runs during the build.
void RQAppMaster2::AbortCheck() {
  if (!m_noIntro) CheckIntroAbort();
}

// Builds the engine in a fixed order, each step wrapped in Statement and most followed by
// ShortPause and AbortCheck. PlaceBackgroundWindow reads the scene records and scene windows, so
// it stays after LoadSceneRecords and CreateSceneWindows.
int32_t RQAppMaster2::init(const std::string& applikationsini, const std::string& appName,
                           const std::string& applikationpath, const std::string& iconPath,
                           bool onblack, const std::string& mainSceneName, bool noResize,
                           int32_t forceResolution) {
  // Reset so each call reports only its own failures.
  m_buildError = 0;
  // 1. The process; 2. its priority class stays as it is (no priority change
  // on this system).
  m_processHandle = int32_t(::getpid());
  // 3. to 5.
  Statement([&] { SetApplicationPath(applikationpath); });
  Statement([&] {
    if (m_interfaceObject && m_toolBox)
      m_interfaceObject->WindowsVersion = m_toolBox->GetWindowsVersion();
  });
  Statement([&] { CF::SetInterface(m_interfaceObject.get()); });
  ShortPause();
  // 7. Without the ini or a readable skin nothing further is built.
  bool skinRead = false;
  Statement([&] {
    // If the check throws, skinRead stays false and init returns -1, as it does for an unreadable
    // skin.
    skinRead = CheckApplicationIni(applikationsini, noResize, forceResolution, m_useRaw);
  });
  if (!skinRead) return -1;
  ShortPause();
  // 9. Picture folders.
  Statement([&] {
    // A missing service object skips the step without marking an error.
    if (!m_dataBase || !m_interfaceObject || !m_toolBox || !m_sourceMaster) return;
    const std::string picPath = m_dataBase->GetPicPath();
    const std::string tierFolder = m_dataBase->GetGrafikstring();
    m_interfaceObject->picPath = m_toolBox->AddPaths(m_applicationPath, picPath);
    m_interfaceObject->GrafikPath =
        m_toolBox->AddPaths(m_applicationPath, m_toolBox->AddPaths(picPath, tierFolder));
    m_sourceMaster->SetAppPath(m_applicationPath);
    m_sourceMaster->SetPicPath(picPath);
  });
  ShortPause();
  Statement([&] { InitGrafikBlock(); });
  ShortPause();
  // 13. The screen fonts and the fallback font.
  Statement([&] {
    if (!m_interfaceObject) return;
    m_interfaceObject->FillFontCollection();
    ChooseFallbackFont(*m_interfaceObject);
  });
  if (!m_noIntro) Trace("startintro");
  if (!m_noIntro) Statement([&] { ShowIntro(); });
  ShortPause();
  Statement([&] { RegisterFonts(); });
  AbortCheck();
  ShortPause();
  Statement([&] { LoadSceneRecords(); });
  AbortCheck();
  ShortPause();
  Statement([&] { LoadTexte(); });
  Statement([&] { SetCharsetAndDefaultFont(); });
  Statement([&] { SetContextMenuLook(); });
  AbortCheck();
  ShortPause();
  Statement([&] { LoadPersistenz(); });
  AbortCheck();
  ShortPause();
  Statement([&] { LoadElementRecords(); });
  AbortCheck();
  ShortPause();
  Statement([&] { LoadBitmapRecords(); });
  AbortCheck();
  ShortPause();
  Statement([&] { CreateSceneWindows(); });
  AbortCheck();
  ShortPause();
  Statement([&] { CreateElements(); });
  AbortCheck();
  ShortPause();
  Statement([&] { BuildActiveElementLists(); });
  AbortCheck();
  ShortPause();
  Statement([&] { PlaceBackgroundWindow(onblack, mainSceneName); });
  Statement([&] { SetQuicktipLook(); });
  ShortPause();
  AbortCheck();
  // Background() creates the window on first use if placement has not already done so.
  Statement([&] { Background().SetCaption(appName); });
  ShortPause();
  // 33.
  for (size_t i = 1; i < m_sceneWindows.size(); ++i) {
    // Slot 0 and empty slots are skipped; every built scene window gets this engine.
    if (m_sceneWindows[i]) m_sceneWindows[i]->SetApplicationMaster(this);
  }
  ShortPause();
  AbortCheck();
  // 35. The priority class is left as it is.
  Statement([&] { SetIconAndMenu(iconPath); });
  // Returns 0 when no step threw and 1 otherwise; -1 was returned earlier for an unread skin.
  return m_buildError;
}

// With onblack the window covers the whole screen in twips. Otherwise it takes the place and size
// of the scene named mainSceneName, or of scene 1 when no name matches.
void RQAppMaster2::PlaceBackgroundWindow(bool onblack, const std::string& mainSceneName) {
  Hintergrund& background = Background();
  m_onBlack = onblack;
  if (onblack) {
    const ScreenMetrics screen = m_seam->Screen();
    background.init(onblack, m_interfaceObject.get(), 0, 0, screen.width * m_twipsPerPixelX,
                    screen.height * m_twipsPerPixelY);
  } else {
    int32_t main = 0;
    for (size_t i = 1; i < m_sceneWindows.size() && i < m_sceneRecords.size(); ++i) {
      // The first scene whose name matches wins; the loop stops at the shorter of the two tables.
      if (m_sceneRecords[i] && EqualsText(m_sceneRecords[i]->name, mainSceneName)) {
        main = int32_t(i);
        break;
      }
    }
    // With no match, including an empty mainSceneName that matches nothing, scene 1 is used
    // whenever any scene exists.
    if (main == 0 && m_sceneWindows.size() > 1) main = 1;
    // Without a scene the window keeps the place and size of its form.
    if (main != 0 && m_sceneWindows[size_t(main)]) {
      const RQSceneWindow& w = *m_sceneWindows[size_t(main)];
      background.init(onblack, m_interfaceObject.get(), w.left(), w.top(), w.width(), w.height());
    }
  }
  // The window position is multiplied by twips per pixel, so these fields hold twips.
  m_backgroundLeftTw = background.GetMyLeft() * m_twipsPerPixelX;
  m_backgroundTopTw = background.GetMyTop() * m_twipsPerPixelY;
}

void RQAppMaster2::SetQuicktipLook() {
  if (!m_interfaceObject || !m_applicationRecord) return;
  RQTransferApplication& app = *m_applicationRecord;
  // The replacement is written back into the application record, so FreeQuicktip_Show later loads
  // the same usable font.
  if (!m_interfaceObject->CheckFont(app.quicktipFont)) {
    app.quicktipFont = m_interfaceObject->NotSchrift;
  }
  Background().LoadQuicktip(app.quicktipFont, app.quicktipfontsize, app.QuicktipBackColor,
                            app.QuicktipForeColor);
}

void RQAppMaster2::SetIconAndMenu(const std::string& iconPath) {
  // No icon path, an unresolved one or a missing file leaves the icon as it is.
  if (iconPath.empty()) return;
  const std::string path = SkinPath(iconPath);
  if (path.empty() || !m_toolBox || !m_toolBox->CheckFile(path)) return;
  // The background window has no system menu and keeps its style.
  Background().SetIcon(path);
  ShortPause();
}

Hintergrund& RQAppMaster2::Background() {
  // Created on first use, so Background() never returns null, while code that reads m_hintergrund
  // directly must test it.
  if (!m_hintergrund) m_hintergrund = std::make_unique<Hintergrund>();
  return *m_hintergrund;
}

int32_t RQAppMaster2::Pause(int32_t ms) {
  // A negative ms gives a short pause: sleep 10 ms, pump pending messages, sleep 10 ms. Otherwise
  // it sleeps ms, then pumps once.
  if (ms < 0) {
    m_seam->Sleep(10);
    m_seam->PumpMessages();
    m_seam->Sleep(10);
  } else {
    m_seam->Sleep(ms);
    m_seam->PumpMessages();
  }
  if (m_sound.Open() && !m_sound.Playing()) m_sound.Stop();  // played to its end
  return 0;
}

std::string RQAppMaster2::GetVersion() const {
  char text[32];
  // Each part is zero-padded to four digits: 1, 2 and 3 give "0001_0002_0003".
  std::snprintf(text, sizeof text, "%04d_%04d_%04d", KORVAN_VERSION_MAJOR, KORVAN_VERSION_MINOR,
                KORVAN_VERSION_PATCH);
  return text;
}

int32_t RQAppMaster2::CalcKoordinate(int32_t koordinateValue, int32_t XResolution) {
  // Returns 0 while no database exists.
  return m_dataBase ? m_dataBase->CalcCoordinate(koordinateValue, XResolution) : 0;
}

std::string RQAppMaster2::GetKonstante(const std::string& textkonst) {
  return m_textMaster ? m_textMaster->GetText(textkonst) : std::string();
}

std::string RQAppMaster2::GetPicturePath() {
  return m_dataBase ? m_dataBase->GetPicPath() : std::string();
}

std::string RQAppMaster2::GetGrafikStr() {
  return m_dataBase ? m_dataBase->GetGrafikstring() : std::string();
}

RQSceneWindow* RQAppMaster2::GetSceneWindow(int32_t elementindex) {
  // Index 0, negative indices and too-large indices give null, and so does a slot without a
  // window.
  if (elementindex < 1 || size_t(elementindex) >= m_sceneWindows.size()) return nullptr;
  return m_sceneWindows[size_t(elementindex)].get();
}

// The pointer is set for the whole program, then the background window is
// repainted at once.
void RQAppMaster2::MausUhr() {
  if (m_cursor) m_cursor->MausUhr();
  if (m_hintergrund) m_hintergrund->Window().repaint();
}

void RQAppMaster2::MausZeiger() {
  if (m_cursor) m_cursor->MausZeiger();
  if (m_hintergrund) m_hintergrund->Window().repaint();
}

}  // namespace korvan
