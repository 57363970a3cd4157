/*
 * Implements the element bridge by passing element queries, commands and input to the skin engine
 * held in appMaster. Each engine call first checks that pointer, so the bridge answers 0 or an
 * empty string until SetAppMaster and again after UnloadAll. Generic events go through Relay,
 * which pads every value list to exactly kEventSlots entries before handing it to the engine's
 * Universalereignis. DragDropEvent alone bypasses the engine and writes to the application's event
 * sink in ComObject. InitBrushManager hands the brush cache this bridge and the tool box, so it
 * belongs before UnloadAll, which drops the tool box.
 */
#include "foundation/elementbridge/RQInterface.h"

#include "foundation/pictures/RQBrushManager.h"

namespace korvan {

namespace {
// Number of value slots each generic event carries: Relay pads shorter lists to it, and
// SendUniversalereignis cuts longer ones to it.
constexpr size_t kEventSlots = 10;
}

// Only the three owned lists and the tool box are made here; appMaster and ComObject stay null, so
// every relay is inert until they are set.
RQInterface::RQInterface()
    : FontCollection(std::make_unique<KeyedList<std::string>>()),
      mytool(std::make_unique<RQToolBox2>()),
      activeContextFormColl(std::make_unique<KeyedList<std::any>>()) {}

void RQInterface::InitBrushManager() {
  BrushManager = std::make_shared<RQBrushManager>();
  // Create receives a raw tool box pointer that mytool keeps owning; after UnloadAll that pointer
  // is null.
  BrushManager->Create(this, mytool.get());
}

// BrushManager is not released here, so the brush cache outlives this call; with appMaster
// cleared, every later query returns 0 or an empty string.
void RQInterface::UnloadAll() {
  activeContextFormColl.reset();
  appMaster = nullptr;
  FontCollection.reset();
  mytool.reset();
}

int32_t RQInterface::GetDBIndex(const std::string& elementname) {
  return appMaster != nullptr ? appMaster->GetElementIndex(elementname) : 0;
}

// Scene index 0 is the background window, so this is simply that scene's window handle.
int32_t RQInterface::GetHintergrundHwnd() {
  return appMaster != nullptr ? appMaster->GetSceneWindowHwnd(0) : 0;
}

std::string RQInterface::GetPicPath() {
  return appMaster != nullptr ? appMaster->GetPicturePath() : std::string();
}

std::string RQInterface::GetGrafikstring() {
  return appMaster != nullptr ? appMaster->GetGrafikStr() : std::string();
}

// The engine is always asked with 0 as its second argument.
int32_t RQInterface::CalcKoord(int32_t value1280) {
  return appMaster != nullptr ? appMaster->CalcKoordinate(value1280, 0) : 0;
}

std::string RQInterface::GetText(const std::string& textconst) {
  return appMaster != nullptr ? appMaster->GetKonstante(textconst) : std::string();
}

// Two engine calls: the name is turned into a scene index first, and whatever index comes back,
// including 0 for an unknown name, selects the window.
int32_t RQInterface::GetsceneHwnd(const std::string& scenename) {
  return appMaster != nullptr ? appMaster->GetSceneWindowHwnd(appMaster->GetSceneIndex(scenename))
                              : 0;
}

int32_t RQInterface::GetSceneIndex(const std::string& scenename) {
  return appMaster != nullptr ? appMaster->GetSceneIndex(scenename) : 0;
}

int32_t RQInterface::GetMainLoopMausX() {
  return appMaster != nullptr ? appMaster->GetMainLoopMouseX() : 0;
}
int32_t RQInterface::GetMainLoopMausY() {
  return appMaster != nullptr ? appMaster->GetMainLoopMouseY() : 0;
}

int32_t RQInterface::GetSceneTop(const std::string& scenename) {
  if (appMaster == nullptr) {
    return 0;
  }
  // An empty name goes straight to scene 0, the background window, without a lookup.
  return appMaster->GetSceneTop(scenename.empty() ? 0 : appMaster->GetSceneIndex(scenename));
}

int32_t RQInterface::GetSceneLeft(const std::string& scenename) {
  if (appMaster == nullptr) {
    return 0;
  }
  return appMaster->GetSceneLeft(scenename.empty() ? 0 : appMaster->GetSceneIndex(scenename));
}

int32_t RQInterface::Get_CenterX() { return appMaster != nullptr ? appMaster->GetCenterX() : 0; }
int32_t RQInterface::Get_CenterY() { return appMaster != nullptr ? appMaster->GetCenterY() : 0; }

// The engine's own result is dropped; the caller always gets 0.
int32_t RQInterface::AddtoPushCollection(int32_t elementindex) {
  if (appMaster != nullptr) {
    appMaster->AddToPushColl(elementindex);
  }
  return 0;
}

int32_t RQInterface::BefehlDown(const std::string& befehlName, const std::string& befehlvalue,
                                const std::string& elementname, int32_t elementindex,
                                const std::string& scrollerValue) {
  if (appMaster == nullptr) {
    return 0;
  }
  // An index of 0 means the caller did not know it, so it is looked up by name; BefehlDown("x",
  // "", "OK", 0) sends the index that GetElementIndex("OK") returns.
  if (elementindex == 0) {
    elementindex = appMaster->GetElementIndex(elementname);
  }
  appMaster->SendBefehl(befehlName, befehlvalue, elementname, elementindex, scrollerValue);
  return 0;
}

int32_t RQInterface::MatrixEvent(const std::string& elementname, int32_t elementindex,
                                 int32_t matrixElementX, int32_t matrixElementY,
                                 int32_t elementStatus, int32_t shortcutEvent) {
  if (appMaster == nullptr) {
    return 0;
  }
  // A nonzero shortcutEvent selects the engine call that carries it; with 0 the value is dropped
  // and the plain matrix command is sent.
  if (shortcutEvent != 0) {
    appMaster->SendMatrixBefehlEvent(elementname, elementindex, matrixElementX, matrixElementY,
                                     elementStatus, shortcutEvent);
  } else {
    appMaster->SendMatrixBefehl(elementname, elementindex, matrixElementX, matrixElementY,
                                elementStatus);
  }
  return 0;
}

// The 16-bit key code and shift are widened to the engine's 32-bit parameters.
int32_t RQInterface::KeyDown(int16_t keyCode, int16_t shift) {
  if (appMaster != nullptr) {
    appMaster->KeyDown(keyCode, shift);
  }
  return 0;
}

int32_t RQInterface::KeyUp(int16_t keyCode, int16_t shift) {
  if (appMaster != nullptr) {
    appMaster->KeyUp(keyCode, shift);
  }
  return 0;
}

// Sent with all ten slots empty, that is, every value missing.
void RQInterface::ImbrastEvent() { Relay("LoadBreak", {}); }

int32_t RQInterface::ElementMouse_Move(int16_t button, int16_t shift, float x, float y,
                                       const std::string& scenename, int32_t sceneIndex,
                                       int32_t elementindex) {
  return appMaster != nullptr
             ? appMaster->ElementMausMove(button, shift, x, y, scenename, sceneIndex, elementindex)
             : 0;
}

int32_t RQInterface::ElementMouse_Up(int16_t button, int16_t shift, float x, float y,
                                     const std::string& scenename, int32_t sceneIndex,
                                     int32_t elementindex) {
  return appMaster != nullptr
             ? appMaster->ElementMausUp(button, shift, x, y, scenename, sceneIndex, elementindex)
             : 0;
}

int32_t RQInterface::ElementMouse_Down(int16_t button, int16_t shift, float x, float y,
                                       const std::string& scenename, int32_t sceneIndex,
                                       int32_t elementindex) {
  return appMaster != nullptr
             ? appMaster->ElementMausDown(button, shift, x, y, scenename, sceneIndex, elementindex)
             : 0;
}

void RQInterface::EnableQuicktip(bool enable) {
  if (appMaster != nullptr) {
    appMaster->UniversalBefehl(enable ? "YR_QuicktipsOn" : "YR_QuicktipsOff", {});
  }
}

void RQInterface::SetFocusTo(int32_t sceneIndex) {
  if (appMaster != nullptr) {
    appMaster->UniversalBefehl("YR_SetFocus", {sceneIndex});
  }
}

void RQInterface::MouseWheelEvent(int32_t wParam, int32_t lParam) {
  // Only the quick-tip timer of the element recorded in MouseWheelElement is reset, and only when
  // that index is above 0.
  if (appMaster != nullptr && MouseWheelElement > 0) {
    appMaster->ResetQuickTipStartTime(MouseWheelElement);
  }
}

void RQInterface::Relay(const std::string& eventName, EventArgs values) {
  if (appMaster == nullptr) {
    return;
  }
  // Longer lists also lose every value after the tenth here; SendMouseDown's nine values, for
  // example, arrive with slot ten empty.
  values.resize(kEventSlots);  // slots not given stay empty: "missing"
  appMaster->Universalereignis(eventName, values);
}

void RQInterface::SendMouseDown(int16_t button, int16_t shift, float x, float y,
                                const std::string& scenename, int32_t sceneIndex,
                                int32_t elementindex, const std::string& elementname,
                                const std::string& eventName, int32_t selectedIndex) {
  // Slot order is element index, button, shift, x, y, scene name, scene index, element name, then
  // selected index.
  Relay(eventName,
        {elementindex, button, shift, x, y, scenename, sceneIndex, elementname, selectedIndex});
}

void RQInterface::SendMouseUp(int16_t button, int16_t shift, float x, float y,
                              const std::string& scenename, int32_t sceneIndex,
                              int32_t elementindex, const std::string& elementname,
                              const std::string& eventName) {
  // Same order as SendMouseDown without the selected index, so eight slots are filled.
  Relay(eventName, {elementindex, button, shift, x, y, scenename, sceneIndex, elementname});
}

void RQInterface::SendMouseMove(int16_t button, int16_t shift, float x, float y,
                                const std::string& scenename, int32_t sceneIndex,
                                int32_t elementindex, const std::string& elementname,
                                const std::string& eventName) {
  Relay(eventName, {elementindex, button, shift, x, y, scenename, sceneIndex, elementname});
}

void RQInterface::SendKeyDown(int16_t button, int16_t shift, const std::string& scenename,
                              int32_t sceneIndex, int32_t elementindex,
                              const std::string& elementname, const std::string& eventName) {
  // No coordinates, so the scene name moves up to the fourth slot; six slots are filled.
  Relay(eventName, {elementindex, button, shift, scenename, sceneIndex, elementname});
}

void RQInterface::SendKeyUp(int16_t button, int16_t shift, const std::string& scenename,
                            int32_t sceneIndex, int32_t elementindex,
                            const std::string& elementname, const std::string& eventName) {
  Relay(eventName, {elementindex, button, shift, scenename, sceneIndex, elementname});
}

void RQInterface::TimeAndTuneEvent(const std::string& functionName, const std::string& elementindex,
                                   double xValue, double yValue) {
  // The element index arrives here as a string and fills the first of three slots.
  Relay(functionName, {elementindex, xValue, yValue});
}

std::any RQInterface::SendUniversalereignis(const std::string& eventName, const EventArgs& values) {
  EventArgs given = GivenValues(values);
  // Cutting to ten before Relay keeps the list no longer than the slot count; Relay then pads it
  // back to ten.
  if (given.size() > kEventSlots) {
    given.resize(kEventSlots);
  }
  Relay(eventName, std::move(given));
  // The engine's answer is discarded, so callers always receive an empty value.
  return {};
}

int32_t RQInterface::DragDropEvent(const std::string& functionName, const std::any& data,
                                   const std::any& effect, const std::any& button,
                                   const std::any& shift, const std::any& x, const std::any& y) {
  // Works without a skin engine, since only the event sink is needed; with no sink nothing is
  // sent, and the result is 0 either way.
  if (ComObject != nullptr) {
    ComObject->Universalereignis(functionName, {data, effect, button, shift, x, y});
  }
  return 0;
}

}  // namespace korvan
