/*
 * Builds the waveform picture element. CreateElement reads the frame, applies each special in
 * order and then, for a persistent element, takes the sample path from the stored value.
 * LoadGraphics loads the Passive picture, and DrawWave hands that picture's pixel rectangle to a
 * routine of the Dravik library, which draws the sample into it. LoadSample swaps the path and
 * redraws. Paint only copies that picture to the canvas, so the drawing lasts until the next
 * DrawWave. The mouse checks are plain hit tests, a press calls TogglePress, and the rollover
 * states fall back 500 ms after the mouse leaves.
 */
#include "elements/RQWaveGraph.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "zvac/ZvException.h"

namespace korvan {

namespace {

// The routines are looked up by name at each draw; when the library or the routine is not found,
// the picture is left as loaded.
constexpr const char* kDrawingLibrary = "Dravik";
// The length of the rollover fall-back in DoFadeControl.
constexpr int32_t kRolloverMs = 500;

// The number of a colour text ("&H" and hexadecimal digits, or decimal).
std::optional<uint32_t> GraphColourNumber(const std::string& text) {
  // The H may be either case. "&HFF" gives 255 and "255" gives 255. "&H" alone, a sign, trailing
  // text such as "12x" or a value past 32 bits all give nothing.
  const bool hex = text.size() >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h');
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  if (first == last) return std::nullopt;
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace

RQWaveGraph::RQWaveGraph()
    : HostedElement(
          {PictureSlot::Passive, PictureSlot::ResizePattern_P, PictureSlot::ResizePattern_A,
           PictureSlot::ResizePattern_PR, PictureSlot::ResizePattern_AR},
          false) {}

RQWaveGraph::~RQWaveGraph() = default;

void RQWaveGraph::CreateElement(const RQTransferbutton& transferButton,
                                KeyedList<RQTransferBitmap*>* bitmapcoll,
                                RQPersistanceMaster2* PersistanceMaster,
                                RQSourceMaster* sourcemaster, RQInterface* interfaceobject) {
  // This is taken before the specials because SAMPLEPATH resolves against it. Without a bridge the
  // folder stays empty.
  m_appFolder = interfaceobject != nullptr ? interfaceobject->appPath : std::string();
  CreateFrame(transferButton, bitmapcoll, nullptr, PersistanceMaster, &m_toolBox, interfaceobject,
              0);
  // In the description's order: a later special of the same name wins.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    ApplySpecial(name, value);
  }
  // This runs after the specials, so whatever the store returns, even an empty text, replaces the
  // path set by SAMPLEPATH.
  if (!BPersistenz.empty() && PersistanceMaster != nullptr) {
    m_samplePath = PersistanceMaster->GetPersistantValue(
        BName, RQPersistanceMaster2::CPersistenz(BPersistenz));
  }
}

void RQWaveGraph::ApplySpecial(const std::string& name, const std::string& value) {
  // COLORSET can only switch colour mode on. "false" or any other value leaves an earlier "true"
  // in force.
  if (EqualsText(name, "COLORSET")) {
    if (EqualsText(value, "true")) m_colourMode = true;
  } else if (EqualsText(name, "FORECOLOR") || EqualsText(name, "ZEROCOLOR") ||
             EqualsText(name, "BACKCOLOR")) {
    // A value that yields no number leaves the colour given earlier unchanged.
    const std::optional<uint32_t> number = GraphColourNumber(m_toolBox.RGBHexen(value));
    if (!number) return;
    std::string& field = EqualsText(name, "FORECOLOR")   ? m_fore
                         : EqualsText(name, "ZEROCOLOR") ? m_zero
                                                         : m_back;
    // The colour is stored as decimal text and parsed again in DrawWave: if RGBHexen yields
    // "&HFF", the field holds "255".
    field = std::to_string(*number);
  } else if (EqualsText(name, "contrast")) {
    // Contrast is given in thousandths: "1500" gives 1.5.
    m_contrast = static_cast<float>(Val(value) / 1000.0);
  } else if (EqualsText(name, "SAMPLEPATH")) {
    // A file below the application folder; a name that would reach outside it
    // is refused and leaves no path.
    std::string folder = m_appFolder;
    // A folder "C:/app" becomes "C:/app/" before the join.
    if (!folder.empty() && !IsSeparator(folder.back())) folder += '/';
    // A value that starts with a separator or has a drive letter ("D:x") is refused outright.
    // Anything else goes to PathInside, and its empty result also counts as refused.
    const bool absolute =
        !value.empty() && (IsSeparator(value.front()) || (value.size() > 1 && value[1] == ':'));
    m_samplePath = absolute ? std::string() : PathInside(folder, value);
    // An empty value clears the path without a report.
    if (m_samplePath.empty() && !value.empty()) {
      zvac::ZvSendReport(zvac::zvReportCheck, "waveform picture",
                         (BName + ": sample path refused: " + value).c_str());
    }
  }
}

// Draws into the Passive picture's pixels in place. It does nothing when the picture or its memory
// canvas is missing.
void RQWaveGraph::DrawWave() {
  RQBitmap* picture = Picture(PictureSlot::Passive);
  platform::gfx::Canvas* canvas =
      picture != nullptr ? platform::gfx::memoryCanvas(picture->memdc) : nullptr;
  if (canvas == nullptr) return;
  // The picture's rectangle, held inside the canvas that holds its pixels.
  const int32_t left = std::max(picture->BMPLeft, 0);
  const int32_t top = std::max(picture->memTop, 0) + std::max(picture->BMPTop, 0);
  // The size is cut to the canvas: a picture 300 wide at left 100 in a canvas 350 wide gets width
  // 250.
  const int32_t width = std::min(picture->BMPwidth, canvas->width() - left);
  const int32_t height = std::min(picture->BMPheight, canvas->height() - top);
  if (width <= 0 || height <= 0) return;
  const int32_t pitch = canvas->pitch();
  // Four bytes per pixel. The products are 64-bit, so a large row offset does not overflow before
  // the add.
  uint8_t* pixels = canvas->bits() + int64_t(top) * pitch + int64_t(left) * 4;
  if (m_colourMode) {
    // Every colour must have come: an empty text is no number.
    const std::optional<uint32_t> fore = GraphColourNumber(m_fore),
                                  zero = GraphColourNumber(m_zero),
                                  back = GraphColourNumber(m_back);
    // A colour never given skips the drawing altogether; it does not fall back to the plain
    // routine.
    if (!fore || !zero || !back) return;
    using Fn =
        void(const char*, uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, float);
    if (auto* draw = DeclaredRoutine<Fn>(kDrawingLibrary, "WaveAnzeigeFarbig"))
      draw(m_samplePath.c_str(), pixels, width, height, pitch, int32_t(*fore), int32_t(*zero),
           int32_t(*back), m_contrast);
  } else {
    using Fn = void(const char*, uint8_t*, int32_t, int32_t, int32_t);
    if (auto* draw = DeclaredRoutine<Fn>(kDrawingLibrary, "WaveAnzeige"))
      draw(m_samplePath.c_str(), pixels, width, height, pitch);
  }
}

void RQWaveGraph::LoadGraphics(RQSourceMaster* sourcemaster) {
  LoadPictures(sourcemaster, {PictureSlot::Passive});
  // The wave is drawn after the load, onto the loaded pixels.
  DrawWave();
}

void RQWaveGraph::LoadSample(const std::string& path, RQSourceMaster*& cache) {
  m_samplePath = path;
  RQBitmap* picture = Picture(PictureSlot::Passive);
  // The picture is loaded only when it is not yet loaded; otherwise the new wave is drawn onto the
  // same pixels.
  if (picture != nullptr && !picture->loaded) picture->LoadGraphics(cache, true);
  DrawWave();
  Paint();
}

void RQWaveGraph::Paint() {
  RQBitmap* picture = Picture(PictureSlot::Passive);
  // Nothing is painted without a scene canvas.
  if (picture != nullptr && Leinwand() != nullptr)
    picture->Paint(Leinwand(), *this, 0, 0, true, true);
}

bool RQWaveGraph::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                bool itsme) {
  // The return value tells the caller whether the element took the mouse.
  const bool inside = HitTest(mausx, mausy);
  if (inside) PushMe(true);
  return inside;
}

bool RQWaveGraph::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  return HitTest(mausx, mausy);
}

bool RQWaveGraph::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return HitTest(mausx, mausy);
}

// DoCalls is ignored: the graph never sends a command.
void RQWaveGraph::PushMe(bool DoCalls) { TogglePress(BStatus); }

// Only the two plain states gain a rollover, and every call restarts the clock.
void RQWaveGraph::StartFade() {
  if (BStatus == ElementState::Active) {
    SetElementState(ElementState::ActiveRollover);
  } else if (BStatus == ElementState::Passive) {
    SetElementState(ElementState::PassiveRollover);
  }
  BFadestarttime = int32_t(TimeGetTime());
}

bool RQWaveGraph::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  // While the mouse stays inside, the clock restarts at each poll, so the 500 ms count from the
  // last poll inside.
  if (HitTest(actualMouseX, actualMouseY)) {
    BFadestarttime = int32_t(TimeGetTime());
    return true;
  }
  // Moving the start a second back makes k below at most -1000, so the rollover ends at this poll.
  if (InStrText(BSubTyp, "NOFADE") > 0) BFadestarttime = int32_t(uint32_t(BFadestarttime) - 1000u);
  // k is the share still remaining, in thousandths. After 250 ms it is 500, after 500 ms it is 0
  // (still rolled over), and after 501 ms it is -2.
  const int32_t t = zvac::ClockDiff(TimeGetTime(), uint32_t(BFadestarttime));
  const double k = std::nearbyint((1.0 - double(t) / kRolloverMs) * 1000.0);
  if (k >= 0) return true;
  // Once the rollover has ended, a rollover state falls back to its plain form and false is
  // returned.
  if (BStatus == ElementState::PassiveRollover) {
    SetElementState(ElementState::Passive);
  } else if (BStatus == ElementState::ActiveRollover) {
    SetElementState(ElementState::Active);
  }
  return false;
}

// Every call repaints, even when the state does not change.
void RQWaveGraph::SetElementState(int32_t elementState, bool Paintforceflag, bool fromfade) {
  BStatus = elementState;
  Paint();
}

void RQWaveGraph::ResetElement() {
  // Only a non-passive element is reset, so a passive one is not repainted.
  if (BStatus != ElementState::Passive) SetElementState(ElementState::Passive);
}

void RQWaveGraph::ResetRadioGroup(const std::string& RadioGroupName) {
  // Only an active member of that radio group is reset; a rollover state is left alone.
  if (EqualsText(RadioGroupName, BRadiogroup) && BStatus == ElementState::Active) ResetElement();
}

}  // namespace korvan
