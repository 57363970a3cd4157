/*
 * Builds the debug list in memory and forwards it to the IDebugWindow set by SetWindow. Verankern
 * docks the window under scene 1's window, and Form_Load and Loesen make it top-level again with
 * parent 0.
 */
#include "foundation/debug/TamselsDebugger.h"

#include "foundation/elementbridge/SkinEngine.h"

#include <algorithm>

namespace korvan {

void TamselsDebugger::Form_Load() {
  if (m_window != nullptr) {
    m_window->Show();
    m_window->SetParentWindow(0);
  }
}

void TamselsDebugger::Form_Resize() {
  if (m_window == nullptr) {
    return;
  }
  const IDebugWindow::Rect r = m_window->WindowRect();
  m_window->PlaceWindowOnTop(r);
  // With kListMargin 10, a 300x200 window gives a 290x190 list. A window narrower than 10 pixels
  // gives width 0, not a negative width.
  m_window->PlaceList(IDebugWindow::Rect{0, 0, std::max(0, r.width - kListMargin),
                                         std::max(0, r.height - kListMargin)});
}

void TamselsDebugger::PrintListe(const std::string& text) {
  ++m_lineCount;
  // The whole list text is sent again on each line, with the newest line on top.
  m_liste = std::to_string(m_lineCount) + "\t" + text + "\r\n" + m_liste;
  if (m_window != nullptr) {
    m_window->SetListText(m_liste);
  }
}

void TamselsDebugger::Loesen() {
  if (m_window != nullptr) {
    m_window->SetParentWindow(0);
  }
}

void TamselsDebugger::Verankern(ISkinEngine* skinEngine) {
  if (m_window != nullptr && skinEngine != nullptr) {
    m_window->SetParentWindow(skinEngine->GetSceneWindowHwnd(1));
  }
}

}  // namespace korvan
