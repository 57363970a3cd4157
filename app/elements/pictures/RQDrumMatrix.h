// The step matrix: a grid of steps (columns) by lanes (rows) whose cells the
// user lights with the mouse and marks with ties, accents and slides through
// shortcuts. Every change the user makes goes up as a matrix event; the
// application writes and reads cells through the engine's element operations.
// A playhead highlights the lit cells of one column, driven by the element's
// own clock at a tempo or by an outside play position.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "elements/buttons/RQStateElement.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQBitmap;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQTransferBitmap;
class RQTransferbutton;

class RQDrumMatrix : public RQStateElement,
                     public DrumMatrixFamily,
                     public PlayerFamily,
                     public PlayStartFamily {
 public:
  // Bits of a cell word.
  static constexpr int32_t kLit = 1, kMarked = 2, kTie = 4, kAccent = 8, kSlideUp = 16,
                           kSlideDown = 32;
  // Kinds of a matrix event: what changed.
  static constexpr int32_t kKindLit = 0, kKindTie = 1, kKindAccent = 2, kKindSlideUp = 4,
                           kKindSlideDown = 8;
  // The largest number of columns or rows a description may ask for; a larger
  // (or negative) count is refused.
  static constexpr int32_t kMaxCount = 1024;

  // The picture slots, in the order LoadGraphics loads them.
  enum Picture {
    kActive,
    kPassive,
    kActiveRollover,
    kPassiveRollover,
    kResizeP,
    kResizeA,
    kResizePR,
    kResizeAR,
    kOverlays  // then per overlay feature: its Passive, PassiveRollover, Active picture
  };
  // The overlay features, each with its enable flag, offsets and pictures.
  enum Feature { kAccentFeature, kConnectFeature, kSlideUpFeature, kSlideDownFeature, kFeatures };
  enum OverlayPicture { kOverlayPassive, kOverlayPassiveRollover, kOverlayActive };
  static constexpr int32_t kPictures = kOverlays + 3 * kFeatures;

  RQDrumMatrix();
  ~RQDrumMatrix() override;

  // Builds the grid from the description: pictures, state, shortcuts,
  // specials, the empty matrix, the cell pitch and the tempo (the
  // application's, else the special "BPM").
  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     int32_t tempo, RQInterface* interfaceobject, int32_t elementindex,
                     KeyedList<int32_t>* DragList);

  // ---- cells
  // Outside the grid, or with the word already there, nothing happens; no
  // event of its own.
  void SetMatrixElement(int32_t x, int32_t y, int32_t status) override;
  int32_t GetMatrixElement(int32_t x, int32_t y) override;
  // "noEndConnect": the connect shortcut cannot tie a cell of the last column.
  void SetValue(const std::string& parameter, const std::any& value) override;
  std::any GetValue(const std::string& parameter) override { return {}; }

  // ---- mouse and shortcuts (scene-window pixels)
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  // One drag step while a mouse button is held after a press.
  void DoMatrixControl(int32_t mausx, int32_t mausy) override;
  // "connect", "accent", "Slideup", "slidedown" on the cell under (x, y), or
  // on the last cell hit when x <= 0.
  void ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift, int32_t x,
                     int32_t y) override;
  // Every cell emptied and repainted, without events.
  void ResetMe() override;

  // ---- state (a change only repaints the grid)
  void PaintSilent(int32_t elementState) override;

  // ---- painting
  void SetLeinwand(platform::gfx::Surface* F) override;
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  // Every cell, not highlighted.
  void Paint() override;

  // ---- tempo and playhead
  void SetBPMZahl(int32_t BPMs) override;
  // Starts the own clock now (or, once started, from time); the start time.
  int32_t StartMeAt(int32_t time) override;
  void StartMe(int32_t time) override { StartMeAt(time); }
  void StopMe() override;
  // The column of the own clock.
  void PlayMe() override;
  // The column of an outside position: time in beats over a bar of
  // taktbreite beats.
  using RQElement::PlayMeExtern;
  void PlayMeExtern(double time, double taktbreite) override;
  void PlayElement(int32_t spalte) { MoveTo(spalte); }

  void UnloadAll() override;

  // ---- the grid and the playhead, as the design names them
  int32_t Columns = 0, Rows = 0;
  int32_t CellLeft = 0, CellTop = 0, CellRight = 0, CellBottom = 0;
  double ColumnPitch = 0, RowPitch = 0;
  bool Integral = false, Monophone = false, NoTouchMode = false, noEndConnect = false;
  int32_t CurrentCellX = 0, CurrentCellY = 0;
  int32_t DragValue = 0;
  int32_t PlayColumn = 0;
  int32_t StartTime = 0;  // millisecond clock at column 1; 0: not started
  int32_t SyncTime = 0;   // base of the re-anchoring on a tempo change
  double StartBPM = 0;
  int32_t BPMZahl = 0;
  double StepTime = 0;  // ms per column
  bool Running = false;

  bool FeatureOn(Feature f) const { return m_featureOn[f]; }
  platform::gfx::Surface* Canvas() const { return m_canvas; }
  KeyedList<int32_t>* DragList() const { return m_dragList; }
  bool HasPicture(int32_t slot) const { return slot >= 0 && slot < kPictures && m_pictures[slot]; }

 private:
  struct Offset {
    int32_t left = 0, top = 0;
  };

  bool InGrid(int32_t x, int32_t y) const;
  int32_t& Cell(int32_t x, int32_t y);
  int32_t CellWord(int32_t x, int32_t y) const;
  bool Lit(int32_t x, int32_t y) const { return (CellWord(x, y) & kLit) != 0; }
  void ApplySpecial(const std::string& name, const std::string& value,
                    KeyedList<RQTransferBitmap*>* bitmapcoll);
  void MakePicture(int32_t slot, const std::string& name, KeyedList<RQTransferBitmap*>* bitmapcoll);
  void ComputePitch();
  bool HitTest(int32_t x, int32_t y) const;
  bool FadeHit(int32_t x, int32_t y) const override { return HitTest(x, y); }
  // Makes the cell under (x, y) the current cell; false when the point lies
  // on no cell (a margin, outside, or past the last whole cell).
  bool HitCell(int32_t x, int32_t y);
  int32_t GetDragValue(int32_t x, int32_t y) const;
  void TakeDragList();
  void ToggleConnect(bool fromDrag);
  void ToggleFeature(int32_t bit, int32_t clearBit, int32_t kind, bool stopAtUnlit);
  void Event(int32_t x, int32_t y, int32_t kind);
  // The grid rules of a repaint, then the cell's pictures.
  void PaintCell(int32_t x, int32_t y, bool highlighted, bool inner = false);
  void PaintColumn(int32_t column, bool highlighted);
  void MoveTo(int32_t column);
  void DrawCellPicture(int32_t slot, int32_t x, int32_t y);
  void DrawOverlay(Feature f, OverlayPicture which, int32_t x, int32_t y);
  RQBitmap* Picture(int32_t slot) const;

  RQInterface* m_bridge = nullptr;
  RQPersistanceMaster2* m_persistence = nullptr;
  KeyedList<int32_t>* m_dragList = nullptr;
  platform::gfx::Surface* m_canvas = nullptr;
  std::vector<int32_t> m_matrix;  // (Columns + 1) x (Rows + 1), column-major
  std::array<bool, kFeatures> m_featureOn{};
  std::array<Offset, kFeatures> m_offsets{};
  std::array<std::unique_ptr<RQBitmap>, kPictures> m_pictures;
};

}  // namespace korvan
