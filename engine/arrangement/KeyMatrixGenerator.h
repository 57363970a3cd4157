// CKeyMatrixGenerator: the Hyper and Bass generators. Rows are semitones
// (the middle row plays the sample at its own pitch), columns sixteenth
// steps; each note is a stroke of the current clip with its first step,
// its length in steps, its row, and optionally an accent and a slide.
#pragma once

#include <cstdint>
#include <string>

#include "arrangement/MatrixGenerator.h"

namespace vandrel {

inline constexpr int32_t kKeyRows = 25;
inline constexpr int32_t kKeySteps = 16;
inline constexpr double kAccentOn = 1.5;
inline constexpr double kAccentOff = 1.0;

class CKeyMatrixGenerator : public CMatrixGenerator {
 public:
  CKeyMatrixGenerator(const ZVGUID& trackType, const ZVGUID& clipType, const ZVGUID& strokeType,
                      int32_t rows = kKeyRows, int32_t steps = kKeySteps);

  // A new clip gets the default sound.
  bool EnsureClip() override;
  // A pattern made without a sound of its own plays the default sound and
  // carries name.
  CClip* CreatePatternAt(double position, const std::string& name, const std::string& path,
                         bool isWave, int32_t colour, int32_t leftOffset, int32_t rightOffset,
                         int32_t leftSize, int32_t rightSize) override;

  // Every operation below answers -1 for a row or step outside the matrix
  // and for a failing document call.

  // Gives the current clip a sound; it becomes the default sound. 0, -1.
  int32_t SetSound(const std::string& sampleName, const std::string& path, bool isWave,
                   int32_t leftOffset, int32_t leftSize, int32_t rightOffset, int32_t rightSize,
                   int32_t blockType);
  // on: a note of length steps at a free cell; off: the step taken out of
  // the note covering it. 0, -1.
  int32_t KeyToggle(int32_t row, int32_t step, int32_t on, double length);
  // on: joins the note at or before step with the note after step; off:
  // splits the note after step. -1 also when no note starts at or before
  // step.
  int32_t KeyConnect(int32_t row, int32_t step, int32_t on);
  // On the nearest note starting at or before step: 0, 1 (no note), -1.
  int32_t AccentToggle(int32_t row, int32_t step);
  // direction 1 up, -1 down; the same direction again switches it off.
  int32_t SlideToggle(int32_t row, int32_t step, int32_t direction);
  // Status 0 (value written: the slot cut to an integer, 0 without a
  // note) or 1 (the note has no accent: value 0).
  int32_t GetKeyAccent(int32_t row, int32_t step, int32_t& value) const;
  // As GetKeyAccent; status 1 leaves value as the caller preset it.
  int32_t GetKeySlide(int32_t row, int32_t step, int32_t& value) const;
  // Previews the sound at the row's pitch. 0, -1.
  int32_t PlayKey(int32_t row);

  // 2^((rows div 2 - row) / 12).
  double RowPitch(int32_t row) const;

 private:
  template <class Work>
  int32_t Edit(Work&& work);
  ClipSlotMap* AddNote(int32_t row, int32_t step, int32_t length);
  void RemoveNoteAt(int32_t row, int32_t step);
  void ShortenNote(int32_t row, int32_t step);
  int32_t SplitNote(int32_t row, int32_t step);
  int32_t ToggleAccentOf(int32_t row, int32_t step);
  int32_t ToggleSlideOf(int32_t row, int32_t step, int32_t direction);
  // Writes a slot of a note with its parameter and sets the note's cell.
  void WriteSlot(ClipSlotMap& entry, int32_t slot, const ZVGUID& param, double value);
  void RefreshCell(const ClipSlotMap& entry);
  // Loads the described default sound when it has no object yet.
  void LoadDescribedDefaultSound();
  // The clip plays the default sound object (nothing without one).
  void GiveDefaultSound(CClip& clip);
};

}  // namespace vandrel
