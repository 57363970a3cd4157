// The hyper and bass generator screens: a step matrix of 25 keys by 16 steps
// whose notes play one sample, pitched by key. The engine's generator holds
// the pattern; the screen turns clicks into engine calls, plays the pattern
// as a loop or a one-bar preview, previews single keys, switches the
// metronome, clears the pattern and saves it as a WAV sample that joins the
// sample catalogue.
//
// One class serves both screens; a table of differences (scene, prefix,
// engine routines, defaults, answer code) makes it the one or the other.
#pragma once

#include <cstdint>
#include <string>

#include "bridge/zv_Vandrel.h"
#include "screens/generators/SampleNamePrompt.h"
#include "shell/seams/AppModules.h"

namespace korvan {

class zv_KeyGenerator : public GeneratorModule {
 public:
  // Where the two screens differ.
  struct Kind {
    const char* module;        // the module's name in reports
    const char* traceName;     // the module's name in the protocol
    const char* scene;         // "HYPERGENERATOR"
    const char* prefix;        // "HG_"
    const char* trackElement;  // the arranger display's place, "HG_HYPERTRACK"
    int32_t GeneratorModule::*trackMember;
    const char* metroKey;  // persistence keys of scope 2
    const char* soundKey;
    const char* defaultSound;  // catalogue name when none is stored
    int32_t soundMatrix;       // generator number of R_SetMatrixDefaultSound
    int32_t displayEntry;      // entry of UniMatrix::displayTexts
    bool bass;                 // the bass generator's engine routines, with slides
    bool clearShowsWait;       // the clear button shows the wait pointer first
    const char* saveWord;      // the scene word of the save proposal
    int32_t answerCode;        // the message box's answer code of the name prompt
  };

  static const Kind kHyper;
  static const Kind kBass;

  explicit zv_KeyGenerator(const Kind& kind)
      : m_kind(kind), m_prompt(kind.module, kind.saveWord, kind.answerCode) {}

  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;
  void MatrixEvent(const std::string& elementname, int32_t elementindex, int32_t matrixElementX,
                   int32_t matrixElementY, int32_t elementStatus,
                   std::optional<int32_t> shortcuts) override;
  void OrganizeContextMenu(const std::string& key) override;
  void DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) override;

  const Kind& kind() const { return m_kind; }
  // The path the pattern is saved under, and its folder.
  const std::string& SavePath() const { return m_prompt.Path(); }
  const std::string& SaveFolder() const { return m_prompt.Folder(); }

  int32_t sceneHwnd = 0;  // the scene's window, once set up

 private:
  void AskSampleName();
  void HighlightKey(int32_t elementindex);
  // The stop steps: the engine stops, the main screen's play button and,
  // with `playButton`, the screen's own go passive.
  void StopSteps(bool playButton);
  bool IsKey(int32_t elementindex) const;
  bool IsStep(int32_t elementindex) const;
  std::string Name(const char* rest) const { return std::string(m_kind.prefix) + rest; }
  // The engine routines of the screen's generator.
  void EnginePlay(int32_t use);
  void EnginePreview();
  void EnginePlayKey(int32_t key);
  void EngineClear();
  int32_t EngineExport(const std::string& path);

  const Kind& m_kind;
  int32_t LOOP_I = 0;
  int32_t CLEAR_I = 0;
  int32_t BACKGROUND_I = 0;
  int32_t STEP_I[16] = {};
  int32_t KEY_I[25] = {};
  SampleNamePrompt m_prompt;
};

class zv_HyperGenerator final : public zv_KeyGenerator {
 public:
  zv_HyperGenerator() : zv_KeyGenerator(kHyper) {}
};

class zv_BassGenerator final : public zv_KeyGenerator {
 public:
  zv_BassGenerator() : zv_KeyGenerator(kBass) {}
};

}  // namespace korvan
