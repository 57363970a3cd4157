// The animation control element (keyword "ANIMATION") and its host form
// zVAnim, which carries the animation control (Zv_AnimOcx2). At creation the
// control is told the animation library's path and lent a memory block; the
// element starts and stops the animation, and while it runs the form sends
// "AN_TIMEREVENT" to the application's event sink every 100 ms. Every paint
// places the form in the scene window at the element's rectangle; the form
// shows while the animation runs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component/Component.h"
#include "elements/HostedElement.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/KeyedList.h"

namespace platform::gfx {
class Surface;
}  // namespace platform::gfx
namespace platform::win {
class Window;
}  // namespace platform::win

namespace korvan {

class IEventSink;
class RQAnimator2;
class RQBitmap;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQTransferBitmap;
class RQTransferbutton;

class zVAnim : public HostForm {
 public:
  // The control's library, bound by name, and the library path and edition
  // word the control is told.
  static constexpr const char* kControlLibrary = "Zv_AnimOcx2";
  static constexpr const char* kAnimationLibrary = "Brask2.dll";
  static constexpr const char* kEdition = "standard";
  static constexpr int32_t kBlockSize = 0x100000;
  static constexpr int32_t kBlockOffset = 1024;
  static constexpr int32_t kBlockLent = 0x80000;
  static constexpr uint32_t kTimerMs = 100;

  // The control is made through its library's entry points, unless one is
  // lent here (it stays the lender's).
  explicit zVAnim(platform::component::IDispatch* lent = nullptr);
  ~zVAnim() override;

  // Sizes the control to the owner's rectangle, places the form there and
  // tells the control the library (twice: in the folder, then bare) and the
  // memory block.
  void CreateElement(RQAnimator2* Animator, const std::string& applikationspfad);
  // A new zero-filled block of the form: its handle (it is freed with the
  // form), 0 when it cannot be had.
  int32_t BLOCKAllocate();
  // Keeps the interface; it goes on to the bridge with the keys.
  void SetInterface(RQInterface* bridge);
  void SetComObject(IEventSink* komobject) { m_sink = komobject; }
  // Starts (stops) the control and the 100 ms timer; the form shows while
  // it runs.
  void StarteAnimation();
  void StoppeAnimation();
  // One tick: "AN_TIMEREVENT" to the event sink, when there is one.
  void Timer1_Timer();
  // Hides the form and lets go of owner, sink, interface and parent; the
  // control and the timer run on.
  void UnloadAll() override;

  platform::component::IDispatch* Control() const { return m_control; }
  bool TimerRunning() const { return m_timerOn; }
  const std::string& AppPath() const { return m_appPath; }

 private:
  void Invoke(int32_t id, std::vector<platform::component::Variant> arguments);
  void ReleaseControl();

  RQAnimator2* m_owner = nullptr;
  IEventSink* m_sink = nullptr;
  std::string m_appPath;
  platform::component::IDispatch* m_control = nullptr;
  bool m_controlOwned = false;
  bool m_timerOn = false;
  std::vector<std::vector<uint8_t>> m_blocks;
  std::vector<int32_t> m_blockHandles;
};

class RQAnimator2 : public HostedElement {
 public:
  // The form's control is lent (tests) or made through its library.
  explicit RQAnimator2(platform::component::IDispatch* lent = nullptr);
  ~RQAnimator2() override;

  // The folder is the given one, else the program's, always with a closing
  // separator.
  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     const std::string& applikationspfad);
  void SetInterface(RQInterface* interfaceobject) override;
  int32_t StartAnimation();
  int32_t StopAnimation();
  int32_t SetComunicationObject(IEventSink* komobject);

  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  // Places the form in the scene window at the element's rectangle; the
  // form shows only while the animation runs.
  void Paint() override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  // Passive (0, 1) becomes active, active (2, 3) passive; then a paint.
  void PushMe(bool DoCalls = true) override;
  void UnloadAll() override;

  // The host form; nullptr after UnloadAll.
  zVAnim* Anim() const { return static_cast<zVAnim*>(Form()); }
  const std::string& ApplicationFolder() const { return m_appFolder; }

 private:
  platform::component::IDispatch* m_lent = nullptr;
  std::string m_appFolder;
};

// The folder with a closing separator: "\" for a folder written with "\"
// only, else "/"; an empty folder stays empty.
std::string WithClosingSeparator(const std::string& folder);

}  // namespace korvan
