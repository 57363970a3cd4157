// YR_ToolBox: the screen's colour depth at start and the switch to 16 bits
// per pixel (a virtual mode: the display itself is never changed), the
// picture folder of the screen size, and the wait pointer.
#include "foundation/elementbridge/EngineBridge.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "foundation/windows/ScreenModes.h"
#include "window/Screen.h"

namespace korvan {

int64_t YR_ToolBox::DeviceColors(int32_t hdc) {
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  return DeviceColorsOf(screen.planes, screen.bitsPerPixel, screen.width, screen.height);
}

int64_t YR_ToolBox::DeviceColorsOf(int32_t planes, int32_t bitsPerPixel, int32_t width,
                                   int32_t height) {
  int64_t colours = 256;  // kept when the count cannot be computed
  // The guard keeps the shift in range: 255 << 47 still fits in int64_t. For example, 1 plane at
  // 32 bits gives 4,294,967,296, which needs the 64-bit type.
  if (bitsPerPixel >= 0 && bitsPerPixel < 48 && planes > 0 && planes < 256) {
    colours = int64_t(planes) << bitsPerPixel;
  }
  UniMatrix::screenBits = bitsPerPixel;
  // The flags are only ever set here. A depth other than 16, 24 or 32 sets none, so SwitchBit will
  // later try all three.
  if (bitsPerPixel == 16) {
    bit16 = true;
  } else if (bitsPerPixel == 24) {
    bit24 = true;
  } else if (bitsPerPixel == 32) {
    bit32 = true;
  }
  UniMatrix::screenWidth = width;
  UniMatrix::screenHeight = height;
  return colours;
}

int32_t YR_ToolBox::ScreenModeRule(int32_t w, int32_t h, int32_t bitsPerPixel) {
  IScreenModes& modes = m_screenModes != nullptr ? *m_screenModes : ScreenModes();
  // Only the first call chooses between AScreenMode and AScreenMode98 by Windows version; every
  // later call goes to AScreenChange.
  if (switchModeUsed) {
    return modes.AScreenChange(w, h, bitsPerPixel);
  }
  const std::string& v = UniMatrix::windowsVersion;
  const bool nt = EqualsText(v, "WINNT") || EqualsText(v, "WIN2000") || EqualsText(v, "WINXP");
  const int32_t result =
      nt ? modes.AScreenMode(w, h, bitsPerPixel) : modes.AScreenMode98(w, h, bitsPerPixel);
  // The flag is set even when the mode call failed, so retries go through AScreenChange.
  switchModeUsed = true;
  return result;
}

void YR_ToolBox::SwitchBit(bool Redo) {
  if (Redo) {
    // Redo reapplies the stored size and the depth recorded by DeviceColorsOf.
    ScreenModeRule(UniMatrix::screenWidth, UniMatrix::screenHeight, UniMatrix::screenBits);
    return;
  }
  isSwitched = true;
  // Each depth is tried once, in this order; a refused one moves on.
  for (;;) {
    // This picks the first depth whose flag is still unset, in the order 16, 24, 32. For example,
    // a screen that started at 16 bits has bit16 set, so 24 is tried first.
    bool* flag = !bit16 ? &bit16 : !bit24 ? &bit24 : !bit32 ? &bit32 : nullptr;
    if (flag == nullptr) {
      doNotSwitch = true;
      if (UniMatrix::debugOn) {
        MakeMSG("GrafikProbleme", false, true, false);
      }
      return;
    }
    const int32_t depth = flag == &bit16 ? 16 : flag == &bit24 ? 24 : 32;
    const int32_t result = ScreenModeRule(UniMatrix::screenWidth, UniMatrix::screenHeight, depth);
    *flag = true;
    // A result of 0 is success; any other result moves on to the next depth.
    if (result == 0) {
      return;
    }
  }
}

std::string YR_ToolBox::PictureFolderFor(int32_t width, int32_t height) {
  struct Tier {
    int32_t width, height;
    const char* folder;
  };
  // The tiers are ordered largest first, so the first match is the biggest one that fits. For
  // example, 1920 x 1080 gives GrafikI, 1024 x 600 fails the 768 height and gives GrafikC, and
  // anything below 640 x 480 gives an empty string.
  static constexpr Tier kTiers[] = {{1280, 1024, "db/pics/GrafikI/"},
                                    {1152, 864, "db/pics/GrafikG/"},
                                    {1024, 768, "db/pics/GrafikE/"},
                                    {800, 600, "db/pics/GrafikC/"},
                                    {640, 480, "db/pics/GrafikA/"}};
  for (const Tier& t : kTiers) {
    if (width >= t.width && height >= t.height) {
      return t.folder;
    }
  }
  return {};
}

std::string YR_ToolBox::WoIstDerHintergrund() const {
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  const std::string folder = PictureFolderFor(screen.width, screen.height);
  // An empty folder stays empty rather than becoming the bare application path.
  return folder.empty() ? std::string() : UniMatrix::appPath + folder;
}

void YR_ToolBox::ZeigeUhr() {
  if (m_skinEngine != nullptr) {
    // The wait pointer is announced to the skin engine and to the engine bridge, each only when it
    // is set. The bridge gets 1 here and 0 in ZeigeZeiger.
    m_skinEngine->UniversalBefehl("YR_MausUhr", {});
  }
  if (m_engineBridge != nullptr) {
    m_engineBridge->R_SendProxyCommand("MousePointerWait", 1);
  }
  if (UniMatrix::debugOn) {
    MakeMSG("MausUhr", false, false, true);
  }
}

void YR_ToolBox::ZeigeZeiger() {
  if (m_skinEngine != nullptr) {
    m_skinEngine->UniversalBefehl("YR_MausZeiger", {});
  }
  if (m_engineBridge != nullptr) {
    m_engineBridge->R_SendProxyCommand("MousePointerWait", 0);
  }
  if (UniMatrix::debugOn) {
    MakeMSG("MausZeiger", false, false, true);
  }
}

}  // namespace korvan
