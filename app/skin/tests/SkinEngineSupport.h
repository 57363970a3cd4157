// Helpers of the skin engine tests: a writable copy of the default skin, a
// scripted machine for the engine (keys, screen, fonts, screen image), an
// engine that opens its members to the tests, and recorders.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/elementbridge/EventSink.h"
#include "gfx/Canvas.h"
#include "skin/EngineSeam.h"
#include "skin/RQAppMaster2.h"
#include "testsupport/FakeSkinEngine.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "window/events/Input.h"

namespace korvan::test {

inline std::string ProgramDir() {
  const char* dir = std::getenv("KORVAN_PROGRAM_DIR");
  return dir != nullptr ? dir : "";
}

using testsupport::ReadFile;
using testsupport::WriteFile;

// A writable copy of the generated application folder (skin, fonts, intro
// files), removed at the end of the test.
class AppCopy {
 public:
  AppCopy() {
    namespace fs = std::filesystem;
    const fs::path source = ProgramDir();
    m_root = fs::path(m_dir.Path()) / "app";
    fs::create_directories(m_root);
    for (const char* entry :
         {"Zorvo_AM.ini", "skin", "db", "t_zorvo4", "fonts", "logo.wav", "icon.ico"}) {
      if (fs::exists(source / entry))
        fs::copy(source / entry, m_root / entry, fs::copy_options::recursive);
    }
    RemoveCaches();
  }
  // The application folder with a trailing "/".
  std::string Path() const { return m_root.string() + "/"; }
  std::string File(const std::string& relative) const { return (m_root / relative).string(); }
  // The folder that holds the application folder.
  std::string Outside() const { return m_dir.Folder(); }

  // Caches (and the region files of masks) are written by the first start,
  // also by a program started in the build's application folder; a copy
  // starts without them so that edits of the description count.
  void RemoveCaches() const {
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_root)) {
      if (e.path().extension() == ".raw" || e.path().extension() == ".msk")
        std::filesystem::remove(e.path());
    }
  }
  // Adds name-value pairs to the application's SPECIAL node in every tier.
  void AddApplicationSpecials(const std::string& attributes) const {
    EditApplicationXml("<SPECIAL ", "<SPECIAL " + attributes + " ");
  }
  // Replaces text in the application description of every tier.
  void EditApplicationXml(const std::string& from, const std::string& to) const {
    for (const auto& e : std::filesystem::directory_iterator(m_root / "skin" / "xml")) {
      const std::string name = e.path().filename().string();
      if (name.rfind("korvan", 0) != 0 || e.path().extension() != ".xml") continue;
      std::string text = ReadFile(e.path().string());
      const size_t at = text.find(from);
      if (at != std::string::npos) text.replace(at, from.size(), to);
      WriteFile(e.path().string(), text);
    }
    RemoveCaches();
  }
  // Appends a key and its text to the text table.
  void AddText(const std::string& key, const std::string& text) const {
    const std::string path = File("t_zorvo4");
    WriteFile(path, ReadFile(path) + key + "\r\n" + text + "\r\n");
  }
  // The graphics folder of the 1280 tier.
  std::string TierFolder() const { return File("db/pics/grafiki") + "/"; }

 private:
  testsupport::TempDir m_dir{"skin"};
  std::filesystem::path m_root;
};

// The machine as a test scripts it. The screen image is a flat grey unless
// given; fonts go to the platform unless the fake font layer is on.
class ScriptedSeam : public EngineSeam {
 public:
  static constexpr platform::gfx::Colour kScreenGrey = 0xC0C0C0;

  std::set<int32_t> keysDown;
  ScreenMetrics screen{1280, 1024, 15, 15};
  bool fakeFonts = false;
  std::map<std::string, int32_t> fontsInFile;  // fake layer: fonts per file name (default 1)
  std::vector<std::string> fontsAdded;         // fake layer: file names added, in order
  std::vector<int32_t> fontsRemoved;           // ids removed (either layer)
  int32_t screenGrabs = 0;
  int32_t pauses = 0;
  std::function<void()> onPump;  // runs at every pause of the engine
  ScreenPoint cursor;            // where the cursor is
  // The window under every point; unset: the platform's answer.
  std::optional<int32_t> windowUnder;
  std::vector<int32_t> sleeps;  // milliseconds asked for, in order

  // The machine's own mouse, keys and windows (tests that click through the
  // X server).
  bool realInput = false;

  bool IsKeyDown(int32_t virtualKey) override {
    return realInput ? EngineSeam::IsKeyDown(virtualKey) : keysDown.count(virtualKey) != 0;
  }
  ScreenMetrics Screen() override { return screen; }
  ScreenPoint CursorPos() override { return realInput ? EngineSeam::CursorPos() : cursor; }
  // The scripted cursor jumps there (the real one too with real input).
  void SetCursorPos(int32_t x, int32_t y) override {
    cursor = ScreenPoint{x, y};
    if (realInput) EngineSeam::SetCursorPos(x, y);
  }
  int32_t WindowFromPoint(int32_t x, int32_t y) override {
    return windowUnder && !realInput ? *windowUnder : EngineSeam::WindowFromPoint(x, y);
  }
  void Sleep(int32_t ms) override { sleeps.push_back(ms); }
  void PumpMessages() override {
    ++pauses;
    platform::win::pumpMessages();
    if (onPump) onPump();
  }
  AddedFontFile AddFontFile(const std::string& path) override {
    if (!fakeFonts) return EngineSeam::AddFontFile(path);
    const std::string name = std::filesystem::path(path).filename().string();
    fontsAdded.push_back(name);
    const auto it = fontsInFile.find(name);
    return AddedFontFile{int32_t(100 + fontsAdded.size()), it == fontsInFile.end() ? 1 : it->second,
                         "Fake " + name};
  }
  bool RemoveFontFile(int32_t id) override {
    fontsRemoved.push_back(id);
    return fakeFonts ? true : EngineSeam::RemoveFontFile(id);
  }
  std::unique_ptr<platform::gfx::Canvas> GrabScreen() override {
    ++screenGrabs;
    return std::make_unique<platform::gfx::Canvas>(screen.width, screen.height, kScreenGrey);
  }
};

// The engine with its members open to the tests.
class TestEngine : public RQAppMaster2 {
 public:
  TestEngine() : TestEngine(new ScriptedSeam) {}
  // A screen of other metrics: the engine reads them when it is made.
  explicit TestEngine(const ScreenMetrics& screen) : TestEngine(SeamFor(screen)) {}

  ScriptedSeam& seam;  // owned by the engine

  // Starts on the application folder as the shell does (onblack as given).
  int32_t Start(const std::string& folder, bool onblack = true, const std::string& mainScene = "") {
    return init("Zorvo_AM.ini", "Korvan 4", folder, "icon.ico", onblack, mainScene, false, 0);
  }

  using RQAppMaster2::Background;
  using RQAppMaster2::BuildActiveElementLists;
  using RQAppMaster2::ConnectBackgroundWindow;
  using RQAppMaster2::CreateElements;
  using RQAppMaster2::CreateSceneWindow;
  using RQAppMaster2::ElementAt;
  using RQAppMaster2::m_activeElementLists;
  using RQAppMaster2::m_animationOffColl;
  using RQAppMaster2::m_animationOnColl;
  using RQAppMaster2::m_animationsOff;
  using RQAppMaster2::m_animColl;
  using RQAppMaster2::m_applicationPath;
  using RQAppMaster2::m_applicationRecord;
  using RQAppMaster2::m_appQuicktipLock;
  using RQAppMaster2::m_buttonIndexColl;
  using RQAppMaster2::m_centerOffsetX;
  using RQAppMaster2::m_centerOffsetY;
  using RQAppMaster2::m_comboBoxColl;
  using RQAppMaster2::m_drumMatrixColl;
  using RQAppMaster2::m_elementRecordColl;
  using RQAppMaster2::m_elementRecords;
  using RQAppMaster2::m_elements;
  using RQAppMaster2::m_equalizerColl;
  using RQAppMaster2::m_fadeColl;
  using RQAppMaster2::m_firstElements;
  using RQAppMaster2::m_fontFiles;
  using RQAppMaster2::m_frameBottom;
  using RQAppMaster2::m_frameLeft;
  using RQAppMaster2::m_frameRight;
  using RQAppMaster2::m_frameTop;
  using RQAppMaster2::m_freeQuicktipShown;
  using RQAppMaster2::m_grafikBlock;
  using RQAppMaster2::m_grafikBlockLoaded;
  using RQAppMaster2::m_hintergrund;
  using RQAppMaster2::m_holdColl;
  using RQAppMaster2::m_interfaceObject;
  using RQAppMaster2::m_introAborted;
  using RQAppMaster2::m_introform;
  using RQAppMaster2::m_introScreenDC;
  using RQAppMaster2::m_keyStack;
  using RQAppMaster2::m_lastElements;
  using RQAppMaster2::m_matrixColl;
  using RQAppMaster2::m_matrixPlayColl;
  using RQAppMaster2::m_mouseButtonDown;
  using RQAppMaster2::m_mouseLockActive;
  using RQAppMaster2::m_mouseLockX;
  using RQAppMaster2::m_mouseLockXRange;
  using RQAppMaster2::m_mouseLockY;
  using RQAppMaster2::m_mouseLockYRange;
  using RQAppMaster2::m_moveSceneColl;
  using RQAppMaster2::m_nameIndexColl;
  using RQAppMaster2::m_noIntro;
  using RQAppMaster2::m_noSleep;
  using RQAppMaster2::m_onBlack;
  using RQAppMaster2::m_openListColl;
  using RQAppMaster2::m_parentScene;
  using RQAppMaster2::m_playControlColl;
  using RQAppMaster2::m_popupScrollerColl;
  using RQAppMaster2::m_pressColl;
  using RQAppMaster2::m_pushColl;
  using RQAppMaster2::m_quicktipForm;
  using RQAppMaster2::m_quicktipLockIntern;
  using RQAppMaster2::m_quicktipShown;
  using RQAppMaster2::m_quicktipsOff;
  using RQAppMaster2::m_registeredFonts;
  using RQAppMaster2::m_resizeColl;
  using RQAppMaster2::m_riseThreadPriority;
  using RQAppMaster2::m_rolloverElement;
  using RQAppMaster2::m_sceneHwndColl;
  using RQAppMaster2::m_sceneNameColl;
  using RQAppMaster2::m_sceneRecords;
  using RQAppMaster2::m_sceneSlots;
  using RQAppMaster2::m_sceneWindows;
  using RQAppMaster2::m_scrollerColl;
  using RQAppMaster2::m_secondElements;
  using RQAppMaster2::m_shownScenes;
  using RQAppMaster2::m_sound;
  using RQAppMaster2::m_sourceMaster;
  using RQAppMaster2::m_surfaceLocked;
  using RQAppMaster2::m_taktleisteColl;
  using RQAppMaster2::m_textMaster;
  using RQAppMaster2::m_turnerColl;
  using RQAppMaster2::m_twipsPerPixelX;
  using RQAppMaster2::m_twipsPerPixelY;
  using RQAppMaster2::m_useKeyStack;
  using RQAppMaster2::m_useRaw;
  using RQAppMaster2::PlaceBackgroundWindow;
  using RQAppMaster2::SetQuicktipLook;

  // The index of an element name; 0 when none has it.
  int32_t Index(const std::string& name) const {
    const int32_t* i = m_nameIndexColl.Find(name);
    return i != nullptr ? *i : 0;
  }

 private:
  static ScriptedSeam* SeamFor(const ScreenMetrics& screen) {
    auto* s = new ScriptedSeam;
    s->screen = screen;
    return s;
  }
  explicit TestEngine(ScriptedSeam* s) : RQAppMaster2(std::unique_ptr<EngineSeam>(s)), seam(*s) {}
};

using testsupport::RecordingSink;
using testsupport::ScreenshotPath;

}  // namespace korvan::test
