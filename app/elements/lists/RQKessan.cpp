/*
 * RQKessan is a scene element that hosts a list view window (KessanListForm) or a tree view window
 * (KessanTreeForm), chosen by its subtype, and draws its own state picture under that window.
 * CreateElement loads the state pictures, restores a stored state and reads the column, font and
 * icon specials. It then builds the form in a fixed order: load, initialise columns, fonts and
 * icons, then create. Paint fits the form window over the element's rectangle on the canvas from
 * SetLeinwand. UniversalObjectBefehl passes the window's mouse and key reports to the bridge. The
 * ListView operations delegate to the list form and do nothing, or return 0 or "", when there is
 * none.
 */
#include "elements/lists/RQKessan.h"
#include "elements/lists/ListSupport.h"

#include <algorithm>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Surface.h"
#include "window/Window.h"

namespace korvan {

using listview::FloatOf;
using listview::Int16Of;
using listview::Int32Of;
using listview::TextOf;

RQKessan::RQKessan() {
  // While this stays false, HitTest answers false for every point, so the three mouse checks
  // report no hit and MausDownCheck never reaches PushMe.
  ActiveElement = false;
  // The engine's mouse-down scan passes over it: the list takes its mouse.
  MAUSDOWNEVENT = false;
}

RQKessan::~RQKessan() = default;

void RQKessan::CreateElement(const RQTransferbutton& TB, KeyedList<RQTransferBitmap*>* BMPC,
                             KeyedList<RQTransferbutton*>* buttoncoll,
                             RQPersistanceMaster2* PersistanceMaster, RQSourceMaster*,
                             RQToolBox2* toolobject, RQInterface* interfaceobject,
                             int32_t elementindex) {
  // Kept before anything else because SetStatus, ReadListSpecials and both forms' CreateElement
  // read them.
  m_bridge = interfaceobject;
  m_tool = toolobject;
  m_persistence = PersistanceMaster;
  RQCommon::CreateElement(TB, BMPC, buttoncoll, PersistanceMaster, nullptr, toolobject,
                          interfaceobject, elementindex);
  // Pairs each picture slot with the picture name the skin record gives it; an empty name, a
  // missing BMPC or a name BMPC does not know leaves that slot empty.
  const std::pair<Slot, const std::string*> pictures[] = {{Active, &TB.Active},
                                                          {Invisible, &TB.Invisible},
                                                          {ActiveRollover, &TB.ActiveRollover},
                                                          {Passive, &TB.Passive},
                                                          {PassiveRollover, &TB.PassiveRollover},
                                                          {PatternP, &TB.ResizePattern_P},
                                                          {PatternA, &TB.ResizePattern_A},
                                                          {PatternPR, &TB.ResizePattern_PR},
                                                          {PatternAR, &TB.ResizePattern_AR}};
  for (const auto& [slot, name] : pictures) {
    if (BMPC == nullptr || name->empty()) continue;
    RQTransferBitmap* const* record = BMPC->Find(*name);
    if (record == nullptr || *record == nullptr) continue;
    auto picture = std::make_unique<RQBitmap>();
    picture->CreateBitmap(**record, m_bridge, false, nullptr);
    m_pictures[size_t(slot)] = std::move(picture);
  }
  // The stored value wins only when the element has a persistence key, a persistence master exists
  // and the stored text is not empty; otherwise the description's state word is parsed. SetStatus
  // writes the result back.
  std::string stored;
  if (!BPersistenz.empty() && m_persistence != nullptr)
    stored =
        m_persistence->GetPersistantValue(BName, RQPersistanceMaster2::CPersistenz(TB.Persistent));
  SetStatus(CF::ParseStateWord(!stored.empty() ? stored : TB.state));

  // Any subtype other than these two creates no window, so Paint draws only the picture and every
  // ListView operation is a no-op.
  if (EqualsText(BSubTyp, "LISTVIEW")) {
    m_listForm = std::make_unique<KessanListForm>();
    // The specials must be read before the Init calls below, which consume the columns, fonts and
    // icons they collect.
    ReadListSpecials();
    m_listForm->Form_Load();
    // Element 0 of each vector is passed over; only entries from index 1 on reach the form.
    for (size_t i = 1; i < m_columns.size(); ++i) {
      const ListViewColumn& c = m_columns[i];
      m_listForm->InitColumn(c.title, c.width, c.fontIndex, c.bgPicture, c.bgPictureHeight,
                             c.bgPictureWidth, c.bgBlue, c.bgGreen, c.bgRed);
    }
    for (size_t i = 1; i < m_fonts.size(); ++i) {
      const ListViewFont& f = m_fonts[i];
      m_listForm->InitFont(f.name, f.red, f.green, f.blue, f.bold, f.italic, f.height, f.width);
    }
    for (size_t i = 1; i < m_icons.size(); ++i)
      m_listForm->InitIcon(m_icons[i].name, m_icons[i].path, m_icons[i].type);
    // The form is created only after all its columns, fonts and icons are initialised.
    m_listForm->CreateElement(this, m_persistence, m_tool, m_bridge, elementindex, AppPath());
  } else if (EqualsText(BSubTyp, "TREEVIEW")) {
    m_treeForm = std::make_unique<KessanTreeForm>();
    m_treeForm->CreateElement(this, m_persistence, m_tool, m_bridge, elementindex, AppPath());
  }
}

void RQKessan::ReadListSpecials() {
  // Pictures are looked up under AppPath joined with the bridge's picture path and then its
  // graphics string; without a bridge or tool, AppPath alone.
  std::string folder = AppPath();
  if (m_bridge != nullptr && m_tool != nullptr)
    folder = m_tool->AddPaths(m_tool->AddPaths(folder, m_bridge->GetPicPath()),
                              m_bridge->GetGrafikstring());
  // Converts a skin coordinate with the bridge's CalcKoord; without a bridge the number passes
  // unchanged.
  const auto scaled = [this](int32_t v) {
    return m_bridge != nullptr ? m_bridge->CalcKoord(v) : v;
  };
  // For example, special("COLUMNWIDTH", 3) reads the special "COLUMNWIDTH3".
  const auto special = [this](const std::string& key, int32_t n) {
    return GetSpecialValue(key + std::to_string(n));
  };
  const std::string background = GetSpecialValue("BGPICTURE");
  if (!background.empty()) BGPicPath = SkinPicturePath(folder, background);
  NoHeader = EqualsText(GetSpecialValue("NOHEADER"), "TRUE");
  UseStandardHeader = EqualsText(GetSpecialValue("STANDARDHEADER"), "TRUE");

  // The first empty COLUMNn title ends the read. With COLUMN1 and COLUMN3 but no COLUMN2, only one
  // column is read.
  for (int32_t n = 1; n <= kMostDefinitions; ++n) {
    const std::string title = special("COLUMN", n);
    if (title.empty()) break;
    ListViewColumn c;
    // The title special is a text key, resolved through the bridge's text tables when there is a
    // bridge.
    c.title = m_bridge != nullptr ? m_bridge->GetText(title) : title;
    // A missing or non-numeric width becomes 0. The width is scaled, but the font index is not.
    c.width = scaled(listview::NumberOf(special("COLUMNWIDTH", n)).value_or(0));
    c.fontIndex = listview::NumberOf(special("COLUMNFONTINDEX", n)).value_or(0);
    const std::string picture = special("COLUMNBGPICTURE", n);
    if (!picture.empty()) c.bgPicture = SkinPicturePath(folder, picture);
    // Picture width and height are set only when numeric; otherwise the ListViewColumn defaults
    // stay.
    if (const auto w = listview::NumberOf(special("COLUMNBGPICTUREWIDTH", n)))
      c.bgPictureWidth = scaled(*w);
    if (const auto h = listview::NumberOf(special("COLUMNBGPICTUREHEIGHT", n)))
      c.bgPictureHeight = scaled(*h);
    const std::string colour = special("COLUMNBGCOLOR", n);
    // A column without a colour gets "&H000000", split into the red, green and blue fields.
    listview::SplitColour(m_tool, colour.empty() ? "&H000000" : colour, c.bgRed, c.bgGreen,
                          c.bgBlue);
    m_columns.push_back(c);
  }
  // Icons and fonts come from the same special lookup, folder and scaling, up to the same limit.
  listview::ReadIconsAndFonts([this](const std::string& key) { return GetSpecialValue(key); },
                              folder, scaled, m_tool, kMostDefinitions, m_icons, m_fonts);
}

// ---- states

void RQKessan::SetStatus(int32_t state) {
  BStatus = state;
  StoreElementState(m_persistence, BPersistenz, BName, state);
}

void RQKessan::PaintSilent(int32_t elementState) {
  SetStatus(elementState);
  Paint();
}

void RQKessan::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  // With Paintforceflag false, setting the current state again neither stores nor paints. The
  // third argument is ignored.
  if (!Paintforceflag && elementState == BStatus) return;
  SetStatus(elementState);
  Paint();
}

void RQKessan::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  if (!Paintforceflag && elementState == BStatus) return;
  SetStatus(elementState);
  Paint();
  // Unlike SetElementState, this also sends the element's function and value to the engine after
  // painting.
  if (m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex(), "");
}

void RQKessan::SetElementVisible(bool visiblestate) {
  // Only subtypes in which InStrText finds "invisible" react. Becoming visible always lands on
  // Passive, not on the state held before hiding.
  if (InStrText(BSubTyp, "invisible") == 0) return;
  if (BStatus == ElementState::Invisible && visiblestate) {
    SetStatus(ElementState::Passive);
    Paint();
  } else if (!visiblestate && BStatus != ElementState::Invisible) {
    SetStatus(ElementState::Invisible);
    Paint();
  }
}

bool RQKessan::HitTest(int32_t x, int32_t y) const {
  // The edges are excluded: with BLeft 10 and BWidth 100, x from 11 to 109 hits, while 10 and 110
  // miss.
  return ActiveElement && BStatus != ElementState::Invisible && BLeft < x && x < BLeft + BWidth &&
         BTop < y && y < BTop + BHeight;
}

bool RQKessan::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) {
  return HitTest(mausx, mausy);
}

bool RQKessan::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  const bool hit = HitTest(mausx, mausy);
  if (hit) PushMe(true);
  return hit;
}

bool RQKessan::MausUpCheck(int32_t mausx, int32_t mausy, bool) { return HitTest(mausx, mausy); }

void RQKessan::PushMe(bool DoCalls) {
  // Toggles between the active and passive families; a rollover state ends in the plain state of
  // the other family. The switch happens only if the target picture exists. Any other state stays
  // as it is, but the element still paints and the command is still sent.
  if (BStatus == ElementState::Active || BStatus == ElementState::ActiveRollover) {
    if (m_pictures[Passive]) SetStatus(ElementState::Passive);
  } else if (BStatus == ElementState::Passive || BStatus == ElementState::PassiveRollover) {
    if (m_pictures[Active]) SetStatus(ElementState::Active);
  }
  Paint();
  if (DoCalls && m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex(), "");
}

// ---- painting

void RQKessan::LoadGraphics(RQSourceMaster* sourcemaster) {
  for (Slot slot : {Active, Passive, ActiveRollover, PassiveRollover, Invisible, PatternP, PatternA,
                    PatternPR, PatternAR})
    if (m_pictures[slot]) m_pictures[slot]->LoadGraphics(sourcemaster, false);
}

void RQKessan::SetLeinwand(platform::gfx::Surface* F) {
  // The canvas is kept both as the paint target and as the parent of the form window.
  RQCommon::SetLeinwand(F);
  m_canvas = F;
}

platform::win::Window* RQKessan::FormWindow() const {
  // At most one form is created, so the list form is checked first and the tree form second.
  if (m_listForm) return m_listForm->Window();
  if (m_treeForm) return m_treeForm->Window();
  return nullptr;
}

void RQKessan::Paint() {
  // BStatus indexes m_pictures directly, so only states 0 to 4 draw a picture. The resize pattern
  // slots are never painted here.
  if (BStatus >= 0 && BStatus < 5 && m_pictures[size_t(BStatus)])
    m_pictures[size_t(BStatus)]->Paint(m_canvas, *this, 0, 0, false, true);
  platform::win::Window* window = FormWindow();
  if (window == nullptr) return;
  // The window is refitted, raised and re-parented to the canvas on every paint, so it follows
  // moves of the element. Negative sizes are clamped to 0.
  window->setGeometry(BLeft, BTop, std::max(0, BWidth), std::max(0, BHeight));
  window->raise();
  if (m_canvas != nullptr) window->setParent(m_canvas->handle());
  if (m_listForm) m_listForm->Zeigen(-1);
  if (m_treeForm) m_treeForm->Zeigen(-1);
  window->repaint();
}

// ---- reports of the window

std::any RQKessan::UniversalObjectBefehl(const std::string& FunctionName, const EventArgs& values) {
  // Arguments past the end arrive as an empty std::any, so a short report still reaches the
  // converters.
  const auto value = [&values](size_t i) { return i < values.size() ? values[i] : std::any(); };
  if (m_bridge == nullptr) return {};
  if (EqualsText(FunctionName, "ListKeyUp") || EqualsText(FunctionName, "ListKeyDown")) {
    // One call through a member pointer serves both directions: arguments 1 and 2 as 16-bit
    // numbers, 3 as text, 4 and 0 as 32-bit numbers, 5 as text, then the event name.
    const bool up = EqualsText(FunctionName, "ListKeyUp");
    (m_bridge->*(up ? &RQInterface::SendKeyUp : &RQInterface::SendKeyDown))(
        Int16Of(value(1)), Int16Of(value(2)), TextOf(value(3)), Int32Of(value(4)),
        Int32Of(value(0)), TextOf(value(5)), FunctionName);
  } else if (EqualsText(FunctionName, "ListMouseUp") || EqualsText(FunctionName, "ListMouseMove")) {
    const bool up = EqualsText(FunctionName, "ListMouseUp");
    (m_bridge->*(up ? &RQInterface::SendMouseUp : &RQInterface::SendMouseMove))(
        Int16Of(value(1)), Int16Of(value(2)), FloatOf(value(3)), FloatOf(value(4)),
        TextOf(value(5)), Int32Of(value(6)), Int32Of(value(0)), TextOf(value(7)), FunctionName);
  } else if (EqualsText(FunctionName, "ListMouseDown")) {
    // The item under the press is known before the event goes on.
    const int32_t clicked = m_listForm ? m_listForm->LastClickedListItem() : 0;
    // The item index goes up with the press; it is 0 when the element holds a tree form.
    m_bridge->SendMouseDown(Int16Of(value(1)), Int16Of(value(2)), FloatOf(value(3)),
                            FloatOf(value(4)), TextOf(value(5)), Int32Of(value(6)),
                            Int32Of(value(0)), TextOf(value(7)), FunctionName, clicked);
  } else if (EqualsText(FunctionName, "OLEDragDrop") && m_dragDrop) {
    // Drag-drop is forwarded only after ActivateDragDrop(true). Unknown names are dropped, and the
    // result is always empty.
    m_bridge->DragDropEvent(FunctionName, value(0), value(1), value(2), value(3), value(4),
                            value(5));
  }
  return {};
}

// ---- release

void RQKessan::UnloadAll() {
  // The forms are unloaded and detached before the reset, because FormWindow finds the window
  // through these same pointers.
  if (m_listForm) m_listForm->UnloadAll();
  if (m_treeForm) m_treeForm->UnloadAll();
  // Out of the scene window, which may go before the window does.
  if (platform::win::Window* window = FormWindow()) window->setParent(0);
  m_listForm.reset();
  m_treeForm.reset();
  m_bridge = nullptr;
  m_persistence = nullptr;
  m_tool = nullptr;
  m_canvas = nullptr;
  // Each picture is unloaded and then freed, and the base class releases its own data last.
  for (Slot slot : {Invisible, Passive, Active, ActiveRollover, PassiveRollover, PatternP, PatternA,
                    PatternPR, PatternAR}) {
    if (m_pictures[slot]) m_pictures[slot]->UnloadAll();
    m_pictures[slot].reset();
  }
  RQCommon::UnloadAll();
}

// ---- list view operations

void RQKessan::ListViewSetListItemText(int32_t itemindex, int32_t subindex,
                                       const std::string& text) {
  // This operation and the ones below do nothing without a list form, and the getters then answer
  // 0 or "".
  if (m_listForm) m_listForm->SetListItemText(itemindex, subindex, text);
}
std::string RQKessan::ListViewGetListItemText(int32_t itemindex, int32_t subindex) {
  return m_listForm ? m_listForm->GetListItemText(itemindex, subindex) : std::string();
}
void RQKessan::ListViewDeleteColumn(int32_t colindex) {
  if (m_listForm) m_listForm->DeleteColumn(colindex);
}
void RQKessan::ListViewDeleteListItem(int32_t itemindex) {
  if (m_listForm) m_listForm->DeleteListItem(itemindex);
}
void RQKessan::ListViewSelectListItem(int32_t itemindex) {
  if (m_listForm) m_listForm->SelectListItem(itemindex);
}
int32_t RQKessan::ListViewInsertColumn(const std::string& coltitle, int32_t colwidth,
                                       int32_t colFontindex, const std::string& colBGPicture,
                                       int32_t colBGPictureHeight, int32_t colBGPictureWidth,
                                       int32_t colBGBlue, int32_t colBGGreen, int32_t colBGRed) {
  return m_listForm ? m_listForm->InsertColumn(coltitle, colwidth, colFontindex, colBGPicture,
                                               colBGPictureHeight, colBGPictureWidth, colBGBlue,
                                               colBGGreen, colBGRed)
                    : 0;
}
int32_t RQKessan::ListViewGetSelectedListItem() {
  return m_listForm ? m_listForm->GetSelectedListItem() : 0;
}
int32_t RQKessan::ListViewLastClickedListItem() {
  return m_listForm ? m_listForm->LastClickedListItem() : 0;
}
void RQKessan::ListViewSetListItemFont(int32_t itemindex, int32_t Font) {
  if (m_listForm) m_listForm->SetListItemFont(itemindex, Font);
}
void RQKessan::ListViewSetListItemColor(int32_t itemindex, int32_t Red, int32_t Green,
                                        int32_t Blue) {
  if (m_listForm) m_listForm->SetListItemColor(itemindex, Red, Green, Blue);
}
void RQKessan::ListViewInsertListItem(int32_t itemindex, const std::string& itemtext, int32_t icon,
                                      int32_t Font) {
  if (m_listForm) m_listForm->InsertListItem(itemindex, itemtext, icon, Font);
}
void RQKessan::ListViewScrollListPixels(int32_t x, int32_t y) {
  if (m_listForm) m_listForm->ScrollListPixels(x, y);
}
int32_t RQKessan::ListViewGetListItemCount() {
  return m_listForm ? m_listForm->GetListItemCount() : 0;
}
int32_t RQKessan::ListViewGetListItemsPerPage() {
  return m_listForm ? m_listForm->GetListItemsPerPage() : 0;
}
void RQKessan::ListViewScrollListToBottom() {
  if (m_listForm) m_listForm->ScrollListToBottom();
}
void RQKessan::ListViewScrollListToTop() {
  if (m_listForm) m_listForm->ScrollListToTop();
}
void RQKessan::ListViewScrollListLineUp() {
  if (m_listForm) m_listForm->ScrollListLineUp();
}
void RQKessan::ListViewScrollListLineDown() {
  if (m_listForm) m_listForm->ScrollListLineDown();
}
void RQKessan::ListViewGetListScrollRange(int32_t& pos, int32_t& all) {
  // Without a list form, pos and all keep the values the caller passed in.
  if (m_listForm) m_listForm->GetListScrollRange(pos, all);
}

}  // namespace korvan
