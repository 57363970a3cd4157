// Zv_editorctrl: the older wave editor control. It is the wave editor control
// with the same dispatch interface and its own events: at each "Scrolled" of
// the editor it raises OnScrollPosChanged and OnZoomChanged with the view's
// position and zoom (thousandths of the editor's words "GetScroll1000" and
// "GetZoom1000", divided by 1000), and DragDrop for data dropped on its window
// that is no file list (dropped files are loaded as the editor loads them).
// Hosts reach it through the library's entry points.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "component/Component.h"

namespace waveeditor {
class CZvWaveEditorCtrlCtrl;
}

namespace zveditorctrl {

inline constexpr const char* kClassId = "{7D41A9C2-3E58-4B0F-9C26-5A1E8F03B7D4}";

// Event ids of the control.
namespace dispid {
inline constexpr int32_t OnScrollPosChanged = 1, OnZoomChanged = 2, DragDrop = 3;
}

class CEditorCtrl : public platform::component::IDispatch {
 public:
  CEditorCtrl();
  ~CEditorCtrl() override;
  CEditorCtrl(const CEditorCtrl&) = delete;
  CEditorCtrl& operator=(const CEditorCtrl&) = delete;

  // The wave editor's methods, unchanged.
  const std::vector<platform::component::MethodInfo>& Methods() const override;
  platform::component::HResult Invoke(int32_t id,
                                      std::vector<platform::component::Variant>& arguments,
                                      platform::component::Variant* result) override;

  // The control's window in the host's window at (0, 0); its handle, 0 when
  // none could be made.
  int32_t MakeWindow(int32_t hostWindow, int32_t width, int32_t height);
  platform::component::EventSource& Events() { return m_events; }
  waveeditor::CZvWaveEditorCtrlCtrl& Editor() { return *m_editor; }

 private:
  void EditorEvent(int32_t id, const std::vector<platform::component::Variant>& arguments);

  platform::component::EventSource m_events;
  std::unique_ptr<waveeditor::CZvWaveEditorCtrlCtrl> m_editor;
};

}  // namespace zveditorctrl

// The library's entry points, bound by name.
extern "C" {
using Zv_editorctrlEvents = void (*)(void* context, int32_t eventId,
                                     const platform::component::Variant* arguments, int32_t count);
// A new control for the class id; kClassNotAvailable for any other id.
platform::component::HResult Zv_editorctrl_GetClassObject(const char* classId,
                                                          platform::component::IDispatch** object);
void Zv_editorctrl_Release(platform::component::IDispatch* control);
int32_t Zv_editorctrl_CreateWindow(platform::component::IDispatch* control, int32_t hostWindow,
                                   int32_t width, int32_t height);
// The cookie of the connection, 0 when nothing was connected.
int32_t Zv_editorctrl_Connect(platform::component::IDispatch* control, Zv_editorctrlEvents handler,
                              void* context);
}
