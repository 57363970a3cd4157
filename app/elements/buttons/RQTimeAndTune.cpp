/*
 * Hosts a pad of one or more XY sliders on a separate TimeAndTuneForm and relays their values to
 * the interface bridge. CreateElement registers the element's shortcuts and reads its specials
 * into fields through ApplySpecial. Only then does it build the form and its sliders, because they
 * take those fields. The first Paint places the panel on the canvas. Value reads and writes pass
 * through to the form. Shortcut messages run a member on slider 1 and then report the result under
 * "sliderchanged", the event name UniversalObjectBefehl also relays. UnloadAll drops the form, the
 * pictures and the stored references.
 */
#include "elements/buttons/RQTimeAndTune.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

#include "elements/buttons/TimeAndTuneForm.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Surface.h"
#include "zvac/files/ZvPath.h"

namespace korvan {

namespace {
// This is the upper bound for SLIDERNUMBER; 0 passes and leaves the pad without sliders.
constexpr int32_t kPadMostSliders = 32767;

// A number special: numeric text rounded to a whole number; nothing else.
std::optional<int32_t> PadNumber(const std::string& value) {
  if (!IsNumeric(value)) return std::nullopt;
  const double v = Val(value);
  // A number that overflows is rejected just like text.
  if (!std::isfinite(v)) return std::nullopt;
  return CLng(v);
}

// The colour of an "&H" text (blue, green, red bytes).
int32_t PadColour(const std::string& hex) {
  uint32_t colour = 0;
  // Reading starts after the two-character prefix, which is not checked, and stops at the first
  // non-hex character, so "&HFF00zz" gives 0xFF00.
  for (size_t i = 2; i < hex.size() && std::isxdigit(static_cast<unsigned char>(hex[i])); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(hex[i])));
    colour = (colour << 4) | uint32_t(c <= '9' ? c - '0' : c - 'A' + 10);
  }
  // Only the low 24 bits stay, so "&H1234567" gives 0x234567.
  return int32_t(colour & 0xFFFFFF);
}

}  // namespace

RQTimeAndTune::RQTimeAndTune() { ActiveElement = false; }
RQTimeAndTune::~RQTimeAndTune() = default;

void RQTimeAndTune::CreateElement(const RQTransferbutton& transferButton,
                                  KeyedList<RQTransferBitmap*>* bitmapcoll,
                                  KeyedList<RQTransferbutton*>* buttoncoll,
                                  RQPersistanceMaster2* PersistanceMaster,
                                  RQSourceMaster* sourcemaster, RQToolBox2* toolobject,
                                  RQInterface* interfaceobject, int32_t elementindex) {
  // These are stored before anything else, because ApplySpecial builds its pictures with the
  // bridge and the tool.
  m_bridge = interfaceobject;
  m_source = sourcemaster;
  m_tool = toolobject;
  RQCommon::CreateElement(transferButton, bitmapcoll, buttoncoll, PersistanceMaster, sourcemaster,
                          toolobject, interfaceobject, elementindex);
  // Without a bridge the scene index is 0 and no shortcut is registered.
  m_sceneIndex = m_bridge != nullptr ? m_bridge->GetSceneIndex(scene) : 0;
  if (m_bridge != nullptr) {
    for (int32_t i = 1; i <= ShortcutCount(); ++i) {
      const auto [message, keys] = Shortcut(i);
      m_bridge->SetShorcut(m_sceneIndex, ElementIndex(), message, keys);
    }
  }
  // The pad has one slider unless SLIDERNUMBER says otherwise; specials run in order, so a later
  // special with the same name wins.
  m_sliderNumber = 1;
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    ApplySpecial(name, value, bitmapcoll);
  }
  // The form is built after the specials because it takes the slider count, the limits and NOTOUCH
  // from them.
  m_form = std::make_unique<TimeAndTuneForm>();
  m_form->Create(this, m_bridge, m_tool, ElementIndex(), m_sliderNumber);
  m_form->SetLimits(m_minX, m_maxX, m_minY, m_maxY);
  m_form->NoTouch = m_noTouch;
  // Only the size goes through CalcKoord; start values and limits pass unchanged.
  const int32_t width = m_bridge != nullptr ? m_bridge->CalcKoord(m_sliderWidth) : m_sliderWidth;
  const int32_t height = m_bridge != nullptr ? m_bridge->CalcKoord(m_sliderHeight) : m_sliderHeight;
  for (int32_t i = 1; i <= m_sliderNumber; ++i)
    m_form->CreateSlider(i, m_startX, m_startY, width, height);
}

void RQTimeAndTune::ApplySpecial(const std::string& name, const std::string& value,
                                 KeyedList<RQTransferBitmap*>* bitmapcoll) {
  const auto is = [&name](std::string_view word) { return EqualsText(name, word); };
  // The value is parsed once here, but only the names after the !number test use it.
  const std::optional<int32_t> number = PadNumber(value);
  const auto picture = [&](std::unique_ptr<RQBitmap>& bitmap) {
    // An empty value, a missing collection or an unknown picture name keeps whatever bitmap was
    // set before.
    if (value.empty() || bitmapcoll == nullptr) return;
    RQTransferBitmap* const* description = bitmapcoll->Find(value);
    if (description == nullptr || *description == nullptr) return;
    bitmap = std::make_unique<RQBitmap>();
    bitmap->CreateBitmap(**description, m_bridge, false, m_tool);
  };
  if (is("Background")) {
    picture(m_background);
  } else if (is("Slider")) {
    picture(m_slider);
  } else if (is("TRANSPARENCY")) {
    if (value.empty()) return;
    // Without a tool, the text is read as it stands, from its third character on.
    m_transparency = PadColour(m_tool != nullptr ? m_tool->RGBHexen(value) : value);
    m_hasTransparency = true;
  } else if (is("NOTOUCH")) {
    // Only "TRUE" sets this flag, and nothing here clears it again.
    if (EqualsText(value, "TRUE")) m_noTouch = true;
  } else if (!number) {
    return;
  } else if (is("SLIDERNUMBER")) {
    // A count out of range keeps the previous count.
    if (*number >= 0 && *number <= kPadMostSliders) m_sliderNumber = *number;
  } else if (is("minX")) {
    m_minX = *number;
  } else if (is("maxX")) {
    m_maxX = *number;
  } else if (is("minY")) {
    m_minY = *number;
  } else if (is("maxY")) {
    m_maxY = *number;
  } else if (is("STARTWERTX")) {
    m_startX = *number;
  } else if (is("STARTWERTY")) {
    m_startY = *number;
  } else if (is("SLIDERWIDTH")) {
    m_sliderWidth = *number;
  } else if (is("SLIDERHEIGHT")) {
    m_sliderHeight = *number;
  } else if (is("SHORTCUTMINUSSTEPX")) {
    // Each setting has an absolute form and a promille form that exclude each other: setting one
    // zeroes the other, so whichever of the two specials is read last decides.
    m_minusX = *number, m_minusXPromille = 0;
  } else if (is("SHORTCUTMINUSSTEPY")) {
    m_minusY = *number, m_minusYPromille = 0;
  } else if (is("SHORTCUTPLUSSTEPX")) {
    m_plusX = *number, m_plusXPromille = 0;
  } else if (is("SHORTCUTPLUSSTEPY")) {
    m_plusY = *number, m_plusYPromille = 0;
  } else if (is("SHORTCUTNEUTRALVALUEX")) {
    // The flag, not the values, tells SetNeutral which form to use.
    m_neutralX = *number, m_neutralXPromille = 0, m_neutralXIsPromille = false;
  } else if (is("SHORTCUTNEUTRALVALUEY")) {
    m_neutralY = *number, m_neutralYPromille = 0, m_neutralYIsPromille = false;
  } else if (is("SHORTCUTMINUSSTEPXPROMILLE")) {
    m_minusXPromille = *number, m_minusX = 0;
  } else if (is("SHORTCUTMINUSSTEPYPROMILLE")) {
    m_minusYPromille = *number, m_minusY = 0;
  } else if (is("SHORTCUTPLUSSTEPXPROMILLE")) {
    m_plusXPromille = *number, m_plusX = 0;
  } else if (is("SHORTCUTPLUSSTEPYPROMILLE")) {
    m_plusYPromille = *number, m_plusY = 0;
  } else if (is("SHORTCUTNEUTRALVALUEXPROMILLE")) {
    m_neutralXPromille = *number, m_neutralX = 0, m_neutralXIsPromille = true;
  } else if (is("SHORTCUTNEUTRALVALUEYPROMILLE")) {
    m_neutralYPromille = *number, m_neutralY = 0, m_neutralYIsPromille = true;
  }
}

void RQTimeAndTune::LoadGraphics(RQSourceMaster* sourcemaster) {
  // The pictures load from the source given to CreateElement, not from the argument.
  if (m_background) m_background->LoadGraphics(m_source, false);
  if (m_slider) m_slider->LoadGraphics(m_source, false);
  // Slider windows are cut to shape only when there is a TRANSPARENCY colour and a slider picture.
  if (m_hasTransparency && m_slider) ShapeSliders();
}

void RQTimeAndTune::ShapeSliders() {
  if (!m_form) return;
  // Regions go to the windows at once; nothing keeps their handles.
  constexpr bool kReleaseAtOnce = true;
  const std::string name = m_slider->BMPSourcePath;
  const std::string picturePath = (m_bridge != nullptr ? m_bridge->picPath : "") + name;
  // A ".bmp" picture has its mask beside it; any other picture is tried as
  // its own mask but never written over.
  std::string maskPath = picturePath;
  const size_t n = picturePath.size();
  const bool ownMask = n >= 4 && EqualsText(std::string_view(picturePath).substr(n - 4), ".bmp");
  // For "knob.bmp" the code looks for "knob.msk" under picPath; "knob.png" keeps its own path as
  // the mask path, with ownMask false.
  if (ownMask) maskPath = picturePath.substr(0, n - 4) + ".msk";
  // A picture outside the picture folder is cut, but no mask is read or
  // written beside it.
  if (!zvac::StaysInFolder(name)) maskPath.clear();
  // A plain RQToolBox2 is used only for the file check.
  const RQToolBox2 checker;
  for (int32_t i = 1; i <= m_sliderNumber; ++i) {
    platform::gfx::Surface* window = m_form->Slider(i);
    if (window == nullptr) continue;
    // Each window first gets the whole picture at its origin and is cut afterwards.
    m_slider->PartialPaint(window, 0, 0, m_slider->BMPwidth, m_slider->BMPheight, 0, 0, 0, 0,
                           false);
    if (!maskPath.empty() && checker.CheckFile(maskPath))
      m_slider->UseMaskStanzen(window, maskPath, kReleaseAtOnce);
    else
      m_slider->Stanzen(window, m_transparency, kReleaseAtOnce, ownMask ? maskPath : "");
  }
}

void RQTimeAndTune::SetLeinwand(platform::gfx::Surface* F) {
  RQCommon::SetLeinwand(F);
  m_canvasForm = F;
}

void RQTimeAndTune::Paint() {
  if (!m_form) return;
  // This block runs only once. The background is drawn into the panel, offset by minus the
  // element's position. Then the panel is placed, parented to the canvas when one is set, and
  // enabled unless NOTOUCH is set.
  if (!m_placed) {
    if (m_background) m_background->Paint(m_form->Panel(), *this, -BLeft, -BTop, false, true);
    m_form->PlacePanel(BLeft, BTop, BWidth, BHeight);
    if (m_canvasForm != nullptr) m_form->SetParent(m_canvasForm->handle());
    m_form->SetEnabled(!m_noTouch);
    m_placed = true;
  }
  for (int32_t i = 1; i <= m_sliderNumber; ++i) {
    // Every Paint puts slider 1 back to STARTWERTX and STARTWERTY before showing the sliders.
    if (i == 1) m_form->SetTTValues(m_startX, m_startY, 1);
    m_form->ShowSlider(i);
  }
  m_form->ShowPanel();
}

std::any RQTimeAndTune::UniversalObjectBefehl(const std::string& FunctionName,
                                              const EventArgs& values) {
  // A missing argument comes back as an empty any.
  const auto value = [&values](size_t i) { return i < values.size() ? values[i] : std::any(); };
  if (EqualsText(FunctionName, "sliderchanged")) {
    const auto number = [](const std::any& v) {
      if (const auto* d = std::any_cast<double>(&v)) return *d;
      if (const auto* i = std::any_cast<int32_t>(&v)) return double(*i);
      // Only double and int32_t values are read; any other type counts as 0.
      return 0.0;
    };
    // The element index goes out as text.
    if (m_bridge != nullptr)
      m_bridge->TimeAndTuneEvent(FunctionName, std::to_string(ElementIndex()), number(value(0)),
                                 number(value(1)));
  } else if (EqualsText(FunctionName, "OLEDragDrop") && m_dragDrop && m_bridge != nullptr) {
    // Drag and drop is relayed only when m_dragDrop is set and a bridge exists; other names do
    // nothing, and the result is always empty.
    m_bridge->DragDropEvent(FunctionName, value(0), value(1), value(2), value(3), value(4),
                            value(5));
  }
  return {};
}

// ---- the value operations, on the panel

void RQTimeAndTune::SetTTValues(double x, double y, int32_t reglerIndex) {
  // Before CreateElement and after UnloadAll there is no form: setters then do nothing, and
  // getters leave x and y as they were passed in.
  if (m_form) m_form->SetTTValues(x, y, reglerIndex);
}
void RQTimeAndTune::SetTTValuesByPromille(int32_t x, int32_t y, int32_t reglerIndex) {
  if (m_form) m_form->SetTTValuesByPromille(x, y, reglerIndex);
}
void RQTimeAndTune::SetTTValuesByPercent(int32_t x, int32_t y, int32_t reglerIndex) {
  if (m_form) m_form->SetTTValuesByPercent(x, y, reglerIndex);
}
void RQTimeAndTune::GetTTValues(double& x, double& y, int32_t reglerIndex) {
  if (m_form) m_form->GetTTValues(x, y, reglerIndex);
}
void RQTimeAndTune::GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t reglerIndex) {
  if (m_form) m_form->GetTTValuesByPromille(x, y, reglerIndex);
}
void RQTimeAndTune::GetTTValuesByPercent(int32_t& x, int32_t& y, int32_t reglerIndex) {
  if (m_form) m_form->GetTTValuesByPercent(x, y, reglerIndex);
}

// ---- shortcuts, all on slider 1

void RQTimeAndTune::ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift,
                                  int32_t x, int32_t y) {
  using Member = void (RQTimeAndTune::*)();
  // The message picks its member through EqualsText and the first match runs; an unknown message
  // changes nothing and reports nothing.
  static constexpr std::pair<const char*, Member> kMembers[] = {
      {"MINX", &RQTimeAndTune::MINX_Event},         {"MINY", &RQTimeAndTune::MINY_Event},
      {"MAXX", &RQTimeAndTune::MAXX_Event},         {"MAXY", &RQTimeAndTune::MAXY_Event},
      {"MINUSX", &RQTimeAndTune::MINUSX_Event},     {"MINUSY", &RQTimeAndTune::MINUSY_Event},
      {"PLUSX", &RQTimeAndTune::PLUSX_Event},       {"PLUSY", &RQTimeAndTune::PLUSY_Event},
      {"NEUTRALX", &RQTimeAndTune::NEUTRALX_Event}, {"NEUTRALY", &RQTimeAndTune::NEUTRALY_Event},
      {"NEUTRAL", &RQTimeAndTune::NEUTRAL_Event}};
  for (const auto& [name, member] : kMembers) {
    if (!EqualsText(message, name)) continue;
    (this->*member)();
    double vx = 0, vy = 0;
    // The values read back after the change are reported under "sliderchanged", as if the slider
    // had been moved.
    GetTTValues(vx, vy, 1);
    if (m_bridge != nullptr)
      m_bridge->TimeAndTuneEvent("sliderchanged", std::to_string(ElementIndex()), vx, vy);
    return;
  }
}

void RQTimeAndTune::MINX_Event() {
  int32_t x = 0, y = 0;
  // Only y is needed here; it is read so that setting x to 0 promille keeps y where it was.
  GetTTValuesByPromille(x, y, 1);
  SetTTValuesByPromille(0, y, 1);
}
void RQTimeAndTune::MINY_Event() {
  int32_t x = 0, y = 0;
  GetTTValuesByPromille(x, y, 1);
  SetTTValuesByPromille(x, 0, 1);
}
void RQTimeAndTune::MAXX_Event() {
  int32_t x = 0, y = 0;
  GetTTValuesByPromille(x, y, 1);
  SetTTValuesByPromille(1000, y, 1);
}
void RQTimeAndTune::MAXY_Event() {
  int32_t x = 0, y = 0;
  GetTTValuesByPromille(x, y, 1);
  SetTTValuesByPromille(x, 1000, 1);
}

void RQTimeAndTune::Step(bool xAxis, int32_t promille, int32_t value) {
  // A promille step wins over an absolute one, and with both zero nothing moves. For example, at
  // 400 promille a plus step of 50 sets 450.
  if (promille != 0) {
    int32_t x = 0, y = 0;
    GetTTValuesByPromille(x, y, 1);
    (xAxis ? x : y) += promille;
    SetTTValuesByPromille(x, y, 1);
  } else if (value != 0) {
    double x = 0, y = 0;
    GetTTValues(x, y, 1);
    (xAxis ? x : y) += value;
    SetTTValues(x, y, 1);
  }
}

// The minus shortcuts negate the configured steps.
void RQTimeAndTune::MINUSX_Event() { Step(true, -m_minusXPromille, -m_minusX); }
void RQTimeAndTune::MINUSY_Event() { Step(false, -m_minusYPromille, -m_minusY); }
void RQTimeAndTune::PLUSX_Event() { Step(true, m_plusXPromille, m_plusX); }
void RQTimeAndTune::PLUSY_Event() { Step(false, m_plusYPromille, m_plusY); }

void RQTimeAndTune::SetNeutral(bool xAxis) {
  // Only the chosen axis is set; the other axis keeps its current value, read in the same unit.
  const bool promille = xAxis ? m_neutralXIsPromille : m_neutralYIsPromille;
  if (promille) {
    int32_t x = 0, y = 0;
    GetTTValuesByPromille(x, y, 1);
    (xAxis ? x : y) = xAxis ? m_neutralXPromille : m_neutralYPromille;
    SetTTValuesByPromille(x, y, 1);
  } else {
    double x = 0, y = 0;
    GetTTValues(x, y, 1);
    (xAxis ? x : y) = xAxis ? m_neutralX : m_neutralY;
    SetTTValues(x, y, 1);
  }
}

void RQTimeAndTune::NEUTRALX_Event() { SetNeutral(true); }
void RQTimeAndTune::NEUTRALY_Event() { SetNeutral(false); }

void RQTimeAndTune::NEUTRAL_Event() {
  // When both axes use one unit, a single call sets them. With mixed units, Y is set first and
  // then X, each with its own read and write.
  if (m_neutralXIsPromille && m_neutralYIsPromille) {
    SetTTValuesByPromille(m_neutralXPromille, m_neutralYPromille, 1);
  } else if (!m_neutralXIsPromille && !m_neutralYIsPromille) {
    SetTTValues(m_neutralX, m_neutralY, 1);
  } else {
    NEUTRALY_Event();
    NEUTRALX_Event();
  }
}

void RQTimeAndTune::UnloadAll() {
  // References are dropped first, then the form is unloaded and destroyed, then both pictures,
  // then the base element.
  m_bridge = nullptr;
  m_source = nullptr;
  m_tool = nullptr;
  m_canvasForm = nullptr;
  if (m_form) m_form->UnloadAll();
  m_form.reset();
  for (auto* picture : {&m_background, &m_slider}) {
    if (*picture) (*picture)->UnloadAll();
    picture->reset();
  }
  RQCommon::UnloadAll();
}

}  // namespace korvan
