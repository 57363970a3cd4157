/*
 * Connects the shell's mix container to the engine. The constructor registers this object with the
 * shared zv_Mix as its neighbours and gives it the wave packer. Container calls go through Mix(),
 * which first refreshes the program path and settings scopes and then forwards to the mix.
 * Neighbour calls reach the engine bridge, the arranger, the organizer or the sample pool. Each
 * one answers -1, an empty text or false when the part it needs is absent.
 */
#include "shell/seams/ProgramMix.h"

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/HandlerSupport.h"
#include "shell/seams/AppModules.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

using UniMatrix::With;

namespace {

// The engine answers the next import sample into a text of this many spaces.
constexpr size_t kImportRoom = 500;

}  // namespace

// Whatever is handed to the mix here, and the scopes Mix() sets later, is set back to null by the
// destructor.
ProgramMix::ProgramMix(zv_Mix& mix, IWavePacker& packer) : m_mix(mix) {
  m_mix.SetNeighbours(this);
  m_mix.SetPacker(&packer);
}

ProgramMix::~ProgramMix() {
  m_mix.SetNeighbours(nullptr);
  m_mix.SetPacker(nullptr);
  m_mix.SetScopes(nullptr);
}

// Both values are read again on each container call, so a change to UniMatrix::appPath or
// persistenceMaster after construction takes effect on the next read or save.
zv_Mix& ProgramMix::Mix() {
  m_mix.appPath = UniMatrix::appPath;
  m_mix.SetScopes(UniMatrix::persistenceMaster);
  return m_mix;
}

MixRead ProgramMix::ReadPersistenz(const std::string& path, bool settingsOnly) {
  return Mix().ReadPersistenz(path, settingsOnly);
}

bool ProgramMix::SaveFinalMix(const std::string& target, const std::string& author,
                              const std::string& title, int32_t newMix) {
  return Mix().SaveFinalMix(target, author, title, newMix);
}

std::string ProgramMix::MixErkennung(const std::string& path) { return Mix().MixErkennung(path); }

// A mix without an edition word answers 0.
int32_t ProgramMix::MixEditionWord(const std::string& path) {
  return Mix().MixEditionWord(path).value_or(0);
}

std::string ProgramMix::ReadTitel(const std::string& path) { return Mix().ReadTitel(path); }

std::string ProgramMix::ReadAutor(const std::string& path) { return Mix().ReadAutor(path); }

int32_t ProgramMix::SaveMix(const std::string& path, int32_t createNew) {
  // -1 stands for "no bridge"; otherwise the answer is the engine's own.
  return With(UniMatrix::bridge, -1, [&](zv_Vandrel& bridge) {
    std::string mix = path;
    return bridge.R_SaveMix(mix, createNew);
  });
}

int32_t ProgramMix::LoadMix(const std::string& path) {
  return With(UniMatrix::bridge, -1, [&](zv_Vandrel& bridge) {
    std::string mix = path;
    return bridge.R_LoadMix(mix);
  });
}

// Empty at the end of the list, and when the engine did not answer (the
// text is still all spaces).
std::string ProgramMix::NextImportSample() {
  // The room is filled with spaces before the call, so an untouched text can be told apart from an
  // answer.
  return With(UniMatrix::bridge, std::string(), [](zv_Vandrel& bridge) {
    std::string name(kImportRoom, ' ');
    bridge.R_GetImportSample(name);
    if (name == std::string(kImportRoom, ' ')) return std::string();
    return ToolBox().TrimNull(name);
  });
}

void ProgramMix::ReplaceText(const std::string& oldText, const std::string& newText) {
  With(UniMatrix::bridge, [&](zv_Vandrel& bridge) {
    std::string from = oldText;
    std::string to = newText;
    bridge.R_ReplaceText(from, to);
  });
}

void ProgramMix::ReplacePathForText(const std::string& text, const std::string& newPath) {
  With(UniMatrix::bridge, [&](zv_Vandrel& bridge) {
    std::string name = text;
    std::string path = newPath;
    bridge.R_ReplacePathForText(name, path);
  });
}

bool ProgramMix::SaveImports() {
  // False when the arranger module is not loaded.
  return UniMatrix::modules.arranger != nullptr && UniMatrix::modules.arranger->saveImports;
}

void ProgramMix::ChangePoolSimply() {
  // Without an organizer the pool is changed for an empty scene name; with no sample pool module
  // nothing happens.
  const std::string scene =
      UniMatrix::organizer != nullptr ? UniMatrix::organizer->actualScene : std::string();
  With(UniMatrix::modules.samplePool,
       [&](SamplePoolModule& pool) { pool.ChangePool(scene, true); });
}

bool ProgramMix::TraceOn() { return UniMatrix::debugOn; }

void ProgramMix::Trace(const std::string& line) {
  UniMatrix::Step([&] { ToolBox().MakeMSG(line, true, true, true, false); });
}

}  // namespace korvan
