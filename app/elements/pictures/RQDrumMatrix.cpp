/*
 * A step grid of Columns × Rows cells whose words carry bits for lit, tie, accent, slide up and
 * slide down, held in one vector indexed x·(Rows+1)+y. CreateElement reads the pictures and
 * specials before it sizes the grid, the pitch and the step time, because the specials set the
 * counts, borders and features. A press lights or clears a cell and sets DragValue, which
 * DoMatrixControl then writes into each cell dragged over; shortcuts add ties, accents and slides
 * at CurrentCellX/Y, the cell found by the last hit. Each change is painted at once and, when
 * there is a bridge, reported through MatrixEvent. MoveTo repaints the playhead column, which
 * comes from the clock (PlayMe) or from a bar position (PlayMeExtern).
 */
#include "elements/pictures/RQDrumMatrix.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "zvac/ZvClock.h"
#include "zvac/ZvException.h"

namespace korvan {

namespace {

// The words of the overlay features, as their specials begin.
constexpr const char* kFeatureWords[RQDrumMatrix::kFeatures] = {"accent", "connect", "slideup",
                                                                "slidedown"};

int32_t Nearest(double value) { return CLng(value); }

int32_t ClockNow() { return static_cast<int32_t>(zvac::TimeGetTime()); }

// The state word of the element: the rollover and active words, anything else
// passive (also "Invisible": the grid is always drawn).
int32_t MatrixStateOf(const std::string& word) {
  if (EqualsText(word, "PassiveRollover")) return ElementState::PassiveRollover;
  if (EqualsText(word, "Active")) return ElementState::Active;
  if (EqualsText(word, "ActiveRollover")) return ElementState::ActiveRollover;
  return ElementState::Passive;
}

// A switch value as the application passes it: a Boolean, -1 (true) as a
// number, or the text "True".
bool IsTrueValue(const std::any& value) {
  // -1 counts as true only as an int32_t or int16_t; 1 and every other type give false.
  if (const auto* b = std::any_cast<bool>(&value)) return *b;
  if (const auto* i = std::any_cast<int32_t>(&value)) return *i == -1;
  if (const auto* h = std::any_cast<int16_t>(&value)) return *h == -1;
  if (const auto* s = std::any_cast<std::string>(&value)) return EqualsText(*s, "True");
  return false;
}

}  // namespace

RQDrumMatrix::RQDrumMatrix() { ActiveElement = true; }
RQDrumMatrix::~RQDrumMatrix() = default;

void RQDrumMatrix::CreateElement(const RQTransferbutton& transferButton,
                                 KeyedList<RQTransferBitmap*>* bitmapcoll,
                                 RQPersistanceMaster2* PersistanceMaster,
                                 RQSourceMaster* sourcemaster, int32_t tempo,
                                 RQInterface* interfaceobject, int32_t elementindex,
                                 KeyedList<int32_t>* DragList) {
  m_bridge = interfaceobject;
  m_persistence = PersistanceMaster;
  m_dragList = DragList;
  // The copy, the shortcut and special tables; both act below, in order.
  RQStateElement::CreateElement(transferButton, bitmapcoll, static_cast<const void*>(nullptr),
                                PersistanceMaster, sourcemaster, nullptr, interfaceobject,
                                elementindex);

  // A slot whose name is empty or unknown gets no picture, and the cells that use that slot then
  // draw nothing.
  MakePicture(kActive, transferButton.Active, bitmapcoll);
  MakePicture(kActiveRollover, transferButton.ActiveRollover, bitmapcoll);
  MakePicture(kPassive, transferButton.Passive, bitmapcoll);
  MakePicture(kPassiveRollover, transferButton.PassiveRollover, bitmapcoll);
  MakePicture(kResizeP, transferButton.ResizePattern_P, bitmapcoll);
  MakePicture(kResizeA, transferButton.ResizePattern_A, bitmapcoll);
  MakePicture(kResizePR, transferButton.ResizePattern_PR, bitmapcoll);
  MakePicture(kResizeAR, transferButton.ResizePattern_AR, bitmapcoll);

  std::string word = transferButton.state;
  // A persistent element takes its stored word instead of the state in its description.
  if (!BPersistenz.empty() && m_persistence != nullptr) {
    word = m_persistence->GetPersistantValue(
        BName, RQPersistanceMaster2::CPersistenz(transferButton.Persistent));
  }
  BStatus = MatrixStateOf(word);

  if (m_bridge != nullptr) {
    // Each shortcut is registered under the scene's index together with this element's index.
    const int32_t sceneIndex = m_bridge->GetSceneIndex(scene);
    for (int32_t i = 1; i <= ShortcutCount(); ++i) {
      const auto [message, keys] = Shortcut(i);
      m_bridge->SetShorcut(sceneIndex, elementindex, message, keys);
    }
  }
  // Specials run before the grid is sized, because Elements_X and Elements_Y set Columns and Rows
  // and INTEGRAL decides the pitch.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    ApplySpecial(name, value, bitmapcoll);
  }

  // Row 0 and column 0 are allocated but never used, so indices stay 1-based; reallocating sets
  // every cell to 0.
  m_matrix.assign(size_t(Columns + 1) * size_t(Rows + 1), 0);
  ComputePitch();
  // A non-zero tempo argument wins over the BPM special; when neither gives a tempo, StepTime
  // keeps its default.
  BPMZahl = tempo != 0 ? tempo : CLng(Val(GetSpecialValue("BPM")));
  // Milliseconds per column for four beats: 120 BPM over 16 columns gives 240 / 120 × 1000 / 16 =
  // 125 ms.
  if (BPMZahl != 0 && Columns != 0) StepTime = 240.0 / BPMZahl * 1000.0 / Columns;
}

void RQDrumMatrix::MakePicture(int32_t slot, const std::string& name,
                               KeyedList<RQTransferBitmap*>* bitmapcoll) {
  // When the picture cannot be found, the slot is left as it was.
  if (name.empty() || bitmapcoll == nullptr) return;
  RQTransferBitmap* const* description = bitmapcoll->Find(name);
  if (description == nullptr || *description == nullptr) return;
  auto picture = std::make_unique<RQBitmap>();
  picture->CreateBitmap(**description, m_bridge, false, nullptr);
  m_pictures[size_t(slot)] = std::move(picture);
}

void RQDrumMatrix::ApplySpecial(const std::string& name, const std::string& value,
                                KeyedList<RQTransferBitmap*>* bitmapcoll) {
  // A non-numeric value is ignored; a scaled value goes through the bridge's CalcKoord when there
  // is a bridge and is otherwise used as given.
  const auto number = [&](int32_t& field, bool scaled) {
    if (!IsNumeric(value)) return;
    const int32_t n = CLng(Val(value));
    field = scaled && m_bridge != nullptr ? m_bridge->CalcKoord(n) : n;
  };
  const auto count = [&](int32_t& field) {
    if (!IsNumeric(value)) return;
    const int32_t n = CLng(Val(value));
    // A negative or huge count would make a grid the element cannot hold.
    if (n < 0 || n > kMaxCount) {
      zvac::ZvSendReport(zvac::zvReportCheck, "step matrix",
                         (BName + ": " + name + " " + value + " refused").c_str());
      return;
    }
    field = n;
  };
  const auto flag = [&](bool& field) {
    // Only TRUE switches a flag on; any other value leaves it as it was.
    if (EqualsText(value, "TRUE")) field = true;
  };

  // A name containing element ends here whether it matched or not, so it never reaches the feature
  // or flag checks.
  if (InStrText(name, "element") > 0) {
    if (EqualsText(name, "Elementborder_Left")) number(CellLeft, true);
    if (EqualsText(name, "Elementborder_top")) number(CellTop, true);
    if (EqualsText(name, "Elementborder_right")) number(CellRight, true);
    if (EqualsText(name, "Elementborder_bottom")) number(CellBottom, true);
    if (EqualsText(name, "Elements_X")) count(Columns);
    if (EqualsText(name, "Elements_Y")) count(Rows);
    return;
  }
  // The first feature word found in the name takes it; that feature's three overlay pictures sit
  // at kOverlays + 3·f plus the passive, passive rollover or active offset.
  for (int32_t f = 0; f < kFeatures; ++f) {
    const std::string feature = kFeatureWords[f];
    if (InStrText(name, feature) == 0) continue;
    const int32_t pictures = kOverlays + 3 * f;
    if (EqualsText(name, feature)) flag(m_featureOn[size_t(f)]);
    if (EqualsText(name, feature + "left")) number(m_offsets[size_t(f)].left, true);
    if (EqualsText(name, feature + "top")) number(m_offsets[size_t(f)].top, true);
    if (EqualsText(name, feature + "Passive"))
      MakePicture(pictures + kOverlayPassive, value, bitmapcoll);
    if (EqualsText(name, feature + "PassiveRollover"))
      MakePicture(pictures + kOverlayPassiveRollover, value, bitmapcoll);
    if (EqualsText(name, feature + "Active"))
      MakePicture(pictures + kOverlayActive, value, bitmapcoll);
    return;
  }
  if (EqualsText(name, "INTEGRAL")) flag(Integral);
  if (EqualsText(name, "monophone")) flag(Monophone);
  if (EqualsText(name, "notouch")) flag(NoTouchMode);
}

void RQDrumMatrix::ComputePitch() {
  ColumnPitch = 0;
  RowPitch = 0;
  if (Columns > 0)
    ColumnPitch = Integral ? double(BWidth) / Columns : double(IntDiv(BWidth, Columns));
  if (Rows > 0) RowPitch = Integral ? double(BHeight) / Rows : double(IntDiv(BHeight, Rows));
}

// ---- cells

bool RQDrumMatrix::InGrid(int32_t x, int32_t y) const {
  // The size check refuses every cell until the grid has been sized for the current Columns and
  // Rows.
  return x >= 1 && x <= Columns && y >= 1 && y <= Rows &&
         m_matrix.size() == size_t(Columns + 1) * size_t(Rows + 1);
}

int32_t& RQDrumMatrix::Cell(int32_t x, int32_t y) {
  // No bounds check here: callers test InGrid first or loop inside 1 .. Columns and 1 .. Rows.
  return m_matrix[size_t(x) * size_t(Rows + 1) + size_t(y)];
}

int32_t RQDrumMatrix::CellWord(int32_t x, int32_t y) const {
  // A cell outside the grid reads as 0, the same as an unlit cell.
  return InGrid(x, y) ? m_matrix[size_t(x) * size_t(Rows + 1) + size_t(y)] : 0;
}

void RQDrumMatrix::SetMatrixElement(int32_t x, int32_t y, int32_t status) {
  // An unchanged word is neither painted nor reported, and this setter sends no event.
  if (!InGrid(x, y) || Cell(x, y) == status) return;
  Cell(x, y) = status;
  PaintCell(x, y, false);
}

int32_t RQDrumMatrix::GetMatrixElement(int32_t x, int32_t y) { return CellWord(x, y); }

void RQDrumMatrix::SetValue(const std::string& parameter, const std::any& value) {
  // Only noEndConnect is recognised; other parameters are ignored.
  if (EqualsText(parameter, "noEndConnect")) noEndConnect = IsTrueValue(value);
}

void RQDrumMatrix::Event(int32_t x, int32_t y, int32_t kind) {
  // Sends the cell's current word, so callers make the change first.
  if (m_bridge != nullptr) m_bridge->MatrixEvent(BName, ElementIndex(), x, y, CellWord(x, y), kind);
}

// ---- mouse and shortcuts

bool RQDrumMatrix::HitTest(int32_t x, int32_t y) const {
  // notouch turns off the press, move and release tests alike.
  return !NoTouchMode && CF::InsideElement(*this, x, y);
}

bool RQDrumMatrix::HitCell(int32_t x, int32_t y) {
  // The offsets are 64-bit so that multiplying them by 1000 below cannot overflow.
  const int64_t dx = int64_t(x) - BLeft, dy = int64_t(y) - BTop;
  if (dx < 0 || dy < 0 || dx >= BWidth || dy >= BHeight) return false;
  // Without a grid there is no pitch to divide by.
  const int64_t columnMille = Nearest(ColumnPitch * 1000), rowMille = Nearest(RowPitch * 1000);
  if (columnMille <= 0 || rowMille <= 0) return false;
  // Thousandths let the modulo work with a fractional pitch. Pitch 6.25 gives 6250; dx 20 gives
  // 20000 % 6250 = 1250, so ox = 1 and column = round(19 / 6.25 + 1) = 4, the cell that spans
  // 18.75 to 25.
  const int32_t ox = Nearest(double(dx * 1000 % columnMille) / 1000);
  const int32_t oy = Nearest(double(dy * 1000 % rowMille) / 1000);
  // A point inside a cell's border margins (CellLeft, CellTop, CellRight, CellBottom) hits no
  // cell.
  if (ox < CellLeft || ox > ColumnPitch - CellRight || oy < CellTop || oy > RowPitch - CellBottom)
    return false;
  const int32_t column = Nearest(double(dx - ox) / ColumnPitch + 1);
  const int32_t row = Nearest(double(dy - oy) / RowPitch + 1);
  if (!InGrid(column, row)) return false;
  // Only a hit moves the current cell, which the shortcut and toggle routines then work on.
  CurrentCellX = column;
  CurrentCellY = row;
  return true;
}

int32_t RQDrumMatrix::GetDragValue(int32_t x, int32_t y) const {
  const int32_t word = CellWord(x, y);
  // Accent and slides are not carried: a lit cell drags as lit, plus its tie if it has one, and an
  // unlit cell drags as 0, which clears the cells passed.
  if ((word & kLit) == 0) return 0;
  return kLit | (word & kTie);
}

bool RQDrumMatrix::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                 bool itsme) {
  if (!HitTest(mausx, mausy)) return false;
  // A press inside the element but between cells is still taken.
  if (!HitCell(mausx, mausy)) return true;
  const int32_t x = CurrentCellX, y = CurrentCellY;
  // Clearing drops every bit, and lighting sets kLit alone.
  Cell(x, y) = Lit(x, y) ? 0 : kLit;
  PaintCell(x, y, false);
  // Taken after the toggle, so a drag that starts by lighting a cell lights the cells it passes,
  // and one that starts by clearing clears them.
  DragValue = GetDragValue(x, y);
  Event(x, y, kKindLit);
  return true;
}

bool RQDrumMatrix::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return HitTest(mausx, mausy);
}

bool RQDrumMatrix::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  return HitTest(mausx, mausy);
}

void RQDrumMatrix::DoMatrixControl(int32_t mausx, int32_t mausy) {
  if (NoTouchMode || !HitCell(mausx, mausy)) return;
  const int32_t x = CurrentCellX, y = CurrentCellY;
  // A cell that already holds the drag value is skipped, so holding the mouse still sends no
  // repeated events.
  if (Cell(x, y) == DragValue) return;
  Cell(x, y) = DragValue;
  // The tie bit is already written; with fromDrag, ToggleConnect leaves it as it is and only
  // lights the next cell and strips the notes that follow.
  if ((DragValue & kTie) != 0) ToggleConnect(true);
  PaintCell(x, y, false);
  Event(x, y, kKindLit);
}

void RQDrumMatrix::TakeDragList() {
  if (m_dragList == nullptr) return;
  // Afterwards the list holds only this element, keyed by its index as text.
  m_dragList->Clear();
  m_dragList->Add(ElementIndex(), std::to_string(ElementIndex()));
}

void RQDrumMatrix::ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift,
                                 int32_t x, int32_t y) {
  if (NoTouchMode) return;
  // A positive x means a position comes with the shortcut, and it must hit a cell; otherwise the
  // last current cell is used.
  if (x > 0 && !HitCell(x, y)) return;
  if (EqualsText(message, "connect")) {
    // DragValue and the drag list are refreshed even when the connect feature is off.
    if (m_featureOn[kConnectFeature]) ToggleConnect(false);
    DragValue = GetDragValue(CurrentCellX, CurrentCellY);
    TakeDragList();
  } else if (EqualsText(message, "accent")) {
    if (m_featureOn[kAccentFeature]) ToggleFeature(kAccent, 0, kKindAccent, true);
  } else if (EqualsText(message, "Slideup")) {
    if (m_featureOn[kSlideUpFeature]) ToggleFeature(kSlideUp, kSlideDown, kKindSlideUp, false);
  } else if (EqualsText(message, "slidedown")) {
    if (m_featureOn[kSlideDownFeature]) ToggleFeature(kSlideDown, kSlideUp, kKindSlideDown, false);
  }
}

void RQDrumMatrix::ToggleConnect(bool fromDrag) {
  const int32_t x = CurrentCellX, y = CurrentCellY;
  // Only a lit cell can take or lose a tie.
  if (!Lit(x, y)) return;
  if ((Cell(x, y) & kTie) == 0) {
    // With noEndConnect, a cell in the last column cannot start a tie.
    if (noEndConnect && x == Columns) return;
    if (!fromDrag) Cell(x, y) |= kTie;
  } else if (!fromDrag) {
    Cell(x, y) &= ~kTie;
  }
  PaintCell(x, y, false);
  Event(x, y, kKindTie);
  // Whichever way the tie went, an unlit next cell is lit and reported.
  if (x < Columns && !Lit(x + 1, y)) {
    Cell(x + 1, y) |= kLit;
    PaintCell(x + 1, y, false);
    Event(x + 1, y, kKindLit);
  }
  // The cells the tie runs on into lose their accent and slides.
  int32_t strip = 0;
  if (m_featureOn[kAccentFeature]) strip |= kAccent;
  if (m_featureOn[kSlideUpFeature]) strip |= kSlideUp;
  if (m_featureOn[kSlideDownFeature]) strip |= kSlideDown;
  // Runs from the next cell while cells stay lit and stops after the first one without a tie: ties
  // at columns 3 and 4, pressed at 3, strip columns 4 and 5.
  for (int32_t c = x + 1; c <= Columns && Lit(c, y); ++c) {
    if ((Cell(c, y) & strip) != 0) {
      Cell(c, y) &= ~strip;
      PaintCell(c, y, false);
      Event(c, y, kKindLit);
    }
    if ((Cell(c, y) & kTie) == 0) break;
  }
}

void RQDrumMatrix::ToggleFeature(int32_t bit, int32_t clearBit, int32_t kind, bool stopAtUnlit) {
  // CurrentCellX is moved back to the note's first cell and stays there afterwards.
  if (!InGrid(CurrentCellX, CurrentCellY)) return;
  const int32_t y = CurrentCellY;
  // Back to the first cell of the note.
  while (true) {
    // An accent stops at an unlit cell on the way back, while a slide walks back over any tie.
    if (stopAtUnlit && !Lit(CurrentCellX, y)) return;
    if (CurrentCellX < 2 || (Cell(CurrentCellX - 1, y) & kTie) == 0) break;
    --CurrentCellX;
  }
  const int32_t x = CurrentCellX;
  if (!Lit(x, y)) return;
  // Toggles the feature and clears its opposite, so adding a slide up removes a slide down; the
  // accent passes clearBit 0 and clears nothing.
  Cell(x, y) ^= bit;
  Cell(x, y) &= ~clearBit;
  PaintCell(x, y, false);
  Event(x, y, kind);
}

void RQDrumMatrix::ResetMe() {
  for (int32_t x = 1; x <= Columns; ++x) {
    for (int32_t y = 1; y <= Rows; ++y) {
      // The grid is cleared and repainted without sending any MatrixEvent.
      if (CellWord(x, y) == 0) continue;
      Cell(x, y) = 0;
      PaintCell(x, y, false);
    }
  }
}

// ---- state

void RQDrumMatrix::PaintSilent(int32_t elementState) {
  // Every state paints the same grid.
  BStatus = elementState;
  Paint();
}

// ---- painting

void RQDrumMatrix::SetLeinwand(platform::gfx::Surface* F) {
  RQStateElement::SetLeinwand(F);
  // The cell pictures draw on this surface, and nothing is drawn before it is set.
  m_canvas = F;
}

void RQDrumMatrix::LoadGraphics(RQSourceMaster* sourcemaster) {
  for (auto& picture : m_pictures)
    if (picture) picture->LoadGraphics(sourcemaster, false);
}

void RQDrumMatrix::Paint() {
  // Painting also tidies the grid (see PaintCell), so a full paint can change cell words.
  for (int32_t x = 1; x <= Columns; ++x)
    for (int32_t y = 1; y <= Rows; ++y) PaintCell(x, y, false);
}

RQBitmap* RQDrumMatrix::Picture(int32_t slot) const { return m_pictures[size_t(slot)].get(); }

void RQDrumMatrix::PaintCell(int32_t x, int32_t y, bool highlighted, bool inner) {
  if (!InGrid(x, y)) return;
  // In monophone mode a lit cell clears the other cells of its column and reports each one; the
  // inner flag marks those repaints so they do not repeat the sweep.
  if (!highlighted && !inner && Monophone && Lit(x, y)) {
    for (int32_t row = 1; row <= Rows; ++row) {
      if (row == y || Cell(x, row) == 0) continue;
      Cell(x, row) = 0;
      PaintCell(x, row, false, true);
      Event(x, row, kKindLit);
    }
  }
  if (!Lit(x, y)) {
    // A tie cannot run into an unlit cell, so the cell before it loses its tie, and the unlit cell
    // also loses any other bits.
    if (x > 1 && (Cell(x - 1, y) & kTie) != 0) {
      Cell(x - 1, y) &= ~kTie;
      PaintCell(x - 1, y, false, true);
    }
    Cell(x, y) = 0;
    DrawCellPicture(kPassive, x, y);
    return;
  }
  const int32_t word = Cell(x, y);
  DrawCellPicture(highlighted ? kPassiveRollover : kActive, x, y);
  // Under the playhead the overlays follow the bits alone.
  const OverlayPicture which = highlighted ? kOverlayPassiveRollover : kOverlayActive;
  // Away from the playhead, an overlay shows only when its feature is on.
  const auto shown = [&](Feature f) { return highlighted || m_featureOn[f]; };
  if ((word & kAccent) != 0 && shown(kAccentFeature)) DrawOverlay(kAccentFeature, which, x, y);
  // The connect overlay is drawn on lit cells that carry no tie.
  if ((word & kTie) == 0 && shown(kConnectFeature)) DrawOverlay(kConnectFeature, which, x, y);
  if ((word & kSlideUp) != 0 && shown(kSlideUpFeature)) DrawOverlay(kSlideUpFeature, which, x, y);
  if ((word & kSlideDown) != 0 && shown(kSlideDownFeature))
    DrawOverlay(kSlideDownFeature, which, x, y);
}

void RQDrumMatrix::DrawCellPicture(int32_t slot, int32_t x, int32_t y) {
  RQBitmap* picture = Picture(slot);
  if (picture == nullptr || m_canvas == nullptr) return;
  const double left = (x - 1) * ColumnPitch, top = (y - 1) * RowPitch;
  // With INTEGRAL each cell copies its own part of an element-sized picture; otherwise every cell
  // copies the picture from its top-left corner.
  const int32_t sourceLeft = Integral ? Nearest(left) : 0, sourceTop = Integral ? Nearest(top) : 0;
  picture->PartialPaint(m_canvas, Nearest(left + BLeft), Nearest(top + BTop), Nearest(ColumnPitch),
                        Nearest(RowPitch), 0, 0, sourceLeft, sourceTop, false);
}

void RQDrumMatrix::DrawOverlay(Feature f, OverlayPicture which, int32_t x, int32_t y) {
  // Drawn whole at the cell's top-left corner plus the feature's offset, without clipping to the
  // cell.
  RQBitmap* picture = Picture(kOverlays + 3 * f + which);
  if (picture == nullptr || m_canvas == nullptr) return;
  const Offset& offset = m_offsets[size_t(f)];
  picture->PartialPaint(m_canvas, Nearest((x - 1) * ColumnPitch + BLeft + offset.left),
                        Nearest((y - 1) * RowPitch + BTop + offset.top), picture->BMPwidth,
                        picture->BMPheight, 0, 0, 0, 0, false);
}

void RQDrumMatrix::PaintColumn(int32_t column, bool highlighted) {
  if (column < 1 || column > Columns) return;
  for (int32_t row = 1; row <= Rows; ++row)
    if ((CellWord(column, row) & (kLit | kMarked)) != 0) PaintCell(column, row, highlighted);
}

// ---- tempo and playhead

void RQDrumMatrix::SetBPMZahl(int32_t BPMs) {
  // An unchanged or zero tempo, or a grid without columns, changes nothing.
  if (BPMs == BPMZahl || BPMs == 0 || Columns == 0) return;
  StepTime = 240.0 / BPMs * 1000.0 / Columns;
  if (Running) {
    // Re-anchored so that the column reached so far stays; the new anchor
    // serves the next change, so later changes keep their column too.
    const int32_t now = ClockNow();
    const double elapsed = zvac::ClockDiff(uint32_t(now), uint32_t(SyncTime));
    // Elapsed time at the old tempo is scaled to the new one: 1000 ms at 120 BPM becomes 2000 ms
    // at 60, and with StepTime doubled the column stays. Unsigned arithmetic copes with the clock
    // wrapping around.
    StartTime = int32_t(uint32_t(now) - uint32_t(Nearest(elapsed * StartBPM / BPMs)));
    SyncTime = StartTime;
    StartBPM = BPMs;
  }
  BPMZahl = BPMs;
}

int32_t RQDrumMatrix::StartMeAt(int32_t time) {
  StartBPM = BPMZahl;
  // The clock is used when StartTime is 0, that is, after StopMe or on the very first start;
  // otherwise the given time is used.
  StartTime = StartTime == 0 ? ClockNow() : time;
  SyncTime = StartTime;
  Running = true;
  return StartTime;
}

void RQDrumMatrix::StopMe() {
  StartTime = 0;
  Running = false;
  // PlayColumn keeps its value; only its highlight is removed.
  PaintColumn(PlayColumn, false);
}

void RQDrumMatrix::PlayMe() {
  const int32_t step = Nearest(StepTime);
  // Without a tempo or columns there is no column to show.
  if (step == 0 || Columns == 0) return;
  const int32_t elapsed = zvac::ClockDiff(uint32_t(ClockNow()), uint32_t(StartTime));
  // Counts the whole steps elapsed and wraps them into the columns: step 125 and 2130 ms give
  // (2130 − 5) / 125 = 17, and 17 mod 16 = 1, so column 2.
  MoveTo(IntMod(IntDiv(elapsed - IntMod(elapsed, step), step), Columns) + 1);
}

void RQDrumMatrix::PlayMeExtern(double time, double taktbreite) {
  if (taktbreite == 0) return;
  const double bars = time / taktbreite;
  // A position that is no number shows nothing.
  if (!std::isfinite(bars)) return;
  Running = true;
  // The fraction of the current bar picks the column: time 5.5 over bar width 2 is 2.75 bars, and
  // 0.75 × 16 = 12 gives column 13; negative positions still fall in 1 .. Columns.
  MoveTo(int32_t(std::floor((bars - std::floor(bars)) * Columns)) + 1);
  Running = false;
}

void RQDrumMatrix::MoveTo(int32_t column) {
  // A column that has not changed is not repainted; PlayColumn 0 means there is no playhead yet.
  if (column == PlayColumn) return;
  if (PlayColumn != 0) PaintColumn(PlayColumn, false);
  PlayColumn = column;
  PaintColumn(column, true);
}

void RQDrumMatrix::UnloadAll() {
  for (auto& picture : m_pictures) {
    // Each picture is unloaded before it is released, and the references are dropped before the
    // base unload runs.
    if (picture) picture->UnloadAll();
    picture.reset();
  }
  m_bridge = nullptr;
  m_persistence = nullptr;
  m_canvas = nullptr;
  m_dragList = nullptr;
  RQStateElement::UnloadAll();
}

}  // namespace korvan
