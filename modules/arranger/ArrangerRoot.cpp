/*
 * Connects the toolkit's scene root to the document controller and the host's mouse callbacks,
 * always under the view's context identifier. Mouse events first pass through CGLRoot. The
 * document arranger stops there, while the archive view goes on to pick a single clip, grab its
 * picture and start an archive drag. Drops run inside a batch: MarkFollowingObjects(true) points
 * the shared g_openBatch at m_pending, the controller inserts objects that collect there, and
 * MarkFollowingObjects(false) turns them into the selection. Every report to the controller is
 * skipped when no controller is set.
 */
#include "arranger/ArrangerRoot.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <string_view>

#include "arranger/ArrangerResources.h"
#include "arranger/items/ArrangeItem.h"
#include "arranger/items/DragGroup.h"
#include "arranger/view/ArrangerView.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/ScreenGrab.h"
#include "gltoolkit/resources/FileStream.h"

namespace plivor {

namespace {

// Shared by both arranger instances, which run on one thread.
std::vector<CArrangeItem*>* g_openBatch = nullptr;
// GetHitPair hands out its address, so the pair stays valid only until the next hit from either
// root.
quillet::ArrangerObjectPair g_hitPair{};

CArrangeItem* AsItem(CGLNode* node) { return dynamic_cast<CArrangeItem*>(node); }

}  // namespace

CArrangerRoot::CArrangerRoot(CArrangerView* view) : m_view(view) { CreateSelectionNodes(); }

CArrangerRoot::~CArrangerRoot() {
  // Only a batch this root opened is closed, so a batch held by the other instance stays open.
  if (g_openBatch == &m_pending) g_openBatch = nullptr;
}

std::vector<CArrangeItem*>* CArrangerRoot::OpenBatch() { return g_openBatch; }

void CArrangerRoot::SetClipFileName(const char* name) {
  if (name) m_clipFileName = name;
}

void CArrangerRoot::GetContextId(quillet::ZVGUID& out) const { out = m_view->GetContextId(); }

// ---------------------------------------------------------------- mouse

void CArrangerRoot::HandlePress(float x, float y, int32_t flags) {
  // The toolkit's press handling runs first. The archive-only steps below work on the selection it
  // produced.
  CGLRoot::OnMouseDown(x, y, flags);
  if (m_context.IsDocumentArranger()) return;
  CGLSelectionGroup* group = GetGroup();
  // With two or more clips selected, a zero-size rubber band at the press point makes the
  // selection again, and that selection is then reported.
  if (group && group->m_children.size() >= 2) {
    UpdateRubberBand(CGLRect(x, y, x, y), true);
    OnSelectionChanged();
  }
  // Nothing is ever dragged inside the archive view.
  SetDragPending(false);
  // Only a single selected clip gets grabbed, after the drag flag was cleared above.
  if (group && group->m_children.size() == 1) GrabClipPicture(x, y);
}

const quillet::ArrangerObjectPair* CArrangerRoot::GetHitPair(float x, float y) {
  NodeList found;
  CollectSelectableInRect(CGLRect(x, y, x, y), found);
  // Only the first node found counts. A node that is not an arrange item gives no pair.
  CArrangeItem* item = found.empty() ? nullptr : AsItem(found.front());
  if (!item) return nullptr;
  g_hitPair = item->GetDocPair();
  return &g_hitPair;
}

void CArrangerRoot::OnMouseDown(float x, float y, int32_t flags) {
  HandlePress(x, y, flags);
  // The callback runs on every press, with null when nothing selectable lies under the point.
  if (m_leftClick) m_leftClick(GetHitPair(x, y));
}

void CArrangerRoot::OnMouseUp(float x, float y, int32_t flags) {
  CGLRoot::OnMouseUp(x, y, flags);
  if (m_context.IsDocumentArranger()) return;
  const Int2 cursor = GetScreenCursorPos();
  // The drop point is the screen cursor, not the world coordinates passed in.
  if (m_controller) m_controller->ArchiveDrop(cursor[0], cursor[1]);
}

void CArrangerRoot::OnMouseMove(float x, float y, int32_t flags) {
  CGLRoot::OnMouseMove(x, y, flags);
  // While a drag waits or runs, the controller is shown the left edge of the dragged rect.
  if (IsDragPending() && m_controller && GetGroup())
    m_controller->SetNumberToShow(m_view->GetContextId(), GetGroup()->GetDragRect().x0);
}

void CArrangerRoot::OnRightMouseDown(float x, float y, int32_t flags) {
  CGLNode* node = HitTestEnabled(x, y);
  // The Copy flag makes a right drag copy the clips instead of moving them. A press on empty space
  // selects nothing but still fires the callback.
  if (node && node->IsSelectable()) HandlePress(x, y, flags | MouseFlag::Copy);
  if (m_rightClick) m_rightClick(GetHitPair(x, y));
}

bool CArrangerRoot::OnRightButtonUp(float x, float y, int32_t flags) {
  // The menu is suppressed only when a drag is pending and no longer waiting, that is, when a drag
  // really moved.
  const bool menu = !(IsDragPending() && !IsDragWaiting());
  // The release is handled as a left release first, so a drag or an archive drop completes before
  // the menu decision takes effect.
  OnMouseUp(x, y, flags);
  if (!menu) return false;
  return CGLRootBase::OnRightMouseUp(x, y, flags, true);
}

// ---------------------------------------------------------------- selection and drags

void CArrangerRoot::OnSelectionChanged() {
  if (!m_controller) return;
  const quillet::ZVGUID& context = m_view->GetContextId();
  // The controller's selection is rebuilt from scratch. Nodes that are not arrange items are
  // skipped.
  m_controller->ClearSelection(context);
  CGLSelectionGroup* group = GetGroup();
  if (!group) return;
  for (CGLNode* node = group->First(); node; node = group->Next()) {
    CArrangeItem* item = AsItem(node);
    if (!item) continue;
    // The second member of the pair is the parent's document object, or null when the parent is
    // not an arrange item, such as a clip lying directly in the root.
    const quillet::ArrangerObjectPair pair{
        item->GetDocObject(),
        AsItem(item->GetParent()) ? AsItem(item->GetParent())->GetDocObject() : nullptr};
    m_controller->AddToSelection(context, &pair);
  }
}

bool CArrangerRoot::OnCreate() {
  // The cast fails when NewSelectionGroup returned null or another group type, and the minimum
  // distance then stays as it was.
  if (auto* group = dynamic_cast<CArrangerDragGroup*>(GetGroup()))
    if (m_context.m_resources) group->m_minDistance = m_context.m_resources->m_clipMinDistance;
  return CGLRoot::OnCreate();
}

CGLSelectionGroup* CArrangerRoot::NewSelectionGroup() {
  // Gives null when allocation fails, and the callers above check for that.
  return new (std::nothrow) CArrangerDragGroup();
}

void CArrangerRoot::OnDropped() {
  auto* group = dynamic_cast<CArrangerDragGroup*>(GetGroup());
  if (!m_controller || !group) return;
  // The batch opens before the controller call, so the clips the controller inserts while moving
  // and copying are collected into m_pending. Closing it afterwards makes them the new selection.
  MarkFollowingObjects(true);
  const quillet::ZVGUID& context = m_view->GetContextId();
  m_controller->ShowNumber(context, 0);
  m_controller->MoveAndCopyObjects(&group->GetMoved(), &group->GetCopied());
  m_view->GetViewport().RequestRedraw(true);
  MarkFollowingObjects(false);
}

void CArrangerRoot::OnDragStarted() {
  if (m_controller && m_context.IsDocumentArranger())
    m_controller->ShowNumber(m_view->GetContextId(), 1);
}

void CArrangerRoot::MarkFollowingObjects(bool on) {
  // Recorded first, so the record also shows batches opened while no group exists.
  m_view->Record(std::string("MarkFollowingObjects ") + (on ? "1" : "0"));
  CGLSelectionGroup* group = GetGroup();
  if (on) {
    if (group) group->TellDeselected();
    m_pending.clear();
    g_openBatch = &m_pending;
    return;
  }
  if (group) {
    // Replaces the group's children with the collected items. An empty batch therefore leaves
    // nothing selected.
    group->m_children.assign(m_pending.begin(), m_pending.end());
    group->TellSelected();
  }
  OnSelectionChanged();
  if (g_openBatch == &m_pending) g_openBatch = nullptr;
  m_pending.clear();
}

void CArrangerRoot::SelectInRect(const CGLRect& rect) {
  UpdateRubberBand(rect, false);
  OnSelectionChanged();
}

// ---------------------------------------------------------------- the clip picture

std::string CArrangerRoot::ClipFilePath() const {
  namespace fs = std::filesystem;
  // An absolute name is used unchanged.
  if (fs::path(m_clipFileName).is_absolute()) return m_clipFileName;
  // The main program names the file as a Windows path below the base folder
  // ("ArrangerConstants\Runtime\clip.raw"); a bare name lies in that runtime
  // folder too.
  std::string name = m_clipFileName;
  std::replace(name.begin(), name.end(), '\\', '/');
  constexpr std::string_view kRuntime = "arrangerconstants/runtime/";
  // The prefix check ignores case and needs at least one character after "runtime/". For example,
  // "ArrangerConstants\Runtime\clip.raw" becomes "ArrangerConstants/Runtime/clip.raw" and is kept
  // as it is, while "Clip.raw" becomes "ArrangerConstants/Runtime/Clip.raw".
  const bool inRuntime =
      name.size() > kRuntime.size() &&
      std::equal(kRuntime.begin(), kRuntime.end(), name.begin(),
                 [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  return MakePath(inRuntime ? name : "ArrangerConstants/Runtime/" + name);
}

bool CArrangerRoot::GrabClipPicture(float x, float y) {
  CArrangeItem* item = AsItem(HitTestEnabled(x, y));
  CGLRect body;
  if (!item || !item->GetBodyRect(body)) return false;
  const CGLRect& v = m_visibleRect;
  const CGLRect clipped(std::max(body.x0, v.x0), std::max(body.y0, v.y0), std::min(body.x1, v.x1),
                        std::min(body.y1, v.y1));
  // The clip must lie wholly inside the visible rect. If any edge was cut, nothing is written.
  if (clipped.x0 != body.x0 || clipped.y0 != body.y0 || clipped.x1 != body.x1 ||
      clipped.y1 != body.y1)
    return false;
  // A relative name may not leave the runtime folder.
  if (!std::filesystem::path(m_clipFileName).is_absolute() && !IsNameInsideBase(m_clipFileName))
    return false;
  // The frame is drawn into the back buffer before it is read: after a swap
  // the back buffer holds nothing defined.
  m_view->RenderFrame();
  // The corners come back in window pixels with y pointing up, so top is greater than bottom. For
  // example, lt (100, 300) and rd (260, 240) give a 160 by 60 grab starting at (100, 240).
  const Int2 lt = GLProjectToWindow(body.x0, body.y0, 0);
  const Int2 rd = GLProjectToWindow(body.x1, body.y1, 0);
  const Int2 press = GLProjectToWindow(x, y, 0);
  const int32_t left = lt[0], top = lt[1], right = rd[0], bottom = rd[1];
  CScreenGrab grab;
  grab.Reset();
  grab.SetRowAlignment(1);
  grab.m_swap = true;
  // A rect the grab refuses ends the method before any file or folder is touched.
  if (!grab.SetRect(left, bottom, right - left, top - bottom)) return false;
  const std::string path = ClipFilePath();
  std::error_code error;
  // A failure to create the folder is ignored here, and SaveToFile then reports whether writing
  // worked.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  // The save runs with the base path pushed and popped around it, so the base path is restored
  // before returning.
  PushBasePath();
  const bool ok = grab.SaveToFile(path, false);
  PopBasePath();
  if (!ok) return false;
  if (m_controller) {
    quillet::ArchiveDragRecord record;
    record.fileName = m_clipFileName;
    record.width = right - left;
    record.height = top - bottom;
    record.grabX = press[0] - left;
    // The grab offset is measured from the picture's top-left corner, so y is flipped against the
    // upward window y.
    record.grabY = top - press[1];
    record.pair = item->GetDocPair();
    m_controller->BeginArchiveDrag(&record);
  }
  return true;
}

// ---------------------------------------------------------------- reports

void CArrangerRoot::OnQuickTip(bool show, const CGLEffectStyle& description) {
  if (!show) {
    HideQuickTipp();
    return;
  }
  const Int2 cursor = GetScreenCursorPos();
  // The tip shows at the screen cursor, with the style's carried integer as its value.
  ShowQuickTipp(cursor[0], cursor[1], description.carriedInt, description.text);
}

void CArrangerRoot::DropFile(const std::string& fileName, int32_t x, int32_t y) {
  m_view->Record("DropFile " + fileName + " " + std::to_string(x) + " " + std::to_string(y));
  if (m_controller) m_controller->SetExplorerFile(m_view->GetContextId(), fileName.c_str(), x, y);
}

void CArrangerRoot::DeleteSelection() {
  m_view->Record("DeleteSelection");
  if (!m_controller) {
    // With no controller, the group deletes its own nodes and nothing reaches a document.
    if (GetGroup()) GetGroup()->DeleteSelection();
    return;
  }
  // The hover goes first. After the controller deletes the objects, the group and the pressed
  // state are emptied so that no node still points at deleted items.
  SetHoverNode(nullptr, 0, 0);
  m_controller->DeleteObjects(m_view->GetContextId());
  if (GetGroup()) GetGroup()->ClearAll();
  ClearPressed();
}

void CArrangerRoot::SetObjParam(void* object, const quillet::ZVGUID& param, double value) {
  // The double is converted to a UNIPARAM and goes through the overload below.
  SetObjParam(object, param, quillet::UNIPARAM::FromDouble(value));
}

void CArrangerRoot::SetObjParam(void* object, const quillet::ZVGUID& param,
                                const quillet::UNIPARAM& value) {
  if (m_controller) m_controller->SetObjParam(m_view->GetContextId(), object, &param, &value);
}

void CArrangerRoot::PreviewObject(CArrangeItem* item) {
  if (!m_controller || !item) return;
  const quillet::ArrangerObjectPair pair = item->GetDocPair();
  m_controller->PreviewObject(m_view->GetContextId(), &pair);
}

void* CArrangerRoot::ContextClick(const quillet::ZVGUID& type,
                                  const quillet::ArrangerObjectPair* pair) {
  if (!m_controller) return nullptr;
  return m_controller->ContextClick(m_view->GetContextId(), &type, pair);
}

void CArrangerRoot::MoveObject(CArrangeItem* item, double position, double length, double offset) {
  if (!m_controller || !item) return;
  const quillet::ArrangerObjectPair pair = item->GetDocPair();
  m_controller->MoveObject(m_view->GetContextId(), &pair, position, length, offset);
}

void CArrangerRoot::ShowQuickTipp(int32_t x, int32_t y, int32_t value, const std::string& text) {
  if (m_controller) m_controller->ShowQuickTipp(m_view->GetContextId(), x, y, value, text.c_str());
}

void CArrangerRoot::HideQuickTipp() {
  if (m_controller) m_controller->HideQuickTipp();
}

void CArrangerRoot::SeekTo(double position) {
  if (m_controller) m_controller->SeekTo(position, 0);
}

void CArrangerRoot::SetLoop(double start, double end) {
  if (m_controller) m_controller->SetLoop(start, end);
}

}  // namespace plivor
