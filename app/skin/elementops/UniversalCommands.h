// The universal commands behind RQAppMaster2::UniversalBefehl: the sixty
// command words in the order they are tested and what each runs. Every
// command converts the values it uses when it runs; a value it needs that
// cannot be converted, an index outside its table or an element without the
// member ends that step silently. A command leaves the result at the 16-bit
// 1 unless it is a getter.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "skin/elementops/UniversalValues.h"

namespace korvan {

class RQAppMaster2;
class MemoryCanvasFamily;
class RQElement;

class UniversalCommands {
 public:
  using Run = void (*)(RQAppMaster2& engine, const UniversalValues& values, std::any& result);
  struct Command {
    std::string_view word;
    Run run;
  };
  static constexpr size_t kCount = 60;
  static const std::array<Command, kCount>& Table();
  // The element at the index that value0 gives; nullptr when it gives none.
  static RQElement* ElementOf(RQAppMaster2& e, const UniversalValues& v);

  // ---- windows, pointer, switches and pages (WindowCommands.cpp)
  static void UpdateWindow(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void SetFocus(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void SendMausEvents(RQAppMaster2& e, const UniversalValues& v, bool on);
  static void SendDragEvents(RQAppMaster2& e, const UniversalValues& v, bool on);
  static void SendUniversalEvents(RQAppMaster2& e, const UniversalValues& v, bool on);
  static void SetAppVisible(RQAppMaster2& e, bool visible);
  static void GetSceneWindow(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void LockMousePos(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  // value0 scene; the four numbers of the placement from value1 on; which
  // of them the call uses.
  enum class Placement { Both, Position, Size };
  static void PlaceWindow(RQAppMaster2& e, const UniversalValues& v, Placement placement);
  static void Minimize(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void Maximize(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  // The help file of the application description, or value0.
  static void ShowHelp(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void OpenPage(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  // Opens the document that a name from skin data gives, joined to the
  // program folder, when it passes the checks (ProductFiles.h).
  static void OpenDocument(RQAppMaster2& e, const std::string& name);

  // ---- file dialogs (DialogCommands.cpp)
  static void UniDialog_Gethwnd(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void UniDialog_SetParent(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void UniDialogBefehl(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void ShowDialog(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void CancelDialog(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void DialogOK(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void DialogSelectAll(RQAppMaster2& e, const UniversalValues& v, std::any& result);

  // ---- element play and values (ElementPlayCommands.cpp)
  static void FadeButtonOut(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void CallContextmenu(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void StartTurntable(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void SetTurntableSpeed(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void StopTurntable(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void SetJumpStep(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void LoadSample(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void SetEQValues(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void StartDrumMatrix(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void StopDrumMatrix(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void StopDrumTaktleiste(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void StartDrumTaktleiste(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void ResetDrumMatrix(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void GetMemDC(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void GetMemDCheight(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void LockButton(RQAppMaster2& e, const UniversalValues& v, bool locked);
  // Starts the step matrix or bar strip at value1 (default 0) and registers
  // it with the tick; the start time it uses (0 when it cannot answer),
  // nothing without an index.
  static std::optional<int32_t> StartPlayer(RQAppMaster2& e, const UniversalValues& v);
  static void MemoryCanvas(RQAppMaster2& e, const UniversalValues& v, std::any& result,
                           int32_t (MemoryCanvasFamily::*member)(const std::string&));

  // ---- documentation and debug lists (CommandDocumentation.cpp)
  static void PrintBMPListe(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void PrintKonstListe(RQAppMaster2& e, const UniversalValues& v, std::any& result);
  static void GetUniversalbefehle(RQAppMaster2& e, const UniversalValues& v, std::any& result);
};

}  // namespace korvan
