// The program-wide mouse pointer (hourglass, default, hand, invisible) and the
// hidden form that holds the two pointer pictures. Also the font manager,
// which the program never uses: every operation does nothing.
#pragma once

#include "foundation/elementbridge/EventSink.h"
#include "window/events/Input.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>

namespace korvan {

class RQInterface;
class RQToolBox2;

// The pointer pictures: a two-colour hand of 32 x 32 pixels with its hot spot
// at (6, 0), and a 32 x 32 pointer whose pixels are all transparent.
platform::win::PointerShape HandPointerPicture();
platform::win::PointerShape NullPointerPicture();

class CursorForm {
 public:
  platform::win::PointerShape HandCursor = HandPointerPicture();
  platform::win::PointerShape NullCursor = NullPointerPicture();
  // The form is never shown; nothing to hide.
  void UnloadAll() {}
};

class RQCursor {
 public:
  RQCursor();
  // Releases the picture form; the pointer operations stay usable.
  void UnloadAll();
  // Members of the element protocol that do nothing here.
  std::any GetValue(const std::string& parameter) { return {}; }
  void SetValue(const std::string& parameter, const std::any& value) {}
  std::any UniversalObjectBefehl(const std::string& FunctionName, const EventArgs& values = {}) {
    return {};
  }

  void MausUhr();     // the hourglass
  void MausZeiger();  // each window shows its own pointer
  void MausHand();    // the hand
  void NullMaus();    // no pointer visible

 private:
  std::unique_ptr<CursorForm> m_form;
};

class RQFontManager {
 public:
  int32_t Create(RQInterface* interfaceobject, RQToolBox2* toolobject) { return 0; }
  int32_t FontRequest(int32_t height, int32_t fontweight, bool italic, bool fontUnderline,
                      bool fontStrike, const std::string& reqfontname) {
    return 0;
  }
  int32_t SetFont(int32_t leinwandHDC, int32_t fontID) { return 0; }
  int32_t FreeFont(int32_t oldfonthandle) { return 0; }
  int32_t UnloadAll() { return 0; }
};

}  // namespace korvan
