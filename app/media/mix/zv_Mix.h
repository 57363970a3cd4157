// zv_Mix: saves the song as a mix file (the engine's document wrapped in the
// container with the per-mix settings scopes and the embedded waves) and
// reads it back: scopes restored, the document handed to the engine, the
// embedded waves extracted into the catalogue and the clips pointed to them.
// One instance serves the program (TheMix()); tests make their own.
#pragma once

#include "foundation/persistence/RQPersistanceMaster2.h"
#include "media/mix/MixRead.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace korvan {

// The engine bridge, the sample pool and the main screen as the mix file
// needs them. Every member does nothing and answers a neutral value until the
// program wires its own.
class IMixNeighbours {
 public:
  virtual ~IMixNeighbours() = default;
  // Engine routines; 0 is success.
  virtual int32_t SaveMix(const std::string& path, int32_t createNew) { return 1; }
  virtual int32_t LoadMix(const std::string& path) { return 1; }
  // The display name of the next import sample of the mix; empty at the end.
  virtual std::string NextImportSample() { return {}; }
  virtual void ReplaceText(const std::string& oldText, const std::string& newText) {}
  virtual void ReplacePathForText(const std::string& text, const std::string& newPath) {}
  // The save dialog's "embed waves" check box.
  virtual bool SaveImports() { return false; }
  // Lights the sample pool's category button of the scene shown now.
  virtual void ChangePoolSimply() {}
  virtual bool TraceOn() { return false; }
  virtual void Trace(const std::string& line) {}
};

// A catalogue entry as the mix file needs it.
struct MixSample {
  std::string displayName;
  std::string wavePath;
};

class IMixCatalogue {
 public:
  virtual ~IMixCatalogue() = default;
  virtual std::optional<MixSample> FindSample(const std::string& displayName) { return {}; }
  // Adds the wave file (its file name, its default group); nullopt when refused.
  virtual std::optional<MixSample> InsertSample(const std::string& path) { return {}; }
  // Some entry holds this wave path (letter case ignored).
  virtual bool HoldsPath(const std::string& path) { return false; }
};

// The wave packer library: embedded-wave chunks behind the engine block.
class IWavePacker {
 public:
  virtual ~IWavePacker() = default;
  virtual bool OpenMixFile(const std::string& path) { return false; }
  virtual void WriteWaveList() {}
  virtual bool WriteNextWave(const std::string& name, const std::string& path) { return false; }
  virtual void CloseMixFile() {}
  virtual bool SetDefaultDestination(const std::string& folder) { return false; }
  virtual bool ReadWaveList() { return false; }
  // Reads the next chunk: name and path become the stored ones, result the
  // file that now holds the wave (empty when none could be made).
  virtual bool CreateNextWaveFile(std::string& name, std::string& path, std::string& result) {
    return false;
  }
};

// The wave packer library's routines, bound by name from the library file
// at `libraryPath` (texts cross as Windows-1252).
std::unique_ptr<IWavePacker> BindWavePacker(std::string libraryPath);
// The wave packer library beside the program's libraries.
IWavePacker& OstrelWavePacker();

class zv_Mix {
 public:
  static constexpr const char* kImportKey = "ImportSamples";

  zv_Mix() = default;
  zv_Mix(const zv_Mix&) = delete;
  zv_Mix& operator=(const zv_Mix&) = delete;

  // The program folder (ending in "/") where the temporary files lie; the
  // product folder is two levels up, the extraction folder "MIXWAVES" in it.
  std::string appPath;
  void SetNeighbours(IMixNeighbours* neighbours);
  void SetCatalogue(IMixCatalogue* catalogue);
  void SetPacker(IWavePacker* packer);
  void SetScopes(RQPersistanceMaster2* scopes);

  // Edition title of the file: "Korvan4", "-" for an unknown word; empty for
  // an empty path or a missing file.
  std::string MixErkennung(const std::string& path) const;
  // The edition word at the start of the file; nothing when the file is
  // missing or shorter than the word.
  std::optional<int16_t> MixEditionWord(const std::string& path) const;
  std::string ReadTitel(const std::string& path) const;
  std::string ReadAutor(const std::string& path) const;

  // Restores scopes 5 to 7, hands the engine block to the engine unless
  // settingsOnly, and extracts the embedded waves into the catalogue. A file
  // that is not a whole container changes nothing.
  MixRead ReadPersistenz(const std::string& path, bool settingsOnly);
  // Writes the mix file; true on success. When the engine wrote nothing or
  // the file cannot be written, the target stays as it was.
  bool SaveFinalMix(const std::string& target, const std::string& author, const std::string& title,
                    int32_t newMix);

 private:
  std::string ExtractWaves(const std::string& blockFile, const std::string& list);
  bool MayReuse(const std::string& path) const;
  std::optional<std::string> ReadAuthorTitleBlock(const std::string& path) const;

  IMixNeighbours m_noNeighbours;
  IMixCatalogue m_noCatalogue;
  IWavePacker m_noPacker;
  RQPersistanceMaster2 m_ownScopes;
  IMixNeighbours* m_neighbours = &m_noNeighbours;
  IMixCatalogue* m_catalogue = &m_noCatalogue;
  IWavePacker* m_packer = &m_noPacker;
  RQPersistanceMaster2* m_scopes = &m_ownScopes;
};

// The program's sample catalogue (TheSamples()) for the mix file.
IMixCatalogue& ProgramCatalogueForMix();

// The program's mix container, reading the program's catalogue and settings
// scopes once the shell hands them over.
zv_Mix& TheMix();

}  // namespace korvan
