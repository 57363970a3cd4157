#include "samplegen/PxdLibrary.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "media/catalogue/SampleCatalogue.h"
#include "pxdenc/PxdEncoder.h"

namespace korvan::samplegen {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Bars of four beats at 140 beats a minute, halves to the even number. A
// sound shorter than half a bar (a drum hit) still takes one: its clips and
// previews are then one bar long, not empty.
int32_t Bars(size_t frames) {
  const double bars = static_cast<double>(frames) / 44100.0 * 140.0 / 60.0 / 4.0;
  const int32_t whole = static_cast<int32_t>(std::nearbyint(bars));
  return frames > 0 && whole < 1 ? 1 : whole;
}

}  // namespace

int32_t CatalogueGroup(const Sound& sound) {
  if (sound.folder == "Drums") {
    if (StartsWith(sound.name, "kick")) return 13;
    if (StartsWith(sound.name, "snare")) return 14;
    if (StartsWith(sound.name, "hihat") || StartsWith(sound.name, "open hihat")) return 15;
    return 17;  // percussion
  }
  if (sound.folder == "Beats") return 1;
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

  // The catalogue: one record a sound, its data in the block file (no wave
  // path), its length in beats.
  korvan::RecordArray records(1);
  for (const CatalogueEntry& e : entries) {
    korvan::CatalogueRecord r;
    r.index = r.number = static_cast<int32_t>(records.size());
    r.sampleType = 1;  // packed data
    r.rawName = r.sampleName = e.name;
    r.pxdOffset = e.offset;
    r.pxdLength = e.bytes;
    r.sampleLength = static_cast<float>(e.bars) * 4.0f;
    r.group = static_cast<int16_t>(e.group);
    records.push_back(std::move(r));
  }
  if (!korvan::WriteCatalogueFile(infPath.string(), {"Korvan sample catalogue"}, records,
                                  static_cast<int32_t>(entries.size())))
    throw std::runtime_error("cannot write " + infPath.string());
  return entries;
}

}  // namespace korvan::samplegen
