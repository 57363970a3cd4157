#include "elements/pictures/RQAnimator2.h"

#include <algorithm>
#include <new>

#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/EventSink.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Surface.h"
#include "skindb/RQTransferRecords.h"
#include "window/Message.h"
#include "window/Window.h"

namespace korvan {

namespace pc = platform::component;

namespace {

constexpr const char* kAnimationClass = "{8E2B6D14-3C71-4F0A-9B58-61D2E7A4C930}";
constexpr int32_t kAnimStart = 1, kAnimStop = 12, kAnimMemory = 27, kAnimLibrary = 35;
constexpr int32_t kAnimTimer = 1;

using AnimGetClassObjectFn = pc::HResult(const char*, pc::IDispatch**);
using AnimReleaseFn = void(pc::IDispatch*);
using AnimCreateWindowFn = int32_t(pc::IDispatch*, int32_t, int32_t, int32_t, int32_t, int32_t);

template <class Fn>
Fn* AnimationRoutine(const char* name) {
  return DeclaredRoutine<Fn>(zVAnim::kControlLibrary, name);
}

// Block handles: the blocks of all forms are numbered apart by their size,
// so an offset into one never names another.
int32_t NextBlockHandle() {
  static int32_t blocks = 0;
  blocks = blocks % 2000 + 1;
  return blocks * zVAnim::kBlockSize;
}

// The picture names of the description, in the order of m_pictures.
constexpr std::string RQTransferbutton::*kAnimatorPictures[] = {
    &RQTransferbutton::ResizePattern_P, &RQTransferbutton::ResizePattern_A,
    &RQTransferbutton::ResizePattern_PR, &RQTransferbutton::ResizePattern_AR,
    &RQTransferbutton::Passive};

}  // namespace

std::string WithClosingSeparator(const std::string& folder) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
  const bool backslashes =
      folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos;
  return folder + (backslashes ? "\\" : "/");
}

// ---- the host form

zVAnim::zVAnim(pc::IDispatch* lent) : m_control(lent) {
  m_form = std::make_unique<platform::gfx::Surface>(1, 1);
  if (m_form->hasWindow()) {
    m_window = std::make_unique<platform::win::Window>(*m_form);
    m_window->hide();
    m_window->setTaskbar(false);
    m_window->setProcedure([this](platform::win::Message& m) {
      if (m.message == platform::win::msg::Timer) Timer1_Timer();
      return 0;
    });
  }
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
  if (m_window && m_timerOn) m_window->killTimer(kAnimTimer);
  ReleaseControl();
  m_window.reset();  // it wraps the form's window: it goes first
  m_form.reset();
}

void zVAnim::ReleaseControl() {
  if (m_control != nullptr && m_controlOwned) {
    if (auto* release = AnimationRoutine<AnimReleaseFn>("Zv_AnimOcx2_Release")) release(m_control);
  }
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
  if (m_owner != nullptr) {
    const int32_t width = std::max(m_owner->BWidth, 1), height = std::max(m_owner->BHeight, 1);
    // The control at the form's top-left corner, the form at the element's
    // place, still a top-level window.
    if (m_controlOwned) {
      if (auto* window = AnimationRoutine<AnimCreateWindowFn>("Zv_AnimOcx2_CreateWindow"))
        window(m_control, m_window ? m_window->handle() : 0, 0, 0, width, height);
    }
    Place(0, m_owner->BLeft, m_owner->BTop, width, height);
  }
  // Each step goes on whether the one before succeeded.
  Invoke(kAnimLibrary,
         {pc::Variant::Text(m_appPath + kAnimationLibrary), pc::Variant::Text(kEdition)});
  Invoke(kAnimLibrary, {pc::Variant::Text(kAnimationLibrary), pc::Variant::Text(kEdition)});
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
  m_blockHandles.push_back(NextBlockHandle());
  return m_blockHandles.back();
}

void zVAnim::Place(int32_t parentWindow, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!m_window) return;
  m_window->setGeometry(left, top, std::max(width, 1), std::max(height, 1));
  m_form->resize(std::max(width, 1), std::max(height, 1));
  if (parentWindow != 0) m_window->setParent(parentWindow);
}

void zVAnim::StarteAnimation() {
  Invoke(kAnimStart, {});
  m_timerOn = true;
  if (m_window) {
    m_window->setTimer(kAnimTimer, kTimerMs);
    m_window->show();
  }
}

void zVAnim::StoppeAnimation() {
  Invoke(kAnimStop, {});
  m_timerOn = false;
  if (m_window) {
    m_window->killTimer(kAnimTimer);
    m_window->hide();
  }
}

void zVAnim::Timer1_Timer() {
  // An empty element name reaches no module.
  if (m_sink != nullptr) m_sink->RQBefehl("AN_TIMEREVENT", "", "", 0, std::nullopt);
}

void zVAnim::Form_OLEDragDrop(const EventArgs& values) {
  if (m_parent != nullptr) m_parent->UniversalObjectBefehl("OLEDragDrop", values);
}

void zVAnim::UnloadAll() {
  if (m_window) m_window->hide();
  m_owner = nullptr;
  m_sink = nullptr;
  m_bridge = nullptr;
  m_parent = nullptr;
}

// ---- the element

RQAnimator2::RQAnimator2(pc::IDispatch* lent) : m_lent(lent) { MAUSDOWNEVENT = false; }

RQAnimator2::~RQAnimator2() = default;

void RQAnimator2::CreateElement(const RQTransferbutton& transferButton,
                                KeyedList<RQTransferBitmap*>* bitmapcoll,
                                RQPersistanceMaster2* PersistanceMaster,
                                RQSourceMaster* sourcemaster, const std::string& applikationspfad) {
  m_appFolder = WithClosingSeparator(applikationspfad.empty() ? RQToolBox2().FindAppPath()
                                                              : applikationspfad);
  for (size_t i = 0; i < m_pictures.size(); ++i) {
    const std::string& name = transferButton.*kAnimatorPictures[i];
    if (name.empty() || bitmapcoll == nullptr) continue;
    RQTransferBitmap* const* description = bitmapcoll->Find(name);
    if (description == nullptr || *description == nullptr) continue;
    bool made = false;
    CF::CreateRQBitmap(made, m_pictures[i], **description, false);
  }
  // The copy and the tables, after the pictures; no special acts here.
  RQCommon::CreateElement(transferButton, bitmapcoll,
                          static_cast<KeyedList<RQTransferbutton*>*>(nullptr), PersistanceMaster,
                          sourcemaster, nullptr, nullptr, 0);
  m_anim = std::make_unique<zVAnim>(m_lent);
  m_anim->CreateElement(this, m_appFolder);
  m_anim->SetParentobject(this);
}

void RQAnimator2::SetInterface(RQInterface* interfaceobject) {
  m_bridge = interfaceobject;
  if (m_anim) m_anim->SetInterface(interfaceobject);
}

int32_t RQAnimator2::StartAnimation() {
  if (m_anim) m_anim->StarteAnimation();
  return 0;
}

int32_t RQAnimator2::StopAnimation() {
  if (m_anim) m_anim->StoppeAnimation();
  return 0;
}

int32_t RQAnimator2::SetComunicationObject(IEventSink* komobject) {
  if (m_anim) m_anim->SetComObject(komobject);
  return 0;
}

void RQAnimator2::SetLeinwand(platform::gfx::Surface* F) {
  RQCommon::SetLeinwand(F);
  m_canvas = F;
}

void RQAnimator2::LoadGraphics(RQSourceMaster* sourcemaster) {
  for (auto& picture : m_pictures) {
    if (picture) picture->LoadGraphics(sourcemaster, false);
  }
}

void RQAnimator2::Paint() {
  if (m_anim)
    m_anim->Place(m_canvas != nullptr ? m_canvas->handle() : 0, BLeft, BTop, BWidth, BHeight);
}

bool RQAnimator2::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                bool itsme) {
  if (!CF::InsideElement(*this, mausx, mausy)) return false;
  PushMe(true);
  return true;
}

bool RQAnimator2::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  return CF::InsideElement(*this, mausx, mausy);
}

bool RQAnimator2::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return CF::InsideElement(*this, mausx, mausy);
}

void RQAnimator2::PushMe(bool DoCalls) {
  if (BStatus == ElementState::Active || BStatus == ElementState::ActiveRollover) {
    BStatus = ElementState::Passive;
  } else if (BStatus == ElementState::Passive || BStatus == ElementState::PassiveRollover) {
    BStatus = ElementState::Active;
  }
  Paint();
}

void RQAnimator2::UnloadAll() {
  for (auto& picture : m_pictures) {
    if (!picture) continue;
    picture->UnloadAll();
    picture.reset();
  }
  m_bridge = nullptr;
  if (m_anim) {
    if (platform::win::Window* window = m_anim->Window()) {
      window->hide();
      window->setParent(0);
    }
    // The form itself stays until the element goes.
    m_anim->UnloadAll();
  }
  m_canvas = nullptr;
  RQCommon::UnloadAll();
}

}  // namespace korvan
