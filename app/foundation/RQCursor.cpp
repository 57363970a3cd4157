/*
 * Sets the application's mouse pointer: wait and default come from the system, and a hand or an
 * empty pointer come from pictures. The form holds the hand and empty pointers. Once UnloadAll has
 * freed the form, those pictures are built anew on each call.
 */
#include "foundation/RQCursor.h"

namespace korvan {

win::PointerShape HandPointerPicture() {
  win::PointerShape hand;
  hand.hotX = 6;
  hand.hotY = 0;
  // '#' black, '-' white, blank transparent: a hand pointing up with the
  // index finger, its tip at the hot spot.
  hand.rows = {
      "     ##",
      "    #--#",
      "    #--#",
      "    #--#",
      "    #--#",
      "    #--###",
      "    #--#--###",
      "    #--#--#--##",
      "    #--#--#--#-#",
      "##  #--#--#--#--#",
      "#--##--------#--#",
      "#---#-----------#",
      " #--------------#",
      "  #-------------#",
      "  #------------#",
      "   #-----------#",
      "   #----------#",
      "    #---------#",
      "    #---------#",
      "     #-------#",
      "     #-------#",
      "     #########",
  };
  return hand;
}

// A default-built pointer shape, used as the empty pointer.
win::PointerShape NullPointerPicture() { return win::PointerShape{}; }

RQCursor::RQCursor() : form_(std::make_unique<CursorForm>()) {}

void RQCursor::UnloadAll() {
  if (form_) {
    form_->UnloadAll();
  }
  form_.reset();
}

void RQCursor::MausUhr() { win::setAppPointer(win::Pointer::Wait); }

void RQCursor::MausZeiger() { win::setAppPointer(win::Pointer::Default); }

void RQCursor::MausHand() { win::setAppPointer(form_ ? form_->HandCursor : HandPointerPicture()); }

void RQCursor::NullMaus() { win::setAppPointer(form_ ? form_->NullCursor : NullPointerPicture()); }

} // namespace korvan
