/*
 * Implements the tag generator element and the host form that carries the tag control. The element
 * resets its colours and letter limit, overrides them from its specials, turns each colour text
 * into a number with ColourTextValue and builds a TagForm over its rectangle. The form uses a lent
 * control or makes its own through the control library's entry points. Every tag operation then
 * becomes one or more named calls through Send, which does nothing while there is no control. The
 * form keeps the last text it sent so that Change_Text can send only the length change.
 */
#include "elements/pictures/RQTaggenerator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "window/Message.h"
#include "window/Window.h"

namespace korvan {

namespace pc = platform::component;

namespace {

constexpr const char* kTagClass = "{5C0E7A31-9D24-4B6F-8E13-2A7F4D90B6C2}";

using TagGetClassObjectFn = pc::HResult(const char*, pc::IDispatch**);
using TagReleaseFn = void(pc::IDispatch*);
using TagCreateWindowFn = int32_t(pc::IDispatch*, int32_t, int32_t, int32_t, int32_t, int32_t);

// Looks up a named entry point in the control library; callers treat a null result as a step to
// skip.
template <class Fn>
Fn* TagRoutine(const char* name) {
  return DeclaredRoutine<Fn>(TagForm::kControlLibrary, name);
}

char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// Needs at least two characters; the H may be either case.
bool StartsWithAmpH(const std::string& text) {
  return text.size() >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h');
}

}  // namespace

// Accepts "&H" plus one to eight hex digits (total length at most 10), so the value always fits in
// 32 bits; anything else, including a bare "&H", gives 0.
int32_t ColourTextValue(const std::string& text) {
  if (!StartsWithAmpH(text) || text.size() == 2 || text.size() > 10) return 0;
  uint32_t value = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    const char c = Lower(text[i]);
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = uint32_t(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = uint32_t(c - 'a' + 10);
    } else {
      return 0;
    }
    // Digits are shifted in left to right, so the text is read as written: "&H1A" gives 1, then (1
    // << 4) | 10 = 26.
    value = (value << 4) | digit;
  }
  return int32_t(value);
}

// ---- the host form

TagForm::TagForm(pc::IDispatch* lent) : m_control(lent) {
  // Key down and key up reach the form's key handlers together with the shift state; every message
  // returns 0.
  window()->setProcedure([this](platform::win::Message& m) -> int32_t {
    if (m.message == platform::win::msg::KeyDown) Form_KeyDown(int16_t(m.wParam), m.shift);
    if (m.message == platform::win::msg::KeyUp) Form_KeyUp(int16_t(m.wParam), m.shift);
    return 0;
  });
  // Only when nothing is lent does the form ask DllGetClassObject for the class; ownership is
  // recorded only on success, so a failed make leaves m_control null and every later Send does
  // nothing.
  if (m_control == nullptr) {
    if (auto* make = TagRoutine<TagGetClassObjectFn>("DllGetClassObject")) {
      pc::IDispatch* control = nullptr;
      if (make(kTagClass, &control) == pc::kOk && control != nullptr) {
        m_control = control;
        m_controlOwned = true;
      }
    }
  }
}

// Only a control this form made is released; a lent control stays the lender's.
TagForm::~TagForm() {
  if (m_control != nullptr && m_controlOwned) {
    if (auto* release = TagRoutine<TagReleaseFn>("zV_Tag_Release")) release(m_control);
  }
}

// The result stays a default Variant when there is no control, and LoadTagFromFile reads that as
// empty text.
pc::Variant TagForm::Send(const char* member, std::vector<pc::Variant> arguments) {
  pc::Variant result;
  // A missing control or a refused call skips the step.
  if (m_control != nullptr) m_control->Call(member, std::move(arguments), &result);
  return result;
}

// No separator is inserted: font path "fonts/" and letter 'A' give "fonts/A.bmp", so the path must
// end with its separator.
std::string TagForm::LetterFile(char letter) const {
  return m_fontPath + std::string(1, letter) + ".bmp";
}

void TagForm::CreateElement(RQTaggenerator* owner, RQPersistanceMaster2* persistence,
                            RQInterface* bridge, RQToolBox2* tool, const std::string& appPath,
                            int32_t transparentColor, int32_t maxLetters, int32_t outsideColor,
                            int32_t insideColor, int32_t pointColor) {
  m_owner = owner;
  m_tool = tool;
  Attach(owner, bridge);
  m_backColor = transparentColor;
  Send("MaxLetters", {pc::Variant::I4(maxLetters)});
  Send("TransparentColor", {pc::Variant::I4(transparentColor)});
  // A missing owner or a zero or negative size becomes 1, e.g. BWidth 0 gives width 1; without an
  // owner the window is not moved.
  const int32_t width = owner != nullptr ? std::max(owner->BWidth, 1) : 1;
  const int32_t height = owner != nullptr ? std::max(owner->BHeight, 1) : 1;
  if (owner != nullptr) SetWindowPos(owner->BLeft, owner->BTop, width, height);
  // The control covers the form from its top-left corner.
  if (m_controlOwned) {
    // Only a control this form made is placed through zV_Tag_CreateWindow; a lent control is not
    // placed here.
    if (auto* place = TagRoutine<TagCreateWindowFn>("zV_Tag_CreateWindow"))
      place(m_control, hWnd(), 0, 0, width, height);
  }
  Send("PixelHeight", {pc::Variant::R4(float(height))});
  Send("PixelWidth", {pc::Variant::R4(float(width))});
  Send("InitTag", {});
  // The colours are sent as inside, outside, point, which differs from the parameter order.
  Send("SetMarkColors",
       {pc::Variant::I4(insideColor), pc::Variant::I4(outsideColor), pc::Variant::I4(pointColor)});
}

void TagForm::SetTempPath(const std::string& path) {
  std::string folder = path;
  // Only one trailing backslash is removed: "C:\temp\" is sent as "C:\temp".
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  Send("TempPath", {pc::Variant::Text(folder)});
}

void TagForm::Distort_Concave() { Send("DistortTag", {pc::Variant::I2(1)}); }

// The control takes a 16-bit mode, e.g. 40000 is above 32767 and sends nothing.
void TagForm::Distort(int32_t mode) {
  if (mode < std::numeric_limits<int16_t>::min() || mode > std::numeric_limits<int16_t>::max())
    return;
  Send("DistortTag", {pc::Variant::I2(int16_t(mode))});
}

void TagForm::Set_Text(const std::string& text) {
  // The number of removals comes from the stored text, not from the control. For example, stored
  // "AB" and new "XYZ" send RemoveLetter 2 and 1, then InsertLetter at 1, 2 and 3.
  for (int32_t position = int32_t(m_tagText.size()); position >= 1; --position)
    Send("RemoveLetter", {pc::Variant::I4(position)});
  for (size_t k = 1; k <= text.size(); ++k) {
    Send("InsertLetter", {pc::Variant::Text(m_fontPath), pc::Variant::I4(int32_t(k)),
                          pc::Variant::Text(std::string(1, text[k - 1]))});
  }
  m_tagText = text;
}

void TagForm::Change_Text(const std::string& text) {
  // This is a reference to m_tagText, which is overwritten only at the end, so it holds the old
  // text throughout.
  const std::string& before = m_tagText;
  if (text.empty()) {
    m_tagText.clear();
    Send("ClearLetters", {});
    return;
  }
  // The new length is announced before any insert or remove.
  Send("LetterCount", {pc::Variant::I4(int32_t(text.size()))});
  // The first place (from 0) where the texts differ, ignoring letter case.
  const int32_t d = int32_t(text.size()) - int32_t(before.size());
  int32_t p = 0;
  char letter = 0;
  bool differs = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i >= before.size() || Lower(before[i]) != Lower(text[i])) {
      p = int32_t(i);
      if (d > 0) letter = text[i];
      differs = true;
      break;
    }
  }
  // The new text matches the start of the old one. For old "ABCD" and new "ABC", d is -1 and p is
  // 4, so RemoveLetter 4 is sent. For new "AB", d is -2 and p is 3.
  if (!differs) {
    if (d == -1) {
      p = int32_t(before.size());
    } else if (d < -1) {
      p = int32_t(text.size()) + 1;
    }
  }
  // Old "AB" to new "ABC": the loop stops at i = 2, beyond the old text, so p = 2 and letter 'C',
  // giving InsertLetter(LetterFile('C'), 2, "C").
  if (d == 1) {
    Send("InsertLetter", {pc::Variant::Text(LetterFile(letter)), pc::Variant::I4(p),
                          pc::Variant::Text(std::string(1, letter))});
  } else if (d > 1) {
    // Inserts text[p] to text[p + d - 1] at positions p to p + d - 1. For old "A" and new "ABC", p
    // = 1 and d = 2, so B is sent at 1 and C at 2.
    for (int32_t k = 1; k <= d; ++k) {
      const char m = text[size_t(p + k - 1)];
      Send("InsertLetter", {pc::Variant::Text(LetterFile(m)), pc::Variant::I4(p + k - 1),
                            pc::Variant::Text(std::string(1, m))});
    }
  } else if (d == -1) {
    Send("RemoveLetter", {pc::Variant::I4(p)});
  } else if (d < -1) {
    // Old "ABCD" to new "AB" (p = 3): sends LetterCount 3, RemoveLetter 3, then LetterCount 2,
    // RemoveLetter 3.
    for (int32_t k = 0; k <= -d - 1; ++k) {
      Send("LetterCount", {pc::Variant::I4(int32_t(before.size()) - (k + 1))});
      Send("RemoveLetter", {pc::Variant::I4(p)});
    }
  }
  m_tagText = text;
}

void TagForm::Undo() { Send("UndoTag", {}); }
void TagForm::Redo() { Send("RedoTag", {}); }
void TagForm::ChangeTagColor(int32_t color) { Send("SetTagColor", {pc::Variant::I4(color)}); }

void TagForm::LoadBGPic(std::string& path) {
  // Without a kept toolbox a temporary RQToolBox2 checks the file.
  const bool exists = m_tool != nullptr ? m_tool->CheckFile(path) : RQToolBox2().CheckFile(path);
  if (!exists) path.clear();
  Send("LoadBackground", {pc::Variant::Text(path)});
}

void TagForm::SaveTagAsFile(const std::string& path, const std::string& tagId) {
  Send("SaveTagFile", {pc::Variant::Text(path), pc::Variant::Text(tagId)});
}

std::string TagForm::LoadTagFromFile(const std::string& path) {
  const pc::Variant result = Send("LoadTagFile", {pc::Variant::Text(path)});
  std::string text;
  // An empty answer, or one that cannot be read as text, gives empty text.
  if (result.Type() != pc::VarType::Empty && !result.ToText(text)) text.clear();
  return text;
}

void TagForm::ClearTag() {
  Send("ClearLetters", {});
  m_tagText.clear();
}

void TagForm::ExportTag(const std::string& path) {
  const platform::gfx::Rect area = window()->geometry();
  // Exports the whole form from its top-left corner, with the size sent as floats along with the
  // window handle.
  Send("ExportBitmap",
       {pc::Variant::I2(0), pc::Variant::I2(0), pc::Variant::R4(float(area.width())),
        pc::Variant::R4(float(area.height())), pc::Variant::Text(path), pc::Variant::I4(hWnd())});
}

void TagForm::ExportMiniTag(int32_t height, int32_t width, const std::string& path) {
  // Here the size goes as integers and in width-then-height order, unlike the parameter order.
  Send("ExportBitmap", {pc::Variant::I2(0), pc::Variant::I2(0), pc::Variant::I4(width),
                        pc::Variant::I4(height), pc::Variant::Text(path), pc::Variant::I4(hWnd())});
}

// Owner and tool are forgotten after the base unload, so a later LoadBGPic falls back to a
// temporary toolbox.
void TagForm::UnloadAll() {
  HostForm::UnloadAll();
  m_owner = nullptr;
  m_tool = nullptr;
}

// ---- the element

RQTaggenerator::RQTaggenerator(pc::IDispatch* lent)
    : HostedElement({PictureSlot::Active, PictureSlot::Invisible, PictureSlot::ActiveRollover,
                     PictureSlot::Passive, PictureSlot::PassiveRollover,
                     PictureSlot::ResizePattern_P, PictureSlot::ResizePattern_A,
                     PictureSlot::ResizePattern_PR, PictureSlot::ResizePattern_AR},
                    false, Menus::One),
      m_lent(lent) {}

RQTaggenerator::~RQTaggenerator() = default;

void RQTaggenerator::CreateElement(const RQTransferbutton& transferButton,
                                   KeyedList<RQTransferBitmap*>* bitmapcoll,
                                   KeyedList<RQTransferbutton*>* buttoncoll,
                                   RQPersistanceMaster2* PersistanceMaster,
                                   RQSourceMaster* sourcemaster, RQToolBox2* toolobject,
                                   RQInterface* interfaceobject, int32_t elementindex) {
  // The defaults are restored on every create so that specials from an earlier create cannot
  // linger.
  m_outside = kOutsideDefault;
  m_inside = kInsideDefault;
  m_point = kPointDefault;
  m_transparent = kTransparentDefault;
  m_letterLimit = kLetterLimitDefault;
  // The copy, the tables, the pictures and the menu.
  CreateFrame(transferButton, bitmapcoll, buttoncoll, PersistanceMaster, toolobject,
              interfaceobject, elementindex);
  BStatus = CF::ParseStateWord(transferButton.state);
  // A scope of 0, used when there is no persistence master, stops SetStatus from storing anything.
  m_scope = PersistanceMaster != nullptr ? RQPersistanceMaster2::CPersistenz(BPersistenz) : 0;
  const RQToolBox2 ownTool;
  const RQToolBox2& tool = toolobject != nullptr ? *toolobject : ownTool;
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    // Specials that are not one of these four colours or MAXLETTERS are ignored.
    std::string* colour = EqualsText(name, "MARKOUTSIDE")        ? &m_outside
                          : EqualsText(name, "MARKINSIDE")       ? &m_inside
                          : EqualsText(name, "MARKPOINT")        ? &m_point
                          : EqualsText(name, "TRANSPARENTCOLOR") ? &m_transparent
                                                                 : nullptr;
    if (colour != nullptr) {
      // A value of two or more characters without the prefix gets it, e.g. "FF0000" becomes
      // "&HFF0000"; a single character passes as it is. RGBHexen's result is stored.
      const std::string text = value.size() > 1 && !StartsWithAmpH(value) ? "&H" + value : value;
      *colour = tool.RGBHexen(text);
    } else if (EqualsText(name, "MAXLETTERS") && IsNumeric(value)) {
      // Numeric values are clamped and truncated: "-5" gives 0 and "3.7" gives 3. A non-numeric
      // value keeps the limit already set.
      m_letterLimit = int32_t(std::clamp(std::strtod(value.c_str(), nullptr), 0.0, 2147483647.0));
    }
  }
  // The parent is set before the form's CreateElement. Any colour text not in "&H" form reaches
  // the control as 0. AdoptForm takes the form over.
  auto form = std::make_unique<TagForm>(m_lent);
  form->SetParentobject(this);
  form->CreateElement(this, PersistanceMaster, interfaceobject, toolobject, tool.FindAppPath(),
                      ColourTextValue(m_transparent), m_letterLimit, ColourTextValue(m_outside),
                      ColourTextValue(m_inside), ColourTextValue(m_point));
  AdoptForm(std::move(form));
}

// Text colour and button state are ignored.
void RQTaggenerator::Set_Text(const std::string& text, const std::string&, int32_t) {
  if (TagForm* form = Tag()) form->Set_Text(text);
}

void RQTaggenerator::Change_Text(const std::string& text) {
  if (TagForm* form = Tag()) form->Change_Text(text);
}

void RQTaggenerator::Distort_Concave() {
  if (TagForm* form = Tag()) form->Distort_Concave();
}

void RQTaggenerator::Distort(int32_t mode) {
  if (TagForm* form = Tag()) form->Distort(mode);
}

void RQTaggenerator::Undo() {
  if (TagForm* form = Tag()) form->Undo();
}

void RQTaggenerator::Redo() {
  if (TagForm* form = Tag()) form->Redo();
}

void RQTaggenerator::ChangeTagColor(int32_t color) {
  if (TagForm* form = Tag()) form->ChangeTagColor(color);
}

void RQTaggenerator::ChangeFontPath(const std::string& newPath) {
  if (TagForm* form = Tag()) form->ChangeFontPath(newPath);
}

void RQTaggenerator::LoadBGPicture(const std::string& picturePath) {
  // The copy keeps the caller's text intact when LoadBGPic clears a missing path.
  std::string path = picturePath;
  if (TagForm* form = Tag()) form->LoadBGPic(path);
}

void RQTaggenerator::SaveTag(const std::string& TagSavePath, const std::string& TagID) {
  if (TagForm* form = Tag()) form->SaveTagAsFile(TagSavePath, TagID);
}

std::string RQTaggenerator::LoadTag(const std::string& TagLoadPath) {
  TagForm* form = Tag();
  // Empty when the form is absent.
  return form != nullptr ? form->LoadTagFromFile(TagLoadPath) : std::string();
}

void RQTaggenerator::Clear_Tag() {
  if (TagForm* form = Tag()) form->ClearTag();
}

void RQTaggenerator::TagSetTempPath(const std::string& tempPath) {
  if (TagForm* form = Tag()) form->SetTempPath(tempPath);
}

void RQTaggenerator::Tag_ExportTag(const std::string& filepath) {
  if (TagForm* form = Tag()) form->ExportTag(filepath);
}

void RQTaggenerator::Tag_ExportMiniTag(int32_t height, int32_t width, const std::string& filepath) {
  if (TagForm* form = Tag()) form->ExportMiniTag(height, width, filepath);
}

void RQTaggenerator::Paint() { PlaceForm(true); }

// Only Passive and Invisible are stored, under the element's name; other states only change
// BStatus.
void RQTaggenerator::SetStatus(int32_t state) {
  BStatus = state;
  const char* word = state == ElementState::Passive     ? "passive"
                     : state == ElementState::Invisible ? "invisible"
                                                        : nullptr;
  if (word != nullptr && m_scope != 0 && Persistence() != nullptr)
    Persistence()->SetPersistantValue(m_scope, BName, word);
}

void RQTaggenerator::SetElementState(int32_t elementState, bool Paintforceflag, bool fromfade) {
  // Unless forced, setting the current state again neither stores nor paints.
  if (!Paintforceflag && elementState == BStatus) return;
  SetStatus(elementState);
  Paint();
}

void RQTaggenerator::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  if (!Paintforceflag && elementState == BStatus) return;
  SetStatus(elementState);
  Paint();
  // Unlike SetElementState, this also sends the element's command through the bridge after
  // painting.
  if (Bridge() != nullptr) Bridge()->BefehlDown(BFunctionName, "", BName, ElementIndex(), "");
}

void RQTaggenerator::SetElementVisible(bool visiblestate) {
  // Always forced, so it stores and paints even when the state is unchanged.
  SetElementState(visiblestate ? ElementState::Passive : ElementState::Invisible, true);
}

void RQTaggenerator::UnloadAll() {
  // The form is hidden and detached before the base unload; the zero scope stops any later status
  // writes.
  if (TagForm* form = Tag()) {
    form->SetVisible(false);
    form->SetParent(0);
  }
  m_scope = 0;
  HostedElement::UnloadAll();
}

}  // namespace korvan
