// The program's mix file in the shell: TheMix() wired to the engine bridge,
// the sample pool, the main screen's "embed waves" check box, the settings
// scopes and the wave packer library. Start-up, the main loop and the main
// screen's file dialogs read and write mixes through it; a missing part makes
// only the call that needs it answer its neutral value.
#pragma once

#include <cstdint>
#include <string>

#include "media/mix/zv_Mix.h"
#include "shell/startup/Shell.h"

namespace korvan {

class ProgramMix final : public IMixContainer, public IMixNeighbours {
 public:
  explicit ProgramMix(zv_Mix& mix = TheMix(), IWavePacker& packer = OstrelWavePacker());
  ~ProgramMix() override;
  ProgramMix(const ProgramMix&) = delete;
  ProgramMix& operator=(const ProgramMix&) = delete;

  // ---- the container, for the shell and the main screen
  MixRead ReadPersistenz(const std::string& path, bool settingsOnly) override;
  bool SaveFinalMix(const std::string& target, const std::string& author, const std::string& title,
                    int32_t newMix) override;
  std::string MixErkennung(const std::string& path) override;
  int32_t MixEditionWord(const std::string& path) override;
  std::string ReadTitel(const std::string& path) override;
  std::string ReadAutor(const std::string& path) override;

  // ---- the container's neighbours
  int32_t SaveMix(const std::string& path, int32_t createNew) override;
  int32_t LoadMix(const std::string& path) override;
  std::string NextImportSample() override;
  void ReplaceText(const std::string& oldText, const std::string& newText) override;
  void ReplacePathForText(const std::string& text, const std::string& newPath) override;
  bool SaveImports() override;
  void ChangePoolSimply() override;
  bool TraceOn() override;
  void Trace(const std::string& line) override;

 private:
  // The container with the program folder and settings scopes of now.
  zv_Mix& Mix();

  zv_Mix& m_mix;
};

}  // namespace korvan
