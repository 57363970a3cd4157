/*
 * The animation element: a strip picture of numbered phases whose shown phase follows the
 * element's state, played forward when it is switched on and backward when it is switched off.
 * CreateElement builds the frame, applies the special settings, then restores the state from
 * persistence or the button's state word; a shaped element asks the engine for a shape box window.
 * A push enters the element in the on- or off-collection under its index and stamps a start time.
 * DoAnimationOnControl and DoAnimationOffControl, called repeatedly, then pick the phase from the
 * elapsed time and end in Active or Passive.
 */
#include "elements/pictures/RQAnimation.h"

#include <cmath>
#include <filesystem>

#include "elements/pictures/ShapeBox.h"
#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Surface.h"
#include "zvac/ZvClock.h"
#include "zvac/files/ZvPath.h"

namespace korvan {

namespace {

// The mask file beside the strip picture: ".bmp" becomes ".msk"; any other
// name gets ".msk" appended, so the mask never overwrites the picture.
std::string StripMaskName(const std::string& picture) {
  // For example "strip.bmp" gives "strip.msk" and "strip.png" gives "strip.png.msk".
  const size_t n = picture.size();
  if (n >= 4 && EqualsText(std::string_view(picture).substr(n - 4), ".bmp"))
    return picture.substr(0, n - 4) + ".msk";
  return picture + ".msk";
}

}  // namespace

RQAnimation::RQAnimation()
    : HostedElement({PictureSlot::ResizePattern_P, PictureSlot::ResizePattern_A,
                     PictureSlot::ResizePattern_PR, PictureSlot::ResizePattern_AR},
                    true) {}
RQAnimation::~RQAnimation() = default;

void RQAnimation::CreateElement(const RQTransferbutton& transferButton,
                                KeyedList<RQTransferBitmap*>* bitmapcoll,
                                KeyedList<RQTransferbutton*>* buttoncoll,
                                RQPersistanceMaster2* PersistanceMaster,
                                RQSourceMaster* sourcemaster, RQToolBox2* toolobject,
                                RQInterface* interfaceobject, int32_t elementindex,
                                KeyedList<int32_t>* AnimationOnColl,
                                KeyedList<int32_t>* AnimationOffColl, ISkinEngine* appmaster) {
  // These defaults are set before the specials run, so a "Phases" or phase special can still
  // override them.
  m_engine = appmaster;
  FramesPerSecond = 24.0;
  ActualPhase = 1;
  m_onColl = AnimationOnColl;
  m_offColl = AnimationOffColl;
  // The copy, the tables and the resize patterns; the specials act below.
  CreateFrame(transferButton, bitmapcoll, buttoncoll, PersistanceMaster, toolobject,
              interfaceobject, elementindex);
  // Without a bridge the element counts as scene 0.
  SceneIndex = Bridge() != nullptr ? Bridge()->GetSceneIndex(scene) : 0;

  TransparencyColor = 0;
  // The bitmap collection is reachable only while the specials run, so that "Animation" can find
  // its picture description; afterwards ApplySpecial ignores that special.
  m_bitmaps = bitmapcoll;
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    ApplySpecial(name, value);
  }
  m_bitmaps = nullptr;

  // A scope of 0 means no persistence; a stored word wins, and an empty one falls back to the
  // button's own state word.
  m_scope = Persistence() != nullptr ? RQPersistanceMaster2::CPersistenz(BPersistenz) : 0;
  std::string word;
  if (m_scope != 0) word = Persistence()->GetPersistantValue(BName, m_scope);
  if (word.empty()) word = transferButton.state;
  SetStatus(CF::ParseStateWord(word));

  if (Shaped && m_engine != nullptr) m_engine->Intern_CreateShapeBox(SceneIndex, this);
}

void RQAnimation::ApplySpecial(const std::string& name, const std::string& value) {
  // Flags can only be switched on, and only by the word "TRUE"; numeric specials take effect only
  // when the value is numeric.
  const bool on = EqualsText(value, "TRUE");
  const bool number = !value.empty() && IsNumeric(value);
  if (EqualsText(name, "TRANSPARENCY")) {
    if (!value.empty()) {
      // The colour text goes through RGBHexen, using a temporary tool box when the element has
      // none.
      const std::string hex =
          Tool() != nullptr ? Tool()->RGBHexen(value) : RQToolBox2().RGBHexen(value);
      TransparencyColor = CLng(Val(hex));
    }
  } else if (EqualsText(name, "SHAPED")) {
    if (on) Shaped = true;
  } else if (EqualsText(name, "Animation")) {
    if (value.empty() || m_bitmaps == nullptr) return;
    RQTransferBitmap* const* description = m_bitmaps->Find(value);
    if (description == nullptr || *description == nullptr) return;
    m_picture = std::make_unique<RQBitmap>();
    m_picture->CreateBitmap(**description, Bridge(), false, Tool());
  } else if (EqualsText(name, "Phases")) {
    // Phases feeds Duration and bounds the frames PaintInto will draw.
    if (number) Phases = CLng(Val(value));
  } else if (EqualsText(name, "ActivePhase")) {
    if (number) {
      ActivePhase = CLng(Val(value));
      // Giving an active phase also makes the element clickable; StripHit refuses elements without
      // it.
      ActiveElement = true;
    }
  } else if (EqualsText(name, "clickTransparent")) {
    if (on) clickTransparent = true;
  } else if (EqualsText(name, "PassivePhase")) {
    if (number) PassivePhase = CLng(Val(value));
  } else if (EqualsText(name, "REMOTED")) {
    if (on) Remoted = true;
  } else if (EqualsText(name, "NOTOUCH")) {
    if (on) NoTouch = true;
  } else if (EqualsText(name, "ONEWAY")) {
    if (on) OneWay = true;
  }
}

void RQAnimation::SetStatus(int32_t state) {
  BStatus = state;
  const char* word = nullptr;
  // Only Passive, Active and Invisible choose a phase and are persisted; any other state keeps
  // ActualPhase and writes nothing.
  switch (state) {
    case ElementState::Passive:
      ActualPhase = PassivePhase;
      word = "passive";
      break;
    case ElementState::Active:
      ActualPhase = ActivePhase;
      word = "active";
      break;
    case ElementState::Invisible:
      ActualPhase = InvisiblePhase;
      word = "invisible";
      break;
    default:
      break;
  }
  if (word != nullptr && m_scope != 0 && Persistence() != nullptr)
    Persistence()->SetPersistantValue(m_scope, BName, word);
}

// Paints only when a strip picture exists; the result is always 0.
int32_t RQAnimation::SetPhase(int32_t phase) {
  ActualPhase = phase;
  if (m_picture) Paint();
  return 0;
}

void RQAnimation::OrganiseAnimation() {
  const std::string key = std::to_string(ElementIndex());
  // A passive element plays on, an active one plays off; the key check keeps each index at most
  // once per collection, but a repeated push still restarts the start time.
  if (BStatus == ElementState::Passive) {
    if (m_onColl != nullptr && m_onColl->Find(key) == nullptr) m_onColl->Add(ElementIndex(), key);
    animationOnStartTime = zvac::TimeGetTime();
  } else if (BStatus == ElementState::Active) {
    if (m_offColl != nullptr && m_offColl->Find(key) == nullptr)
      m_offColl->Add(ElementIndex(), key);
    animationOffStartTime = zvac::TimeGetTime();
  }
}

// Milliseconds for the whole strip: 12 phases at 24 frames per second give 500 ms; zero or
// non-finite speed or zero phases give 0.
double RQAnimation::Duration() const {
  if (FramesPerSecond == 0 || Phases == 0 || !std::isfinite(FramesPerSecond)) return 0;
  return double(Phases) * 1000.0 / FramesPerSecond;
}

bool RQAnimation::DoAnimationOnControl() {
  const double duration = Duration();
  // With nothing to play the element turns Active at once and reports that it is finished.
  if (duration <= 0) {
    // Nothing to play: the strip is switched on at once.
    SetStatus(ElementState::Active);
    Paint();
    return false;
  }
  const double e = zvac::ClockDiff(zvac::TimeGetTime(), animationOnStartTime);
  // v counts down from 1000 to 0 over the duration. With 12 phases and 500 ms, 125 ms elapsed
  // gives v = 750 and frame floor(0.25 * 12) + 1 = 4.
  const int32_t v = CLng((1.0 - e / duration) * 1000.0);
  const float s = float(v) / 1000.0f;
  const int32_t frame = int32_t(std::floor((1.0 - double(s)) * Phases)) + 1;
  // From 11/12 of the duration on the last strip phase is painted, then SetStatus replaces
  // ActualPhase by ActivePhase without repainting.
  if (frame >= Phases) {
    ActualPhase = Phases;
    Paint();
    SetStatus(ElementState::Active);
  } else if (frame != ActualPhase) {
    ActualPhase = frame;
    Paint();
  }
  // The element keeps playing until the elapsed time passes the duration and v turns negative.
  return v >= 0;
}

bool RQAnimation::DoAnimationOffControl() {
  const double duration = Duration();
  if (duration <= 0) {
    ActualPhase = PassivePhase;
    Paint();
    SetStatus(ElementState::Passive);
    return false;
  }
  const double e = zvac::ClockDiff(zvac::TimeGetTime(), animationOffStartTime);
  // v rises from 0 to 1000; with 12 phases and 500 ms, 125 ms gives v = 250 and frame 12 - 3 = 9,
  // and 500 ms gives frame 0, which ends in Passive.
  const int32_t v = CLng(e / duration * 1000.0);
  const float s = float(v) / 1000.0f;
  const int32_t frame = Phases - int32_t(std::floor(double(s) * Phases));
  if (frame <= 0) {
    ActualPhase = PassivePhase;
    Paint();
    SetStatus(ElementState::Passive);
  } else if (frame != ActualPhase) {
    ActualPhase = frame;
    Paint();
  }
  // True while the elapsed time is at most the duration.
  return v <= 1000;
}

// Takes the element out of both collections so neither direction keeps playing, then sets the
// state and repaints without sending a command.
void RQAnimation::ResetAnimation(const std::string& elementState) {
  const std::string key = std::to_string(ElementIndex());
  if (m_onColl != nullptr) m_onColl->Remove(key);
  if (m_offColl != nullptr) m_offColl->Remove(key);
  animationOnActive = animationOffActive = false;
  SetStatus(CF::ParseStateWord(elementState));
  Paint();
}

// As ResetAnimation, then the element's command is sent.
void RQAnimation::ResetAnimationLoud(const std::string& elementState) {
  ResetAnimation(elementState);
  SendCommand();
}

void RQAnimation::SetShapeBox(const std::any& sbox) {
  // Only a shared ShapeBox pointer is taken; any other content leaves the current box as it is.
  if (const auto* box = std::any_cast<std::shared_ptr<ShapeBox>>(&sbox)) m_shapeBox = *box;
}

void RQAnimation::LoadGraphics(RQSourceMaster* sourcemaster) {
  if (m_picture) m_picture->LoadGraphics(sourcemaster, false);
  LoadPictures(sourcemaster);
  // Only a shaped element with both a picture and a shape box paints its phase into the box and
  // cuts the window to the picture's shape.
  if (!Shaped || !m_picture || !m_shapeBox) return;
  PaintInto(&m_shapeBox->Surface(), -BLeft, -BTop);
  CutOwnWindow();
}

void RQAnimation::CutOwnWindow() {
  // Requires the shape box and the picture, which LoadGraphics checks before calling.
  platform::gfx::Surface* own = &m_shapeBox->Surface();
  // The region goes to the window at once; nothing keeps a handle.
  constexpr bool kReleaseAtOnce = true;
  // Brush pictures are cut by the mask named in the "Mask" special under GrafikPath; a name
  // leaving the folder cuts nothing.
  if (m_picture->BMPSourceType == RQBitmap::kPatternBrush ||
      m_picture->BMPSourceType == RQBitmap::kRGBBrush) {
    std::string name = GetSpecialValue("Mask");
    if (name.empty() || !zvac::StaysInFolder(name)) return;
    // InStrText returns 0 when ".msk" is absent, so "frame" becomes "frame.msk".
    if (InStrText(name, ".msk") == 0) name += ".msk";
    m_picture->UseMaskStanzen(own, (Bridge() != nullptr ? Bridge()->GrafikPath : "") + name,
                              kReleaseAtOnce);
    return;
  }
  // A picture name leaving the picture folder is cut but writes no mask file.
  if (!zvac::StaysInFolder(m_picture->BMPSourcePath)) {
    m_picture->Stanzen(own, TransparencyColor, kReleaseAtOnce, "");
    return;
  }
  // The mask beside the picture is used when it exists; otherwise Stanzen cuts by the transparency
  // colour and is given that mask path.
  const std::string mask = (Bridge() != nullptr ? Bridge()->picPath : std::string()) +
                           StripMaskName(m_picture->BMPSourcePath);
  const bool exists =
      Tool() != nullptr ? Tool()->CheckFile(mask) : std::filesystem::is_regular_file(mask);
  if (exists) {
    m_picture->UseMaskStanzen(own, mask, kReleaseAtOnce);
  } else {
    m_picture->Stanzen(own, TransparencyColor, kReleaseAtOnce, mask);
  }
}

void RQAnimation::PaintInto(platform::gfx::Surface* target, int32_t xOffset, int32_t yOffset) {
  // A frame outside the strip (the invisible frame 0 among them) shows nothing.
  if (target == nullptr || !m_picture || ActualPhase < 1 || ActualPhase > Phases) return;
  m_picture->Paint(target, *this, xOffset, yOffset, false, true);
}

void RQAnimation::Paint() {
  if (!Shaped) {
    PaintInto(Leinwand(), 0, 0);
    return;
  }
  if (!m_shapeBox) return;
  // The shape box surface starts at the element's corner, so drawing is shifted by -BLeft, -BTop.
  PaintInto(&m_shapeBox->Surface(), -BLeft, -BTop);
  // The first shaped paint places the box over the element, parents it to the scene window and
  // shows it; UnloadAll clears the flag.
  if (!m_shapeBoxPlaced) {
    m_shapeBox->Place(BLeft, BTop, BWidth, BHeight);
    if (Bridge() != nullptr) m_shapeBox->SetParent(Bridge()->GetsceneHwnd(scene));
    m_shapeBox->Show();
    m_shapeBoxPlaced = true;
  }
}

// Sets and paints the state without sending a command.
void RQAnimation::PaintSilent(int32_t elementState) {
  SetStatus(elementState);
  Paint();
}

// Needs an active phase and a visible element; a shaped element also needs its own box to be the
// window under the main loop's mouse position, unless ignoreFindWindowCheck is set.
bool RQAnimation::StripHit(int32_t x, int32_t y) const {
  if (!ActiveElement || BStatus == ElementState::Invisible) return false;
  if (!HitTest(x, y)) return false;
  if (!Shaped || ignoreFindWindowCheck) return true;
  if (m_engine == nullptr || Bridge() == nullptr || !m_shapeBox) return false;
  const int32_t under =
      m_engine->WindowFromPoint(Bridge()->GetMainLoopMausX(), Bridge()->GetMainLoopMausY());
  return under != 0 && under == m_shapeBox->Handle();
}

bool RQAnimation::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                bool itsme) {
  // A shaped element reacts only when itsme is true, and NoTouch blocks every press.
  if ((Shaped && !itsme) || NoTouch) return false;
  const bool hit = StripHit(mausx, mausy);
  // A hit starts the animation and sends the command.
  if (hit) PushMe(true);
  return hit;
}

bool RQAnimation::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  // Only reports the hit; nothing is triggered on release.
  return (itsme || !Shaped) && StripHit(mausx, mausy);
}

void RQAnimation::PushMe(bool DoCalls) {
  OrganiseAnimation();
  if (DoCalls) SendCommand();
}

void RQAnimation::SendCommand() { SendPush(true); }

void RQAnimation::SetElementState(int32_t elementState, bool Paintforceflag, bool fromfade) {
  // The same state is skipped unless painting is forced.
  if (!Paintforceflag && elementState == BStatus) return;
  SetStatus(elementState);
  Paint();
}

void RQAnimation::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  if (!Paintforceflag && elementState == BStatus) return;
  SetStatus(elementState);
  Paint();
  SendCommand();
}

void RQAnimation::ResetElement() {
  // Forced, so the passive phase is repainted even if nothing else changed.
  if (BStatus != ElementState::Passive) SetElementState(ElementState::Passive, true);
}

void RQAnimation::ResetRadioGroup(const std::string& RadioGroupName) {
  // Only an active member of the named group drops back to passive.
  if (EqualsText(RadioGroupName, BRadiogroup) && BStatus == ElementState::Active) ResetElement();
}

void RQAnimation::UnloadAll() {
  if (m_shapeBox) {
    // The box's mouse handlers are cleared and the box hidden before it is released.
    m_shapeBox->onMouseDown = nullptr;
    m_shapeBox->onMouseUp = nullptr;
    m_shapeBox->Hide();
  }
  m_shapeBox.reset();
  m_shapeBoxPlaced = false;
  if (m_picture) m_picture->UnloadAll();
  m_picture.reset();
  m_onColl = m_offColl = nullptr;
  m_engine = nullptr;
  m_scope = 0;
  // The base class unloads last, after the element's own pictures and links are gone.
  HostedElement::UnloadAll();
}

}  // namespace korvan
