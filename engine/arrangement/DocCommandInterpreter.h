// CDocCommandInterpreter: the facade's document controller. Both arranger
// displays (the song's arranger and the archive view) call it for every edit
// and gesture that must reach the song or the program: selections, the
// clipboard, moves and drags of clips, drags out of the archive view, right
// clicks, quick tips and shown numbers. It also hears the undo proxy's
// notifications and keeps the clip lists of the tracks and generators in
// step with what an undo or redo did to the document.
//
// Every document call goes to the undo proxy; the edits that form an undo
// step of their own open it with the facade's undoable edit, so the tracks'
// own calls join the same step. Each edit, and each stretch in which the
// controller keeps itself quiet, closes on every exit, an exception
// included: the holder gets the document back and the reaction flag is 1
// again. What was done before a failure stays done.
//
// The controller talks to the program only through flag variables whose
// addresses the facade registered with it (each written only when
// registered) and through the values the facade's routines read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arrangement/Clip.h"
#include "interfaces/ArrangerRecords.h"
#include "interfaces/Interfaces.h"

namespace vandrel {

class CTrack;
class MixGenerator;

// One clip of the archive view: the sample it stands for and what placing
// it in the song needs; copied into the drag state when a drag starts.
struct ArchiveClipRecord {
  bool isWave = true;
  bool is3D = false;
  std::string name;
  std::string path;
  int32_t leftOffset = 0;
  int32_t rightOffset = 0;
  int32_t leftSize = 0;
  int32_t rightSize = 0;
  int32_t colour = -1;
  int32_t blockType = -1;
  double length = 0.0;
  void* clip = nullptr;  // the archive view's clip arrange object
};

// One track of the archive view and the records of its clips.
struct ArchiveTrack {
  void* track = nullptr;  // the archive view's track arrange object
  std::vector<ArchiveClipRecord> clips;
  const ArchiveClipRecord* Find(void* clip) const;
};

// Where the program's flag variables are (null: not registered).
struct ControllerFlags {
  int32_t* drop = nullptr;
  int32_t* drag = nullptr;
  int32_t* clipMenu = nullptr;
  int32_t* otherMenu = nullptr;
  int32_t* quickTip = nullptr;
  int32_t* archivePreview = nullptr;
  int32_t* shownNumber = nullptr;
};

// The position no clipboard clip lies before: there is no paste origin.
inline constexpr double kNoPasteOrigin = 3.4e37;

// Puts the object of a mini mix (a 3D object or background, path in UTF-8)
// on a 3D track at a position for a length in beats, with the clip colour
// and text; beforeInsert runs once the track has accepted it. 0 placed, 3
// when the file gives no object or the track refuses it (nothing changed).
int32_t PlaceMiniMixObject(quillet::ILoaderTarget& doc, void* track, const std::string& path,
                           double position, double length, int32_t colour, const std::string& text,
                           const std::function<void()>& beforeInsert = {});

class CDocCommandInterpreter final : public quillet::IDocCommandInterpreter {
 public:
  struct ClipboardEntry {
    std::unique_ptr<CClip> clip;
    void* track = nullptr;
  };

  // document: the undo proxy. The main arranger comes later (SetMainArranger).
  explicit CDocCommandInterpreter(quillet::ILoaderTarget* document = nullptr);
  CDocCommandInterpreter(const CDocCommandInterpreter&) = delete;
  CDocCommandInterpreter& operator=(const CDocCommandInterpreter&) = delete;
  // Frees the clipboard's clips without touching the document.
  ~CDocCommandInterpreter();

  void SetMainArranger(quillet::IModule* arranger) { m_mainArranger = arranger; }

  // ---- what the arranger displays call ----
  void SetObjParam(const ZVGUID& kind, void* object, const ZVGUID* param,
                   const quillet::UNIPARAM* value) override;
  void ClearSelection(const ZVGUID& kind) override;
  void AddToSelection(const ZVGUID& kind, const quillet::ArrangerObjectPair* pair) override;
  void SeekTo(double position, int32_t unused) override;
  void SetLoop(double start, double end) override;
  void MoveAndCopyObjects(const quillet::ArrangerDropList* moved,
                          const quillet::ArrangerDropList* copied) override;
  // Answers 1 when it acted (GUID_Selection), else 0.
  int32_t ShowNumber(const ZVGUID& kind, int32_t flag) override;
  void SetNumberToShow(const ZVGUID& kind, double number) override;
  void BeginArchiveDrag(const quillet::ArchiveDragRecord* record) override;
  void ArchiveDrop(int32_t x, int32_t y) override;
  void MoveObject(const ZVGUID& kind, const quillet::ArrangerObjectPair* pair, double position,
                  double length, double offset) override;
  void PreviewObject(const ZVGUID& kind, const quillet::ArrangerObjectPair* pair) override;
  void ShowQuickTipp(const ZVGUID& kind, int32_t x, int32_t y, int32_t unused,
                     const char* text) override;
  void HideQuickTipp() override;
  // Answers null.
  void* ContextClick(const ZVGUID& kind, const ZVGUID* type,
                     const quillet::ArrangerObjectPair* pair) override;
  void SetExplorerFile(const ZVGUID& kind, const char* text, int32_t, int32_t) override;
  void CopyObjects(const ZVGUID& kind) override;
  void CutObjects(const ZVGUID& kind) override;
  void DeleteObjects(const ZVGUID& kind) override;
  void PasteObjects(const ZVGUID& kind, double position) override;

  // ---- what the facade calls ----
  void SeekToClip(const quillet::ArrangerObjectPair* pair);
  void GetQuickTipp(int32_t* x, int32_t* y, std::string& text) const;
  void GetDropPosition(int32_t* x, int32_t* y) const;
  // Drops the dragged archive sample at a point of the arranger window: 0
  // dropped, 1 no track there, 2 a generator's track, 3 a 3D object that may
  // not go there, -1 failure.
  int32_t FollowDrag(int32_t x, int32_t y);
  // The clicked clip's volume = v * v: 0; 1 when there is no such clip.
  int32_t ApplyClickedClipVolume(double v);
  // The names of the selected archive waves one by one, then "" once.
  std::string NextSelectedWave();
  void ClearClipboard();
  void ReleaseProperties(void* object);
  // Keeps nothing: the arranger's selection is never copied elsewhere.
  void AddSelectionToDocClipboard() {}

  // The undo proxy's notifications (act only while the reaction flag is 1).
  void OnDispose(void* parent, const ZVGUID& parentType, void* child);
  void OnReload(void* parent, const ZVGUID& parentType, void* location);
  void OnParamChanged(void* object, const ZVGUID& objectType, const ZVGUID& param);
  void OnPropChanged(void* object, const ZVGUID& objectType, const ZVGUID& slot);

  // 1: the notification handlers act; 0: they ignore what they are told.
  uint8_t GetReactionFlag() const { return m_reactionFlag; }
  void SetReactionFlag(uint8_t flag) { m_reactionFlag = flag; }

  // ---- state the facade's routines read ----
  ControllerFlags& Flags() { return m_flags; }
  bool IsDragging() const { return m_dragging; }
  bool DidDrop() const { return m_dropped; }
  // Grab point from the left and top edge, width, height (window pixels).
  void GetDragRectangle(int32_t& dx, int32_t& dy, int32_t& width, int32_t& height) const;
  const ArchiveClipRecord& DraggedSample() const { return m_dragged; }
  const std::string& ClickedArchiveName() const { return m_clickedArchiveName; }
  const std::string& ExplorerFile() const { return m_explorerFile; }
  const quillet::ArrangerObjectPair& ClickedClip() const { return m_clickedClip; }
  double NumberToShow() const { return m_numberToShow; }
  double PasteOrigin() const { return m_pasteOrigin; }
  const std::vector<quillet::ArrangerObjectPair>& Selection() const { return m_selection; }
  const std::vector<ClipboardEntry>& Clipboard() const { return m_clipboard; }

  // The track (audio track or generator) that owns a track object, or null.
  static CTrack* FindTrackOwner(void* track);
  // The generator that owns a track object, or null.
  static MixGenerator* FindGenerator(void* track);

 private:
  quillet::ILoaderTarget& Doc();
  void* FindLocation(void* parent, void* object);
  void* FindParent(void* object);
  void FillClipPlacement(void* track, void* object, CClip& clip);
  bool ClipboardHolds(void* track, void* object) const;
  void LowerPasteOrigin(double position);
  // Removes and destroys the objects; releaseProperties first empties their
  // property slots (objects on tracks without an owner).
  void DeletePairs(const std::vector<quillet::ArrangerObjectPair>& pairs, bool releaseProperties);
  int32_t DropArchiveObject();
  void SetArrangerParam(const ZVGUID& id, int32_t value);
  const ArchiveClipRecord* FindArchiveClip(const quillet::ArrangerObjectPair* pair) const;
  void MoveRecord(const quillet::ArrangerDropRecord& r);
  void CopyRecord(const quillet::ArrangerDropRecord& r);
  // A strip value of a track (volume, panorama, the sends) written
  // undoably: a change starts a step of its own unless it goes on from the
  // last step, written by the change before to the same value of the same
  // track (the changes of one drag undo together).
  void SetStripParam(void* object, const ZVGUID& param, const quillet::UNIPARAM& value);
  static void Write(int32_t* flag, int32_t value) {
    if (flag) *flag = value;
  }

  quillet::ILoaderTarget* m_document;
  quillet::IModule* m_mainArranger = nullptr;
  std::vector<quillet::ArrangerObjectPair> m_selection;
  std::vector<quillet::ArrangerObjectPair> m_archiveSelection;
  std::vector<ClipboardEntry> m_clipboard;
  double m_pasteOrigin = kNoPasteOrigin;
  uint8_t m_reactionFlag = 1;
  // The last strip change: what it wrote and the undo step it made.
  void* m_stripObject = nullptr;
  ZVGUID m_stripParam{};
  const void* m_stripStep = nullptr;

  bool m_dragging = false;
  bool m_dropped = false;
  int32_t m_dragWidth = 0, m_dragHeight = 0, m_grabX = 0, m_grabY = 0;
  quillet::ArrangerObjectPair m_dragPair;
  ArchiveClipRecord m_dragged;
  quillet::ArrangerDropRequest m_dropRequest;
  int32_t m_dropX = 0, m_dropY = 0;

  ControllerFlags m_flags;
  std::string m_clickedArchiveName;
  std::string m_explorerFile;
  quillet::ArrangerObjectPair m_clickedClip;
  std::vector<std::string> m_selectedWaves;
  int32_t m_waveIndex = -1;
  double m_numberToShow = 0.0;
  int32_t m_quickTipX = 0, m_quickTipY = 0;
  std::string m_quickTipText;
  quillet::ZvHandleArray m_scratch;
};

// Clears the controller's reaction flag for the life of the guard and puts
// the flag it found back on every exit, an exception included. Without a
// controller it does nothing.
class ControllerQuiet {
 public:
  explicit ControllerQuiet(CDocCommandInterpreter* controller) : m_controller(controller) {
    if (m_controller) {
      m_saved = m_controller->GetReactionFlag();
      m_controller->SetReactionFlag(0);
    }
  }
  ~ControllerQuiet() {
    if (m_controller) m_controller->SetReactionFlag(m_saved);
  }
  ControllerQuiet(const ControllerQuiet&) = delete;
  ControllerQuiet& operator=(const ControllerQuiet&) = delete;

 private:
  CDocCommandInterpreter* m_controller;
  uint8_t m_saved = 1;
};

}  // namespace vandrel
