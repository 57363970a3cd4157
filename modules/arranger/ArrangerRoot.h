// The root of the arranger's scene: the toolkit's root made to speak to the
// document. It owns the scene context, keeps the document controller and the
// host's two mouse callbacks, and hands what the scene does to the
// controller under the view's context identifier.
//
// The document arranger lets the user select, drag and delete; the archive
// view selects one clip at a press, writes its picture from the frame buffer
// into the clip picture file and starts an archive drag in the host, and its
// release tells the host where the mouse was let go.
#pragma once

#include <string>
#include <vector>

#include "arranger/view/SceneContext.h"
#include "gltoolkit/nodes/GLRoot.h"
#include "interfaces/ArrangerRecords.h"

namespace plivor {

class CArrangeItem;
class CArrangerView;

class CArrangerRoot : public CGLRoot {
 public:
  explicit CArrangerRoot(CArrangerView* view);
  // An open batch of this root closes first.
  ~CArrangerRoot() override;

  // ---- the mouse, in world units with the key flags
  // The press, then the left-click callback with the hit pair.
  void OnMouseDown(float x, float y, int32_t flags) override;
  // In the archive view the host hears where the mouse was let go.
  void OnMouseUp(float x, float y, int32_t flags) override;
  void OnMouseMove(float x, float y, int32_t flags) override;
  // A press on a selectable node acts as a left press that copies when
  // dragged; then the right-click callback.
  void OnRightMouseDown(float x, float y, int32_t flags) override;
  // The release of the right button: a drop or an archive drop, then the
  // context menu unless a drag had started. Whether a menu ran.
  bool OnRightButtonUp(float x, float y, int32_t flags);

  // ---- toolkit hooks
  void OnSelectionChanged() override;
  void OnDragStarted() override;
  // The drag group learns the minimum clip distance.
  bool OnCreate() override;
  CGLSelectionGroup* NewSelectionGroup() override;
  // The drag group's lists go to the document controller in one call; the
  // clips it inserts meanwhile become the selection.
  void OnDropped() override;
  void OnQuickTip(bool show, const CGLEffectStyle& description) override;
  void OnValueChanged(CGLValue* sender, int32_t identifier, float value) override {}

  CSceneContext& GetContext() { return m_context; }
  const CSceneContext& GetContext() const { return m_context; }
  CArrangerView* GetView() const { return m_view; }

  // ---- links set by the module's parameters
  void SetController(quillet::IDocCommandInterpreter* controller) { m_controller = controller; }
  quillet::IDocCommandInterpreter* GetController() const { return m_controller; }
  void SetLeftClickCallback(quillet::ArrangerMouseCallback callback) { m_leftClick = callback; }
  void SetRightClickCallback(quillet::ArrangerMouseCallback callback) { m_rightClick = callback; }
  // A null text keeps the name.
  void SetClipFileName(const char* name);
  const std::string& GetClipFileName() const { return m_clipFileName; }
  // The view's context identifier.
  void GetContextId(quillet::ZVGUID& out) const;

  // ---- reports to the controller (nothing without one)
  // A file dropped on the window (client pixels, y from the top).
  void DropFile(const std::string& fileName, int32_t x, int32_t y);
  // The window's delete key: through the controller when one is set.
  void DeleteSelection();
  // One parameter of a document object, undoably.
  void SetObjParam(void* object, const quillet::ZVGUID& param, double value);
  void SetObjParam(void* object, const quillet::ZVGUID& param, const quillet::UNIPARAM& value);
  void PreviewObject(CArrangeItem* item);
  void* ContextClick(const quillet::ZVGUID& type, const quillet::ArrangerObjectPair* pair);
  void MoveObject(CArrangeItem* item, double position, double length, double offset);
  void ShowQuickTipp(int32_t x, int32_t y, int32_t value, const std::string& text);
  void HideQuickTipp();
  // The pair of the first selectable node at the point, kept process-wide
  // until the next hit; null when there is none.
  const quillet::ArrangerObjectPair* GetHitPair(float x, float y);
  // The clip under the point written from the frame buffer into the clip
  // picture file and, with a controller, the archive drag begun. False
  // without a clip wholly in view or when the file cannot be written.
  bool GrabClipPicture(float x, float y);
  // Where the clip picture file goes: a relative name below
  // "ArrangerConstants/Runtime/" of the base path.
  std::string ClipFilePath() const;
  // The song to the position (beats).
  void SeekTo(double position);
  // The loop from start to end (beats).
  void SetLoop(double start, double end);
  // A batch of objects the document inserts: collected while on; off makes
  // them the selection.
  void MarkFollowingObjects(bool on);
  // The list the open batch collects into; null while none is open.
  static std::vector<CArrangeItem*>* OpenBatch();
  // The rubber band's selection for the rect (the frame not moved), then
  // reported.
  void SelectInRect(const CGLRect& rect);

 private:
  // The selection under the point in the archive view, its clip grabbed.
  void HandlePress(float x, float y, int32_t flags);

  CArrangerView* m_view;
  CSceneContext m_context;
  quillet::IDocCommandInterpreter* m_controller = nullptr;
  quillet::ArrangerMouseCallback m_leftClick = nullptr;
  quillet::ArrangerMouseCallback m_rightClick = nullptr;
  std::string m_clipFileName = "Clip.raw";
  std::vector<CArrangeItem*> m_pending;
};

}  // namespace plivor
