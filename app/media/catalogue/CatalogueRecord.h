// One entry of the sample catalogue and one entry of its sort indexes.
#pragma once

#include <cstdint>
#include <string>

namespace korvan {

struct CatalogueRecord {
  int32_t index = 0;   // own position in its array; 0 marks a removed entry
  int32_t number = 0;  // catalogue number
  std::string rawName;
  std::string sampleName;
  std::string nameSuffix;  // " " and the second name text, or empty
  float sampleLength = 0;  // beats, four to the bar
  float clipLength = 0;    // beats a clip of the entry takes
  int16_t group = 0;
  int32_t pxdOffset = 0;   // packed data (left or only channel) in the sample block file
  std::string wavePath;    // as stored; empty for a sample of the block file
  std::string sourcePath;  // mix or pattern file of a scanned entry
  int16_t sampleType = 0;  // 10: the wave path is a whole line in the file
  int32_t pxdLength = 0;
  int16_t infoNumber = 0;
  std::string infoText;
  std::string displayName;  // unique name (letter case ignored)
  float windowX = 0;        // place in a sample-window row, beats
  std::string harmony;      // one letter
  int32_t stereo = 0;       // 1: the next record holds the right channel
};

struct IndexEntry {
  int32_t recordIndex = 0;
  float size = 0;
  std::string name;
  std::string harmony;
};

// Sample type of entries made by InsertSample.
inline constexpr int16_t kInsertedSampleType = 99;
// Sample type whose wave path stands on a whole line of the file.
inline constexpr int16_t kWholeLinePathType = 10;
// Arrays grow in steps of this many entries.
inline constexpr int32_t kRecordStep = 500;
// Groups 0..99 are counted.
inline constexpr int32_t kGroupCount = 100;

}  // namespace korvan
