// Reads arbitrary bytes as a 3DS mesh file into a mesh and finishes it for
// drawing. No read may leave its chunk or the file, no chunk size may walk
// backwards, and Finish may read nothing outside the mesh's arrays.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "animator/graphics/3DSReader.h"
#include "animator/graphics/AnimMesh.h"
#include "docfile/DocMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quillet::CDocMemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  animator::CAnimMesh mesh;
  animator::C3DSReader reader;
  if (reader.Read(stream, mesh)) {
    mesh.Finish();
    // Where the keyframes put each object, also at odd times.
    for (float t : {0.0f, 7.5f, -3.0f, 1e30f})
      for (const auto& object : mesh.Objects()) object->TransformAt(t);
    mesh.DefaultNode().TransformAt(2.0f);
  }
  return 0;
}
