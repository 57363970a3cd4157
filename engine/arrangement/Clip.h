// CClip: the facade's object for one clip of a track. It holds the clip's
// arrange object and its location under the track object, the clip's sound
// (a property object in the clip's wave slot), the names by which that sound
// was found, and for generator clips one stroke entry per stroke (child
// arrange object).
//
// Every operation takes the document interface to work through (the one in
// the facade's holder, so that undoable edits are recorded). Texts are UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interfaces/Interfaces.h"
#include "sound/ClipSlotMap.h"

namespace vandrel {

using quillet::ILoaderTarget;
using quillet::ZVGUID;

// Slots of a stroke entry.
inline constexpr int32_t kStrokeRowSlot = 0;
inline constexpr int32_t kStrokeStepSlot = 1;
inline constexpr int32_t kStrokeAccentSlot = 2;
inline constexpr int32_t kStrokeSlideSlot = 3;
inline constexpr int32_t kStrokePadSlot = 5;
inline constexpr int32_t kStrokeLengthSlot = 6;

// A row and step of a stroke the document reported; row -1: none.
struct StrokeCell {
  int32_t row = -1;
  int32_t step = 0;
};

class CClip {
 public:
  CClip();
  // The copy takes the source's arrange object, names, length, offset,
  // types and sound; no strokes, no location, no position, no colour.
  CClip(const CClip& source);
  CClip& operator=(const CClip&) = delete;
  // Frees the stroke entries without touching the document.
  ~CClip();

  // Gives the clip the sound of a file: the block type's folder followed by
  // path. An empty path changes nothing. A path that may not be joined to
  // the folder leaves the clip without sound.
  void SetWaveSound(ILoaderTarget& doc, const std::string& path, const char* sampleName,
                    int32_t blockType);
  // Gives the clip the sound of a part of a pxd sample block file; shared
  // by every clip of the same sample name. Nothing unless path and
  // sampleName are both given.
  void SetPxdSound(ILoaderTarget& doc, const std::string& path, const std::string& sampleName,
                   int32_t leftOffset, int32_t rightOffset, int32_t leftSize, int32_t rightSize,
                   double length, int32_t dataSize, int32_t blockType);
  // Empties the wave slot and destroys the sound when nothing else holds it.
  void ReleaseSound(ILoaderTarget& doc);
  // -1 does nothing.
  void SetColour(ILoaderTarget& doc, int32_t colour);
  void SetFilePath(std::string path) { m_filePath = std::move(path); }
  void SetSampleName(const char* name) { m_sampleName = name ? name : ""; }
  void SetSampleName(std::string name) { m_sampleName = std::move(name); }

  // Rebuilds the stroke list from the document (nothing without a stroke
  // type). The list is emptied first as ClearStrokes does.
  void LoadStrokes(ILoaderTarget& doc, int32_t rowCount);
  // Places a new stroke; entry comes with its step (slot 1) set. With a pad
  // sound the stroke lasts length x 2 beats, else length / 4 beats.
  void AddStroke(ILoaderTarget& doc, std::unique_ptr<ClipSlotMap> entry, int32_t row,
                 int32_t length, double pitch, void* padSound);
  void RemoveStroke(ILoaderTarget& doc, ClipSlotMap* entry);
  void ClearStrokes(ILoaderTarget& doc);
  // Forgets the strokes without touching the document.
  void FreeStrokes() { m_strokes.clear(); }
  ClipSlotMap* FindStroke(int32_t row, int32_t step) const;
  // The document placed a stroke under the clip at location. Ignored while
  // the clip changes its strokes itself or has no stroke type.
  StrokeCell StrokeInserted(ILoaderTarget& doc, void* location, bool replace, int32_t rowCount);
  // The document removed the stroke with that arrange object.
  StrokeCell StrokeRemoved(ILoaderTarget& doc, void* strokeObject);

  const std::string& GetFilePath() const { return m_filePath; }
  const std::string& GetSampleName() const { return m_sampleName; }
  int32_t GetColour() const { return m_colour; }
  bool IsBusy() const { return m_busy; }
  bool IsCopy() const { return m_copy; }
  void SetCopy(bool copy) { m_copy = copy; }
  const std::vector<std::unique_ptr<ClipSlotMap>>& Strokes() const { return m_strokes; }

  void* GetArrangeObj() const { return m_object; }
  void SetArrangeObj(void* object) { m_object = object; }
  void* GetLocation() const { return m_location; }
  void SetLocation(void* location) { m_location = location; }
  const ZVGUID& GetClipType() const { return m_clipType; }
  void SetClipType(const ZVGUID& type) { m_clipType = type; }
  const ZVGUID& GetStrokeType() const { return m_strokeType; }
  void SetStrokeType(const ZVGUID& type) { m_strokeType = type; }
  void* GetSound() const { return m_sound; }
  void SetSound(void* sound) { m_sound = sound; }
  double GetLength() const { return m_length; }
  void SetLength(double length) { m_length = length; }
  double GetPosition() const { return m_position; }
  void SetPosition(double position) { m_position = position; }
  double GetOffset() const { return m_offset; }
  void SetOffset(double offset) { m_offset = offset; }

 private:
  // Lets the clip's old sound objects go when nothing holds them.
  void LetOldSoundsGo(ILoaderTarget& doc);
  void ReadStrokeSlots(ILoaderTarget& doc, ClipSlotMap& entry, void* location, int32_t rowCount);

  std::string m_filePath;    // the sample file
  std::string m_sampleName;  // for pxd sounds the key of the sound object
  int32_t m_colour = -1;     // the colour last set
  bool m_busy = false;       // the clip changes its strokes itself
  std::vector<std::unique_ptr<ClipSlotMap>> m_strokes;
  void* m_object = nullptr;
  void* m_location = nullptr;
  ZVGUID m_clipType;
  ZVGUID m_strokeType;  // all zero: no strokes
  void* m_sound = nullptr;
  double m_length = 0.0;
  double m_position = -1.0;
  double m_offset = 0.0;
  bool m_copy = false;
};

}  // namespace vandrel
