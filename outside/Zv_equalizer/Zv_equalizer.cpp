/*
 * Implements an equalizer control: a bank of band values that can be set and read by dispatch id
 * or dragged with the mouse, drawn on an offscreen surface. Invoke converts variants and calls
 * SetBand, GetBand or SetColors. MakeWindow creates the surface and, when a window system exists,
 * a window whose procedure sends button and move messages to MouseDown, MouseMove and MouseUp. A
 * press picks a band by x and sets it from y, a drag keeps setting that band, and a release lets
 * go; each mouse change redraws and raises SliderChanged.
 */
#include "Zv_equalizer/Zv_equalizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "window/Message.h"
#include "window/Window.h"
#include "zvac/Export.h"

namespace zvequalizer {

namespace pc = platform::component;
namespace win = platform::win;
using platform::gfx::Rect;

// Each constructor raises it and each destructor lowers it; DllCanUnloadNow allows unloading only
// at zero.
std::atomic<int32_t> g_objects{0};  // live objects, for DllCanUnloadNow

namespace {
// ValueAt and Redraw both use this margin, so the value read from a click matches the drawn level.
constexpr int32_t kMargin = 4;  // pixels above and below the slider tracks
}  // namespace

CEqualizer::CEqualizer() { ++g_objects; }

CEqualizer::~CEqualizer() {
  m_window.reset();  // it wraps the surface's window: it goes first
  m_surface.reset();
  --g_objects;
}

const std::vector<pc::MethodInfo>& CEqualizer::Methods() const {
  // SetColors takes four integers by reference, so Invoke reads them through Ref().
  static const std::vector<pc::MethodInfo> methods = {
      {dispid::SetBand, "SetBand", {pc::VarType::I2, pc::VarType::R4}, pc::VarType::Empty},
      {dispid::GetBand, "GetBand", {pc::VarType::I2}, pc::VarType::R4},
      {dispid::SetColors,
       "SetColors",
       {pc::VarType::I4Ref, pc::VarType::I4Ref, pc::VarType::I4Ref, pc::VarType::I4Ref},
       pc::VarType::Empty},
  };
  return methods;
}

pc::HResult CEqualizer::Invoke(int32_t id, std::vector<pc::Variant>& arguments,
                               pc::Variant* result) {
  const pc::MethodInfo* method = FindMethod(id);
  if (method == nullptr) return pc::kMemberNotFound;
  if (arguments.size() != method->arguments.size()) return pc::kBadParamCount;
  // Declared outside the switch so that no case label jumps past an initialisation.
  int32_t band = 0;
  double value = 0;
  switch (id) {
    case dispid::SetBand:
      // The band is read as a 32-bit integer. The value is read as a double and narrowed to float.
      if (!arguments[0].ToI4(band) || !arguments[1].ToR8(value)) return pc::kTypeMismatch;
      SetBand(band, float(value));
      return pc::kOk;
    case dispid::GetBand:
      if (!arguments[0].ToI4(band)) return pc::kTypeMismatch;
      // With a null result the value is thrown away, but the call still succeeds.
      if (result != nullptr) *result = pc::Variant::R4(GetBand(band));
      return pc::kOk;
    case dispid::SetColors: {
      int32_t* colours[4];
      for (size_t i = 0; i < 4; ++i) {
        // Each argument must be a by-reference integer; one that is not returns a mismatch before
        // any colour changes.
        colours[i] = arguments[i].Ref();
        if (colours[i] == nullptr) return pc::kTypeMismatch;
      }
      SetColors(*colours[0], *colours[1], *colours[2], *colours[3]);
      return pc::kOk;
    }
    default:
      return pc::kMemberNotFound;
  }
}

void CEqualizer::SetBand(int32_t band, float value) {
  // A band out of range is ignored, with no redraw.
  if (band < 0 || band >= kBands) return;
  // Stored unclamped: Redraw clamps only what it shows to 0..1, so GetBand returns 1.5 exactly as
  // it was set.
  m_bands[size_t(band)] = value;
  Redraw();
}

float CEqualizer::GetBand(int32_t band) const {
  // Returns 0 for a band out of range.
  return band >= 0 && band < kBands ? m_bands[size_t(band)] : 0.0f;
}

void CEqualizer::SetColors(int32_t back, int32_t fore, int32_t line1, int32_t line2) {
  // Only the low 24 bits are kept, so 0x12345678 becomes 0x345678.
  const auto colour = [](int32_t c) { return platform::gfx::Colour(uint32_t(c) & 0xFFFFFF); };
  m_back = colour(back);
  m_fore = colour(fore);
  m_line1 = colour(line1);
  m_line2 = colour(line2);
  // The window's background follows the back colour.
  if (m_window) m_window->setBackground(m_back);
  Redraw();
}

int32_t CEqualizer::MakeWindow(int32_t parent, int32_t left, int32_t top, int32_t width,
                               int32_t height) {
  // Width and height are at least one pixel, so the surface is never empty.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!m_surface) {
    m_surface = std::make_unique<platform::gfx::Surface>(width, height);
    if (m_surface->hasWindow()) {
      m_window = std::make_unique<win::Window>(*m_surface);
      m_window->setTaskbar(false);
      m_window->setBackground(m_back);
      // Left, right and middle presses all start a drag, and a release of any of them ends it.
      m_window->setProcedure([this](win::Message& m) {
        switch (m.message) {
          case win::msg::LButtonDown:
          case win::msg::RButtonDown:
          case win::msg::MButtonDown:
            MouseDown(m.button, m.x, m.y);
            break;
          case win::msg::MouseMove:
            MouseMove(m.button, m.x, m.y);
            break;
          case win::msg::LButtonUp:
          case win::msg::RButtonUp:
          case win::msg::MButtonUp:
            MouseUp();
            break;
          default:
            break;
        }
        return 0;
      });
    }
  } else if (m_surface->width() != width || m_surface->height() != height) {
    // Later calls reuse the surface and resize it only when the size has changed.
    m_surface->resize(width, height);
  }
  if (m_window) {
    if (parent != 0) m_window->setParent(parent);
    m_window->setGeometry(left, top, width, height);
    m_window->show();
  }
  Redraw();
  return m_window ? m_window->handle() : 0;
}

const platform::gfx::Canvas* CEqualizer::Drawing() const {
  return m_surface ? &m_surface->canvas() : nullptr;
}

int32_t CEqualizer::BandAt(float x) const {
  // Returns -1 before the surface exists, and for a NaN or infinite x.
  if (!m_surface || !std::isfinite(x)) return -1;
  const int32_t width = m_surface->width();
  // Splits the width into kBands equal columns: with 10 bands and width 200, x = 45 gives
  // floor(450/200) = 2. An x left of 0 or at or past the width gives -1.
  const int32_t band = int32_t(std::floor(double(x) * kBands / width));
  return band >= 0 && band < kBands ? band : -1;
}

float CEqualizer::ValueAt(float y) const {
  // The track is the height less both margins; a surface too short for any track gives 0.
  const int32_t track = m_surface ? m_surface->height() - 2 * kMargin : 0;
  if (track <= 0 || !std::isfinite(y)) return 0.0f;
  // The top of the track is 1 and the bottom 0, clamped. With height 108 the track is 100, and y =
  // 54 gives 1 − 50/100 = 0.5; any y above 4 gives 1.
  return float(std::clamp(1.0 - (double(y) - kMargin) / track, 0.0, 1.0));
}

void CEqualizer::MouseDown(int16_t button, float x, float y) {
  // Keeps the band so later moves change it even after the pointer leaves its column; -1 when the
  // press is outside every band.
  m_held = BandAt(x);
  if (m_held < 0) return;
  m_bands[size_t(m_held)] = ValueAt(y);
  Redraw();
  // Raised with no arguments, so a host reads the new value with GetBand.
  m_events.Raise(dispid::SliderChanged, {});
}

void CEqualizer::MouseMove(int16_t button, float x, float y) {
  // A move changes the band only while a press is held and the lowest bit of the button mask is
  // set.
  if (m_held < 0 || (button & 1) == 0) return;
  m_bands[size_t(m_held)] = ValueAt(y);
  Redraw();
  m_events.Raise(dispid::SliderChanged, {});
}

// Later moves change nothing until the next press picks a band.
void CEqualizer::MouseUp() { m_held = -1; }

// Ten tracks (line colour 1) with a filled bar (the fore colour) up to the
// band's value and a knob (line colour 2) on top; the middle line across.
void CEqualizer::Redraw() {
  if (!m_surface) return;
  platform::gfx::Canvas& canvas = m_surface->canvas();
  const int32_t w = canvas.width(), h = canvas.height();
  canvas.fill(m_back);
  // At least 1, so drawing still works on surfaces shorter than both margins.
  const int32_t track = std::max(h - 2 * kMargin, 1);
  // Horizontal line at the half-value level.
  canvas.fillRect(Rect::sized(0, kMargin + track / 2, w, 1), m_line1);
  for (int32_t i = 0; i < kBands; ++i) {
    // Integer division spreads any leftover pixels: for width 105 and 10 bands, band 0 covers
    // 0..10 and band 1 covers 10..21.
    const int32_t left = i * w / kBands, right = (i + 1) * w / kBands;
    const int32_t centre = (left + right) / 2;
    const int32_t barWidth = std::max((right - left) / 3, 1);
    const double shown = std::clamp(double(m_bands[size_t(i)]), 0.0, 1.0);
    // Value 1 puts the level at the top margin and 0 at the bottom. Value 0.5 with a track of 100
    // gives 4 + 50 = 54.
    const int32_t level = kMargin + int32_t(std::lround((1.0 - shown) * track));
    canvas.fillRect(Rect::sized(centre, kMargin, 1, track), m_line1);
    // The bar runs from the level down to the bottom of the track.
    canvas.fillRect(Rect::sized(centre - barWidth / 2, level, barWidth, kMargin + track - level),
                    m_fore);
    // The knob is 4 pixels tall, centred on the level, and one pixel in from each column edge.
    canvas.fillRect(Rect::sized(left + 1, level - 2, std::max(right - left - 2, 1), 4), m_line2);
  }
  // Marks the whole canvas for repainting.
  m_surface->invalidate(canvas.bounds());
}

}  // namespace zvequalizer

// ---- entry points

namespace {
namespace pc = platform::component;
zvequalizer::CEqualizer* AsEqualizer(pc::IDispatch* control) {
  return dynamic_cast<zvequalizer::CEqualizer*>(control);
}
}  // namespace

extern "C" {

KORVAN_EXPORT pc::HResult DllRegisterServer() {
  pc::ClassEntry entry;
  entry.classId = zvequalizer::kClassId;
  entry.progId = zvequalizer::kProgId;
  entry.typeName = "Zv_equalizer Control";
  // Stores an extra registry value besides the class and prog ids.
  entry.values["VersionIndependentProgID"] = "Zv_equalizer.Zv_equalizerCtrl";
  entry.create = [] { return std::make_unique<zvequalizer::CEqualizer>(); };
  return pc::RegisterControl(std::move(entry), zvequalizer::kTypeLibraryId);
}

KORVAN_EXPORT pc::HResult DllUnregisterServer() {
  return pc::UnregisterControl(zvequalizer::kClassId, zvequalizer::kTypeLibraryId);
}

KORVAN_EXPORT pc::HResult DllGetClassObject(const char* classId, pc::IDispatch** object) {
  // Released by Zv_equalizer_Release.
  return pc::MakeClassObject<zvequalizer::CEqualizer>(zvequalizer::kClassId, classId, object);
}

KORVAN_EXPORT pc::HResult DllCanUnloadNow() {
  return zvequalizer::g_objects.load() == 0 ? pc::kOk : pc::kFalse;
}

// Deletes only through the cast, so a pointer to another class deletes nothing.
KORVAN_EXPORT void Zv_equalizer_Release(pc::IDispatch* control) { delete AsEqualizer(control); }

KORVAN_EXPORT int32_t Zv_equalizer_CreateWindow(pc::IDispatch* control, int32_t parent,
                                                int32_t left, int32_t top, int32_t width,
                                                int32_t height) {
  zvequalizer::CEqualizer* equalizer = AsEqualizer(control);
  return equalizer != nullptr ? equalizer->MakeWindow(parent, left, top, width, height) : 0;
}

KORVAN_EXPORT int32_t Zv_equalizer_Connect(pc::IDispatch* control, Zv_equalizerEvent handler,
                                           void* context) {
  zvequalizer::CEqualizer* equalizer = AsEqualizer(control);
  if (equalizer == nullptr || handler == nullptr) return 0;
  return equalizer->Events().Connect(
      [handler, context](int32_t id, const std::vector<pc::Variant>&) { handler(context, id); });
}

KORVAN_EXPORT void Zv_equalizer_Disconnect(pc::IDispatch* control, int32_t cookie) {
  // A null or foreign control is ignored.
  if (zvequalizer::CEqualizer* equalizer = AsEqualizer(control))
    equalizer->Events().Disconnect(cookie);
}
}
