/*
 * Binds a control library's entry points by name and builds a component from them: Create gets the
 * object by class id, then optionally its window inside the host window and its event connection.
 * Late-bound calls go to the object by method name. Events come back through the static Deliver,
 * which gets this object as its context and passes the arguments to the stored handler. Create
 * releases any earlier object first, and Release undoes the whole state, so the two can be
 * repeated in any order.
 */
#include "elements/HostedControl.h"

#include <utility>

#include "foundation/forms/DeclaredRoutines.h"
#include "zvac/ZvException.h"

namespace korvan {

namespace pc = platform::component;

namespace {
using GetClassObjectFn = pc::HResult(const char*, pc::IDispatch**);
using CreateWindowFn = int32_t(pc::IDispatch*, int32_t, int32_t, int32_t);
using EventFn = void(void*, int32_t, const pc::Variant*, int32_t);
using ConnectFn = int32_t(pc::IDispatch*, EventFn*, void*);
using ReleaseFn = void(pc::IDispatch*);
}  // namespace

HostedControl::~HostedControl() { Release(); }

bool HostedControl::Create(const ControlLibrary& library, int32_t hostWindow, int32_t width,
                           int32_t height, Handler handler) {
  // Releasing first means a second Create on the same control lets go of the previous object
  // before it overwrites m_object and m_release.
  Release();
  // A library that cannot be opened is reported by the binder itself.
  const bool libraryThere = DeclaredLibrary(library.library) != nullptr;
  auto* getClassObject = DeclaredRoutine<GetClassObjectFn>(library.library, library.getClassObject);
  auto* release = DeclaredRoutine<ReleaseFn>(library.library, library.release);
  pc::IDispatch* object = nullptr;
  if (getClassObject == nullptr || release == nullptr ||
      !pc::Succeeded(getClassObject(library.classId, &object)) || object == nullptr) {
    if (libraryThere) {
      zvac::ZvSendReport(zvac::zvReportError, "hosted control",
                         (std::string("no control of the library ") + library.library).c_str());
    }
    return false;
  }
  m_object = object;
  m_release = release;
  m_handler = std::move(handler);
  m_width = width;
  m_height = height;
  // The window and connect entry points are optional. Without createWindow, m_window stays 0.
  // Without connect, no events reach the handler. Create still returns true in both cases.
  if (auto* create = DeclaredRoutine<CreateWindowFn>(library.library, library.createWindow))
    m_window = create(m_object, hostWindow, width, height);
  if (auto* connect = DeclaredRoutine<ConnectFn>(library.library, library.connect))
    connect(m_object, &HostedControl::Deliver, this);
  return true;
}

void HostedControl::Release() {
  if (m_object != nullptr && m_release != nullptr) m_release(m_object);
  m_object = nullptr;
  m_release = nullptr;
  m_handler = nullptr;
  m_window = 0;
}

pc::HResult HostedControl::Call(std::string_view method, std::vector<Variant> arguments,
                                Variant* result) {
  if (m_object == nullptr) return pc::kFail;
  return m_object->Call(method, std::move(arguments), result);
}

void HostedControl::Deliver(void* context, int32_t eventId, const Variant* arguments,
                            int32_t count) {
  auto* self = static_cast<HostedControl*>(context);
  if (self == nullptr || !self->m_handler) return;
  // A zero or negative count gives an empty vector, so nothing is read from arguments. Otherwise
  // the count values are copied before the handler runs.
  const std::vector<Variant> values(arguments, arguments + (count > 0 ? count : 0));
  self->m_handler(eventId, values);
}

}  // namespace korvan
