// The progress window as long work drives it: started with a title, shown
// modally, fed fractions, closed by the work or by the user's Cancel.
#pragma once

#include <string>

namespace korvan {

class IProgressWindow {
 public:
  virtual ~IProgressWindow() = default;
  // Clears the cancel flag and the bar and lays the window out.
  virtual void Starten(const std::string& title) = 0;
  // Shows the window modally; returns when it closes (Beenden or Cancel).
  virtual void ShowModal() = 0;
  // The bar, fraction 0..1.
  virtual void SetProzent(double fraction) = 0;
  virtual void Beenden() = 0;
  // Cancel was clicked; the caller may set or clear it too.
  virtual bool GetCancelClick() const = 0;
  virtual void SetCancelClick(bool cancel) = 0;
};

}  // namespace korvan
