// The element bridge: the one object through which elements, the picture
// cache, the text table, the skin database and the background window report to
// the skin engine, and the holder of the settings they share. Every relay made
// before SetAppMaster or after UnloadAll does nothing and returns 0 or an empty
// value.
#pragma once

#include "foundation/elementbridge/EventSink.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/KeyedList.h"
#include "foundation/toolbox/RQToolBox2.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>

namespace korvan {

class RQBrushManager;  // the shared brush cache

class RQInterface {
 public:
  RQInterface();

  // ---- shared settings (public fields, as the elements read and write them)
  std::string WindowsVersion;
  bool SPY = false;  // debug switch: diagnostic lines and message boxes
  std::string appPath;
  std::string picPath;
  std::string GrafikPath;
  IEventSink* ComObject = nullptr;  // the application's event sink
  bool ReadyToGo = false;
  int32_t MouseWheelElement = 0;
  int32_t MouseWheelValue = 0;
  bool SendMouseWheelEvent = false;
  std::unique_ptr<KeyedList<std::string>> FontCollection;
  std::string checkedFontString;
  std::string checkedFontButNotWorking;
  ISkinEngine* appMaster = nullptr;
  std::unique_ptr<RQToolBox2> mytool;
  std::string NotSchrift;
  std::string DefaultFont;
  std::string findDialogName;
  bool useNoSkin = false;
  bool useContextList = false;
  int32_t contextFontSize = 0;
  std::string contextFontName;
  std::string contextBgColor;
  std::string contextForeColor;
  bool contextFontBold = false;
  bool contextFontItalic = false;
  std::shared_ptr<RQBrushManager> BrushManager;
  int32_t QT_CharSet = 0;
  std::unique_ptr<KeyedList<std::any>> activeContextFormColl;

  // ---- set-up and release
  void SetAppMaster(ISkinEngine* applicationMaster) { appMaster = applicationMaster; }
  // Makes the shared brush cache and sets it up with this bridge and its tool box.
  void InitBrushManager();
  // Lets go of the context list, the skin engine, the font list and the tool box.
  void UnloadAll();

  // ---- queries
  int32_t GetDBIndex(const std::string& elementname);
  int32_t GetHintergrundHwnd();
  std::string GetPicPath();
  std::string GetGrafikstring();
  int32_t CalcKoord(int32_t value1280);
  std::string GetText(const std::string& textconst);
  int32_t GetsceneHwnd(const std::string& scenename);
  int32_t GetSceneIndex(const std::string& scenename);
  int32_t GetMainLoopMausX();
  int32_t GetMainLoopMausY();
  int32_t GetSceneTop(const std::string& scenename);
  int32_t GetSceneLeft(const std::string& scenename);
  int32_t Get_CenterX();
  int32_t Get_CenterY();

  // ---- relays of element actions
  int32_t AddtoPushCollection(int32_t elementindex);
  int32_t BefehlDown(const std::string& befehlName, const std::string& befehlvalue,
                     const std::string& elementname, int32_t elementindex,
                     const std::string& scrollerValue = {});
  int32_t MatrixEvent(const std::string& elementname, int32_t elementindex, int32_t matrixElementX,
                      int32_t matrixElementY, int32_t elementStatus, int32_t shortcutEvent = 0);
  int32_t KeyDown(int16_t keyCode, int16_t shift);
  int32_t KeyUp(int16_t keyCode, int16_t shift);
  void ImbrastEvent();
  int32_t ElementMouse_Move(int16_t button, int16_t shift, float x, float y,
                            const std::string& scenename, int32_t sceneIndex, int32_t elementindex);
  int32_t ElementMouse_Up(int16_t button, int16_t shift, float x, float y,
                          const std::string& scenename, int32_t sceneIndex, int32_t elementindex);
  int32_t ElementMouse_Down(int16_t button, int16_t shift, float x, float y,
                            const std::string& scenename, int32_t sceneIndex, int32_t elementindex);
  void EnableQuicktip(bool enable);
  void SetFocusTo(int32_t sceneIndex = 0);
  void MouseWheelEvent(int32_t wParam, int32_t lParam);

  // ---- generic events, named by the element
  void SendMouseDown(int16_t button, int16_t shift, float x, float y, const std::string& scenename,
                     int32_t sceneIndex, int32_t elementindex, const std::string& elementname,
                     const std::string& eventName, int32_t selectedIndex);
  void SendMouseUp(int16_t button, int16_t shift, float x, float y, const std::string& scenename,
                   int32_t sceneIndex, int32_t elementindex, const std::string& elementname,
                   const std::string& eventName);
  void SendMouseMove(int16_t button, int16_t shift, float x, float y, const std::string& scenename,
                     int32_t sceneIndex, int32_t elementindex, const std::string& elementname,
                     const std::string& eventName);
  void SendKeyDown(int16_t button, int16_t shift, const std::string& scenename, int32_t sceneIndex,
                   int32_t elementindex, const std::string& elementname,
                   const std::string& eventName);
  void SendKeyUp(int16_t button, int16_t shift, const std::string& scenename, int32_t sceneIndex,
                 int32_t elementindex, const std::string& elementname,
                 const std::string& eventName);
  void TimeAndTuneEvent(const std::string& functionName, const std::string& elementindex,
                        double xValue, double yValue);
  // Values in order up to the first that is not given; that one and all after
  // it arrive as missing. The result is always empty.
  std::any SendUniversalereignis(const std::string& eventName, const EventArgs& values = {});
  // Straight to the event sink, not through the skin engine.
  int32_t DragDropEvent(const std::string& functionName, const std::any& data,
                        const std::any& effect, const std::any& button, const std::any& shift,
                        const std::any& x, const std::any& y);

  // ---- shortcut texts and font checks (ShortcutText.cpp, FontChecks.cpp)
  // Registers the shortcut text (key name, then "+" and modifier words) of an
  // element with its scene window through the skin engine. Result 0.
  int32_t SetShorcut(int32_t sceneIndex, int32_t elementindex, const std::string& message,
                     const std::string& keystring);
  // True when the font is installed and draws "test" at a plausible size;
  // always false while a forced font is set.
  bool CheckFont(const std::string& checkfontname);
  // Collects the screen's font names once into FontCollection.
  void FillFontCollection();
  // Makes a usable font the forced font (and the fallback font). Result 0.
  int32_t SetDefaultFont(const std::string& checkfontname);

 private:
  void Relay(const std::string& eventName, EventArgs values);
};

}  // namespace korvan
