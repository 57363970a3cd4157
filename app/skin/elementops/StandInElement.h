// The element made for every keyword whose own class is not built yet. It is
// a common element that remembers which arguments (by letter) its creation
// got and does the little every element does: it paints the picture of its
// state, registers its shortcuts, keeps its own entry in the open-list
// collection and links to a list scroller. It takes no press.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/elementbridge/RQCommon.h"
#include "skin/elementops/ElementFactory.h"
#include "skin/elementops/ElementFamilies.h"

namespace korvan {

class RQBitmap;

class StandInElement : public RQCommon {
 public:
  StandInElement();
  ~StandInElement() override;

  // Keeps what the letters hand over (every other argument stays empty).
  void CreateElement(const std::string& letters, const ElementArguments& arguments);

  // The letters of the creation; empty while it was never created.
  const std::string& Letters() const { return m_letters; }
  bool Created() const { return m_created; }
  platform::gfx::Surface* Canvas() const { return m_canvas; }
  RQElement* ListScroller() const { return m_listScroller; }
  KeyedList<int32_t>* FadeColl() const { return m_fadeColl; }
  RQInterface* Bridge() const { return m_bridge; }
  int32_t PaintCount() const { return m_paints; }

  void SetLeinwand(platform::gfx::Surface* F) override;
  void SetInterface(RQInterface* interfaceobject) override { m_bridge = interfaceobject; }
  void SetSpecialFadeColl(KeyedList<int32_t>* coll) override { m_fadeColl = coll; }
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  // The picture of the current state, when the element has one and a canvas.
  void Paint() override;
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  // Hidden: the invisible state's picture (the background where it has one);
  // shown again: passive.
  void SetElementVisible(bool visiblestate) override;
  // True while the point lies inside the rectangle.
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  // "CloseList" takes the element out of the open-list collection it was
  // given; anything else goes to the common element.
  std::any UniversalObjectBefehl(const std::string& FunctionName,
                                 const EventArgs& values = {}) override;
  std::string GetListScrollerName() override { return GetSpecialValue("ListScroller"); }
  void SetListScroller(RQElement* scroller) override { m_listScroller = scroller; }
  void UnloadAll() override;

 private:
  std::string m_letters;
  bool m_created = false;
  RQInterface* m_bridge = nullptr;
  platform::gfx::Surface* m_canvas = nullptr;
  KeyedList<int32_t>* m_fadeColl = nullptr;
  KeyedList<int32_t>* m_openListColl = nullptr;
  RQElement* m_listScroller = nullptr;
  // The pictures of the states passive, passive rollover, active, active
  // rollover and invisible; empty where the description names none.
  std::array<std::unique_ptr<RQBitmap>, 5> m_pictures;
  int32_t m_paints = 0;
};

}  // namespace korvan
