/*
 * Drives the arranger's scene. It owns the root, the screen, the camera, the scroll follower, the
 * clock and the constants, turns window input into world points for the root, and decides when a
 * frame must be drawn. Construction points the root's context at the view's members. Resize builds
 * the scene once, sets the camera's distance from the window height and the bar's pixel length,
 * and applies the current scene's section. Each RenderFrame judges whether the frame is still,
 * runs a pending rebuild with its cascade, renders the root and then the overlay, and then runs
 * edge scrolling, tips and the FPS label. Scene changes are counted in one process-wide atomic
 * that NeedsFrame and StillSinceLastFrame compare, together with the view's flags, against what
 * the last frame saw; the nested Player and Viewport pass engine and root requests into the same
 * state.
 */
#include "arranger/view/ArrangerView.h"

#include <GL/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <thread>

#include "arranger/items/ArrangeItem.h"
#include "arranger/view/ArrangerWindow.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/GLUtilities.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvClock.h"

namespace plivor {

namespace {

// Formats with %g, which gives six significant digits in fixed or exponent form: 2.5 gives "2.5"
// and 1e7 gives "1e+07". It is used only for recorded lines.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string Flag(bool on) { return on ? "1" : "0"; }

// Mouse events are recorded as "x y flags", so (10, 20, 4) gives "10 20 4".
std::string Point(int32_t x, int32_t y, int32_t flags) {
  return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(flags);
}

}  // namespace

namespace {

// (variant, animation type) entries: the document arranger's row, then the
// archive view's.
const std::vector<std::vector<std::pair<int32_t, int32_t>>>& ArrangeAnimationTable() {
  // Built once, on the first call. StartArrangeAnimation reads row 0 (30 entries) for the document
  // arranger and row 1 (22 entries) otherwise.
  static const std::vector<std::vector<std::pair<int32_t, int32_t>>> table = {
      {{0, 17}, {1, 17}, {2, 17}, {3, 17}, {1, 16}, {2, 16}, {0, 14}, {2, 14}, {3, 14}, {1, 5},
       {1, 7},  {1, 8},  {1, 9},  {2, 9},  {1, 10}, {2, 10}, {3, 10}, {1, 11}, {2, 11}, {1, 12},
       {2, 12}, {3, 12}, {1, 13}, {2, 13}, {3, 13}, {0, 3},  {1, 3},  {2, 3},  {0, 0},  {1, 0}},
      {{0, 16}, {1, 16}, {0, 0},  {1, 0},  {2, 0},  {0, 3}, {1, 3},  {3, 3},
       {0, 5},  {1, 5},  {0, 8},  {1, 8},  {0, 9},  {1, 9}, {0, 10}, {1, 10},
       {2, 10}, {3, 10}, {0, 11}, {1, 11}, {0, 12}, {0, 13}}};
  return table;
}

}  // namespace

// The context is wired before anything is created, so every node reached through it shares the
// view's constants (set as both constants and resources) and its textures. The grid steps 4.0 and
// 0.25 and the frame timer's reset value of 50 are fixed here.
CArrangerView::CArrangerView(CArrangerWindow* window)
    : m_window(window), m_camera(this, &m_follower), m_root(this) {
  CSceneContext& context = m_root.GetContext();
  context.m_root = &m_root;
  context.m_constants = &m_constants;
  context.m_resources = &m_constants;
  context.m_textures = &m_textures;
  m_root.SetCommandReceiver(this);
  m_root.m_grid = {4.0f, 0.0f};
  m_root.m_altGrid = {0.25f, 0.0f};
  // The view processes the refresh queue itself before drawing.
  m_root.m_processRefreshInRender = false;
  m_root.m_frameTimer.Reset(50);
  // Gives the camera's history the smoothing length the member already holds; SetSoftScroll(true)
  // applies the same length later.
  SetSmoothingLength(m_smoothingLength);
  m_screen.SetContext(&context);
  // The track area gets its rect before any constants are loaded; LoadConstants places it again
  // while it holds no tracks.
  PlaceTrackArea();
}

// Takes its width from m_lengthTicks at the time of the call, with a height of zero: a length of
// 256 gives x1 = 255.9375. OnCreate runs before the context is attached.
void CArrangerView::PlaceTrackArea() {
  // The arrangement's whole length, less a sixteenth.
  m_trackArea.m_rect = {0.0f, 0.0f, m_constants.m_lengthTicks - 0.0625f, 0.0f};
  m_trackArea.OnCreate();
  m_trackArea.SetContext(&m_root.GetContext());
}

CArrangerView::~CArrangerView() {
  // The screen and the follower are members: they leave the root first.
  m_root.ResetInput();
  m_root.RemoveChild(&m_screen, true);
  m_root.RemoveChild(&m_follower, true);
}

const quillet::ZVGUID& CArrangerView::GetContextId() const {
  // The archive view speaks as GUID_NotSelected, the identifier of a display
  // object that is not selected.
  return IsDocumentArranger() ? quillet::GUID_Selection : quillet::GUID_NotSelected;
}

// Re-places the track area only while it is empty, so that its width follows the newly loaded
// length. Selecting Main applies that scene at once. Always returns true, whatever the load did.
bool CArrangerView::LoadConstants() {
  Record("LoadConstants " + m_constantsFile);
  m_constants.Load(m_constantsFile, true);
  if (m_trackArea.GetTrackCnt() == 0) PlaceTrackArea();
  m_scenes.Load(m_constants.FindSection("Scenes"), this);
  SelectScene("Main");
  return true;
}

void CArrangerView::SetArchive(bool archive) {
  // The flag is stored inverted in the context. IsDocumentArranger then picks the context id, the
  // animation row, and whether play and edge scrolling act at all.
  m_root.GetContext().SetDocumentArranger(!archive);
  Record("SetArchive " + Flag(archive));
}

void CArrangerView::BuildScene() {
  // m_built guards this method, so only the first Resize builds and later ones only re-apply. The
  // root is created before the screen and the follower are placed under it. The screen is built
  // before the follower connects to its scroll bars, and the drag group is raised only after every
  // child exists.
  if (m_built) return;
  m_built = true;
  const bool document = IsDocumentArranger();
  m_root.m_tipDelay = m_constants.m_quickTippDelaySecs;
  // Quick tips are timed and tracked for the document arranger only; the archive view gets none.
  m_root.m_quickTipsEnabled = document;
  // The host shows the tips; the scene draws none, neither inside the
  // root's render nor in the frame's own tip step.
  m_root.m_renderTip = false;
  m_root.m_tipDrawable = false;
  m_root.OnCreate();
  m_camera.SetFriction(m_constants.m_cameraFriction);
  m_camera.SetAcceleration(m_constants.m_cameraAcceleration);
  m_scrollBorder = m_constants.m_scrollBorder;
  m_root.SetHost(&m_viewport);
  m_screen.Create(0, 0, 0, 0, &m_root, -1, false);
  m_screen.Build();
  m_screen.GetMixerPanel().SetRoot(&m_root);
  m_follower.Create(0, 0, 0, 0, &m_root, -1, false);
  m_follower.Connect(&m_screen.GetScrollX(), &m_screen.GetScrollY());
  BuildMarker();
  RaiseDragGroup();
  m_root.GetQuickTipNode().SetFont(&GetContext().m_trackFont, &GetContext().m_trackFace);
}

void CArrangerView::RaiseDragGroup() {
  // The root made its drag group before the scene existed, so the group came
  // first and every lane drew over the ghost: it goes last, drawn on top.
  CGLNode* group = m_root.GetGroup();
  auto& children = m_root.m_children;
  const auto it = std::find(children.begin(), children.end(), group);
  if (it != children.end()) std::rotate(it, it + 1, children.end());
}

void CArrangerView::BuildMarker() {
  CGLSelectionFrame* frame = m_root.GetFrame();
  // Without a selection frame the marker keeps whatever style it has.
  if (!frame) return;
  const int32_t texture =
      m_textures.Load(m_constants.ResourcePath(m_constants.m_markerPicture), nullptr);
  // Colours are packed as 0xRRGGBB: the shifts 16, 8 and 0 pick red, green and blue and scale them
  // to 0..1, so 0xFF8000 gives 1.0, about 0.502 and 0.0.
  const auto channel = [](uint32_t rgb, int shift) {
    return static_cast<float>((rgb >> shift) & 0xFF) / 255.0f;
  };
  const uint32_t c = m_constants.m_markerColour, l = m_constants.m_markerLinesColour;
  frame->SetStyle(texture, channel(c, 16), channel(c, 8), channel(c, 0), m_constants.m_markerAlpha,
                  0, 1.0f, 1.0f, 0);
  frame->m_frameOn = m_constants.m_markerShowLines;
  frame->SetColour(false, channel(l, 16), channel(l, 8), channel(l, 0),
                   m_constants.m_markerLinesAlpha);
}

void CArrangerView::SetViewportSize(int32_t width, int32_t height) {
  m_viewport.SetSize(width, height);
  m_width = width;
  m_height = height;
  GLSetViewportSize(width, height);
  // The distance is set before the aspect. The last mouse point moves to the new centre, so that
  // the next hover test uses a point inside the window.
  PlaceCameraDistance();
  m_lastMouseX = width / 2;
  m_lastMouseY = height / 2;
  m_camera.SetAspect(static_cast<float>(width), static_cast<float>(height));
}

void CArrangerView::PlaceCameraDistance() {
  // One window pixel covers one world-per-pixel unit at the plane z = 0.
  const float pi = 3.141592f;
  // A bar length of zero or less would divide by zero, so the camera keeps its place.
  if (m_constants.m_barLengthPixel <= 0) return;
  // Half the window height in world units: m_height / 2 pixels times 4 over m_barLengthPixel. With
  // a height of 600 and 100 pixels per bar, half = 12.
  const float half = static_cast<float>(m_height) / 2 * 4.0f / m_constants.m_barLengthPixel;
  CVector3 target = m_camera.GetTarget();
  // At this depth the plane z = 0 fills the window's height exactly: z = -half / tan(fov / 2).
  // With a field of view of 90, tan is 1 and z = -12.
  target.z = -half / std::tan(m_fieldOfView * pi / 360);
  // Minimum and maximum on axis 2 are both this z, which pins the camera's depth.
  m_camera.SetBounds(2, target.z, target.z);
  m_camera.SetTarget(target);
}

void CArrangerView::Resize(int32_t width, int32_t height) {
  Record("Resize " + std::to_string(width) + " " + std::to_string(height));
  // Sizes are stored before BuildScene, so the first layout sees the real window.
  SetViewportSize(width, height);
  m_screen.Resize(width, height);
  BuildScene();
  if (m_window) m_window->MakeCurrent(true);
  ApplyScene();
  // Soft scrolling is off while the tracks are shown, so the camera jumps rather than glides, and
  // it is switched on again afterwards. In Main and Mixer the remembered track is shown last and
  // so wins over the requested one.
  SetSoftScroll(false);
  ShowTrack(m_requestedTrack);
  if (m_scene == "Main" || m_scene == "Mixer") ShowTrack(m_rememberedTrack);
  ApplyCamera();
  SetSoftScroll(true);
  // A display resized (moved to another screen's layout, or back from none)
  // draws its new scene at once, also while nothing else asks for frames.
  NoteSceneChange();
}

void CArrangerView::ApplyCamera() {
  // The camera is applied on a fresh modelview matrix, and the visible rect is then derived from
  // it with hover.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  m_camera.Apply(m_fieldOfView);
  UpdateVisibleRect(true);
}

Float2 CArrangerView::WindowToWorld(int32_t x, int32_t y) const {
  // With an empty window every point maps to the origin. Window y = 0 maps to the world's y1. With
  // a width of 800 and a visible x range of 0..40, x = 200 gives 10.
  if (m_width <= 0 || m_height <= 0) return {0, 0};
  const CGLRect& v = m_visibleRect;
  return {v.x0 + static_cast<float>(x) / static_cast<float>(m_width) * v.Width(),
          v.y1 - static_cast<float>(y) / static_cast<float>(m_height) * v.Height()};
}

void CArrangerView::UpdateVisibleRect(bool hover) {
  // The plane z = 0 as the camera's eye sees it with the field of view.
  const CVector3& eye = m_camera.GetPosition();
  const float pi = 3.141592f;
  // |eye.z| * tan(fov / 2); with the depth from PlaceCameraDistance this gives back half the
  // window height in world units.
  const float halfHeight = std::fabs(eye.z) * std::tan(m_fieldOfView * pi / 360);
  // Without a height, the camera's own aspect is used.
  const float aspect = m_height > 0 ? static_cast<float>(m_width) / static_cast<float>(m_height)
                                    : m_camera.GetAspect();
  const float halfWidth = halfHeight * aspect;
  m_visibleRect = {eye.x - halfWidth, eye.y - halfHeight, eye.x + halfWidth, eye.y + halfHeight};
  // The root regathers its children in the new rect before the viewport learns it.
  m_root.GatherChildrenInRect(m_visibleRect);
  m_viewport.SetWorldRect(m_visibleRect);
  // INT_MAX marks a pointer outside the window, so hover is replayed only for a real last point.
  // The follower syncs last, so the scroll bars match the new rect.
  if (hover && m_lastMouseX != INT_MAX) {
    const Float2 p = WindowToWorld(m_lastMouseX, m_lastMouseY);
    m_root.OnMouseMove(p[0], p[1], 0);
  }
  m_follower.Sync();
}

void CArrangerView::UpdateDisplayNumbers() {
  const float barLength = m_constants.m_barLengthWorld;
  const float trackHeight = m_constants.m_trackHeight;
  // The first shown bar and track come from the visible rect and the scene's space offsets;
  // SetDisplayNumbers fires the callback only when one of them changes.
  const int32_t bar = ShownBar(m_visibleRect.x0, m_spaceLeft, barLength, m_constants.m_lengthTicks,
                               m_visibleRect.Width());
  const int32_t track = ShownTrack(m_camera.GetPosition().y, m_visibleRect.Height(), m_spaceTop,
                                   trackHeight, m_trackArea.GetTrackCnt());
  SetDisplayNumbers(bar, track);
}

void CArrangerView::OnCameraMoved(int32_t a, int32_t b, int32_t c, uint8_t notice) {
  UpdateVisibleRect(true);
  UpdateDisplayNumbers();
}

void CArrangerView::CentreOnPosition(double x) {
  const double w = m_visibleRect.Width();
  // Puts x at m_playLinePosAsPartOfScreen of the width from the left. With w = 40 and part = 0.25,
  // the target is x + 10, so x sits a quarter of the way in.
  double wanted = x + w * (0.5 - m_constants.m_playLinePosAsPartOfScreen);
  wanted = std::min(wanted, m_constants.m_lengthTicks + m_spaceLeft - w / 2);
  // The lower clamp is applied last, so it wins when the arrangement is shorter than the view.
  wanted = std::max(wanted, w / 2 - m_spaceLeft);
  CVector3 target = m_camera.GetTarget();
  target.x = static_cast<float>(wanted);
  m_camera.SetTarget(target);
}

bool CArrangerView::IsPositionVisible(double x) const {
  return m_visibleRect.x0 <= x && x <= m_visibleRect.x1;
}

void CArrangerView::UpdatePlayPosition() {
  // Acts only while the clock extrapolates. It sends the same position to the time bar, the
  // overlay and the layer, and stores it as drawn for PlayPositionMoved.
  if (!m_clock.IsExtrapolating()) return;
  const double p = GetExtrapolatedPosition();
  m_drawnPosition = p;
  m_screen.GetTimeBar().SetPlayPosition(p);
  m_screen.GetPlayLineOverlay().SetPosition(static_cast<float>(p));
  m_screen.GetPlayLineLayer().m_playPosition = static_cast<float>(p);
  if (m_centrePlayLine) CentreOnPosition(p);
  m_follower.Sync();
}

bool CArrangerView::PlayPositionMoved() const {
  if (!m_clock.IsExtrapolating() || m_width <= 0) return false;
  // One pixel is the visible width over the window width: 40 units over 800 pixels is 0.05, so the
  // line must move at least 0.05 to ask for a frame.
  const double pixel = m_visibleRect.Width() / m_width;
  return std::fabs(GetExtrapolatedPosition() - m_drawnPosition) >= pixel;
}

namespace {
// Process-wide: every view compares its m_changesSeen with this count, so a change noted anywhere
// makes every view draw. Relaxed ordering is used because only the count itself is read.
std::atomic<uint64_t> g_sceneChanges{1};
// Frames drawn after a change, so that what it started shows moving.
constexpr int32_t kSettleFrames = 3;
}  // namespace

void NoteSceneChange() { g_sceneChanges.fetch_add(1, std::memory_order_relaxed); }
uint64_t SceneChanges() { return g_sceneChanges.load(std::memory_order_relaxed); }

bool CArrangerView::NeedsFrame(bool pointerOver) {
  // While playing, at most one frame per refresh of the display; a play
  // position that has not moved a pixel draws nothing by itself.
  if (m_playing) {
    // Within kPlayingFrameMs of the last frame this returns false before any other cause is
    // checked, including a pending scene change.
    if (zvac::ClockDiff(zvac::TimeGetTime(), m_lastFrameTick) < kPlayingFrameMs) return false;
    if (PlayPositionMoved()) return true;
  }
  // The causes are tested in order and the first one found returns.
  if (m_settleFrames > 0 || SceneChanges() != m_changesSeen) return true;
  if (m_rebuildPending || m_root.IsRefreshPending() || m_edgeScrolling) return true;
  if (m_leftHeld || m_rightHeld || m_trackArea.IsCascadeRunning()) return true;
  // The background boxes speeding up or slowing down.
  const CBoxesBackground& boxes = m_screen.GetBoxes();
  if (boxes.m_visible && boxes.IsChangingSpeed()) return true;
  // A quick tip may come only while the pointer rests on the window.
  return m_root.HasTimersBesides(&boxes) || (pointerOver && m_root.IsQuickTipPending());
}

bool CArrangerView::StillSinceLastFrame() const {
  // Mirrors NeedsFrame's causes, but without the play test, the boxes' speed change and the tip
  // test, and with the input count m_events. A mouse move or a leave breaks stillness even though
  // it never asks for a frame itself.
  if (SceneChanges() != m_changesSeen || m_settleFrames > 0 || m_events != m_eventsSeen)
    return false;
  if (m_rebuildPending || m_root.IsRefreshPending() || m_edgeScrolling) return false;
  if (m_leftHeld || m_rightHeld || m_trackArea.IsCascadeRunning()) return false;
  return !m_root.HasTimersBesides(&m_screen.GetBoxes());
}

void CArrangerView::RenderFrame() {
  m_lastFrameTick = zvac::TimeGetTime();
  // A frame that is not still starts a new run: the layers cached in the
  // last run are drawn again before they are reused.
  const bool still = StillSinceLastFrame();
  // Each frame that is not still starts a new run. The screen's still cache serves only within the
  // run it was filled in.
  if (!still) ++m_stillRun;
  m_eventsSeen = m_events;
  m_screen.SetStill(still, m_stillRun);
  const uint64_t changes = SceneChanges();
  // A new change resets the countdown to kSettleFrames, so three more frames follow; otherwise the
  // countdown drops by one per frame.
  if (changes != m_changesSeen) {
    m_changesSeen = changes;
    m_settleFrames = kSettleFrames;
  } else if (m_settleFrames > 0) {
    --m_settleFrames;
  }
  if (m_playing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  // Every frame starts from a cleared colour buffer: nothing of the last
  // frame stays behind.
  GLClearBuffers(true, false);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (m_playing) UpdatePlayPosition();
  m_camera.Apply(m_fieldOfView);
  // The refresh queue is processed after the camera is applied and before a rebuild.
  m_root.ProcessRefreshQueue();
  // A pending rebuild runs before the root renders and then starts a cascade with a random index.
  // The skip flag suppresses that cascade once and then clears.
  if (m_rebuildPending) {
    Rebuild();
    if (!m_noAnimationAfterNextEmpty)
      StartArrangeAnimation(ModuleRandom().Next());
    else
      m_noAnimationAfterNextEmpty = false;
  }
  m_rebuildPending = false;
  m_root.Render();
  m_root.TickCountdowns();
  m_screen.GetOverlayLayer().Render();
  m_root.DrawQuickTip();
  AutoScrollTick();
  m_root.UpdateQuickTipAtMouse();
  UpdateFps();
  // Remembered only in Main and Mixer and never below 0; Resize shows it again.
  if (m_scene == "Main" || m_scene == "Mixer") m_rememberedTrack = std::max(m_shownTrack, 0);
  // A camera still on its way (soft scrolling, a push) asks for more frames.
  const CVector3& eye = m_camera.GetPosition();
  const CVector3& target = m_camera.GetTarget();
  // Exact comparison: any movement of the eye or the target keeps at least two settle frames, and
  // a larger count is never lowered.
  if (eye.x != m_lastEye.x || eye.y != m_lastEye.y || eye.z != m_lastEye.z ||
      target.x != m_lastTarget.x || target.y != m_lastTarget.y || target.z != m_lastTarget.z) {
    m_settleFrames = std::max(m_settleFrames, 2);
  }
  m_lastEye = eye;
  m_lastTarget = target;
}

namespace {

// CPU seconds of the whole process so far: the drawing thread and the
// software GL's threads that fill the pixels.
double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

void CArrangerView::UpdateFps() {
  ++m_frames;
  const float seconds = m_root.GetFrameTime();
  char text[64];
  // The inverse of the root's frame time, or 0 when that time is not positive: 0.02 s gives
  // "Frames/Sec : 50.0".
  std::snprintf(text, sizeof text, "Frames/Sec : %2.1f", seconds > 0 ? 1.0 / seconds : 0.0);
  m_fpsText = text;
  CGLTextLabel& label = m_screen.GetFpsLabel();
  // Measured only while shown; shown again, the measure starts anew.
  if (!label.m_visible) {
    m_lastFrameCpu = 0;
    return;
  }
  // The frame rate follows the machine's load; the CPU a frame costs (the
  // process's, between two frames, a running mean) does not.
  const double cpu = ProcessCpuSeconds();
  // A zero marks that no sample is held yet, so the first frame after showing only stores its
  // time.
  if (m_lastFrameCpu > 0) {
    const double ms = (cpu - m_lastFrameCpu) * 1000.0;
    // A running mean weighted 0.1: from 10 ms, a 20 ms frame gives 11 ms. While the mean is zero,
    // the sample is taken as it is.
    m_cpuMsPerFrame = m_cpuMsPerFrame > 0 ? m_cpuMsPerFrame * 0.9 + ms * 0.1 : ms;
  }
  m_lastFrameCpu = cpu;
  std::snprintf(text, sizeof text, "  CPU ms/Frame : %.1f", m_cpuMsPerFrame);
  label.SetText(m_fpsText + " " + std::to_string(m_shownTrack) + text, &GetContext().m_fpsFace);
}

void CArrangerView::Rebuild() {
  // Reapplies the stored track order and the current scene, commits the time bar's selection,
  // resets the follower for the document arranger, and then rederives the camera and the visible
  // rect.
  m_trackArea.ApplyOrder(m_trackArrangement);
  ConfigureFromScene(m_scenes.GetCurrent() ? m_scenes.GetCurrent()->GetSection() : nullptr);
  m_screen.GetTimeBar().CommitSelection();
  if (IsDocumentArranger()) m_follower.Reset();
  ApplyCamera();
  m_screen.GetMixerPanel().GetSets().Update();
}

void CArrangerView::StartArrangeAnimation(int32_t index) {
  if (!m_animate) return;
  // Row 0 is used for the document arranger and row 1 for the archive view; an empty row starts
  // nothing and counts no request.
  const auto& row = ArrangeAnimationTable()[IsDocumentArranger() ? 0 : 1];
  const int32_t n = static_cast<int32_t>(row.size());
  if (n == 0) return;
  ++m_animationRequests;
  // The document arranger's first request comes with its first build.
  if (IsDocumentArranger() && m_animationRequests == 1) return;
  // A negative index takes the next entry in turn and advances the counter modulo the row size. A
  // given index wraps instead: with 22 entries, 25 picks entry 3.
  if (index < 0) {
    index = m_nextAnimation;
    m_nextAnimation = (m_nextAnimation + 1) % n;
  }
  const auto& [variant, style] = row[static_cast<size_t>(index % n)];
  Record("StartArrangeAnimation " + std::to_string(variant) + " " + std::to_string(style));
  CCascadeRecord record = CCascadeRecord::Make(IsDocumentArranger() ? 0 : 1, variant, style,
                                               zvac::TimeGetTime(), ModuleRandom());
  record.firstIndex = std::max(m_shownTrack, 0);
  // The number of tracks that fit the view, rounded: a height of 10.3 with tracks of 1 gives 10.8,
  // which truncates to 10. It is 0 when the track height is not positive.
  record.maxSteps =
      m_constants.m_trackHeight > 0
          ? static_cast<int32_t>(m_visibleRect.Height() / m_constants.m_trackHeight + 0.5f)
          : 0;
  m_trackArea.StartFlashCascade(record);
}

// The tracks go at once; the rebuild and its cascade wait for the next RenderFrame.
void CArrangerView::MarkEmptied() {
  Record("MarkEmptied");
  m_trackArea.RemoveAllTracks();
  m_root.ResetInput();
  m_rebuildPending = true;
  UpdateVisibleRect(true);
  UpdateDisplayNumbers();
}

Float2 CArrangerView::MousePoint(int32_t x, int32_t y) {
  // Every button and move handler stores the last window point here, and AutoScroll and
  // UpdateVisibleRect read it.
  m_lastMouseX = x;
  m_lastMouseY = y;
  return WindowToWorld(x, y);
}

void CArrangerView::OnLeftDown(int32_t x, int32_t y, int32_t flags) {
  Record("LeftDown " + Point(x, y, flags));
  // One button at a time: a press while either button is held is ignored, and an up is ignored
  // unless its own down was taken.
  if (m_leftHeld || m_rightHeld) return;
  m_leftHeld = true;
  if (!m_playing) m_camera.SetSnapping(false);
  m_edgeVelocity = {0, 0, 0};
  const Float2 p = MousePoint(x, y);
  m_root.OnMouseDown(p[0], p[1], flags);
}

void CArrangerView::OnLeftUp(int32_t x, int32_t y, int32_t flags) {
  Record("LeftUp " + Point(x, y, flags));
  if (!m_leftHeld) return;
  // Edge scrolling stops, with its quarter-cell nudge, before the release reaches the root. The
  // held flag clears before the root sees the up.
  StopAutoScrollBoth();
  if (!m_playing) m_camera.SetSnapping(false);
  const Float2 p = MousePoint(x, y);
  m_leftHeld = false;
  m_root.OnMouseUp(p[0], p[1], flags);
}

void CArrangerView::OnRightDown(int32_t x, int32_t y, int32_t flags) {
  Record("RightDown " + Point(x, y, flags));
  if (m_leftHeld || m_rightHeld) return;
  m_rightHeld = true;
  if (!m_playing) m_camera.SetSnapping(false);
  m_edgeVelocity = {0, 0, 0};
  const Float2 p = MousePoint(x, y);
  m_root.OnRightMouseDown(p[0], p[1], flags);
}

void CArrangerView::OnRightUp(int32_t x, int32_t y, int32_t flags) {
  Record("RightUp " + Point(x, y, flags));
  if (!m_rightHeld) return;
  StopAutoScrollBoth();
  if (!m_playing) m_camera.SetSnapping(false);
  const Float2 p = MousePoint(x, y);
  m_rightHeld = false;
  m_root.OnRightButtonUp(p[0], p[1], flags);
}

void CArrangerView::OnMouseMove(int32_t x, int32_t y, int32_t flags) {
  // Counted for StillSinceLastFrame but not recorded.
  ++m_events;
  const Float2 p = MousePoint(x, y);
  m_root.OnMouseMove(p[0], p[1], flags);
}

void CArrangerView::OnLeftDoubleClick(int32_t x, int32_t y, int32_t flags) {
  Record("LeftDoubleClick " + Point(x, y, flags));
  // Flags 2 starts a timer on the mixer panel and regathers. Flags 4 toggles the time bar every
  // time but the number column only on odd counts. That count is a function static shared by all
  // views.
  if (flags == 2) {
    m_root.StartTimerFor(&m_screen.GetMixerPanel(), 1, 0);
    m_root.RegatherVisible();
  } else if (flags == 4) {
    static int32_t s_toggles = 0;
    ++s_toggles;
    m_screen.GetTimeBar().ToggleVisible();
    if (s_toggles % 2 == 1) m_screen.GetNumberColumn().ToggleVisible();
  }
  const Float2 p = MousePoint(x, y);
  m_root.OnDoubleClick(p[0], p[1], flags);
}

void CArrangerView::OnWheel(uint32_t delta) {
  Record("Wheel " + std::to_string(delta));
  // The low word is the signed wheel step.
  const int16_t step = static_cast<int16_t>(delta & 0xFFFF);
  if (step > 0)
    ShowTrack(m_shownTrack - 2);
  else if (step < 0)
    ShowTrack(m_shownTrack + 2);
}

void CArrangerView::OnMouseLeave() {
  // While a button is held the leave is ignored, so a drag keeps its last point.
  if (m_leftHeld || m_rightHeld) return;
  // Each frame without the pointer over the window comes here: only the
  // pointer's leaving is an event.
  if (m_lastMouseX != INT_MAX) ++m_events;
  m_root.OnMouseOutside(true);
  m_lastMouseX = m_lastMouseY = INT_MAX;
}

bool CArrangerView::DropTest(int32_t x, int32_t y, quillet::ArrangerDropRequest* record) {
  Record("DropTest " + std::to_string(x) + " " + std::to_string(y));
  // A null record gives false. A miss clears the target; a hit moves the neighbour pairs into the
  // record.
  if (!record) return false;
  const Float2 p = WindowToWorld(x, y);
  void* object = nullptr;
  double position = 0;
  std::vector<quillet::ArrangerObjectPair> near;
  if (!m_trackArea.FindLaneAt(p[0], p[1], object, position, near)) {
    record->target = nullptr;
    return false;
  }
  record->target = object;
  record->position = position;
  record->replace = std::move(near);
  return true;
}

void CArrangerView::SetWaitCursor(bool on) {
  if (on) {
    // The cursor is saved only on the first switch-on, so repeated calls keep the original.
    // Switching off restores it only when the saved number is not negative.
    if (!m_waitCursor) m_savedCursor = m_window->GetCursorNumber();
    m_waitCursor = true;
    m_window->SetCursorNumber(CGLWindow::kWaitCursor);
  } else {
    m_waitCursor = false;
    if (m_savedCursor >= 0) m_window->SetCursorNumber(m_savedCursor);
  }
}

void CArrangerView::SelectScene(const std::string& name) {
  // The name is stored before applying, because ConfigureFromScene tests m_scene for Mixer.
  m_scene = name;
  Record("SelectScene " + name);
  m_scenes.Select(name);
  ApplyScene();
}

void CArrangerView::ApplyScene() {
  CGLPictureCacheEntry* current = m_scenes.GetCurrent();
  ConfigureFromScene(current ? current->GetSection() : nullptr);
  ApplyCamera();
  CVector3 target = m_camera.GetTarget();
  // Each axis of the target is clamped into [minimum, max(minimum, maximum)], so an inverted range
  // pins it to the minimum: min 5, max 3 and a target of 7 give 5.
  for (int32_t a = 0; a < 3; ++a)
    target.SetAt(
        a, std::clamp(target.GetAt(a), m_camera.GetMinimum().GetAt(a),
                      std::max(m_camera.GetMinimum().GetAt(a), m_camera.GetMaximum().GetAt(a))));
  m_camera.SetTarget(target);
  SetSoftScroll(true);
}

void CArrangerView::ConfigureFromScene(CTextConfig* scene) {
  // A null section falls back to the shared empty one, so every lookup below runs on a section.
  if (!scene) scene = CTextConfig::SharedEmpty();
  CGLRect space;
  CTextConfig* spaceSection = scene->FindSection("SpaceBesidesMix");
  ReadConfigRect(space.x0, space.y0, space.x1, space.y1, spaceSection);
  m_follower.SetRanges(m_width, m_height, space);
  m_spaceLeft = space.x0;
  m_spaceTop = space.y0;
  // Copies the rect's origin and size, truncated to int, into every pixel-anchor child of the bar;
  // other children are left alone.
  const auto placeBar = [](CGLNode& bar, CTextConfig* section) {
    CGLRect r;
    ReadConfigRect(r.x0, r.y0, r.x1, r.y1, section);
    for (CGLNode* child : bar.m_children)
      if (auto* anchor = dynamic_cast<CGLStaticPixelAnchor*>(child)) {
        anchor->m_pixelX = static_cast<int32_t>(r.x0);
        anchor->m_pixelY = static_cast<int32_t>(r.y0);
        anchor->m_pixelWidth = static_cast<int32_t>(r.Width());
        anchor->m_pixelHeight = static_cast<int32_t>(r.Height());
      }
  };
  placeBar(m_screen.GetScrollX(), scene->FindSection("SrollX_Static"));
  // The vertical bar shows only when its section exists. AutoScroll reads m_verticalBar, so
  // vertical edge scrolling goes with the bar.
  m_verticalBar = scene->HasSection("SrollY_Static");
  m_screen.GetScrollY().m_visible = m_verticalBar;
  if (m_verticalBar) placeBar(m_screen.GetScrollY(), scene->FindSection("SrollY_Static"));
  if (CTextConfig* grid = scene->FindSection("GridTexCoords")) {
    CGLRect uv;
    ReadConfigRect(uv.x0, uv.y0, uv.x1, uv.y1, grid);
    m_screen.GetGridLayer().m_quad.SetTexCoords(uv);
  }
  m_root.m_bandMargins = {1.0f, 1.0f};
  // In the mixer scene the track labels stand right of the mixer panel.
  CGLRect back;
  // Outside Mixer, back stays a default rect, and its width is the shift passed to the number
  // column.
  if (m_scene == "Mixer") {
    ReadConfigRect(back.x0, back.y0, back.x1, back.y1,
                   m_constants.GetSection("Mixer")->GetSection("Back"));
  }
  m_screen.GetNumberColumn().SetShift(back.Width());
  m_screen.GetMixerPanel().m_visible = m_scene == "Mixer";
  m_trackArea.Configure(scene, &m_textures);
}

void CArrangerView::ShowTrack(double track) {
  Record("ShowTrack " + Number(track));
  // Soft scrolling is paused only when a rebuild is pending, so the jump lands before the rebuilt
  // scene shows. An out-of-range track returns before m_requestedTrack changes.
  const bool softOff = m_rebuildPending && m_softScroll;
  if (track < 0 || track >= m_trackArea.GetTrackCnt()) return;
  if (softOff) SetSoftScroll(false);
  UpdateVisibleRect(false);
  CVector3 target = m_camera.GetTarget();
  // Target y = half the visible height + track * trackHeight - spaceTop. A height of 10, track 3,
  // trackHeight 1 and spaceTop 2 give 5 + 3 - 2 = 6.
  target.y = static_cast<float>(m_visibleRect.Height() / 2 + track * m_constants.m_trackHeight -
                                m_spaceTop);
  m_camera.SetTarget(target);
  if (softOff) SetSoftScroll(true);
  m_requestedTrack = static_cast<int32_t>(track);
}

void CArrangerView::ShowBar(double bar) {
  Record("ShowBar " + Number(bar));
  CVector3 target = m_camera.GetTarget();
  // The same placement as ShowTrack along x, with no range check.
  target.x = static_cast<float>(m_visibleRect.Width() / 2 + bar * m_constants.m_barLengthWorld -
                                m_spaceLeft);
  m_camera.SetTarget(target);
}

void CArrangerView::ShowFirstTrackOfType(const quillet::ZVGUID& type) {
  Record("ShowFirstTrackOfType");
  const int32_t index = m_trackArea.IndexOfType(type);
  if (index < 0) return;
  // Soft scrolling is off around the jump, so the camera lands there at once; an unknown type
  // changes nothing.
  SetSoftScroll(false);
  ShowTrack(index);
  SetSoftScroll(true);
}

void CArrangerView::ToggleFramesPerSecond() {
  Record("ToggleFramesPerSecond");
  m_screen.GetFpsLabel().ToggleVisible();
}

void CArrangerView::ToggleTracks() {
  Record("ToggleTracks");
  m_screen.ToggleTracks();
}

void CArrangerView::ViewportChanged() {
  Record("ViewportChanged");
  UpdateVisibleRect(false);
}

void CArrangerView::SelectBoxesStyle(int32_t style) {
  Record("SelectBoxesStyle " + std::to_string(style));
  m_screen.GetBoxes().SelectStyle(style, m_constants.FindSection("Screen_BackgroundBoxes"),
                                  &m_textures);
}

void CArrangerView::ShowBoxes(bool on) {
  Record("ShowBoxes " + Flag(on));
  m_background.ShowBoxes(on);
}

void CArrangerView::SetBackgroundPicture(const std::string& name) {
  Record("SetBackgroundPicture " + name);
  m_background.SetPicture(name);
}

// ---------------------------------------------------------------- edge scrolling

void CArrangerView::AutoScrollTick() {
  if (!IsDocumentArranger()) return;
  // With m_scrollByCurrentMouse both axes try and the live cursor is used, converted to window
  // coordinates with y counted from the bottom. Otherwise the root reports which axes want
  // scrolling and the last mouse point is used.
  Int2 axes = m_scrollByCurrentMouse ? Int2{1, 1} : m_root.GetAutoScroll();
  if (axes[0] == 0 && axes[1] == 0) return;
  int32_t x = m_lastMouseX, y = m_lastMouseY;
  if (m_scrollByCurrentMouse && m_window) {
    const Int2 cursor = GLGetCursorPos();
    const CGLPoint p = m_window->ScreenToWindow(CGLPoint{cursor[0], cursor[1]});
    x = p.x;
    y = m_height - p.y;
  }
  // No push on either axis ends edge scrolling; snapping is cleared after every tick.
  if (!AutoScroll(x, y, axes)) m_edgeScrolling = false;
  m_camera.SetSnapping(false);
}

bool CArrangerView::AutoScroll(int32_t x, int32_t y, Int2 axes) {
  // A pointer outside the window never pushes.
  if (x == INT_MAX || y == INT_MAX) return false;
  bool pushed = false;
  const float frameTime = m_root.GetFrameTime();
  const float factor = m_root.IsDragPending() ? m_speedDragging : m_speedNormal;
  struct Axis {
    int32_t index;
    bool allowed;
    double d, size;
  };
  // Vertical first; its distance from the top (y comes from the bottom).
  const Axis list[2] = {{1, m_autoScrollY && m_verticalBar && axes[1] != 0,
                         static_cast<double>(m_height - y), static_cast<double>(m_height)},
                        {0, m_autoScrollX && !m_playing && axes[0] != 0, static_cast<double>(x),
                         static_cast<double>(m_width)}};
  for (const Axis& axis : list) {
    // A zero border or size turns the axis off.
    if (!axis.allowed || axis.size * m_scrollBorder <= 0) continue;
    const double push = EdgePush(axis.d, axis.size, m_scrollBorder, frameTime, factor);
    if (push != 0) {
      CVector3 direction = axis.index == 0 ? m_camera.GetRightAxis() : m_camera.GetUpAxis();
      // The up axis points to lower tracks: the bottom edge goes the other
      // way.
      const float sign = axis.index == 0 ? 1.0f : -1.0f;
      const CVector3 vector(direction.x * static_cast<float>(push) * sign,
                            direction.y * static_cast<float>(push) * sign,
                            direction.z * static_cast<float>(push) * sign);
      m_camera.Push(vector);
      m_edgeScrolling = true;
      // The push is stored per axis, so that when the pointer leaves the border StopAutoScroll
      // runs once for that axis and then sees zero.
      m_edgeVelocity.SetAt(axis.index, vector.GetAt(axis.index));
      pushed = true;
    } else if (m_edgeVelocity.GetAt(axis.index) != 0) {
      StopAutoScroll(axis.index);
      m_edgeVelocity.SetAt(axis.index, 0);
    }
  }
  return pushed;
}

void CArrangerView::StopAutoScroll(int32_t axis) {
  // Only axes 0 and 1 are handled.
  if (axis < 0 || axis > 1) return;
  m_camera.SetSnapping(true);
  const float cell = axis == 0 ? m_constants.m_barLengthWorld : m_constants.m_trackHeight;
  const float v = m_edgeVelocity.GetAt(axis);
  CVector3 target = m_camera.GetTarget();
  // The target moves a quarter cell further in the direction of the last push: with a bar length
  // of 4 and a positive velocity, x gains 1. Snapping is on only around this change.
  if (v != 0) target.SetAt(axis, target.GetAt(axis) + (v > 0 ? 0.25f : -0.25f) * cell);
  m_camera.SetTarget(target);
  CVector3 velocity = m_camera.GetVelocity();
  velocity.SetAt(axis, 0);
  m_camera.SetVelocity(velocity);
  m_camera.SetSnapping(false);
}

void CArrangerView::StopAutoScrollBoth() {
  // Each call reads m_edgeVelocity before it is cleared below, so this order keeps the nudges.
  StopAutoScroll(0);
  StopAutoScroll(1);
  m_edgeVelocity = {0, 0, 0};
  m_edgeScrolling = false;
}

void CArrangerView::ResetMixer() {
  Record("ResetMixer");
  m_screen.GetMixerPanel().Reset();
}

void CArrangerView::SetScrollAxis(int32_t axis, double value) {
  // Accepts axes 0..2; as in AutoScroll, horizontal is refused while playing.
  if (axis < 0 || axis > 2 || (axis == 0 && m_playing)) return;
  m_camera.SetSnapping(true);
  m_camera.SetScrollFraction(axis, static_cast<float>(value), 1);
  m_camera.SetSnapping(false);
}

float CArrangerView::GetScrollFraction(int32_t axis) const {
  return m_camera.GetScrollFractions().GetAt(axis);
}

void CArrangerView::SetConstantsFile(const std::string& name) { m_constantsFile = name; }

void CArrangerView::SetAutoScroll(int32_t axis, bool on) {
  (axis == 0 ? m_autoScrollX : m_autoScrollY) = on;
}

void CArrangerView::SetSoftScroll(bool on) {
  m_softScroll = on;
  if (on) {
    // Switching on appends the current position before the history grows to the smoothing length;
    // switching off shrinks the history to one entry.
    m_camera.AppendHistory(m_camera.GetPosition());
    m_camera.SetHistoryLength(m_smoothingLength);
  } else {
    m_camera.SetHistoryLength(1);
  }
}

void CArrangerView::SetSmoothingLength(int32_t n) { m_camera.SetHistoryLength(n); }

void CArrangerView::SetAnimate(bool on) { m_animate = on; }

void CArrangerView::SelectAllOrNone(bool all) {
  Record("SelectAllOrNone " + Flag(all));
  // All selects within the track area's rect; none selects within a default rect.
  m_root.SelectInRect(all ? m_trackArea.m_rect : CGLRect());
}

void CArrangerView::SelectionWasKilled() {
  Record("SelectionWasKilled");
  if (m_root.GetGroup()) m_root.GetGroup()->ClearAll();
}

void CArrangerView::SetBackgroundRepeats(int32_t axis, double repeats) {
  (axis == 0 ? m_constants.m_backgroundRepeatsX : m_constants.m_backgroundRepeatsY) =
      static_cast<float>(repeats);
}

void CArrangerView::SetCentrePlayLine(bool on) {
  m_centrePlayLine = on;
  Record("SetCentrePlayLine " + Flag(on));
  // Centres at once on the clock's reported position, not the extrapolated one.
  if (on && m_playing) CentreOnPosition(m_clock.GetReported());
  UpdateVisibleRect(false);
}

void CArrangerView::SetMainSceneJustShowAudio(bool on) { m_mainSceneJustShowAudio = on; }

void CArrangerView::SetNoAnimationAfterNextEmpty(bool on) { m_noAnimationAfterNextEmpty = on; }

void CArrangerView::SetTrackArrangement(int32_t mode) {
  // The mode is stored for Rebuild; it is applied now only in the document arranger, and the scene
  // is then re-applied.
  m_trackArrangement = mode;
  Record("SetTrackArrangement " + std::to_string(mode));
  if (IsDocumentArranger()) m_trackArea.ApplyOrder(mode);
  UpdateVisibleRect(false);
  ApplyScene();
}

void CArrangerView::SetScrollByCurrentMouse(bool on) {
  m_scrollByCurrentMouse = on;
  Record("SetScrollByCurrentMouse " + Flag(on));
}

void CArrangerView::RefreshTextures() { Record("RefreshTextures"); }

void CArrangerView::MouseAway(bool update) { Record("MouseAway " + Flag(update)); }

quillet::IArrangeObj* CArrangerView::GetTopAt(int32_t index) const {
  return m_trackArea.GetTrack(index);
}

int32_t CArrangerView::GetTopIndex(void* handle) const { return m_trackArea.SongIndexOf(handle); }

void CArrangerView::MoveTop(void* handle, int32_t index) { m_trackArea.MoveInSong(handle, index); }

double CArrangerView::GetTopLength() { return m_trackArea.GetLength(); }

void* CArrangerView::InsertTop(quillet::IArrangeObj* facet, int32_t index) {
  // An index past the end becomes -1; an index equal to the count is passed on as it is.
  if (index > GetTopCount()) index = -1;
  return m_trackArea.InsertTrack(facet, index);
}

void CArrangerView::RemoveTop(void* handle) {
  // Removes only when the handle's index is below the count.
  if (GetTopIndex(handle) < GetTopCount()) m_trackArea.RemoveTrack(handle);
}

double CArrangerView::GetExtrapolatedPosition() const {
  return m_clock.Extrapolated(zvac::TimeGetTime());
}

void CArrangerView::SetDisplayNumbers(int32_t bar, int32_t track) {
  // The callback gets both numbers and which of them changed; when neither changed it is not
  // called.
  const bool barChanged = bar != m_shownBar, trackChanged = track != m_shownTrack;
  if (!barChanged && !trackChanged) return;
  m_shownBar = bar;
  m_shownTrack = track;
  if (m_numbersCallback) m_numbersCallback(bar, track, barChanged, trackChanged);
}

float CArrangerView::GetFrameTime() { return m_root.GetFrameTime(); }

void CArrangerView::GetWindowRect(float& left, float& top, float& right, float& bottom) {
  m_window->GetWindowRectF(left, top, right, bottom);
}

void CArrangerView::OnNodeCommand(CGLNode* sender, const std::string& name, const std::string& data,
                                  int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) {
  // Every command reaches the callback, without v5. ChangeCursor is applied, or only saved while
  // the wait cursor shows, so that SetWaitCursor(false) restores the latest cursor.
  if (m_nodeCommand) m_nodeCommand(name.c_str(), data.c_str(), v1, v2, v3, v4);
  if (name != "ChangeCursor") return;
  if (m_waitCursor)
    m_savedCursor = v1;
  else
    m_window->SetCursorNumber(v1);
}

// ---------------------------------------------------------------- viewport

void CArrangerView::Viewport::RequestRedraw(bool flag) {
  // A redraw request commits the time bar's selection and then refreshes the visible rect without
  // hover.
  m_view.m_screen.GetTimeBar().CommitSelection();
  m_view.UpdateVisibleRect(false);
}

void CArrangerView::Viewport::OnDragEnded() { m_view.m_screen.GetTimeBar().CommitSelection(); }

Int2 CArrangerView::Viewport::GetDropPoint() {
  // Without a window the drop point is the origin.
  if (!m_view.m_window) return {0, 0};
  const CGLPoint p = m_view.m_window->GetLastMouse();
  return {p.x, p.y};
}

// ---------------------------------------------------------------- player

void CArrangerView::Player::GetGUID(quillet::ZVGUID& id) { id = m_view.GetContextId(); }

void CArrangerView::Player::Play(int on) {
  // Every call notes a change and makes the window current, but only the document arranger goes
  // further.
  NoteSceneChange();
  if (m_view.m_window) m_view.m_window->MakeCurrent(true);
  if (!m_view.IsDocumentArranger()) return;
  CArrangerScreen& screen = m_view.m_screen;
  m_view.m_playing = on != 0;
  m_view.m_camera.SetSnapping(false);
  screen.GetBoxes().SetRunning(on != 0);
  m_view.m_clock.Stop();
  // The overlay is parked at -11 and shown only while playing. The crosses' fade speed is 0.35
  // when stopped and -0.35 when playing. Stopping also ends edge scrolling.
  screen.GetPlayLineOverlay().SetPosition(-11.0f);
  screen.GetCrosses().SetFadeSpeed(0.35f - 0.7f * (on != 0 ? 1.0f : 0.0f));
  screen.GetPlayLineOverlay().m_visible = on != 0;
  screen.GetPlayLineLayer().m_visible = on != 0;
  if (on == 0) m_view.StopAutoScrollBoth();
  m_view.UpdateVisibleRect(false);
  m_view.Record("Play " + std::to_string(on));
}

void CArrangerView::Player::Seek(double position, quillet::MOVEMETHOD method) {
  NoteSceneChange();
  m_view.Record("Seek " + Number(position) + " " + std::to_string(method));
  // Written as !(<=), so a NaN position is ignored as well as one beyond the follower's extent
  // less 4.
  if (!(position <= m_view.m_follower.GetExtent() - 4.0)) return;
  const double length = m_view.m_constants.m_lengthTicks;
  m_view.m_clock.Stop();
  // Unknown methods count from the start.
  double target = position;
  // Method 1 adds to the reported position; method 2 counts back from the length, so a length of
  // 256 and a position of 16 give 240.
  if (method == 1)
    target = position + m_view.m_clock.GetReported();
  else if (method == 2)
    target = length - position;
  if (m_view.m_window) m_view.m_window->MakeCurrent(true);
  // The camera moves only when the target is off screen. The result is then reported through
  // TimeIs, like an engine report.
  if (!m_view.IsPositionVisible(target)) m_view.CentreOnPosition(target);
  m_view.m_screen.GetTimeBar().SetPlayPosition(target);
  TimeIs(target);
}

void CArrangerView::Player::SetTempo(double tempo) {
  NoteSceneChange();
  m_view.m_tempo = tempo;
  // The tempo reaches the clock with the current tick and the boxes as well.
  m_view.m_clock.SetTempo(tempo, zvac::TimeGetTime());
  m_view.m_screen.GetBoxes().SetTempo(tempo);
  m_view.Record("SetTempo " + Number(tempo));
}

void CArrangerView::Player::TimeIs(double time) {
  // The engine's clock thread: the clock locks, the cells are atomic.
  m_view.m_clock.TimeIs(time, zvac::TimeGetTime());
  // Each report stores the time and raises m_timeReports by one.
  m_view.m_reportedPosition.Store(time);
  m_view.m_timeReports.Store(m_view.m_timeReports.Load() + 1);
}

}  // namespace plivor
