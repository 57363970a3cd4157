// The slider panel of an XY pad: a borderless child window over the pad's
// rectangle carrying one small window per slider ("Regler" 1 to N; 0 is the
// hidden template and never a slider). A slider's value is the place of its
// window, which always lies wholly on the pad: X grows to the right, Y
// upwards, and each limit puts the slider's edge on the pad's border. The
// panel converts between
// positions and values (as values, promille and percent), moves sliders
// under the pointer and reports each pointer move to its owner.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Types.h"

namespace platform::gfx {
class Surface;
}  // namespace platform::gfx
namespace platform::win {
class Window;
struct Message;
}  // namespace platform::win

namespace korvan {

class RQElement;
class RQInterface;
class RQToolBox2;

// What shaped slider windows call when the pointer moves them: pixel
// offsets from the slider's current corner.
class SliderTarget {
 public:
  virtual ~SliderTarget() = default;
  // A press on the slider: moves it by the offsets, the whole slider held
  // on the pad.
  virtual void SetSliderTo(int32_t x, int32_t y, int32_t reglerIndex) = 0;
  // A drag of the slider: the same.
  virtual void SetSliderToMove(int32_t x, int32_t y, int32_t reglerIndex) = 0;
};

class TimeAndTuneForm : public SliderTarget {
 public:
  TimeAndTuneForm();
  ~TimeAndTuneForm() override;
  TimeAndTuneForm(const TimeAndTuneForm&) = delete;
  TimeAndTuneForm& operator=(const TimeAndTuneForm&) = delete;

  bool NoTouch = false;

  // Takes the pad's size from the owner and lies over its rectangle.
  void Create(RQElement* caller, RQInterface* bridge, RQToolBox2* toolbox, int32_t elementindex,
              int32_t reglerAnzahl);
  void SetLimits(double min_X, double max_X, double min_Y, double max_Y);
  // Loads slider window sliderIndex (1 to 32767) at the given pixel
  // rectangle of the panel.
  void CreateSlider(int32_t sliderIndex, int32_t StartPosX, int32_t StartPosY, int32_t SliderWidth,
                    int32_t SliderHeight);

  // Placing and reading by value, promille and percent; none of them reports.
  void SetTTValues(double x, double y, int32_t reglerIndex);
  void SetTTValuesByPromille(int32_t x, int32_t y, int32_t reglerIndex);
  void SetTTValuesByPercent(int32_t x, int32_t y, int32_t reglerIndex);
  void GetTTValues(double& x, double& y, int32_t reglerIndex);
  void GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t reglerIndex);
  void GetTTValuesByPercent(int32_t& x, int32_t& y, int32_t reglerIndex);

  void SetSliderTo(int32_t x, int32_t y, int32_t reglerIndex) override;
  void SetSliderToMove(int32_t x, int32_t y, int32_t reglerIndex) override;

  // Pointer and keys on the panel (client pixels) and on slider window i
  // (pixels inside that window).
  void Form_MouseDown(int16_t button, int16_t shift, float x, float y);
  void Form_MouseMove(int16_t button, int16_t shift, float x, float y);
  void Form_KeyDown(int16_t keyCode, int16_t shift);
  void Form_KeyUp(int16_t keyCode, int16_t shift);
  void Form_OLEDragDrop(std::any& data, int32_t effect, int16_t button, int16_t shift, float x,
                        float y);
  void Regler_MouseDown(int32_t index, int16_t button, int16_t shift, float x, float y);
  void Regler_MouseMove(int32_t index, int16_t button, int16_t shift, float x, float y);
  void Regler_KeyDown(int32_t index, int16_t keyCode, int16_t shift);
  void Regler_KeyUp(int32_t index, int16_t keyCode, int16_t shift);
  void Regler_OLEDragDrop(int32_t index, std::any& data, int32_t effect, int16_t button,
                          int16_t shift, float x, float y);

  // Hides the panel and lets go of the owner, bridge and tool box.
  void UnloadAll();

  // ---- the panel's window, for the owner
  platform::gfx::Surface* Panel() { return m_panel.get(); }
  // The slider's own window; nullptr for an index not loaded.
  platform::gfx::Surface* Slider(int32_t index);
  void PlacePanel(int32_t left, int32_t top, int32_t width, int32_t height);
  void SetParent(int32_t parentHandle);
  void SetEnabled(bool enabled);
  void ShowPanel();
  void ShowSlider(int32_t index);
  int32_t SliderCount() const { return int32_t(m_sliders.size()) - 1; }
  // The slider's rectangle in panel pixels (empty for an index not loaded).
  platform::gfx::Rect SliderRect(int32_t index) const;
  int32_t HalfHeight(int32_t index) const;
  // The slider that lies on top of the others (moved last); 0: none.
  int32_t TopSlider() const { return m_top; }
  bool PanelEnabled() const;
  int32_t PanelHandle() const;

 private:
  struct SliderWindow;
  SliderWindow* At(int32_t index);
  const SliderWindow* At(int32_t index) const;
  void CalcTTValues(int32_t index);
  void CalcTTPromille(int32_t index);
  void SendSliderChanged();
  // How far the slider's left (top) edge can travel on the pad: the pad's
  // width (height) less the slider's; 0 or less leaves no room.
  int32_t TravelX(const SliderWindow& slider) const;
  int32_t TravelY(const SliderWindow& slider) const;
  // Moves slider i with its top-left corner at (left, top), held so that the
  // whole slider lies on the pad.
  void MoveInside(SliderWindow& slider, int32_t index, int64_t left, int64_t top);
  void MoveSlider(SliderWindow& slider, int32_t index, int32_t left, int32_t top);
  int32_t Procedure(platform::win::Message& message);

  RQElement* m_owner = nullptr;
  RQInterface* m_bridge = nullptr;
  RQToolBox2* m_tool = nullptr;
  int32_t m_elementindex = 0;
  std::string m_appPath;
  double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
  int32_t m_width = 0, m_height = 0;  // the pad's W and H
  int32_t m_cx = 0, m_cy = 0;         // the centre worked on last
  double m_x = 0, m_y = 0;            // its values
  int32_t m_xPromille = 0, m_yPromille = 0;
  int32_t m_top = 0;
  std::vector<std::unique_ptr<SliderWindow>> m_sliders;  // slot 0: the template, never loaded
  std::unique_ptr<platform::gfx::Surface> m_panel;
  std::unique_ptr<platform::win::Window> m_window;
};

}  // namespace korvan
