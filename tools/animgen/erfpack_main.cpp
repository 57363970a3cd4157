// korvan_erfpack: packs named PNG or BMP pictures into an animator resource
// file, or lists the index of one.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "animgen/PicturePack.h"
#include "animgen/ResourceListing.h"

namespace {

const char kUsage[] =
    "usage: korvan_erfpack OUT.erf NAME=PICTURE[:BITS] ...\n"
    "       korvan_erfpack --list FILE.erf\n"
    "\n"
    "Packs PNG or BMP pictures into an animator resource file: each under its\n"
    "NAME (case counts; a repeated name finds the later picture), rows bottom\n"
    "first. BITS is 8 (one alpha value a pixel, or the grey of a picture\n"
    "without alpha), 24 (blue, green, red) or 32 (with alpha); by default 8\n"
    "for greyscale pictures, 32 for pictures with alpha, else 24.\n"
    "--list prints the index: name, width x height x bits, file position.\n";

// Prints the message after the tool's name on stderr and returns 1, so main can return it
// directly; bad usage exits with 2 instead.
int Fail(const std::string& text) {
  std::fprintf(stderr, "korvan_erfpack: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--list") {
    std::string listing, error;
    if (!korvan::animgen::ListResources(argv[2], listing, error)) return Fail(error);
    std::fputs(listing.c_str(), stdout);
    return 0;
  }
  // Fewer than three arguments, or a first argument starting with '-' that is not a well-formed
  // --list call (for example --list followed by two files), prints the usage.
  if (argc < 3 || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // The whole resource file is built in memory and written only after every picture was packed, so
  // any failure returns before OUT is opened and leaves it as it was.
  std::string file;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) return Fail("expected NAME=PICTURE: " + arg);
    const std::string name = arg.substr(0, eq);
    std::string picture = arg.substr(eq + 1);
    int32_t bits = 0;
    // A suffix of digits after the last colon gives the bits.
    const size_t colon = picture.rfind(':');
    // For "sky.png:32" bits is 32 and the path is sky.png; a last colon followed by anything but
    // digits, or by nothing, stays part of the path.
    if (colon != std::string::npos && colon + 1 < picture.size() &&
        picture.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
      // A suffix such as ":0" gives zero bits, which falls back to BitsFor below; other values are
      // checked by AppendPicture.
      bits = std::atoi(picture.c_str() + colon + 1);
      picture.resize(colon);
    }
    const QImage image(QString::fromStdString(picture));
    if (image.isNull()) return Fail("cannot read the picture " + picture);
    std::string error;
    if (!korvan::animgen::AppendPicture(file, name, image,
                                        bits ? bits : korvan::animgen::BitsFor(image), error))
      return Fail(error);
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  out.close();
  // Checked after close, so a failure to open, write or flush all show up here.
  if (!out) return Fail(std::string("cannot write ") + argv[1]);
  return 0;
}
