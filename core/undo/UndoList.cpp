/*
 * Keeps recorded undo steps in a list owned by CUndoContext, with m_pCurrent marking the last step
 * applied, or null before the first. RecordStep applies a step, drops any redo tail and appends
 * the step, numbering it with a rising serial. Undo and Redo move m_pCurrent across whole groups.
 * IsChanged compares the current step's serial with the one stored by MarkSaved. The Replace
 * methods run while a step is being applied or reverted, and pass new handles and locations on to
 * the other steps and then to the host.
 */
#include "undo/UndoList.h"

#include <memory>

#include "document/Doc.h"
#include "undo/UndoStep.h"

namespace quillet {

CUndoContext::CUndoContext(CDoc& doc) : m_doc(doc) {}

CUndoContext::~CUndoContext() = default;

ILoaderTarget& CUndoContext::GetTarget() { return m_doc; }

CUndoContext::Node* CUndoContext::NextNode() const {
  return m_pCurrent ? m_pCurrent->GetNext() : m_list.GetHead();
}

void CUndoContext::RemoveFrom(Node* node) {
  while (node) {
    Node* next = node->GetNext();
    // kLostPosition is never given as a serial, so once the saved step is dropped IsChanged keeps
    // answering 1 until MarkSaved or Empty.
    if (node->GetValue() && node->GetValue()->Serial() == m_savedSerial)
      m_savedSerial = kLostPosition;
    m_list.Remove(node);
    node = next;
  }
}

int CUndoContext::RecordStep(std::unique_ptr<CUndoStep> step) {
  // A failed Apply leaves the list as it was, including its redo tail.
  if (!step->Apply(GetTarget())) return 0;
  RemoveFrom(NextNode());
  Node* node = m_list.InsertNew(-1);
  // Serials only rise, so a position reached again by undo or redo compares equal to the one
  // MarkSaved stored.
  step->SetSerial(m_nextSerial++);
  node->GetValue() = std::move(step);
  m_pCurrent = node;
  return 1;
}

void CUndoContext::Undo() {
  while (m_pCurrent) {
    CUndoStep* step = m_pCurrent->GetValue().get();
    // On a failed Revert, m_pCurrent stays on that step so a later Undo retries it.
    if (!step->Revert(GetTarget())) return;
    m_pCurrent = m_pCurrent->GetPrev();
    // With steps A(start) B C(start) D and current D, Undo reverts D then C and stops with B
    // current. With no group start, it goes back past the first step.
    if (step->IsGroupStart()) return;
  }
}

void CUndoContext::Redo() {
  for (Node* node = NextNode(); node;) {
    // m_pCurrent advances only after a successful Apply. From current B in that list, Redo applies
    // C then D and stops at the end of the list or before the next group start.
    if (!node->GetValue()->Apply(GetTarget())) return;
    m_pCurrent = node;
    node = node->GetNext();
    if (node && node->GetValue()->IsGroupStart()) return;
  }
}

int CUndoContext::CanRedo() const { return NextNode() ? 1 : 0; }

void CUndoContext::Empty() {
  m_savedSerial = 0;
  m_pCurrent = nullptr;
  m_list.RemoveAll();
}

void CUndoContext::MarkSaved() {
  m_savedSerial = m_pCurrent && m_pCurrent->GetValue() ? m_pCurrent->GetValue()->Serial() : 0;
}

int CUndoContext::IsChanged() const {
  const uint64_t current =
      m_pCurrent && m_pCurrent->GetValue() ? m_pCurrent->GetValue()->Serial() : 0;
  return current != m_savedSerial ? 1 : 0;
}

void CUndoContext::ReplaceHandleForward(void* oldHandle, void* newHandle) {
  // Runs inside the Apply of the step after the current position: the steps
  // after that one act next on the object.
  Node* redone = NextNode();
  // The step being redone is NextNode, so the search begins after it. It stops at the first later
  // step that answers nonzero.
  for (Node* node = redone ? redone->GetNext() : nullptr; node; node = node->GetNext()) {
    auto* step = dynamic_cast<CDocUndoStep*>(node->GetValue().get());
    if (step && step->ReplaceHandle(oldHandle, newHandle, 0, GetTarget())) break;
  }
  if (m_handleReplacer) m_handleReplacer(oldHandle, newHandle);
}

void CUndoContext::ReplaceHandleBackward(void* oldHandle, void* newHandle) {
  // Runs inside the Revert of the current step: every applied step before it
  // may name the object.
  for (Node* node = m_list.GetHead(); node && node != m_pCurrent; node = node->GetNext()) {
    if (auto* step = dynamic_cast<CDocUndoStep*>(node->GetValue().get()))
      step->ReplaceHandle(oldHandle, newHandle, 0, GetTarget());
  }
  if (m_handleReplacer) m_handleReplacer(oldHandle, newHandle);
}

void CUndoContext::ReplaceLocationForward(void* oldLocation, void* newLocation,
                                          CDocUndoStep* step) {
  Node* at = NextNode();
  // The redo case finds the step at NextNode. Otherwise the list is searched from the head; if the
  // step is not found, no later step is told, only the host.
  if (!at || at->GetValue().get() != step) {
    at = m_list.GetHead();
    for (int i = 0; at && i < m_list.GetCount() && at->GetValue().get() != step; ++i)
      at = at->GetNext();
    if (at && at->GetValue().get() != step) at = nullptr;
  }
  for (Node* node = at ? at->GetNext() : nullptr; node; node = node->GetNext()) {
    auto* later = dynamic_cast<CDocUndoStep*>(node->GetValue().get());
    if (later && later->ReplaceLocation(oldLocation, newLocation, 1, GetTarget())) break;
  }
  if (m_locationReplacer)
    m_locationReplacer(step->GetSourceParent(), step->GetParent(), oldLocation, newLocation);
}

void CUndoContext::ReplaceLocationBackward(void* oldLocation, void* newLocation,
                                           CDocUndoStep* step) {
  // Walks from the step before the current one toward the head with flag 0, stopping at the first
  // step that answers nonzero.
  for (Node* node = m_pCurrent ? m_pCurrent->GetPrev() : nullptr; node; node = node->GetPrev()) {
    auto* earlier = dynamic_cast<CDocUndoStep*>(node->GetValue().get());
    if (earlier && earlier->ReplaceLocation(oldLocation, newLocation, 0, GetTarget())) break;
  }
  if (m_locationReplacer)
    m_locationReplacer(step->GetSourceParent(), step->GetParent(), oldLocation, newLocation);
}

// Each notifier forwards to the host callback, or does nothing when it is unset.
void CUndoContext::NotifyDispose(void* parent, ZVGUID& type, void* child) {
  if (m_dispose) m_dispose(parent, type, child);
}

void CUndoContext::NotifyReload(void* parent, ZVGUID& type, void* location) {
  if (m_reload) m_reload(parent, type, location);
}

void CUndoContext::NotifyParamChanged(void* obj, ZVGUID& type, ZVGUID& param) {
  if (m_paramChanged) m_paramChanged(obj, type, param);
}

void CUndoContext::NotifyPropChanged(void* obj, ZVGUID& type, ZVGUID& slot) {
  if (m_propChanged) m_propChanged(obj, type, slot);
}

}  // namespace quillet
