// Everything the engine tells the application goes to its event sink:
// element commands (a command list as several commands), mouse, drag,
// generic and step-matrix events. Nothing reaches the application before the
// sink is set, nor after the release.
#include "foundation/elementbridge/RQInterface.h"
#include "skin/RQAppMaster2.h"

namespace korvan {

// Hands the sink to the forwarding object and, when an interface object exists, to it as well,
// marking that one ready to go. m_interfaceReady is set in either case; it is the gate that
// SendBefehl and Universalereignis check. Always returns 0.
int32_t RQAppMaster2::SetComObject(IEventSink* kom) {
  m_comObject.SetSink(kom);
  if (m_interfaceObject) {
    m_interfaceObject->ComObject = kom;
    m_interfaceObject->ReadyToGo = true;
  }
  m_interfaceReady = true;
  return 0;
}

void RQAppMaster2::SendBefehl(const std::string& befehl, const std::string& befehlvalue,
                              const std::string& elementname, int32_t elementindex,
                              const std::string& scrollerValue) {
  // A command sent before SetComObject is dropped here, not kept for later.
  if (!m_interfaceReady) return;
  m_comObject.SendBefehl(befehl, befehlvalue, elementname, elementindex, scrollerValue);
}

// Mouse events go straight to the forwarding object, without the readiness check that commands and
// generic events have.
void RQAppMaster2::SendMausDown(int16_t Button, int16_t Shift, float x, float y,
                                const std::string& scenename, int32_t sceneIndex) {
  m_comObject.SendMausDown(Button, Shift, x, y, scenename, sceneIndex);
}

void RQAppMaster2::SendMausUp(int16_t Button, int16_t Shift, float x, float y,
                              const std::string& scenename, int32_t sceneIndex) {
  m_comObject.SendMausUp(Button, Shift, x, y, scenename, sceneIndex);
}

void RQAppMaster2::SendMausMove(int16_t Button, int16_t Shift, float x, float y,
                                const std::string& scenename, int32_t sceneIndex) {
  m_comObject.SendMausMove(Button, Shift, x, y, scenename, sceneIndex);
}

// Effect is passed on by reference, so whatever the forwarding object writes into it reaches the
// caller. The return value is always 0, whatever the drop did.
int32_t RQAppMaster2::OLEDragDrop(platform::win::DataObject& data, int32_t& Effect, int16_t Button,
                                  int16_t Shift, float x, float y, const std::string& mvarSceneName,
                                  int32_t mvarSceneIndex) {
  m_comObject.OLEDragDrop(data, Effect, Button, Shift, x, y, mvarSceneName, mvarSceneIndex);
  return 0;
}

// Forwarded like the drop, with dragstate added unchanged; always returns 0.
int32_t RQAppMaster2::OLEDragOver(platform::win::DataObject& data, int32_t& Effect, int16_t Button,
                                  int16_t Shift, float x, float y, int16_t dragstate,
                                  const std::string& mvarSceneName, int32_t mvarSceneIndex) {
  m_comObject.OLEDragOver(data, Effect, Button, Shift, x, y, dragstate, mvarSceneName,
                          mvarSceneIndex);
  return 0;
}

// Always returns an empty std::any, so a caller never gets a value back from the application; the
// event is forwarded only once the sink is set.
std::any RQAppMaster2::Universalereignis(const std::string& eventName, const EventArgs& values) {
  if (m_interfaceReady) m_comObject.Universalereignis(eventName, values);
  return {};
}

// Step-matrix cell changes go out without the readiness check.
void RQAppMaster2::SendMatrixBefehl(const std::string& elementname, int32_t elementindex, int32_t x,
                                    int32_t y, int32_t status) {
  m_comObject.SendMatrixBefehl(elementname, elementindex, x, y, status);
}

// The same forwarding as SendMatrixBefehl, with shortcutEvent added.
void RQAppMaster2::SendMatrixBefehlEvent(const std::string& elementname, int32_t elementindex,
                                         int32_t x, int32_t y, int32_t status,
                                         int32_t shortcutEvent) {
  m_comObject.SendMatrixBefehlEvent(elementname, elementindex, x, y, status, shortcutEvent);
}

}  // namespace korvan
