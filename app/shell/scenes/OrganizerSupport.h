// Inside the scene organizer: one guarded step, the objects a step needs, the
// product's scene names and the skin engine's universal commands.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/ResumeNext.h"
#include "shell/handlers/HandlerSupport.h"
#include "shell/startup/ShellState.h"
#include "zvac/ZvException.h"

namespace korvan::organizer {

// The product's scenes, and the screen name of the groove generator, which
// has no scene of its own.
inline constexpr const char* kMain = "MAIN";
inline constexpr const char* kMixer = "MIXER";
inline constexpr const char* kMixerEffects = "MIXEREFFECTS";
inline constexpr const char* kFxBox = "FXBOX";
inline constexpr const char* kRecordingStudio = "RECORDINGSTUDIO";
inline constexpr const char* kVoiceGenerator = "VOICEGENERATOR";
inline constexpr const char* kNoiseGenerator = "NOISEGENERATOR";
inline constexpr const char* kHyperGenerator = "HYPERGENERATOR";
inline constexpr const char* kBassGenerator = "BASSGENERATOR";
inline constexpr const char* kDrumMatrix = "DRUMMATRIX";
inline constexpr const char* kDrumPads = "DRUMPADS";
inline constexpr const char* kGrooveGenerator = "GrooveGenerator";
inline constexpr const char* kAnimator = "ANIMATOR";
inline constexpr const char* kSamplePool = "SAMPLEPOOL";
inline constexpr const char* kImpressum = "IMPRESSUM";
inline constexpr const char* kVideoExport = "VIDEOEXPORT";
inline constexpr const char* kVideoExportAdvanced = "VIDEOEXPORTADVANCED";
inline constexpr const char* kShortcutBox = "SHORTCUTBOX";
inline constexpr const char* kOptionBox = "OPTIONBOX";
inline constexpr const char* kDialogBox = "DIALOGBOX";

// Child slots of the composite, as positions after the parent.
inline constexpr size_t kParent = 0;
inline constexpr size_t Child(size_t slot) { return slot + 1; }

// Runs one step; a failure is reported and passed over.
template <class F>
void Step(F&& step) {
  ResumeNext("RQSceneOrganizer", std::forward<F>(step));
}

// The object, or a failure of the step that needs it.
template <class T>
T& Need(T* part, const char* name) {
  if (part == nullptr) throw zvac::CZvMessageException((std::string("no ") + name).c_str());
  return *part;
}

inline ISkinEngine& Skin() { return Need(UniMatrix::skinEngine, "skin engine"); }
inline zv_Vandrel& Bridge() { return Need(UniMatrix::bridge, "engine bridge"); }
inline AppModules& Modules() { return UniMatrix::modules; }
inline ArrangerModule& Arranger() { return Need(Modules().arranger, "main screen"); }

// Scene names compare without regard to letter case.
inline bool Is(std::string_view name, std::string_view scene) {
  return UniMatrix::EqualsWord(name, scene);
}

// A universal command of the skin engine with the values given.
template <class... Values>
void Universal(const char* word, Values... values) {
  Step([&] { Skin().UniversalBefehl(word, EventArgs{std::any(values)...}); });
}

// A line of the debug output while tracing is on.
void Trace(const std::string& text);

}  // namespace korvan::organizer
