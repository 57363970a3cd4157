/*
 * Exposes the wave editor engine to a host as a dispatch component. Invoke looks an id up in the
 * table built from ZV_WAVE_EDITOR_METHODS, converts each argument to its declared type and calls
 * the member function of the same name; most of these forward to the engine or to the RunWord
 * command helpers. OnCreate makes the child window, creates the engine inside it and hooks the
 * window's messages, so the toolkit's timers and dropped files reach the engine. Engine
 * notifications come back through the event sink into the event source that hosts connect to. The
 * extern C entry points register the classes, create controls and use a shared live counter to
 * report whether the module may unload.
 */
#include "waveeditor/WaveEditorControl.h"

#include <atomic>

#include "waveeditor/CommandWords.h"
#include "waveeditor/document/FileNames.h"
#include "waveeditor/document/SampleRegistry.h"
#include "waveeditor/toolkit/Services.h"
#include "window/DragDrop.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/dialogs/MessageBox.h"
#include "zvac/Export.h"

namespace waveeditor {

namespace pc = platform::component;
using Variant = pc::Variant;

namespace {

// Counts controls between their constructor and destructor; DllCanUnloadNow answers kOk only while
// it is zero. It is atomic so increments and decrements stay exact on any thread.
std::atomic<int32_t> s_liveObjects{0};
// Set by FailNextWindowClassRegistration, then read and cleared by the next OnCreate, so exactly
// one creation fails.
bool s_failNextRegistration = false;

// A function-local static, so the default presenter, a platform message box, exists before any
// SetAboutPresenter call replaces it, whatever the order of static initialisation.
AboutPresenter& Presenter() {
  static AboutPresenter presenter = [](const AboutBoxContent& content) {
    platform::win::messageBox(content.title, content.text);
  };
  return presenter;
}

Variant I4(int32_t v) { return Variant::I4(v); }
// Boolean engine results go out as I4 1 or 0, which is the result type the table declares for
// them.
Variant Ok(bool ok) { return Variant::I4(ok ? 1 : 0); }

// The folding comparison of the file-name helpers over whole texts.
bool FoldedEqual(const std::string& a, const std::string& b) {
  // Texts of different length never match, which also keeps the loop within both strings. Each
  // character is cast to unsigned char before FoldedCompare, so bytes above 127 are not passed as
  // negative values.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldedCompare(static_cast<unsigned char>(a[i]), static_cast<unsigned char>(b[i])) != 0)
      return false;
  return true;
}

}  // namespace

// Every control in the module shares this one static presenter, so the replacement applies to all
// of them.
void SetAboutPresenter(AboutPresenter presenter) { Presenter() = std::move(presenter); }

void FailNextWindowClassRegistration() { s_failNextRegistration = true; }

// ---- events

void CZvWaveEditorCtrlCtrl::CEventSink::ScrollPosChanged(float position) {
  // Each helper wraps its values as Variants in the order of the event's arguments and raises the
  // matching WaveEditorEventId on the connected handlers.
  m_events.Raise(kOnScrollPosChanged, {Variant::R4(position)});
}

void CZvWaveEditorCtrlCtrl::CEventSink::ZoomChanged(float factor) {
  m_events.Raise(kFireOnZoomChanged, {Variant::R4(factor)});
}

void CZvWaveEditorCtrlCtrl::CEventSink::SelectionChanged(int32_t first, int32_t second) {
  m_events.Raise(kOnSelectionChanged, {Variant::I4(first), Variant::I4(second)});
}

void CZvWaveEditorCtrlCtrl::CEventSink::DataChanged() { m_events.Raise(kDataChanged, {}); }

void CZvWaveEditorCtrlCtrl::CEventSink::WaveEditorEvent(const std::string& a, const std::string& b,
                                                        const std::string& c) {
  m_events.Raise(kWaveEditorEvent, {Variant::Text(a), Variant::Text(b), Variant::Text(c)});
}

// ---- construction and window

CZvWaveEditorCtrlCtrl::CZvWaveEditorCtrlCtrl(CSampleRegistry& registry)
    : m_engine(std::make_unique<CWaveEditorEngine>(registry,
                                                   CWaveEditorEngine::DrawingParts(registry))) {
  // The sink is a member of the control. The destructor resets the engine before the members are
  // destroyed, so the engine never holds a dangling sink.
  m_engine->SetNotificationSink(&m_sink);
  ++s_liveObjects;
}

// The default constructor binds the module-wide registry. The class entry's factory and
// DllGetClassObject both use it.
CZvWaveEditorCtrlCtrl::CZvWaveEditorCtrlCtrl() : CZvWaveEditorCtrlCtrl(TheSampleRegistry()) {}

CZvWaveEditorCtrlCtrl::~CZvWaveEditorCtrlCtrl() {
  // The engine goes first, then the window it drew into.
  if (m_hasWindow) KillWidgetTimer(m_engine.get());
  // The widget timer is killed first, so the toolkit cannot tick the engine while it is being
  // destroyed or after it is gone.
  m_engine.reset();
  if (m_hasWindow) m_window.Destroy();
  --s_liveObjects;
}

// A control that already has a window returns 0 and changes nothing. On any failure the result is
// -1 and m_hasWindow stays false, so a later call may try again; if the engine fails to create,
// the window just made is destroyed.
int32_t CZvWaveEditorCtrlCtrl::OnCreate(int32_t parentWindow, int32_t width, int32_t height) {
  if (m_hasWindow) return 0;
  const bool fail = s_failNextRegistration;
  s_failNextRegistration = false;
  if (fail || (!IsWindowClassRegistered() && RegisterWindowClass(0) != 1)) return -1;
  // The right and bottom edges are width - 1 and height - 1. For example, a 200 by 100 control
  // spans 0..199 and 0..99; OnSize uses the same form.
  const CRect rect{0, 0, width - 1, height - 1};
  if (m_window.CreateWindow(rect, parentWindow, 1, 0x10000, 0) != 1) return -1;
  if (m_engine->Create(rect, &m_window, 1, 3, 0) != 1) {
    m_window.Destroy();
    return -1;
  }
  // Set only once both the window and the engine exist. The destructor, OnSize and the modal
  // helpers test it before touching the window.
  m_hasWindow = true;
  SetWidgetTimer(m_engine.get(), CWaveEditorEngine::kTickMs, false);
  LoadCursors();
  // The host's message loop runs the toolkit's timers (the engine's tick)
  // through a 20 ms timer of the control's window, while the window is shown:
  // a hidden control has no play line, drag or tooltip to move, and its timer
  // would wake the resting program 50 times a second.
  if (platform::win::Window* window = m_window.GetPlatformWindow()) {
    // A ShowWindow message with a nonzero wParam starts the tick timer and a zero one stops it; in
    // both cases the message still reaches the old handler.
    window->addSubclass(
        [window](platform::win::Message& m, const platform::win::Window::CallOld& next) {
          if (m.message == platform::win::msg::ShowWindow) {
            if (m.wParam != 0) {
              window->setTimer(kTickTimer, CWaveEditorEngine::kTickMs);
            } else {
              window->killTimer(kTickTimer);
            }
            return next(m);
          }
          // Only this window's Timer message with kTickTimer runs the widget timers, and it is
          // consumed by returning 0. Every other message passes on unchanged.
          if (m.message != platform::win::msg::Timer || m.wParam != kTickTimer) return next(m);
          RunWidgetTimers();
          return 0;
        });
    // Covers a window that is already shown when the subclass is installed, because only later
    // ShowWindow messages reach the handler.
    if (window->isVisible()) window->setTimer(kTickTimer, CWaveEditorEngine::kTickMs);
    // Dropped files: copied in when they are files, loaded on the drop.
    window->setDropHandler([this](platform::win::DropEvent& event) {
      // While dragging, each event gets Copy for file data and None for anything else. Only the
      // drop itself, carrying files, loads anything.
      const bool files = event.data.GetFormat(platform::win::DataObject::kFiles);
      event.effect = files ? platform::win::dropeffect::Copy : platform::win::dropeffect::None;
      if (event.drop && files) OnDropFiles(event.data.files);
    });
  }
  return 0;
}

void CZvWaveEditorCtrlCtrl::OnSize(int32_t width, int32_t height) {
  // Keeps the child window filling the control at the new size, using the same inclusive edges as
  // OnCreate.
  if (m_hasWindow) m_window.Move({0, 0, width - 1, height - 1}, 1);
}

void CZvWaveEditorCtrlCtrl::OnDropFiles(const std::vector<std::string>& paths) {
  // The whole path of the first file, however long.
  if (!paths.empty()) RunWordS(*m_engine, "Load", paths.front());
}

// InModalState reports m_modal. The window is disabled for the span so it takes no mouse or key
// input.
void CZvWaveEditorCtrlCtrl::BeginModal() {
  m_modal = true;
  if (m_hasWindow) m_window.Enable(0, 1);
}

void CZvWaveEditorCtrlCtrl::EndModal() {
  m_modal = false;
  if (m_hasWindow) m_window.Enable(1, 1);
}

// ---- dispatch

namespace {

// Argument types of a table entry, the result type first.
#define ZV_TYPE(t) pc::VarType::t,
// Expands up to four type names into a comma-ended list of pc::VarType values; an empty list
// expands to nothing. For example, (Text, I4) becomes pc::VarType::Text, pc::VarType::I4, and a
// method without arguments gets an empty vector.
#define ZV_TYPES(...) __VA_OPT__(ZV_TYPES_EXPAND(__VA_ARGS__))
#define ZV_TYPES_EXPAND(...) ZV_FOR_EACH(ZV_TYPE, __VA_ARGS__)
#define ZV_FOR_EACH(m, ...) ZV_FE_4(m, __VA_ARGS__)
#define ZV_FE_4(m, a, ...) m(a) __VA_OPT__(ZV_FE_3(m, __VA_ARGS__))
#define ZV_FE_3(m, a, ...) m(a) __VA_OPT__(ZV_FE_2(m, __VA_ARGS__))
#define ZV_FE_2(m, a, ...) m(a) __VA_OPT__(ZV_FE_1(m, __VA_ARGS__))
#define ZV_FE_1(m, a) m(a)

// Built once from the same macro list as MethodOf and the member declarations, so ids, names and
// functions stay in step. Each name is stringified from its entry.
const std::vector<pc::MethodInfo>& MethodTable() {
  static const std::vector<pc::MethodInfo> table = [] {
    std::vector<pc::MethodInfo> t;
#define ZV_ENTRY(id, name, result, ...) \
  t.push_back({id, #name, std::vector<pc::VarType>{ZV_TYPES(__VA_ARGS__)}, pc::VarType::result});
    ZV_WAVE_EDITOR_METHODS(ZV_ENTRY)
#undef ZV_ENTRY
    return t;
  }();
  return table;
}

using Method = Variant (CZvWaveEditorCtrlCtrl::*)(std::vector<Variant>&);

// Returns the member function for an id listed in the table, or nullptr for any other id. For
// example, 1 gives UserFunction and -552 gives AboutBox.
Method MethodOf(int32_t id) {
  switch (id) {
#define ZV_CASE(id, name, ...) \
  case id:                     \
    return &CZvWaveEditorCtrlCtrl::name;
    ZV_WAVE_EDITOR_METHODS(ZV_CASE)
#undef ZV_CASE
    default:
      return nullptr;
  }
}

// The argument as the declared type; false when it cannot be converted.
bool Coerce(pc::VarType type, Variant& value) {
  // Converts the argument in place, so each method reads the declared type directly. I2 goes
  // through I4 and rejects values outside -32768..32767; for example, 40000 gives a type mismatch.
  // Bool accepts any integer and treats nonzero as true. R4 narrows the double to float. I4Ref is
  // not converted, only checked to carry a reference, because the getters write through it.
  switch (type) {
    case pc::VarType::I2:
    case pc::VarType::I4: {
      int32_t v = 0;
      if (!value.ToI4(v) || (type == pc::VarType::I2 && (v < INT16_MIN || v > INT16_MAX)))
        return false;
      value = type == pc::VarType::I2 ? Variant::I2(static_cast<int16_t>(v)) : Variant::I4(v);
      return true;
    }
    case pc::VarType::Bool: {
      int32_t v = 0;
      if (!value.ToI4(v)) return false;
      value = Variant::Bool(v != 0);
      return true;
    }
    case pc::VarType::R4:
    case pc::VarType::R8: {
      double v = 0;
      if (!value.ToR8(v)) return false;
      value = type == pc::VarType::R4 ? Variant::R4(static_cast<float>(v)) : Variant::R8(v);
      return true;
    }
    case pc::VarType::Text: {
      std::string v;
      if (!value.ToText(v)) return false;
      value = Variant::Text(std::move(v));
      return true;
    }
    case pc::VarType::I4Ref:
      return value.Ref() != nullptr;
    case pc::VarType::Empty:
      return true;
  }
  return false;
}

}  // namespace

const std::vector<pc::MethodInfo>& CZvWaveEditorCtrlCtrl::Methods() const { return MethodTable(); }

// Both the descriptor and the member function must exist for the id. The argument count must then
// match exactly, since there are no optional arguments.
pc::HResult CZvWaveEditorCtrlCtrl::Invoke(int32_t id, Args& arguments, Variant* result) {
  const pc::MethodInfo* info = FindMethod(id);
  const Method method = MethodOf(id);
  if (!info || !method) return pc::kMemberNotFound;
  // Every argument is converted before the call, so the methods index a[] without further checks.
  // The first failure stops with kTypeMismatch, and arguments before it stay converted.
  if (arguments.size() != info->arguments.size()) return pc::kBadParamCount;
  for (size_t i = 0; i < arguments.size(); ++i)
    if (!Coerce(info->arguments[i], arguments[i])) return pc::kTypeMismatch;
  // When the caller passes no result pointer, the method's return value is discarded.
  Variant value = (this->*method)(arguments);
  if (result) *result = std::move(value);
  return pc::kOk;
}

// ---- the methods

Variant CZvWaveEditorCtrlCtrl::UserFunction(Args& a) {
  // The UserFunction family passes a command word and its values to the RunWord helper of the same
  // shape and returns that helper's integer result.
  return I4(RunWord(*m_engine, a[0].AsText()));
}
Variant CZvWaveEditorCtrlCtrl::UserFunctionL(Args& a) {
  return I4(RunWordL(*m_engine, a[0].AsText(), a[1].AsI4()));
}
Variant CZvWaveEditorCtrlCtrl::UserFunctionLL(Args& a) {
  return I4(RunWordLL(*m_engine, a[0].AsText(), a[1].AsI4(), a[2].AsI4()));
}
Variant CZvWaveEditorCtrlCtrl::UserFunctionF(Args& a) {
  // The R4 argument arrives as a double, so it is narrowed back to float for RunWordF.
  return I4(RunWordF(*m_engine, a[0].AsText(), static_cast<float>(a[1].AsR8())));
}
Variant CZvWaveEditorCtrlCtrl::UserFunctionS(Args& a) {
  return I4(RunWordS(*m_engine, a[0].AsText(), a[1].AsText()));
}
Variant CZvWaveEditorCtrlCtrl::UserFunctionSSS(Args& a) {
  // The first text is the command word; the other three are its arguments.
  return I4(RunWordSSS(*m_engine, a[0].AsText(), a[1].AsText(), a[2].AsText(), a[3].AsText()));
}
Variant CZvWaveEditorCtrlCtrl::UserFuntionLLL(Args& a) {
  return I4(RunWordLLL(*m_engine, a[0].AsText(), a[1].AsI4(), a[2].AsI4(), a[3].AsI4()));
}
Variant CZvWaveEditorCtrlCtrl::Copy(Args&) {
  m_engine->Copy();
  return {};
}
Variant CZvWaveEditorCtrlCtrl::Paste(Args&) { return Ok(m_engine->Paste()); }
Variant CZvWaveEditorCtrlCtrl::Cut(Args&) { return Ok(m_engine->CutToClipboard()); }
Variant CZvWaveEditorCtrlCtrl::Trim(Args&) { return Ok(m_engine->Trim()); }
// Normalizes the selection with a fixed factor of 1.0, since the table gives the host no argument
// for it.
Variant CZvWaveEditorCtrlCtrl::Normalize(Args&) { return Ok(m_engine->Normalize(1.0f)); }
Variant CZvWaveEditorCtrlCtrl::InsertSilence(Args&) {
  // Always returns 1, whatever the engine does.
  m_engine->InsertSilence();
  return I4(1);
}
Variant CZvWaveEditorCtrlCtrl::SetSilence(Args&) { return Ok(m_engine->SetSilence()); }
// Behaves exactly like SetSilence; the table gives it no arguments either.
Variant CZvWaveEditorCtrlCtrl::SetSilencePerFX(Args& a) { return SetSilence(a); }
// The host's integer is passed to the engine, whose FadeIn and FadeOut ignore it and act on the
// selection.
Variant CZvWaveEditorCtrlCtrl::FadeIn(Args& a) { return Ok(m_engine->FadeIn(a[0].AsI4())); }
Variant CZvWaveEditorCtrlCtrl::FadeOut(Args& a) { return Ok(m_engine->FadeOut(a[0].AsI4())); }
Variant CZvWaveEditorCtrlCtrl::SaveMix(Args& a) {
  const std::string path = a[0].AsText();
  // A path whose extension compares equal to w2v under FoldedEqual is saved with a header; any
  // other extension is saved without. The save is never forced to stereo.
  const bool header = FoldedEqual(FileExtension(path.c_str()), "w2v");
  return Ok(m_engine->SaveWave(path, false, header));
}
Variant CZvWaveEditorCtrlCtrl::Save(Args& a) {
  // Any nonzero second argument asks for the header.
  return Ok(m_engine->SaveWave(a[0].AsText(), false, a[1].AsI4() != 0));
}
Variant CZvWaveEditorCtrlCtrl::Load(Args& a) {
  // Loads through the Load command word rather than the engine's own Load, and returns the word's
  // integer result.
  return I4(RunWordS(*m_engine, "Load", a[0].AsText()));
}
Variant CZvWaveEditorCtrlCtrl::SetColorWelle(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::SetColorBack(Args& a) {
  // The two I4 values are reinterpreted as unsigned colours, so negative host values keep their
  // bit patterns.
  m_engine->SetBackgroundColours(static_cast<uint32_t>(a[0].AsI4()),
                                 static_cast<uint32_t>(a[1].AsI4()));
  return {};
}
Variant CZvWaveEditorCtrlCtrl::Undo(Args&) { return Ok(m_engine->Undo()); }
Variant CZvWaveEditorCtrlCtrl::Redo(Args&) { return Ok(m_engine->Redo()); }
// Writes the selection bounds through the two references that Coerce has checked are present.
Variant CZvWaveEditorCtrlCtrl::GetMarkierung(Args& a) {
  *a[0].Ref() = m_engine->GetSelectionStart();
  *a[1].Ref() = m_engine->GetSelectionEnd();
  return {};
}
Variant CZvWaveEditorCtrlCtrl::ZoomIn(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::ZoomOut(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::SelectAll(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::SavePart(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::PlaySound(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::StopSound(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::SetTimerElapse(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::EnableMouseWheel(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::SetColorMisc(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::SetScrollPosX(Args&) { return {}; }
// Writes the view start, the view end and the document length through the three references.
Variant CZvWaveEditorCtrlCtrl::GetScrollPosX(Args& a) {
  *a[0].Ref() = m_engine->GetViewStart();
  *a[1].Ref() = m_engine->GetViewEnd();
  *a[2].Ref() = m_engine->GetLengthSamples();
  return {};
}
Variant CZvWaveEditorCtrlCtrl::SetScrollSpeed(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::GetZoom(Args&) { return Variant::R4(0.0f); }
Variant CZvWaveEditorCtrlCtrl::EnableMouseActions(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::IsChanged(Args&) { return Variant::Bool(true); }
Variant CZvWaveEditorCtrlCtrl::SetFaden(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::GetFaden(Args&) { return Variant::R4(0.0f); }
Variant CZvWaveEditorCtrlCtrl::GetFaden2(Args&) { return Variant::R8(0.0); }
Variant CZvWaveEditorCtrlCtrl::GetDropFile(Args&) { return Variant::Text(m_engine->GetFileName()); }
Variant CZvWaveEditorCtrlCtrl::LoadMix(Args& a) { return Load(a); }
Variant CZvWaveEditorCtrlCtrl::SetZoom(Args& a) {
  // The host value is scaled by 0.01 before going to the Zoom word; for example, 50 becomes 0.5.
  RunWordF(*m_engine, "Zoom", static_cast<float>(a[0].AsR8() * 0.01));
  return {};
}
Variant CZvWaveEditorCtrlCtrl::test(Args&) { return {}; }
Variant CZvWaveEditorCtrlCtrl::AboutBox(Args&) {
  // The window stays disabled for as long as the presenter runs, and is re-enabled when it
  // returns.
  BeginModal();
  Presenter()(AboutBoxContent{});
  EndModal();
  return {};
}

}  // namespace waveeditor

// ---- module entry points

namespace {

namespace pc = platform::component;

// Describes the control for registration; its factory makes a new control bound to the module's
// registry.
pc::ClassEntry ControlClass() {
  return {waveeditor::ids::kControlClass,
          waveeditor::ids::kControlProgId,
          waveeditor::ids::kControlTypeName,
          {{"ThreadingModel", "Apartment"},
           {"MiscStatus", waveeditor::ids::kMiscStatus},
           {"ToolboxBitmap", "1"},
           {"TypeLib", waveeditor::ids::kTypeLibrary},
           {"Version", waveeditor::ids::kTypeLibraryVersion}},
          [] { return std::make_unique<waveeditor::CZvWaveEditorCtrlCtrl>(); }};
}

pc::ClassEntry PageClass() {
  // A placeholder page without settings: nothing a host creates.
  return {waveeditor::ids::kPageClass,
          waveeditor::ids::kPageProgId,
          waveeditor::ids::kPageTypeName,
          {},
          nullptr};
}

}  // namespace

extern "C" {

// The type library is registered first, and a failure there returns kSelfRegTypeLib. The two
// classes follow; the page is tried only after the control succeeds, and either failure returns
// kSelfRegClass.
KORVAN_EXPORT pc::HResult DllRegisterServer() {
  auto& registry = pc::ClassRegistry::Instance();
  if (!pc::Succeeded(registry.RegisterTypeLibrary(waveeditor::ids::kTypeLibrary,
                                                  waveeditor::ids::kTypeLibraryVersion)))
    return pc::kSelfRegTypeLib;
  if (!pc::Succeeded(registry.Register(ControlClass())) ||
      !pc::Succeeded(registry.Register(PageClass())))
    return pc::kSelfRegClass;
  return pc::kOk;
}

// Undoes registration in the same order and with the same result codes as DllRegisterServer.
KORVAN_EXPORT pc::HResult DllUnregisterServer() {
  auto& registry = pc::ClassRegistry::Instance();
  if (!pc::Succeeded(registry.UnregisterTypeLibrary(waveeditor::ids::kTypeLibrary,
                                                    waveeditor::ids::kTypeLibraryVersion)))
    return pc::kSelfRegTypeLib;
  if (!pc::Succeeded(registry.Unregister(waveeditor::ids::kControlClass)) ||
      !pc::Succeeded(registry.Unregister(waveeditor::ids::kPageClass)))
    return pc::kSelfRegClass;
  return pc::kOk;
}

// *object is cleared before the class check, so a failed call leaves it null. Only the control's
// class id is served; the page class gets kClassNotAvailable. The new control counts as live until
// ZvWaveEditorRelease deletes it.
KORVAN_EXPORT pc::HResult DllGetClassObject(const char* classId, pc::IDispatch** object) {
  if (!object) return pc::kFail;
  *object = nullptr;
  if (!classId || std::string(classId) != waveeditor::ids::kControlClass)
    return pc::kClassNotAvailable;
  *object = new waveeditor::CZvWaveEditorCtrlCtrl();
  return pc::kOk;
}

KORVAN_EXPORT pc::HResult DllCanUnloadNow() {
  return waveeditor::s_liveObjects == 0 ? pc::kOk : pc::kFalse;
}

// OnCreate also returns 0 for a control that already has a window, so a second call returns the
// same handle again.
KORVAN_EXPORT int32_t ZvWaveEditorCreateWindow(pc::IDispatch* object, int32_t hostWindow,
                                               int32_t width, int32_t height) {
  auto* control = dynamic_cast<waveeditor::CZvWaveEditorCtrlCtrl*>(object);
  if (control == nullptr || control->OnCreate(hostWindow, width, height) != 0) return 0;
  const platform::win::Window* window = control->Window().GetPlatformWindow();
  return window != nullptr ? window->handle() : 0;
}

KORVAN_EXPORT int32_t ZvWaveEditorConnectEvents(pc::IDispatch* object, ZvWaveEditorEvents handler,
                                                void* context) {
  auto* control = dynamic_cast<waveeditor::CZvWaveEditorCtrlCtrl*>(object);
  if (control == nullptr || handler == nullptr) return 0;
  // The lambda copies the handler and context. The handler receives a pointer into the event's
  // argument vector, which is valid only for the duration of the call.
  return control->Events().Connect(
      [handler, context](int32_t id, const std::vector<pc::Variant>& arguments) {
        handler(context, id, arguments.data(), static_cast<int32_t>(arguments.size()));
      });
}

// Deletes through the IDispatch pointer; the control's destructor overrides a virtual one, so it
// runs and lowers the live count.
KORVAN_EXPORT void ZvWaveEditorRelease(pc::IDispatch* object) { delete object; }
}
