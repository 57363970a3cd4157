// The video export's outside parts, bound by name from the folder of the
// program's libraries: the media encoder's routines and the filter
// enumerator's class object.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ZvMediaEncoder/ZvMediaEncoder.h"
#include "component/Counted.h"
#include "enumerator/Iaufzahlen.h"
#include "screens/video/zv_VideoExport.h"
#include "zvac/ZvLibrary.h"

namespace korvan {

namespace {

namespace pc = platform::component;

constexpr const char* kEnumeratorLibrary = "libZv_Enumerator.so";
constexpr int32_t kTextSize = 512;

std::string InLibraryFolder(const std::string& path, const char* file) {
  // An empty path means the named file in the program's library folder; any other path is used
  // exactly as given.
  return path.empty() ? zvac::BoundLibrary::LibraryFolder() + file : path;
}

// One binder per library file, kept open for the rest of the process: the
// media libraries they load keep what their start-up allocated.
zvac::BoundLibrary& KeptLibrary(const std::string& path) {
  // The vector is never deleted, so binders and their libraries outlive static destruction at
  // exit. Lookup compares path strings exactly, so two spellings of one file give two binders.
  static auto* libraries = new std::vector<std::unique_ptr<zvac::BoundLibrary>>;
  for (const auto& library : *libraries)
    if (library->Path() == path) return *library;
  libraries->push_back(std::make_unique<zvac::BoundLibrary>(path));
  return *libraries->back();
}

// Each method fetches its routine from the kept library through its BoundRoutine. A missing
// routine gives a neutral result: 0, false, empty text or untouched outputs.
class BoundMediaEncoder final : public IMediaEncoder {
 public:
  explicit BoundMediaEncoder(const std::string& path) : m_library(KeptLibrary(path)) {}

  int32_t EncLoadProfiles() override {
    auto* fn = m_load.Get(m_library);
    return fn != nullptr ? fn() : 0;
  }
  int32_t EncProfileCount() override {
    auto* fn = m_count.Get(m_library);
    return fn != nullptr ? fn() : 0;
  }
  bool EncGetProfile(int32_t index, std::string& name, std::string& type,
                     std::string& third) override {
    auto* fn = m_get.Get(m_library);
    if (fn == nullptr) return false;
    // The buffers start zeroed and get kTextSize bytes each. The outputs are written only when the
    // routine returns 1.
    std::array<char, kTextSize> n{}, t{}, x{};
    if (fn(index, n.data(), kTextSize, t.data(), kTextSize, x.data(), kTextSize) != 1) return false;
    name = n.data();
    type = t.data();
    third = x.data();
    return true;
  }
  std::string EncProfileDescription(const std::string& name) override {
    auto* fn = m_describe.Get(m_library);
    std::array<char, kTextSize> text{};
    if (fn == nullptr || fn(name.c_str(), text.data(), kTextSize) != 1) return {};
    return text.data();
  }
  bool EncStart() override {
    auto* fn = m_start.Get(m_library);
    return fn != nullptr && fn() == 1;
  }
  bool EncPrepare(const std::string& input, const std::string& output,
                  const std::string& profile) override {
    auto* fn = m_prepare.Get(m_library);
    return fn != nullptr && fn(input.c_str(), output.c_str(), profile.c_str()) == 1;
  }
  void EncGetStatistics(int32_t& third, int32_t& sixth, int32_t& tenth) override {
    auto* fn = m_statistics.Get(m_library);
    std::array<int32_t, 12> values{};
    // Asks for up to 12 values. Fewer than 10 leaves all three outputs unchanged; indices 2, 5 and
    // 9 are the third, sixth and tenth values.
    if (fn == nullptr || fn(values.data(), 12) < 10) return;
    third = values[2];
    sixth = values[5];
    tenth = values[9];
  }

 private:
  // A reference into KeptLibrary's vector. It stays valid because the binders are never freed and
  // unique_ptr keeps each address fixed as the vector grows.
  zvac::BoundLibrary& m_library;
  zvac::BoundRoutine<decltype(::EncLoadProfiles)> m_load{"EncLoadProfiles"};
  zvac::BoundRoutine<decltype(::EncProfileCount)> m_count{"EncProfileCount"};
  zvac::BoundRoutine<decltype(::EncGetProfile)> m_get{"EncGetProfile"};
  zvac::BoundRoutine<decltype(::EncProfileDescription)> m_describe{"EncProfileDescription"};
  zvac::BoundRoutine<decltype(::EncStart)> m_start{"EncStart"};
  zvac::BoundRoutine<decltype(::EncPrepare)> m_prepare{"EncPrepare"};
  zvac::BoundRoutine<decltype(::EncGetStatistics)> m_statistics{"EncGetStatistics"};
};

using GetClassObjectFn = pc::HResult(const char* classId, const char* interfaceId, void** out);

}  // namespace

std::unique_ptr<IMediaEncoder> ProgramMediaEncoder(const std::string& libraryPath) {
  return std::make_unique<BoundMediaEncoder>(InLibraryFolder(libraryPath, kZvMediaEncoderLibrary));
}

std::vector<std::string> EnumeratedFilters(int32_t category, const std::string& libraryPath) {
  zvac::BoundLibrary& library = KeptLibrary(InLibraryFolder(libraryPath, kEnumeratorLibrary));
  // Reaches the enumerator in three steps: the exported class-object routine, then the class
  // factory, then the instance.
  auto* getClassObject = reinterpret_cast<GetClassObjectFn*>(library.Lookup("DllGetClassObject"));
  if (getClassObject == nullptr) return {};
  void* out = nullptr;
  if (getClassObject(zvenumerator::kClassId, pc::kIidClassFactory, &out) != pc::kOk ||
      out == nullptr)
    return {};
  auto* factory = static_cast<pc::IClassFactory*>(out);
  // Cleared so that a failed CreateInstance cannot leave the factory pointer in out.
  out = nullptr;
  const pc::HResult made = factory->CreateInstance(nullptr, zvenumerator::kInterfaceId, &out);
  // The factory is released right after creation, whether or not creation succeeded.
  factory->Release();
  if (made != pc::kOk || out == nullptr) return {};
  auto* enumerator = static_cast<zvenumerator::Iaufzahlen*>(out);
  std::vector<std::string> names;
  int32_t count = 0;
  if (enumerator->Initialize() == pc::kOk &&
      enumerator->EnumerateFilters(category, &count) == pc::kOk) {
    for (int32_t index = 0; index < count; ++index) {
      char16_t* name = nullptr;
      // Failed or null entries are skipped; FreeWideText is called for every index, even when name
      // is still null.
      if (enumerator->GetFilter(index, &name) == pc::kOk && name != nullptr)
        names.push_back(pc::WideToUtf8(name));
      pc::FreeWideText(name);
    }
  }
  // Unload and Release run even when Initialize or EnumerateFilters failed, and the list is then
  // empty.
  enumerator->Unload();
  enumerator->Release();
  return names;
}

}  // namespace korvan
