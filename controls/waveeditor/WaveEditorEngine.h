// The wave editor engine: the windowless widget inside the control that owns
// the one wave being edited (document, edit controller, player, painters,
// selection) and the view onto it. Its public operations are the typed face
// of the control's command words. Positions and lengths are frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "waveeditor/EditController.h"
#include "waveeditor/Player.h"
#include "waveeditor/display/SelectionMarker.h"
#include "waveeditor/display/WaveDisplay.h"
#include "waveeditor/display/WavePainter.h"
#include "waveeditor/document/PeakBuilder.h"
#include "waveeditor/document/WaveDocument.h"
#include "waveeditor/toolkit/Widget.h"

namespace waveeditor {

class CSampleRegistry;

// Where the engine's notification words go: (word, "", "").
class IEngineSink {
 public:
  virtual ~IEngineSink() = default;
  virtual void Fire(const std::string& word, const std::string& first,
                    const std::string& second) = 0;
};

// The density picture of the wave.
class IDensityRenderer {
 public:
  virtual ~IDensityRenderer() = default;
  // The engine's document, and its wave display for views zoomed in.
  virtual void Bind(const CWaveDocument& document, CWaveDisplay& display) {}
  virtual void Layout(const PaintArea& area) = 0;
  virtual void SetZeroLine(bool on, uint32_t colour) {}
  virtual void Draw(double viewStart, int32_t viewLength) = 0;
  // Colours of the density steps from the first to the second colour.
  virtual void SetColourTable(uint32_t from, uint32_t to, double exponent) {}
};

class CWaveEditorEngine : public CWidget, private IDataChangedListener {
 public:
  static constexpr uint32_t kTickMs = 20;
  static constexpr int32_t kNowherePull = 2048;
  static constexpr int32_t kDeleteKey = 46;

  // The drawing parts; any left empty is a plain one (a solid wave, no
  // density picture, no play lines).
  struct Parts {
    std::unique_ptr<IWavePainter> painter;
    std::unique_ptr<IDensityRenderer> density;
    std::function<std::unique_ptr<IPlayLineTrail>()> trails;
  };

  // The control's own: the wave painter, the density picture and play-line
  // trails.
  static Parts DrawingParts(CSampleRegistry& registry);

  explicit CWaveEditorEngine(CSampleRegistry& registry, Parts parts = {});
  ~CWaveEditorEngine() override;

  // ---- view
  int32_t GetViewStart() const { return m_viewStart; }
  int32_t GetViewLength() const { return m_viewLength; }
  int32_t GetViewEnd() const { return m_viewStart + m_viewLength; }
  bool SetView(int32_t start, int32_t length, bool repaint);
  // 0 shows the fewest frames, 1 the whole wave; the frames under the zoom
  // anchor keep their pixel.
  void Zoom(double value);
  void Scroll(double fraction);
  int32_t GetScroll1000() const;
  int32_t GetZoom1000() const;
  int32_t ZoomLength(double value) const;
  void ReDraw();

  // ---- selection
  int32_t GetSelectionStart() const { return m_marker.GetStart(); }
  int32_t GetSelectionEnd() const { return m_marker.GetEnd(); }
  void SetSelection(int32_t start, int32_t length);
  void SelectAll();

  // ---- edits on the selection; true when the wave changed
  bool Cut();
  bool CutToClipboard();
  void Copy();
  bool Paste();
  bool SetSilence();
  // True whatever the edit did.
  bool InsertSilence();
  bool Trim();
  bool Normalize(float factor);
  // Both fades are linear whatever the type.
  bool FadeIn(int32_t type);
  bool FadeOut(int32_t type);
  bool Undo();
  bool Redo();
  // Empties the wave as an undoable step, then the clipboard and the undo
  // history when asked.
  bool Close(bool emptyClipboard, bool clearUndo, bool refresh);
  bool InsertFile(const std::string& path);

  // ---- files
  bool Load(const std::string& path);
  bool SaveWave(const std::string& path, bool forceStereo = false, bool withHeader = true);
  bool SaveSelection(const std::string& path, bool forceStereo = false, bool withHeader = true);
  void SetTemporaryNames(const std::string& folder, const std::string& prefix,
                         const std::string& extension);
  const std::string& GetFileName() const { return m_editor.GetFileName(); }

  // ---- playback
  bool Play(bool additional);
  void Stop();
  // n stereo frames into the host's buffer (silence where no voice plays);
  // 0 without a buffer or for a negative count.
  int32_t Stream(int16_t* out, int32_t frames);
  void StreamToNowhere(int32_t frames);
  void Seek() {}
  int32_t DataChangedSinceLastPlayback() const { return m_changedSincePlayback ? -1 : 0; }
  bool IsPlaying() const { return m_playing; }

  // ---- settings
  void SetLoopMode(bool on) { m_loop = on; }
  void SetCorrectPlayLine(bool on) { m_player.SetCorrectPlayLine(on); }
  void SetPlayLineColour(uint32_t colour) { m_playLineColour = colour; }
  void SetPlayLineWidth(int32_t width) { m_playLineWidth = width; }
  void SetRenderCursor(bool on) { m_marker.SetDrawFlag(on); }
  void SetMouseInvertMask(uint32_t mask) { m_marker.SetInvertMask(mask); }
  // The undo history keeps one more snapshot than the steps asked for.
  void SetUndoDepth(int32_t steps);
  void SetMemoryMapped(bool on);
  // Switches the painter's routine with it and repaints.
  void SetDensityDrawing(bool on);
  void InitSimpleColourTable(uint32_t from, uint32_t to);
  void SetLineColours(uint32_t top, uint32_t bottom) { m_painter->SetColumnGradient(top, bottom); }
  void SetLineColours(uint32_t top, uint32_t middle, uint32_t bottom) {
    m_painter->SetLaneGradient(top, middle, bottom);
  }
  void SetBackgroundColours(uint32_t top, uint32_t bottom) {
    m_painter->SetBackgroundColours(top, bottom);
  }
  void SetShadowHeight(float height) { m_painter->SetShadowHeight(height); }
  void SetShadowBrightFactor(float factor) { m_painter->SetShadowBrightness(factor); }
  // A picture word draws the display again at once, so that the new
  // picture (or, for one that cannot be had, the plain colours) is what the
  // display shows next, also when no wave is loaded to cause a redraw.
  bool SetBackgroundPicture(const std::string& path);
  bool SetForegroundPicture(const std::string& path, bool stretch);
  void SetUseMouseLeft(bool on) { m_useLeft = on; }
  void SetUseMouseRight(bool on) { m_useRight = on; }
  void SetBorderSpace(float value);
  void SetTouchBorder(float value);
  void SetKeyboard(bool on) { m_keyboard = on; }
  void SetBackgroundScroll(bool on) { m_backgroundScroll = on; }
  void SetZeroLine(bool on, uint32_t colour);
  // On or off, the colour kept.
  void SetZeroLineOn(bool on) { SetZeroLine(on, m_zeroLineColour); }

  // ---- queries
  int32_t GetLengthSamples() const { return m_document.Length(); }
  uint32_t GetFrequency() const { return m_document.GetRate(); }

  // ---- notifications
  void SetNotificationSink(IEngineSink* sink) { m_sink = sink; }
  void Send(const std::string& word);

  // ---- pixel and frame conversions of the view
  int32_t PixelToSample(int32_t x) const;
  int32_t SampleToPixel(int32_t sample) const;

  // ---- parts
  CWaveDocument& Document() { return m_document; }
  CEditController& Editor() { return m_editor; }
  CPlayer& Player() { return m_player; }
  CPeakBuilder& Peaks() { return m_peaks; }
  CSelectionMarker& Marker() { return m_marker; }
  const std::vector<int32_t>& Voices() const { return m_voices; }
  int32_t GetSurfaceWidth() const { return m_width; }

  // ---- widget operations
  int32_t Tick() override;
  int32_t OnCreated() override { return 1; }
  // Ctrl (and nothing else held) with C, X, V, Z or Y copies, cuts, pastes,
  // undoes or redoes; without exactly Ctrl, Delete cuts without copying.
  int32_t KeyDown(int32_t modifiers, int32_t key, int32_t scan) override;
  int32_t KeyUp(int32_t, int32_t, int32_t) override { return 1; }
  // The left button selects (Ctrl extends) or, in the touch border, drags
  // the view; the right button zooms by dragging about the pressed frame.
  int32_t LButtonDown(int32_t modifiers, CPoint point) override;
  int32_t LButtonUp(int32_t modifiers, CPoint point) override;
  int32_t LButtonDblClk(int32_t modifiers, CPoint point) override;
  int32_t RButtonDown(int32_t modifiers, CPoint point) override;
  int32_t RButtonUp(int32_t modifiers, CPoint point) override;
  int32_t MouseMove(int32_t modifiers, CPoint point) override;
  int32_t OnReleaseOutside() override { return LButtonUp(0, {0, 0}); }
  int32_t OnPaintOver(CPaintContext& context) override;
  int32_t OnSize(CSize size) override;

 private:
  void DataChanged() override;
  void ApplyDefaults();
  bool RunEdit(const std::function<bool(int32_t, int32_t)>& edit);
  bool Refresh(bool succeeded);
  void RecomputeAnchor();
  void ScrollPixels(int32_t pixels);
  void Layout(const PaintArea& area);
  // The engine's rectangle of the context's surface; no pixels when the
  // surface is not 24-bit top-down.
  PaintArea AreaOf(const CPaintContext& context) const;
  // Draws the selection where it changed and brings it to the screen.
  void DrawSelectionNow();
  bool InTouchBorder(CPoint point) const;
  // Cuts the view to the wave and shows it.
  void ShowMovedView();

  CPoint m_press;
  bool m_leftDrag = false, m_rightDrag = false;
  double m_zoomAnchor = 0;
  int32_t m_width = 0, m_height = 0;
  int32_t m_waveLength = 0;
  int32_t m_viewStart = 0, m_savedViewStart = 0, m_viewLength = 0, m_savedViewLength = 0;
  CSelectionMarker m_marker;
  bool m_density = false;
  float m_borderSpace = 0.015f;
  float m_touchBorder = 0;
  bool m_touchDrag = false;
  bool m_backgroundScroll = false;
  uint32_t m_playLineColour = 0xFF8000;
  int32_t m_playLineWidth = 5;
  bool m_keyboard = true;
  bool m_useLeft = true, m_useRight = false;
  std::vector<int32_t> m_voices;
  CSampleRegistry* m_registry;
  CWaveDocument m_document;
  CPeakBuilder m_peaks;
  std::unique_ptr<IWavePainter> m_painter;
  CWaveDisplay m_display;
  CEditController m_editor;
  CPlayer m_player;
  std::unique_ptr<IDensityRenderer> m_densityRenderer;
  std::function<std::unique_ptr<IPlayLineTrail>()> m_trails;
  int32_t m_anchorPixel = 0;
  double m_anchorSample = 0;
  CPoint m_lastMouse;
  PaintArea m_area;
  bool m_playing = false, m_loop = false, m_changedSincePlayback = false;
  uint32_t m_zeroLineColour = 0x808080;
  IEngineSink* m_sink = nullptr;
};

}  // namespace waveeditor
