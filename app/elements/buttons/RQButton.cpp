/*
 * The skin button. CreateElement reads the description into up to five state pictures, plus a
 * private copy of the passive picture for cross-fades. It also reads the press state (from
 * persistence or the description), the shortcuts, the specials and the context menus. Paint draws
 * the picture indexed by BStatus onto the scene canvas or, for a shaped button, into its own
 * ShapeBox window. PushMe moves between passive and active as the behaviour flags from BSubTyp
 * allow, tells its groups and sends the command through the bridge. Rollovers blend over 500 ms in
 * DoFadeControl, animated buttons step through phases over 240 ms, and UnloadAll releases every
 * picture, menu and pointer.
 */
#include "elements/buttons/RQButton.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <utility>

#include "elements/buttons/Blend.h"
#include "elements/pictures/ShapeBox.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Surface.h"
#include "zvac/files/ZvPath.h"

namespace korvan {

namespace {
// The colour of an "&H" text with all its digits: read as a literal, a
// colour whose value fits 16 bits (such as "&H00FFFF") would turn negative.
int32_t ColourNumber(const std::string& hex) {
  // The first two characters are skipped unchecked, and reading stops at the first non-digit:
  // "&HFF00FF" gives 0xFF00FF. Only the low 24 bits are kept, so "&H1FFFFFF" gives 0xFFFFFF, and a
  // text without digits gives 0.
  uint32_t colour = 0;
  for (size_t i = 2; i < hex.size() && std::isxdigit(static_cast<unsigned char>(hex[i])); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(hex[i])));
    colour = (colour << 4) | uint32_t(c <= '9' ? c - '0' : c - 'A' + 10);
  }
  return int32_t(colour & 0xFFFFFF);
}

// The mask file beside a picture: ".bmp" becomes ".msk"; any other name gets
// ".msk" added, so that a picture is never read or written as a mask.
std::string MaskName(const std::string& picture) {
  // "knob.bmp" gives "knob.msk" and "knob.png" gives "knob.png.msk".
  const size_t n = picture.size();
  if (n >= 4 && EqualsText(std::string_view(picture).substr(n - 4), ".bmp"))
    return picture.substr(0, n - 4) + ".msk";
  return picture + ".msk";
}
}  // namespace

RQButton::RQButton() { ActiveElement = true; }
RQButton::~RQButton() = default;

void RQButton::CreateElement(const RQTransferbutton& transferButton,
                             KeyedList<RQTransferBitmap*>* bitmapcoll,
                             KeyedList<RQTransferbutton*>* buttoncoll,
                             RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                             RQToolBox2* toolobject, RQInterface* interfaceobject,
                             ISkinEngine* appmaster, int32_t elementindex) {
  // These are kept before RQCommon::CreateElement and the specials, because ApplySpecial and
  // MakeMenu use the bridge, the engine and the tool.
  m_bridge = interfaceobject;
  m_engine = appmaster;
  m_tool = toolobject;
  m_persistence = PersistanceMaster;
  // The copy, the shortcut and special tables; the specials act below.
  RQCommon::CreateElement(transferButton, bitmapcoll, buttoncoll, PersistanceMaster, sourcemaster,
                          toolobject, interfaceobject, elementindex);
  // The behaviour flags are read from BSubTyp after the base has taken the description. They
  // decide touch, animation, fade, shape and push handling throughout.
  m_behave = CF::ParseBehaviour(BSubTyp);
  const int32_t sceneIndex = m_bridge != nullptr ? m_bridge->GetSceneIndex(scene) : 0;
  if (m_behave.notouch) ActiveElement = false;
  // Animated buttons start at phase 1.
  if (m_behave.animated) ActualPhase = 1;

  if (bitmapcoll != nullptr) {
    // A state's picture is made only when the description names it and the list holds that name.
    // The others stay empty, and Paint then draws nothing for that state.
    const std::pair<Picture, const std::string*> names[] = {
        {kActive, &transferButton.Active},
        {kInvisible, &transferButton.Invisible},
        {kActiveRollover, &transferButton.ActiveRollover},
        {kPassive, &transferButton.Passive},
        {kPassiveRollover, &transferButton.PassiveRollover}};
    for (const auto& [picture, name] : names) {
      if (name->empty()) continue;
      RQTransferBitmap* const* description = bitmapcoll->Find(*name);
      if (description == nullptr || *description == nullptr) continue;
      m_pictures[picture] = std::make_unique<RQBitmap>();
      m_pictures[picture]->CreateBitmap(**description, m_bridge, false, m_tool);
    }
    // The cross-fade writes into a copy of the passive picture of its own.
    RQTransferBitmap* const* passive = bitmapcoll->Find(transferButton.Passive);
    // The fade copy is made only when there is a rollover picture and the behaviour has no nofade;
    // without it DoFadeControl draws no blends.
    if ((m_pictures[kActiveRollover] || m_pictures[kPassiveRollover]) && !m_behave.nofade &&
        passive != nullptr && *passive != nullptr) {
      m_fadePicture = std::make_unique<RQBitmap>();
      m_fadePicture->CreateBitmap(**passive, m_bridge, false, m_tool);
    }
  }

  // Scope 0 means not persistent, and SetStatus then never writes.
  m_scope = m_persistence != nullptr ? RQPersistanceMaster2::CPersistenz(BPersistenz) : 0;
  // A persistent button takes its scope's word: no entry means passive.
  SetStatus(CF::ParseStateWord(m_scope != 0 ? m_persistence->GetPersistantValue(BName, m_scope)
                                            : transferButton.state));

  // Shortcuts are registered only with a bridge, under the scene's index and this element's index.
  if (m_bridge != nullptr) {
    for (int32_t i = 1; i <= ShortcutCount(); ++i) {
      const auto [message, keys] = Shortcut(i);
      m_bridge->SetShorcut(sceneIndex, ElementIndex(), message, keys);
    }
  }
  // The button descriptions are held only while the specials and numbered menus are made, because
  // MakeMenu looks menu names up in them.
  m_descriptions = buttoncoll;
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    ApplySpecial(name, value);
  }
  MakeNumberedMenus();
  m_descriptions = nullptr;
  // A shaped button asks the engine for its box. Without one, Paint draws nothing for it.
  if (m_behave.shaped && m_engine != nullptr) m_engine->Intern_CreateShapeBox(sceneIndex, this);
  // This runs after the specials, which set the text options it applies.
  ApplyTextOptions();
  // The creation rectangle is the base that OrganizeResize scales from.
  m_createLeft = BLeft;
  m_createTop = BTop;
  m_createWidth = BWidth;
  m_createHeight = BHeight;
}

void RQButton::ApplySpecial(const std::string& name, const std::string& value) {
  // A flag special is on only for "TRUE" and off for any other value; a later special of the same
  // name overrides.
  const bool on = EqualsText(value, "TRUE");
  if (EqualsText(name, "RESIZER")) {
    Resizer = on;
  } else if (EqualsText(name, "TRANSPARENCY")) {
    // The value goes through RGBHexen when a tool exists, and ColourNumber then reads its digits.
    m_transparency = ColourNumber(m_tool != nullptr ? m_tool->RGBHexen(value) : value);
  } else if (EqualsText(name, "MOUSEOVEREVENTS")) {
    m_mouseOverEvents = on;
  } else if (EqualsText(name, "MOUSEOUTEVENTS")) {
    m_mouseOutEvents = on;
  } else if (EqualsText(name, "clickTransparent")) {
    clickTransparent = on;
  } else if (EqualsText(name, "multiLineText")) {
    m_multiLine = on;
  } else if (EqualsText(name, "shortenString")) {
    // An empty value keeps the earlier text.
    if (!value.empty()) m_shortenString = value;
  } else if (EqualsText(name, "leadingChars")) {
    // A value that is not a number is ignored. ApplyTextOptions applies the count only when it is
    // not -1.
    if (IsNumeric(value)) m_leadingChars = CLng(Val(value));
  } else if (EqualsText(name, "CONTEXTMENU")) {
    m_mainMenu = MakeMenu(value);
  } else if (EqualsText(name, "ContextStartX")) {
    // A position that is no number is ignored, as for the numbered menus.
    if (IsNumeric(value) && m_bridge != nullptr)
      m_mainMenuX = m_bridge->CalcKoord(CLng(Val(value))) + m_bridge->GetSceneLeft(scene);
  } else if (EqualsText(name, "ContextStartY")) {
    if (IsNumeric(value) && m_bridge != nullptr)
      m_mainMenuY = m_bridge->CalcKoord(CLng(Val(value))) + m_bridge->GetSceneTop(scene);
  }
}

std::unique_ptr<ContextMenuElement> RQButton::MakeMenu(const std::string& name) {
  // Menus come from the engine only when it is a ContextMenuMaker; otherwise no menu is made.
  auto* maker = dynamic_cast<ContextMenuMaker*>(m_engine);
  std::unique_ptr<ContextMenuElement> menu = maker != nullptr ? maker->MakeContextMenu() : nullptr;
  if (!menu) return nullptr;
  RQTransferbutton* const* description =
      m_descriptions != nullptr ? m_descriptions->Find(name) : nullptr;
  // A name without a description leaves the menu unmade.
  if (description != nullptr && *description != nullptr)
    menu->CreateElement(**description, this, m_bridge);
  return menu;
}

void RQButton::MakeNumberedMenus() {
  // Menus CONTEXTMENU1 to CONTEXTMENU100 are made, stopping at the first empty one: with 1, 2 and
  // 4 given, only 1 and 2 are made.
  for (int32_t n = 1; n <= 100; ++n) {
    const std::string number = std::to_string(n);
    const std::string name = GetSpecialValue("CONTEXTMENU" + number);
    if (name.empty()) break;
    // Positions stay -1 when they are not given or not numeric. Unlike the main menu, no scene
    // offset is added here.
    NumberedMenu entry{MakeMenu(name), name, -1, -1, n};
    const std::string x = GetSpecialValue("ContextStartX" + number);
    const std::string y = GetSpecialValue("ContextStartY" + number);
    if (m_bridge != nullptr && !x.empty() && IsNumeric(x))
      entry.x = m_bridge->CalcKoord(CLng(Val(x)));
    if (m_bridge != nullptr && !y.empty() && IsNumeric(y))
      entry.y = m_bridge->CalcKoord(CLng(Val(y)));
    m_menus.push_back(std::move(entry));
  }
}

void RQButton::PopUpContextmenu(int32_t menuIndex) {
  if (m_bridge == nullptr) return;
  ContextMenuElement* menu = nullptr;
  int32_t x = 0, y = 0;
  // Index 0 picks the main menu when there is one. Any other index picks the numbered menu of that
  // number (1-based). Index 0 without a main menu, or an index out of range, shows nothing.
  if (menuIndex != 0 || !m_mainMenu) {
    if (menuIndex < 1 || size_t(menuIndex) > m_menus.size()) return;
    const NumberedMenu& numbered = m_menus[size_t(menuIndex) - 1];
    menu = numbered.menu.get();
    x = numbered.x;
    y = numbered.y;
  } else {
    menu = m_mainMenu.get();
    x = m_mainMenuX;
    y = m_mainMenuY;
  }
  if (menu == nullptr) return;
  // The screen position adds the stored offset, the left of the scene named by the empty text,
  // this scene's left and the bridge's centre offset; the top is built the same way.
  menu->ShowContext(
      m_bridge->GetSceneLeft("") + x + m_bridge->GetSceneLeft(scene) + m_bridge->Get_CenterX(),
      m_bridge->GetSceneTop("") + y + m_bridge->GetSceneTop(scene) + m_bridge->Get_CenterY());
}

void RQButton::ApplyTextOptions() {
  // Only pictures that carry text get the options, and the fade copy is one of them.
  for (RQBitmap* bitmap :
       {m_pictures[kActive].get(), m_pictures[kInvisible].get(), m_pictures[kActiveRollover].get(),
        m_pictures[kPassive].get(), m_pictures[kPassiveRollover].get(), m_fadePicture.get()}) {
    if (bitmap == nullptr || !bitmap->hasText) continue;
    if (m_multiLine) bitmap->SetMultilineText(true);
    if (!m_shortenString.empty()) bitmap->SetShortenString(m_shortenString);
    if (m_leadingChars != -1) bitmap->SetLeadingChars(m_leadingChars);
  }
}

// The stored word is written only for passive, active and invisible. Rollover states change
// BStatus but leave the stored word as it was. CreateElement's call therefore writes back the word
// it has just read.
void RQButton::SetStatus(int32_t state) {
  BStatus = state;
  if (m_scope == 0 || m_persistence == nullptr) return;
  const char* word = state == ElementState::Passive     ? "passive"
                     : state == ElementState::Active    ? "active"
                     : state == ElementState::Invisible ? "invisible"
                                                        : nullptr;
  if (word != nullptr) m_persistence->SetPersistantValue(m_scope, BName, word);
}

void RQButton::LoadGraphics(RQSourceMaster* sourcemaster) {
  for (const Picture picture : {kActive, kPassive, kActiveRollover, kPassiveRollover, kInvisible}) {
    if (m_pictures[picture]) m_pictures[picture]->LoadGraphics(sourcemaster, false);
  }
  if (m_fadePicture) m_fadePicture->LoadGraphics(sourcemaster, true);
  // Cutting needs the passive picture's pixels, so it comes after the loads.
  if (m_behave.shaped) CutOwnWindow();
}

void RQButton::SetShapeBox(const std::any& sbox) {
  // Anything other than a shared_ptr<ShapeBox> is ignored, and the old box is kept.
  if (const auto* box = std::any_cast<std::shared_ptr<ShapeBox>>(&sbox)) m_shapeBox = *box;
}

void RQButton::CutOwnWindow() {
  RQBitmap* passive = m_pictures[kPassive].get();
  if (!m_shapeBox || passive == nullptr) return;
  platform::gfx::Surface* own = &m_shapeBox->Surface();
  // The picture is painted with the button's offset undone, so it lands at the box's (0, 0).
  passive->Paint(own, *this, -BLeft, -BTop, false, true);
  // The region handle goes to the window at once; nothing keeps it.
  constexpr bool kReleaseAtOnce = true;
  const std::string picPath = m_bridge != nullptr ? m_bridge->picPath : std::string();
  // A brush-filled picture takes its mask from the Mask special. An empty name, or one that leaves
  // the folder, returns without cutting, and ".msk" is added when the name lacks it.
  if (passive->BMPSourceType == RQBitmap::kPatternBrush ||
      passive->BMPSourceType == RQBitmap::kRGBBrush) {
    std::string name = GetSpecialValue("Mask");
    if (name.empty() || !zvac::StaysInFolder(name)) return;
    if (InStrText(name, ".msk") == 0) name += ".msk";
    passive->UseMaskStanzen(own, (m_bridge != nullptr ? m_bridge->GrafikPath : "") + name,
                            kReleaseAtOnce);
    return;
  }
  // A picture name leaving the picture folder is cut but gets no mask file.
  if (!zvac::StaysInFolder(passive->BMPSourcePath)) {
    passive->Stanzen(own, m_transparency, kReleaseAtOnce, "");
    return;
  }
  // The mask is looked for beside the picture in the picture folder. An existing mask file is
  // used; otherwise the window is cut by the transparency colour, and Stanzen is given the mask
  // path.
  const std::string mask = picPath + MaskName(passive->BMPSourcePath);
  const bool exists =
      m_tool != nullptr ? m_tool->CheckFile(mask) : std::filesystem::is_regular_file(mask);
  if (exists) {
    passive->UseMaskStanzen(own, mask, kReleaseAtOnce);
  } else {
    passive->Stanzen(own, m_transparency, kReleaseAtOnce, mask);
  }
}

void RQButton::SetLeinwand(platform::gfx::Surface* F) {
  RQCommon::SetLeinwand(F);
  m_canvas = F;
}

void RQButton::Paint() {
  // BStatus indexes m_pictures directly, so the state numbers are the picture slots. A state out
  // of range paints nothing.
  if (BStatus < 0 || BStatus >= kPictures) return;
  RQBitmap* picture = m_pictures[size_t(BStatus)].get();
  if (m_behave.shaped) {
    // Into the own window, which joins the scene with the first paint.
    if (!m_shapeBox) return;
    if (picture != nullptr)
      picture->Paint(&m_shapeBox->Surface(), *this, -BLeft, -BTop, false, true);
    // The first paint places, parents and shows the window once; UnloadAll clears the flag again.
    if (!m_windowPlaced) {
      m_shapeBox->Place(BLeft, BTop, BWidth, BHeight);
      if (m_bridge != nullptr) m_shapeBox->SetParent(m_bridge->GetsceneHwnd(scene));
      m_shapeBox->Show();
      m_windowPlaced = true;
    }
    return;
  }
  if (m_canvas != nullptr && picture != nullptr) picture->Paint(m_canvas, *this, 0, 0, false, true);
}

void RQButton::PaintSilent(int32_t elementState) {
  SetStatus(elementState);
  Paint();
}

void RQButton::SendCommand() {
  if (m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex(), "");
}

void RQButton::PushMe(bool DoCalls) {
  const int32_t s = BStatus;
  // A passive button turns active only with the on flag. An active one turns passive only with the
  // off flag; an animated one goes to PassiveRollover instead, with its phase set to the last one.
  if (s != ElementState::Active && s != ElementState::ActiveRollover) {
    if ((s == ElementState::Passive || s == ElementState::PassiveRollover) && m_behave.on)
      SetStatus(ElementState::Active);
  } else if (m_behave.off) {
    if (m_behave.animated) {
      SetStatus(ElementState::PassiveRollover);
      ActualPhase = Phases - 1;
    } else {
      SetStatus(ElementState::Passive);
    }
  }
  // The player group hears of every push, whatever the state.
  if (m_playerGroup != nullptr) m_playerGroup->Memberpushed(m_playerSlot);
  if (m_radioGroup != nullptr) {
    // A radio member always ends active; the group hears of it only when
    // the click itself made it active.
    if (BStatus == ElementState::Active) {
      m_radioGroup->Memberpushed(m_radioIndex, true);
    } else {
      // fromfade true keeps SetElementState from starting a fade-out or telling the group.
      SetElementState(ElementState::Active, true, true);
    }
  } else if (m_behave.push) {
    // Push buttons are timed from PushStartTime and added to the bridge's push collection. They
    // return here, so the command is sent only once.
    Paint();
    if (DoCalls) SendCommand();
    PushStartTime = TimeGetTime();
    if (m_bridge != nullptr) m_bridge->AddtoPushCollection(ElementIndex());
    return;
  } else {
    Paint();
  }
  if (DoCalls) SendCommand();
}

bool RQButton::HitTest(int32_t x, int32_t y) const {
  if (!CF::ElementHit(*this, x, y)) return false;
  if (!m_behave.shaped || ignoreFindWindowCheck) return true;
  // Inside the rectangle, a shaped button hits only where its own window
  // lies under the mouse: outside its outline the scene window does.
  if (m_engine == nullptr || m_bridge == nullptr || !m_shapeBox) return false;
  const int32_t under =
      m_engine->WindowFromPoint(m_bridge->GetMainLoopMausX(), m_bridge->GetMainLoopMausY());
  // A handle of 0 never matches.
  return under != 0 && under == m_shapeBox->Handle();
}

bool RQButton::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                             bool itsme) {
  // A shaped button takes the press only when its own window reports it (itsme), and a notouch
  // button never takes it.
  if ((m_behave.shaped && !itsme) || m_behave.notouch) return false;
  const bool hit = HitTest(mausx, mausy);
  if (!hit) return false;
  PushMe(true);
  // The main menu opens on every press that hits. Its stored position is offset only by the scene
  // named by the empty text, without the other offsets that PopUpContextmenu adds.
  if (m_mainMenu && m_bridge != nullptr)
    m_mainMenu->ShowContext(m_bridge->GetSceneLeft("") + m_mainMenuX,
                            m_bridge->GetSceneTop("") + m_mainMenuY);
  return true;
}

bool RQButton::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return HitTest(mausx, mausy);
}

bool RQButton::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  return (itsme || !m_behave.shaped) && HitTest(mausx, mausy);
}

void RQButton::SetElementState(int32_t elementState, bool Paintforceflag, bool fromfade) {
  // An active animated button asked for a state from outside a fade goes to StartFadeOut. That
  // acts only for Passive, so any other state is ignored here.
  if (!fromfade && m_behave.animated && BStatus == ElementState::Active) {
    StartFadeOut(elementState);
    return;
  }
  // Without the force flag, an unchanged state is not repainted.
  if (Paintforceflag || BStatus != elementState) {
    SetStatus(elementState);
    Paint();
  }
  // The group is told, with false, of a settled state only when the change did not come from a
  // fade.
  if (!fromfade && m_radioGroup != nullptr &&
      (BStatus == ElementState::Passive || BStatus == ElementState::Active)) {
    m_radioGroup->Memberpushed(m_radioIndex, false);
  }
}

void RQButton::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  // Unlike SetElementState, this sends the command on a change, tells the group with true and has
  // no fade handling.
  if (Paintforceflag || BStatus != elementState) {
    SetStatus(elementState);
    Paint();
    SendCommand();
  }
  if (m_radioGroup != nullptr &&
      (BStatus == ElementState::Passive || BStatus == ElementState::Active)) {
    m_radioGroup->Memberpushed(m_radioIndex, true);
  }
}

void RQButton::SetElementVisible(bool visiblestate) {
  // This acts only for buttons whose behaviour allows invisibility, and becoming visible always
  // returns to Passive.
  if (!m_behave.invisible) return;
  if (visiblestate && BStatus == ElementState::Invisible) {
    SetStatus(ElementState::Passive);
    Paint();
  } else if (!visiblestate && BStatus != ElementState::Invisible) {
    SetStatus(ElementState::Invisible);
    Paint();
  }
}

void RQButton::ResetElement() {
  // This force-paints, and because fromfade is false the radio group hears of it.
  if (BStatus != ElementState::Passive) SetElementState(ElementState::Passive, true, false);
}

void RQButton::ResetRadioGroup(const std::string& RadioGroupName) {
  if (EqualsText(RadioGroupName, BRadiogroup) && BStatus == ElementState::Active) ResetElement();
}

void RQButton::SetText(const std::string& text, const std::string& Textcolor, int32_t Buttonstate) {
  const std::string colour =
      !Textcolor.empty() && m_tool != nullptr ? m_tool->RGBHexen(Textcolor) : Textcolor;
  for (const Picture picture : {kPassive, kPassiveRollover, kActive, kActiveRollover}) {
    // Buttonstate -1 sets the text on all four pictures; any other value sets it only on the
    // picture of that state number. The invisible picture never gets text.
    if (Buttonstate != -1 && Buttonstate != picture) continue;
    if (m_pictures[picture]) m_pictures[picture]->SetText(text, colour);
  }
}

void RQButton::SetRadioGroup(RQElement* RGroup, int32_t mindex) {
  // When the element is not a radio group, the pointer stays null and the button acts as
  // ungrouped.
  m_radioGroup = dynamic_cast<RadioGroupFamily*>(RGroup);
  m_radioIndex = mindex;
}

void RQButton::SetPlayerGroup(RQElement* Group, int32_t mindex) {
  m_playerGroup = dynamic_cast<PlayerGroupFamily*>(Group);
  m_playerSlot = mindex;
}

void RQButton::ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift, int32_t x,
                             int32_t y) {
  // Only the "PUSH" message acts; it pushes with commands.
  if (EqualsText(message, "PUSH")) PushMe(true);
}

void RQButton::OrganizeResize(int32_t xRatio_prom, int32_t yRatio_prom) {
  // The product in 32 bits as the description's numbers are; 64 here so that
  // a large ratio cannot overflow.
  const auto scaled = [](int32_t start, int32_t size, int32_t ratio) {
    // Ratios are thousandths, applied to the creation right or bottom edge, and the size is then
    // taken off: left 100, width 50 and ratio 1500 give 150 * 1500 / 1000 - 50 = 175. Only the
    // flagged edges move, and sizes never change.
    return CLng(double(int64_t(start + int64_t(size)) * ratio) / 1000.0 - size);
  };
  if (resizeFlags & ResizeFlag::Right) BLeft = scaled(m_createLeft, m_createWidth, xRatio_prom);
  if (resizeFlags & ResizeFlag::Bottom) BTop = scaled(m_createTop, m_createHeight, yRatio_prom);
}

// ---- rollover fades and phases

void RQButton::StartFade() {
  // Only a plain passive button sends MouseOverEvent. A rollover button just repaints, and the
  // other states only restart the clock.
  switch (BStatus) {
    case ElementState::Passive:
      if (m_mouseOverEvents && m_bridge != nullptr)
        m_bridge->SendUniversalereignis("MouseOverEvent", {ElementIndex(), BName});
      SetElementState(ElementState::PassiveRollover, true, false);
      break;
    case ElementState::PassiveRollover:
      SetElementState(ElementState::PassiveRollover, true, false);
      break;
    case ElementState::Active:
      SetElementState(ElementState::ActiveRollover, true, false);
      break;
    default:
      break;
  }
  BFadestarttime = int32_t(TimeGetTime());
}

namespace {
// Milliseconds since a start on the wrapping clock.
int32_t Since(int32_t start) { return int32_t(TimeGetTime() - uint32_t(start)); }
}  // namespace

bool RQButton::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  if (HitTest(actualMouseX, actualMouseY)) {
    BFadestarttime = int32_t(TimeGetTime());
    return true;
  }
  if (m_mouseOutEvents && m_bridge != nullptr)
    m_bridge->SendUniversalereignis("MouseOutEvent", {ElementIndex(), BName});
  // Animated buttons run the phase fall-back instead of a blend.
  if (m_behave.animated) return FadeBack();
  // Moving the start a second back makes r below negative, so the rollover ends at this poll.
  if (m_behave.nofade) BFadestarttime -= 1000;
  // r is the share still remaining, in thousandths: 100 ms gone gives 800, 500 ms gives 0, and 600
  // ms gives -200.
  const int32_t r = CLng((1.0 - Since(BFadestarttime) / 500.0) * 1000.0);
  const float f = float(r) / 1000.0f;
  if (r < 0) {
    if (BStatus == ElementState::PassiveRollover) {
      SetElementState(ElementState::Passive, true, true);
    } else if (BStatus == ElementState::ActiveRollover) {
      SetElementState(ElementState::Active, true, true);
    }
    BFadestarttime = 0;
    return false;
  }
  const bool passive = BStatus == ElementState::PassiveRollover;
  if (!passive && BStatus != ElementState::ActiveRollover) return true;
  // A state without both of its pictures (or without the fade picture) is
  // not blended: nothing is drawn until the fade ends.
  const RQBitmap* plain = m_pictures[passive ? kPassive : kActive].get();
  const RQBitmap* rollover = m_pictures[passive ? kPassiveRollover : kActiveRollover].get();
  if (plain == nullptr || rollover == nullptr || !m_fadePicture) return true;
  // The weight 1 - f moves the mix toward the plain picture: at f 0.8 the copy is 80 % rollover
  // and 20 % plain.
  if (!BlendPictures(*rollover, *plain, *m_fadePicture, BWidth, BHeight, 1.0f - f)) return true;
  if (m_behave.shaped && m_shapeBox) {
    m_fadePicture->Paint(&m_shapeBox->Surface(), *this, -BLeft, -BTop, false, true);
  } else if (m_canvas != nullptr) {
    m_fadePicture->Paint(m_canvas, *this, 0, 0, false, true);
  }
  return true;
}

bool RQButton::FadeBack() {
  // x is the share of 240 ms gone. Past 1, the plain state is set and false is returned.
  const int32_t r = CLng(Since(BFadestarttime) / 240.0 * 1000.0);
  const float x = float(r) / 1000.0f;
  if (x > 1) {
    if (BStatus == ElementState::PassiveRollover) {
      SetElementState(ElementState::Passive, true, false);
    } else if (BStatus == ElementState::ActiveRollover) {
      SetElementState(ElementState::Active, true, false);
    }
    return false;
  }
  if (BStatus == ElementState::Passive || BStatus == ElementState::Active ||
      BStatus == ElementState::Invisible)
    return true;
  // Phases count down: with 10 phases and x 0.25, the phase is int(7.5) + 1 = 8.
  ActualPhase = int32_t((1.0f - x) * float(Phases)) + 1;
  if (ActualPhase < 1) {
    ActualPhase = 1;
    return true;
  }
  // At r 0 the formula would give Phases + 1, so phase 1 is used instead.
  if (r == 0) ActualPhase = 1;
  Paint();
  return true;
}

void RQButton::StartAnim() {
  if (BStatus == ElementState::Passive || BStatus == ElementState::PassiveRollover) {
    SetElementState(ElementState::PassiveRollover, true, false);
  } else if (BStatus == ElementState::Active) {
    SetElementState(ElementState::ActiveRollover, true, false);
  }
  BFadestarttime = int32_t(TimeGetTime());
}

bool RQButton::DoAnimControl(int32_t mausx, int32_t mausy) {
  // t is negative during the dead time after the start. Once t has passed 0, AnimationActive stays
  // on and the mouse may leave without a reset.
  const int32_t t = Since(BFadestarttime) - m_deadTime;
  if (t > 0) AnimationActive = true;
  if (!AnimationActive && !HitTest(mausx, mausy)) {
    // The mouse left within the dead time.
    SetElementState(ElementState::Passive, true, false);
    return false;
  }
  // Phases count up over 240 ms: with 10 phases at t 60, f is 0.75 and the phase is int(2.5) + 1 =
  // 3. During the dead time f exceeds 1, so the phase is held at 1. Past 240 ms the last phase is
  // painted and false is returned.
  const int32_t r = CLng((1.0 - t / 240.0) * 1000.0);
  const float f = float(r) / 1000.0f;
  if (r < 0) {
    ActualPhase = Phases;
    Paint();
    return false;
  }
  if (BStatus == ElementState::Passive || BStatus == ElementState::Active ||
      BStatus == ElementState::Invisible)
    return true;
  ActualPhase = int32_t((1.0f - f) * float(Phases)) + 1;
  if (ActualPhase < 1) {
    ActualPhase = 1;
    return true;
  }
  // r 0 means exactly 240 ms, which gets the last phase.
  if (r == 0) ActualPhase = Phases;
  Paint();
  return true;
}

void RQButton::StartFadeOut(int32_t elementState) {
  // This acts only for a fade to Passive. The status is set first, then StartFade turns it into
  // PassiveRollover (sending MouseOverEvent when enabled). The element is added to the fade
  // collection under its index only once.
  if (elementState != ElementState::Passive) return;
  SetStatus(ElementState::Passive);
  StartFade();
  const std::string key = std::to_string(ElementIndex());
  if (m_fadeColl != nullptr && m_fadeColl->Find(key) == nullptr)
    m_fadeColl->Add(ElementIndex(), key);
}

void RQButton::UnloadAll() {
  if (m_shapeBox) {
    // The box's mouse callbacks are cleared before the box is hidden and released.
    m_shapeBox->onMouseDown = nullptr;
    m_shapeBox->onMouseUp = nullptr;
    m_shapeBox->Hide();
  }
  m_shapeBox.reset();
  m_windowPlaced = false;
  if (m_mainMenu) m_mainMenu->UnloadAll();
  m_mainMenu.reset();
  for (NumberedMenu& numbered : m_menus)
    if (numbered.menu) numbered.menu->UnloadAll();
  m_menus.clear();
  m_fadeColl = nullptr;
  m_radioGroup = nullptr;
  m_playerGroup = nullptr;
  m_bridge = nullptr;
  m_engine = nullptr;
  m_persistence = nullptr;
  m_tool = nullptr;
  m_canvas = nullptr;
  for (auto& picture : m_pictures) {
    if (picture) picture->UnloadAll();
    picture.reset();
  }
  if (m_fadePicture) m_fadePicture->UnloadAll();
  m_fadePicture.reset();
  // The base is unloaded last, after every member of this class has let go.
  RQCommon::UnloadAll();
}

}  // namespace korvan
