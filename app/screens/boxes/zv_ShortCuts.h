// The shortcut box "SHORTCUTBOX", which pages through the help texts of the
// keyboard shortcuts (text keys T_SHORT_nn and T_SHORT_nn_T, T_SHORT the
// number of pages), and the imprint "IMPRESSUM", whose texts and pictures
// come from the skin.
#pragma once

#include <cstdint>
#include <string>

#include "shell/seams/AppModules.h"

namespace korvan {

class zv_ShortCuts : public IAppModule {
 public:
  void FirstInit() override;
  // The number of pages, then the first page.
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;

  int32_t currentPage = 0;  // 1-based; 0 before the first page
  int32_t pageCount = 0;

 private:
  // One page back (-1) or on (+1); the pages wrap around.
  void Page(int32_t step);

  int32_t CLOSE_I = -1;
  int32_t BUTTON1_I = -1;
  int32_t BUTTON2_I = -1;
  int32_t BACKGROUND_I = -1;
  int32_t LABEL1_I = -1;
  int32_t LABEL2_I = -1;
  int32_t TITLEMOVER_I = -1;
};

class zv_Impressum : public IAppModule {
 public:
  void FirstInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;

 private:
  int32_t TEXT_OBEN_I = -1;
  int32_t BACKGROUND_OBEN_I = -1;
  int32_t BACKGROUND_UNTEN_I = -1;
  int32_t VERSION_I = -1;
};

}  // namespace korvan
