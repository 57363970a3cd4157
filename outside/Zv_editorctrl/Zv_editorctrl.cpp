/*
 * Wraps a wave editor control: its dispatch interface passes through unchanged, and it adds events
 * of its own. The constructor subscribes to the editor's events, and for each "Scrolled"
 * EditorEvent reads the editor's scroll and zoom words and raises OnScrollPosChanged and then
 * OnZoomChanged. MakeWindow lets the editor create its window, then installs a drop handler that
 * hands dropped files to the editor and raises DragDrop for dropped text. The C entry points
 * create, release, place and subscribe to the control for hosts that bind by name.
 */
#include "Zv_editorctrl/Zv_editorctrl.h"

#include <string>

#include "waveeditor/CommandWords.h"
#include "waveeditor/WaveEditorControl.h"
#include "window/DragDrop.h"
#include "window/Window.h"
#include "zvac/Export.h"

namespace zveditorctrl {

namespace pc = platform::component;

CEditorCtrl::CEditorCtrl() : m_editor(std::make_unique<waveeditor::CZvWaveEditorCtrlCtrl>()) {
  // The editor's events are forwarded to EditorEvent, which decides which of them become this
  // control's own events.
  m_editor->Events().Connect([this](int32_t id, const std::vector<pc::Variant>& arguments) {
    EditorEvent(id, arguments);
  });
}

CEditorCtrl::~CEditorCtrl() = default;

const std::vector<pc::MethodInfo>& CEditorCtrl::Methods() const { return m_editor->Methods(); }

pc::HResult CEditorCtrl::Invoke(int32_t id, std::vector<pc::Variant>& arguments,
                                pc::Variant* result) {
  return m_editor->Invoke(id, arguments, result);
}

int32_t CEditorCtrl::MakeWindow(int32_t hostWindow, int32_t width, int32_t height) {
  // OnCreate must return 0; any other result gives handle 0 and installs no drop handler.
  if (m_editor->OnCreate(hostWindow, width, height) != 0) return 0;
  platform::win::Window* window = m_editor->Window().GetPlatformWindow();
  if (window == nullptr) return 0;
  window->setDropHandler([this](platform::win::DropEvent& event) {
    const bool files = event.data.GetFormat(platform::win::DataObject::kFiles);
    const bool text = event.data.GetFormat(platform::win::DataObject::kText);
    // Copy is offered for a file list or text and None for anything else. It is set on every
    // event, so the host's cursor already shows it while dragging.
    event.effect =
        files || text ? platform::win::dropeffect::Copy : platform::win::dropeffect::None;
    // A drag that only hovers ends here after setting the effect; only a real drop acts.
    if (!event.drop) return;
    // When both formats are present the file list wins, and text is raised only when no file list
    // came.
    if (files) {
      m_editor->OnDropFiles(event.data.files);
    } else if (text) {
      m_events.Raise(dispid::DragDrop, {pc::Variant::Text(event.data.text),
                                        pc::Variant::R4(event.x), pc::Variant::R4(event.y)});
    }
  });
  return window->handle();
}

void CEditorCtrl::EditorEvent(int32_t id, const std::vector<pc::Variant>& arguments) {
  // Only the editor's "Scrolled" notification counts; any other id, any other first argument or an
  // empty argument list raises nothing.
  if (id != waveeditor::kWaveEditorEvent || arguments.empty() ||
      arguments.front().AsText() != "Scrolled")
    return;
  waveeditor::CWaveEditorEngine& engine = m_editor->Engine();
  // The words return thousandths, so 2500 becomes 2.5f.
  const float position = static_cast<float>(waveeditor::RunWord(engine, "GetScroll1000")) / 1000.f;
  const float zoom = static_cast<float>(waveeditor::RunWord(engine, "GetZoom1000")) / 1000.f;
  // Scroll is raised before zoom, so handlers always see them in that order.
  m_events.Raise(dispid::OnScrollPosChanged, {pc::Variant::R4(position)});
  m_events.Raise(dispid::OnZoomChanged, {pc::Variant::R4(zoom)});
}

}  // namespace zveditorctrl

namespace pc = platform::component;
using zveditorctrl::CEditorCtrl;

extern "C" {

KORVAN_EXPORT pc::HResult Zv_editorctrl_GetClassObject(const char* classId,
                                                       pc::IDispatch** object) {
  // A null out pointer is refused. Otherwise it is set to null first, so every later failure
  // leaves it null.
  if (object == nullptr) return pc::kFail;
  *object = nullptr;
  if (classId == nullptr || !pc::SameId(classId, zveditorctrl::kClassId))
    return pc::kClassNotAvailable;
  *object = new CEditorCtrl();  // released by Zv_editorctrl_Release
  return pc::kOk;
}

KORVAN_EXPORT void Zv_editorctrl_Release(pc::IDispatch* control) { delete control; }

KORVAN_EXPORT int32_t Zv_editorctrl_CreateWindow(pc::IDispatch* control, int32_t hostWindow,
                                                 int32_t width, int32_t height) {
  auto* editor = dynamic_cast<CEditorCtrl*>(control);
  // Returns 0 for a null or foreign control.
  return editor != nullptr ? editor->MakeWindow(hostWindow, width, height) : 0;
}

KORVAN_EXPORT int32_t Zv_editorctrl_Connect(pc::IDispatch* control, Zv_editorctrlEvents handler,
                                            void* context) {
  auto* editor = dynamic_cast<CEditorCtrl*>(control);
  // Returns 0, meaning nothing was connected, for a foreign control or a null handler; otherwise
  // it returns the EventSource's cookie.
  if (editor == nullptr || handler == nullptr) return 0;
  return editor->Events().Connect(
      [handler, context](int32_t id, const std::vector<pc::Variant>& arguments) {
        // The raised variants reach the C handler as a pointer and a count, with no copy made for
        // it.
        handler(context, id, arguments.data(), static_cast<int32_t>(arguments.size()));
      });
}
}
