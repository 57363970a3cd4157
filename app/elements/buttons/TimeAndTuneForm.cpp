/*
 * Keeps an XY pad's sliders as child windows on a borderless panel window, and converts each
 * slider's top-left corner to and from values, promille and percent. Create sizes the slot list
 * and takes the pad's size from the owner. CreateSlider then fills slots 1 and up, and each slider
 * window routes its mouse and key messages back to this form. Every move goes through MoveInside,
 * which holds the slider on the pad, and is followed by CalcTTValues, which refreshes the shared
 * m_x and m_y that SendSliderChanged reports. Moves made by the pointer report to the owner; moves
 * made by value do not.
 */
#include "elements/buttons/TimeAndTuneForm.h"

#include <algorithm>
#include <cmath>

#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/windows/FormMessages.h"
#include "gfx/Surface.h"
#include "window/Message.h"
#include "window/Window.h"

namespace korvan {

namespace win = platform::win;
using platform::gfx::Rect;

namespace {
// Highest slider index and the cap on the count Create accepts: slots run from 1 to this, and slot
// 0 stays empty.
constexpr int32_t kMostSliders = 32767;
// The panel's back colour where no picture covers it (a menu grey), and the
// sliders' (a window white).
constexpr platform::gfx::Colour kPanelBack = 0xD4D0C8;
constexpr platform::gfx::Colour kSliderBack = 0xFFFFFF;

// Every double-to-pixel and promille conversion in this file goes through CLng here, so all of
// them convert the same way.
int32_t PanelNearest(double v) { return CLng(v); }
}  // namespace

// One slider: its own small window and its rectangle in panel pixels.
struct TimeAndTuneForm::SliderWindow {
  Rect rect;
  int32_t halfWidth = 0, halfHeight = 0;
  std::unique_ptr<platform::gfx::Surface> surface;
  std::unique_ptr<win::Window> window;
  ~SliderWindow() {
    window.reset();  // it wraps the surface's window: it goes first
    surface.reset();
  }
};

// Slot 0 is made up front so slider indexes map straight onto the vector. When the surface has no
// platform window, m_window stays null and later methods skip or fall back: PanelEnabled falls
// back to !NoTouch and PanelHandle to 0.
TimeAndTuneForm::TimeAndTuneForm() : m_sliders(1) {
  m_panel = std::make_unique<platform::gfx::Surface>(1, 1);
  m_panel->canvas().fill(kPanelBack);
  if (m_panel->hasWindow()) {
    m_window = std::make_unique<win::Window>(*m_panel);
    m_window->hide();
    m_window->setTaskbar(false);
    m_window->setBackground(kPanelBack);
    m_window->setKeyPreview(true);
    m_window->setProcedure([this](win::Message& m) { return Procedure(m); });
  }
}

// Sliders go first, since their windows are parented to the panel window and their procedures
// capture this form. The panel window then goes before the surface it wraps.
TimeAndTuneForm::~TimeAndTuneForm() {
  m_sliders.clear();
  m_window.reset();
  m_panel.reset();
}

int32_t TimeAndTuneForm::Procedure(win::Message& m) { return DispatchFormMessage(m, *this); }

void TimeAndTuneForm::Create(RQElement* caller, RQInterface* bridge, RQToolBox2* toolbox,
                             int32_t elementindex, int32_t reglerAnzahl) {
  m_owner = caller;
  m_bridge = bridge;
  m_tool = toolbox;
  m_elementindex = elementindex;
  m_appPath = bridge != nullptr ? bridge->appPath : std::string();
  // Earlier sliders are dropped and count + 1 empty slots are made. A negative count leaves only
  // slot 0, and a count above 32767 is capped; CreateSlider can still grow the list later.
  m_sliders.clear();
  m_sliders.resize(size_t(std::clamp(reglerAnzahl, 0, kMostSliders)) + 1);
  // Without an owner the pad's size keeps its previous value (0 on a new form), so travel is 0 or
  // less and values read the minimums.
  if (caller == nullptr) return;
  // m_width and m_height are the pad's size for every travel sum; PlacePanel below does not change
  // them.
  m_width = caller->BWidth;
  m_height = caller->BHeight;
  PlacePanel(caller->BLeft, caller->BTop, caller->BWidth, caller->BHeight);
}

void TimeAndTuneForm::PlacePanel(int32_t left, int32_t top, int32_t width, int32_t height) {
  // A zero or negative size is raised to 1 pixel for the surface and window, and the surface is
  // reallocated only when the size actually changes.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (m_panel->width() != width || m_panel->height() != height) m_panel->resize(width, height);
  if (m_window) {
    m_window->setGeometry(left, top, width, height);
    m_window->raise();
  }
}

void TimeAndTuneForm::SetParent(int32_t parentHandle) {
  // A handle of 0 is ignored, so the panel keeps its current parent.
  if (m_window && parentHandle != 0) m_window->setParent(parentHandle);
}

void TimeAndTuneForm::SetEnabled(bool enabled) {
  if (m_window) m_window->setEnabled(enabled);
}

// With no platform window, the panel counts as enabled exactly when touches are allowed.
bool TimeAndTuneForm::PanelEnabled() const { return m_window ? m_window->isEnabled() : !NoTouch; }

int32_t TimeAndTuneForm::PanelHandle() const { return m_window ? m_window->handle() : 0; }

void TimeAndTuneForm::ShowPanel() {
  if (m_window) m_window->show();
}

void TimeAndTuneForm::ShowSlider(int32_t index) {
  // Only loaded sliders that have a platform window can be shown; any other index is ignored.
  if (SliderWindow* slider = At(index); slider != nullptr && slider->window) slider->window->show();
}

void TimeAndTuneForm::SetLimits(double min_X, double max_X, double min_Y, double max_Y) {
  // Limits are only stored, and nothing moves until the next Set or Get call reads them. A min
  // above its max flips that axis, so the value falls as the slider moves right or up.
  m_minX = min_X;
  m_maxX = max_X;
  m_minY = min_Y;
  m_maxY = max_Y;
}

void TimeAndTuneForm::CreateSlider(int32_t sliderIndex, int32_t StartPosX, int32_t StartPosY,
                                   int32_t SliderWidth, int32_t SliderHeight) {
  // Out-of-range indexes are ignored. An index past the list grows it, and a slot already loaded
  // is replaced, which destroys the old slider window.
  if (sliderIndex < 1 || sliderIndex > kMostSliders) return;
  if (size_t(sliderIndex) >= m_sliders.size()) m_sliders.resize(size_t(sliderIndex) + 1);
  auto slider = std::make_unique<SliderWindow>();
  // Negative sizes become 0. The half sizes are what the pointer handlers subtract to bring the
  // slider's centre under the pointer; for example, width 20 gives halfWidth 10.
  const int32_t width = std::max(SliderWidth, 0), height = std::max(SliderHeight, 0);
  slider->rect = Rect::sized(StartPosX, StartPosY, width, height);
  slider->halfWidth = PanelNearest(width / 2.0);
  slider->halfHeight = PanelNearest(height / 2.0);
  // The surface and window are at least 1 by 1 even for a 0-sized slider, while rect keeps the
  // true size that the travel sums use.
  slider->surface =
      std::make_unique<platform::gfx::Surface>(std::max(width, 1), std::max(height, 1));
  slider->surface->canvas().fill(kSliderBack);
  if (slider->surface->hasWindow()) {
    slider->window = std::make_unique<win::Window>(*slider->surface);
    slider->window->hide();
    slider->window->setTaskbar(false);
    slider->window->setBackground(kSliderBack);
    // Parenting to the panel makes StartPosX and StartPosY panel pixels. The start place is taken
    // as given and is not held on the pad until the first move.
    if (m_window) slider->window->setParent(m_window->handle());
    slider->window->setGeometry(StartPosX, StartPosY, std::max(width, 1), std::max(height, 1));
    // Keys on a slider window reach only it (the panel's preview does not
    // see child windows), so each key is forwarded once.
    slider->window->setProcedure([this, sliderIndex](win::Message& m) {
      namespace msg = win::msg;
      // Any of the three button presses starts a move; x and y here are pixels inside the slider
      // window.
      switch (m.message) {
        case msg::LButtonDown:
        case msg::RButtonDown:
        case msg::MButtonDown:
          Regler_MouseDown(sliderIndex, m.button, m.shift, m.x, m.y);
          break;
        case msg::MouseMove:
          Regler_MouseMove(sliderIndex, m.button, m.shift, m.x, m.y);
          break;
        case msg::KeyDown:
          Regler_KeyDown(sliderIndex, int16_t(m.wParam), m.shift);
          break;
        case msg::KeyUp:
          Regler_KeyUp(sliderIndex, int16_t(m.wParam), m.shift);
          break;
        default:
          break;
      }
      // Every message, handled or not, returns 0.
      return 0;
    });
  }
  m_sliders[size_t(sliderIndex)] = std::move(slider);
}

TimeAndTuneForm::SliderWindow* TimeAndTuneForm::At(int32_t index) {
  // Slot 0, indexes past the list and slots never loaded all give nullptr, so every caller checks
  // the result.
  return index >= 1 && size_t(index) < m_sliders.size() ? m_sliders[size_t(index)].get() : nullptr;
}

const TimeAndTuneForm::SliderWindow* TimeAndTuneForm::At(int32_t index) const {
  return index >= 1 && size_t(index) < m_sliders.size() ? m_sliders[size_t(index)].get() : nullptr;
}

platform::gfx::Surface* TimeAndTuneForm::Slider(int32_t index) {
  SliderWindow* slider = At(index);
  return slider != nullptr ? slider->surface.get() : nullptr;
}

Rect TimeAndTuneForm::SliderRect(int32_t index) const {
  const SliderWindow* slider = At(index);
  return slider != nullptr ? slider->rect : Rect{};
}

int32_t TimeAndTuneForm::HalfHeight(int32_t index) const {
  const SliderWindow* slider = At(index);
  return slider != nullptr ? slider->halfHeight : 0;
}

// ---- position and values

// The slider's left edge travels from 0 to the pad's width less the
// slider's, so the whole slider stays on the pad at both ends of an axis;
// the value follows the edge over that travel (the centre over the pad less
// half a slider at each side).
int32_t TimeAndTuneForm::TravelX(const SliderWindow& slider) const {
  // For example, a 200-wide pad and a 20-wide slider give a travel of 180.
  return m_width - slider.rect.width();
}

int32_t TimeAndTuneForm::TravelY(const SliderWindow& slider) const {
  return m_height - slider.rect.height();
}

void TimeAndTuneForm::CalcTTValues(int32_t index) {
  const SliderWindow* slider = At(index);
  if (slider == nullptr) return;
  // m_cx and m_cy are the slider's centre; for example, left 90 with halfWidth 10 gives 100.
  m_cx = PanelNearest(double(slider->rect.left) + slider->halfWidth);
  m_cy = PanelNearest(double(slider->rect.top) + slider->halfHeight);
  // A pad with no room to travel on an axis reads that axis's minimum.
  const int32_t tx = TravelX(*slider), ty = TravelY(*slider);
  // X grows with the left edge: travel 180, left 90 and limits 0 to 10 give 0 + 10 * 0.5 = 5. Y is
  // inverted because panel rows grow downwards, so with travel 80, top 0 reads the maximum and top
  // 80 the minimum.
  m_x = tx > 0 ? m_minX + (m_maxX - m_minX) * (double(slider->rect.left) / tx) : m_minX;
  m_y = ty > 0 ? m_minY + (m_maxY - m_minY) * (1.0 - double(slider->rect.top) / ty) : m_minY;
}

void TimeAndTuneForm::CalcTTPromille(int32_t index) {
  const SliderWindow* slider = At(index);
  if (slider == nullptr) return;
  m_cx = PanelNearest(double(slider->rect.left) + slider->halfWidth);
  m_cy = PanelNearest(double(slider->rect.top) + slider->halfHeight);
  const int32_t tx = TravelX(*slider), ty = TravelY(*slider);
  // Same fractions in thousandths: left 45 over travel 180 gives 250, and top 60 over travel 80
  // gives (1 - 0.75) * 1000 = 250. An axis with no room reads 0.
  m_xPromille = tx > 0 ? PanelNearest(double(slider->rect.left) / tx * 1000.0) : 0;
  m_yPromille = ty > 0 ? PanelNearest((1.0 - double(slider->rect.top) / ty) * 1000.0) : 0;
}

void TimeAndTuneForm::MoveSlider(SliderWindow& slider, int32_t index, int32_t left, int32_t top) {
  // Only the corner changes and the size is kept. The caller must already have held the corner on
  // the pad, as MoveInside does.
  slider.rect = Rect::sized(left, top, slider.rect.width(), slider.rect.height());
  if (slider.window) {
    slider.window->setGeometry(left, top, std::max(slider.rect.width(), 1),
                               std::max(slider.rect.height(), 1));
    slider.window->raise();
  }
  // Raising the window puts this slider over the others, which is what TopSlider reports.
  m_top = index;
}

void TimeAndTuneForm::MoveInside(SliderWindow& slider, int32_t index, int64_t left, int64_t top) {
  // Travel below 0 counts as 0, so a slider larger than the pad is pinned at the panel's corner.
  // The 64-bit inputs let callers add offsets to an edge without overflow before the clamp; for
  // example, left 200 on travel 180 lands at 180, and left -5 lands at 0.
  const int64_t tx = std::max(TravelX(slider), 0), ty = std::max(TravelY(slider), 0);
  MoveSlider(slider, index, int32_t(std::clamp<int64_t>(left, 0, tx)),
             int32_t(std::clamp<int64_t>(top, 0, ty)));
}

void TimeAndTuneForm::SetTTValues(double x, double y, int32_t reglerIndex) {
  SliderWindow* slider = At(reglerIndex);
  if (slider == nullptr) return;
  // An axis whose limits are equal, or a value that is no finite number,
  // leaves the slider where it is on that axis.
  int64_t left = slider->rect.left, top = slider->rect.top;
  // This inverts CalcTTValues: x 5 with limits 0 to 10 and travel 180 gives fx 90. Equal limits
  // divide by zero here, and the infinite or NaN result is rejected by the checks below.
  const double fx = (x - m_minX) / (m_maxX - m_minX) * std::max(TravelX(*slider), 0);
  const double fy = (1.0 - (y - m_minY) / (m_maxY - m_minY)) * std::max(TravelY(*slider), 0);
  // The ±1e9 clamp keeps the double within int32 range before conversion.
  if (m_maxX != m_minX && std::isfinite(fx)) left = PanelNearest(std::clamp(fx, -1e9, 1e9));
  if (m_maxY != m_minY && std::isfinite(fy)) top = PanelNearest(std::clamp(fy, -1e9, 1e9));
  MoveInside(*slider, reglerIndex, left, top);
  // The values are read back from the converted, clamped place, so m_x and m_y can differ slightly
  // from x and y.
  CalcTTValues(reglerIndex);
}

void TimeAndTuneForm::SetTTValuesByPromille(int32_t x, int32_t y, int32_t reglerIndex) {
  SliderWindow* slider = At(reglerIndex);
  if (slider == nullptr) return;
  const double tx = std::max(TravelX(*slider), 0), ty = std::max(TravelY(*slider), 0);
  // Promille 250 on travel 180 gives left 45. For Y, 250 on travel 80 gives top 80 - 20 = 60,
  // since Y counts upwards. Values outside 0 to 1000 are held on the pad by MoveInside.
  MoveInside(*slider, reglerIndex, PanelNearest(std::clamp(tx * x / 1000.0, -1e9, 1e9)),
             PanelNearest(std::clamp(ty - ty * y / 1000.0, -1e9, 1e9)));
  CalcTTValues(reglerIndex);
}

void TimeAndTuneForm::SetTTValuesByPercent(int32_t x, int32_t y, int32_t reglerIndex) {
  // Percent is ten times coarser than promille, so 25 becomes 250. The 64-bit product is clamped
  // to int32 so that huge inputs cannot overflow.
  const auto promille = [](int32_t p) {
    return int32_t(std::clamp(int64_t(p) * 10, int64_t(INT32_MIN), int64_t(INT32_MAX)));
  };
  SetTTValuesByPromille(promille(x), promille(y), reglerIndex);
}

void TimeAndTuneForm::GetTTValues(double& x, double& y, int32_t reglerIndex) {
  // Each getter recomputes from the slider's current place, so it also overwrites m_cx, m_cy and
  // the values SendSliderChanged would report. An index not loaded leaves the last values as they
  // were.
  CalcTTValues(reglerIndex);
  x = m_x;
  y = m_y;
}

void TimeAndTuneForm::GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t reglerIndex) {
  CalcTTPromille(reglerIndex);
  x = m_xPromille;
  y = m_yPromille;
}

void TimeAndTuneForm::GetTTValuesByPercent(int32_t& x, int32_t& y, int32_t reglerIndex) {
  CalcTTPromille(reglerIndex);
  // Tenths of the promille; for example, 250 gives 25.
  x = PanelNearest(m_xPromille / 10.0);
  y = PanelNearest(m_yPromille / 10.0);
}

// ---- the pointer

void TimeAndTuneForm::SetSliderTo(int32_t x, int32_t y, int32_t reglerIndex) {
  SliderWindow* slider = At(reglerIndex);
  if (slider == nullptr) return;
  // x and y are offsets from the current corner; they are added in 64 bits and then held on the
  // pad.
  MoveInside(*slider, reglerIndex, int64_t(slider->rect.left) + x, int64_t(slider->rect.top) + y);
  CalcTTValues(reglerIndex);
  // Unlike the SetTTValues family, this reports the new values to the owner.
  SendSliderChanged();
}

void TimeAndTuneForm::SetSliderToMove(int32_t x, int32_t y, int32_t reglerIndex) {
  SetSliderTo(x, y, reglerIndex);
}

void TimeAndTuneForm::Form_MouseDown(int16_t button, int16_t shift, float x, float y) {
  // A press on the panel itself always moves slider 1 and centres it under the pointer. For
  // example, a click at (100, 50) with half sizes 10 and 10 puts the corner at (90, 40) before the
  // clamp.
  SliderWindow* slider = At(1);
  if (NoTouch || slider == nullptr) return;
  MoveInside(*slider, 1, int64_t(PanelNearest(x)) - slider->halfWidth,
             int64_t(PanelNearest(y)) - slider->halfHeight);
  CalcTTValues(1);
  SendSliderChanged();
}

void TimeAndTuneForm::Form_MouseMove(int16_t button, int16_t shift, float x, float y) {
  // Only drags with button value 1 move the slider. The pointer is first held within the pad, so
  // the slider follows along the nearest edge.
  if (button != 1) return;
  const float cx = std::clamp(x, 0.0f, float(std::max(m_width, 0)));
  const float cy = std::clamp(y, 0.0f, float(std::max(m_height, 0)));
  Form_MouseDown(button, shift, cx, cy);
}

void TimeAndTuneForm::Regler_MouseDown(int32_t index, int16_t button, int16_t shift, float x,
                                       float y) {
  const SliderWindow* slider = At(index);
  if (NoTouch || slider == nullptr) return;
  // Pointer pixels are inside the slider window, so subtracting the half sizes gives an offset
  // that brings the slider's centre to the pointer. For example, a press at (15, 10) on a 20 by 20
  // slider moves it 5 pixels right.
  SetSliderTo(PanelNearest(x) - slider->halfWidth, PanelNearest(y) - slider->halfHeight, index);
}

void TimeAndTuneForm::Regler_MouseMove(int32_t index, int16_t button, int16_t shift, float x,
                                       float y) {
  const SliderWindow* slider = At(index);
  if (NoTouch || slider == nullptr || button != 1) return;
  SetSliderToMove(PanelNearest(x) - slider->halfWidth, PanelNearest(y) - slider->halfHeight, index);
}

void TimeAndTuneForm::SendSliderChanged() {
  // Sends m_x and m_y as the last CalcTTValues left them, so every caller recomputes first.
  if (m_owner != nullptr) m_owner->UniversalObjectBefehl("SliderChanged", {m_x, m_y});
}

// ---- keys and drops

void TimeAndTuneForm::Form_KeyDown(int16_t keyCode, int16_t shift) {
  if (m_bridge != nullptr) m_bridge->KeyDown(keyCode, shift);
}

void TimeAndTuneForm::Form_KeyUp(int16_t keyCode, int16_t shift) {
  if (m_bridge != nullptr) m_bridge->KeyUp(keyCode, shift);
}

void TimeAndTuneForm::Regler_KeyDown(int32_t index, int16_t keyCode, int16_t shift) {
  // Slider keys reach the bridge just as panel keys do, whichever slider has them.
  Form_KeyDown(keyCode, shift);
}

void TimeAndTuneForm::Regler_KeyUp(int32_t index, int16_t keyCode, int16_t shift) {
  Form_KeyUp(keyCode, shift);
}

void TimeAndTuneForm::Form_OLEDragDrop(std::any& data, int32_t effect, int16_t button,
                                       int16_t shift, float x, float y) {
  if (m_owner != nullptr)
    m_owner->UniversalObjectBefehl("OLEDragDrop", {data, effect, button, shift, x, y});
}

void TimeAndTuneForm::Regler_OLEDragDrop(int32_t index, std::any& data, int32_t effect,
                                         int16_t button, int16_t shift, float x, float y) {
  // The drop goes to the owner as a panel drop, with x and y passed unchanged.
  Form_OLEDragDrop(data, effect, button, shift, x, y);
}

void TimeAndTuneForm::UnloadAll() {
  // The windows go while they still lie in the scene window (which may go
  // before this panel does); moved out of it, a window that had the focus
  // would leave the scene window pointing at it.
  if (m_window) m_window->hide();
  // Slot 0 is kept, so SliderCount reads 0 and the panel surface stays. From here on, handlers
  // that need the owner or bridge do nothing.
  m_sliders.clear();
  m_sliders.resize(1);
  m_window.reset();
  m_owner = nullptr;
  m_bridge = nullptr;
  m_tool = nullptr;
}

}  // namespace korvan
