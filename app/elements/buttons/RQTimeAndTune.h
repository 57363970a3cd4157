// The XY pad (keyword "TIMEANDTUNE"): one or more sliders that move freely
// over a rectangle, X to the right and Y upwards. The pad reads its ranges,
// pictures and shortcut steps from its description, lays its slider panel
// (TimeAndTuneForm) over its rectangle and reports each change the user
// makes as "SliderChanged" with the element index, X and Y.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQBitmap;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQToolBox2;
class RQTransferBitmap;
class RQTransferbutton;
class TimeAndTuneForm;

class RQTimeAndTune : public RQCommon, public TimeAndTuneFamily {
 public:
  RQTimeAndTune();
  ~RQTimeAndTune() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex);

  // Loads the pictures; with a transparency colour, paints and shapes every
  // slider window (from its mask file when there is one, else writing it).
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  void SetLeinwand(platform::gfx::Surface* F) override;
  // The first call lays the panel into the scene window; every call puts
  // slider 1 back at its start values, silently, and shows the panel.
  void Paint() override;
  // "SliderChanged" (from the panel) goes up with the element index; drops
  // go up while they are switched on.
  std::any UniversalObjectBefehl(const std::string& FunctionName,
                                 const EventArgs& values = {}) override;
  void ActivateDragDrop(bool dragdrop) override { m_dragDrop = dragdrop; }
  // MINX ... NEUTRAL on slider 1, then its values go up.
  void ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift, int32_t x,
                     int32_t y) override;
  void UnloadAll() override;

  void SetTTValues(double x, double y, int32_t reglerIndex) override;
  void SetTTValuesByPromille(int32_t x, int32_t y, int32_t reglerIndex) override;
  void SetTTValuesByPercent(int32_t x, int32_t y, int32_t reglerIndex) override;
  void GetTTValues(double& x, double& y, int32_t reglerIndex) override;
  void GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t reglerIndex) override;
  void GetTTValuesByPercent(int32_t& x, int32_t& y, int32_t reglerIndex) override;

  void MINX_Event();
  void MINY_Event();
  void MAXX_Event();
  void MAXY_Event();
  void MINUSX_Event();
  void MINUSY_Event();
  void PLUSX_Event();
  void PLUSY_Event();
  void NEUTRALX_Event();
  void NEUTRALY_Event();
  void NEUTRAL_Event();

  TimeAndTuneForm* Form() const { return m_form.get(); }
  int32_t SliderNumber() const { return m_sliderNumber; }
  bool NoTouch() const { return m_noTouch; }

 private:
  void ApplySpecial(const std::string& name, const std::string& value,
                    KeyedList<RQTransferBitmap*>* bitmapcoll);
  // A step on one axis: by promille when that step is set, else by value.
  void Step(bool xAxis, int32_t promille, int32_t value);
  void SetNeutral(bool xAxis);
  void ShapeSliders();

  RQInterface* m_bridge = nullptr;
  RQSourceMaster* m_source = nullptr;
  RQToolBox2* m_tool = nullptr;
  platform::gfx::Surface* m_canvasForm = nullptr;
  int32_t m_sceneIndex = 0;
  int32_t m_sliderNumber = 1;
  int32_t m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
  int32_t m_startX = 0, m_startY = 0;
  int32_t m_sliderWidth = 0, m_sliderHeight = 0;
  bool m_noTouch = false;
  // Shortcut steps and neutrals, by value and by promille.
  int32_t m_minusX = 0, m_minusY = 0, m_plusX = 0, m_plusY = 0;
  int32_t m_minusXPromille = 0, m_minusYPromille = 0, m_plusXPromille = 0, m_plusYPromille = 0;
  int32_t m_neutralX = 0, m_neutralY = 0, m_neutralXPromille = 0, m_neutralYPromille = 0;
  bool m_neutralXIsPromille = false, m_neutralYIsPromille = false;
  std::unique_ptr<RQBitmap> m_background;
  std::unique_ptr<RQBitmap> m_slider;
  int32_t m_transparency = 0;
  bool m_hasTransparency = false;
  bool m_placed = false;
  bool m_dragDrop = false;
  std::unique_ptr<TimeAndTuneForm> m_form;
};

}  // namespace korvan
