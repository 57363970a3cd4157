/*
 * Implements the wave editor engine. It owns the document, its peaks, the painter, the display,
 * the editor, the player and the selection marker. It keeps a view of frames (m_viewStart,
 * m_viewLength) that maps onto m_width pixels. Edits go through RunEdit, which hands the selection
 * to the document and the editor, and then through Refresh, which reads the view and selection
 * back from the document and redraws. Painting re-runs Layout whenever the target surface changes,
 * then draws the background, the wave and the marker. Mouse handlers share drag state across down,
 * move and up events, and Tick uses that state for auto-scrolling while it also moves the
 * play-line trails.
 */
#include "waveeditor/WaveEditorEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "waveeditor/display/DensityRenderer.h"
#include "waveeditor/display/PlayLineTrail.h"
#include "waveeditor/document/SampleRegistry.h"
#include "waveeditor/toolkit/Services.h"
#include "waveeditor/toolkit/Surface.h"

namespace waveeditor {
namespace {

// The denominator of the exponential zoom curve, chosen so that value 0 maps to the shortest view
// and value 1 to the whole wave.
const double kE5 = std::exp(5.0) - 1.0;

CRect ToRect(const PixelRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// A computed frame or pixel as 32 bits: limited, and 0 for no number (a
// host may pass any float).
int32_t ToInt32(double v) {
  // NaN becomes 0; other values are clamped to the int32 range and then truncated toward zero. For
  // example, 3e10 gives 2147483647 and -2.7 gives -2.
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

CWaveEditorEngine::Parts CWaveEditorEngine::DrawingParts(CSampleRegistry& registry) {
  Parts parts;
  parts.painter = std::make_unique<CWavePainter>();
  parts.density = std::make_unique<CDensityRenderer>(registry);
  // Trails is a factory, so each voice started by Play gets its own play-line trail.
  parts.trails = [] { return std::make_unique<CPlayLineTrail>(); };
  return parts;
}

CWaveEditorEngine::CWaveEditorEngine(CSampleRegistry& registry, Parts parts)
    : m_registry(&registry),
      m_peaks(m_document),
      m_painter(parts.painter ? std::move(parts.painter) : std::make_unique<CSolidColourPainter>()),
      m_display(m_document, m_peaks, *m_painter),
      m_editor(registry, m_document, m_peaks),
      m_player(m_document),
      m_densityRenderer(std::move(parts.density)),
      m_trails(std::move(parts.trails)) {
  // The marker converts between pixels and frames through this engine's mapping, and reports every
  // change as the SelectionChanged word.
  m_marker.SetCallbacks([this](int32_t x) { return PixelToSample(x); },
                        [this](int32_t s) { return SampleToPixel(s); },
                        [this] { Send("SelectionChanged"); });
  if (m_densityRenderer) m_densityRenderer->Bind(m_document, m_display);
  // The engine ticks itself every kTickMs from construction onward; the destructor kills this
  // timer.
  SetWidgetTimer(this, kTickMs, true);
  // Runs last because it calls into the editor, painter, marker and view built by the initialiser
  // list.
  ApplyDefaults();
}

CWaveEditorEngine::~CWaveEditorEngine() {
  KillWidgetTimer(this);
  // Removes only the voices this engine added.
  for (int32_t id : m_voices) m_player.RemoveVoice(id);
}

void CWaveEditorEngine::ApplyDefaults() {
  m_editor.Init();
  m_editor.SetListener(this);
  m_density = false;
  m_keyboard = true;
  // SetUndoDepth adds one, so 50 here stores a depth of 51.
  SetUndoDepth(50);
  SetTemporaryNames("", "tempWav_", ".wav");
  m_borderSpace = 0.015f;
  m_touchBorder = 0;
  SetMouseInvertMask(0xFFFFFF);
  SetMemoryMapped(true);
  m_playLineColour = 0xFF8000;
  m_playLineWidth = 5;
  SetRenderCursor(true);
  SetShadowHeight(0.075f);
  SetShadowBrightFactor(0.75f);
  SetCorrectPlayLine(true);
  m_loop = false;
  // Pictures and the first wave lie beside the program's folder; missing
  // ones leave their part empty.
  SetForegroundPicture("..\\res\\pics\\vqwave.bmp", true);
  SetBackgroundPicture("..\\res\\pics\\vqback.bmp");
  SetZeroLine(true, 0x400000);
  if (m_densityRenderer) m_densityRenderer->SetColourTable(0x000000, 0xFFFFFF, 0.5);
  m_marker.Set(0, 0, false);
  SetView(0, 0, false);
  // The startup load comes after the zero view and selection, so a successful Load replaces them;
  // a failed load leaves them as they are.
  Load("..\\res\\wavs\\test.wav");
}

// ---- view

bool CWaveEditorEngine::SetView(int32_t start, int32_t length, bool repaint) {
  // Clamps before storing. A negative length becomes 0, the start is pulled back so the view fits
  // but never below 0, and the length is cut to what remains. For example, with total 1000, start
  // 900 and length 300: s = min(900, 700) = 700 and the view is 700..1000. With total 100 and
  // length 300, the view is 0..100. The 64-bit arithmetic keeps start plus length from
  // overflowing.
  const int64_t total = m_document.Length();
  int64_t n = std::max<int64_t>(length, 0);
  const int64_t s = std::max<int64_t>(0, std::min<int64_t>(start, total - n));
  n = std::min(n, total - s);
  if (s + n > total) return false;
  m_viewStart = static_cast<int32_t>(s);
  m_viewLength = static_cast<int32_t>(n);
  m_document.SetView(static_cast<double>(s), static_cast<double>(s + n));
  m_document.NoteView();
  Send("Scrolled");
  if (repaint) ReDraw();
  return true;
}

// Maps value onto an exponential curve from k to total frames, where k is one more than a tenth of
// the wave, capped at 21. With total 1000, k = 21: value 0 gives 21, value 1 gives 1000, and value
// 0.5 gives (e^2.5 - 1) / (e^5 - 1) * 979 + 21 ≈ 95.
int32_t CWaveEditorEngine::ZoomLength(double value) const {
  const int64_t total = m_document.Length();
  const int64_t k = std::min<int64_t>(total / 10, 20) + 1;
  const double length =
      (std::exp(5.0 * value) - 1.0) / kE5 * static_cast<double>(total - k) + static_cast<double>(k);
  return ToInt32(length);
}

// Inverts ZoomLength and scales the result by 1000. With total 1000 and a 95-frame view: inner =
// 147.41 * 74 / 979 + 1 ≈ 12.14, ln ≈ 2.497, giving 499, which matches the 0.5 of the example
// above.
int32_t CWaveEditorEngine::GetZoom1000() const {
  const int64_t total = m_document.Length();
  const int64_t k = std::min<int64_t>(total / 10, 20) + 1;
  // The whole wave in view (one frame or none too) is all the way out.
  if (m_viewLength >= total || total - k <= 0) return 1000;
  const double inner =
      kE5 * static_cast<double>(m_viewLength - k) / static_cast<double>(total - k) + 1.0;
  // A view shorter than k can push inner to 0 or below, where the log is undefined; such a view
  // reads as 0.
  if (inner <= 0) return 0;
  return static_cast<int32_t>(1000.0 * 0.2 * std::log(inner));
}

// Keeps the anchor frame under the anchor pixel. The new length is first applied at the old start;
// s is then the frame now under m_anchorPixel, and the view is shifted by the difference. For
// example, a view of 0..1000 at 500 px with anchor pixel 250 and anchor frame 500, zoomed to 200
// frames: s = 100, start = 400, view 400..600, with frame 500 still at pixel 250.
void CWaveEditorEngine::Zoom(double value) {
  if (std::isnan(value)) return;
  const int32_t n = ZoomLength(value);
  SetView(m_viewStart, n, false);
  const double s =
      m_width > 0
          ? std::round(m_anchorPixel / static_cast<double>(m_width) * m_viewLength + m_viewStart)
          : m_viewStart;
  const double start = std::trunc(m_anchorSample - s) + m_viewStart;
  SetView(ToInt32(start), n, true);
  Send("Scrolled");
}

void CWaveEditorEngine::Scroll(double fraction) {
  if (std::isnan(fraction)) return;
  // Fraction 0 shows the first full view and 1 the last. For example, with 10000 frames, a
  // 2000-frame view and fraction 0.5, the view starts at 4000.
  const double start =
      std::trunc(static_cast<double>(m_document.Length() - m_viewLength) * fraction);
  SetView(ToInt32(start), m_viewLength, true);
  RecomputeAnchor();
}

int32_t CWaveEditorEngine::GetScroll1000() const {
  const int64_t m = int64_t{m_document.Length()} - m_viewLength;
  if (m <= 0) return 0;
  // Rounds to nearest; for example, start 4000 out of a possible 8000 gives 500.
  return static_cast<int32_t>(m_viewStart * 1000.0 / static_cast<double>(m) + 0.5);
}

void CWaveEditorEngine::ReDraw() {
  // Rereads the length after edits and shrinks the view to fit, never below 0, before the whole
  // area is invalidated and presented.
  m_waveLength = m_document.Length();
  m_viewLength = std::max(0, std::min(m_viewLength, m_waveLength - m_viewStart));
  Invalidate();
  Present();
}

bool CWaveEditorEngine::SetBackgroundPicture(const std::string& path) {
  const bool loaded = m_painter->SetBackgroundPicture(path);
  Invalidate();
  Present();
  return loaded;
}

bool CWaveEditorEngine::SetForegroundPicture(const std::string& path, bool stretch) {
  const bool loaded = m_painter->SetForegroundPicture(path, stretch);
  Invalidate();
  Present();
  return loaded;
}

void CWaveEditorEngine::RecomputeAnchor() {
  const double a = GetSelectionStart(), b = GetSelectionEnd(), d = b - a;
  const double v = m_viewStart, n = m_viewLength;
  // Picks the frame at which the selection sits in the same relative place within the view, so
  // zooming around it keeps the selection in place. For example, with view 0..1000 and selection
  // 400..600: d = 200, anchor = 400 * 1000 / 800 = 500, at pixel 250 when 500 wide. When the
  // selection is as long as the view, the anchor is the selection's middle.
  m_anchorSample = n - d != 0 ? (a * n - d * v) / (n - d) : a + std::trunc(d / 2);
  m_anchorPixel = n > 0 ? ToInt32(std::round((m_anchorSample - v) / n * m_width)) : 0;
}

void CWaveEditorEngine::ScrollPixels(int32_t pixels) {
  if (m_width <= 0) return;
  // Positive pixels move the view toward the start. For example, 100 pixels at 500 wide over a
  // 1000-frame view move it back 200 frames, clamped to 0..length - view.
  const double start =
      std::trunc(m_viewStart - static_cast<double>(m_viewLength) * pixels / m_width);
  const double last = std::max(0, m_document.Length() - m_viewLength);
  SetView(static_cast<int32_t>(std::clamp(start, 0.0, last)), m_viewLength, false);
}

// Rounds to the nearest frame. With no width, every pixel maps to the view start.
int32_t CWaveEditorEngine::PixelToSample(int32_t x) const {
  if (m_width <= 0) return m_viewStart;
  return ToInt32(std::round(x / static_cast<double>(m_width) * m_viewLength + m_viewStart));
}

// Frames before the view give -1, and frames at or past its end give m_width, so callers can tell
// off-view positions apart. For example, with view 1000..2000 at 500 wide, frame 1500 maps to
// pixel 250.
int32_t CWaveEditorEngine::SampleToPixel(int32_t sample) const {
  if (sample < m_viewStart) return -1;
  if (int64_t{sample} >= int64_t{m_viewStart} + m_viewLength || m_viewLength <= 0) return m_width;
  return static_cast<int32_t>(
      std::round((sample - m_viewStart) / static_cast<double>(m_viewLength) * m_width));
}

// ---- selection

void CWaveEditorEngine::SetSelection(int32_t start, int32_t length) {
  // The end is computed in 64 bits and clamped to int32 so a huge length cannot wrap; for example,
  // start 10 with length INT32_MAX ends at INT32_MAX.
  m_marker.Set(
      start,
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{start} + length, INT32_MIN, INT32_MAX)),
      true);
  RecomputeAnchor();
}

void CWaveEditorEngine::SelectAll() { SetSelection(0, m_document.Length()); }

// ---- edits

bool CWaveEditorEngine::RunEdit(const std::function<bool(int32_t, int32_t)>& edit) {
  // The document's edit range is set first, so the edit and the following Refresh both see the
  // current selection.
  const int32_t a = GetSelectionStart(), b = GetSelectionEnd();
  m_document.SetEditRange(a, b);
  return edit(a, b);
}

// Runs only after a successful edit. An emptied document gets an empty view, and an empty view on
// a nonempty document widens to the whole wave. The view and selection are then read back from the
// document, since the edit may have changed them.
bool CWaveEditorEngine::Refresh(bool succeeded) {
  if (!succeeded) return false;
  if (m_document.IsEmpty())
    m_document.SetView(0, 0);
  else if (m_document.GetViewEnd() <= m_document.GetViewStart())
    m_document.SetView(0, m_document.Length());
  const double start = m_document.GetViewStart();
  const double end = m_document.GetViewEnd();
  SetView(ToInt32(start), ToInt32(end - start), false);
  SetSelection(m_document.GetEditStart(), m_document.GetEditEnd() - m_document.GetEditStart());
  Send("Scrolled");
  ReDraw();
  return true;
}

// The Delete key uses Cut, while Ctrl+X uses CutToClipboard.
bool CWaveEditorEngine::Cut() {
  return Refresh(RunEdit([this](int32_t a, int32_t b) { return m_editor.Cut(a, b, true); }));
}
bool CWaveEditorEngine::CutToClipboard() {
  return Refresh(
      RunEdit([this](int32_t a, int32_t b) { return m_editor.CutToClipboard(a, b, true); }));
}
void CWaveEditorEngine::Copy() {
  // Copy changes nothing that is shown, so it skips Refresh.
  RunEdit([this](int32_t a, int32_t b) {
    m_editor.Copy(a, b);
    return true;
  });
}
bool CWaveEditorEngine::Paste() {
  return Refresh(RunEdit([this](int32_t a, int32_t b) { return m_editor.Paste(a, b); }));
}
bool CWaveEditorEngine::SetSilence() {
  return Refresh(RunEdit([this](int32_t a, int32_t b) { return m_editor.SetSilence(a, b); }));
}
bool CWaveEditorEngine::InsertSilence() {
  // The editor's result is ignored here, so callers always see success.
  Refresh(RunEdit([this](int32_t a, int32_t b) { return m_editor.InsertSilence(a, b); }));
  return true;
}
bool CWaveEditorEngine::Trim() {
  return Refresh(RunEdit([this](int32_t a, int32_t b) { return m_editor.Trim(a, b); }));
}
bool CWaveEditorEngine::Normalize(float factor) {
  return Refresh(
      RunEdit([this, factor](int32_t a, int32_t b) { return m_editor.Normalize(a, b, factor); }));
}
bool CWaveEditorEngine::FadeIn(int32_t) {
  return Refresh(RunEdit([this](int32_t a, int32_t b) { return m_editor.FadeIn(a, b); }));
}
bool CWaveEditorEngine::FadeOut(int32_t) {
  return Refresh(RunEdit([this](int32_t a, int32_t b) { return m_editor.FadeOut(a, b); }));
}
bool CWaveEditorEngine::Undo() {
  // Undo and Redo ignore the bounds but still pass through RunEdit, so the document's edit range
  // equals the current selection when the step runs.
  return Refresh(RunEdit([this](int32_t, int32_t) { return m_editor.UndoStep(); }));
}
bool CWaveEditorEngine::Redo() {
  return Refresh(RunEdit([this](int32_t, int32_t) { return m_editor.RedoStep(); }));
}
bool CWaveEditorEngine::InsertFile(const std::string& path) {
  return Refresh(RunEdit(
      [this, &path](int32_t a, int32_t b) { return m_editor.ReplaceWithFile(path, a, b); }));
}

bool CWaveEditorEngine::Close(bool emptyClipboard, bool clearUndo, bool refresh) {
  // The wave is cleared as an undoable step. The clipboard and the undo history are emptied only
  // on request, after the clear.
  RunEdit([this](int32_t, int32_t) {
    m_editor.ClearWithUndo();
    return true;
  });
  if (emptyClipboard) m_editor.ClearClipboard();
  if (clearUndo) m_editor.ClearUndo();
  if (refresh) Refresh(true);
  return true;
}

// ---- files

bool CWaveEditorEngine::Load(const std::string& path) {
  // A failed load returns before anything changes, keeping the old view, selection and lanes.
  if (!m_editor.Load(path)) return false;
  m_waveLength = m_document.Length();
  SetSelection(0, 0);
  SetView(0, m_waveLength, false);
  // The painter is told whether the loaded wave is stereo.
  m_painter->SetLanes(m_document.IsStereo());
  ReDraw();
  return true;
}

bool CWaveEditorEngine::SaveWave(const std::string& path, bool forceStereo, bool withHeader) {
  return m_editor.Save(path, forceStereo, withHeader);
}

bool CWaveEditorEngine::SaveSelection(const std::string& path, bool forceStereo, bool withHeader) {
  // Renders only the selected frames, at gain 1.0.
  return m_editor.Render(GetSelectionStart(), GetSelectionEnd(), path, forceStereo, withHeader,
                         1.0f, true);
}

void CWaveEditorEngine::SetTemporaryNames(const std::string& folder, const std::string& prefix,
                                          const std::string& extension) {
  m_editor.SetTemporaryNames(folder, prefix, extension);
}

// ---- playback

bool CWaveEditorEngine::Play(bool additional) {
  if (m_document.IsEmpty()) return false;
  // Without additional, every earlier voice is removed first, so only the new voice plays.
  if (!additional) {
    for (int32_t id : m_voices) m_player.RemoveVoice(id);
    m_voices.clear();
  }
  std::unique_ptr<IPlayLineTrail> trail = m_trails ? m_trails() : nullptr;
  if (trail) {
    trail->Attach(m_area);
    trail->SetWidth(m_playLineWidth);
    trail->SetColour(m_playLineColour);
  }
  const int32_t id = m_player.AddVoice(std::move(trail));
  // A negative id means the player took no voice; when additional is false, the earlier voices are
  // already gone at this point.
  if (id < 0) return false;
  CPlayVoice* voice = m_player.Voice(id);
  const int32_t a = GetSelectionStart(), b = GetSelectionEnd();
  // The voice plays a nonempty selection, or else the whole wave; either way it seeks to the
  // selection start.
  if (a < b)
    voice->SetRange(a, b);
  else
    voice->SetRange(0, m_document.Length());
  voice->Seek(a);
  voice->SetLoop(m_loop);
  m_voices.push_back(id);
  m_player.ResetAll();
  m_playing = true;
  return true;
}

void CWaveEditorEngine::Stop() {
  m_playing = false;
  m_changedSincePlayback = false;
  ReDraw();
}

int32_t CWaveEditorEngine::Stream(int16_t* out, int32_t frames) {
  if (!out || frames < 0) return 0;
  // Four bytes per frame: the buffer is zeroed as stereo 16-bit before the player writes, so out
  // must hold 2 * frames samples.
  std::memset(out, 0, static_cast<size_t>(frames) * 4);
  m_player.Stream(out, frames);
  return 1;
}

void CWaveEditorEngine::StreamToNowhere(int32_t frames) {
  if (frames <= 0) return;
  // One stereo scratch buffer serves every pull. frames / kNowherePull full pulls run first, then
  // one of frames % kNowherePull, which may be 0.
  std::vector<int16_t> scratch(2 * static_cast<size_t>(kNowherePull));
  for (int32_t i = 0; i < frames / kNowherePull; ++i) Stream(scratch.data(), kNowherePull);
  Stream(scratch.data(), frames % kNowherePull);
}

// ---- settings

void CWaveEditorEngine::SetUndoDepth(int32_t steps) {
  // The stored depth is steps + 1; INT32_MAX is passed unchanged so the addition cannot overflow.
  m_editor.Undo().SetDepth(steps < INT32_MAX ? steps + 1 : steps);
}

void CWaveEditorEngine::SetMemoryMapped(bool on) { m_registry->SetMemoryMapped(on); }

void CWaveEditorEngine::SetBorderSpace(float value) {
  m_borderSpace = std::clamp(value, 0.0f, 0.4f);
}

void CWaveEditorEngine::SetTouchBorder(float value) {
  // The fraction of the height at the top and at the bottom where a left press drags the view
  // instead of selecting; 0 leaves no such border.
  m_touchBorder = std::clamp(value, 0.0f, 1.0f);
}

void CWaveEditorEngine::SetDensityDrawing(bool on) {
  m_density = on;
  m_painter->UseSolidRoutine(on);
  ReDraw();
}

void CWaveEditorEngine::InitSimpleColourTable(uint32_t from, uint32_t to) {
  if (m_densityRenderer) m_densityRenderer->SetColourTable(from, to, 0.5);
  ReDraw();
}

void CWaveEditorEngine::SetZeroLine(bool on, uint32_t colour) {
  m_zeroLineColour = colour;
  m_display.SetZeroLine(on, colour);
  if (m_densityRenderer) m_densityRenderer->SetZeroLine(on, colour);
}

// ---- notifications

void CWaveEditorEngine::Send(const std::string& word) {
  // Does nothing until a sink has been set.
  if (m_sink) m_sink->Fire(word, "", "");
}

void CWaveEditorEngine::DataChanged() {
  // Marks the data as changed since the last Stop.
  m_changedSincePlayback = true;
  Send("DataChanged");
}

// ---- widget operations

PaintArea CWaveEditorEngine::AreaOf(const CPaintContext& context) const {
  // Starts from the widget size and adds pixels only for a top-down, 3-byte-per-pixel surface with
  // the origin inside it, then cuts the size to what fits right of and below the origin. For
  // example, an 800x600 surface with origin (100, 50) gives 700x550, starting 300 bytes into row
  // 50.
  PaintArea area;
  const CSize size = GetSize();
  area.width = std::max(size.width, 0);
  area.height = std::max(size.height, 0);
  CSurface* s = context.target;
  if (!s || !s->HasPixels() || s->GetBytesPerPixel() != 3 || !s->GetTopDown()) return area;
  const CSize total = s->GetSize();
  const CPoint o = context.origin;
  if (o.x < 0 || o.y < 0 || o.x >= total.width || o.y >= total.height) return area;
  area.width = std::min(area.width, total.width - o.x);
  area.height = std::min(area.height, total.height - o.y);
  area.stride = s->GetStride();
  area.pixels = s->Row(o.y) + int64_t{o.x} * 3;
  return area;
}

// Every drawing part is laid out together. m_area is stored last; OnPaintOver compares against it.
void CWaveEditorEngine::Layout(const PaintArea& area) {
  m_width = area.width;
  m_height = area.height;
  m_display.Prepare(area);
  m_marker.Layout(area);
  m_painter->Prepare(area);
  if (m_densityRenderer) m_densityRenderer->Layout(area);
  m_player.AttachTrails(area);
  m_area = area;
}

int32_t CWaveEditorEngine::OnSize(CSize size) {
  std::unique_ptr<CPaintContext> context = GetPaintContext();
  // Without a paint context, the layout gets the size and no pixels.
  PaintArea area = context ? AreaOf(*context) : PaintArea{nullptr, size.width, size.height, 0};
  if (context) ReleasePaintContext(std::move(context));
  Layout(area);
  return 1;
}

int32_t CWaveEditorEngine::OnPaintOver(CPaintContext& context) {
  const PaintArea area = AreaOf(context);
  // Lays out again only when the pixels, size or stride differ from the last layout.
  if (area.pixels != m_area.pixels || area.width != m_area.width || area.height != m_area.height ||
      area.stride != m_area.stride)
    Layout(area);
  float phase = 0;
  if (!m_document.IsEmpty() && m_backgroundScroll && m_viewLength > 0) {
    // Phase for a scrolling background: the fractional part of length / view, using integer
    // division, minus a quarter of start / view. For example, with length 1000, view 100 and start
    // 200: 10 - 0.5 = 9.5, so the phase is 0.5.
    const double value =
        static_cast<double>(m_document.Length() / m_viewLength) - 0.25 * m_viewStart / m_viewLength;
    phase = static_cast<float>(value - std::trunc(value));
  }
  m_painter->PaintBackground(phase);
  // An empty document shows only the background.
  if (m_document.IsEmpty()) return 1;
  // Density drawing needs both the flag and a density renderer; otherwise the plain display draws
  // the wave.
  if (m_density && m_densityRenderer)
    m_densityRenderer->Draw(m_viewStart, m_viewLength);
  else
    m_display.Draw(m_viewStart, m_viewLength);
  m_marker.Draw(CSelectionMarker::DrawMode::Full);
  return 1;
}

void CWaveEditorEngine::DrawSelectionNow() { Present(); }

bool CWaveEditorEngine::InTouchBorder(CPoint point) const {
  const double h = m_height, t = m_touchBorder;
  return point.y < h * t || point.y > h * (1.0 - t);
}

void CWaveEditorEngine::ShowMovedView() {
  // Like ReDraw, but without rereading m_waveLength.
  m_viewLength = std::max(0, std::min(m_viewLength, m_document.Length() - m_viewStart));
  Invalidate();
  Present();
}

int32_t CWaveEditorEngine::KeyDown(int32_t modifiers, int32_t key, int32_t) {
  // Keys are ignored while playing or with the keyboard off, and 0 is returned as for an unhandled
  // key.
  if (!m_keyboard || m_playing) return 0;
  // Only Ctrl alone counts. Ctrl with another modifier matches nothing here and falls through to
  // the Delete test.
  if (modifiers == kModCtrl) {
    switch (key) {
      case 'C':
        Copy();
        return 1;
      case 'X':
        CutToClipboard();
        return 1;
      case 'V':
        Paste();
        return 1;
      case 'Z':
        Undo();
        return 1;
      case 'Y':
        Redo();
        return 1;
      default:
        return 0;
    }
  }
  if (key != kDeleteKey) return 0;
  Cut();
  return 1;
}

int32_t CWaveEditorEngine::LButtonDown(int32_t modifiers, CPoint point) {
  if (!m_useLeft || m_document.IsEmpty() || m_playing) return 1;
  m_leftDrag = true;
  m_press = point;
  // A press in the touch border saves the view for a drag that scrolls it. Elsewhere a press
  // starts a selection, or with Ctrl extends the current one.
  if (InTouchBorder(point)) {
    m_savedViewStart = m_viewStart;
    m_savedViewLength = m_viewLength;
    m_touchDrag = true;
    return 1;
  }
  if (modifiers & kModCtrl)
    m_marker.ExtendTo(point.x, true, CSelectionMarker::DrawMode::Incremental);
  else
    m_marker.BeginAt(point.x, true, CSelectionMarker::DrawMode::Incremental);
  DrawSelectionNow();
  m_touchDrag = false;
  return 1;
}

int32_t CWaveEditorEngine::MouseMove(int32_t, CPoint point) {
  if (m_document.IsEmpty()) return 1;
  m_lastMouse = point;
  // A position outside the area is only recorded; Tick uses it to auto-scroll during a selection
  // drag.
  if (point.x < 0 || point.y < 0 || point.x > m_width - 1 || point.y > m_height - 1) return 1;
  const int64_t total = m_document.Length();
  const double w = m_width, dx = point.x - m_press.x;
  if (m_leftDrag && !m_touchDrag) {
    m_marker.DragTo(point.x, true, CSelectionMarker::DrawMode::Incremental);
    DrawSelectionNow();
    return 1;
  }
  if (m_leftDrag) {
    const int64_t n = m_viewLength;
    // Scrolls against the mouse relative to the saved start. For example, 50 pixels right at 500
    // wide over a 1000-frame view starts 100 frames earlier.
    const double start = std::trunc(m_savedViewStart - static_cast<double>(n) * dx / w);
    SetView(ToInt32(std::clamp(start, 0.0, static_cast<double>(std::max<int64_t>(total - n, 0)))),
            m_viewLength, false);
  } else if (m_rightDrag) {
    // Each full width of rightward travel multiplies the saved length by e^10, and the frame under
    // the press stays under it. For example, a saved 1000 frames dragged 50 of 500 pixels right
    // becomes 2718 frames, clamped to 1..total.
    const double f = std::clamp(std::trunc(m_savedViewLength * std::exp(10.0 * dx / w)), 1.0,
                                static_cast<double>(std::max<int64_t>(total, 1)));
    const double start = std::trunc(m_zoomAnchor - m_press.x / w * f);
    SetView(ToInt32(std::clamp(start, 0.0, std::max(static_cast<double>(total) - f, 0.0))),
            ToInt32(f), false);
  } else {
    return 1;
  }
  ShowMovedView();
  return 1;
}

int32_t CWaveEditorEngine::LButtonUp(int32_t, CPoint) {
  if (!m_useLeft) return 1;
  m_leftDrag = false;
  m_touchDrag = false;
  // Re-anchors the zoom on the current view and reports a scroll even if the view did not move.
  RecomputeAnchor();
  Send("Scrolled");
  return 1;
}

int32_t CWaveEditorEngine::LButtonDblClk(int32_t, CPoint) {
  if (!m_useLeft) return 1;
  // A double click selects the whole wave.
  m_marker.Set(0, m_document.Length(), true);
  ShowMovedView();
  return 1;
}

int32_t CWaveEditorEngine::RButtonDown(int32_t, CPoint point) {
  if (!m_useRight || m_document.IsEmpty() || m_playing) return 1;
  m_rightDrag = true;
  m_press = point;
  m_savedViewStart = m_viewStart;
  m_savedViewLength = m_viewLength;
  // The unrounded frame under the press stays fixed for the whole right drag.
  m_zoomAnchor = m_width > 0
                     ? point.x / static_cast<double>(m_width) * m_savedViewLength + m_savedViewStart
                     : m_savedViewStart;
  return 1;
}

int32_t CWaveEditorEngine::RButtonUp(int32_t, CPoint) {
  if (!m_rightDrag) return 1;
  m_rightDrag = false;
  RecomputeAnchor();
  Send("Scrolled");
  return 1;
}

int32_t CWaveEditorEngine::Tick() {
  if (m_playing) {
    // While playing, each trail moves, and only the rectangles it restored and drew are presented,
    // merged into one when they overlap. Selection auto-scroll waits until playback ends.
    const std::vector<TrailAreas> areas =
        m_player.StepTrails([this](int32_t s) { return SampleToPixel(s); }, 0, m_height);
    for (const TrailAreas& a : areas) {
      const bool r = !a.restored.IsEmpty(), d = !a.drawn.IsEmpty();
      if (r && d && a.restored.Overlaps(a.drawn)) {
        PresentRect({std::min(a.restored.left, a.drawn.left), std::min(a.restored.top, a.drawn.top),
                     std::max(a.restored.right, a.drawn.right),
                     std::max(a.restored.bottom, a.drawn.bottom)});
      } else {
        if (r) PresentRect(ToRect(a.restored));
        if (d) PresentRect(ToRect(a.drawn));
      }
    }
    return 1;
  }
  // Otherwise auto-scroll runs only during a left selection drag, and only while the mouse is
  // outside the area.
  if (!m_leftDrag || m_touchDrag || m_width <= 0) return 1;
  const CPoint p = m_lastMouse;
  if (p.x >= 0 && p.y >= 0 && p.x <= m_width - 1 && p.y <= m_height - 1) return 1;
  if (p.x > m_width - 1) {
    // Past the right edge, the view moves forward by half the overshoot; for example, 20 pixels
    // past scrolls by 10 pixels' worth. The selection end is pinned to the last column.
    ScrollPixels((p.x - m_width + 1) / -2);
    m_marker.DragTo(m_width - 1, false, CSelectionMarker::DrawMode::Incremental);
  } else if (p.x < 0) {
    // Left of 0, a positive pixel count moves the view back, and the selection is pinned to column
    // 0.
    ScrollPixels(p.x / -2);
    m_marker.DragTo(0, false, CSelectionMarker::DrawMode::Incremental);
  }
  ReDraw();
  return 1;
}

}  // namespace waveeditor
