// The GL toolkit's picture readers: bitmap files (with the weight, colour
// key and alpha map conversions the texture loads make), raw RGBA files and
// pictures a user chooses (any format Qt reads). The first input byte picks
// the reader, the next two a raw pixel width.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/FuzzSupport.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/resources/BitmapImage.h"
#include "gltoolkit/resources/FileStream.h"

namespace {

// Reads every pixel byte, so a size larger than the block shows.
int64_t Sum(const plivor::CBitmapImage& image) {
  int64_t sum = 0;
  const uint8_t* p = image.GetPixels();
  for (int32_t i = 0; p && i < image.GetImageSize(); ++i) sum += p[i];
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // No GL context here: the side limit is pinned to a size a texture takes.
  plivor::GLPinMaxTextureSize(1024);
  fuzzkit::InputReader input(data, size);
  const uint32_t mode = input.Field(1);
  const int32_t rawWidth = static_cast<int16_t>(input.Field(2));
  const std::vector<uint8_t> bytes = input.Rest();
  const std::string path =
      fuzzkit::WriteScratchFile(fuzzkit::ScratchDir() / "picture", bytes.data(), bytes.size());
  plivor::CFileStream stream;
  if (!stream.Open(path, plivor::CFileStream::kRead, true)) return 0;
  plivor::CBitmapImage image;
  int64_t sum = 0;
  if (mode & 8) {
    // A picture a user chose, through Qt's image reader.
    std::string why;
    if (image.ReadPicture(path, why)) sum += Sum(image);
  } else if (mode % 4 == 3) {
    if (image.ReadRawRgba(stream, rawWidth)) sum += Sum(image);
  } else if (image.Read(stream, mode & 4 ? +[](float x, float y) { return x + y; } : nullptr)) {
    sum += Sum(image);
    plivor::CBitmapImage converted;
    if (mode % 4 == 1 && converted.ColourKeyFrom(image, 0xFF00FF, 0.5f, 1.0f))
      sum += Sum(converted);
    if (mode % 4 == 2 && converted.AlphaMapFrom(image, 0.3f, 0.6f, 0.1f)) sum += Sum(converted);
  }
  stream.Close();
  volatile int64_t sink = sum;
  (void)sink;
  return 0;
}
