/*
 * Binds the tools library's sample routines ADecompress and APitchWaveFile by name and forwards
 * calls to them. Paths arrive as UTF-8 and are converted to CP1252 before being passed as C
 * strings. A routine that cannot be bound fails the call with -1 for ADecompress and 1 for
 * APitchWaveFile. ZvToolSampleTools hands out one shared instance.
 */
#include "foundation/forms/Cp1252.h"
#include "media/CatalogueNeighbours.h"
#include "zvac/ZvLibrary.h"

namespace korvan {

namespace {

class BoundSampleTools : public ISampleTools {
 public:
  explicit BoundSampleTools(std::string path) : m_library(std::move(path)) {}

  int32_t ADecompress(const std::string& blockFile, int32_t offset1, int32_t size1, int32_t offset2,
                      int32_t size2, int32_t byteCount, const std::string& target) override {
    auto* fn = m_decompress.Get(m_library);
    if (fn == nullptr) {
      return -1;
    }
    // The converted strings are held in locals so their c_str pointers stay valid until the
    // routine returns.
    const std::string block = Utf8ToCp1252(blockFile);
    const std::string out = Utf8ToCp1252(target);
    return fn(block.c_str(), offset1, size1, offset2, size2, byteCount, out.c_str());
  }

  int32_t APitchWaveFile(const std::string& source, const std::string& target,
                         float factor) override {
    auto* fn = m_pitch.Get(m_library);
    if (fn == nullptr) {
      return 1;
    }
    const std::string in = Utf8ToCp1252(source);
    const std::string out = Utf8ToCp1252(target);
    return fn(in.c_str(), out.c_str(), factor);
  }

 private:
  using Decompress = int32_t(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*);
  using Pitch = int32_t(const char*, const char*, float);
  zvac::BoundLibrary m_library;
  zvac::BoundRoutine<Decompress> m_decompress{"ADecompress"};
  zvac::BoundRoutine<Pitch> m_pitch{"APitchWaveFile"};
};

}  // namespace

ISampleTools& ZvToolSampleTools() {
  // The instance is built on the first call, and the library is bound lazily through Get.
  static BoundSampleTools tools(zvac::BoundLibrary::LibraryFolder() + "libZv_Tool.so");
  return tools;
}

}  // namespace korvan
