// Reads arbitrary bytes as a 3DS mesh file into a model builder. No read
// may leave its chunk or the file, and no chunk size may walk backwards.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "animator/graphics/3DSReader.h"
#include "docfile/DocMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quillet::CDocMemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  animator::CModelBuilder builder;
  animator::C3DSReader reader;
  if (reader.Read(stream, builder)) builder.Finish();
  return 0;
}
