// The sample pool: a scene shown over the current screen whose sample window
// holds the engine's archive view. The module chooses which category buttons
// the pool shows for the screen beneath it, remembers each screen family's
// category, fills the archive view with the chosen group through the sample
// catalogue, scrolls it by lines, runs the sample window's context menu
// (sort orders, rename, delete) and moves a sample dropped on a category
// button into that button's group.
//
// It reaches the skin through Shell().skin, the engine through the engine
// bridge, the catalogue and the message box through the shell's handles.
// Every step runs on its own: a missing part or a failing call skips that
// step only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/forms/Forms.h"
#include "media/archive/zV_Archiv.h"
#include "media/archive/zV_Ex.h"
#include "shell/seams/AppModules.h"

namespace korvan {

class zv_SamplePool : public SamplePoolModule {
 public:
  // The screen families; each has its own category buttons and remembers
  // the one chosen last.
  enum class Family { Main, Groove, Hyper, Bass, Animator, None };

  // Element indices beside those of SamplePoolModule.
  int32_t MYSOUNDS_I = 0;
  int32_t NORMAL_KONTEXT_I = 0;
  int32_t IMPORT_KONTEXT_I = 0;
  // The scene the pool buttons were last arranged for.
  std::string habIchSchon;

  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;
  // Shows the archive browser over the sample window at the archive's
  // address (ArchiveAddress); hidden again by HideArchiv.
  void ShowArchiv();
  // The sound archive's address: the user's setting "ArchiveAddress" of the
  // key [SamplePool] in the settings file (korvan.ini in the settings
  // folder), else the skin's text T_WWW_ARCHIVE (`skinText`, the key itself
  // when the skin has no such text: then none).
  static std::string ArchiveAddress(const std::string& settingsFile, const std::string& skinText);
  static std::string SettingsFile();
  void HideArchiv() override;
  // The archive browser, made at its first showing.
  std::unique_ptr<zV_Archiv> archiv;
  // The explorer over the sample window (the file system, opened at the
  // user's home folder), made at its first showing; a double-clicked file
  // plays in the main screen's second preview player.
  std::unique_ptr<zV_Ex> explorer;
  void HideExplorer() override;
  void SetPoolDefaults() override;
  void OrganizeContextMenu(const std::string& key) override;
  void DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) override;
  void DLS005_DeleteSample_Answer(int32_t answer) override;
  void SwitchPool(int32_t group);
  void LineUpPool() override;
  void LineDownPool() override;
  void ChangePool(const std::string& scenename, bool machEsEinfach) override;
  void DropInNewGroup(const std::string& sampleName) override;

  // Every element name the module resolves, in the order it resolves them.
  static const std::vector<std::string>& ElementNames();
  // The family of a scene; the groove family also answers to the scene word
  // "GrooveGenerator" when withGrooveWord is set.
  static Family FamilyOf(const std::string& scene, bool withGrooveWord);

  // The category button the family shows now (its element index).
  int32_t SetButton(Family family) const;
  // The pool scroller's value of a group (1 to 32); 0 for another group.
  double ScrollValue(int32_t group) const;

 private:
  // One position of the pool's button bar.
  struct PoolButtonSlot {
    int32_t shownElement = -1;
    int32_t coverElement = 0;
    std::map<std::string, int32_t> sceneButtons;  // by the scene name in capitals
  };
  // A category button: its family (None: SP_MYSOUNDS, whose family is the
  // current screen's) and its group.
  struct Category {
    int32_t element = 0;
    Family family = Family::None;
    int32_t group = 0;
  };

  int32_t& Element(const char* name);
  std::vector<Category> Categories() const;
  std::optional<Category> CategoryOf(int32_t elementindex) const;
  void TakeCategory(const Category& category);
  int32_t Lines(int32_t group) const;
  void SeekArchive(int32_t group);
  void StepPool(bool up);
  void RegisterPoolButtons(int32_t first, int32_t count);
  void ArrangePoolButtons(const std::string& scenename);
  void ShowExplorer();
  void SetArchivMode();
  void AskNewSampleName();
  void AskDeleteSample();
  bool IsOwnElement(int32_t elementindex) const;

  std::map<std::string, int32_t> m_elements;  // by name
  std::vector<PoolButtonSlot> m_slots;        // slot n at n - 1
  std::array<double, 33> m_scrollValues{};
  std::array<int32_t, 5> m_setButtons{};
  bool m_forceSwitch = false;
  std::string m_renameName;
};

}  // namespace korvan
