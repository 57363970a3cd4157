// The GL toolkit's bitmap font files: the glyph table, the packed texture
// picture, a face built from it and a text laid out with it. The first input
// byte is the space width (signed), the rest the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/FuzzSupport.h"
#include "gltoolkit/nodes/GLText.h"
#include "gltoolkit/resources/BitmapFont.h"
#include "gltoolkit/resources/BitmapImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::InputReader input(data, size);
  const auto spaceWidth = static_cast<int8_t>(input.Field(1));
  const std::vector<uint8_t> bytes = input.Rest();
  const auto count = static_cast<int32_t>(bytes.size());
  plivor::CBitmapFont font;
  font.SetSpaceWidth(spaceWidth);
  // No GL here: the texture width is what a small GL would allow.
  if (!font.Parse(bytes.empty() ? nullptr : bytes.data(), count, 512)) return 0;
  std::unique_ptr<plivor::CBitmapImage> image = font.PackImage(bytes.data(), count);
  int64_t sum = 0;
  for (int32_t i = 0; image && i < image->GetImageSize(); i += 61) sum += image->GetPixels()[i];
  plivor::CGLFontFace face;
  if (face.Build(font, plivor::CVector3(1, 0, 0), plivor::CVector3(0, 2, 0))) {
    plivor::CGLTextLine line;
    line.SetText("Bar 12 \xC3\xA4\x01~", &face);
    line.Layout("0123456789", &face, 1, 5);
    sum += static_cast<int64_t>(line.m_end.x);
  }
  volatile int64_t sink = sum;
  (void)sink;
  return 0;
}
