// The root of the arranger's scene: the toolkit's root made to speak to the
// document. It owns the scene context, keeps the document controller and the
// host's two mouse callbacks, and hands what the scene does to the
// controller under the view's context identifier.
//
// This root carries the links, the clip picture file name, dropped files and
// the delete key; the scene's own mouse handling comes with the display
// objects.
#pragma once

#include <string>

#include "arranger/SceneContext.h"
#include "gltoolkit/GLRoot.h"
#include "interfaces/ArrangerRecords.h"

namespace plivor {

class CArrangerView;

class CArrangerRoot : public CGLRoot {
 public:
  explicit CArrangerRoot(CArrangerView* view);
  ~CArrangerRoot() override;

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
  // The song to the position (beats).
  void SeekTo(double position);
  // The loop from start to end (beats).
  void SetLoop(double start, double end);
  // A batch of objects the document inserts: collected while on; off makes
  // them the selection.
  void MarkFollowingObjects(bool on);
  // The rubber band's selection for the rect (the frame not moved), then
  // reported.
  void SelectInRect(const CGLRect& rect);

 private:
  CArrangerView* m_view;
  CSceneContext m_context;
  quillet::IDocCommandInterpreter* m_controller = nullptr;
  quillet::ArrangerMouseCallback m_leftClick = nullptr;
  quillet::ArrangerMouseCallback m_rightClick = nullptr;
  std::string m_clipFileName = "Clip.raw";
};

}  // namespace plivor
