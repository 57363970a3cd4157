// Reads arbitrary bytes as a document into a document with two fake
// modules, saves what was read, and empties it: none of it may crash, hang
// or touch memory out of bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "docfile/DocMemoryStream.h"
#include "docfile/DocReader.h"
#include "docfile/DocWriter.h"
#include "document/Doc.h"
#include "testkit/FakeModule.h"
#include "zvac/ZvException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    zvac::ZvSetReporter([](const zvac::ZvReport&) {});
    return true;
  }();
  (void)quiet;

  quillet::testkit::FakeModule display(quillet::testkit::StandardConfig("D"));
  quillet::testkit::FakeModule engine(
      quillet::testkit::StandardConfig("E", quillet::ZVGUID{0x464b0002, 1, 2, 3}));
  quillet::CDoc doc;
  doc.AddDisplayModule(&display);
  doc.AddEngineModule(&engine);
  try {
    quillet::CDocMemoryStream in(std::string_view(reinterpret_cast<const char*>(data), size));
    quillet::CDocReader reader;
    quillet::CDocLoader loader(doc, true);
    reader.Read(in, loader);
    quillet::CDocMemoryStream out;
    quillet::CDocWriter(doc).Write(out);
  } catch (const zvac::_CZvException&) {
  }
  doc.EmptyAll();
  return 0;
}
