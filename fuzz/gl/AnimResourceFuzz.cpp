// The animator's chunked resource files: the index pass over arbitrary
// bytes, then a load of every indexed name (and one the index lacks). No
// read may leave its chunk or the input, and a failed load leaves the
// target as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "animator/graphics/AnimPicture.h"
#include "animator/graphics/ResourceFile.h"
#include "animator/graphics/ResourceStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const animator::ZvResourceEntry entry{"ERF", "input", data, static_cast<uint32_t>(size)};
  const animator::ZvResourceTable table{&entry, 1};
  animator::ZvResourceStream stream;
  stream.Open("input", "ERF", table);
  animator::CResourceIndex index;
  animator::CResourceChunkReader(animator::CResourceChunkReader::kIndexSet).IndexAll(stream, index);
  std::vector<std::string> names;
  for (const auto& [name, position] : index.Entries()) names.push_back(name);
  names.push_back("not indexed");
  for (const std::string& name : names) {
    animator::CAnimPicture target(1, 1, 1);
    stream.Seek(0, 0);
    const int32_t loaded = animator::CResourceChunkReader(animator::CResourceChunkReader::kLoadSet)
                               .LoadNamed(stream, name, index, target);
    if (!loaded && (target.Width() != 1 || target.BytesPerPixel() != 1)) __builtin_trap();
    if (loaded && target.ByteCount() !=
                      static_cast<size_t>(target.Stride()) * static_cast<size_t>(target.Height()))
      __builtin_trap();
  }
  return 0;
}
