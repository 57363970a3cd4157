#pragma once
// Records the facade and the arranger display module hand each other by
// address in a module setting. They belong to the caller and are read or
// filled only during the call.
//
// Also what the arranger display module calls on the facade: the document
// controller's interface (IDocCommandInterpreter), the records it passes by
// address, and the plain functions whose addresses arrive as module
// settings.

#include <cstdint>
#include <string>
#include <vector>

#include "interfaces/Interfaces.h"
#include "interfaces/ZVGUID.h"

namespace quillet {

// An arrange object and the track object it lies on (document handles).
struct ArrangerObjectPair {
  void* object = nullptr;
  void* track = nullptr;
};

// GUID_ArrangerDropRequest: the caller gives a point of the module's window;
// the module fills in the track under it, the time there and the objects of
// that track around that time.
struct ArrangerDropRequest {
  int32_t x = 0;  // window pixels
  int32_t y = 0;
  void* target = nullptr;  // the track's arrange object; null: no track there
  double position = 0.0;   // beats
  std::vector<ArrangerObjectPair> replace;
};

// One clip of a committed drag: the clip, the track it lies on and the track
// it goes to (null: the clip is removed), and its new left edge in beats
// (0.0 for a removed clip).
struct ArrangerDropRecord {
  void* object = nullptr;
  void* fromTrack = nullptr;
  void* toTrack = nullptr;
  double position = 0.0;
};
using ArrangerDropList = std::vector<ArrangerDropRecord>;

// The start of a drag out of the archive view: the picture of the dragged
// entry written to a raw file (rows of red, green, blue bytes, bottom row
// first), its size, where in it the mouse took hold (from the left and from
// the top edge) and the entry itself.
struct ArchiveDragRecord {
  std::string fileName;
  int32_t width = 0;
  int32_t height = 0;
  int32_t grabX = 0;
  int32_t grabY = 0;
  ArrangerObjectPair pair;
};

// The facade's document controller as the arranger display calls it. Most
// operations name their context first: GUID_Selection from the document
// arranger, GUID_NotSelected from the archive view. Records and values
// passed by address belong to the caller for the duration of the call. The
// order of declaration is the contract (see Interfaces.h); nobody deletes a
// controller through this interface.
class IDocCommandInterpreter {
 public:
  // GUID_Selection only: one parameter of the arrange object, undoably.
  virtual void SetObjParam(const ZVGUID& context, void* object, const ZVGUID* param,
                           const UNIPARAM* value) = 0;
  virtual void ClearSelection(const ZVGUID& context) = 0;
  virtual void AddToSelection(const ZVGUID& context, const ArrangerObjectPair* pair) = 0;
  // The document goes to the position rounded down; the word is not used.
  virtual void SeekTo(double position, int32_t unused) = 0;
  virtual void SetLoop(double start, double end) = 0;
  // A committed drag: every moved and copied clip, undoably.
  virtual void MoveAndCopyObjects(const ArrangerDropList* moved,
                                  const ArrangerDropList* copied) = 0;
  // GUID_Selection only: the host's number display on (1) or off (0).
  virtual int32_t ShowNumber(const ZVGUID& context, int32_t flag) = 0;
  virtual void SetNumberToShow(const ZVGUID& context, double number) = 0;
  virtual void BeginArchiveDrag(const ArchiveDragRecord* record) = 0;
  // The end of an archive drag at a point in screen pixels.
  virtual void ArchiveDrop(int32_t x, int32_t y) = 0;
  // GUID_Selection only: one clip moved or resized on its track.
  virtual void MoveObject(const ZVGUID& context, const ArrangerObjectPair* pair, double position,
                          double length, double offset) = 0;
  virtual void PreviewObject(const ZVGUID& context, const ArrangerObjectPair* pair) = 0;
  // x, y: screen pixels.
  virtual void ShowQuickTipp(const ZVGUID& context, int32_t x, int32_t y, int32_t value,
                             const char* text) = 0;
  virtual void HideQuickTipp() = 0;
  // type: the clicked object's type (GUID_ArrangerObjectState for anything
  // that is not a clip).
  virtual void* ContextClick(const ZVGUID& context, const ZVGUID* type,
                             const ArrangerObjectPair* pair) = 0;
  // A file dropped on the arranger; x, y are not used.
  virtual void SetExplorerFile(const ZVGUID& context, const char* fileName, int32_t x,
                               int32_t y) = 0;
  virtual void CopyObjects(const ZVGUID& context) = 0;
  virtual void CutObjects(const ZVGUID& context) = 0;
  virtual void DeleteObjects(const ZVGUID& context) = 0;
  // GUID_Selection only: the clipboard placed again from position (beats).
  virtual void PasteObjects(const ZVGUID& context, double position) = 0;

 protected:
  ~IDocCommandInterpreter() = default;
};

// The host's functions whose addresses the arranger display receives as
// module settings, called with the C calling convention on the thread that
// drives the arranger's window.
extern "C" {
// OnChangedDisplayNumbersAdresse: the first shown bar and track; the flags
// (only their low byte counts) tell which of them changed.
typedef void (*ArrangerNumbersCallback)(int32_t shownBar, int32_t shownTrack, int32_t barChanged,
                                        int32_t trackChanged);
// OnChangedScrollPosAdresse: kept by the arranger, never called.
typedef void (*ArrangerScrollCallback)(float x, float y, int32_t unused, int32_t xChanged,
                                       int32_t yChanged);
// OnMouseDownLeftAdresse, OnMouseDownRghtAdresse: the object pair under the
// mouse, or null.
typedef void (*ArrangerMouseCallback)(const ArrangerObjectPair* pair);
// The arranger's node commands (module parameter index 2): command, data
// text and four values.
typedef void (*ArrangerNodeCommandCallback)(const char* command, const char* data, int32_t v1,
                                            int32_t v2, int32_t v3, int32_t v4);
}

}  // namespace quillet
