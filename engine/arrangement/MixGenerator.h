// What loading, building, saving and clearing the song ask of a step
// generator (Hyper, Bass, groove) that owns a track of the song. The
// generators implement it; the facade holds them through it.
#pragma once

#include <cstdint>

#include "arrangement/Track.h"

namespace vandrel {

class MixGenerator {
 public:
  virtual ~MixGenerator() = default;

  // The generator's own track.
  virtual CTrack& Track() = 0;
  // A new mix: makes the generator's track object with that number. 0, -1.
  virtual int32_t CreateTrackObject(int32_t trackNumber) = 0;
  // An opened mix: binds to the track object at the top-level location and
  // answers the track number stored in it, -1 when it has none.
  virtual int32_t LoadFromMix(void* location) = 0;
  // Clears the cells and clips and forgets the track object.
  virtual void Detach(bool destroy) = 0;
  // Zeroes the cells; with dropClip the current clip's strokes go too.
  virtual void ClearCells(bool dropClip) = 0;

  // Points the samples of the generator's clips at the block-type folders
  // as they are now.
  virtual void RefreshSamplePaths() {}

  // The groove generator's pads (the others have none).
  virtual int32_t CreatePads(bool /*fromMix*/) { return 0; }
  virtual void RefreshPadPaths() {}
  virtual int32_t ReleasePads() { return 1; }
  virtual int32_t SavePads() { return 0; }

  // The program's variable that learns of a new shown clip (null: none).
  virtual void SetSceneClipFlag(int32_t* /*flag*/) {}

  // The play position moved (beats, at a bar start).
  virtual void SetCurrentPosition(double position) { Track().SetCurrentPosition(position); }
  // Undo or redo removed the stroke strokeObject from the generator's clip
  // clipObject, or placed a stroke under it at location.
  virtual void StrokeRemovedHook(void* /*clipObject*/, void* /*strokeObject*/) {}
  virtual void StrokeInsertedHook(void* /*clipObject*/, void* /*location*/, bool /*replace*/) {}
  // The sound of a pad object (GUID_SampleWave) changed; the groove
  // generator gives the pad that sound.
  virtual void PadSoundChanged(void* /*padObject*/) {}
};

}  // namespace vandrel
