// The demo song of the application folder loaded into the engine library a
// benchmark started (common/EngineLibrary.h): the folders of its samples set
// and the engine's part of the mix file loaded. The including benchmark
// defines KORVAN_APP_DIR and links samplegen_core and korvan_mixcontainer.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <string>

#include "media/mix/MixContainer.h"
#include "samplegen/SampleFolders.h"
#include "testsupport/TempDir.h"

namespace bench {

// False when a routine is missing or the song does not load.
inline bool LoadDemoSong(void* handle, const testsupport::TempDir& dir) {
  auto* blockPath =
      reinterpret_cast<int32_t (*)(const char*, int32_t)>(::dlsym(handle, "SetPathForBlockType"));
  auto* load = reinterpret_cast<int32_t (*)(const char*)>(::dlsym(handle, "LoadMix"));
  if (blockPath == nullptr || load == nullptr) return false;
  const std::string app = KORVAN_APP_DIR;
  for (const samplegen::SampleFolder& f : samplegen::kSampleFolders)
    blockPath((app + "/Prog/Samples/" + f.name + "/").c_str(), f.blockType);
  const std::string block = dir / "mix4.tmp";
  return korvan::ExtractMixEngineBlock(app + "/Mix/start.mix", block) && load(block.c_str()) == 0;
}

}  // namespace bench
