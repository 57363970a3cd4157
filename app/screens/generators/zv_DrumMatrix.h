// The groove generator's step-matrix module ("DRUMMATRIX"): plays the
// groove once or in a loop on the engine's groove generator, switches the
// metronome and pad recording, clears the matrix, sounds a pad from its name
// label and switches to the pads page. The matrix cells go from the event
// sink straight to the engine; this module keeps no copy of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/seams/AppModules.h"

namespace korvan {

class zv_DrumMatrix : public DrumMatrixModule {
 public:
  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;

  int32_t sceneHwnd = 0;

  // Every element name FirstInit resolves, in its order.
  static const std::vector<std::string>& ElementNames();

 private:
  void StopGroove();
  void PlayPassive();

  int32_t LOOP_MATRIX_I = 0;
  int32_t RECORD_I = 0;
  int32_t RESET_I = 0;
  int32_t GG_DRUMPADS_I = 0;
  int32_t BACKGROUND_I = 0;
  int32_t UNIDLG_SAVEMIX_I = 0;
  int32_t SCENEGROUP_I = 0;
  std::vector<int32_t> m_sixteenths;  // DM_01_16TH..DM_16_16TH
  std::vector<int32_t> m_labels;      // DM_SAMPLENAME01_TEXT..16
};

}  // namespace korvan
