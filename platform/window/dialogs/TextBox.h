#pragma once
// Text boxes: editable one-line or multi-line text controls inside a window of
// this layer. They have no border and show their text centred across; a
// multi-line box wraps at word boundaries and has no scroll bars.
//
// A text box is a control of its window, not a window of its own: a window
// with key preview sees its keys first (Window.h), and every key then still
// reaches the box. The box tells its owner of each change of its text, typed
// or assigned, at once inside the change; of each key before the box acts on
// it; and of the loss of the keyboard focus.
//
// Texts are UTF-8; positions count characters from 0. Without a platform that
// can show windows a text box stays inert: it keeps nothing and tells nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gfx/Types.h"

namespace platform::win {

class Window;

// A text box's font; the size in points at 96 pixels per inch.
struct TextBoxFont {
  std::string face = "Arial";
  double points = 8.25;
  bool bold = false, italic = false, underline = false, strikeOut = false;
  int32_t charset = 0;  // kept for the owner; the platform picks glyphs by face
};

class TextBox {
 public:
  TextBox(Window& owner, bool multiLine);
  ~TextBox();
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

  bool usable() const;
  bool multiLine() const { return m_multiLine; }

  // ---- what the box tells
  std::function<void()> onChange;
  // A key went down in the box; it has not acted on it yet.
  std::function<void(int32_t keyCode, int32_t shift)> onKeyDown;
  std::function<void()> onLostFocus;

  // ---- text, caret and selection
  void setText(const std::string& text);
  std::string text() const;
  int32_t caret() const;
  // The caret at position (clamped to the text), nothing selected.
  void setCaret(int32_t position);
  // Selects length characters from the caret on (none for length <= 0).
  void select(int32_t start, int32_t length);
  std::string selectedText() const;

  // ---- look
  void setFont(const TextBoxFont& font);
  const TextBoxFont& font() const { return m_font; }
  void setBackground(platform::gfx::Colour colour);
  void setForeground(platform::gfx::Colour colour);
  platform::gfx::Colour background() const { return m_background; }
  platform::gfx::Colour foreground() const { return m_foreground; }
  // The least height of a one-line box: one line of its font.
  int32_t lineHeight() const;

  // ---- place in the window; a one-line box does not go below lineHeight()
  void setGeometry(int32_t left, int32_t top, int32_t width, int32_t height);
  platform::gfx::Rect geometry() const;
  void setVisible(bool visible);
  bool isVisible() const;
  void setFocus();
  bool hasFocus() const;
  void repaint();

  struct Impl;

 private:
  bool m_multiLine;
  TextBoxFont m_font;
  platform::gfx::Colour m_background = 0xFFFFFF;
  platform::gfx::Colour m_foreground = 0;
  std::unique_ptr<Impl> m_d;
};

}  // namespace platform::win
