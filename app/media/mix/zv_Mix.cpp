/*
 * Saves and loads mix files for the program. Saving has the neighbours write the engine block to a
 * temporary file and may pack the imported samples' waves into it, recording them as a name list
 * in scope 5. It then writes the container header and the block beside the target and renames the
 * result into place. Loading reads and checks the header, stores scopes 5 to 7, copies the block
 * out for the engine, and unpacks the listed waves, rebuilding the list from what the catalogue
 * took. The setters replace a null pointer with the object's own default members, so the four
 * pointers are never null.
 */
#include "media/mix/zv_Mix.h"

#include "foundation/forms/Forms.h"
#include "media/mix/MixContainer.h"
#include "zvac/ZvClock.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvan {

namespace {

// An import list entry is name, kNameEnd, path, kEntryEnd, as in "Kick$#$/w/kick.wav$%$".
constexpr const char* kNameEnd = "$#$";
constexpr const char* kEntryEnd = "$%$";

int64_t FileBytes(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<int64_t>(size);
}

// Keeps the text before the first NUL, or all of it when there is none.
std::string CutAtNul(const std::string& text) { return text.substr(0, text.find('\0')); }

std::string Seconds() {
  std::ostringstream text;
  // Milliseconds shown as seconds: 12345 becomes "12.345".
  text << static_cast<double>(zvac::TimeGetTime()) / 1000.0;
  return text.str();
}

}  // namespace

void zv_Mix::SetNeighbours(IMixNeighbours* neighbours) {
  m_neighbours = neighbours != nullptr ? neighbours : &m_noNeighbours;
}
void zv_Mix::SetCatalogue(IMixCatalogue* catalogue) {
  m_catalogue = catalogue != nullptr ? catalogue : &m_noCatalogue;
}
void zv_Mix::SetPacker(IWavePacker* packer) { m_packer = packer != nullptr ? packer : &m_noPacker; }
void zv_Mix::SetScopes(RQPersistanceMaster2* scopes) {
  m_scopes = scopes != nullptr ? scopes : &m_ownScopes;
}

// ---------------------------------------------------------------- reading names

std::string zv_Mix::MixErkennung(const std::string& path) const {
  if (path.empty() || !SharedToolBox2().CheckFile(path)) return {};
  const std::optional<int16_t> word = MixEditionWord(path);
  // An existing file too short for the word gives "-"; a missing one gives an empty string.
  return word ? MixEditionTitle(*word) : "-";
}

std::optional<int16_t> zv_Mix::MixEditionWord(const std::string& path) const {
  if (path.empty() || !SharedToolBox2().CheckFile(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  unsigned char word[2] = {0, 0};
  in.read(reinterpret_cast<char*>(word), 2);
  if (in.gcount() != 2) return std::nullopt;
  // Little-endian: the bytes C5 25 give 9669.
  return static_cast<int16_t>(word[0] | (word[1] << 8));
}

std::optional<std::string> zv_Mix::ReadAuthorTitleBlock(const std::string& path) const {
  if (path.empty() || !SharedToolBox2().CheckFile(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string block(kMixAuthorTitleBytes, '\0');
  in.seekg(kMixAuthorTitleOffset);
  in.read(block.data(), kMixAuthorTitleBytes);
  // A file shorter than 516 bytes yields a shorter block, down to an empty one.
  block.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return block;
}

std::string zv_Mix::ReadTitel(const std::string& path) const {
  const auto block = ReadAuthorTitleBlock(path);
  return block ? MixTitleOfBlock(*block) : std::string();
}

std::string zv_Mix::ReadAutor(const std::string& path) const {
  const auto block = ReadAuthorTitleBlock(path);
  return block ? MixAuthorOfBlock(*block) : std::string();
}

// ---------------------------------------------------------------- saving

bool zv_Mix::SaveFinalMix(const std::string& target, const std::string& author,
                          const std::string& title, int32_t newMix) {
  if (target.empty()) return false;
  const RQToolBox2& tools = SharedToolBox2();
  const std::string blockFile = appPath + "mix1.tmp";
  tools.WaitKill(blockFile);
  m_neighbours->SaveMix(blockFile, newMix);

  if (m_neighbours->SaveImports()) {
    m_packer->OpenMixFile(blockFile);
    m_packer->WriteWaveList();
    std::string list;
    for (;;) {
      // An empty name ends the list. Samples the catalogue lacks, or holds without a wave path,
      // are neither packed nor listed.
      const std::string name = CutAtNul(m_neighbours->NextImportSample());
      if (name.empty()) break;
      const auto sample = m_catalogue->FindSample(name);
      if (!sample || sample->wavePath.empty()) continue;
      list += name + kNameEnd + sample->wavePath + kEntryEnd;
      m_packer->WriteNextWave(name, sample->wavePath);
    }
    m_packer->CloseMixFile();
    // Stored before the scopes are read below, so the header carries the new list.
    m_scopes->SetPersistantValue(5, kImportKey, list);
  }

  // The engine block as the engine wrote it (no cleaning library is used).
  // Nothing written, or more than the length field holds: the target stays.
  const int64_t blockBytes = FileBytes(blockFile);
  // The length field holds size minus one in 32 signed bits, so INT32_MAX + 1 bytes is the largest
  // block it can describe.
  if (blockBytes <= 0 || blockBytes > int64_t{INT32_MAX} + 1) {
    tools.WaitKill(blockFile);
    return false;
  }
  std::array<std::string, 3> scopes;
  // Scopes 5, 6 and 7 go into the header in that order, the order ReadPersistenz restores them in.
  for (int32_t i = 0; i < 3; ++i) scopes[i] = m_scopes->GetPersistanceString(5 + i);
  const std::string header = FormatMixHeader(author, title, scopes, blockBytes);

  // Written beside the target and renamed over it: the old file stays whole
  // until the new one is complete.
  const std::string part = target + ".saving";
  bool written = false;
  {
    std::ifstream in(blockFile, std::ios::binary);
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    // The header goes first, then the block is copied in pieces, so the block is never held whole
    // in memory.
    written = in && out && out.write(header.data(), static_cast<std::streamsize>(header.size())) &&
              CopyMixBytes(in, out, blockBytes);
    out.close();
    written = written && static_cast<bool>(out);
  }
  tools.WaitKill(blockFile);
  std::error_code error;
  if (written) std::filesystem::rename(part, target, error);
  // Any failure leaves the target as it was and hands the partial file to WaitKill.
  if (!written || error) {
    tools.WaitKill(part);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- loading

MixRead zv_Mix::ReadPersistenz(const std::string& path, bool settingsOnly) {
  if (path.empty()) return MixRead::Nothing;
  const RQToolBox2& tools = SharedToolBox2();
  if (!tools.CheckFile(path)) return MixRead::Missing;
  const bool trace = m_neighbours->TraceOn();
  if (trace) m_neighbours->Trace("ReadPersistenz: Start   " + Seconds());

  std::ifstream in(path, std::ios::binary);
  const auto header = in ? ReadMixHeader(in, FileBytes(path)) : std::nullopt;
  if (!header) return MixRead::Failed;
  // Every scope is checked before any is stored, so a malformed file changes no settings.
  for (const std::string& scope : header->scopes)
    if (!RQPersistanceMaster2::IsWellFormedScopeString(scope)) return MixRead::Failed;
  for (int32_t i = 0; i < 3; ++i) m_scopes->SetPersistanceString(5 + i, header->scopes[i]);

  MixRead result = MixRead::Loaded;
  const std::string blockFile = appPath + "mix4.tmp";
  tools.WaitKill(blockFile);
  if (!WriteMixEngineBlock(in, *header, blockFile)) result = MixRead::Failed;
  // settingsOnly keeps the engine from loading the block; a nonzero answer from LoadMix means the
  // engine refused it.
  if (!settingsOnly && result == MixRead::Loaded && m_neighbours->LoadMix(blockFile) != 0)
    result = MixRead::Failed;

  // Read after the scopes were replaced, so this is the list saved in the file.
  const std::string list = m_scopes->GetPersistantValue(kImportKey, 5);
  if (!list.empty()) {
    const std::string rebuilt = ExtractWaves(blockFile, list);
    // The list is rewritten, and the pool told, only when extraction changed it.
    if (rebuilt != list) {
      m_scopes->SetPersistantValue(5, kImportKey, rebuilt);
      m_neighbours->ChangePoolSimply();
    }
  }
  if (trace) m_neighbours->Trace("ReadPersistenz: End   " + Seconds());
  return result;
}

// A wave file that the packer reuses in place must be one the program already
// knows: held by a catalogue entry or lying in the product folder. Otherwise a
// mix could make any file of the right size a sample.
bool zv_Mix::MayReuse(const std::string& path) const {
  if (m_catalogue->HoldsPath(path)) return true;
  const RQToolBox2& tools = SharedToolBox2();
  const std::string product = tools.NormalizePath(tools.AddPaths(appPath, "../.."));
  const std::string folder = tools.NormalizePath(tools.FindPath(path));
  // The product folder is two levels above appPath, and the path's folder must begin with it and
  // contain no /../ step. An empty or root product folder is refused, since every absolute path
  // begins with /.
  return !product.empty() && product != "/" && folder.rfind(product, 0) == 0 &&
         folder.find("/../") == std::string::npos;
}

std::string zv_Mix::ExtractWaves(const std::string& blockFile, const std::string& list) {
  const RQToolBox2& tools = SharedToolBox2();
  m_packer->OpenMixFile(blockFile);
  // Unpacked waves go to MIXWAVES, two levels above appPath.
  m_packer->SetDefaultDestination(
      tools.NormalizePath(tools.AddPaths(tools.NormalizePath(appPath), "../../MIXWAVES/")));
  m_packer->ReadWaveList();

  std::string rebuilt;
  size_t at = 0;
  while (at < list.size()) {
    const size_t nameEnd = list.find(kNameEnd, at);
    const size_t pathEnd = nameEnd == std::string::npos ? nameEnd : list.find(kEntryEnd, nameEnd);
    if (pathEnd == std::string::npos) break;  // a malformed entry ends the list
    std::string name = list.substr(at, nameEnd - at);
    // For "Kick$#$/w/kick.wav$%$" this gives the name Kick and the saved path /w/kick.wav, and at
    // moves past the three-byte $%$.
    std::string saved = list.substr(nameEnd + 3, pathEnd - nameEnd - 3);
    at = pathEnd + 3;

    std::string placed(500, ' ');
    // A failure here ends extraction, and the rest of the list is left out of the rebuilt one.
    if (!m_packer->CreateNextWaveFile(name, saved, placed)) break;
    placed = CutAtNul(placed);

    std::optional<MixSample> sample;
    // An empty answer means the packer placed no file; one equal to saved means the wave is used
    // where it already lies.
    const bool reused = placed.empty() || placed == saved;
    if (placed.empty()) {
      if (MayReuse(saved)) sample = m_catalogue->InsertSample(saved);
    } else if (!reused) {
      sample = m_catalogue->InsertSample(placed);
    } else if (auto held = m_catalogue->FindSample(name);
               held && EqualsText(held->wavePath, saved)) {
      sample = held;
    } else if (MayReuse(saved)) {
      sample = m_catalogue->InsertSample(saved);
    }
    // Samples that cannot be placed or inserted drop out of the rebuilt list.
    if (!sample) continue;
    // When the catalogue gave another name, or the wave moved, the neighbours' texts and paths are
    // updated to match.
    if (sample->displayName != name) m_neighbours->ReplaceText(name, sample->displayName);
    if (placed != saved) m_neighbours->ReplacePathForText(sample->displayName, sample->wavePath);
    rebuilt += sample->displayName + kNameEnd + sample->wavePath + kEntryEnd;
  }
  m_packer->CloseMixFile();
  return rebuilt;
}

zv_Mix& TheMix() {
  static zv_Mix mix;
  // The comma expression wires the program catalogue exactly once, on the first call.
  static const bool wired = (mix.SetCatalogue(&ProgramCatalogueForMix()), true);
  (void)wired;
  return mix;
}

}  // namespace korvan
