// The filter enumerator component: the class aufzahlen, its factory and the
// library's four component routines.
#include <atomic>
#include <new>
#include <vector>

#include "enumerator/FilterList.h"
#include "enumerator/Iaufzahlen.h"
#include "zvac/Export.h"

namespace zvenumerator {
namespace {

namespace pc = platform::component;

// One count for the whole library, built on first use. Live objects, factory references and
// LockServer(true) raise it, and DllCanUnloadNow reads it.
pc::ModuleCount& Module() {
  static pc::ModuleCount count;
  return count;
}

class Aufzahlen final : public Iaufzahlen {
 public:
  // Each object raises the module count when made, and the private destructor lowers it, so the
  // library reports busy while any object lives.
  Aufzahlen() { Module().Up(); }

  pc::HResult QueryInterface(std::string_view id, void** out) override {
    if (out == nullptr) return pc::kPointer;
    // Its own interface id and the base unknown id give the same pointer plus one reference; any
    // other id clears the out pointer.
    if (pc::SameId(id, kInterfaceId) || pc::SameId(id, pc::kIidUnknown)) {
      *out = static_cast<Iaufzahlen*>(this);
      AddRef();
      return pc::kOk;
    }
    *out = nullptr;
    return pc::kNoInterface;
  }
  uint32_t AddRef() override { return ++m_count; }
  // At zero the object deletes itself, which lowers the module count. The result comes from the
  // local, not the freed object.
  uint32_t Release() override {
    const uint32_t left = --m_count;
    if (left == 0) delete this;
    return left;
  }

  pc::HResult Initialize() override { return pc::kOk; }

  pc::HResult EnumerateFilters(int32_t lcategory, int32_t* NumOfFilters) override {
    // The list is cleared first, so after a rejected category GetFilter finds nothing. Categories
    // 0 to 8 are accepted.
    m_list.clear();
    if (lcategory < 0 || lcategory > 8) return pc::kFalse;
    m_list = ListFilters(lcategory);
    // The audio filters are read with GetFilter, without a count.
    if (lcategory == 7) return pc::kFalse;
    // A category without filters gets one default entry, so GetFilter(0) still answers, with an
    // empty name.
    if (m_list.empty()) {
      m_list.push_back({});
      return pc::kFalse;
    }
    if (NumOfFilters == nullptr) return pc::kPointer;
    *NumOfFilters = static_cast<int32_t>(m_list.size());
    return pc::kOk;
  }

  // The out pointer is cleared before the range check, so every failure leaves it null. The index
  // must lie within the list from the last EnumerateFilters. The caller frees the returned text
  // with pc::FreeWideText.
  pc::HResult GetFilter(int32_t index, char16_t** bstrFilterName) override {
    if (bstrFilterName == nullptr) return pc::kPointer;
    *bstrFilterName = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= m_list.size()) return pc::kInvalidArg;
    *bstrFilterName = pc::AllocWideText(pc::Utf8ToWide(m_list[index].name));
    return *bstrFilterName != nullptr ? pc::kOk : pc::kOutOfMemory;
  }

  pc::HResult Unload() override { return pc::kOk; }

 private:
  // Private, so only Release can destroy an object.
  ~Aufzahlen() override { Module().Down(); }

  std::atomic<uint32_t> m_count{1};
  std::vector<FilterEntry> m_list;
};

class Factory final : public pc::IClassFactory {
 public:
  pc::HResult QueryInterface(std::string_view id, void** out) override {
    if (out == nullptr) return pc::kPointer;
    if (pc::SameId(id, pc::kIidClassFactory) || pc::SameId(id, pc::kIidUnknown)) {
      *out = static_cast<pc::IClassFactory*>(this);
      AddRef();
      return pc::kOk;
    }
    *out = nullptr;
    return pc::kNoInterface;
  }
  // The one factory lives as long as the library; its count only keeps the
  // module busy.
  uint32_t AddRef() override {
    Module().Up();
    return 2;
  }
  uint32_t Release() override {
    Module().Down();
    return 1;
  }

  // The query adds a second reference. Releasing the creation reference then frees the object when
  // the query failed (1 to 0), or leaves it owned by the caller (2 to 1).
  pc::HResult CreateInstance(pc::IUnknownObject* outer, std::string_view id, void** out) override {
    if (out == nullptr) return pc::kPointer;
    *out = nullptr;
    if (outer != nullptr) return pc::kNoAggregation;
    auto* object = new (std::nothrow) Aufzahlen;
    if (object == nullptr) return pc::kOutOfMemory;
    const pc::HResult r = object->QueryInterface(id, out);
    object->Release();  // the interface asked for holds it, or it goes
    return r;
  }
  // Each lock and unlock moves the same module count as live objects.
  pc::HResult LockServer(bool lock) override {
    lock ? Module().Up() : Module().Down();
    return pc::kOk;
  }
};

// One factory for the library's life, made on first use.
Factory& TheFactory() {
  static Factory factory;
  return factory;
}

}  // namespace
}  // namespace zvenumerator

namespace pc = platform::component;

extern "C" {

KORVAN_EXPORT pc::HResult DllGetClassObject(const char* classId, const char* interfaceId,
                                            void** out) {
  if (out == nullptr) return pc::kPointer;
  *out = nullptr;
  // Only this library's class id has a factory here.
  if (classId == nullptr || !pc::SameId(classId, zvenumerator::kClassId))
    return pc::kClassNotAvailable;
  // A null interface id is passed on as an empty string rather than a null pointer.
  return zvenumerator::TheFactory().QueryInterface(interfaceId != nullptr ? interfaceId : "", out);
}

KORVAN_EXPORT pc::HResult DllCanUnloadNow() {
  // The answer follows the module count that objects, factory references and LockServer move.
  return zvenumerator::Module().Idle() ? pc::kOk : pc::kFalse;
}

// The class entry is written first, and its failure returns before the type library is tried.
// InprocServer32 holds the path of the file that contains this routine.
KORVAN_EXPORT pc::HResult DllRegisterServer() {
  pc::ClassRegistry& registry = pc::ClassRegistry::Instance();
  pc::ClassEntry entry;
  entry.classId = zvenumerator::kClassId;
  entry.progId = zvenumerator::kProgId;
  entry.typeName = "aufzahlen Class";
  entry.values = {{"VersionIndependentProgID", zvenumerator::kPlainProgId},
                  {"CurVer", zvenumerator::kProgId},
                  {"InprocServer32", pc::ModulePathOf(reinterpret_cast<void*>(&DllRegisterServer))},
                  {"ThreadingModel", "Apartment"},
                  {"TypeLib", zvenumerator::kLibraryId}};
  if (!pc::Succeeded(registry.Register(std::move(entry)))) return pc::kSelfRegClass;
  if (!pc::Succeeded(registry.RegisterTypeLibrary(zvenumerator::kLibraryId, "1.0")))
    return pc::kSelfRegTypeLib;
  return pc::kOk;
}

KORVAN_EXPORT pc::HResult DllUnregisterServer() {
  pc::ClassRegistry& registry = pc::ClassRegistry::Instance();
  // The same order as registration: the class entry, then the type library.
  if (!pc::Succeeded(registry.Unregister(zvenumerator::kClassId))) return pc::kSelfRegClass;
  if (!pc::Succeeded(registry.UnregisterTypeLibrary(zvenumerator::kLibraryId, "1.0")))
    return pc::kSelfRegTypeLib;
  return pc::kOk;
}

}  // extern "C"
