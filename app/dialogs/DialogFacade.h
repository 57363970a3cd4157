// What the dialog objects of application code share: each makes its own
// dialog window when it is made and passes every call straight on. After
// UnloadAll the window is gone: every call answers 0 and leaves the texts
// given by reference as they were.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "dialogs/SkinnedDialog.h"

namespace korvan {

template <class Form>
class DialogFacade {
 public:
  int32_t Set_ModalTimer_CallBackObject(std::shared_ptr<ModalTimerCallback> o,
                                        int32_t timeConst_ms) {
    if (m_window) m_window->SetModalTimerCallBackObject(std::move(o), timeConst_ms);
    return 0;
  }
  int32_t UnloadAll() {
    if (m_window) m_window->UnloadAll();
    m_window.reset();
    return 0;
  }
  std::any GetValue(const std::any& parameter) { return {}; }
  int32_t SetValue(const std::any& parameter, const std::any& value) { return 0; }
  std::any UniversalObjectBefehl(const std::string& word, const std::array<std::any, 10>& values) {
    return {};
  }
  // The window object; none after UnloadAll.
  Form* Window() { return m_window.get(); }

 protected:
  explicit DialogFacade(DialogPump pump) : m_window(std::make_unique<Form>(std::move(pump))) {}

  std::unique_ptr<Form> m_window;
};

// A dialog with labels, whose face, colour and size are set before it shows.
template <class Form>
class LabelledDialogFacade : public DialogFacade<Form> {
 public:
  int32_t SetLabelFontColor(int32_t FontColor) {
    if (this->m_window) this->m_window->SetLabelFontColor(FontColor);
    return 0;
  }
  int32_t SetLabelFontSize(int32_t fontsize) {
    if (this->m_window) this->m_window->SetLabelFontSize(fontsize);
    return 0;
  }

 protected:
  using DialogFacade<Form>::DialogFacade;
  // Each dialog names this call its own way.
  int32_t SetFontName(const std::string& NewFontName) {
    if (this->m_window) this->m_window->SetFontName(NewFontName);
    return 0;
  }
  // The title set, then the run: its answer, 0 without a window.
  template <class Run>
  int32_t Show(const std::string& title, Run&& run) {
    if (!this->m_window) return 0;
    this->m_window->SetTitle(title);
    return std::forward<Run>(run)(*this->m_window);
  }
};

}  // namespace korvan
