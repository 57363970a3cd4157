// What the foundation asks of the engine bridge (the program's link to the
// sound engine, zv_Vandrel in app/bridge, which implements it). The
// foundation lies below the bridge, so it reaches it only through this.
#pragma once

#include <cstdint>
#include <string>

namespace korvan {

class IEngineBridge {
 public:
  virtual ~IEngineBridge() = default;
  // A proxy command to the engine facade while the engine is ready
  // ("MousePointerWait" 1 or 0: the arranger window's wait pointer). 0.
  virtual int32_t R_SendProxyCommand(const std::string& command, int32_t value) { return 0; }
};

}  // namespace korvan
