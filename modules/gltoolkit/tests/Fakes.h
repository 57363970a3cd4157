// Scene nodes for the toolkit's tests: a container of a given kind and a
// selectable item that records what the root asks of it.
#pragma once

#include <string>
#include <vector>

#include "gltoolkit/nodes/GLNode.h"
#include "gltoolkit/nodes/GLText.h"
#include "gltoolkit/nodes/GLViewport.h"
#include "testsupport/ManualClock.h"

namespace plivor::test {

// Takes nodes whose accept mask meets its kind.
class Lane : public CGLNode {
 public:
  explicit Lane(int32_t kind = 1) : m_kind(kind) {}
  int32_t GetTypeFlags() override { return m_kind; }
  void Invalidate(int32_t flags) override {
    m_invalidations.push_back(flags);
    CGLNode::Invalidate(flags);
  }
  int32_t m_kind;
  std::vector<int32_t> m_invalidations;
};

// A selectable item that may be dropped into lanes of kind 1.
class Item : public CGLNode {
 public:
  bool IsBackground() override { return false; }
  bool IsSelectable() override { return m_selectable; }
  void Select() override { m_selected = true; }
  void Deselect() override { m_selected = false; }
  bool IsSelected() override { return m_selected; }
  int32_t GetAcceptMask() override { return 1; }
  CGLNode* NewNode() override {
    auto* copy = new Item;
    copy->m_rect = m_rect;
    copy->m_tip = m_tip;
    return copy;
  }
  bool GetQuickTip(CGLEffectStyle& style) override {
    if (m_tip.empty()) return false;
    style.text = m_tip;
    return true;
  }
  bool m_selectable = true;
  bool m_selected = false;
  std::string m_tip;
};

// Makes a node of type T at the rectangle under parent (appended, owned).
template <class T, class... Args>
T* Place(CGLNode* parent, float x0, float y0, float x1, float y1, Args... args) {
  auto* node = new T(args...);
  if (!node->Create(x0, y0, x1, y1, parent, -1, true)) {
    delete node;
    return nullptr;
  }
  return node;
}

// A viewport of 100 x 100 pixels over the world rectangle (0, 0, 100, 100):
// one world unit a pixel. Counts redraw requests and notifications.
class FakeViewport : public CGLViewport {
 public:
  FakeViewport() {
    SetSize(100, 100);
    SetWorldRect(CGLRect(0, 0, 100, 100));
  }
  void RequestRedraw(bool flag) override { ++m_redraws; }
  void OnMousePressed() override { ++m_presses; }
  void OnMouseReleased() override { ++m_releases; }
  void OnDragEnded() override { ++m_drops; }
  int m_redraws = 0, m_presses = 0, m_releases = 0, m_drops = 0;
};

using testsupport::ManualClock;

}  // namespace plivor::test
