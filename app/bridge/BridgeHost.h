// What the engine bridge reads of the program's other parts: the scene
// organizer, the main loop's time display, the sample catalogue, and element
// indices and choices of the application modules. The shell implements it
// once those parts exist; every member answers a neutral default until then.
#pragma once

#include <cstdint>
#include <string>

#include "media/catalogue/CatalogueRecord.h"

namespace korvan {

// A sample catalogue record: the catalogue's own record type.
using SampleRecord = CatalogueRecord;

class IBridgeHost {
 public:
  virtual ~IBridgeHost() = default;

  // ---- scene organizer: the skin engine's index of a scene, 0 when unknown
  virtual int32_t GetSceneIndex(const std::string& sceneName) { return 0; }
  // The sample pool is shown over the screen.
  virtual bool PoolInUse() { return false; }
  // The name of the 3D animator's scene.
  virtual std::string AnimatorScene() { return {}; }

  // ---- main loop: shows the time at a 1-based bar; 0 for a negative bar
  virtual int32_t ShowPlayTime(double bar) { return 0; }

  // ---- sample catalogue
  // Slot 0 to 10 of the pool row being filled; nullptr for another number.
  virtual SampleRecord* RowSlot(int32_t slot) { return nullptr; }
  // A catalogue record by its position; nullptr when there is none. The
  // bridge writes back the paths it hands to the engine.
  virtual SampleRecord* CatalogueRecord(int32_t index) { return nullptr; }
  // The position of the record shown under a name (letter case ignored); 0,
  // the empty record, for a name the catalogue does not hold.
  virtual int32_t CatalogueIndex(const std::string& displayName) { return 0; }

  // ---- application modules
  virtual int32_t TrackWindowIndex() { return 0; }       // main screen's track window element
  virtual int32_t BarDisplayIndex() { return 0; }        // main screen's bar display element
  virtual int32_t SampleWindowIndex() { return 0; }      // sample pool's sample window element
  virtual int32_t SamplePoolButtonIndex() { return 0; }  // main screen's sample pool button
  virtual int32_t PreviewWindowIndex() { return 0; }     // 3D animator screen's preview element
  virtual int32_t FullScreenButtonIndex() { return 0; }  // 3D animator screen's full-screen button
  virtual int32_t ShownSampleGroup() { return 0; }       // group the sample pool shows
  virtual std::string VideoCompressor() { return {}; }   // compressor chosen for video export
  virtual int32_t VideoWidth() { return 0; }             // video export size chosen
  virtual int32_t VideoHeight() { return 0; }
};

}  // namespace korvan
