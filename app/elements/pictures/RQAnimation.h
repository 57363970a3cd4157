// The picture strip element (keyword "STRIP"): one picture of `Phases`
// frames stacked top to bottom, of which it shows frame `ActualPhase`
// (from 1). Application code sets the frame directly (effect lights,
// progress bars); a click on a strip with an active phase plays the
// switch-on animation (frames 1 to Phases, ending active) or, when active,
// the switch-off animation back, both stepped by the engine's loop against
// the millisecond clock. Passive, active and invisible select frames of their
// own and a persistent strip keeps its state in its scope. A "SHAPED" strip
// lives in a window of its own cut to the outline of its picture.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "elements/HostedElement.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class ISkinEngine;
class RQBitmap;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQToolBox2;
class RQTransferBitmap;
class RQTransferbutton;
class ShapeBox;

class RQAnimation : public HostedElement, public StripFamily {
 public:
  RQAnimation();
  ~RQAnimation() override;

  int32_t ActivePhase = 0;
  int32_t PassivePhase = 0;
  int32_t InvisiblePhase = 0;  // no description key sets it
  bool clickTransparent = false;
  bool Remoted = false;
  bool OneWay = false;
  bool ignoreFindWindowCheck = false;
  bool Shaped = false;
  double FramesPerSecond = 24.0;
  uint32_t animationOnStartTime = 0;
  uint32_t animationOffStartTime = 0;
  int32_t TransparencyColor = 0;
  int32_t SceneIndex = 0;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex,
                     KeyedList<int32_t>* AnimationOnColl, KeyedList<int32_t>* AnimationOffColl,
                     ISkinEngine* appmaster);

  // The state's setter: passive, active and invisible choose their frame and
  // a persistent strip writes the word into its scope; it does not paint.
  void SetStatus(int32_t state);

  // ---- the strip family
  // Stored as given (not bounded); repaints when the strip has a picture.
  int32_t SetPhase(int32_t phase) override;
  int32_t GetPhases() override { return Phases; }
  void SetFramesPerSecond(double frames) override { FramesPerSecond = frames; }
  // Passive: starts the switch-on animation; active: the switch-off one.
  void OrganiseAnimation() override;
  bool DoAnimationOnControl() override;
  bool DoAnimationOffControl() override;
  void ResetAnimation(const std::string& elementState) override;
  void ResetAnimationLoud(const std::string& elementState) override;

  int32_t GetDBIndex() const { return ElementIndex(); }
  void SetShapeBox(const std::any& sbox) override;
  ShapeBox* OwnWindow() const { return m_shapeBox.get(); }
  bool HasPicture() const { return bool(m_picture); }

  // ---- the element protocol
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  // The frame ActualPhase; a frame outside 1 .. Phases paints nothing.
  void Paint() override;
  void PaintSilent(int32_t elementState) override;
  // A shaped strip takes presses only from its own window (itsme).
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override {
    return false;
  }
  void PushMe(bool DoCalls = true) override;
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag = true) override;
  void ResetElement() override;
  void ResetRadioGroup(const std::string& RadioGroupName) override;
  void UnloadAll() override;

 private:
  void ApplySpecial(const std::string& name, const std::string& value);
  bool StripHit(int32_t x, int32_t y) const;
  void SendCommand();
  void PaintInto(platform::gfx::Surface* target, int32_t xOffset, int32_t yOffset);
  void CutOwnWindow();
  // The animation's length in ms; 0 when frame rate or phases make none.
  double Duration() const;

  ISkinEngine* m_engine = nullptr;
  int32_t m_scope = 0;                                // 0: not persistent
  KeyedList<RQTransferBitmap*>* m_bitmaps = nullptr;  // only while created
  KeyedList<int32_t>* m_onColl = nullptr;
  KeyedList<int32_t>* m_offColl = nullptr;
  std::unique_ptr<RQBitmap> m_picture;
  std::shared_ptr<ShapeBox> m_shapeBox;
  bool m_shapeBoxPlaced = false;
};

}  // namespace korvan
