// Reads arbitrary bytes as a document into a document with two fake
// modules, saves what was read, and empties it: none of it may crash, hang
// or touch memory out of bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Doc.h"
#include "DocMemoryStream.h"
#include "DocReader.h"
#include "DocWriter.h"
#include "testkit/FakeModule.h"
#include "zvac/ZvException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    ZvSetReporter([](const ZvReport&) {});
    return true;
  }();
  (void)quiet;

  fakekit::FakeModule display(fakekit::StandardConfig("D"));
  fakekit::FakeModule engine(fakekit::StandardConfig("E", ZVGUID{0x464b0002, 1, 2, 3}));
  CDoc doc;
  doc.AddDisplayModule(&display);
  doc.AddEngineModule(&engine);
  try {
    CDocMemoryStream in(std::string_view(reinterpret_cast<const char*>(data), size));
    CDocReader reader;
    CDocLoader loader(doc, true);
    reader.Read(in, loader);
    CDocMemoryStream out;
    CDocWriter(doc).Write(out);
  } catch (const _CZvException&) {
  }
  doc.EmptyAll();
  return 0;
}
