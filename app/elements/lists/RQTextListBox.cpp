/*
 * Keeps a 1-based list of text entries and shows one of them at a time: m_topIndex names the shown
 * entry, and ShowEntry copies it into the text renderer of the passive picture and repaints.
 * CreateElement makes the passive picture with a renderer and writes the font, style, size, colour
 * and alignment specials into that renderer. Stepping up or down wraps around the ends of the
 * list. The text setters write straight into the renderer and repaint only when asked. Without a
 * passive picture they do nothing, and the getters answer empty or 0.
 */
#include "elements/lists/RQTextListBox.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/pictures/RQText.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"

namespace korvan {

namespace {

// The renderer's style number of a style word; nothing for another word.
std::optional<int32_t> TextListStyle(const std::string& word) {
  // Words are compared with EqualsText in table order, so the first match wins. The empty word
  // maps to 0, so an empty STYLE gives normal.
  struct Style {
    const char* word;
    int32_t style;
  };
  static constexpr Style kWords[] = {
      {"Normal", 0},
      {"", 0},
      {"standard", 0},
      {"Bold", 1},
      {"Italic", 2},
      {"Underline", 3},
      {"BoldItalic", 4},
      {"BoldUnderline", 5},
      {"BoldItalicUnderline", 6},
      {"ItalicUnderline", 7},
  };
  for (const Style& s : kWords)
    if (EqualsText(word, s.word)) return s.style;
  // An unknown word leaves the renderer's style as it was.
  return std::nullopt;
}

}  // namespace

RQTextListBox::RQTextListBox() { ActiveElement = false; }
RQTextListBox::~RQTextListBox() = default;

void RQTextListBox::CreateElement(const RQTransferbutton& transferButton,
                                  KeyedList<RQTransferBitmap*>* bitmapcoll,
                                  KeyedList<RQTransferbutton*>* buttoncoll,
                                  RQPersistanceMaster2* PersistanceMaster,
                                  RQSourceMaster* sourcemaster, RQToolBox2* toolobject,
                                  RQInterface* interfaceobject, int32_t elementindex) {
  CreateBase(transferButton, buttoncoll, PersistanceMaster, toolobject, interfaceobject,
             elementindex);
  // The invisible and pattern pictures are made without a renderer.
  m_invisible = MakePicture(bitmapcoll, transferButton.Invisible, false);
  // The passive picture always has a renderer: it draws the shown entry.
  m_passive = MakePicture(bitmapcoll, transferButton.Passive, true);
  const std::string* patterns[] = {&transferButton.ResizePattern_P, &transferButton.ResizePattern_A,
                                   &transferButton.ResizePattern_PR,
                                   &transferButton.ResizePattern_AR};
  for (size_t i = 0; i < m_patterns.size(); ++i)
    m_patterns[i] = MakePicture(bitmapcoll, *patterns[i], false);

  TakeInitialState(transferButton);

  // The renderer is fetched once. Without it the text specials are skipped, but context menus are
  // still made.
  RQText* text = Renderer();
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    if (EqualsText(name, "CONTEXTMENU")) {
      MakeContextMenu(value, buttoncoll);
    } else if (text == nullptr) {
      continue;  // the text settings need the renderer
    } else if (EqualsText(name, "FONT")) {
      if (!value.empty()) text->TFont = value;
    } else if (EqualsText(name, "STYLE")) {
      if (const auto style = TextListStyle(value)) text->style = *style;
    } else if (EqualsText(name, "FontSize")) {
      // A size that is no number is ignored.
      if (IsNumeric(value)) text->TSize = CLng(Val(value));
    } else if (EqualsText(name, "ForeColor")) {
      if (!value.empty()) text->TColor = m_tool != nullptr ? m_tool->RGBHexen(value) : value;
    } else if (EqualsText(name, "ALIGNMENT")) {
      // Any value gives centre-centre; the drawing flags stay as they are.
      text->Alignement = 0;
    }
  }
  // The list starts empty and stays so until a fill or add call.
  m_entries.clear();
}

RQText* RQTextListBox::Renderer() const { return m_passive ? m_passive->GetRQText() : nullptr; }

// ---- the list

int32_t RQTextListBox::FillListByTextfile(const std::string& textfilepath) {
  // The entries are cleared first, so a missing file or a failed read leaves an empty list and
  // answers 0. On an empty list ShowEntry finds no entry 1 and the renderer keeps the text it had.
  m_entries.clear();
  if (m_tool != nullptr && m_tool->CheckFile(textfilepath)) {
    if (auto fields = ReadListTextFields(textfilepath)) m_entries = std::move(*fields);
  }
  SetTopElement(1);
  return int32_t(m_entries.size());
}

int32_t RQTextListBox::FillListByScanDir(const std::string& DirToScan, bool, const std::string&) {
  m_entries = ScanListDirectory(m_tool, DirToScan);
  SetTopElement(1);
  return int32_t(m_entries.size());
}

// Nothing is shown or repainted. The answer, the new count, is also the 1-based index of the added
// entry.
int32_t RQTextListBox::AddToList(const std::string& entry) {
  m_entries.push_back(entry);
  return int32_t(m_entries.size());
}

// Indexes are 1-based; out of range answers -1. m_topIndex and the shown text are left as they
// are.
int32_t RQTextListBox::RemoveFromList(int32_t listindex) {
  if (listindex < 1 || listindex > int32_t(m_entries.size())) return -1;
  m_entries.erase(m_entries.begin() + (listindex - 1));
  return listindex;
}

// Unlike RemoveFromList, this also empties the renderer's text and repaints.
int32_t RQTextListBox::ResetList() {
  m_entries.clear();
  if (RQText* text = Renderer()) text->TText.clear();
  Paint();
  return 0;
}

void RQTextListBox::ShowEntry(int64_t index) {
  // The stored index stays within 32 bits; such an index names no entry.
  m_topIndex = int32_t(std::clamp<int64_t>(index, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
  // An index outside the list is still stored, and Paint still runs.
  RQText* text = Renderer();
  // Written as the entry stands: "&" marks the next character.
  if (text != nullptr && m_topIndex >= 1 && m_topIndex <= int32_t(m_entries.size()))
    text->TText = m_entries[size_t(m_topIndex - 1)];
  Paint();
}

int32_t RQTextListBox::SetTopElement(int32_t itemindex) {
  ShowEntry(itemindex);
  return 0;
}

int32_t RQTextListBox::SetTopElementUp(int32_t step) {
  // The arithmetic runs in 64 bits so that a large step cannot overflow. For example, with 5
  // entries and entry 2 shown, step 3 gives -1, then ((-1 % 5) + 5) % 5 = 4. Step 2 gives 0, which
  // wraps to 5.
  const auto n = int64_t(m_entries.size());
  if (n == 0) return 0;  // nothing to wrap into
  int64_t index = int64_t(m_topIndex) - step;
  if (index <= 0) {
    index = ((index % n) + n) % n;
    if (index == 0) index = n;
  }
  ShowEntry(index);
  return 0;
}

int32_t RQTextListBox::SetTopElementDown(int32_t step) {
  const auto n = int64_t(m_entries.size());
  if (n == 0) return 0;  // nothing to wrap into
  int64_t index = int64_t(m_topIndex) + step;
  // Wraps past the end: with 5 entries and entry 4 shown, step 3 gives 7, then (7 - 1) % 5 + 1 =
  // 2. An index within the list is kept unchanged.
  if (index > n) index = (index - 1) % n + 1;
  ShowEntry(index);
  return 0;
}

// A shown index outside the list gives "".
std::string RQTextListBox::GetTopelement() { return GetElement(m_topIndex); }

std::string RQTextListBox::GetElement(int32_t itemindex) {
  if (itemindex < 1 || itemindex > int32_t(m_entries.size())) return {};
  return m_entries[size_t(itemindex - 1)];
}

// ---- text settings

void RQTextListBox::SetTEAlignment(const std::string& alignment, bool Refresh) {
  // Here alignment and style take numbers only, unlike the style words the specials accept. Text
  // that is no number is ignored.
  if (RQText* text = Renderer(); text != nullptr && IsNumeric(alignment))
    text->Alignement = CLng(Val(alignment));
  if (Refresh) Paint();
}
std::string RQTextListBox::GetTEAlignment() const {
  const RQText* text = Renderer();
  // Answers the number as decimal text, or "" without a renderer.
  return text != nullptr ? std::to_string(text->Alignement) : std::string();
}

void RQTextListBox::SetTEFont(const std::string& Font, bool Refresh) {
  if (RQText* text = Renderer()) text->TFont = Font;
  if (Refresh) Paint();
}
std::string RQTextListBox::GetTEFont() const {
  const RQText* text = Renderer();
  return text != nullptr ? text->TFont : std::string();
}

void RQTextListBox::SetTEStyle(const std::string& style, bool Refresh) {
  if (RQText* text = Renderer(); text != nullptr && IsNumeric(style))
    text->style = CLng(Val(style));
  if (Refresh) Paint();
}
std::string RQTextListBox::GetTEStyle() const {
  const RQText* text = Renderer();
  return text != nullptr ? std::to_string(text->style) : std::string();
}

void RQTextListBox::SetTEFontSize(int32_t fontsize, bool Refresh) {
  // The size is stored as given, without the number check the special gets.
  if (RQText* text = Renderer()) text->TSize = fontsize;
  if (Refresh) Paint();
}
int32_t RQTextListBox::GetTEFontSize() const {
  const RQText* text = Renderer();
  return text != nullptr ? text->TSize : 0;
}

void RQTextListBox::SetTEForeColor(const std::string& foreColor, bool Refresh) {
  if (RQText* text = Renderer())
    text->TColor = m_tool != nullptr ? m_tool->RGBHexen(foreColor) : foreColor;
  if (Refresh) Paint();
}
std::string RQTextListBox::GetTEForeColor() const {
  const RQText* text = Renderer();
  return text != nullptr ? text->TColor : std::string();
}

// ---- the element protocol

void RQTextListBox::LoadGraphics(RQSourceMaster* sourcemaster) {
  if (m_invisible) m_invisible->LoadGraphics(sourcemaster, false);
  if (m_passive) m_passive->LoadGraphics(sourcemaster, false);
  for (auto& picture : m_patterns)
    if (picture) picture->LoadGraphics(sourcemaster, false);
}

void RQTextListBox::Paint() {
  // Only the passive and invisible states draw. Any other state draws nothing here.
  if (BStatus == ElementState::Passive && m_passive) {
    m_passive->Paint(m_canvasForm, *this, 0, 0, false, true);
  } else if (BStatus == ElementState::Invisible && m_invisible) {
    m_invisible->Paint(m_canvasForm, *this, 0, 0, false, true);
  }
}

void RQTextListBox::UnloadAll() {
  // The passive picture goes last, so the renderer that Renderer reads stays until the end.
  m_entries.clear();
  ReleaseBase();
  if (m_invisible) m_invisible->UnloadAll();
  m_invisible.reset();
  for (auto& picture : m_patterns) {
    if (picture) picture->UnloadAll();
    picture.reset();
  }
  if (m_passive) m_passive->UnloadAll();
  m_passive.reset();
}

}  // namespace korvan
