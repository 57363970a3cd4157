/*
 * Keeps the debug list's text and line count, and passes showing, layout and parenting on to an
 * optional IDebugWindow. While no window is set, each method leaves the window alone, but
 * PrintListe still builds the list.
 */
#include "foundation/TamselsDebugger.h"

#include "foundation/SkinEngine.h"

#include <algorithm>

namespace korvan {

void TamselsDebugger::Form_Load() {
  if (window_ != nullptr) {
    window_->Show();
    window_->SetParentWindow(0);
  }
}

void TamselsDebugger::Form_Resize() {
  if (window_ == nullptr) {
    return;
  }
  const IDebugWindow::Rect r = window_->WindowRect();
  window_->PlaceWindowOnTop(r);
  // The list starts at 0,0. max keeps a window smaller than kListMargin from giving the list a
  // negative size.
  window_->PlaceList(IDebugWindow::Rect{0, 0, std::max(0, r.width - kListMargin),
                                        std::max(0, r.height - kListMargin)});
}

void TamselsDebugger::PrintListe(const std::string& text) {
  ++lineCount_;
  // Prepends, so the newest line comes first. A third call with "x" makes the list begin
  // "3\tx\r\n".
  liste_ = std::to_string(lineCount_) + "\t" + text + "\r\n" + liste_;
  if (window_ != nullptr) {
    window_->SetListText(liste_);
  }
}

void TamselsDebugger::Loesen() {
  if (window_ != nullptr) {
    window_->SetParentWindow(0);
  }
}

void TamselsDebugger::Verankern(ISkinEngine* skinEngine) {
  if (window_ != nullptr && skinEngine != nullptr) {
    window_->SetParentWindow(skinEngine->GetSceneWindowHwnd(1));
  }
}

} // namespace korvan
