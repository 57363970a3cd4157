// The arranger view: one per arranger window. It owns the camera, the root
// of the scene with its scene context, the texture manager, the arranger
// constants, the track area, the background selector, the scroll follower
// and the screen with every element of the scene; it answers as the
// module's player, and takes the window's mouse, key, size and frame calls.
//
// Its world: x is the arrangement position in beats (a bar is 4.0), y grows
// with the track index, one track height per track, downwards on the
// screen. Each frame clears the window, moves the camera, draws the root and
// then the screen's overlay, and scrolls at the edges during a drag. Some of
// what it is asked is written to its call list (GetCalls), one line a call.
// The module's top-level objects are the tracks of its track area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arranger/ArrangerResources.h"
#include "arranger/ArrangerRoot.h"
#include "arranger/items/BackgroundSelector.h"
#include "arranger/items/TrackArea.h"
#include "arranger/view/ArrangerCamera.h"
#include "arranger/view/ArrangerScreen.h"
#include "arranger/view/PlayClock.h"
#include "arranger/view/SceneChanges.h"
#include "arranger/view/ScrollFollower.h"
#include "gltoolkit/nodes/GLViewport.h"
#include "gltoolkit/resources/GLPictureCache.h"
#include "gltoolkit/resources/TextureManager.h"
#include "interfaces/ArrangerRecords.h"
#include "interfaces/Interfaces.h"
#include "zvac/handoff/AtomicCell.h"

namespace plivor {

class CArrangeItem;
class CArrangerWindow;

class CArrangerView : public ICameraHost, public IGLCommandReceiver {
 public:
  explicit CArrangerView(CArrangerWindow* window);
  ~CArrangerView();
  CArrangerView(const CArrangerView&) = delete;
  CArrangerView& operator=(const CArrangerView&) = delete;

  // ---- called by the window
  // The constants file given with SetConstantsFile (a file that cannot be
  // read leaves the defaults), then the scene "Main". True.
  bool LoadConstants();
  bool IsDocumentArranger() const { return m_root.GetContext().IsDocumentArranger(); }
  // The scene context's document flag := not archive.
  void SetArchive(bool archive);
  void Resize(int32_t width, int32_t height);
  void ApplyCamera();
  void RenderFrame();
  // Whether the next pass is to draw a frame without a window event: the
  // play position moved a pixel, the scene changed, or something in it
  // still moves (the camera, an animation, a fade, edge scrolling, a quick
  // tip coming while the pointer rests on the window). While playing, no
  // sooner than kPlayingFrameMs after the last frame.
  bool NeedsFrame(bool pointerOver);
  // The shortest time between two frames while playing: the display's
  // refresh (60 a second).
  static constexpr int32_t kPlayingFrameMs = 16;
  void MarkEmptied();
  // Window pixels with y from the bottom; the toolkit's key flags.
  void OnLeftDown(int32_t x, int32_t y, int32_t flags);
  void OnLeftUp(int32_t x, int32_t y, int32_t flags);
  void OnRightDown(int32_t x, int32_t y, int32_t flags);
  void OnRightUp(int32_t x, int32_t y, int32_t flags);
  void OnMouseMove(int32_t x, int32_t y, int32_t flags);
  void OnLeftDoubleClick(int32_t x, int32_t y, int32_t flags);
  // The wheel's raw delta (65416 is a step towards the user).
  void OnWheel(uint32_t delta);
  void OnMouseLeave();
  // Fills the record for a window point; a miss leaves no target. Whether
  // something was hit.
  bool DropTest(int32_t x, int32_t y, quillet::ArrangerDropRequest* record);
  // On: the window's cursor number is kept and the wait cursor shown; off:
  // the kept number back (when there is one).
  void SetWaitCursor(bool on);
  void SelectScene(const std::string& name);
  void ShowTrack(double track);
  void ShowBar(double bar);
  void ShowFirstTrackOfType(const quillet::ZVGUID& type);
  void ToggleFramesPerSecond();
  void ToggleTracks();
  // The viewport's change notification.
  void ViewportChanged();
  void SelectBoxesStyle(int32_t style);
  void ShowBoxes(bool on);
  void SetBackgroundPicture(const std::string& name);
  void ResetMixer();

  // ---- module parameters
  // Axis 0, 1 or 2: the camera's scroll fraction, snapped to the grid for
  // this call; axis 0 is ignored while playing.
  void SetScrollAxis(int32_t axis, double value);
  float GetScrollFraction(int32_t axis) const;
  int32_t GetShownTrack() const { return m_shownTrack; }
  int32_t GetShownBar() const { return m_shownBar; }
  void SetConstantsFile(const std::string& name);
  void SetNodeCommandCallback(quillet::ArrangerNodeCommandCallback callback) {
    m_nodeCommand = callback;
  }
  void SetScrollCallback(quillet::ArrangerScrollCallback callback) { m_scrollCallback = callback; }
  void SetNumbersCallback(quillet::ArrangerNumbersCallback callback) {
    m_numbersCallback = callback;
  }
  void SetAutoScroll(int32_t axis, bool on);
  bool GetAutoScroll(int32_t axis) const { return axis == 0 ? m_autoScrollX : m_autoScrollY; }
  // Soft scrolling: the camera averages 15 past targets (on) or none (off).
  void SetSoftScroll(bool on);
  // The camera's history length and weights (lengths below 1 and the
  // current one are ignored).
  void SetSmoothingLength(int32_t n);
  void SetAnimate(bool on);
  void SelectAllOrNone(bool all);
  void SelectionWasKilled();
  void SetBackgroundRepeats(int32_t axis, double repeats);
  void SetCentrePlayLine(bool on);
  void SetMainSceneJustShowAudio(bool on);
  void SetNoAnimationAfterNextEmpty(bool on);
  void SetTrackArrangement(int32_t mode);
  void SetScrollByCurrentMouse(bool on);
  void RefreshTextures();
  // MouseInWindow: the pointer is away from the scene.
  void MouseAway(bool update);

  // ---- top-level objects of the module: the tracks of the track area
  int32_t GetTopCount() const { return m_trackArea.GetTrackCnt(); }
  quillet::IArrangeObj* GetTopAt(int32_t index) const;
  // The index of the handle's object in the song's order (not the rows', which
  // an order mode arranges by type); the count for a handle not held.
  int32_t GetTopIndex(void* handle) const;
  // Moved in the song's order; the rows stay.
  void MoveTop(void* handle, int32_t index);
  double GetTopLength();
  // Inserted before index (-1 or an index past the end: appended); the
  // handle (the facet), null without one.
  void* InsertTop(quillet::IArrangeObj* facet, int32_t index);
  void RemoveTop(void* handle);

  // ---- members
  quillet::IModulePlayer* GetPlayer() { return &m_player; }
  CArrangerCamera& GetCamera() { return m_camera; }
  CArrangerRoot& GetRoot() { return m_root; }
  CSceneContext& GetContext() { return m_root.GetContext(); }
  CArrangerResources& GetConstants() { return m_constants; }
  CTrackArea& GetTrackArea() { return m_trackArea; }
  CTextureManager& GetTextures() { return m_textures; }
  CBackgroundSelector& GetBackgroundSelector() { return m_background; }
  CArrangerScreen& GetScreen() { return m_screen; }
  CScrollFollower& GetScrollFollower() { return m_follower; }
  CGLViewport& GetViewport() { return m_viewport; }
  // The world rect of the plane z = 0 the camera shows.
  const CGLRect& GetVisibleRect() const { return m_visibleRect; }
  // A window point (pixels, y from the bottom) on the plane z = 0.
  Float2 WindowToWorld(int32_t x, int32_t y) const;
  float GetSpaceLeft() const { return m_spaceLeft; }
  float GetSpaceTop() const { return m_spaceTop; }
  bool IsEdgeScrolling() const { return m_edgeScrolling; }
  const CVector3& GetEdgeVelocity() const { return m_edgeVelocity; }
  // The arrangement animation's requests that passed the enable tests.
  int32_t GetAnimationRequests() const { return m_animationRequests; }
  const std::string& GetFpsText() const { return m_fpsText; }

  // ---- scrolling and scenes
  // The scene built once; later calls return at once.
  void BuildScene();
  void UpdateVisibleRect(bool hover);
  void UpdateDisplayNumbers();
  void CentreOnPosition(double x);
  bool IsPositionVisible(double x) const;
  // Each frame while playing: the play position extrapolated onto the time
  // bar, the play line and the glows.
  void UpdatePlayPosition();
  void ApplyScene();
  void ConfigureFromScene(CTextConfig* scene);
  void Rebuild();
  // Index: an entry of the animation table (negative: the next one).
  void StartArrangeAnimation(int32_t index);
  // Edge scrolling for the frame.
  void AutoScrollTick();
  // Per axis (vertical first) for a mouse at (x, y) window pixels; whether
  // an edge pushed.
  bool AutoScroll(int32_t x, int32_t y, Int2 axes);
  // The camera stops on the axis a quarter cell further on, snapped.
  void StopAutoScroll(int32_t axis);
  void StopAutoScrollBoth();
  // The view's context with the document controller.
  const quillet::ZVGUID& GetContextId() const;
  bool IsPlaying() const { return m_playing; }
  // The play position the engine reported last (TimeIs, which comes on the
  // engine's clock thread) and how many reports came.
  double GetReportedPosition() const { return m_reportedPosition.Load(); }
  int32_t GetTimeReports() const { return m_timeReports.Load(); }
  // The play position extrapolated from the last new report to now.
  double GetExtrapolatedPosition() const;
  const CPlayClock& GetPlayClock() const { return m_clock; }
  // Stores the first shown bar and track; the numbers callback hears of a
  // change (both values, and which changed), of nothing else.
  void SetDisplayNumbers(int32_t bar, int32_t track);
  const std::string& GetSceneName() const { return m_scene; }
  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  int32_t GetFrameCount() override { return m_frames; }

  // ---- the call list
  const std::vector<std::string>& GetCalls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }
  // Each recorded call may change what the still layers show.
  void Record(const std::string& line) {
    m_calls.push_back(line);
    ++m_events;
  }

  // ---- the camera's host
  float GetFrameTime() override;
  void OnCameraMoved(int32_t a, int32_t b, int32_t c, uint8_t notice) override;
  void HostReserved(int32_t a, int32_t b, int32_t c, int32_t d) override {}
  void GetWindowRect(float& left, float& top, float& right, float& bottom) override;
  void NumbersChanged(int32_t a, int32_t b, int32_t c) override { UpdateDisplayNumbers(); }

  // ---- the scene's node commands: the callback first, then "ChangeCursor"
  // sets the window's cursor number (the one kept while the wait cursor is
  // on).
  void OnNodeCommand(CGLNode* sender, const std::string& name, const std::string& data, int32_t v1,
                     int32_t v2, int32_t v3, int32_t v4, int32_t v5) override;

 private:
  void PlaceTrackArea();
  void SetViewportSize(int32_t width, int32_t height);
  void PlaceCameraDistance();
  void UpdateFps();
  // Nothing that the still layers (the background, the tracks and their
  // clips) show changed since the last frame: no scene change or call, no
  // pointer, no timer, animation, refresh or drag. The camera is checked
  // by the screen's cache key.
  bool StillSinceLastFrame() const;
  // The extrapolated play position is a pixel or more away from the one
  // drawn last.
  bool PlayPositionMoved() const;
  void BuildMarker();
  void RaiseDragGroup();
  Float2 MousePoint(int32_t x, int32_t y);

  // The viewport: the time bar commits its loop on a redraw request and a
  // drag's end; drop points are the window's last mouse point.
  class Viewport : public CGLViewport {
   public:
    explicit Viewport(CArrangerView& view) : m_view(view) {}
    void RequestRedraw(bool flag) override;
    void OnDragEnded() override;
    Int2 GetDropPoint() override;
    Int2 GetDropPoint2() override { return GetDropPoint(); }

   private:
    CArrangerView& m_view;
  };

  // The player face: transport and time reports of the document.
  class Player : public quillet::IModulePlayer {
   public:
    explicit Player(CArrangerView& view) : m_view(view) {}
    void GetGUID(quillet::ZVGUID& id) override;
    int GetParamCnt() override { return 0; }
    void GetParamGUID(int index, quillet::ZVGUID& id) override {}
    void GetParam(const quillet::ZVGUID& id, quillet::UNIPARAM& value) override {}
    void GetParamByIndex(int index, quillet::UNIPARAM& value) override {}
    quillet::PARAMTYPE GetParamType(int index) override { return quillet::PT_INTEGER; }
    const char* GetParamDescr(int index) override { return ""; }
    void Realize() override {}
    void SetOwner(void* owner) override {}
    void SetParam(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) override {}
    void SetParamByIndex(int index, const quillet::UNIPARAM& value) override {}
    double GetPosition() override { return 0.0; }
    void Play(int on) override;
    void Preview(quillet::IArrangeObj* parent, quillet::IArrangeObj* obj) override {}
    void Export(quillet::IArrangeObj* parent, quillet::IArrangeObj* obj) override {}
    int IsReady() override { return 1; }
    void Seek(double position, quillet::MOVEMETHOD method) override;
    void SetMasterClock(quillet::ITimeConsumer* consumer) override {}
    void SetLoop(double start, double end) override {}
    void SetActive(int on) override {}
    void SetTempo(double tempo) override;
    void UseLoop(int on) override {}
    void TimeIs(double time) override;

   private:
    CArrangerView& m_view;
  };

  CArrangerWindow* m_window;
  Viewport m_viewport{*this};
  Player m_player{*this};
  CArrangerCamera m_camera;
  CArrangerRoot m_root;
  CTextureManager m_textures;
  CArrangerResources m_constants;
  CTrackArea m_trackArea{m_constants};
  CTextureManager* m_texturePointer = &m_textures;
  CBackgroundSelector m_background{&m_root.GetContext(), &m_texturePointer};
  CScrollFollower m_follower{this, &m_camera, &m_trackArea, &m_constants};
  CArrangerScreen m_screen{&m_root,      m_trackArea,       &m_follower, &m_background,
                           &m_constants, &m_texturePointer, &m_textures};
  CGLPictureCache m_scenes;
  std::vector<std::string> m_calls;

  quillet::ArrangerNodeCommandCallback m_nodeCommand = nullptr;
  quillet::ArrangerScrollCallback m_scrollCallback = nullptr;
  quillet::ArrangerNumbersCallback m_numbersCallback = nullptr;
  std::string m_constantsFile;
  std::string m_scene;
  bool m_autoScrollX = true, m_autoScrollY = true;
  bool m_animate = true;
  bool m_softScroll = true;
  int32_t m_smoothingLength = 15;
  bool m_centrePlayLine = true;
  bool m_mainSceneJustShowAudio = true;
  bool m_noAnimationAfterNextEmpty = false;
  bool m_scrollByCurrentMouse = false;
  int32_t m_trackArrangement = 0;
  bool m_waitCursor = false;
  int32_t m_savedCursor = -1;
  int32_t m_shownTrack = -1, m_shownBar = -1;
  int32_t m_requestedTrack = 0, m_rememberedTrack = 0;
  int32_t m_lastMouseX = 0, m_lastMouseY = 0;
  float m_scrollBorder = 0.1f;
  bool m_leftHeld = false, m_rightHeld = false;
  float m_speedNormal = 3.0f, m_speedDragging = 3.0f;
  CGLRect m_visibleRect;
  bool m_edgeScrolling = false;
  bool m_rebuildPending = false;
  CVector3 m_edgeVelocity{0, 0, 0};
  int32_t m_nextAnimation = 1;
  int32_t m_animationRequests = 0;
  float m_spaceLeft = 0, m_spaceTop = 0;
  bool m_verticalBar = false;
  bool m_built = false;
  std::string m_fpsText;
  double m_lastFrameCpu = 0;   // the process's CPU seconds at the last frame
  double m_cpuMsPerFrame = 0;  // CPU milliseconds a frame, a running mean
  int32_t m_width = 0, m_height = 0;
  int32_t m_frames = 0;
  uint64_t m_changesSeen = 0;    // SceneChanges() at the last frame
  uint64_t m_events = 0;         // calls and pointer moves so far
  uint64_t m_eventsSeen = 0;     // m_events at the last frame
  uint64_t m_stillRun = 0;       // counts the frames that were not still
  int32_t m_settleFrames = 0;    // frames still drawn after a change
  uint32_t m_lastFrameTick = 0;  // the clock at the last frame
  double m_drawnPosition = 0.0;  // the play position of the last frame
  CVector3 m_lastEye{0, 0, 0};
  CVector3 m_lastTarget{0, 0, 0};
  bool m_playing = false;
  double m_tempo = 7.0 / 3.0;  // beats per second
  float m_fieldOfView = 90.0f;
  CPlayClock m_clock;
  zvac::AtomicCell<double> m_reportedPosition{0.0};
  zvac::AtomicCell<int32_t> m_timeReports{0};
};

}  // namespace plivor
