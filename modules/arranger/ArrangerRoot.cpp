#include "arranger/ArrangerRoot.h"

#include "arranger/ArrangerView.h"

namespace plivor {

CArrangerRoot::CArrangerRoot(CArrangerView* view) : m_view(view) { CreateSelectionNodes(); }

CArrangerRoot::~CArrangerRoot() = default;

void CArrangerRoot::SetClipFileName(const char* name) {
  if (name) m_clipFileName = name;
}

void CArrangerRoot::GetContextId(quillet::ZVGUID& out) const { out = m_view->GetContextId(); }

void CArrangerRoot::DropFile(const std::string& fileName, int32_t x, int32_t y) {
  m_view->Record("DropFile " + fileName + " " + std::to_string(x) + " " + std::to_string(y));
  if (m_controller) m_controller->SetExplorerFile(m_view->GetContextId(), fileName.c_str(), x, y);
}

void CArrangerRoot::DeleteSelection() {
  m_view->Record("DeleteSelection");
  if (m_controller) m_controller->DeleteObjects(m_view->GetContextId());
}

void CArrangerRoot::SetObjParam(void* object, const quillet::ZVGUID& param, double value) {
  quillet::UNIPARAM v;
  v.dValue = value;
  if (m_controller) m_controller->SetObjParam(m_view->GetContextId(), object, &param, &v);
}

void CArrangerRoot::SeekTo(double position) {
  if (m_controller) m_controller->SeekTo(position, 0);
}

void CArrangerRoot::SetLoop(double start, double end) {
  if (m_controller) m_controller->SetLoop(start, end);
}

void CArrangerRoot::MarkFollowingObjects(bool on) {
  m_view->Record(std::string("MarkFollowingObjects ") + (on ? "1" : "0"));
}

void CArrangerRoot::SelectInRect(const CGLRect& rect) {
  UpdateRubberBand(rect, false);
  OnSelectionChanged();
}

}  // namespace plivor
