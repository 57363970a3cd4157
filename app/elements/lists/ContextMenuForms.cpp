/*
 * Shows context menus as a popup window of text rows and reports which row was picked.
 * ContextPopupWindow measures and paints the rows, tracks the highlighted and pressed row from
 * mouse and keys, and calls onClose at most once per opening. ContextPopupMenu builds captions
 * from numbered text slots and pumps messages until that callback fires, then turns the row into a
 * pick number. RQContextListForm opens the same window without waiting and hands the row to its
 * parent, and DefaultContextFormMaker chooses between them by kind.
 */
#include "elements/lists/ContextMenuForms.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>
#include <utility>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/windows/FormMessages.h"
#include "gfx/Surface.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"

namespace korvan {

namespace gfx = platform::gfx;
namespace win = platform::win;

namespace {

// The same flags are used to measure and to draw, so the measured row sizes fit the painted text.
constexpr uint32_t kRowFlags = gfx::TextFlag::SingleLine | gfx::TextFlag::NoPrefix;

// A "&H" colour text (its digits the colour's blue, green, red bytes); the
// fallback for any other text.
gfx::Colour ColourText(const std::string& text, gfx::Colour fallback) {
  // At least one digit must follow the prefix, and every remaining character must be hex. "&H8000"
  // parses to 0x008000, while "&H12G" or "#8000" give the fallback; bits above the low 24 are
  // dropped.
  if (text.size() < 3 || text[0] != '&' || (text[1] != 'H' && text[1] != 'h')) return fallback;
  uint32_t value = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data() + 2, last, value, 16);
  if (error != std::errc() || end != last) return fallback;
  return value & 0xFFFFFF;
}

// The skin's context font and colours; the highlighted row swaps the colours.
ContextPopupWindow::Look SettingsLook(const RQInterface* settings, bool preferDefaultFont) {
  ContextPopupWindow::Look look;
  // Without settings, the Look's defaults are kept.
  if (settings == nullptr) return look;
  look.font.face = preferDefaultFont && !settings->DefaultFont.empty() ? settings->DefaultFont
                                                                       : settings->contextFontName;
  // The size is in points; the screen has 96 pixels per inch.
  if (settings->contextFontSize > 0)
    look.font.pixelSize = int32_t(std::lround(settings->contextFontSize * 96.0 / 72.0));
  look.font.weight = settings->contextFontBold ? 700 : 400;
  look.font.italic = settings->contextFontItalic;
  look.back = ColourText(settings->contextBgColor, look.back);
  look.fore = ColourText(settings->contextForeColor, look.fore);
  look.highlightBack = look.fore;
  look.highlightFore = look.back;
  return look;
}

}  // namespace

// ---- the window

ContextPopupWindow::ContextPopupWindow(std::vector<std::string> rows, const Look& look)
    : m_rows(std::move(rows)), m_look(look) {
  // m_tops holds each row's top plus a closing entry for the last row's bottom, so row i spans
  // m_tops[i] up to m_tops[i + 1]. With a frame, two 16-pixel rows and rowPad 6 give 1, 23 and 45.
  int32_t widest = 0, top = m_look.frame ? 1 : 0;
  for (const std::string& row : m_rows) {
    const gfx::Rect r = gfx::measureText(row, gfx::Rect{0, 0, 4096, 4096}, m_look.font, kRowFlags);
    widest = std::max(widest, r.right - r.left);
    m_tops.push_back(top);
    top += std::max(r.bottom - r.top, 0) + m_look.rowPad;
  }
  m_tops.push_back(top);
  // Both sizes are at least 1, so an empty menu still gets a surface. The frame adds one pixel at
  // the bottom to match the one the starting top added at the top.
  m_width = std::max(widest + m_look.extraWidth, 1);
  m_height = std::max(top + m_look.extraHeight + (m_look.frame ? 1 : 0), 1);
  m_surface = std::make_unique<gfx::Surface>(m_width, m_height);
  if (m_surface->hasWindow()) {
    m_window = std::make_unique<win::Window>(*m_surface);
    m_window->hide();
    m_window->setTaskbar(false);
    m_window->setTopMost(true);
    m_window->setProcedure([this](win::Message& m) { return Procedure(m); });
  }
  // Painting before any Open readies the surface even when no platform window exists.
  Paint();
}

ContextPopupWindow::~ContextPopupWindow() {
  // Capture is released only if this window still holds it, so another window's capture is left
  // alone.
  if (m_holdMouse && win::captureWindow() == Handle()) win::releaseCapture();
  // The window wraps the surface's platform window: it goes first.
  m_window.reset();
  m_surface.reset();
}

int32_t ContextPopupWindow::Handle() const { return m_window ? m_window->handle() : 0; }

int32_t ContextPopupWindow::RowAt(float y) const {
  for (size_t i = 0; i < m_rows.size(); ++i) {
    // Spans are half-open, so a y on a boundary belongs to the lower row; the top frame line and
    // anything past the last row give -1.
    if (y >= float(m_tops[i]) && y < float(m_tops[i + 1])) return int32_t(i);
  }
  return -1;
}

int32_t ContextPopupWindow::RowTop(int32_t row) const {
  return row >= 0 && size_t(row) < m_rows.size() ? m_tops[size_t(row)] : -1;
}

void ContextPopupWindow::Open(int32_t x, int32_t y, bool holdMouse) {
  m_open = true;
  m_holdMouse = holdMouse;
  // Each opening starts with nothing highlighted or pressed, so a row from an earlier opening
  // cannot be picked.
  m_highlight = m_armed = -1;
  Paint();
  if (!m_window) return;
  m_window->setGeometry(x, y, m_width, m_height);
  m_window->show();
  m_window->raise();
  m_window->activate();
  m_window->setFocus();
  // With capture held, presses outside the window still reach Form_MouseDown, which closes the
  // menu.
  if (holdMouse) m_window->setCapture();
}

void ContextPopupWindow::Close(int32_t row) {
  // A second Close, or one before Open, does nothing, so onClose fires at most once per opening.
  if (!m_open) return;
  m_open = false;
  if (m_holdMouse && win::captureWindow() == Handle()) win::releaseCapture();
  if (m_window) m_window->hide();
  // The report may unload the form that holds this window's callbacks.
  const std::function<void(int32_t)> report = std::move(onClose);
  onClose = nullptr;
  if (report) report(row);
}

void ContextPopupWindow::Highlight(int32_t row) {
  if (row == m_highlight) return;
  m_highlight = row;
  Paint();
}

void ContextPopupWindow::Paint() {
  gfx::Canvas& canvas = m_surface->canvas();
  canvas.fill(m_look.back);
  // The inset keeps row highlights inside the frame lines, which are drawn last, over them.
  const int32_t inset = m_look.frame ? 1 : 0;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const gfx::Rect r{inset, m_tops[i], m_width - inset, m_tops[i + 1]};
    const bool lit = int32_t(i) == m_highlight;
    if (lit) canvas.fillRect(r, m_look.highlightBack);
    // Rows stand a little in from the left when the menu has room for it.
    const gfx::Rect text{r.left + m_look.extraWidth / 2 - inset, r.top, r.right, r.bottom};
    // With the plain menu's extraWidth 24 and a frame, text starts at x 12; the list's extraWidth
    // 3 without a frame gives x 1.
    gfx::drawText(canvas, m_rows[i], text, m_look.font, lit ? m_look.highlightFore : m_look.fore,
                  kRowFlags | gfx::TextFlag::VCenter);
  }
  if (m_look.frame) {
    canvas.fillRect(gfx::Rect{0, 0, m_width, 1}, m_look.fore);
    canvas.fillRect(gfx::Rect{0, m_height - 1, m_width, m_height}, m_look.fore);
    canvas.fillRect(gfx::Rect{0, 0, 1, m_height}, m_look.fore);
    canvas.fillRect(gfx::Rect{m_width - 1, 0, m_width, m_height}, m_look.fore);
  }
  m_surface->invalidate(canvas.bounds());
}

int32_t ContextPopupWindow::Procedure(win::Message& m) {
  // Once the window is closed its messages are ignored, so a late mouse or focus message cannot
  // close it or pick again.
  return m_open ? DispatchFormMessage(m, *this) : 0;
}

bool ContextPopupWindow::Inside(float x, float y) const {
  return x >= 0 && y >= 0 && x < float(m_width) && y < float(m_height);
}

// The handlers touch nothing of the window after Close: closing may destroy
// it (its report can unload the form that holds it).

void ContextPopupWindow::Form_MouseMove(int16_t, int16_t, float x, float y) {
  Highlight(Inside(x, y) ? RowAt(y) : -1);
}

void ContextPopupWindow::Form_MouseDown(int16_t, int16_t, float x, float y) {
  // A press outside the window closes it with -1.
  if (!Inside(x, y)) return Close(-1);
  m_armed = RowAt(y);
  Highlight(m_armed);
}

void ContextPopupWindow::Form_MouseUp(int16_t, int16_t, float x, float y) {
  const int32_t row = Inside(x, y) ? RowAt(y) : -1;
  // The release of the click that opened the menu picks nothing.
  const bool pick = m_armed >= 0 && row == m_armed;
  m_armed = -1;
  if (pick) Close(row);
}

void ContextPopupWindow::Form_KeyDown(int16_t keyCode, int16_t shift) {
  if (onKey) {
    // The callback is copied first because running it may clear onKey, for instance through
    // RQContextListForm::UnloadAll.
    const auto key = onKey;
    key(keyCode, shift);
  } else if (keyCode == win::vk::Escape) {
    Close(-1);
  } else if (keyCode == win::vk::Return) {
    if (m_highlight >= 0) Close(m_highlight);
  } else if (keyCode == win::vk::Down && !m_rows.empty()) {
    // Down from no highlight (-1) lands on row 0 and wraps from the last row to the first; Up from
    // -1 or 0 goes to the last row.
    Highlight((m_highlight + 1) % int32_t(m_rows.size()));
  } else if (keyCode == win::vk::Up && !m_rows.empty()) {
    Highlight(m_highlight <= 0 ? int32_t(m_rows.size()) - 1 : m_highlight - 1);
  }
}

void ContextPopupWindow::Form_LostFocus() {
  // Losing focus closes the window only when its owner asked for that; the list form does.
  if (closeOnFocusLoss) Close(-1);
}

// ---- the popup menus

ModalPump DefaultModalPump() {
  return [] {
    // When pumpOnce returns false, the loop sleeps 2 ms rather than spinning.
    if (!win::pumpOnce()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  };
}

ContextPopupMenu::ContextPopupMenu(bool skinned, ModalPump pump)
    : m_skinned(skinned), m_pump(pump ? std::move(pump) : DefaultModalPump()) {
  // The plain menu keeps this highlight background; MakeMenue replaces the whole look for the
  // skinned one.
  m_look.highlightBack = gfx::rgb(0, 0, 128);
}

ContextPopupMenu::~ContextPopupMenu() = default;

int32_t ContextPopupMenu::CreateElement(const std::string& skinpath, const ContextTexts& texts,
                                        const ContextTexts& keys) {
  // The plain menu takes no skin.
  if (m_skinned) m_skinPath = skinpath;
  m_texts = texts;
  m_keys = keys;
  return 0;
}

int32_t ContextPopupMenu::MakeMenue(RQInterface* settings) {
  if (m_skinned) m_look = SettingsLook(settings, false);
  m_look.rowPad = 6;
  m_look.extraWidth = 24;
  m_look.frame = true;
  // Item 0 always; a slot without a text leaves its item out, so the items
  // keep their slot numbers.
  m_captions.assign(1, m_texts[0] + "       ");
  // m_itemSlots maps each shown row to its slot number, 1 to 10, which ShowmenU turns into the
  // pick. The trailing spaces widen each caption.
  m_itemSlots.assign(1, 1);
  for (int32_t slot = 2; slot <= 10; ++slot) {
    const std::string& text = m_texts[size_t(slot) - 1];
    if (text.empty()) continue;
    m_captions.push_back(text + "      ");
    m_itemSlots.push_back(slot);
  }
  return 0;
}

int32_t ContextPopupMenu::ShowmenU(int32_t x, int32_t y) {
  // A dismissal returns 0 for the skinned menu and -1 for the plain one.
  int32_t pick = m_skinned ? 0 : -1;
  bool closed = false;
  m_popup = std::make_unique<ContextPopupWindow>(m_captions, m_look);
  // The callback captures locals by reference. It is cleared below before the final Close, so
  // nothing calls it after this function returns.
  m_popup->onClose = [&](int32_t row) {
    closed = true;
    if (row < 0 || size_t(row) >= m_itemSlots.size()) return;
    const int32_t slot = m_itemSlots[size_t(row)];
    // Slot 1 gives pick 1, and a slot s from 2 up gives s + 1; for example, slot 3 gives 4, which
    // GetMenuS maps back to m_keys[2].
    pick = slot == 1 ? 1 : slot + 1;
  };
  if (!m_skinned) {
    // The plain menu ignores x and y and opens at the mouse pointer.
    const win::Point mouse = win::cursorPos();
    x = mouse.x;
    y = mouse.y;
  }
  m_popup->Open(x, y, true);
  // Without a window there is nothing to wait for.
  while (!closed && m_popup->Handle() != 0) m_pump();
  m_popup->onClose = nullptr;
  // Closes a menu whose loop ended without a pick report; after a pick this does nothing.
  m_popup->Close(-1);
  return pick;
}

std::string ContextPopupMenu::GetMenuS(int32_t pick) {
  // Picks 1 and 2 both read key 0, and picks 3 to 11 read keys 1 to 9. Any other pick, 0 and -1
  // included, gives an empty text.
  if (pick == 1 || pick == 2) return m_keys[0];
  if (pick >= 3 && pick <= 11) return m_keys[size_t(pick) - 2];
  return {};
}

int32_t ContextPopupMenu::UnloadAll() {
  m_popup.reset();
  m_callbackObject.reset();
  return 0;
}

// ---- the list window

RQContextListForm::RQContextListForm() = default;
RQContextListForm::~RQContextListForm() = default;

int32_t RQContextListForm::CreateElement(const std::string&, const ContextTexts& texts,
                                         const ContextTexts& keys) {
  m_texts = texts;
  m_keys = keys;
  return 0;
}

int32_t RQContextListForm::MakeMenue(RQInterface* settings) {
  m_settings = settings;
  m_look = SettingsLook(settings, true);
  // The list box stands one pixel out at the left and top, 32 at the right
  // and two at the bottom: the window shows the widest row + 3 by the rows
  // + 1.
  m_look.extraWidth = 3;
  m_look.extraHeight = 1;
  // The rows are rebuilt on each call: empty slots are skipped, and m_rowSlots records each row's
  // slot.
  m_rows.clear();
  m_rowSlots.clear();
  for (int32_t slot = 1; slot <= 10; ++slot) {
    std::string& text = m_texts[size_t(slot) - 1];
    if (text.empty()) continue;
    // The padded text is stored back into m_texts as well as into the row.
    text = "  " + text + "  ";
    m_rows.push_back(text);
    m_rowSlots.push_back(slot);
  }
  return 0;
}

int32_t RQContextListForm::ShowmenU(int32_t x, int32_t y) {
  m_popup = std::make_unique<ContextPopupWindow>(m_rows, m_look);
  // Unlike the modal menu, this opens without capture and returns at once. The pick arrives later
  // through onClose, and losing focus dismisses the list with -1.
  m_popup->closeOnFocusLoss = true;
  // With onKey set, the window's own Escape, Return and arrow handling is bypassed, and every key
  // goes to the settings bridge.
  m_popup->onKey = [this](int16_t keyCode, int16_t shift) {
    if (m_settings != nullptr) m_settings->KeyDown(keyCode, shift);
  };
  m_popup->onClose = [this](int32_t row) {
    if (m_parent != nullptr) m_parent->StopContextList(row);
  };
  m_popup->Open(x, y, false);
  return 0;
}

std::string RQContextListForm::GetMenuS(int32_t position) {
  if (position < 0 || size_t(position) >= m_rowSlots.size()) return {};
  // position is a row index, and the row's slot s reads m_keys[s - 1]; for example, a row from
  // slot 4 reads m_keys[3].
  return m_keys[size_t(m_rowSlots[size_t(position)]) - 1];
}

int32_t RQContextListForm::UnloadAll() {
  // Called while the window reports its pick: it is hidden, not destroyed.
  if (m_popup) {
    // The callbacks are cleared first, so the Close below reports nothing.
    m_popup->onClose = nullptr;
    m_popup->onKey = nullptr;
    m_popup->Close(-1);
  }
  m_settings = nullptr;
  m_parent = nullptr;
  return 0;
}

ContextFormMaker DefaultContextFormMaker() {
  return [](ContextFormKind kind) -> std::unique_ptr<ContextMenuForm> {
    switch (kind) {
      case ContextFormKind::Skinned:
        return std::make_unique<ContextPopupMenu>(true, DefaultModalPump());
      case ContextFormKind::Plain:
        return std::make_unique<ContextPopupMenu>(false, DefaultModalPump());
      case ContextFormKind::List:
        return std::make_unique<RQContextListForm>();
    }
    // Reached only for a kind value outside the three listed.
    return nullptr;
  };
}

}  // namespace korvan
