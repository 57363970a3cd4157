/*
 * Implements the arranger's view: the object the host and the engine call. It owns the constants,
 * the camera, the scene root, the track area and the background. The constructor wires the root's
 * scene context to those constants and makes the view the root's command receiver. Many host calls
 * only store a flag and append a text line through Record, while a few drive the camera, cursor or
 * track area. The nested Player adapts the engine's transport calls to the view's clock and its
 * atomic position cells.
 */
#include "arranger/ArrangerView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "arranger/ArrangeItem.h"
#include "arranger/ArrangerWindow.h"
#include "gltoolkit/GLState.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvClock.h"

namespace plivor {

namespace {

std::string Number(double v) {
  char text[32];
  // %g keeps the text short: 1.5 gives "1.5" and 1000000 gives "1e+06".
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string Flag(bool on) { return on ? "1" : "0"; }

std::string Point(int32_t x, int32_t y, int32_t flags) {
  return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(flags);
}

}  // namespace

CArrangerView::CArrangerView(CArrangerWindow* window)
    : m_window(window), m_camera(this, nullptr), m_root(this) {
  CSceneContext& context = m_root.GetContext();
  // The context must point at the root and the constants before PlaceTrackArea hands it to the
  // track area.
  context.m_root = &m_root;
  context.m_constants = &m_constants;
  m_root.SetCommandReceiver(this);
  // The main grid snaps to a bar of 4 world units and the alternative grid to a quarter beat.
  m_root.m_grid = {4.0f, 0.0f};
  m_root.m_altGrid = {0.25f, 0.0f};
  SetSmoothingLength(m_smoothingLength);
  PlaceTrackArea();
}

void CArrangerView::PlaceTrackArea() {
  // The arrangement's whole length, less a sixteenth.
  m_trackArea.m_rect = {0.0f, 0.0f, m_constants.m_lengthTicks - 0.0625f, 0.0f};
  // The area is created first and receives the scene context afterwards.
  m_trackArea.OnCreate();
  m_trackArea.SetContext(&m_root.GetContext());
}

CArrangerView::~CArrangerView() = default;

const quillet::ZVGUID& CArrangerView::GetContextId() const {
  // The archive view speaks as GUID_NotSelected, the identifier of a display
  // object that is not selected.
  return IsDocumentArranger() ? quillet::GUID_Selection : quillet::GUID_NotSelected;
}

bool CArrangerView::LoadConstants() {
  Record("LoadConstants " + m_constantsFile);
  // A file that fails to load leaves the constants as they were, and the method still returns
  // true.
  m_constants.Load(m_constantsFile, true);
  // The area is re-placed, and so takes a new length, only while it holds no tracks.
  if (m_trackArea.GetTrackCnt() == 0) PlaceTrackArea();
  SelectScene("Main");
  return true;
}

void CArrangerView::SetArchive(bool archive) {
  // The archive flag is the inverse of the context's document-arranger flag.
  m_root.GetContext().SetDocumentArranger(!archive);
  Record("SetArchive " + Flag(archive));
}

void CArrangerView::Resize(int32_t width, int32_t height) {
  Record("Resize " + std::to_string(width) + " " + std::to_string(height));
  m_width = width;
  m_height = height;
  GLSetViewportSize(width, height);
  m_camera.SetAspect(static_cast<float>(width), static_cast<float>(height));
  // The camera's distance makes one window pixel one world-per-pixel unit
  // high at the plane z = 0.
  const float pi = 3.141592f;
  // A bar length of 0 pixels or less leaves the camera target unchanged.
  if (m_constants.m_barLengthPixel > 0) {
    // Half the window height in world units, since a bar is 4 world units wide. For example, a
    // height of 600 with bars of 200 pixels gives 6.
    const float half = static_cast<float>(height) / 2 * 4.0f / m_constants.m_barLengthPixel;
    CVector3 target = m_camera.GetTarget();
    // Moves the camera back until that half height fills half the vertical field of view. With a
    // 45 degree field, z is -6 / tan(22.5°), about -14.5.
    target.z = -half / std::tan(m_fieldOfView * pi / 360);
    m_camera.SetTarget(target);
  }
}

void CArrangerView::ApplyCamera() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  m_camera.Apply(m_fieldOfView);
}

void CArrangerView::RenderFrame() {
  ++m_frames;
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  m_camera.Apply(m_fieldOfView);
  // Draws into the back buffer without swapping, which GrabClipPicture relies on before it reads
  // the frame.
  GLClearBuffers(true, false);
}

void CArrangerView::MarkEmptied() {
  Record("MarkEmptied");
  m_trackArea.RemoveAllTracks();
  // After the tracks are removed, the root's input state is reset so that no press or hover keeps
  // pointing at them.
  m_root.ResetInput();
}

void CArrangerView::OnLeftDown(int32_t x, int32_t y, int32_t flags) {
  Record("LeftDown " + Point(x, y, flags));
}

void CArrangerView::OnLeftUp(int32_t x, int32_t y, int32_t flags) {
  Record("LeftUp " + Point(x, y, flags));
}

void CArrangerView::OnRightDown(int32_t x, int32_t y, int32_t flags) {
  Record("RightDown " + Point(x, y, flags));
}

void CArrangerView::OnRightUp(int32_t x, int32_t y, int32_t flags) {
  Record("RightUp " + Point(x, y, flags));
}

void CArrangerView::OnMouseMove(int32_t x, int32_t y, int32_t flags) {
  Record("MouseMove " + Point(x, y, flags));
}

void CArrangerView::OnLeftDoubleClick(int32_t x, int32_t y, int32_t flags) {
  Record("LeftDoubleClick " + Point(x, y, flags));
}

void CArrangerView::OnWheel(uint32_t delta) { Record("Wheel " + std::to_string(delta)); }

void CArrangerView::OnMouseLeave() { m_root.OnMouseOutside(true); }

bool CArrangerView::DropTest(int32_t x, int32_t y, quillet::ArrangerDropRequest* record) {
  Record("DropTest " + std::to_string(x) + " " + std::to_string(y));
  // Drops are always refused, and the target is cleared when a record is given.
  if (record) record->target = nullptr;
  return false;
}

void CArrangerView::SetWaitCursor(bool on) {
  if (on) {
    // The cursor is saved only when the wait cursor starts, so a second call with on does not save
    // the wait cursor itself.
    if (!m_waitCursor) m_savedCursor = m_window->GetCursorNumber();
    m_waitCursor = true;
    m_window->SetCursorNumber(CGLWindow::kWaitCursor);
  } else {
    m_waitCursor = false;
    // A negative saved number restores nothing.
    if (m_savedCursor >= 0) m_window->SetCursorNumber(m_savedCursor);
  }
}

void CArrangerView::SelectScene(const std::string& name) {
  m_scene = name;
  Record("SelectScene " + name);
}

void CArrangerView::ShowTrack(double track) { Record("ShowTrack " + Number(track)); }

void CArrangerView::ShowBar(double bar) { Record("ShowBar " + Number(bar)); }

void CArrangerView::ShowFirstTrackOfType(const quillet::ZVGUID& type) {
  Record("ShowFirstTrackOfType");
}

void CArrangerView::ToggleFramesPerSecond() { Record("ToggleFramesPerSecond"); }

void CArrangerView::ToggleTracks() { Record("ToggleTracks"); }

void CArrangerView::ViewportChanged() { Record("ViewportChanged"); }

void CArrangerView::SelectBoxesStyle(int32_t style) {
  Record("SelectBoxesStyle " + std::to_string(style));
}

void CArrangerView::ShowBoxes(bool on) {
  Record("ShowBoxes " + Flag(on));
  m_background.ShowBoxes(on);
}

void CArrangerView::SetBackgroundPicture(const std::string& name) {
  Record("SetBackgroundPicture " + name);
  m_background.SetPicture(name);
}

void CArrangerView::ResetMixer() { Record("ResetMixer"); }

void CArrangerView::SetScrollAxis(int32_t axis, double value) {
  // Only axes 0 to 2 are accepted, and the x axis (0) is ignored while playing.
  if (axis < 0 || axis > 2 || (axis == 0 && m_playing)) return;
  // Snapping is on only while the fraction is set, so the camera jumps to the new place and smooth
  // moves resume afterwards.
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
    // The current position is appended before the history grows, so smoothing starts from where
    // the camera is now. A history of 1 turns smoothing off.
    m_camera.AppendHistory(m_camera.GetPosition());
    m_camera.SetHistoryLength(m_smoothingLength);
  } else {
    m_camera.SetHistoryLength(1);
  }
}

void CArrangerView::SetSmoothingLength(int32_t n) { m_camera.SetHistoryLength(n); }

void CArrangerView::SetAnimate(bool on) { m_animate = on; }

void CArrangerView::SelectAllOrNone(bool all) { Record("SelectAllOrNone " + Flag(all)); }

void CArrangerView::SelectionWasKilled() { Record("SelectionWasKilled"); }

void CArrangerView::SetBackgroundRepeats(int32_t axis, double repeats) {
  (axis == 0 ? m_constants.m_backgroundRepeatsX : m_constants.m_backgroundRepeatsY) =
      static_cast<float>(repeats);
}

void CArrangerView::SetCentrePlayLine(bool on) {
  m_centrePlayLine = on;
  Record("SetCentrePlayLine " + Flag(on));
}

void CArrangerView::SetMainSceneJustShowAudio(bool on) { m_mainSceneJustShowAudio = on; }

void CArrangerView::SetNoAnimationAfterNextEmpty(bool on) { m_noAnimationAfterNextEmpty = on; }

void CArrangerView::SetTrackArrangement(int32_t mode) {
  m_trackArrangement = mode;
  Record("SetTrackArrangement " + std::to_string(mode));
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

int32_t CArrangerView::GetTopIndex(void* handle) const {
  const int32_t count = GetTopCount();
  for (int32_t i = 0; i < count; ++i)
    if (m_trackArea.GetTrack(i) == handle) return i;
  // An unknown handle gives the count, which RemoveTop uses as its not-found value.
  return count;
}

double CArrangerView::GetTopLength() { return m_trackArea.GetLength(); }

void* CArrangerView::InsertTop(quillet::IArrangeObj* facet, int32_t index) {
  // An index past the end is passed as -1.
  if (index > GetTopCount()) index = -1;
  return m_trackArea.InsertTrack(facet, index);
}

void CArrangerView::RemoveTop(void* handle) {
  if (GetTopIndex(handle) < GetTopCount()) m_trackArea.RemoveTrack(handle);
}

double CArrangerView::GetExtrapolatedPosition() const {
  return m_clock.Extrapolated(zvac::TimeGetTime());
}

void CArrangerView::SetDisplayNumbers(int32_t bar, int32_t track) {
  const bool barChanged = bar != m_shownBar, trackChanged = track != m_shownTrack;
  // The callback fires only on a change, and its flags say which of the two numbers changed.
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
  // Every node command reaches the host callback. Of the five values, v5 is not passed on.
  if (m_nodeCommand) m_nodeCommand(name.c_str(), data.c_str(), v1, v2, v3, v4);
  if (name != "ChangeCursor") return;
  // During the wait cursor a cursor change is only saved, so SetWaitCursor(false) restores it.
  if (m_waitCursor)
    m_savedCursor = v1;
  else
    m_window->SetCursorNumber(v1);
}

// ---------------------------------------------------------------- player

void CArrangerView::Player::GetGUID(quillet::ZVGUID& id) { id = m_view.GetContextId(); }

void CArrangerView::Player::Play(int on) {
  // The window's GL context is made current even in the archive view, which otherwise ignores
  // play.
  if (m_view.m_window) m_view.m_window->MakeCurrent(true);
  if (!m_view.IsDocumentArranger()) return;
  m_view.m_playing = on != 0;
  m_view.m_camera.SetSnapping(false);
  // Both starting and stopping stop the clock, and the camera leaves snapping.
  m_view.m_clock.Stop();
  m_view.Record("Play " + std::to_string(on));
}

void CArrangerView::Player::Seek(double position, quillet::MOVEMETHOD method) {
  m_view.Record("Seek " + Number(position) + " " + std::to_string(method));
  const double length = m_view.m_constants.m_lengthTicks;
  // Rejects positions past the length less one bar, and NaN as well. For example, with a length of
  // 256 anything above 252 is ignored.
  if (!(position <= length - 4.0)) return;
  m_view.m_clock.Stop();
  // Unknown methods count from the start.
  double target = position;
  // Method 1 counts from the clock's reported position and method 2 back from the length. With a
  // length of 256, method 2 and position 10 go to 246.
  if (method == 1)
    target = position + m_view.m_clock.GetReported();
  else if (method == 2)
    target = length - position;
  if (m_view.m_window) m_view.m_window->MakeCurrent(true);
  // TimeIs restarts the clock at the target.
  TimeIs(target);
}

void CArrangerView::Player::SetTempo(double tempo) {
  m_view.m_tempo = tempo;
  m_view.m_clock.SetTempo(tempo, zvac::TimeGetTime());
  m_view.Record("SetTempo " + Number(tempo));
}

void CArrangerView::Player::TimeIs(double time) {
  // The engine's clock thread: the clock locks, the cells are atomic.
  m_view.m_clock.TimeIs(time, zvac::TimeGetTime());
  m_view.m_reportedPosition.Store(time);
  // Counts the reports so that readers can tell a new report from an unchanged one.
  m_view.m_timeReports.Store(m_view.m_timeReports.Load() + 1);
}

}  // namespace plivor
