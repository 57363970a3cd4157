// The folders of the bundled sample library below Prog/Samples of the
// application folder and the block type the program gives each (types 1 and
// 2 are the sample block file's). Songs made over the library store file
// names with these numbers, so they play from wherever the folder lies.
#pragma once

namespace samplegen {

struct SampleFolder {
  int blockType;
  const char* name;
};

inline constexpr int kDrumsType = 3, kBassType = 4, kPadsType = 5, kEffectsType = 6;
inline constexpr SampleFolder kSampleFolders[] = {
    {kDrumsType, "Drums"}, {kBassType, "Bass"}, {kPadsType, "Pads"}, {kEffectsType, "Effects"}};

}  // namespace samplegen
