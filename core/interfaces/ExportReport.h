// What the engine player's export-report setting (GUID_EngineExportReport)
// points at: a routine the player calls after each chunk of an offline
// export, with the fraction of the export done (0 to 1). It answers 0 to stop
// the export there: the target file is then left as it was. The setting is
// kept until it is set again (null: no reports).
#pragma once

#include <cstdint>

#include "interfaces/ZVGUID.h"

namespace quillet {

// player setting: address of an ExportReport, or null
inline constexpr ZVGUID GUID_EngineExportReport{0x7f13ca80, 0x2e194d96, 0xac35585a, 0x065ea805};

struct ExportReport {
  std::int32_t (*chunkDone)(void* context, double fraction) = nullptr;
  void* context = nullptr;
};

}  // namespace quillet
