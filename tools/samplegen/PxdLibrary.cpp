#include "samplegen/PxdLibrary.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "pxdenc/PxdEncoder.h"

namespace korvan::samplegen {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Bars of four beats at 140 beats a minute, halves to the even number.
int32_t Bars(size_t frames) {
  const double bars = static_cast<double>(frames) / 44100.0 * 140.0 / 60.0 / 4.0;
  return static_cast<int32_t>(std::nearbyint(bars));
}

}  // namespace

int32_t CatalogueGroup(const Sound& sound) {
  if (sound.folder == "Drums") {
    if (StartsWith(sound.name, "kick")) return 13;
    if (StartsWith(sound.name, "snare")) return 14;
    if (StartsWith(sound.name, "hihat") || StartsWith(sound.name, "open hihat")) return 15;
    return 17;  // percussion
  }
  if (sound.folder == "Bass") return 3;
  if (sound.folder == "Pads") return 6;
  if (sound.folder == "Effects") return 9;
  return 12;
}

std::vector<CatalogueEntry> WritePxdLibrary(const std::string& pxdFolder,
                                            const std::vector<Sound>& sounds) {
  namespace fs = std::filesystem;
  fs::create_directories(pxdFolder);
  const fs::path blockPath = fs::path(pxdFolder) / "Sounds.pxD";
  const fs::path infPath = fs::path(pxdFolder) / "Korvand.inf";
  std::ofstream block(blockPath, std::ios::binary | std::ios::trunc);
  if (!block) throw std::runtime_error("cannot write " + blockPath.string());
  std::vector<CatalogueEntry> entries;
  int64_t offset = 0;
  for (const Sound& s : sounds) {
    const pxdenc::PxdEncodedSample encoded = pxdenc::PxdEncode(s.frames.data(), s.frames.size(), 1);
    const int64_t bytes = static_cast<int64_t>(encoded.left.size());
    if (offset + bytes > std::numeric_limits<int32_t>::max())
      throw std::runtime_error("the sample block file would pass 2 GiB");
    block.write(reinterpret_cast<const char*>(encoded.left.data()),
                static_cast<std::streamsize>(bytes));
    entries.push_back({s.name, CatalogueGroup(s), static_cast<int32_t>(offset),
                       static_cast<int32_t>(bytes), encoded.frames, Bars(s.frames.size())});
    offset += bytes;
  }
  block.close();
  if (!block) throw std::runtime_error("cannot write " + blockPath.string());

  // Names are plain ASCII, the same in Windows-1252.
  std::ofstream inf(infPath, std::ios::binary | std::ios::trunc);
  if (!inf) throw std::runtime_error("cannot write " + infPath.string());
  const auto text = [&](const std::string& t) { inf << '"' << t << "\"\r\n"; };
  const auto number = [&](int64_t n) { inf << n << "\r\n"; };
  text("Korvan sample catalogue");
  text("[SAMPLES]");
  int32_t catalogueNumber = 0;
  for (const CatalogueEntry& e : entries) {
    number(++catalogueNumber);
    number(1);  // sample type: packed data
    text(e.name);
    number(e.offset);
    number(e.bytes);
    text(e.name);
    text("");
    number(e.bars);
    number(e.group);
    text("");  // no wave file: the data lie in the block file
    number(0);
    text("");
  }
  inf.close();
  if (!inf) throw std::runtime_error("cannot write " + infPath.string());
  return entries;
}

}  // namespace korvan::samplegen
