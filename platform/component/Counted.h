// Counted interfaces of the component layer: objects that a host holds
// through interfaces asked for by interface id, alive while a count of
// holders is above 0; class factories; and creating a registered class from
// the library named in its registration (loaded by absolute path only).
//
// A component library exports, as C routines:
//   HResult DllGetClassObject(const char* classId, const char* interfaceId, void** out);
//   HResult DllCanUnloadNow();
//   HResult DllRegisterServer();
//   HResult DllUnregisterServer();
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "component/Component.h"

namespace platform::component {

inline constexpr HResult kNoInterface = static_cast<HResult>(0x80004002u);
inline constexpr HResult kPointer = static_cast<HResult>(0x80004003u);
inline constexpr HResult kOutOfMemory = static_cast<HResult>(0x8007000Eu);
inline constexpr HResult kInvalidArg = static_cast<HResult>(0x80070057u);
inline constexpr HResult kNoAggregation = static_cast<HResult>(0x80040110u);

inline constexpr const char* kIidUnknown = "{00000000-0000-0000-C000-000000000046}";
inline constexpr const char* kIidClassFactory = "{00000001-0000-0000-C000-000000000046}";

class IUnknownObject {
 public:
  // The interface of that id, counted once more; kNoInterface otherwise.
  virtual HResult QueryInterface(std::string_view interfaceId, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  // The object goes when the count reaches 0.
  virtual uint32_t Release() = 0;

 protected:
  virtual ~IUnknownObject() = default;
};

class IClassFactory : public IUnknownObject {
 public:
  virtual HResult CreateInstance(IUnknownObject* outer, std::string_view interfaceId,
                                 void** out) = 0;
  virtual HResult LockServer(bool lock) = 0;
};

// What a component library counts for DllCanUnloadNow: its living objects
// and the locks on its factories.
class ModuleCount {
 public:
  void Up() { m_count.fetch_add(1); }
  void Down() { m_count.fetch_sub(1); }
  bool Idle() const { return m_count.load() == 0; }

 private:
  std::atomic<int32_t> m_count{0};
};

// Wide texts handed to a caller, who frees them with FreeWideText. The length
// is kept before the characters; the text ends with a 0.
char16_t* AllocWideText(std::u16string_view text);
void FreeWideText(char16_t* text);
size_t WideTextLength(const char16_t* text);
std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);

// The interface of a registered class (by class id or ProgID), made by the
// factory of the library its "InprocServer32" value names, an absolute path.
// kClassNotAvailable when the class or its library is unknown or cannot be
// loaded; otherwise the factory's answer.
HResult CreateInProcess(std::string_view classIdOrProgId, std::string_view interfaceId, void** out);

// The file of the library holding `address`; empty when unknown.
std::string ModulePathOf(const void* address);

}  // namespace platform::component
