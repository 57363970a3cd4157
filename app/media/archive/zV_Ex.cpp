/*
 * Hosts a file-explorer control from the zV_Explorer library inside a borderless window that has
 * no task-bar entry. The control's routines are looked up by name. The constructor builds and
 * sizes the window, then creates the control in it, passing the static ItemDblClick and this
 * object as the callback and its context. File names come back in Windows-1252 and reach the
 * owner's function as UTF-8. m_explorer holds the control's id; while it is 0 or below, Place and
 * the destructor make no library calls.
 */
#include "media/archive/zV_Ex.h"

#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/Forms.h"
#include "window/Window.h"
#include "zvac/texts/ZvCp1252.h"

namespace korvan {

namespace {

constexpr const char* kLibrary = "zV_Explorer";
// The window and the control at creation, in twips.
constexpr int32_t kWidthTwips = 6210, kHeightTwips = 3795;
constexpr int32_t kControlWidthTwips = 5772, kControlHeightTwips = 3612;

using Callback = void (*)(void*, const char*);
using CreateFn = int32_t(int32_t, const char*, int32_t, int32_t, int32_t, int32_t, Callback, void*);
using MoveFn = void(int32_t, int32_t, int32_t, int32_t, int32_t);
using DestroyFn = void(int32_t);

}  // namespace

zV_Ex::zV_Ex(const std::string& folder, std::function<void(const std::string& path)> onFile)
    : m_onFile(std::move(onFile)) {
  platform::win::Window::Options options;
  options.taskbar = false;
  m_window = std::make_unique<platform::win::Window>(options);
  m_window->resize(kWidthTwips / kTwipsPerPixel, kHeightTwips / kTwipsPerPixel);
  // When the routine is not found, m_explorer stays 0 and the window exists without a control.
  if (auto* create = DeclaredRoutine<CreateFn>(kLibrary, "zVExplorerCreate")) {
    const std::string root = zvac::Utf8ToCp1252(folder);
    // The folder goes in as Windows-1252; the control is placed at 0,0 and sized to the control
    // size, not the window size.
    m_explorer = create(m_window->handle(), root.c_str(), 0, 0, kControlWidthTwips / kTwipsPerPixel,
                        kControlHeightTwips / kTwipsPerPixel, &zV_Ex::ItemDblClick, this);
  }
}

zV_Ex::~zV_Ex() {
  if (m_explorer > 0) {
    // The control is destroyed first, then the window that holds it is released.
    if (auto* destroy = DeclaredRoutine<DestroyFn>(kLibrary, "zVExplorerDestroy"))
      destroy(m_explorer);
  }
  m_window.reset();
}

void zV_Ex::ItemDblClick(void* context, const char* strFilename) {
  auto* self = static_cast<zV_Ex*>(context);
  // A null context or name, or an owner that gave no function, makes the double-click do nothing.
  if (self == nullptr || strFilename == nullptr || !self->m_onFile) return;
  self->m_onFile(zvac::Cp1252ToUtf8(strFilename));
}

void zV_Ex::Place(int32_t left, int32_t top, int32_t width, int32_t height) {
  m_window->setGeometry(left, top, width, height);
  if (m_explorer <= 0) return;
  if (auto* move = DeclaredRoutine<MoveFn>(kLibrary, "zVExplorerMove"))
    move(m_explorer, 0, 0, width, height);
}

void zV_Ex::SetVisible(bool visible) { visible ? m_window->show() : m_window->hide(); }

bool zV_Ex::Visible() const { return m_window->isVisible(); }

int32_t zV_Ex::Handle() const { return m_window->handle(); }

}  // namespace korvan
