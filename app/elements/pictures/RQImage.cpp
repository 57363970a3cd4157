/*
 * Implements the image element and the host form that shows it. RQImage reads its description: up
 * to five pictures, the state word, and the BGCOLOR specials. It then creates an RQ_Image, which
 * owns a drawing surface and, when that surface has a platform window, a Window around it. Paint
 * places the form on the element's rectangle, parents it into the scene surface's window and shows
 * or hides it by state. RQ_Image redraws its whole canvas after each placement, colour change or
 * picture load. UnloadAll hides and detaches the form before the element drops its pointers and
 * pictures.
 */
#include "elements/pictures/RQImage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Canvas.h"
#include "gfx/Picture.h"
#include "gfx/Surface.h"
#include "window/Window.h"

namespace korvan {

namespace {
// The BStatus values that Paint and SetElementVisible test; Paint leaves the form's visibility as
// it was for any other state.
constexpr int32_t kShown = 0;
constexpr int32_t kHidden = 4;

// A text beginning "&H" (any letter case): the form colour texts take.
bool IsHexColourText(const std::string& text) {
  // Only the first two characters are checked, so "&H" followed by nothing also passes here.
  return text.size() >= 2 && (text[0] == '&') && (text[1] == 'H' || text[1] == 'h');
}

// A colour text as a 32-bit number: hexadecimal after "&H", else decimal.
std::optional<uint32_t> ReadColour(const std::string& text) {
  const bool hex = text.size() >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h');
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  // An empty text or a bare "&H" leaves no digits and gives no value.
  if (first == last) return std::nullopt;
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
  // Only text that is wholly digits is accepted. For example, "&H00FF00" gives 0x00FF00, while
  // "12px" stops at "p" so end != last and it is refused. A number too large for 32 bits makes
  // from_chars report an error.
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}
}  // namespace

// ---- the host form

RQ_Image::RQ_Image() = default;

RQ_Image::~RQ_Image() {
  // The window wraps the surface's platform window: it goes first.
  m_window.reset();
  m_form.reset();
}

void RQ_Image::CreateElement(RQImage* owner, RQToolBox2* tool, RQInterface* bridge,
                             int32_t elementindex) {
  // These pointers are not owned; UnloadAll clears them.
  m_owner = owner;
  m_tool = tool;
  m_bridge = bridge;
  m_elementindex = elementindex;
  if (owner != nullptr) {
    m_name = owner->BName;
    m_functionName = owner->BFunctionName;
    // Placing here creates the surface at once, so the form exists (still hidden) before the
    // element's first Paint.
    Place(owner->BLeft, owner->BTop, owner->BWidth, owner->BHeight);
  }
}

void RQ_Image::Place(int32_t left, int32_t top, int32_t width, int32_t height) {
  // A zero or negative size becomes 1, so the surface always has at least one pixel; a width of 0
  // is stored as 1.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!m_form) {
    m_form = std::make_unique<platform::gfx::Surface>(width, height);
    // The Window is made only when the surface has a platform window; without one, placement,
    // parenting and showing only update this object's own state.
    if (m_form->hasWindow()) m_window = std::make_unique<platform::win::Window>(*m_form);
  } else if (m_form->width() != width || m_form->height() != height) {
    m_form->resize(width, height);
  }
  if (m_window) m_window->setGeometry(left, top, width, height);
  // Redraws on every placement so the canvas is filled again at the current size.
  Redraw();
}

void RQ_Image::SetParent(int32_t parentHandle) {
  if (m_window) m_window->setParent(parentHandle);
}

void RQ_Image::Show() {
  m_shown = true;
  if (m_window) m_window->show();
}

void RQ_Image::Hide() {
  m_shown = false;
  if (m_window) m_window->hide();
}

void RQ_Image::SetBGColor(const std::string& colour) {
  const std::optional<uint32_t> value = ReadColour(colour);
  if (!value) return;
  // The top byte is dropped: "&HFF123456" is stored as 0x123456.
  m_back = *value & 0xFFFFFF;
  if (m_window) m_window->setBackground(m_back);
  Redraw();
}

void RQ_Image::LoadPictureFile(const std::string& path) {
  // The picture is replaced only when the load returns one.
  if (auto picture = platform::gfx::loadPicture(path)) m_picture = std::move(picture);
  Redraw();
}

void RQ_Image::Form_OLEDragDrop(const std::any& data, int32_t effect, int16_t button, int16_t shift,
                                float x, float y) {
  // The drop is passed on as a named command with all six arguments; after UnloadAll the owner is
  // null and drops are ignored.
  if (m_owner != nullptr)
    m_owner->UniversalObjectBefehl("OLEDragDrop", {data, effect, button, shift, x, y});
}

void RQ_Image::UnloadAll() {
  Hide();
  // Out of the scene window, which may go before this form does.
  if (m_window) m_window->setParent(0);
  // The surface and window stay alive until the destructor; only the links back to the element are
  // cut.
  m_tool = nullptr;
  m_bridge = nullptr;
  m_owner = nullptr;
}

const platform::gfx::Canvas& RQ_Image::Drawing() const {
  // One shared 1x1 canvas is returned for any form that has no surface yet.
  static const platform::gfx::Canvas empty(1, 1);
  return m_form ? m_form->canvas() : empty;
}

// The background, the picture stretched (nearest pixel) inside a one-pixel
// dark border.
void RQ_Image::Redraw() {
  if (!m_form) return;
  platform::gfx::Canvas& canvas = m_form->canvas();
  const int32_t w = canvas.width(), h = canvas.height();
  canvas.fill(m_back);
  // The inner area excludes the border; a form 2 pixels wide or less has no inner area and shows
  // only the background and the border.
  const int32_t iw = w - 2, ih = h - 2;
  if (m_picture && iw > 0 && ih > 0 && m_picture->width() > 0 && m_picture->height() > 0) {
    const int64_t pw = m_picture->width(), ph = m_picture->height();
    for (int32_t y = 0; y < ih; ++y) {
      // Nearest-pixel mapping: a 100-pixel-wide picture on a 52-wide form gives iw = 50, so inner
      // x = 10 samples source column 10*100/50 = 20.
      const auto sy = int32_t(y * ph / ih);
      for (int32_t x = 0; x < iw; ++x)
        canvas.setPixel(x + 1, y + 1, m_picture->pixel(int32_t(x * pw / iw), sy));
    }
  }
  constexpr platform::gfx::Colour kBorder = 0x404040;
  using platform::gfx::Rect;
  canvas.fillRect(Rect::sized(0, 0, w, 1), kBorder);
  canvas.fillRect(Rect::sized(0, h - 1, w, 1), kBorder);
  canvas.fillRect(Rect::sized(0, 0, 1, h), kBorder);
  canvas.fillRect(Rect::sized(w - 1, 0, 1, h), kBorder);
  // The whole canvas is invalidated, because every pixel was written.
  m_form->invalidate(canvas.bounds());
}

// ---- the element

RQImage::RQImage() { ActiveElement = false; }
RQImage::~RQImage() = default;

void RQImage::CreateElement(const RQTransferbutton& transferButton,
                            KeyedList<RQTransferBitmap*>* bitmapcoll,
                            KeyedList<RQTransferbutton*>* buttoncoll,
                            RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                            RQToolBox2* toolobject, RQInterface* interfaceobject,
                            int32_t elementindex) {
  // Stored before the base CreateElement and the CreateBitmap calls below, which use it.
  m_bridge = interfaceobject;
  RQCommon::CreateElement(transferButton, bitmapcoll, buttoncoll, PersistanceMaster, sourcemaster,
                          toolobject, interfaceobject, elementindex);
  if (bitmapcoll != nullptr) {
    const std::string* names[] = {&transferButton.Invisible, &transferButton.ResizePattern_P,
                                  &transferButton.ResizePattern_A, &transferButton.ResizePattern_PR,
                                  &transferButton.ResizePattern_AR};
    // names follows the order of m_pictures: slot 0 is Invisible, slots 1 to 4 are the resize
    // patterns P, A, PR and AR. An empty name or a missing record leaves its slot empty.
    for (size_t i = 0; i < m_pictures.size(); ++i) {
      if (names[i]->empty()) continue;
      RQTransferBitmap* const* description = bitmapcoll->Find(*names[i]);
      if (description == nullptr || *description == nullptr) continue;
      m_pictures[i] = std::make_unique<RQBitmap>();
      m_pictures[i]->CreateBitmap(**description, m_bridge, false, toolobject);
    }
  }
  BStatus = CF::ParseStateWord(transferButton.state);
  // Black is the default when no BGCOLOR special qualifies.
  m_bgColour = "&H000000";
  // The last "BGCOLOR" that reads as a colour wins.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    // Only values starting with "&H" are used, and only when a tool box is present to convert
    // them; a later match overwrites an earlier one.
    if (EqualsText(name, "BGCOLOR") && IsHexColourText(value) && toolobject != nullptr)
      m_bgColour = toolobject->RGBHexen(value);
  }
  // The form is created once the state and colour are known; its CreateElement places it, then
  // ImageSetBGColor fills the background. It stays hidden until Paint.
  m_form = std::make_unique<RQ_Image>();
  m_form->CreateElement(this, toolobject, interfaceobject, elementindex);
  ImageSetBGColor(m_bgColour);
}

void RQImage::LoadGraphics(RQSourceMaster* sourcemaster) {
  // Only the slots that CreateElement filled are loaded.
  for (auto& picture : m_pictures)
    if (picture) picture->LoadGraphics(sourcemaster, false);
}

void RQImage::SetLeinwand(platform::gfx::Surface* F) {
  RQCommon::SetLeinwand(F);
  // Kept so that Paint can parent the form into this surface's window.
  m_canvasForm = F;
}

void RQImage::Paint() {
  if (!m_form) return;
  m_form->Place(BLeft, BTop, BWidth, BHeight);
  // The form is reparented on every Paint, so a new scene surface takes effect on the next paint.
  if (m_canvasForm != nullptr) m_form->SetParent(m_canvasForm->handle());
  if (BStatus == kShown) m_form->Show();
  if (BStatus == kHidden) m_form->Hide();
}

void RQImage::SetElementVisible(bool visiblestate) {
  // Any state other than 4 counts as visible: with BStatus 2, a call with true changes nothing and
  // does not paint.
  if (visiblestate && BStatus == kHidden) {
    BStatus = kShown;
    Paint();
  } else if (!visiblestate && BStatus != kHidden) {
    BStatus = kHidden;
    Paint();
  }
}

bool RQImage::ChangeState(int32_t elementState, bool force) {
  // Asking for the same state without force does nothing and returns false.
  if (!force && elementState == BStatus) return false;
  BStatus = elementState;
  Paint();
  return true;
}

void RQImage::SetElementState(int32_t elementState, bool Paintforceflag, bool fromfade) {
  // fromfade is not used, and the changed-or-not result is dropped.
  ChangeState(elementState, Paintforceflag);
}

void RQImage::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  // The command carries the element's function name, value, name and index, and is sent only when
  // ChangeState repainted.
  if (ChangeState(elementState, Paintforceflag) && m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex());
}

void RQImage::ImageSetBGColor(const std::string& color) {
  if (m_form) m_form->SetBGColor(color);
}

void RQImage::Load_Picture(const std::string& picPath) {
  if (m_form) m_form->LoadPictureFile(picPath);
}

void RQImage::UnloadAll() {
  // The form is unloaded (hidden, detached) before it is destroyed; each picture is unloaded and
  // then freed, and the base class unloads last.
  if (m_form) m_form->UnloadAll();
  m_form.reset();
  m_bridge = nullptr;
  m_canvasForm = nullptr;
  for (auto& picture : m_pictures) {
    if (picture) picture->UnloadAll();
    picture.reset();
  }
  RQCommon::UnloadAll();
}

}  // namespace korvan
