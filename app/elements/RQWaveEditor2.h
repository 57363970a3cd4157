// The wave editor element (keyword "WAVEEDITOR"): a host form that carries a
// wave editor control, laid into the scene window at the element's rectangle
// at every paint, with the element's sample loaded when the scene's pictures
// load. The special "NEWEditor" "true" chooses the form zVEditorNew with the
// system's wave editor control, anything else zVEditor with the older control
// Zv_editorctrl; both name their control editCtrl. What the control reports
// goes up as commands of the element whose function value begins "WE_".
// The screens that use a wave editor reach its control through `editor`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "elements/HostedControl.h"
#include "elements/HostedElement.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQPersistanceMaster2;
class RQSourceMaster;
class RQTransferBitmap;
class RQTransferbutton;
class RQWaveEditor2;

// What both wave editor forms share: the control editCtrl at the form's
// top-left corner, sized to the element; keys typed on the control also go to
// the bridge; drops go to the parent object.
class WaveEditorForm : public HostForm {
 public:
  using Variant = platform::component::Variant;

  ~WaveEditorForm() override;

  // Keeps the owner and the bridge, gives the form the element's rectangle and
  // makes the control in it at the element's size. The persistence scopes are
  // not used.
  void CreateElement(RQWaveEditor2* owner, RQPersistanceMaster2* persistence, RQInterface* bridge);
  // Hides the form and lets go of owner, bridge and parent object; the
  // control stays.
  void UnloadAll() override;

  // ---- the control's events, as the form handles them
  // The function value "WE_ScrollPosCHANGED" with index 0 and the position as
  // its value.
  void editCtrl_OnScrollPosChanged(float fNewScrollPos);
  void editCtrl_DragDrop() {}

  HostedControl editCtrl;

 protected:
  // The library of the form's control.
  virtual const ControlLibrary& Library() const = 0;
  virtual void ControlEvent(int32_t eventId, const std::vector<Variant>& arguments) = 0;
  // (BName, value, BName, index, text) of the owner; nothing without one.
  void SendUp(const std::string& value, int32_t index, const std::string& text);
  RQWaveEditor2* m_owner = nullptr;
};

// The form of the system's wave editor control (ZvWaveEditorCtrl).
class zVEditorNew final : public WaveEditorForm {
 public:
  ~zVEditorNew() override;
  // "WE_" followed by Para1, with the owner's index and an empty value.
  void editCtrl_WaveEditorEvent(const std::string& Para1, const std::string& Para2,
                                const std::string& Para3);

 private:
  const ControlLibrary& Library() const override;
  void ControlEvent(int32_t eventId, const std::vector<Variant>& arguments) override;
};

// The form of the older control (Zv_editorctrl).
class zVEditor final : public WaveEditorForm {
 public:
  ~zVEditor() override;
  // "WE_ZoomCHANGED" with index 0 and the zoom as its value.
  void editCtrl_OnZoomChanged(float fNewZoom);

 private:
  const ControlLibrary& Library() const override;
  void ControlEvent(int32_t eventId, const std::vector<Variant>& arguments) override;
};

class RQWaveEditor2 final : public HostedElement, public WaveGraphFamily {
 public:
  RQWaveEditor2();
  ~RQWaveEditor2() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQInterface* interfaceobject, const std::string& applicationPath);

  // Loads the five pictures shared (never drawn), then the sample into the
  // control.
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  // The path alone; the picture cache is not used.
  void LoadSample(const std::string& path, RQSourceMaster*& cache) override;
  // Lays the form into the scene window at the element's rectangle and shows it.
  void Paint() override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  // Toggles the press state (0 and 2), repaints, sends nothing.
  void PushMe(bool DoCalls = true) override;
  void StartFade() override;
  void UnloadAll() override;

  const std::string& Samplepath() const { return m_samplePath; }
  void SetSamplepath(const std::string& path) { m_samplePath = path; }
  int32_t PressState() const { return m_press; }

  // The element's index in the skin engine, sent with the control's reports.
  int32_t dbIndex = 0;
  // The host form (nullptr after UnloadAll); its control is editor->editCtrl.
  WaveEditorForm* editor = nullptr;

 private:
  void LoadSampleIntoEditor();

  std::string m_samplePath;
  std::string m_appFolder;
  int32_t m_press = 0;
};

}  // namespace korvan
