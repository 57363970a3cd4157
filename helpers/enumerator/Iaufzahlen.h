// The filter enumerator's interface, as its callers use it: create the class
// aufzahlen (by its class id or ProgID) for Iaufzahlen, then Initialize,
// EnumerateFilters for a category, GetFilter for each index below the count,
// and Unload.
#pragma once

#include <cstdint>

#include "component/Counted.h"

namespace zvenumerator {

inline constexpr const char* kClassId = "{7D1B5661-AAB8-4474-94AD-EA79D5169FDE}";
inline constexpr const char* kInterfaceId = "{93C858E6-7EC8-4295-9518-01F597AD6F95}";
inline constexpr const char* kLibraryId = "{ECF0849F-4732-4651-9865-E3CE0AEF927E}";
inline constexpr const char* kProgId = "ZV_Enumerator.aufzahlen.1";
inline constexpr const char* kPlainProgId = "ZV_Enumerator.aufzahlen";

// Categories: 0 video input devices, 1 video encoders, 2 video filters with
// one input, 3 with two inputs, 4 sound input devices, 5 audio encoders,
// 6 sound output devices, 7 audio filters, 8 capture devices.
class Iaufzahlen : public platform::component::IUnknownObject {
 public:
  virtual platform::component::HResult Initialize() = 0;
  // Empties the list and fills it for the category: kOk with the count; kFalse
  // (the count untouched) for a category without entries (the list then
  // holds one empty name), for category 7 (the list holds the audio
  // filters) and for a number outside 0 to 8 (the list stays empty).
  virtual platform::component::HResult EnumerateFilters(int32_t lcategory,
                                                        int32_t* NumOfFilters) = 0;
  // The name of entry `index` as a new wide text the caller frees with
  // FreeWideText; kInvalidArg for an index outside the list.
  virtual platform::component::HResult GetFilter(int32_t index, char16_t** bstrFilterName) = 0;
  virtual platform::component::HResult Unload() = 0;
};

}  // namespace zvenumerator
