/*
 * Implements the component layer: conversions between Variant types, late binding from a method
 * name to an id and then a call, event fan-out to connected handlers, and two process-wide tables.
 * The class registry keeps class entries and type library versions, and it can be set to refuse
 * changes. The buffer table maps small integer handles to host buffers with their capacity.
 * Lookups of class ids, ProgIDs and method names all go through SameId.
 */
#include "component/Component.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform::component {

// Only ASCII 'A' to 'Z' are folded to lower case; other bytes, including UTF-8 sequences, must
// match exactly. Different lengths fail at once.
bool SameId(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

namespace {

bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "12" is accepted, "12 " and "12abc" are not, because end must
  // reach the terminator. "inf" and "nan" parse, but isfinite rejects them; an out-of-range value
  // such as "1e999" sets ERANGE.
  if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

bool Variant::ToR8(double& out) const {
  switch (m_type) {
    case VarType::I2:
      out = std::get<int16_t>(m_value);
      return true;
    case VarType::Bool:
      // A Bool is stored as a 16-bit value, so true converts to -1.0 and false to 0.0.
      out = std::get<int16_t>(m_value);
      return true;
    case VarType::I4:
      out = std::get<int32_t>(m_value);
      return true;
    case VarType::R4:
      out = std::get<float>(m_value);
      return true;
    case VarType::R8:
      out = std::get<double>(m_value);
      return true;
    case VarType::Text:
      return ParseNumber(std::get<std::string>(m_value), out);
    case VarType::I4Ref: {
      const int32_t* p = std::get<int32_t*>(m_value);
      if (!p) return false;
      out = *p;
      return true;
    }
    case VarType::Empty:
      out = 0;
      return true;
  }
  // Reached only for a value outside the enumeration.
  return false;
}

bool Variant::ToI4(int32_t& out) const {
  double v = 0;
  if (!ToR8(v)) return false;
  // Banker's rounding, as late binding converts reals to integers.
  const double r = std::nearbyint(v);
  // The range is checked after rounding: 2147483647.4 rounds to 2147483647 and passes, while
  // 2147483648.0 fails. With the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
  if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(r);
  return true;
}

bool Variant::ToText(std::string& out) const {
  switch (m_type) {
    case VarType::Text:
      out = std::get<std::string>(m_value);
      return true;
    case VarType::Empty:
      out.clear();
      return true;
    case VarType::R4:
    case VarType::R8: {
      double v = 0;
      // The result of ToR8 is not needed here, since ToR8 always succeeds for R4 and R8. %.15g
      // gives "0.1" for 0.1 and "1e+20" for 1e20.
      ToR8(v);
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.15g", v);
      out = buffer;
      return true;
    }
    default: {
      // I2, I4, Bool and I4Ref take this path, so true becomes "-1", and a null reference makes
      // ToText fail.
      int32_t v = 0;
      if (!ToI4(v)) return false;
      out = std::to_string(v);
      return true;
    }
  }
}

int32_t* Variant::Ref() const {
  return m_type == VarType::I4Ref ? std::get<int32_t*>(m_value) : nullptr;
}

// On failure these return 0 or empty text, which looks the same as a real zero or empty value;
// callers that need to tell the two apart use the To methods.
int32_t Variant::AsI4() const {
  int32_t v = 0;
  return ToI4(v) ? v : 0;
}

double Variant::AsR8() const {
  double v = 0;
  return ToR8(v) ? v : 0;
}

std::string Variant::AsText() const {
  std::string v;
  return ToText(v) ? v : std::string();
}

HResult IDispatch::GetIdOfName(std::string_view name, int32_t& id) const {
  // A linear search in the order Methods lists them; the first method whose name matches without
  // regard to case wins.
  for (const MethodInfo& m : Methods())
    if (SameId(m.name, name)) {
      id = m.id;
      return kOk;
    }
  return kUnknownName;
}

const MethodInfo* IDispatch::FindMethod(int32_t id) const {
  for (const MethodInfo& m : Methods())
    if (m.id == id) return &m;
  return nullptr;
}

HResult IDispatch::Call(std::string_view name, std::vector<Variant> arguments, Variant* result) {
  int32_t id = 0;
  const HResult r = GetIdOfName(name, id);
  // Arguments are taken by value, so Invoke can convert them in place without touching the
  // caller's copies. An unknown name returns kUnknownName, and nothing is invoked.
  return Succeeded(r) ? Invoke(id, arguments, result) : r;
}

int32_t EventSource::Connect(Handler handler) {
  // Cookies count up from 1, so each connection gets a new one and 0 is never handed out.
  const int32_t cookie = m_next++;
  m_handlers[cookie] = std::move(handler);
  return cookie;
}

void EventSource::Disconnect(int32_t cookie) { m_handlers.erase(cookie); }

void EventSource::Raise(int32_t id, const std::vector<Variant>& arguments) const {
  // A handler may disconnect itself: walk a copy.
  const auto handlers = m_handlers;
  // Handlers run in cookie order, which is the order they connected. Because the walk is over a
  // copy, a handler connected during Raise first hears the next event, and one disconnected by an
  // earlier handler still hears this one.
  for (const auto& [cookie, handler] : handlers)
    if (handler) handler(id, arguments);
}

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry registry;
  return registry;
}

HResult ClassRegistry::Register(ClassEntry entry) {
  // The entry is stored under its class id exactly as written; registering the same id again
  // replaces the earlier entry.
  if (m_refuseClasses || entry.classId.empty()) return kFail;
  std::string key = entry.classId;
  m_classes[key] = std::move(entry);
  return kOk;
}

HResult ClassRegistry::Unregister(const std::string& classId) {
  if (m_refuseClasses) return kFail;
  // Removing an id that is not present still succeeds.
  m_classes.erase(classId);
  return kOk;
}

HResult ClassRegistry::RegisterTypeLibrary(const std::string& libraryId,
                                           const std::string& version) {
  if (m_refuseTypeLibraries) return kFail;
  m_typeLibraries[libraryId] = version;
  return kOk;
}

HResult ClassRegistry::UnregisterTypeLibrary(const std::string& libraryId,
                                             const std::string& version) {
  if (m_refuseTypeLibraries) return kFail;
  const auto it = m_typeLibraries.find(libraryId);
  // The library is removed only when the version matches; otherwise nothing changes and the call
  // still succeeds.
  if (it != m_typeLibraries.end() && it->second == version) m_typeLibraries.erase(it);
  return kOk;
}

bool ClassRegistry::HasTypeLibrary(const std::string& libraryId) const {
  return m_typeLibraries.count(libraryId) != 0;
}

const ClassEntry* ClassRegistry::FindByClassId(std::string_view classId) const {
  for (const auto& [key, entry] : m_classes)
    if (SameId(key, classId)) return &entry;
  return nullptr;
}

const ClassEntry* ClassRegistry::FindByProgId(std::string_view progId) const {
  // Every entry's own ProgID is tried first. Only when none matches does the second pass look at
  // version-independent ProgIDs, so an exact ProgID always wins.
  for (const auto& [key, entry] : m_classes)
    if (!entry.progId.empty() && SameId(entry.progId, progId)) return &entry;
  // Then the ProgID without its version.
  for (const auto& [key, entry] : m_classes) {
    const auto plain = entry.values.find("VersionIndependentProgID");
    if (plain != entry.values.end() && !plain->second.empty() && SameId(plain->second, progId))
      return &entry;
  }
  return nullptr;
}

std::unique_ptr<IDispatch> ClassRegistry::Create(std::string_view classIdOrProgId) const {
  const ClassEntry* entry = FindByClassId(classIdOrProgId);
  if (!entry) entry = FindByProgId(classIdOrProgId);
  // A class id is tried before a ProgID. An entry that has no create function yields null, just as
  // an unknown name does.
  return entry && entry->create ? entry->create() : nullptr;
}

void ClassRegistry::Clear() {
  m_classes.clear();
  m_typeLibraries.clear();
  // The refuse flags are reset too, so a cleared registry accepts changes again.
  m_refuseClasses = m_refuseTypeLibraries = false;
}

BufferTable& BufferTable::Instance() {
  static BufferTable table;
  return table;
}

int32_t BufferTable::Register(void* buffer, int64_t capacityBytes) {
  // Handle 0 means failure, since real handles start at 1. Once m_next reaches the int32_t
  // maximum, no further buffer can be registered.
  if (!buffer || capacityBytes < 0 || m_next == std::numeric_limits<int32_t>::max()) return 0;
  const int32_t handle = m_next++;
  m_buffers[handle] = {buffer, capacityBytes};
  return handle;
}

void BufferTable::Unregister(int32_t handle) { m_buffers.erase(handle); }

void* BufferTable::Lookup(int32_t handle, int64_t bytes) const {
  const auto it = m_buffers.find(handle);
  // A request for up to the registered capacity succeeds: with 64 bytes registered, 64 is found
  // and 65 returns null. A negative size or an unknown handle also returns null.
  if (it == m_buffers.end() || bytes < 0 || bytes > it->second.second) return nullptr;
  return it->second.first;
}

HResult RegisterControl(ClassEntry entry, const std::string& typeLibraryId) {
  ClassRegistry& registry = ClassRegistry::Instance();
  // The type library is registered before the class. Each refusal maps to its own
  // self-registration code.
  if (!Succeeded(registry.RegisterTypeLibrary(typeLibraryId, "1.0"))) return kSelfRegTypeLib;
  if (!Succeeded(registry.Register(std::move(entry)))) return kSelfRegClass;
  return kOk;
}

HResult UnregisterControl(const std::string& classId, const std::string& typeLibraryId) {
  ClassRegistry& registry = ClassRegistry::Instance();
  // Both removals are attempted even if the first is refused; the result is kOk only when both
  // succeed.
  const HResult a = registry.Unregister(classId);
  const HResult b = registry.UnregisterTypeLibrary(typeLibraryId, "1.0");
  return Succeeded(a) && Succeeded(b) ? kOk : kFail;
}

}  // namespace platform::component
