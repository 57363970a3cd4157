// Helpers of the tests of the living surface: probe elements that record what
// the engine asks of them and answer as the test sets, and an engine with
// scenes built by hand around them, a recording event sink and the clock in
// the test's hand.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "SkinEngineSupport.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQElement.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/windows/Hintergrund.h"
#include "skin/scenes/RQSceneWindow.h"
#include "testsupport/ManualClock.h"
#include "window/events/Keys.h"

namespace korvan::test {

using Log = std::vector<std::string>;

// An element of every family. Calls the tests look at are written to the
// log as "<name> <member> <arguments>"; the stepping members answer true as
// many times as their counter says.
class Probe : public RQElement,
              public MouseDownFamily,
              public ButtonFamily,
              public ScrollerFamily,
              public StripFamily,
              public TurntableFamily,
              public ListFamily {
 public:
  Probe(Log& log, const std::string& name) : m_log(log) { BName = name; }

  int32_t fadeSteps = 0, animSteps = 0, onSteps = 0, offSteps = 0, playSteps = 0;
  bool throwOnFade = false;
  // The open-list collection the element leaves when told to close (none:
  // it keeps its entry).
  IndexCollection* openLists = nullptr;
  int32_t index = 0;
  std::function<void()> onPlay;  // runs at each PlayMe

  bool MausDownCheck(int32_t x, int32_t y, int32_t button, int32_t shift, bool itsme) override {
    Write(itsme ? "MausDownCheck itsme" : "MausDownCheck", x, y);
    return ActiveElement && CF::InsideElement(*this, x, y);
  }
  bool MausUpCheck(int32_t x, int32_t y, bool) override {
    Write("MausUpCheck", x, y);
    return true;
  }
  bool MausMoveCheck(int32_t x, int32_t y, int32_t, int32_t) override {
    return CF::InsideElement(*this, x, y);
  }
  bool DoFadeControl(int32_t x, int32_t y) override {
    Write("DoFadeControl", x, y);
    if (throwOnFade) throw std::runtime_error("fade failed");
    return fadeSteps-- > 0;
  }
  bool DoAnimControl(int32_t x, int32_t y) override { return animSteps-- > 0; }
  bool DoAnimationOnControl() override { return onSteps-- > 0; }
  bool DoAnimationOffControl() override { return offSteps-- > 0; }
  bool DoPlayControl() override { return playSteps-- > 0; }
  void DoScrollControl(int32_t x, int32_t y) override { Write("DoScrollControl", x, y); }
  void DoMatrixControl(int32_t x, int32_t y) override { Write("DoMatrixControl", x, y); }
  void PlayMe() override {
    Write("PlayMe");
    if (onPlay) onPlay();
  }
  void StartFade() override { Write("StartFade"); }
  void StartAnim() override { Write("StartAnim"); }
  void OrganiseAnimation() override { Write("OrganiseAnimation"); }
  void OrganizeResize(int32_t w, int32_t h) override { Write("OrganizeResize", w, h); }
  void PopdownScroller() override { Write("PopdownScroller"); }
  void List_SetListFocus() override { Write("List_SetListFocus"); }
  void SetElementState(int32_t state, bool paint, bool) override {
    BStatus = state;
    Write("SetElementState", state, paint);
  }
  void SetElementStateLoud(int32_t state, bool paint) override {
    BStatus = state;
    Write("SetElementStateLoud", state, paint);
  }
  void SetScrollerByValue(double value, bool silent, bool paint) override {
    StartWert = value;
    Write("SetScrollerByValue " + std::to_string(int(value)), silent, paint);
  }
  void ShortcutEvent(const std::string& message, int32_t button, int32_t shift, int32_t x,
                     int32_t y) override {
    Write("ShortcutEvent " + message, button, shift, x, y);
  }
  std::any UniversalObjectBefehl(const std::string& word, const EventArgs& values) override {
    Write("UniversalObjectBefehl " + word);
    if (openLists != nullptr) openLists->Remove(std::to_string(index));
    return {};
  }

 private:
  template <class... Args>
  void Write(const std::string& member, Args... args) {
    std::string line = BName + " " + member;
    [[maybe_unused]] const char* separator = " ";
    ((line += separator + Text(args), separator = ","), ...);
    m_log.push_back(line);
  }
  static std::string Text(const char* text) { return text; }
  static std::string Text(bool b) { return b ? "true" : "false"; }
  static std::string Text(int32_t v) { return std::to_string(v); }

  Log& m_log;
};

// An engine whose scenes and elements the test builds: scene 1 is the
// parent, placed at its rectangle inside the background window.
class Surface : public ::testing::Test {
 protected:
  Surface() {
    engine.SetFlags("NoSleep");
    engine.m_applicationRecord->quicktipFont = "DejaVu Sans";
    engine.m_applicationRecord->quicktipfontsize = 9;
    engine.m_applicationRecord->QuicktipBackColor = "&HE1FFFF";
    engine.m_applicationRecord->QuicktipForeColor = "&H000000";
    engine.SetComObject(&sink);
  }

  // A scene at its described rectangle (screen pixels for a parent).
  int32_t AddScene(const std::string& name, int32_t left, int32_t top, int32_t width,
                   int32_t height,
                   const std::vector<std::pair<std::string, std::string>>& specials = {}) {
    auto record = std::make_unique<RQTransferScene>();
    record->name = name;
    record->windowLeft = left;
    record->windowTop = top;
    record->windowWidth = width;
    record->windowHeight = height;
    for (const auto& [key, value] : specials) record->AddSpecial(key, value);
    engine.m_sceneRecords.push_back(std::move(record));
    const int32_t index = int32_t(engine.m_sceneRecords.size()) - 1;
    engine.CreateSceneWindow(index);
    engine.m_sceneNameColl.Add(index, name);
    engine.m_sceneSlots.resize(size_t(index) + 1);
    engine.m_activeElementLists.resize(size_t(index) + 1);
    engine.m_activeElementLists[size_t(index)] = std::make_unique<IndexCollection>();
    if (index == 1) {
      engine.ConnectBackgroundWindow();
      engine.PlaceBackgroundWindow(false, name);
      engine.SetQuicktipLook();
    }
    return index;
  }

  // A probe on the scene in a paint layer ("last", "second", "first"),
  // interactive, in the scene's hit-test list.
  Probe& AddProbe(int32_t scene, const std::string& name, const std::string& keyword, int32_t left,
                  int32_t top, int32_t width, int32_t height, const std::string& layer = "last") {
    auto probe = std::make_unique<Probe>(log, name);
    Probe& p = *probe;
    p.BSubTyp = keyword;
    p.BOrder = layer;
    p.BLeft = left;
    p.BTop = top;
    p.BWidth = width;
    p.BHeight = height;
    p.ActiveElement = true;
    p.scene = engine.m_sceneRecords[size_t(scene)]->name;
    engine.m_elements.push_back(std::move(probe));
    p.index = int32_t(engine.m_elements.size()) - 1;
    auto* layers = EqualsText(layer, "first")    ? &engine.m_firstElements
                   : EqualsText(layer, "second") ? &engine.m_secondElements
                                                 : &engine.m_lastElements;
    (*layers)[size_t(scene)]->Add(p.index, std::to_string(p.index));
    engine.m_activeElementLists[size_t(scene)]->Add(p.index, name);
    engine.m_nameIndexColl.Add(p.index, name);
    return p;
  }

  RQSceneWindow& Window(int32_t scene) { return *engine.GetSceneWindow(scene); }
  Hintergrund& Background() { return engine.Background(); }

  // A client point of a scene window in screen pixels.
  ScreenPoint OnScreen(int32_t scene, int32_t x, int32_t y) {
    Window(scene).Window().clientToScreen(x, y);
    return ScreenPoint{x, y};
  }
  // The cursor at a client point of the scene, over the scene's window.
  void CursorAt(int32_t scene, int32_t x, int32_t y) {
    engine.seam.cursor = OnScreen(scene, x, y);
    engine.seam.windowUnder = Window(scene).hWnd();
  }
  void Hold(int32_t key) { engine.seam.keysDown.insert(key); }
  void Release(int32_t key) { engine.seam.keysDown.erase(key); }
  void RunTicks(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) engine.MainLoop();
  }
  // The log and the sink's calls since the last look (but the background
  // window's resize events, which the platform sends when it likes).
  Log Taken() {
    Log all = log;
    for (const std::string& call : sink.calls) {
      if (call.rfind("Universalereignis ResizeEvent", 0) != 0) all.push_back(call);
    }
    log.clear();
    sink.calls.clear();
    return all;
  }

  // The engine goes first: its release still calls the probes and the sink.
  testsupport::ManualClock clock{100000};
  Log log;
  RecordingSink sink;
  TestEngine engine;
};

}  // namespace korvan::test
