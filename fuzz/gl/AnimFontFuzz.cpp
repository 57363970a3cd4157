// The animator's built-in font layout over arbitrary bytes: the glyph table
// it gives (or the empty one), and texts rendered with it into the overlay.
#include <cstddef>
#include <cstdint>

#include "animator/graphics/GlyphTable.h"
#include "animator/graphics/ResourceStream.h"
#include "animator/objects/TextOverlay.h"
#include "zvac/ZvException.h"

namespace {
void Quiet(const zvac::ZvReport&) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvac::ZvSetReporter(&Quiet);
  const animator::ZvResourceEntry entry{"USER", "STDFONT", data, static_cast<uint32_t>(size)};
  const animator::ZvResourceTable table{&entry, 1};
  animator::ZvResourceStream stream;
  stream.Open("STDFONT", "USER", table);
  const animator::GlyphTable font = animator::GlyphTable::Load(stream);
  animator::CTextOverlay overlay(&font);
  overlay.SetRect(0, 0, 100, 2 * font.height);
  overlay.Render("12.34 FPS");
  overlay.Render("!~\x7F\x80\xFF\t");
  return 0;
}
