// The interpreter of the universal commands: the word selects a command of
// the table by a whole-word comparison without regard to letter case, tested
// in table order; the command runs on the values it uses.
#include "skin/elementops/UniversalCommands.h"

#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "skin/RQAppMaster2.h"

namespace korvan {

namespace {

using E = RQAppMaster2;
using V = UniversalValues;
using U = UniversalCommands;

}  // namespace

// The table is built once, on the first call, as a function-local static, and is shared
// afterwards. More entries than kCount would fail to compile.
const std::array<UniversalCommands::Command, UniversalCommands::kCount>&
UniversalCommands::Table() {
  static const std::array<Command, kCount> table{{
      {"YR_UniDialog_Gethwnd", &U::UniDialog_Gethwnd},
      {"YR_UniDialog_SetParent", &U::UniDialog_SetParent},
      {"YR_FadeButtonOut", &U::FadeButtonOut},
      {"YR_MausUhr", [](E& e, const V&, std::any&) { e.MausUhr(); }},
      {"YR_MausZeiger", [](E& e, const V&, std::any&) { e.MausZeiger(); }},
      {"YR_NullMaus", [](E& e, const V&, std::any&) { e.NullMaus(); }},
      {"YR_MausHand", [](E& e, const V&, std::any&) { e.MausHand(); }},
      {"YR_UpdateWindow", &U::UpdateWindow},
      {"YR_SetFocus", &U::SetFocus},
      {"YR_QuicktipsOn", [](E& e, const V&, std::any&) { e.QuicktipsOn(); }},
      {"YR_QuicktipsOff", [](E& e, const V&, std::any&) { e.QuicktipsOff(); }},
      {"YR_LockSurface", [](E& e, const V&, std::any&) { e.LockSurface(); }},
      {"YR_UnlockSurface", [](E& e, const V&, std::any&) { e.UnlockSurface(); }},
      // Words only: the values are converted and nothing else happens.
      {"YR_AnimatedCursorOn",
       [](E&, const V& v, std::any&) {
         // The second value is converted only when the first one reads as text. Both results are
         // discarded.
         if (v.Text(0)) v.Int(1, 0);
       }},
      {"YR_AnimatedCursorOff", [](E&, const V& v, std::any&) { v.Int(0, 0); }},
      {"YR_AnimationOn", [](E& e, const V&, std::any&) { e.m_animationsOff = false; }},
      {"YR_AnimationOff", [](E& e, const V&, std::any&) { e.m_animationsOff = true; }},
      {"YR_UNIDialogbefehl", &U::UniDialogBefehl},
      {"YR_CallContextmenu", &U::CallContextmenu},
      {"YR_StartTurntable", &U::StartTurntable},
      {"YR_SetTurntableSpeed", &U::SetTurntableSpeed},
      {"YR_StopTurntable", &U::StopTurntable},
      {"YR_SendMausEventsToCom", [](E& e, const V& v, std::any&) { SendMausEvents(e, v, true); }},
      {"YR_SendNoMausEventsToCom",
       [](E& e, const V& v, std::any&) { SendMausEvents(e, v, false); }},
      {"YR_SendDragEventsToCom", [](E& e, const V& v, std::any&) { SendDragEvents(e, v, true); }},
      {"YR_SendNoDragEventsToCom",
       [](E& e, const V& v, std::any&) { SendDragEvents(e, v, false); }},
      {"YR_SendUniversalEventsToCom",
       [](E& e, const V& v, std::any&) { SendUniversalEvents(e, v, true); }},
      {"YR_SendNoUniversalEventsToCom",
       [](E& e, const V& v, std::any&) { SendUniversalEvents(e, v, false); }},
      // The engine sends this word itself when the cursor leaves the box of
      // YR_LockMousePos; given to the interpreter it does nothing.
      {"YR_MausPosLockOff", [](E&, const V&, std::any&) {}},
      {"YR_SetAppVisibe", [](E& e, const V&, std::any&) { SetAppVisible(e, true); }},
      {"YR_SetAppInvisible", [](E& e, const V&, std::any&) { SetAppVisible(e, false); }},
      {"YR_GetSceneWindow", &U::GetSceneWindow},
      {"YR_LockMousePos", &U::LockMousePos},
      {"YR_SetJumpStep", &U::SetJumpStep},
      {"YR_SetWindow", [](E& e, const V& v, std::any&) { PlaceWindow(e, v, Placement::Both); }},
      {"YR_SETWINDOWPOS",
       [](E& e, const V& v, std::any&) { PlaceWindow(e, v, Placement::Position); }},
      {"YR_SETWINDOWSIZE", [](E& e, const V& v, std::any&) { PlaceWindow(e, v, Placement::Size); }},
      {"YR_LoadSample", &U::LoadSample},
      {"YR_SHOWDIALOG", &U::ShowDialog},
      {"YR_SetEQValues", &U::SetEQValues},
      {"YR_PrintBMPListe", &U::PrintBMPListe},
      {"YR_PrintKonstListe", &U::PrintKonstListe},
      {"YR_ShowHelp", &U::ShowHelp},
      {"YR_Minimize", &U::Minimize},
      {"YR_Maximize", &U::Maximize},
      {"YR_StartDrumMatrix", &U::StartDrumMatrix},
      {"YR_StopDrumMatrix", &U::StopDrumMatrix},
      {"YR_StopDrumTaktleiste", &U::StopDrumTaktleiste},
      {"YR_StartDrumTaktleiste", &U::StartDrumTaktleiste},
      {"YR_ResetDrumMatrix", &U::ResetDrumMatrix},
      {"YR_GetUniversalbefehle", &U::GetUniversalbefehle},
      {"YR_WWWViaFile", &U::OpenPage},
      {"YR_WWWViaURL", &U::OpenPage},
      {"YR_CancelDialog", &U::CancelDialog},
      {"YR_DialogOK", &U::DialogOK},
      {"YR_DialogSelectAll", &U::DialogSelectAll},
      {"YR_GetMemDC", &U::GetMemDC},
      {"YR_GetMemDCheight", &U::GetMemDCheight},
      {"YR_LockButton", [](E& e, const V& v, std::any&) { LockButton(e, v, true); }},
      {"YR_UnLockButton", [](E& e, const V& v, std::any&) { LockButton(e, v, false); }},
  }};
  // The same array is returned on every call, so the table order is fixed.
  return table;
}

// The first value is read as the element index. When it does not convert, the result is nullptr
// and no lookup is made.
RQElement* UniversalCommands::ElementOf(RQAppMaster2& e, const UniversalValues& v) {
  const std::optional<int32_t> index = v.Int(0);
  return index ? e.ElementAt(*index) : nullptr;
}

std::any RQAppMaster2::UniversalBefehl(const std::string& FunctionName, const EventArgs& values) {
  // The first matching word wins. YR_WWWViaFile and YR_WWWViaURL are two words that share the
  // handler OpenPage.
  for (const UniversalCommands::Command& command : UniversalCommands::Table()) {
    if (!EqualsText(FunctionName, command.word)) continue;
    // Starts as int16 1, which marks a known word; a command may overwrite it.
    std::any result = int16_t{1};
    // The values are wrapped once per call, only after a word has matched.
    const UniversalValues given(values);
    // A step that fails is reported and skipped; the word was known.
    ResumeNext("skin engine command", [&] { command.run(*this, given, result); });
    // The result is returned even when the step failed.
    return result;
  }
  // int16 0 means no word in the table matched.
  return int16_t{0};
}

}  // namespace korvan
