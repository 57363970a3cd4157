/*
 * Hosts one of two wave editor controls in a host form and turns the control's events into bridge
 * commands named "WE_…". The element picks the control from the NEWEditor special when it is
 * created. It takes the sample path from persistence, or else from a SAMPLEPATH special that must
 * stay below the application folder. CreateElement must run before LoadGraphics, because loading a
 * sample needs the editor's control. UnloadAll clears the editor pointer before the frame releases
 * the form.
 */
#include "elements/RQWaveEditor2.h"

#include <charconv>
#include <utility>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "window/Window.h"
#include "zvac/ZvException.h"

namespace korvan {

namespace pc = platform::component;
namespace win = platform::win;

namespace {

// The controls' libraries and entry points.
constexpr ControlLibrary kNewEditorLibrary = {
    "ZvWaveEditorCtrl",          "{2B9B55EB-6B9F-4BFA-830F-2C4693C75C3E}",
    "DllGetClassObject",         "ZvWaveEditorCreateWindow",
    "ZvWaveEditorConnectEvents", "ZvWaveEditorRelease"};
// The record used whenever the NEWEditor special is not "true".
constexpr ControlLibrary kOldEditorLibrary = {"Zv_editorctrl",
                                              "{7D41A9C2-3E58-4B0F-9C26-5A1E8F03B7D4}",
                                              "Zv_editorctrl_GetClassObject",
                                              "Zv_editorctrl_CreateWindow",
                                              "Zv_editorctrl_Connect",
                                              "Zv_editorctrl_Release"};

// Event ids of the two controls.
constexpr int32_t kNewWaveEditorEvent = 1;
// The two controls number their events differently, and the old control's 1 is a scroll change.
// Each form therefore dispatches only its own ids.
constexpr int32_t kNewScrollPosChanged = 4;
constexpr int32_t kOldScrollPosChanged = 1;
constexpr int32_t kOldZoomChanged = 2;
constexpr int32_t kOldDragDrop = 3;

// A single-precision number as decimal text, as short as it reads back.
std::string EditorDecimalText(float value) {
  char text[32];
  // to_chars writes the shortest text that reads back as the same float, for example 0.5f becomes
  // "0.5"; a failed conversion gives "0".
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string EditorTextArgument(const std::vector<pc::Variant>& arguments, size_t i) {
  // A missing argument gives empty text rather than failing, so a control that sends fewer
  // arguments is still handled.
  return i < arguments.size() ? arguments[i].AsText() : std::string();
}

float EditorNumberArgument(const std::vector<pc::Variant>& arguments, size_t i) {
  // A missing argument reads as 0.
  return i < arguments.size() ? static_cast<float>(arguments[i].AsR8()) : 0.f;
}

}  // namespace

// ---- the forms

WaveEditorForm::~WaveEditorForm() {
  // The control's window lies in the form's window: the control goes first.
  editCtrl.Release();
}

void WaveEditorForm::CreateElement(RQWaveEditor2* owner, RQPersistanceMaster2* persistence,
                                   RQInterface* bridge) {
  // The owner is kept first so that control events can reach SendUp. The control is created in the
  // form's window at the element's size, which is 0 by 0 without an owner.
  m_owner = owner;
  Attach(owner, bridge);
  const int32_t width = owner != nullptr ? owner->BWidth : 0;
  const int32_t height = owner != nullptr ? owner->BHeight : 0;
  editCtrl.Create(
      Library(), hWnd(), width, height,
      [this](int32_t id, const std::vector<Variant>& arguments) { ControlEvent(id, arguments); });
  // The control's window is a window of its own, which the form's key preview
  // does not see: its keys are passed to the bridge here and then go on to
  // the control.
  if (win::Window* control = win::Window::fromHandle(editCtrl.hWnd())) {
    // The key is relayed to the bridge and then handed to the control's own handler, so the
    // control still gets every key.
    control->addSubclass([this](win::Message& m, const win::Window::CallOld& callOld) {
      if (m.message == win::msg::KeyDown) Form_KeyDown(int16_t(m.wParam), m.shift);
      if (m.message == win::msg::KeyUp) Form_KeyUp(int16_t(m.wParam), m.shift);
      return callOld(m);
    });
  }
}

void WaveEditorForm::UnloadAll() {
  HostForm::UnloadAll();
  // With the owner gone SendUp does nothing, so late control events after unloading send no
  // command.
  m_owner = nullptr;
}

void WaveEditorForm::SendUp(const std::string& value, int32_t index, const std::string& text) {
  if (m_owner == nullptr || Bridge() == nullptr) return;
  // The element's name goes out as both the sender and the target of the command.
  Bridge()->BefehlDown(m_owner->BName, value, m_owner->BName, index, text);
}

void WaveEditorForm::editCtrl_OnScrollPosChanged(float fNewScrollPos) {
  // The position travels as text with index 0.
  SendUp("WE_ScrollPosCHANGED", 0, EditorDecimalText(fNewScrollPos));
}

zVEditorNew::~zVEditorNew() = default;

const ControlLibrary& zVEditorNew::Library() const { return kNewEditorLibrary; }

void zVEditorNew::editCtrl_WaveEditorEvent(const std::string& Para1, const std::string& Para2,
                                           const std::string& Para3) {
  // Only the first parameter names the command, for example "Play" gives "WE_Play"; the second and
  // third are dropped. The element's database index is sent, or 0 without an owner.
  SendUp("WE_" + Para1, m_owner != nullptr ? m_owner->dbIndex : 0, "");
}

// Any other event id is ignored.
void zVEditorNew::ControlEvent(int32_t eventId, const std::vector<Variant>& arguments) {
  if (eventId == kNewWaveEditorEvent) {
    editCtrl_WaveEditorEvent(EditorTextArgument(arguments, 0), EditorTextArgument(arguments, 1),
                             EditorTextArgument(arguments, 2));
  } else if (eventId == kNewScrollPosChanged) {
    editCtrl_OnScrollPosChanged(EditorNumberArgument(arguments, 0));
  }
}

zVEditor::~zVEditor() = default;

const ControlLibrary& zVEditor::Library() const { return kOldEditorLibrary; }

void zVEditor::editCtrl_OnZoomChanged(float fNewZoom) {
  SendUp("WE_ZoomCHANGED", 0, EditorDecimalText(fNewZoom));
}

// The old control reports scroll, zoom and drop events; ids it does not list are ignored.
void zVEditor::ControlEvent(int32_t eventId, const std::vector<Variant>& arguments) {
  if (eventId == kOldScrollPosChanged) {
    editCtrl_OnScrollPosChanged(EditorNumberArgument(arguments, 0));
  } else if (eventId == kOldZoomChanged) {
    editCtrl_OnZoomChanged(EditorNumberArgument(arguments, 0));
  } else if (eventId == kOldDragDrop) {
    editCtrl_DragDrop();
  }
}

// ---- the element

RQWaveEditor2::RQWaveEditor2()
    : HostedElement(
          {PictureSlot::Passive, PictureSlot::ResizePattern_P, PictureSlot::ResizePattern_A,
           PictureSlot::ResizePattern_PR, PictureSlot::ResizePattern_AR},
          false) {}

RQWaveEditor2::~RQWaveEditor2() = default;

void RQWaveEditor2::CreateElement(const RQTransferbutton& transferButton,
                                  KeyedList<RQTransferBitmap*>* bitmapcoll,
                                  RQPersistanceMaster2* PersistanceMaster,
                                  RQSourceMaster* sourcemaster, RQInterface* interfaceobject,
                                  const std::string& applicationPath) {
  m_appFolder = interfaceobject != nullptr ? interfaceobject->appPath : std::string();
  // The frame gets no button collection, no toolbox and element index 0; only the services given
  // here are kept.
  CreateFrame(transferButton, bitmapcoll, nullptr, PersistanceMaster, nullptr, interfaceobject, 0);
  // Without a bridge the database index is 0.
  dbIndex = interfaceobject != nullptr ? interfaceobject->GetDBIndex(BName) : 0;
  // A stored value wins; the special is only read when persistence gives nothing.
  if (!BPersistenz.empty() && PersistanceMaster != nullptr) {
    m_samplePath = PersistanceMaster->GetPersistantValue(
        BName, RQPersistanceMaster2::CPersistenz(BPersistenz));
  }
  if (m_samplePath.empty()) {
    // The special names a file below the application folder; anything that
    // would reach outside it is refused, and the folder alone loads nothing.
    std::string folder = m_appFolder;
    // The folder needs a trailing separator before a name is joined to it, for example "C:/app"
    // becomes "C:/app/".
    if (folder.empty() || !IsSeparator(folder.back())) folder += '/';
    const std::string special = GetSpecialValue("SAMPLEPATH");
    // A path that starts with a separator, or has a drive colon as its second character (as in
    // "D:x.wav"), counts as absolute and is refused without joining.
    const bool absolute = !special.empty() && (IsSeparator(special.front()) ||
                                               (special.size() > 1 && special[1] == ':'));
    const std::string inside = absolute ? std::string() : PathInside(folder, special);
    if (!special.empty() && inside.empty()) {
      zvac::ZvSendReport(zvac::zvReportCheck, "wave editor",
                         (BName + ": sample path refused: " + special).c_str());
    }
    // A refused path is reported and falls back to the folder itself.
    m_samplePath = inside.empty() ? folder : inside;
  }
  std::unique_ptr<WaveEditorForm> form;
  // Only the text "true" picks the new control; a missing special or any other value picks the old
  // one.
  if (EqualsText(GetSpecialValue("NEWEditor"), "true")) {
    form = std::make_unique<zVEditorNew>();
  } else {
    form = std::make_unique<zVEditor>();
  }
  // The raw pointer is taken before ownership moves to the frame. The control is created after the
  // adoption, and the parent object is set last so that drops on the form reach this element.
  editor = form.get();
  AdoptForm(std::move(form));
  editor->CreateElement(this, PersistanceMaster, interfaceobject);
  editor->SetParentobject(this);
}

void RQWaveEditor2::LoadGraphics(RQSourceMaster* sourcemaster) {
  LoadPictures(sourcemaster);
  // The sample loads after the pictures, into the control made in CreateElement.
  LoadSampleIntoEditor();
}

void RQWaveEditor2::LoadSample(const std::string& path, RQSourceMaster*& cache) {
  m_samplePath = path;
  LoadSampleIntoEditor();
}

void RQWaveEditor2::LoadSampleIntoEditor() {
  if (editor == nullptr) return;
  const int32_t canvas = CanvasHandle();
  // A form already shown stays shown: a sample loaded into a visible editor
  // must not take it off the scene until the next paint.
  const bool shown = editor->Visible();
  // The form leaves the canvas while LoadMix runs and is made its child again afterwards; without
  // a canvas it keeps its parent.
  if (canvas != 0) editor->SetParent(0);
  editor->editCtrl.Call("LoadMix", {pc::Variant::Text(m_samplePath)});
  if (canvas != 0) editor->SetParent(canvas);
  // The style becomes kHostedStyle again, with the visible bit only if the form was shown before
  // the load.
  editor->SetStyle(shown ? kHostedStyle | WindowStyle::Visible : kHostedStyle);
}

// Each paint places the form over the element's rectangle and shows it.
void RQWaveEditor2::Paint() { PlaceForm(true); }

bool RQWaveEditor2::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                  bool itsme) {
  // A press inside only toggles the press state; mouse-up and move just report whether the point
  // is inside.
  const bool inside = HitTest(mausx, mausy);
  if (inside) PushMe(true);
  return inside;
}

bool RQWaveEditor2::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  return HitTest(mausx, mausy);
}

bool RQWaveEditor2::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return HitTest(mausx, mausy);
}

// DoCalls is ignored: the press state goes from 0 or 1 to 2 and from 2 or 3 to 0, and no command
// is sent.
void RQWaveEditor2::PushMe(bool DoCalls) { TogglePress(m_press); }

// Only the start time is set; the state does not change to rollover.
void RQWaveEditor2::StartFade() { BFadestarttime = int32_t(TimeGetTime()); }

void RQWaveEditor2::UnloadAll() {
  // Cleared first, because the frame's release destroys the form this pointer refers to.
  editor = nullptr;
  HostedElement::UnloadAll();
}

}  // namespace korvan
