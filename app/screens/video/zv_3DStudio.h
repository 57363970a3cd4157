// The 3D animator's settings screen: the ambient light of the animation
// (palette colour, intensity and brightness through a 256-colour palette),
// the scale of the three 3D object tracks, full-screen display, and from the
// main screen's menu the clearing of the 3D tracks and the video export. The
// six slider settings travel with the mix (scope "Gruppe1").
#pragma once

#include <cstdint>
#include <string>

#include "shell/seams/AppModules.h"

namespace korvan {

class zv_3DStudio : public Studio3DModule {
 public:
  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;
  void OrganizeContextMenu(const std::string& key) override;
  void GetAnimPresets() override;
  void SetAnimPresets() override;

  int32_t sceneHwnd = 0;  // the scene's window, once set up

 private:
  void SendAmbient();

  int32_t m_ambColour = 0;
  int32_t m_ambIntensity = 0;
  int32_t m_ambBrightness = 0;
  int32_t COLOUR01_I = 0;
  int32_t INTENSITY01_I = 0;
  int32_t BRIGHTNESS01_I = 0;
  int32_t SCALE01_I = 0;
  int32_t SCALE02_I = 0;
  int32_t SCALE03_I = 0;
  int32_t BACKGROUND_I = 0;
  int32_t COLOUR_PIC_1_I = 0;
  int32_t COLOUR_PIC_2_I = 0;
};

}  // namespace korvan
