// The windows a context menu opens: the skinned popup menu (drawn in the
// skin's context colours and font), the plain popup menu (drawn in the
// system's colours at the mouse) and the list window. Each lives for one
// showing: it is filled with ten display texts and keys, shown, and turns
// what the user picked into a key.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Text.h"
#include "gfx/Types.h"

namespace platform::gfx {
class Surface;
}  // namespace platform::gfx
namespace platform::win {
class Window;
struct Message;
}  // namespace platform::win

namespace korvan {

class RQInterface;

using ContextTexts = std::array<std::string, 10>;

// A borderless top-level window of rows of text, one highlighted under the
// mouse. A row is picked by a press and a release on it, or by Return on the
// highlighted row; Escape, or a press outside the window while it holds the
// mouse, closes it without a pick.
class ContextPopupWindow {
 public:
  struct Look {
    platform::gfx::Font font;
    platform::gfx::Colour back = 0xFFFFFF;
    platform::gfx::Colour fore = 0;
    platform::gfx::Colour highlightBack = 0;
    platform::gfx::Colour highlightFore = 0xFFFFFF;
    int32_t rowPad = 0;       // pixels added to each row's measured height
    int32_t extraWidth = 0;   // pixels added to the widest row
    int32_t extraHeight = 0;  // pixels added to the rows' summed height
    bool frame = false;       // a one-pixel frame in the fore colour
  };
  ContextPopupWindow(std::vector<std::string> rows, const Look& look);
  ~ContextPopupWindow();
  ContextPopupWindow(const ContextPopupWindow&) = delete;
  ContextPopupWindow& operator=(const ContextPopupWindow&) = delete;

  // Called once when the window closes: the picked row, -1 for none.
  std::function<void(int32_t row)> onClose;
  // Keys other than the menu's own (Escape, Return, Up, Down); with it set,
  // every key goes there instead.
  std::function<void(int16_t keyCode, int16_t shift)> onKey;
  // Closes without a pick when the window loses the keyboard focus.
  bool closeOnFocusLoss = false;

  // Shows the window with its top-left corner at screen point (x, y), on top
  // and with the focus; holdMouse routes every mouse message to it.
  void Open(int32_t x, int32_t y, bool holdMouse);
  // Hides the window; the first call reports the row.
  void Close(int32_t row);
  bool IsOpen() const { return m_open; }
  int32_t Handle() const;
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  // The row at a height in the window; -1 outside the rows.
  int32_t RowAt(float y) const;
  int32_t RowTop(int32_t row) const;
  int32_t Highlighted() const { return m_highlight; }
  // What the window shows.
  platform::gfx::Surface& Surface() { return *m_surface; }

  // The window's events while it is open.
  void Form_MouseMove(int16_t button, int16_t shift, float x, float y);
  void Form_MouseDown(int16_t button, int16_t shift, float x, float y);
  void Form_MouseUp(int16_t button, int16_t shift, float x, float y);
  void Form_KeyDown(int16_t keyCode, int16_t shift);
  void Form_LostFocus();

 private:
  int32_t Procedure(platform::win::Message& message);
  bool Inside(float x, float y) const;
  void Highlight(int32_t row);
  void Paint();

  std::vector<std::string> m_rows;
  std::vector<int32_t> m_tops;  // the top of each row, and the end
  Look m_look;
  int32_t m_width = 1, m_height = 1;
  int32_t m_highlight = -1;
  int32_t m_armed = -1;  // the row a press began on
  bool m_open = false;
  bool m_holdMouse = false;
  std::unique_ptr<platform::gfx::Surface> m_surface;
  std::unique_ptr<platform::win::Window> m_window;
};

// What a list window reports to: the menu that opened it.
class ContextListParent {
 public:
  virtual ~ContextListParent() = default;
  virtual void StopContextList(int32_t listIndex) = 0;
};

// One form of a context menu, in the order the menu uses it: CreateElement,
// MakeMenue, ShowmenU, GetMenuS, UnloadAll.
class ContextMenuForm {
 public:
  virtual ~ContextMenuForm() = default;
  virtual void SetParentobject(ContextListParent* parent) {}
  // Keeps the ten texts and keys of slots 1 to 10.
  virtual int32_t CreateElement(const std::string& skinpath, const ContextTexts& texts,
                                const ContextTexts& keys) = 0;
  // Builds the rows; settings gives the look where the form takes one.
  virtual int32_t MakeMenue(RQInterface* settings) = 0;
  // The pick number (popup menus, after they closed) or 0 (list window,
  // which answers later).
  virtual int32_t ShowmenU(int32_t x, int32_t y) = 0;
  virtual std::string GetMenuS(int32_t pick) = 0;
  // Kept; the menus never run the callback.
  virtual void SetModalTimerCallBackObject(const std::any& object, int32_t intervalMs) {
    m_callbackObject = object;
    m_callbackInterval = intervalMs;
    m_callbackFlag = true;
  }
  virtual int32_t UnloadAll() = 0;
  // The window while the form shows one; nullptr otherwise.
  virtual ContextPopupWindow* Popup() = 0;

 protected:
  std::any m_callbackObject;
  int32_t m_callbackInterval = 0;
  bool m_callbackFlag = false;
};

// Lets window messages run while a popup menu waits for its pick.
using ModalPump = std::function<void()>;
// The pump of the running program: one pass over the waiting messages, a
// short sleep when there were none.
ModalPump DefaultModalPump();

// The two popup menus: item 0 for slot 1 (always), items for the other
// slots with a text. Picks: slot 1 gives 1, slot n > 1 gives n + 1; nothing
// gives 0 (skinned) or -1 (plain).
class ContextPopupMenu : public ContextMenuForm {
 public:
  ContextPopupMenu(bool skinned, ModalPump pump);
  ~ContextPopupMenu() override;
  int32_t CreateElement(const std::string& skinpath, const ContextTexts& texts,
                        const ContextTexts& keys) override;
  int32_t MakeMenue(RQInterface* settings) override;
  // The skinned menu opens at (x, y), the plain one at the mouse.
  int32_t ShowmenU(int32_t x, int32_t y) override;
  std::string GetMenuS(int32_t pick) override;
  int32_t UnloadAll() override;
  ContextPopupWindow* Popup() override { return m_popup.get(); }
  // The item captions MakeMenue built, in item order.
  const std::vector<std::string>& Captions() const { return m_captions; }
  const std::string& SkinPath() const { return m_skinPath; }

 private:
  bool m_skinned;
  ModalPump m_pump;
  std::string m_skinPath;
  ContextTexts m_texts, m_keys;
  std::vector<std::string> m_captions;
  std::vector<int32_t> m_itemSlots;  // the slot (1 to 10) of each item
  ContextPopupWindow::Look m_look;
  std::unique_ptr<ContextPopupWindow> m_popup;
};

// The list window: the slots with a text, each between two spaces either
// side; not modal, it reports its pick to its parent when a row is clicked or
// it loses the focus.
class RQContextListForm : public ContextMenuForm {
 public:
  RQContextListForm();
  ~RQContextListForm() override;
  void SetParentobject(ContextListParent* parent) override { m_parent = parent; }
  int32_t CreateElement(const std::string& skinpath, const ContextTexts& texts,
                        const ContextTexts& keys) override;
  int32_t MakeMenue(RQInterface* settings) override;
  int32_t ShowmenU(int32_t x, int32_t y) override;
  // The key of the slot shown at a list position; "" for -1 or no row.
  std::string GetMenuS(int32_t position) override;
  int32_t UnloadAll() override;
  ContextPopupWindow* Popup() override { return m_popup.get(); }
  const std::vector<std::string>& Rows() const { return m_rows; }

 private:
  ContextListParent* m_parent = nullptr;
  RQInterface* m_settings = nullptr;
  ContextTexts m_texts, m_keys;
  std::vector<std::string> m_rows;
  std::vector<int32_t> m_rowSlots;
  ContextPopupWindow::Look m_look;
  std::unique_ptr<ContextPopupWindow> m_popup;
};

enum class ContextFormKind { Skinned, Plain, List };
using ContextFormMaker = std::function<std::unique_ptr<ContextMenuForm>(ContextFormKind)>;
// The forms of the running program.
ContextFormMaker DefaultContextFormMaker();

}  // namespace korvan
