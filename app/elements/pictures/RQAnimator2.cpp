/*
 * Hosts the animation control in a form of its own and lets the scene drive it as an element.
 * RQAnimator2::CreateElement builds the element's frame first and then a zVAnim, which makes the
 * control through its library or takes a lent one, sizes it to the element and tells it the
 * library and a memory block. The element then adopts the form. Start and stop pass from the
 * element to the form, which runs the control and its timer, and each tick goes to the event sink
 * set through SetComunicationObject. Every element method reaches the form through Anim() and does
 * nothing once that is nullptr.
 */
#include "elements/pictures/RQAnimator2.h"

#include <algorithm>
#include <new>

#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/EventSink.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "window/Message.h"
#include "window/Window.h"

namespace korvan {

namespace pc = platform::component;

namespace {

// The class id handed to the library's DllGetClassObject when no control is lent.
constexpr const char* kAnimationClass = "{8E2B6D14-3C71-4F0A-9B58-61D2E7A4C930}";
// Method ids passed to the control's Invoke.
constexpr int32_t kAnimStart = 1, kAnimStop = 12, kAnimMemory = 27, kAnimLibrary = 35;
// The form's own timer id; setTimer, killTimer and the destructor must use this same id.
constexpr int32_t kAnimTimer = 1;

using AnimGetClassObjectFn = pc::HResult(const char*, pc::IDispatch**);
using AnimReleaseFn = void(pc::IDispatch*);
using AnimCreateWindowFn = int32_t(pc::IDispatch*, int32_t, int32_t, int32_t, int32_t, int32_t);

// Binds a routine of the control library by name; each caller skips its step when this gives
// nullptr.
template <class Fn>
Fn* AnimationRoutine(const char* name) {
  return DeclaredRoutine<Fn>(zVAnim::kControlLibrary, name);
}

// Block handles: the blocks of all forms are numbered apart by their size,
// so an offset into one never names another.
int32_t NextBlockHandle() {
  // Cycles 1 to 2000 and scales by kBlockSize, so handles run 0x100000, 0x200000 and so on up to
  // 2000 × 0x100000 (2097152000, still inside int32_t), then start again at 0x100000; the counter
  // is shared by all forms.
  static int32_t blocks = 0;
  blocks = blocks % 2000 + 1;
  return blocks * zVAnim::kBlockSize;
}

}  // namespace

std::string WithClosingSeparator(const std::string& folder) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
  const bool backslashes =
      folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos;
  return folder + (backslashes ? "\\" : "/");
}

// ---- the host form

zVAnim::zVAnim(pc::IDispatch* lent) : m_control(lent) {
  // The form's own messages: the timer's tick, and the keys it previews.
  window()->setProcedure([this](platform::win::Message& m) -> int32_t {
    // Every message answers 0, whether it is handled or not; a key message passes its code as a
    // 16-bit key.
    if (m.message == platform::win::msg::Timer) Timer1_Timer();
    if (m.message == platform::win::msg::KeyDown) Form_KeyDown(int16_t(m.wParam), m.shift);
    if (m.message == platform::win::msg::KeyUp) Form_KeyUp(int16_t(m.wParam), m.shift);
    return 0;
  });
  // m_controlOwned is set only on this path, and ReleaseControl checks it, so a lent control is
  // never released here.
  if (m_control == nullptr) {
    if (auto* make = AnimationRoutine<AnimGetClassObjectFn>("DllGetClassObject")) {
      pc::IDispatch* control = nullptr;
      if (make(kAnimationClass, &control) == pc::kOk && control != nullptr) {
        m_control = control;
        m_controlOwned = true;
      }
    }
  }
}

zVAnim::~zVAnim() {
  // Only a timer this form started is killed.
  if (m_timerOn) window()->killTimer(kAnimTimer);
  ReleaseControl();
}

void zVAnim::ReleaseControl() {
  if (m_control != nullptr && m_controlOwned) {
    if (auto* release = AnimationRoutine<AnimReleaseFn>("Zv_AnimOcx2_Release")) release(m_control);
  }
  // Both are cleared even for a lent control, so a second call does nothing.
  m_control = nullptr;
  m_controlOwned = false;
}

void zVAnim::Invoke(int32_t id, std::vector<pc::Variant> arguments) {
  if (m_control != nullptr) m_control->Invoke(id, arguments, nullptr);
}

void zVAnim::CreateElement(RQAnimator2* Animator, const std::string& applikationspfad) {
  m_appPath = WithClosingSeparator(applikationspfad.empty() ? RQToolBox2().FindAppPath()
                                                            : applikationspfad);
  m_owner = Animator;
  Attach(Animator, Bridge());
  if (m_owner != nullptr) {
    // A zero or negative element size is raised to 1 pixel, both for the control's window and for
    // the form.
    const int32_t width = std::max(m_owner->BWidth, 1), height = std::max(m_owner->BHeight, 1);
    // The control at the form's top-left corner, the form at the element's
    // place, still a top-level window.
    if (m_controlOwned) {
      // A lent control gets no window from the library; only the form is placed.
      if (auto* window = AnimationRoutine<AnimCreateWindowFn>("Zv_AnimOcx2_CreateWindow"))
        window(m_control, hWnd(), 0, 0, width, height);
    }
    SetWindowPos(m_owner->BLeft, m_owner->BTop, width, height);
  }
  // Each step goes on whether the one before succeeded.
  Invoke(kAnimLibrary,
         {pc::Variant::Text(m_appPath + kAnimationLibrary), pc::Variant::Text(kEdition)});
  Invoke(kAnimLibrary, {pc::Variant::Text(kAnimationLibrary), pc::Variant::Text(kEdition)});
  // The first block gets handle 0x100000, so the control is told 0x100400 with length 0x80000; if
  // the allocation fails, both values are 0.
  const int32_t block = BLOCKAllocate();
  Invoke(kAnimMemory, {pc::Variant::I4(block != 0 ? block + kBlockOffset : 0),
                       pc::Variant::I4(block != 0 ? kBlockLent : 0)});
}

int32_t zVAnim::BLOCKAllocate() {
  try {
    m_blocks.emplace_back(size_t(kBlockSize), uint8_t(0));
  } catch (const std::bad_alloc&) {
    return 0;  // not reported: the caller hands the control an empty block
  }
  // The handle is a number, not the buffer's address; m_blocks keeps the bytes for as long as the
  // form lives.
  m_blockHandles.push_back(NextBlockHandle());
  return m_blockHandles.back();
}

void zVAnim::SetInterface(RQInterface* bridge) { Attach(m_owner, bridge); }

void zVAnim::StarteAnimation() {
  Invoke(kAnimStart, {});
  // Paint passes m_timerOn as the form's visibility, so the form also stays shown on later paints.
  m_timerOn = true;
  window()->setTimer(kAnimTimer, kTimerMs);
  SetVisible(true);
}

void zVAnim::StoppeAnimation() {
  Invoke(kAnimStop, {});
  m_timerOn = false;
  window()->killTimer(kAnimTimer);
  SetVisible(false);
}

void zVAnim::Timer1_Timer() {
  // An empty element name reaches no module.
  if (m_sink != nullptr) m_sink->RQBefehl("AN_TIMEREVENT", "", "", 0, std::nullopt);
}

void zVAnim::UnloadAll() {
  // The owner and the sink are dropped after the base unload, so a later tick reaches no sink.
  HostForm::UnloadAll();
  m_owner = nullptr;
  m_sink = nullptr;
}

// ---- the element

RQAnimator2::RQAnimator2(pc::IDispatch* lent)
    : HostedElement(
          {PictureSlot::ResizePattern_P, PictureSlot::ResizePattern_A,
           PictureSlot::ResizePattern_PR, PictureSlot::ResizePattern_AR, PictureSlot::Passive},
          false),
      m_lent(lent) {}

RQAnimator2::~RQAnimator2() = default;

void RQAnimator2::CreateElement(const RQTransferbutton& transferButton,
                                KeyedList<RQTransferBitmap*>* bitmapcoll,
                                RQPersistanceMaster2* PersistanceMaster,
                                RQSourceMaster* sourcemaster, const std::string& applikationspfad) {
  m_appFolder = WithClosingSeparator(applikationspfad.empty() ? RQToolBox2().FindAppPath()
                                                              : applikationspfad);
  // The copy, the tables and the pictures; no special acts here.
  CreateFrame(transferButton, bitmapcoll, nullptr, PersistanceMaster, nullptr, nullptr, 0);
  // The form reads BLeft, BTop, BWidth and BHeight, so it is built after CreateFrame has run.
  auto form = std::make_unique<zVAnim>(m_lent);
  form->CreateElement(this, m_appFolder);
  form->SetParentobject(this);
  // After adoption Form() returns this form, and every Anim() call depends on that.
  AdoptForm(std::move(form));
}

void RQAnimator2::SetInterface(RQInterface* interfaceobject) {
  if (zVAnim* form = Anim()) form->SetInterface(interfaceobject);
}

int32_t RQAnimator2::StartAnimation() {
  if (zVAnim* form = Anim()) form->StarteAnimation();
  return 0;
}

int32_t RQAnimator2::StopAnimation() {
  if (zVAnim* form = Anim()) form->StoppeAnimation();
  return 0;
}

int32_t RQAnimator2::SetComunicationObject(IEventSink* komobject) {
  if (zVAnim* form = Anim()) form->SetComObject(komobject);
  return 0;
}

void RQAnimator2::LoadGraphics(RQSourceMaster* sourcemaster) { LoadPictures(sourcemaster); }

void RQAnimator2::Paint() {
  zVAnim* form = Anim();
  if (form == nullptr) return;
  // The last argument is the timer state, so the form of a stopped animation is placed but stays
  // hidden.
  form->PlaceInScene(CanvasHandle(), BLeft, BTop, BWidth, BHeight, form->TimerRunning());
}

bool RQAnimator2::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                bool itsme) {
  // A press outside the element is left to other elements; a press inside always toggles the
  // state.
  if (!HitTest(mausx, mausy)) return false;
  PushMe(true);
  return true;
}

bool RQAnimator2::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  return HitTest(mausx, mausy);
}

bool RQAnimator2::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return HitTest(mausx, mausy);
}

// DoCalls is not used; a press only toggles BStatus.
void RQAnimator2::PushMe(bool DoCalls) { TogglePress(BStatus); }

void RQAnimator2::UnloadAll() {
  // The form leaves the scene window first: hidden and top-level again.
  if (zVAnim* form = Anim()) {
    form->SetVisible(false);
    form->SetParent(0);
  }
  HostedElement::UnloadAll();
}

}  // namespace korvan
