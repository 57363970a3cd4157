// The wave editor control as a host sees it: a component with a dispatch
// interface of 47 methods and the about box, five events, class
// registration, and a child window in the host's window that the engine
// draws into and takes input from.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "component/Component.h"
#include "waveeditor/WaveEditorEngine.h"
#include "waveeditor/toolkit/WidgetWindow.h"

namespace waveeditor {

class CSampleRegistry;

// Identifiers and texts of the control's module.
namespace ids {
inline constexpr const char* kTypeLibrary = "{055CBED2-FC36-4486-A8D3-1D85FC9C364B}";
inline constexpr const char* kTypeLibraryName = "ZVWAVEEDITORCTRLLib";
inline constexpr const char* kTypeLibraryVersion = "1.0";
inline constexpr const char* kDispatch = "{9C4EA7CD-03B8-4FFE-88A4-29D44568A3C7}";
inline constexpr const char* kEvents = "{91F2A813-4A4E-4C9E-A592-F8DEDD864550}";
inline constexpr const char* kControlClass = "{2B9B55EB-6B9F-4BFA-830F-2C4693C75C3E}";
inline constexpr const char* kControlProgId = "ZVWAVEEDITORCTRL.ZvWaveEditorCtrlCtrl.1";
inline constexpr const char* kControlTypeName = "ZvWaveEditorCtrl Control";
inline constexpr const char* kPageClass = "{10992F6B-2B22-4C2F-A163-891C51377A02}";
inline constexpr const char* kPageProgId = "ZVWAVEEDITORCTRL.ZvWaveEditorCtrlPropPage.1";
inline constexpr const char* kPageTypeName = "ZvWaveEditorCtrl Property Page";
inline constexpr const char* kMiscStatus = "131473";  // 0x20191
}  // namespace ids

// Event ids of the event interface.
enum WaveEditorEventId : int32_t {
  kWaveEditorEvent = 1,
  kFireOnZoomChanged = 2,
  kOnSelectionChanged = 3,
  kOnScrollPosChanged = 4,
  kDataChanged = 5,
};

// What the about box shows; the presenter shows it modally (tests replace
// it).
struct AboutBoxContent {
  std::string title = "About ZvWaveEditorCtrl Control";
  std::string text = "ZvWaveEditorCtrl Control, Version 1.0";
};
using AboutPresenter = std::function<void(const AboutBoxContent&)>;
void SetAboutPresenter(AboutPresenter presenter);

// The dispatch interface: id, method, result type, argument types.
// clang-format off
#define ZV_WAVE_EDITOR_METHODS(X)                                   \
  X(1, UserFunction, I4, Text)                                      \
  X(2, UserFunctionL, I4, Text, I4)                                 \
  X(3, UserFunctionLL, I4, Text, I4, I4)                            \
  X(4, UserFunctionF, I4, Text, R4)                                 \
  X(5, UserFunctionS, I4, Text, Text)                               \
  X(6, UserFunctionSSS, I4, Text, Text, Text, Text)                 \
  X(7, UserFuntionLLL, I4, Text, I4, I4, I4)                        \
  X(8, Copy, Empty)                                                 \
  X(9, Paste, I4)                                                   \
  X(10, Cut, I4)                                                    \
  X(11, Trim, I4)                                                   \
  X(12, Normalize, I4)                                              \
  X(13, InsertSilence, I4)                                          \
  X(14, SetSilence, I4)                                             \
  X(15, SetSilencePerFX, I4)                                        \
  X(16, FadeIn, I4, I4)                                             \
  X(17, FadeOut, I4, I4)                                            \
  X(18, SaveMix, I4, Text)                                          \
  X(19, Save, I4, Text, I4)                                         \
  X(20, Load, I4, Text)                                             \
  X(21, SetColorWelle, Empty, I4, I4, I4)                           \
  X(22, SetColorBack, Empty, I4, I4)                                \
  X(23, Undo, I4)                                                   \
  X(24, Redo, I4)                                                   \
  X(25, GetMarkierung, Empty, I4Ref, I4Ref)                         \
  X(26, ZoomIn, Empty)                                              \
  X(27, ZoomOut, Empty)                                             \
  X(28, SelectAll, Empty)                                           \
  X(29, SavePart, Empty, Text)                                      \
  X(30, PlaySound, Empty, Bool)                                     \
  X(31, StopSound, Empty)                                           \
  X(32, SetTimerElapse, Empty, I4)                                  \
  X(33, EnableMouseWheel, Empty, Bool)                              \
  X(34, SetColorMisc, Empty, I4, I4, I4)                            \
  X(35, SetScrollPosX, Empty, I4, I4)                               \
  X(36, GetScrollPosX, Empty, I4Ref, I4Ref, I4Ref)                  \
  X(37, SetScrollSpeed, Empty, I2)                                  \
  X(38, GetZoom, R4)                                                \
  X(39, EnableMouseActions, Empty, Bool)                            \
  X(40, IsChanged, Bool)                                            \
  X(41, SetFaden, Empty, R4)                                        \
  X(42, GetFaden, R4)                                               \
  X(43, GetFaden2, R8)                                              \
  X(44, GetDropFile, Text)                                          \
  X(45, LoadMix, I4, Text)                                          \
  X(46, SetZoom, Empty, R4)                                         \
  X(47, test, Empty)                                                \
  X(-552, AboutBox, Empty)
// clang-format on

class CZvWaveEditorCtrlCtrl : public platform::component::IDispatch {
 public:
  using Variant = platform::component::Variant;
  using Args = std::vector<Variant>;

  // The number of the control window's tick timer.
  static constexpr int32_t kTickTimer = 1;

  explicit CZvWaveEditorCtrlCtrl(CSampleRegistry& registry);
  CZvWaveEditorCtrlCtrl();
  ~CZvWaveEditorCtrlCtrl() override;

  // ---- dispatch
  const std::vector<platform::component::MethodInfo>& Methods() const override;
  platform::component::HResult Invoke(int32_t id, Args& arguments, Variant* result) override;
  platform::component::EventSource& Events() { return m_events; }

  // ---- window: the create message in the host's window `parentWindow`;
  // 0, or -1 when no window could be made (the methods still answer).
  int32_t OnCreate(int32_t parentWindow, int32_t width, int32_t height);
  void OnSize(int32_t width, int32_t height);
  void OnTimer() { m_engine->Tick(); }
  // Loads the first of the dropped files as the word "Load" does.
  void OnDropFiles(const std::vector<std::string>& paths);
  // Always 4: the control wants every key.
  static int32_t OnGetDialogCode() { return 4; }
  bool HasWindow() const { return m_hasWindow; }
  bool IsWindowEnabled() const { return m_window.IsEnabled(); }
  bool InModalState() const { return m_modal; }

  CWaveEditorEngine& Engine() { return *m_engine; }
  CWidgetWindow& Window() { return m_window; }

  // ---- methods, one per entry of the table
#define ZV_DECLARE_METHOD(id, name, ...) Variant name(Args& a);
  ZV_WAVE_EDITOR_METHODS(ZV_DECLARE_METHOD)
#undef ZV_DECLARE_METHOD

 private:
  // The six operations the engine's notifications go through; only the
  // sixth is ever called.
  class CEventSink : public IEngineSink {
   public:
    explicit CEventSink(platform::component::EventSource& events) : m_events(events) {}
    void Nothing(const Variant&, const Variant&, const Variant&) {}
    void ScrollPosChanged(float position);
    void ZoomChanged(float factor);
    void SelectionChanged(int32_t first, int32_t second);
    void DataChanged();
    void WaveEditorEvent(const std::string& a, const std::string& b, const std::string& c);
    void Fire(const std::string& word, const std::string&, const std::string&) override {
      WaveEditorEvent(word, "", "");
    }

   private:
    platform::component::EventSource& m_events;
  };
  void BeginModal();
  void EndModal();

  platform::component::EventSource m_events;
  CEventSink m_sink{m_events};
  CWidgetWindow m_window;
  std::unique_ptr<CWaveEditorEngine> m_engine;
  bool m_hasWindow = false;
  bool m_modal = false;
};

// Failure injection for the create message: the next window-class
// registration fails (tests).
void FailNextWindowClassRegistration();

}  // namespace waveeditor

// The module's entry points.
extern "C" {
platform::component::HResult DllRegisterServer();
platform::component::HResult DllUnregisterServer();
platform::component::HResult DllGetClassObject(const char* classId,
                                               platform::component::IDispatch** object);
platform::component::HResult DllCanUnloadNow();
// What a host needs beside the dispatch interface: the control's window made
// in the host's window at (0, 0) with the given size (the handle of the
// control's window, 0 when none could be made); a handler connected to the
// control's events, called with the event's id and arguments (the cookie, 0
// when nothing was connected); and the release of an object the library made.
using ZvWaveEditorEvents = void (*)(void* context, int32_t eventId,
                                    const platform::component::Variant* arguments, int32_t count);
int32_t ZvWaveEditorCreateWindow(platform::component::IDispatch* object, int32_t hostWindow,
                                 int32_t width, int32_t height);
int32_t ZvWaveEditorConnectEvents(platform::component::IDispatch* object,
                                  ZvWaveEditorEvents handler, void* context);
void ZvWaveEditorRelease(platform::component::IDispatch* object);
}
