/*
 * Drives the outside scratch libraries through a ScratchCalls set and shows their memory picture
 * in the host form's window. CreateElement makes the picture and puts the Faden at mid-width.
 * LoadSample and CloseScratchRestart load and draw the wave, and PaintFadenFlow draws the Faden
 * line and any flow over it, with Blit copying the picture to the window after each part. Mouse
 * messages move the Faden and wrap it across the edges while dragging. Live scratching runs
 * StartLiveScratch, then Do_LiveScratchControl once per step, then StopLiveScratch; SaveScratch
 * renders the flow from the current Faden position.
 */
#include "elements/pictures/ScratchSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "elements/pictures/RQScratchModul.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Canvas.h"
#include "gfx/DibSection.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"
#include "zvac/texts/ZvCp1252.h"

namespace korvan {

namespace win = platform::win;

namespace {

// 16-bit stereo values per millisecond (Fimbrel's start position) and wave
// data bytes per millisecond.
constexpr double kValuesPerMs = 88.2;
// 176.4 is 88.2 values times 2 bytes each. CloseScratchRestart divides AWaveDauer's byte count by
// it to get milliseconds.
constexpr double kBytesPerMs = 176.4;

// Looks a routine up by library and name; the result is nullptr when it is missing, and each bound
// call checks for that.
template <class Fn>
Fn* Routine(const char* library, const char* name) {
  return DeclaredRoutine<Fn>(library, name);
}
template <class Fn>
Fn* ScratchRoutine(const char* name) {
  return Routine<Fn>(BoundScratchCalls::kScratchLibrary, name);
}
template <class Fn>
Fn* LiveRoutine(const char* name) {
  return Routine<Fn>(BoundScratchCalls::kLiveLibrary, name);
}

// The converted temporary lives until the end of the full call expression, so each c_str pointer
// below stays valid for the whole library call.
std::string Out(const std::string& text) { return zvac::Utf8ToCp1252(text); }

// Rounded half to even, then down to a multiple of 8 (only the lowest three
// bits go; a long wave keeps its high bits), limited to 32 bits.
int32_t RoundedDownTo8(double value) {
  const double rounded =
      std::clamp(RoundHalfEven(value), double(std::numeric_limits<int32_t>::min()),
                 double(std::numeric_limits<int32_t>::max()));
  // Example: 1003.5 rounds to 1004, and clearing the low three bits gives 1000. -5 becomes -8,
  // because the masking rounds negative values downwards.
  return int32_t(int64_t(rounded) & ~int64_t(7));
}

}  // namespace

// ---- the bound routines

int32_t BoundScratchCalls::CreateBitmap(int32_t width, int32_t height) {
  auto* f = ScratchRoutine<int32_t(int32_t, int32_t)>("scratchCreateBitmap");
  // Answers 0 when the routine is missing, so m_picture then holds 0 and Blit draws nothing.
  return f != nullptr ? f(width, height) : 0;
}
void BoundScratchCalls::DeleteBitmap() {
  if (auto* f = ScratchRoutine<void()>("scratchDeleteBitmap")) f();
}
void BoundScratchCalls::RGB(int32_t red, int32_t green, int32_t blue) {
  if (auto* f = ScratchRoutine<void(int32_t, int32_t, int32_t)>("scratchRGB")) f(red, green, blue);
}
void BoundScratchCalls::LoadWave(const std::string& path) {
  if (auto* f = ScratchRoutine<void(const char*)>("scratchLoadWave")) f(Out(path).c_str());
}
void BoundScratchCalls::DrawWave() {
  if (auto* f = ScratchRoutine<void()>("scratchDrawWave")) f();
}
void BoundScratchCalls::DeleteWave() {
  if (auto* f = ScratchRoutine<void()>("scratchDeleteWave")) f();
}
void BoundScratchCalls::DrawLine(int32_t x, int32_t reserved) {
  if (auto* f = ScratchRoutine<void(int32_t, int32_t)>("scratchDrawLine")) f(x, reserved);
}
void BoundScratchCalls::GetLineUpdate(int32_t& left, int32_t& top, int32_t& right,
                                      int32_t& bottom) {
  using Fn = void(int32_t*, int32_t*, int32_t*, int32_t*);
  // The outputs are passed as pointers; a missing routine leaves them as the caller set them.
  if (auto* f = ScratchRoutine<Fn>("scratchGetLineUpdate")) f(&left, &top, &right, &bottom);
}
void BoundScratchCalls::StartFlow(const std::string& path) {
  if (auto* f = ScratchRoutine<void(const char*)>("scratchStartFlow")) f(Out(path).c_str());
}
void BoundScratchCalls::DrawFlow(int32_t faden, int32_t reserved, int32_t flowFactor,
                                 int32_t waveBytes) {
  using Fn = void(int32_t, int32_t, int32_t, int32_t);
  if (auto* f = ScratchRoutine<Fn>("scratchDrawFlow")) f(faden, reserved, flowFactor, waveBytes);
}
void BoundScratchCalls::GetFlowUpdate(int32_t& left, int32_t& top, int32_t& right,
                                      int32_t& bottom) {
  using Fn = void(int32_t*, int32_t*, int32_t*, int32_t*);
  if (auto* f = ScratchRoutine<Fn>("scratchGetFlowUpdate")) f(&left, &top, &right, &bottom);
}
void BoundScratchCalls::StopFlow() {
  if (auto* f = ScratchRoutine<void()>("scratchStopFlow")) f();
}
void BoundScratchCalls::StartAbsoluteCursor(int32_t left, int32_t top, int32_t right,
                                            int32_t bottom, int32_t flowFactor) {
  using Fn = void(int32_t, int32_t, int32_t, int32_t, int32_t);
  if (auto* f = ScratchRoutine<Fn>("scratchStartAbsoluteCursor"))
    f(left, top, right, bottom, flowFactor);
}
int32_t BoundScratchCalls::GetAbsoluteCursorX() {
  auto* f = ScratchRoutine<int32_t()>("scratchGetAbsoluteCursorX");
  return f != nullptr ? f() : 0;
}
void BoundScratchCalls::StopAbsoluteCursor() {
  if (auto* f = ScratchRoutine<void()>("scratchStopAbsoluteCursor")) f();
}
int32_t BoundScratchCalls::StartRecord(const std::string& flowPath) {
  auto* f = ScratchRoutine<int32_t(const char*)>("scratchStartRecord");
  return f != nullptr ? f(Out(flowPath).c_str()) : 0;
}
int32_t BoundScratchCalls::StopRecord() {
  auto* f = ScratchRoutine<int32_t()>("scratchStopRecord");
  return f != nullptr ? f() : 0;
}
void BoundScratchCalls::SaveAudioStreamWithVolume(const std::string& wavePath,
                                                  const std::string& target,
                                                  const std::string& flowPath, int32_t startMs,
                                                  int32_t flowFactor, int32_t attenuation) {
  using Fn = int32_t(const char*, const char*, const char*, int32_t, int32_t, int32_t);
  if (auto* f = ScratchRoutine<Fn>("scratchSaveAudioStreamWithVolume"))
    f(Out(wavePath).c_str(), Out(target).c_str(), Out(flowPath).c_str(), startMs, flowFactor,
      attenuation);
}
void BoundScratchCalls::Sinit(const std::string& wavePath, int32_t startPosition,
                              int32_t flowFactor, int32_t volume) {
  using Fn = int32_t(const char*, int32_t, int32_t, int32_t);
  if (auto* f = LiveRoutine<Fn>("Sinit"))
    f(Out(wavePath).c_str(), startPosition, flowFactor, volume);
}
void BoundScratchCalls::Supdate(int32_t reading) {
  if (auto* f = LiveRoutine<int32_t(int32_t)>("Supdate")) f(reading);
}
void BoundScratchCalls::Sclose() {
  if (auto* f = LiveRoutine<int32_t()>("Sclose")) f();
}
int32_t BoundScratchCalls::AWaveDauer(const std::string& wavePath) {
  // The length comes from a third library, and the result is 0 when that routine is missing.
  auto* f = Routine<int32_t(const char*)>(kLengthLibrary, "AWaveDauer");
  return f != nullptr ? f(Out(wavePath).c_str()) : 0;
}
void BoundScratchCalls::SetCursorPos(int32_t x, int32_t y) { win::setCursorPos(x, y); }
// Held now; read without clearing the pressed mark that other pollers use.
bool BoundScratchCalls::LeftButtonDown() { return win::isKeyDown(win::vk::LButton); }

// ---- the surface

zv_Scratch::zv_Scratch(ScratchCalls* lent) : m_calls(lent) {
  // When no set is lent, an owned bound set is made, so m_calls is never null after construction.
  if (m_calls == nullptr) {
    m_ownCalls = std::make_unique<BoundScratchCalls>();
    m_calls = m_ownCalls.get();
  }
  // Key and mouse messages go to the Form_ handlers; every message answers 0.
  window()->setProcedure([this](win::Message& m) -> int32_t {
    switch (m.message) {
      case win::msg::KeyDown:
        Form_KeyDown(int16_t(m.wParam), m.shift);
        break;
      case win::msg::KeyUp:
        Form_KeyUp(int16_t(m.wParam), m.shift);
        break;
      case win::msg::LButtonDown:
      case win::msg::RButtonDown:
      case win::msg::MButtonDown:
        Form_MouseDown(m.button, m.shift, m.x, m.y);
        break;
      case win::msg::MouseMove:
        Form_MouseMove(m.button, m.shift, m.x, m.y);
        break;
      case win::msg::LButtonUp:
      case win::msg::RButtonUp:
      case win::msg::MButtonUp:
        Form_MouseUp(m.button, m.shift, m.x, m.y);
        break;
      default:
        break;
    }
    return 0;
  });
}

// Destruction closes live playback and frees the library picture, the same as Ende.
zv_Scratch::~zv_Scratch() { Ende(); }

// Sizes come from the owner element, so they are 0 before CreateElement and after UnloadAll.
int32_t zv_Scratch::Width() const { return m_owner != nullptr ? m_owner->BWidth : 0; }
int32_t zv_Scratch::Height() const { return m_owner != nullptr ? m_owner->BHeight : 0; }

bool zv_Scratch::FileExists(const std::string& path) const {
  if (path.empty()) return false;
  // When no toolbox was given, a temporary one does the check.
  return m_tool != nullptr ? m_tool->CheckFile(path) : RQToolBox2().CheckFile(path);
}

void zv_Scratch::CreateElement(RQScratchModul* owner, RQPersistanceMaster2*, RQInterface* bridge,
                               RQToolBox2* tool, const std::string& foreColour) {
  m_owner = owner;
  m_tool = tool;
  Attach(owner, bridge);
  if (owner != nullptr) SetWindowPos(owner->BLeft, owner->BTop, owner->BWidth, owner->BHeight);
  const RQToolBox2 ownTool;
  // The converted colour is kept so that CloseScratchRestart can set it again after rebuilding the
  // picture.
  m_foreColour = (tool != nullptr ? *tool : ownTool).RGBHexen(foreColour);
  SetForeColor(m_foreColour);
  // The wrap width stays the width at creation; later size changes do not update it.
  m_wrapWidth = Width();
  // A width of 400 puts the Faden at 200.
  m_faden = CLng(Width() / 2.0);
  m_picture = m_calls->CreateBitmap(Width(), Height());
  // Any live playback is closed before the first paint.
  m_calls->Sclose();
  Blit();
  window()->repaint();
}

void zv_Scratch::SetForeColor(const std::string& colour) {
  const std::string text = (m_tool != nullptr ? *m_tool : RQToolBox2()).RGBHexen(colour);
  // "&HBBGGRR": two hex digits each, 0 where they are no hex digits.
  const auto component = [&text](size_t at) -> int32_t {
    if (text.size() < at + 2) return 0;
    int32_t value = 0;
    for (size_t i = at; i < at + 2; ++i) {
      const char c = text[i];
      int32_t digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        return 0;
      }
      value = value * 16 + digit;
    }
    return value;
  };
  // The colour components are read out of the converted text. For "&H0080FF": red = "FF" = 255,
  // green = "80" = 128, blue = "00" = 0. A text too short, or a non-hex digit, makes that
  // component 0.
  m_calls->RGB(component(6), component(4), component(2));
}

void zv_Scratch::Blit() {
  // An unknown handle gives no canvas, and so a size of 0, so the canvas is never dereferenced
  // when it is null.
  const platform::gfx::Canvas* picture = platform::gfx::memoryCanvas(m_picture);
  const int32_t w = std::min(Width(), picture != nullptr ? picture->width() : 0);
  const int32_t h = std::min(Height(), picture != nullptr ? picture->height() : 0);
  if (w < 1 || h < 1) return;
  // The DIB is remade only when the copied size changes.
  if (!m_dib || m_dib->width() != w || m_dib->height() != h)
    m_dib = platform::gfx::DibSection::create(w, h, 4, true);
  if (!m_dib) return;
  for (int32_t y = 0; y < h; ++y) {
    // Copies row by row because the two pitches may differ; each row is w pixels of 4 bytes.
    std::memcpy(m_dib->bits() + size_t(y) * size_t(m_dib->stride()),
                picture->bits() + size_t(y) * size_t(picture->pitch()), size_t(w) * 4);
  }
  window()->present(*m_dib, platform::gfx::Rect{0, 0, w, h}, 0, 0);
}

void zv_Scratch::CloseScratchRestart() {
  // Playback is closed and the old picture freed before a new one is made, and the colour is set
  // before drawing.
  m_calls->Sclose();
  m_calls->DeleteBitmap();
  SetForeColor(m_foreColour);
  m_picture = m_calls->CreateBitmap(Width(), Height());
  m_calls->LoadWave(m_waveFile);
  // 1,764,000 bytes divided by 176.4 gives a length of 10,000 ms.
  m_length = CLng(m_calls->AWaveDauer(m_waveFile) / kBytesPerMs);
  m_calls->DrawWave();
  // The wave data is freed once drawn; StartLiveScratch loads it again.
  m_calls->DeleteWave();
  PaintFadenFlow();
}

void zv_Scratch::PaintFadenFlow() {
  // The Faden line is drawn at m_faden. The right and bottom values from the line update are then
  // reused as inputs to GetFlowUpdate.
  m_calls->DrawLine(m_faden, 0);
  int32_t left = 0, top = 0, right = Width(), bottom = Height();
  m_calls->GetLineUpdate(left, top, right, bottom);
  Blit();
  // A flow is drawn only when its file exists.
  if (!m_flowFile.empty() && FileExists(m_flowFile)) {
    // Any previous flow is stopped before this one starts.
    m_calls->StopFlow();
    m_calls->StartFlow(m_flowFile);
    if (!m_waveFile.empty() && FileExists(m_waveFile)) {
      std::error_code error;
      // The wave file size is clamped to 32 bits and is 0 when it cannot be read.
      const auto bytes = std::filesystem::file_size(ResolveCase(ToSlashes(m_waveFile)), error);
      const int32_t size =
          error ? 0 : int32_t(std::min<uintmax_t>(bytes, std::numeric_limits<int32_t>::max()));
      m_calls->DrawFlow(m_faden, 0, m_flowFactor, size);
    }
    int32_t flowLeft = 0, flowTop = 0;
    m_calls->GetFlowUpdate(flowLeft, flowTop, right, bottom);
    Blit();
    m_calls->StopFlow();
  }
  window()->repaint();
}

int32_t zv_Scratch::LoadSample(const std::string& path) {
  // Without that file, the path and the picture stay as they were.
  if (!FileExists(path)) return -1;
  m_waveFile = path;
  CloseScratchRestart();
  return 0;
}

void zv_Scratch::Wrap(float y) {
  // No wrapping and no pointer move while the Faden lies in [0, m_wrapWidth], both ends included.
  if (m_faden <= m_wrapWidth && m_faden >= 0) return;
  // A width of 0 leaves the Faden where it is.
  if (m_wrapWidth <= 0) return;
  // With a width of 400, a Faden of 450 becomes 50. A Faden of -30 has a C++ remainder of -30, and
  // adding 400 gives 370.
  int32_t rest = m_faden % m_wrapWidth;
  if (rest < 0) rest += m_wrapWidth;
  m_faden = rest;
  const platform::gfx::Rect screen = window()->screenRect();
  // The pointer jumps with the Faden; y is converted from surface to screen coordinates.
  m_calls->SetCursorPos(screen.left + m_faden, CLng(double(y) + screen.top));
}

void zv_Scratch::Form_MouseDown(int16_t, int16_t, float x, float) {
  // A press sets the Faden without wrapping and starts the drag.
  m_faden = CLng(x);
  PaintFadenFlow();
  m_dragging = true;
}

void zv_Scratch::Form_MouseMove(int16_t, int16_t, float x, float y) {
  if (!m_dragging) return;
  // The button state is polled, so a move after the button was released ends the drag without
  // moving the Faden.
  if (!m_calls->LeftButtonDown()) {
    m_dragging = false;
    return;
  }
  m_faden = CLng(x);
  Wrap(y);
  PaintFadenFlow();
}

void zv_Scratch::Form_MouseUp(int16_t, int16_t, float x, float y) {
  // A release wraps like a move and then ends the drag.
  m_faden = CLng(x);
  Wrap(y);
  PaintFadenFlow();
  m_dragging = false;
}

int32_t zv_Scratch::StartLiveScratch(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  m_live = true;
  m_calls->Sclose();
  int32_t start = 0;
  // Without a width the start stays at the wave's beginning; the fraction
  // keeps its value.
  if (Width() != 0) {
    // Width 400, Faden 100, length 10,000 ms: 100 × 10000 × 88.2 / 400 = 220500, which rounds down
    // to 220496.
    start = RoundedDownTo8(double(m_faden) * m_length * kValuesPerMs / Width());
    // The same example gives a fraction of 0.25, which Do_LiveScratchControl adds to every
    // reading.
    m_startFraction = double(m_faden) / Width();
  }
  m_calls->LoadWave(m_waveFile);
  m_calls->Sinit(m_waveFile, start, m_flowFactor, m_volume);
  m_calls->StartAbsoluteCursor(left, top, right, bottom, m_flowFactor);
  // The answer is the first cursor reading.
  return m_calls->GetAbsoluteCursorX();
}

int32_t zv_Scratch::Do_LiveScratchControl() {
  const int32_t x = m_calls->GetAbsoluteCursorX();
  m_calls->Supdate(x);
  // A length of 0 leaves the Faden where it is.
  if (m_length != 0) {
    // Reading 2000, length 10,000, flow factor 1000, start 0.25: 0.2 + 0.25 = 0.45, so the Faden
    // goes to 180 at width 400. The floor keeps t in [0, 1), so the Faden wraps across the
    // surface. Nothing is repainted here.
    double t = double(x) / m_length * m_flowFactor / 1000.0 + m_startFraction;
    t -= std::floor(t);
    m_faden = CLng(t * Width());
  }
  return x;
}

void zv_Scratch::StopLiveScratch() {
  m_live = false;
  // Playback is closed before the cursor tracking stops.
  m_calls->Sclose();
  m_calls->StopAbsoluteCursor();
}

int32_t zv_Scratch::Scratch_scratchStartRecord(const std::string& flowFile) {
  return m_calls->StartRecord(flowFile);
}

int32_t zv_Scratch::Scratch_scratchStopRecord() { return m_calls->StopRecord(); }

void zv_Scratch::SaveScratch(const std::string& target) {
  int32_t start = 0;
  // The start here is in milliseconds, not values: Faden 100, length 10,000, width 400 gives 2500,
  // then 2496.
  if (Width() != 0) start = RoundedDownTo8(double(m_faden) * m_length / Width());
  // The library writes beside the target and renames over it once complete,
  // so an existing target stays whole until then.
  m_calls->SaveAudioStreamWithVolume(m_waveFile, target, m_flowFile, start, m_flowFactor,
                                     CLng(1000.0 - m_volume * 1000.0 / 32767.0));
}

// Clamped to 0…32767; SaveScratch maps 32767 to attenuation 0 and 0 to 1000.
void zv_Scratch::SetVolume(int32_t volume) { m_volume = std::clamp(volume, 0, 0x7FFF); }

int32_t zv_Scratch::SetFlowFaktor(int32_t flowFactor) {
  m_flowFactor = flowFactor;
  return 0;
}
int32_t zv_Scratch::SetWavFile(const std::string& path) {
  m_waveFile = path;
  return 0;
}
int32_t zv_Scratch::SetFloFile(const std::string& path) {
  m_flowFile = path;
  return 0;
}
int32_t zv_Scratch::SetSaveFile(const std::string& path) {
  m_saveFile = path;
  return 0;
}
int32_t zv_Scratch::SetScratchFadenPos(int32_t position) {
  // Stored without wrapping or repainting.
  m_faden = position;
  return 0;
}

int32_t zv_Scratch::SetTmpFile(const std::string& path) {
  // Only a working copy this surface made is deleted, never a file of the
  // user's that was named here.
  if (m_tempIsOurs && !m_tempFile.empty() && FileExists(m_tempFile)) {
    if (m_tool != nullptr) {
      m_tool->WaitKill(m_tempFile);
    } else {
      RQToolBox2().WaitKill(m_tempFile);
    }
  }
  m_tempFile = path;
  m_tempIsOurs = false;
  // The wave is copied to the new path only when it exists, overwriting any file there; only a
  // successful copy is marked as ours.
  if (!path.empty() && FileExists(m_waveFile)) {
    std::error_code error;
    std::filesystem::copy_file(ResolveCase(ToSlashes(m_waveFile)),
                               ResolveCaseForWrite(ToSlashes(path)),
                               std::filesystem::copy_options::overwrite_existing, error);
    m_tempIsOurs = !error;
  }
  return 0;
}

void zv_Scratch::Ende() {
  m_calls->Sclose();
  m_calls->DeleteBitmap();
  // 0 means no picture, so Blit draws nothing until a new one is made.
  m_picture = 0;
}

void zv_Scratch::UnloadAll() {
  Ende();
  HostForm::UnloadAll();
  // Cleared after the base release, so Width and Height answer 0 from then on.
  m_owner = nullptr;
  m_tool = nullptr;
}

}  // namespace korvan
