// The wave packer library's routines behind IWavePacker: bound by name at
// their first call from the library file beside the program's libraries.
// Texts cross as Windows-1252 and come back as UTF-8; a missing library or
// routine makes that call fail.
#include "foundation/forms/Cp1252.h"
#include "media/mix/zv_Mix.h"
#include "zvac/ZvLibrary.h"

#include <memory>
#include <vector>

namespace korvan {

namespace {

// Each routine is bound from the library on its first use through its BoundRoutine member. A
// routine that cannot be bound makes its call answer false or do nothing, and a nonzero return
// from the library means success.
class BoundWavePacker final : public IWavePacker {
 public:
  explicit BoundWavePacker(std::string path) : m_library(std::move(path)) {}

  bool OpenMixFile(const std::string& path) override { return Call(m_open, Utf8ToCp1252(path)); }
  void WriteWaveList() override {
    if (auto* fn = m_writeList.Get(m_library)) fn();
  }
  bool WriteNextWave(const std::string& name, const std::string& path) override {
    auto* fn = m_writeWave.Get(m_library);
    if (fn == nullptr) return false;
    const std::string flatName = Utf8ToCp1252(name);
    const std::string flatPath = Utf8ToCp1252(path);
    // The converted texts are held in locals so their pointers stay valid for the call.
    return fn(flatName.c_str(), flatPath.c_str()) != 0;
  }
  void CloseMixFile() override {
    if (auto* fn = m_close.Get(m_library)) fn();
  }
  bool SetDefaultDestination(const std::string& folder) override {
    return Call(m_destination, Utf8ToCp1252(folder));
  }
  bool ReadWaveList() override {
    auto* fn = m_readList.Get(m_library);
    return fn != nullptr && fn() != 0;
  }
  bool CreateNextWaveFile(std::string& name, std::string& path, std::string& result) override {
    auto* fn = m_next.Get(m_library);
    if (fn == nullptr) return false;
    // Each buffer is zero-filled and passed with its size, so one the library leaves unwritten
    // still reads as an empty string.
    std::vector<char> flatName(kTextRoom, '\0');
    std::vector<char> flatPath(kTextRoom, '\0');
    std::vector<char> output(kTextRoom, '\0');
    const bool ok =
        fn(flatName.data(), flatPath.data(), output.data(), kTextRoom, kTextRoom, kTextRoom) != 0;
    // On failure, name, path and result keep what the caller passed in.
    if (!ok) return false;
    name = Cp1252ToUtf8(flatName.data());
    path = Cp1252ToUtf8(flatPath.data());
    result = Cp1252ToUtf8(output.data());
    return true;
  }

 private:
  // Room for a stored name or path and its terminator.
  static constexpr int32_t kTextRoom = 4096;
  using Text = int32_t(const char*);
  using None = int32_t();
  using Next = int32_t(char*, char*, char*, int32_t, int32_t, int32_t);

  // Shared by the routines that take one text: false when the routine is missing or answers 0.
  bool Call(zvac::BoundRoutine<Text>& routine, const std::string& flat) {
    auto* fn = routine.Get(m_library);
    return fn != nullptr && fn(flat.c_str()) != 0;
  }

  zvac::BoundLibrary m_library;
  zvac::BoundRoutine<Text> m_open{"fnOpenMixFile"};
  zvac::BoundRoutine<None> m_close{"fnCloseMixFile"};
  zvac::BoundRoutine<None> m_writeList{"fnWriteWaveList"};
  zvac::BoundRoutine<int32_t(const char*, const char*)> m_writeWave{"fnWriteNextWave"};
  zvac::BoundRoutine<Text> m_destination{"fnSetDefaultDestination"};
  zvac::BoundRoutine<None> m_readList{"fnReadWaveList"};
  zvac::BoundRoutine<Next> m_next{"fnCreateNextWaveFile"};
};

}  // namespace

std::unique_ptr<IWavePacker> BindWavePacker(std::string libraryPath) {
  return std::make_unique<BoundWavePacker>(std::move(libraryPath));
}

IWavePacker& OstrelWavePacker() {
  static const std::unique_ptr<IWavePacker> packer =
      BindWavePacker(zvac::BoundLibrary::LibraryFolder() + "libOstrel.so");
  return *packer;
}

}  // namespace korvan
