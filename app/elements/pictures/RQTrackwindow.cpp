/*
 * Implements the track window element, which only builds its frame from the skin record and reads
 * its state word. Of its nine picture slots it loads just the passive picture and the four resize
 * patterns. It lends the passive picture's memory canvas and its top value by name. A press inside
 * it sends its push and then opens its first menu; release and move only report the hit.
 */
#include "elements/pictures/RQTrackwindow.h"

#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"

namespace korvan {

RQTrackwindow::RQTrackwindow()
    : HostedElement({PictureSlot::Active, PictureSlot::Invisible, PictureSlot::ActiveRollover,
                     PictureSlot::Passive, PictureSlot::PassiveRollover,
                     PictureSlot::ResizePattern_P, PictureSlot::ResizePattern_A,
                     PictureSlot::ResizePattern_PR, PictureSlot::ResizePattern_AR},
                    false, Menus::One) {}

RQTrackwindow::~RQTrackwindow() = default;

void RQTrackwindow::CreateElement(const RQTransferbutton& transferButton,
                                  KeyedList<RQTransferBitmap*>* bitmapcoll,
                                  KeyedList<RQTransferbutton*>* buttoncoll,
                                  RQPersistanceMaster2* PersistanceMaster,
                                  RQSourceMaster* sourcemaster, RQToolBox2* toolobject,
                                  RQInterface* interfaceobject, int32_t elementindex) {
  // The nine slots and the single menu set in the constructor are filled here from the skin
  // record.
  CreateFrame(transferButton, bitmapcoll, buttoncoll, PersistanceMaster, toolobject,
              interfaceobject, elementindex);
  BStatus = CF::ParseStateWord(transferButton.state);
}

int32_t RQTrackwindow::GetMemDC(const std::string& picture) {
  const RQBitmap* passive = Picture(PictureSlot::Passive);
  // Returns 0 unless the name is "passive" and that picture exists and is loaded.
  if (!EqualsText(picture, "passive") || passive == nullptr || !passive->loaded) return 0;
  return passive->memdc;
}

int32_t RQTrackwindow::GetMemDCHeight(const std::string& picture) {
  const RQBitmap* passive = Picture(PictureSlot::Passive);
  if (!EqualsText(picture, "passive") || passive == nullptr || !passive->loaded) return 0;
  // Returns the passive picture's memTop under the same conditions as GetMemDC.
  return passive->memTop;
}

void RQTrackwindow::LoadGraphics(RQSourceMaster* sourcemaster) {
  // Only these are ever loaded; the state pictures are made and released.
  for (PictureSlot slot :
       {PictureSlot::Passive, PictureSlot::ResizePattern_P, PictureSlot::ResizePattern_A,
        PictureSlot::ResizePattern_PR, PictureSlot::ResizePattern_AR}) {
    // The false argument is passed on to each picture's own loader.
    if (RQBitmap* picture = Picture(slot)) picture->LoadGraphics(sourcemaster, false);
  }
}

bool RQTrackwindow::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                  bool itsme) {
  if (!HitTest(mausx, mausy)) return false;
  // Button, shift and itsme are ignored; the push with its calls comes before the menu opens, and
  // -1, -1 is passed as the menu position.
  PushMe(true);
  if (ContextMenuElement* menu = Menu(1)) menu->ShowContext(-1, -1);
  return true;
}

bool RQTrackwindow::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  // Release and move do nothing beyond reporting whether the point hits.
  return HitTest(mausx, mausy);
}

bool RQTrackwindow::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return HitTest(mausx, mausy);
}

}  // namespace korvan
