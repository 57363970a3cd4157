// The demo song (the application folder's start mix) loaded into an engine
// library that bench::StartEngineLibrary started, its samples found through
// the block-type folders of the application folder, as the program sets
// them. The including benchmark links samplegen_core and
// korvan_mixcontainer.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <string>

#include "media/MixContainer.h"
#include "samplegen/SampleFolders.h"
#include "testsupport/TempDir.h"

namespace bench {

// False when a routine is missing or a step fails.
inline bool LoadDemoSong(void* handle, const testsupport::TempDir& dir, const std::string& app) {
  auto* blockPath =
      reinterpret_cast<int32_t (*)(const char*, int32_t)>(::dlsym(handle, "SetPathForBlockType"));
  auto* load = reinterpret_cast<int32_t (*)(const char*)>(::dlsym(handle, "LoadMix"));
  if (blockPath == nullptr || load == nullptr) return false;
  for (const samplegen::SampleFolder& f : samplegen::kSampleFolders)
    blockPath((app + "/Prog/Samples/" + f.name + "/").c_str(), f.blockType);
  const std::string block = dir / "mix4.tmp";
  return korvan::ExtractMixEngineBlock(app + "/Mix/start.mix", block) && load(block.c_str()) == 0;
}

}  // namespace bench
