// The component layer: late-bound objects that a host drives by method name
// or id with variant arguments, events delivered by callback, and a
// process-wide registry of creatable classes by class id and ProgID.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::component {

// Result codes.
using HResult = int32_t;
inline constexpr HResult kOk = 0;
inline constexpr HResult kFalse = 1;
inline constexpr HResult kNotImplemented = static_cast<HResult>(0x80004001u);
inline constexpr HResult kFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult kUnknownName = static_cast<HResult>(0x80020006u);
inline constexpr HResult kMemberNotFound = static_cast<HResult>(0x80020003u);
inline constexpr HResult kBadParamCount = static_cast<HResult>(0x8002000Eu);
inline constexpr HResult kTypeMismatch = static_cast<HResult>(0x80020005u);
inline constexpr HResult kClassNotAvailable = static_cast<HResult>(0x80040111u);
inline constexpr HResult kSelfRegTypeLib = static_cast<HResult>(0x80040200u);
inline constexpr HResult kSelfRegClass = static_cast<HResult>(0x80040201u);
inline constexpr bool Succeeded(HResult r) { return r >= 0; }

// Class, interface and ProgIDs compare without regard to letter case.
bool SameId(std::string_view a, std::string_view b);

// 16-bit booleans as hosts see them: true is -1.
inline constexpr int16_t kVariantTrue = -1;
inline constexpr int16_t kVariantFalse = 0;

enum class VarType { Empty, I2, I4, R4, R8, Bool, Text, I4Ref };

// One argument or result. Text is UTF-8; an I4 by reference points at the
// caller's integer, which a method may store into.
class Variant {
 public:
  Variant() = default;
  static Variant I2(int16_t v) { return Variant(VarType::I2, v); }
  static Variant I4(int32_t v) { return Variant(VarType::I4, v); }
  static Variant R4(float v) { return Variant(VarType::R4, v); }
  static Variant R8(double v) { return Variant(VarType::R8, v); }
  static Variant Bool(bool v) { return Variant(VarType::Bool, v ? kVariantTrue : kVariantFalse); }
  static Variant Text(std::string v) { return Variant(VarType::Text, std::move(v)); }
  static Variant I4Ref(int32_t* v) { return Variant(VarType::I4Ref, v); }

  VarType Type() const { return m_type; }
  // Conversions as a host's late binding does them; false when the value
  // cannot be had as that type (text that is no number, a null reference).
  bool ToI4(int32_t& out) const;
  bool ToR8(double& out) const;
  bool ToText(std::string& out) const;
  int32_t* Ref() const;

  int32_t AsI4() const;
  double AsR8() const;
  std::string AsText() const;

  friend bool operator==(const Variant& a, const Variant& b) {
    return a.m_type == b.m_type && a.m_value == b.m_value;
  }

 private:
  using Value =
      std::variant<std::monostate, int16_t, int32_t, float, double, std::string, int32_t*>;
  Variant(VarType type, Value value) : m_type(type), m_value(std::move(value)) {}
  VarType m_type = VarType::Empty;
  Value m_value;
};

// One method of a dispatch interface.
struct MethodInfo {
  int32_t id;
  std::string name;
  std::vector<VarType> arguments;
  VarType result;  // Empty: no result
};

// Late binding: names to ids (case-insensitive), then calls by id.
class IDispatch {
 public:
  virtual ~IDispatch() = default;
  virtual const std::vector<MethodInfo>& Methods() const = 0;
  // Arguments in declaration order, converted to the declared types first.
  virtual HResult Invoke(int32_t id, std::vector<Variant>& arguments, Variant* result) = 0;

  HResult GetIdOfName(std::string_view name, int32_t& id) const;
  const MethodInfo* FindMethod(int32_t id) const;
  // By name: GetIdOfName, then Invoke.
  HResult Call(std::string_view name, std::vector<Variant> arguments, Variant* result = nullptr);
};

// Events: the object raises an event id with its arguments; whoever
// connected gets them.
class EventSource {
 public:
  using Handler = std::function<void(int32_t id, const std::vector<Variant>& arguments)>;
  // Returns a cookie for Disconnect (never 0).
  int32_t Connect(Handler handler);
  void Disconnect(int32_t cookie);
  void Raise(int32_t id, const std::vector<Variant>& arguments) const;

 private:
  std::map<int32_t, Handler> m_handlers;
  int32_t m_next = 1;
};

// A creatable class.
struct ClassEntry {
  std::string classId;  // "{XXXXXXXX-...}"
  std::string progId;
  std::string typeName;
  // Further registration values ("InprocServer32": the library's absolute
  // path; "VersionIndependentProgID": a ProgID found as well).
  std::map<std::string, std::string> values;
  std::function<std::unique_ptr<IDispatch>()> create;
};

// The process-wide class registry; a store can refuse (a fake in tests).
class ClassRegistry {
 public:
  static ClassRegistry& Instance();
  HResult Register(ClassEntry entry);
  HResult Unregister(const std::string& classId);
  HResult RegisterTypeLibrary(const std::string& libraryId, const std::string& version);
  HResult UnregisterTypeLibrary(const std::string& libraryId, const std::string& version);
  bool HasTypeLibrary(const std::string& libraryId) const;
  const ClassEntry* FindByClassId(std::string_view classId) const;
  const ClassEntry* FindByProgId(std::string_view progId) const;
  // Creates by class id or ProgID; null when unknown.
  std::unique_ptr<IDispatch> Create(std::string_view classIdOrProgId) const;
  // Failure injection: when set, registering or unregistering a class or a
  // type library returns kFail.
  void SetRefuseClasses(bool refuse) { m_refuseClasses = refuse; }
  void SetRefuseTypeLibraries(bool refuse) { m_refuseTypeLibraries = refuse; }
  void Clear();

 private:
  std::map<std::string, ClassEntry> m_classes;
  std::map<std::string, std::string> m_typeLibraries;
  bool m_refuseClasses = false, m_refuseTypeLibraries = false;
};

// What a control library's registration entries do for its one class: the
// type library (version 1.0), then the class (kSelfRegTypeLib or
// kSelfRegClass when refused); and both taken out again.
HResult RegisterControl(ClassEntry entry, const std::string& typeLibraryId);
HResult UnregisterControl(const std::string& classId, const std::string& typeLibraryId);

// A control library's class object: a new T when `wanted` is the class's id
// (the caller releases it through the library), kClassNotAvailable otherwise.
template <class T>
HResult MakeClassObject(const char* classId, const char* wanted, IDispatch** object) {
  if (object == nullptr) return kFail;
  *object = nullptr;
  if (wanted == nullptr || !SameId(wanted, classId)) return kClassNotAvailable;
  *object = new T();
  return kOk;
}

// Host buffers by small handle: a host that can pass only 32-bit integers
// registers a buffer and its capacity and passes the handle.
class BufferTable {
 public:
  static BufferTable& Instance();
  int32_t Register(void* buffer, int64_t capacityBytes);
  void Unregister(int32_t handle);
  // The buffer when `bytes` fit in it; null otherwise.
  void* Lookup(int32_t handle, int64_t bytes) const;

 private:
  std::map<int32_t, std::pair<void*, int64_t>> m_buffers;
  int32_t m_next = 1;
};

}  // namespace platform::component
