/*
 * Builds the two pointer pictures and switches the program-wide mouse pointer between hourglass,
 * default, hand and invisible. RQCursor creates a CursorForm in its constructor to hold the hand
 * and null pictures. Once UnloadAll has released that form, MausHand and NullMaus build the
 * pictures afresh, so the pointer calls keep working.
 */
#include "foundation/windows/RQCursor.h"

namespace korvan {

platform::win::PointerShape HandPointerPicture() {
  platform::win::PointerShape hand;
  // Column 6 of the top row is the right-hand '#' of the fingertip, so the click lands on the tip
  // of the finger.
  hand.hotX = 6;
  hand.hotY = 0;
  // '#' black, '-' white, blank transparent: a hand pointing up with the
  // index finger, its tip at the hot spot.
  hand.rows = {
      "     ##",           "    #--#",          "    #--#",          "    #--#",
      "    #--#",          "    #--###",        "    #--#--###",     "    #--#--#--##",
      "    #--#--#--#-#",  "##  #--#--#--#--#", "#--##--------#--#", "#---#-----------#",
      " #--------------#", "  #-------------#", "  #------------#",  "   #-----------#",
      "   #----------#",   "    #---------#",   "    #---------#",   "     #-------#",
      "     #-------#",    "     #########",
  };
  return hand;
}

platform::win::PointerShape NullPointerPicture() { return platform::win::PointerShape{}; }

RQCursor::RQCursor() : m_form(std::make_unique<CursorForm>()) {}

void RQCursor::UnloadAll() {
  if (m_form) {
    m_form->UnloadAll();
  }
  // Resetting after the form's own UnloadAll leaves m_form null, which sends MausHand and NullMaus
  // to their fallback pictures.
  m_form.reset();
}

void RQCursor::MausUhr() { platform::win::setAppPointer(platform::win::Pointer::Wait); }

void RQCursor::MausZeiger() { platform::win::setAppPointer(platform::win::Pointer::Default); }

void RQCursor::MausHand() {
  // Without the form, a fresh hand picture is built on each call.
  platform::win::setAppPointer(m_form ? m_form->HandCursor : HandPointerPicture());
}

void RQCursor::NullMaus() {
  platform::win::setAppPointer(m_form ? m_form->NullCursor : NullPointerPicture());
}

}  // namespace korvan
