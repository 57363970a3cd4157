// The equalizer (keyword "EQUALIZER"): the ten-band equalizer control on a
// small borderless host form (zVEQ) laid over the element's rectangle. The
// control does the drawing and the hand; after every change the host keeps
// the ten values in the element's persistence scope and sends "EQ_CHANGED".
// Band values are whole numbers, 0 to 1000 in the program's use; the
// control holds them as value / 1000.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "elements/buttons/RQStateElement.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/forms/KeyedList.h"

namespace platform::component {
class IDispatch;
}  // namespace platform::component
namespace platform::gfx {
class Surface;
}  // namespace platform::gfx
namespace platform::win {
class Window;
}  // namespace platform::win

namespace korvan {

class RQBitmap;
class RQEQ;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQToolBox2;
class RQTransferBitmap;
class RQTransferbutton;

// The host form of the control. Without the control's library every band
// reads 0 and nothing is drawn.
class zVEQ {
 public:
  static constexpr int32_t kBands = 10;

  zVEQ();
  ~zVEQ();
  zVEQ(const zVEQ&) = delete;
  zVEQ& operator=(const zVEQ&) = delete;

  // Makes the control on the form, gives it its colours and its start
  // values: the persisted band text, else the specials "value0" ... "value9".
  void CreateElement(RQEQ* owner, RQPersistanceMaster2* PersistanceMaster,
                     RQInterface* interfaceobject);
  // A band text replaces the ten values (an empty one keeps them); all ten
  // go to the control.
  void SetEQValues(const std::string& text);
  // The band's value as the control holds it, in thousandths, rounded half
  // to even; 0 for a band number beyond 16 bits.
  int32_t GetEQValue(int32_t band);
  // Reads a band text into the ten values (not into the control). 0.
  int32_t GetEQValues(const std::string& text);
  std::string MakeEQPersistenzstring();
  // The control's event: the band text is persisted, then "EQ_CHANGED" sent.
  void zvq_SliderChanged();
  void SetParentobject(RQElement* element) { m_parent = element; }
  void Form_OLEDragDrop(std::any& data, int32_t effect, int16_t button, int16_t shift, float x,
                        float y);
  void UnloadAll();

  // Placement and showing, for the owner.
  void Place(int32_t left, int32_t top, int32_t width, int32_t height);
  void SetParent(int32_t parentHandle);
  void Show();
  bool IsShown() const { return m_shown; }
  // The control (nullptr without its library) and its window.
  platform::component::IDispatch* Control() const { return m_control; }
  int32_t ControlWindow() const { return m_controlWindow; }
  // The values held, and the colours handed to the control.
  const std::array<int32_t, kBands>& Values() const { return m_values; }
  const std::array<int32_t, 4>& Colours() const { return m_colours; }

 private:
  void SetBand(int32_t band, float value);
  void ReleaseControl();
  static void OnControlEvent(void* context, int32_t eventId);

  RQInterface* m_bridge = nullptr;
  std::unique_ptr<RQToolBox2> m_tool;
  RQPersistanceMaster2* m_persistence = nullptr;
  RQEQ* m_owner = nullptr;
  RQElement* m_parent = nullptr;
  std::array<int32_t, kBands> m_values{};
  std::array<int32_t, 4> m_colours{};
  platform::component::IDispatch* m_control = nullptr;
  int32_t m_cookie = 0;
  int32_t m_controlWindow = 0;
  bool m_shown = false;
  std::unique_ptr<platform::gfx::Surface> m_form;
  std::unique_ptr<platform::win::Window> m_window;
};

class RQEQ : public RQStateElement, public EqualizerFamily {
 public:
  RQEQ();
  ~RQEQ() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQInterface* interfaceobject);

  void SetEQValues(const std::string& values) override;
  std::string GetEQBandValue(int32_t band) override;
  std::any UniversalObjectBefehl(const std::string& FunctionName,
                                 const EventArgs& values = {}) override {
    return {};
  }
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  void SetLeinwand(platform::gfx::Surface* F) override;
  // Lays the host form into the scene window and shows it, in every state.
  void Paint() override;
  void UnloadAll() override;

  zVEQ* Form() const { return m_form.get(); }

 private:
  platform::gfx::Surface* m_canvasForm = nullptr;
  std::array<std::unique_ptr<RQBitmap>, 4> m_patterns;
  std::unique_ptr<zVEQ> m_form;
};

}  // namespace korvan
