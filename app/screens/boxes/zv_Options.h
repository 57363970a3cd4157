// The option box "OPTIONBOX": the arranger backgrounds' animation and its
// style, the main arranger's track order, the quick tips, the help file, the
// shortcut box and the background picture's dialog. Animation, style and
// track order persist in the scope "Globale"; the quick tips are the shell's
// "maQuickies", which it writes at shutdown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/seams/AppModules.h"

namespace korvan {

class zv_Options : public OptionsModule {
 public:
  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;

  // Opens a document of the product folder with the desktop; tests record.
  std::function<bool(const std::string& path)> openDocument;

  // The help file: the shell's help file name in the product folder (two
  // levels above the program folder), only when it is a document there;
  // empty otherwise.
  static std::string HelpDocument();

  // Every element name the module resolves, in the order it resolves them.
  static const std::vector<std::string>& ElementNames();

 private:
  struct Element;
  static const Element kElements[];

  bool TakeAnimation(int32_t elementindex);
  bool TakeTrackOrder(int32_t elementindex);
  bool TakeQuickTips(int32_t elementindex);
  void OpenHelp();

  int32_t CLOSE_I = -1;
  int32_t ANIMATIONTYPE01_I = -1;
  int32_t ANIMATIONTYPE02_I = -1;
  int32_t ANIMATIONTYPE03_I = -1;
  int32_t ONTOP_I = -1;
  int32_t ATBOTTOM_I = -1;
  int32_t QUICKTIPON_I = -1;
  int32_t QUICKTIPOFF_I = -1;
  int32_t OK_I = -1;
  int32_t BROWSE_I = -1;
  int32_t BACKGROUND_I = -1;
  int32_t TITLEMOVER_I = -1;
};

}  // namespace korvan
