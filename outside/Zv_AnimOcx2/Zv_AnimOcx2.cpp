/*
 * Implements an animation control that hosts drive by dispatch id. SetLibrary and SetMemory only
 * store their arguments. Start and Stop switch a running flag and the frame timer, and Step
 * advances the frame counter only while running. MakeWindow creates an offscreen surface on first
 * use and, when a window system exists, a window on it whose procedure sends timer messages to
 * Step; later calls resize and move that same surface and window. Every state change ends in
 * Redraw, and the exported C entry points register, create, count, release and place instances.
 */
#include "Zv_AnimOcx2/Zv_AnimOcx2.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "window/Message.h"
#include "window/Window.h"
#include "zvac/Export.h"

namespace zvanimocx2 {

namespace pc = platform::component;
namespace win = platform::win;
using platform::gfx::Rect;

// Each constructor raises it and each destructor lowers it, and it is atomic so objects made and
// released on different threads keep the count exact; DllCanUnloadNow allows unloading only at
// zero.
std::atomic<int32_t> g_animations{0};  // live objects, for DllCanUnloadNow

namespace {
// Start sets the timer and Stop kills it, and both must use this same id.
constexpr int32_t kFrameTimer = 1;
// Frames in one full circle: at 40 ms a frame (kFrameMs) the square goes round once every 48 × 40
// = 1920 ms.
constexpr int32_t kFramesPerTurn = 48;
}  // namespace

CAnimation::CAnimation() { ++g_animations; }

CAnimation::~CAnimation() {
  m_window.reset();  // it wraps the surface's window: it goes first
  m_surface.reset();
  --g_animations;
}

const std::vector<pc::MethodInfo>& CAnimation::Methods() const {
  // Built once on first use. Invoke checks the argument count against the entry found for an id,
  // so a new method needs both an entry here and a case in Invoke's switch.
  static const std::vector<pc::MethodInfo> methods = {
      {dispid::SetLibrary,
       "SetLibrary",
       {pc::VarType::Text, pc::VarType::Text},
       pc::VarType::Empty},
      {dispid::SetMemory, "SetMemory", {pc::VarType::I4, pc::VarType::I4}, pc::VarType::Empty},
      {dispid::Start, "Start", {}, pc::VarType::Empty},
      {dispid::Stop, "Stop", {}, pc::VarType::Empty},
  };
  return methods;
}

pc::HResult CAnimation::Invoke(int32_t id, std::vector<pc::Variant>& arguments,
                               pc::Variant* result) {
  const pc::MethodInfo* method = FindMethod(id);
  if (method == nullptr) return pc::kMemberNotFound;
  // Unknown ids are refused before any argument is read, and this count check guarantees that
  // arguments[0] and arguments[1] exist in the two-argument cases below.
  if (arguments.size() != method->arguments.size()) return pc::kBadParamCount;
  switch (id) {
    case dispid::SetLibrary: {
      std::string path, edition;
      // Both arguments must convert to text; if either fails nothing is stored, so the call never
      // applies only half its values.
      if (!arguments[0].ToText(path) || !arguments[1].ToText(edition)) return pc::kTypeMismatch;
      SetLibrary(path, edition);
      return pc::kOk;
    }
    case dispid::SetMemory: {
      int32_t block = 0, length = 0;
      if (!arguments[0].ToI4(block) || !arguments[1].ToI4(length)) return pc::kTypeMismatch;
      SetMemory(block, length);
      return pc::kOk;
    }
    case dispid::Start:
      Start();
      return pc::kOk;
    case dispid::Stop:
      Stop();
      return pc::kOk;
    // Reached only for an id that FindMethod accepts but the switch does not handle.
    default:
      return pc::kMemberNotFound;
  }
}

void CAnimation::SetLibrary(const std::string& path, const std::string& edition) {
  m_library = path;
  m_edition = edition;
}

void CAnimation::SetMemory(int32_t block, int32_t length) {
  m_block = block;
  // A negative length is stored as 0, so SetMemory(0x1000, -5) keeps length 0; the block value is
  // kept exactly as given.
  m_length = std::max(length, 0);
}

void CAnimation::Start() {
  m_running = true;
  // Without a window (before MakeWindow, or with no window system) only the flag changes;
  // MakeWindow starts the timer later if the flag is still set.
  if (m_window) m_window->setTimer(kFrameTimer, kFrameMs);
  // Repaints at once so the square turns bright without waiting for the first tick.
  Redraw();
}

void CAnimation::Stop() {
  m_running = false;
  if (m_window) m_window->killTimer(kFrameTimer);
  Redraw();
}

void CAnimation::Step() {
  // Ticks that arrive after Stop are ignored, so the frame stays where it stopped.
  if (!m_running) return;
  // Wraps 47 back to 0.
  m_frame = (m_frame + 1) % kFramesPerTurn;
  Redraw();
}

int32_t CAnimation::MakeWindow(int32_t parent, int32_t left, int32_t top, int32_t width,
                               int32_t height) {
  // Width and height are at least one pixel, so 0 or -20 becomes 1 and the surface is never empty.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!m_surface) {
    m_surface = std::make_unique<platform::gfx::Surface>(width, height);
    if (m_surface->hasWindow()) {
      m_window = std::make_unique<win::Window>(*m_surface);
      m_window->setTaskbar(false);
      // Only timer messages do anything here. The captured this stays valid because the destructor
      // destroys the window before the surface.
      m_window->setProcedure([this](win::Message& m) {
        if (m.message == win::msg::Timer) Step();
        return 0;
      });
      // Picks up a Start that came before the window existed.
      if (m_running) m_window->setTimer(kFrameTimer, kFrameMs);
    }
  } else if (m_surface->width() != width || m_surface->height() != height) {
    // Later calls reuse the surface and resize it only when the size has changed.
    m_surface->resize(width, height);
  }
  if (m_window) {
    // Parent 0 leaves the window's parent as it is.
    if (parent != 0) m_window->setParent(parent);
    m_window->setGeometry(left, top, width, height);
    m_window->show();
  }
  Redraw();
  return m_window ? m_window->handle() : 0;
}

const platform::gfx::Canvas* CAnimation::Drawing() const {
  // Null until the first MakeWindow.
  return m_surface ? &m_surface->canvas() : nullptr;
}

// A dark field; while started a bright square circles its middle, one step
// a frame; stopped, the square rests dimmed where it was.
void CAnimation::Redraw() {
  if (!m_surface) return;
  platform::gfx::Canvas& canvas = m_surface->canvas();
  const int32_t w = canvas.width(), h = canvas.height();
  canvas.fill(platform::gfx::rgb(0x10, 0x12, 0x18));
  // The square's side is a sixth of the shorter side, at least 2: for 60×40 that is 40/6 = 6.
  const int32_t size = std::max(std::min(w, h) / 6, 2);
  const double angle = 2.0 * M_PI * m_frame / kFramesPerTurn;
  // This radius keeps the square inside the surface: for 60×40 it is 20 − 6 = 14, and it is
  // clamped at 0 on tiny surfaces.
  const double radius = std::max(std::min(w, h) / 2.0 - size, 0.0);
  // The point on the circle is shifted by half the side to give the top-left corner. At frame 0 on
  // 60×40, x = round(30 + 14) − 3 = 41 and y = round(20 + 0) − 3 = 17.
  const int32_t x = int32_t(std::lround(w / 2.0 + std::cos(angle) * radius)) - size / 2;
  const int32_t y = int32_t(std::lround(h / 2.0 + std::sin(angle) * radius)) - size / 2;
  canvas.fillRect(Rect::sized(x, y, size, size), m_running ? platform::gfx::rgb(0xFF, 0x90, 0x20)
                                                           : platform::gfx::rgb(0x60, 0x40, 0x20));
  // Marks the whole canvas for repainting so the window shows the new frame.
  m_surface->invalidate(canvas.bounds());
}

}  // namespace zvanimocx2

// ---- entry points

namespace {
namespace pc = platform::component;
// Null for a null pointer or for any object that is not a CAnimation, which the entry points below
// treat as no control.
zvanimocx2::CAnimation* AsAnimation(pc::IDispatch* control) {
  return dynamic_cast<zvanimocx2::CAnimation*>(control);
}
}  // namespace

extern "C" {

KORVAN_EXPORT pc::HResult DllRegisterServer() {
  pc::ClassEntry entry;
  entry.classId = zvanimocx2::kClassId;
  entry.progId = zvanimocx2::kProgId;
  entry.typeName = "Zv_AnimOcx2 Control";
  // Factory the registry calls to make new instances.
  entry.create = [] { return std::make_unique<zvanimocx2::CAnimation>(); };
  return pc::RegisterControl(std::move(entry), zvanimocx2::kTypeLibraryId);
}

KORVAN_EXPORT pc::HResult DllUnregisterServer() {
  return pc::UnregisterControl(zvanimocx2::kClassId, zvanimocx2::kTypeLibraryId);
}

KORVAN_EXPORT pc::HResult DllGetClassObject(const char* classId, pc::IDispatch** object) {
  // Released by Zv_AnimOcx2_Release.
  return pc::MakeClassObject<zvanimocx2::CAnimation>(zvanimocx2::kClassId, classId, object);
}

KORVAN_EXPORT pc::HResult DllCanUnloadNow() {
  // Returns kFalse while any instance is still alive.
  return zvanimocx2::g_animations.load() == 0 ? pc::kOk : pc::kFalse;
}

// Deletes only through the cast, so a pointer to another class deletes nothing; deleting null does
// nothing.
KORVAN_EXPORT void Zv_AnimOcx2_Release(pc::IDispatch* control) { delete AsAnimation(control); }

KORVAN_EXPORT int32_t Zv_AnimOcx2_CreateWindow(pc::IDispatch* control, int32_t parent, int32_t left,
                                               int32_t top, int32_t width, int32_t height) {
  zvanimocx2::CAnimation* animation = AsAnimation(control);
  // Returns 0 for a null or foreign control.
  return animation != nullptr ? animation->MakeWindow(parent, left, top, width, height) : 0;
}

}  // extern "C"
