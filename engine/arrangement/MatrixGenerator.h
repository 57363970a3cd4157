// CMatrixGenerator: a step generator of the song. It owns a track of its
// own whose clips are one-bar patterns; the clip at the generator's current
// position is shown and edited as a matrix of rows x steps cells. Every
// change of the cells is made at once in the document as strokes of that
// clip, and every change of the shown clip is signalled to the program
// through its scene-clip flag.
//
// Cells hold the bits below. In the stored cells only the first step of a
// note is marked; GetMatrixState adds the tie marks of longer notes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arrangement/MixGenerator.h"
#include "arrangement/Track.h"

namespace vandrel {

inline constexpr uint32_t kCellNote = 0x01;
inline constexpr uint32_t kCellTie = 0x04;
inline constexpr uint32_t kCellAccent = 0x08;
inline constexpr uint32_t kCellSlideUp = 0x10;
inline constexpr uint32_t kCellSlideDown = 0x20;

// Accent values above this are accents.
inline constexpr double kAccentThreshold = 1.2;
// Row and step counts a mix may give a generator.
inline constexpr int32_t kMaxMatrixSize = 64;

class CMatrixGenerator : public CTrack, public MixGenerator {
 public:
  CMatrixGenerator(const ZVGUID& trackType, const ZVGUID& clipType, const ZVGUID& strokeType,
                   int32_t rows, int32_t steps);

  // MixGenerator
  CTrack& Track() override { return *this; }
  int32_t CreateTrackObject(int32_t trackNumber) override;
  int32_t LoadFromMix(void* location) override;
  void Detach(bool destroy) override;
  void ClearCells(bool dropClip) override;
  // Shows the clip at position (none: empty cells); the scene-clip flag is
  // raised when the shown clip changed.
  void SetCurrentPosition(double position) override;
  void StrokeRemovedHook(void* clipObject, void* strokeObject) override;
  void StrokeInsertedHook(void* clipObject, void* location, bool replace) override;

  // CTrack
  int32_t RemoveClip(void* clipObject, bool destroy, bool removeFromTrack,
                     std::unique_ptr<CClip>* taken = nullptr) override;
  int32_t MoveClip(void* clipObject, double position, double length, double offset) override;
  // The adopted clip is the shown one: the cells become its own.
  int32_t AdoptClip(std::unique_ptr<CClip>& clip, double position, double length, double offset,
                    const std::string& name) override;
  void Bind(void* topLevelLocation) override;
  int32_t StrokeRowCount() const override { return m_rows; }
  // Exports the clip at position (-1.0: the current clip) to fileName.
  void ExportClip(const std::string& fileName, double position) override;

  // Makes a clip at the current position when there is no current one;
  // true when it did. Throws when the clip cannot be made.
  virtual bool EnsureClip();

  // The program's new pattern: the clip of position's bar, made there when
  // the bar has none; it becomes the shown clip with its own cells. Null
  // when it cannot be made.
  virtual CClip* CreatePatternAt(double position, const std::string& name, const std::string& path,
                                 bool isWave, int32_t colour, int32_t leftOffset,
                                 int32_t rightOffset, int32_t leftSize, int32_t rightSize);

  // The default sound follows the clips that played it.
  void RefreshSamplePaths() override;

  // Names the current clip by the clip counter ("%03d", modulo 1000).
  void NameCurrentClip();
  // A pasted clip gets its own name at its first edit.
  void RenameIfCopy();
  // Cells from the current clip's strokes. 0, -1.
  int32_t RebuildMatrix();
  // Removes every stroke of the current clip; the clip stays. 0, -1.
  int32_t ClearMatrix();

  // The nearest step at or before step whose stored cell is set, or -1.
  int32_t FindNoteStart(int32_t row, int32_t step) const;
  // The cell is set or lies inside a note that starts before it.
  bool IsCellCovered(int32_t row, int32_t step) const;
  // The value of a slot of the stroke at (row, step); step -1: the first
  // stroke of the row. No stroke: status 0 and value untouched; a stroke
  // without the slot: status 1 and value kNoSlotValue.
  int32_t GetSlotValue(int32_t slot, int32_t row, int32_t step, double& value) const;
  // Writes rowCount x stepCount words row after row with the tie marks of
  // longer notes; words beyond the generator's own cells are 0. 0, -1.
  int32_t GetMatrixState(int32_t* out, int32_t rowCount, int32_t stepCount) const;

  // Loops the document over the current clip and plays it. 0, -1.
  int32_t Play();
  int32_t Stop();

  // The sound new clips get. 0, -1.
  int32_t LoadDefaultSound(const std::string& sampleName, const std::string& path, bool isWave,
                           int32_t leftOffset, int32_t rightOffset, int32_t leftSize,
                           int32_t rightSize, double length, int32_t blockType);
  const DefaultSound& GetDefaultSound() const { return m_defaultSound; }

  void SetSceneClipFlag(int32_t* flag) override { m_sceneClipFlag = flag; }

  int32_t Rows() const { return m_rows; }
  int32_t Steps() const { return m_steps; }
  bool InMatrix(int32_t row, int32_t step) const {
    return row >= 0 && row < m_rows && step >= 0 && step < m_steps;
  }
  // The stored cell, 0 outside the matrix.
  uint32_t Cell(int32_t row, int32_t step) const {
    return InMatrix(row, step) ? m_cells[Index(row, step)] : 0;
  }
  int32_t GetClipCounter() const { return m_clipCounter; }

 protected:
  size_t Index(int32_t row, int32_t step) const {
    return static_cast<size_t>(row) * static_cast<size_t>(m_steps) + static_cast<size_t>(step);
  }
  // Writes a cell; nothing outside the matrix.
  void SetCell(int32_t row, int32_t step, uint32_t value);
  void ZeroCells();
  void RaiseSceneClipFlag();
  // The cell word a stroke entry stands for, and where: false when the
  // entry lies outside the matrix.
  bool CellOfEntry(const ClipSlotMap& entry, int32_t& row, int32_t& step, uint32_t& bits) const;
  static ILoaderTarget& Document() { return Doc(); }

  int32_t m_rows;
  int32_t m_steps;
  std::vector<uint32_t> m_cells;
  int32_t* m_sceneClipFlag = nullptr;
};

// A number an int32_t holds, cut toward zero; false for anything else.
bool CutToInt32(double value, int32_t& out);

}  // namespace vandrel
