// The edit controller: every change to the wave document. Edits that only
// rearrange audio (cut, paste, trim, silence) move segments; edits that
// change sample values (normalize, fades) render the range into a new
// temporary WAV file of the sample registry and put that file's wave in its
// place. Source waves are never written. Undo keeps snapshots of the
// document, which share the source waves.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "waveeditor/document/WaveDocument.h"

namespace waveeditor {

class CPeakBuilder;
class CSampleRegistry;

// Told after every change of the undo history's stacks.
class IDataChangedListener {
 public:
  virtual ~IDataChangedListener() = default;
  virtual void DataChanged() = 0;
};

class CUndoHistory {
 public:
  void SetDepth(int32_t depth) { m_depth = depth; }
  int32_t GetDepth() const { return m_depth; }
  void SetListener(IDataChangedListener* listener) { m_listener = listener; }

  void Push(const CWaveDocument& document);
  bool Undo(CWaveDocument& document);
  bool Redo(CWaveDocument& document);
  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  int32_t UndoCount() const { return static_cast<int32_t>(m_undo.size()); }
  int32_t RedoCount() const { return static_cast<int32_t>(m_redo.size()); }
  // Both stacks and the pending snapshot; nobody is told.
  void Clear();
  void KeepPending(const CWaveDocument& document) { m_pending.CopyFrom(document); }
  void CommitPending();

 private:
  using Stack = std::deque<std::unique_ptr<CWaveDocument>>;
  static bool Step(CWaveDocument& document, Stack& from, Stack& to);
  void Told() {
    if (m_listener) m_listener->DataChanged();
  }

  int32_t m_depth = 10;
  Stack m_undo, m_redo;
  CWaveDocument m_pending;
  IDataChangedListener* m_listener = nullptr;
};

class CEditController {
 public:
  // The largest document an edit may leave.
  static constexpr int64_t kMaxFrames = INT32_MAX;
  static constexpr int32_t kRenderBlock = 1024;

  CEditController(CSampleRegistry& registry, CWaveDocument& document, CPeakBuilder& peaks)
      : m_document(&document), m_registry(&registry), m_peaks(&peaks) {}

  // Makes the silence waves.
  void Init();
  void SetListener(IDataChangedListener* listener) { m_undo.SetListener(listener); }
  CUndoHistory& Undo() { return m_undo; }
  const CWaveDocument& Clipboard() const { return m_clipboard; }

  bool RangeValid(int32_t start, int32_t end) const;
  bool CaretValid(int32_t start, int32_t end) const;

  void Copy(int32_t start, int32_t end);
  bool Cut(int32_t start, int32_t end, bool recordUndo);
  bool CutToClipboard(int32_t start, int32_t end, bool recordUndo);
  bool Paste(int32_t start, int32_t end);
  bool Place(CWaveDocument& other, int32_t start, int32_t end);
  bool Trim(int32_t start, int32_t end);
  bool SetSilence(int32_t start, int32_t end);
  bool InsertSilence(int32_t start, int32_t end);
  bool Normalize(int32_t start, int32_t end, float factor);
  bool FadeIn(int32_t start, int32_t end);
  bool FadeOut(int32_t start, int32_t end);
  bool ReplaceWithFile(const std::string& path, int32_t start, int32_t end);
  // The range as a WAV (or bare samples) at path. A rendered file carries
  // the document's rate. replace: the path is replaced only once the whole
  // file is written (a save); otherwise it is written in place (a temporary
  // wave of the registry).
  bool Render(int32_t start, int32_t end, const std::string& path, bool forceStereo,
              bool withHeader, float gain, bool replace = true);
  bool RenderCurve(int32_t start, int32_t end, const std::string& path, bool forceStereo,
                   bool withHeader, const std::function<double(double)>& curve,
                   bool replace = true);
  bool Save(const std::string& path, bool forceStereo, bool withHeader);
  bool Load(const std::string& path);
  void ClearWithUndo();
  void ClearClipboard() { m_clipboard.Clear(); }
  void ClearUndo() { m_undo.Clear(); }
  bool UndoStep() { return m_undo.Undo(*m_document); }
  bool RedoStep() { return m_undo.Redo(*m_document); }
  void MakeSilenceWaves();
  bool BuildSilence(int32_t n, CWaveDocument& into);
  void SetTemporaryNames(const std::string& folder, const std::string& prefix,
                         const std::string& extension);
  const std::string& GetFileName() const { return m_fileName; }

 private:
  bool RenderAny(int32_t start, int32_t end, const std::string& path, bool forceStereo,
                 bool withHeader, float gain, const std::function<double(double)>* curve,
                 bool replace);
  // Renders into a fresh temporary wave and puts it in place of the range;
  // the file goes again when anything fails.
  bool ProcessInto(int32_t start, int32_t end, const std::string& name, float gain,
                   const std::function<double(double)>* curve);

  CWaveDocument* m_document;
  CWaveDocument m_clipboard;
  CSampleRegistry* m_registry;
  CPeakBuilder* m_peaks;
  CUndoHistory m_undo;
  std::string m_fileName;
};

}  // namespace waveeditor
