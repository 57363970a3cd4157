// The element factory: element and picture descriptions copied out of the
// skin database and filed by name, then one element object per element
// description, made by its keyword, created with its row's arguments, given
// its canvas and entered in the collections the engine walks.
#include "skin/elementops/ElementFactory.h"

#include <exception>
#include <functional>
#include <vector>

#include "elements/RQWaveEditor2.h"
#include "elements/RQWaveGraph.h"
#include "elements/buttons/RQButton.h"
#include "elements/buttons/RQPlayerControl.h"
#include "elements/buttons/RQRadioGroup.h"
#include "elements/buttons/RQScroller.h"
#include "elements/buttons/RQTaktleiste.h"
#include "elements/buttons/RQTimeAndTune.h"
#include "elements/buttons/RQTurnButton.h"
#include "elements/buttons/RQTurnTable.h"
#include "elements/buttons/RQWindowMover.h"
#include "elements/lists/RQComboBox.h"
#include "elements/lists/RQContextMenu.h"
#include "elements/lists/RQKessan.h"
#include "elements/lists/RQListBox.h"
#include "elements/lists/RQTextEdit.h"
#include "elements/lists/RQTextListBox.h"
#include "elements/pictures/RQAnimation.h"
#include "elements/pictures/RQAnimator2.h"
#include "elements/pictures/RQDrumMatrix.h"
#include "elements/pictures/RQDrumTrack.h"
#include "elements/pictures/RQEQ.h"
#include "elements/pictures/RQImage.h"
#include "elements/pictures/RQSamplePool.h"
#include "elements/pictures/RQScratchModul.h"
#include "elements/pictures/RQTaggenerator.h"
#include "elements/pictures/RQTrackwindow.h"
#include "elements/pictures/RQUnidialog.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/elementbridge/RQElement.h"
#include "foundation/forms/Forms.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "skin/RQAppMaster2.h"
#include "skin/scenes/RQSceneWindow.h"
#include "skindb/RQDataBaseMaster.h"
#include "zvac/ZvException.h"

namespace korvan {

namespace {

// What the name collections say when a name is filed a second time.
constexpr const char* kNameTaken =
    "This key is already associated with an element of this collection";

// Each maker returns a new, default-constructed object of one element class, typed as RQElement.
// Rows of kRows hold them as `make`, and CreateElements calls them inside Step, so an exception
// here leaves the element slot empty and that element is skipped.
std::unique_ptr<RQElement> MakeButton() { return std::make_unique<RQButton>(); }
std::unique_ptr<RQElement> MakeRadioGroup() { return std::make_unique<RQRADIOGROUP>(); }
std::unique_ptr<RQElement> MakePlayerControl() { return std::make_unique<RQPlayerControl>(); }
std::unique_ptr<RQElement> MakeScroller() { return std::make_unique<RQScroller>(); }
std::unique_ptr<RQElement> MakeTurnButton() { return std::make_unique<RQTurnButton>(); }
std::unique_ptr<RQElement> MakeImage() { return std::make_unique<RQImage>(); }
std::unique_ptr<RQElement> MakeContextMenu() { return std::make_unique<RQContextMenu>(); }
std::unique_ptr<RQElement> MakeCommon() { return std::make_unique<RQCommon>(); }
std::unique_ptr<RQElement> MakeUnidialog() { return std::make_unique<RQUnidialog>(); }
std::unique_ptr<RQElement> MakeDrumMatrix() { return std::make_unique<RQDrumMatrix>(); }
std::unique_ptr<RQElement> MakeDrumTrack() { return std::make_unique<RQDrumTrack>(); }
std::unique_ptr<RQElement> MakeListBox() { return std::make_unique<RQListBox>(); }
std::unique_ptr<RQElement> MakeTextListBox() { return std::make_unique<RQTextListBox>(); }
std::unique_ptr<RQElement> MakeComboBox() { return std::make_unique<RQComboBox>(); }
std::unique_ptr<RQElement> MakeSamplePool() { return std::make_unique<RQSamplePool>(); }
std::unique_ptr<RQElement> MakeEqualizer() { return std::make_unique<RQEQ>(); }
std::unique_ptr<RQElement> MakeTurnTable() { return std::make_unique<RQTurnTable>(); }
std::unique_ptr<RQElement> MakeTimeAndTune() { return std::make_unique<RQTimeAndTune>(); }
std::unique_ptr<RQElement> MakeTaktleiste() { return std::make_unique<RQTaktleiste>(); }
std::unique_ptr<RQElement> MakeWindowMover() { return std::make_unique<RQWindowMover>(); }
std::unique_ptr<RQElement> MakeTextEdit() { return std::make_unique<RQTextEdit>(); }
std::unique_ptr<RQElement> MakeKessan() { return std::make_unique<RQKessan>(); }
std::unique_ptr<RQElement> MakeAnimation() { return std::make_unique<RQAnimation>(); }
std::unique_ptr<RQElement> MakeTrackwindow() { return std::make_unique<RQTrackwindow>(); }
std::unique_ptr<RQElement> MakeAnimator() { return std::make_unique<RQAnimator2>(); }
std::unique_ptr<RQElement> MakeTaggenerator() { return std::make_unique<RQTaggenerator>(); }
std::unique_ptr<RQElement> MakeScratch() { return std::make_unique<RQScratchModul>(); }

// Each Create function follows the same pattern. It casts to its concrete class and does nothing
// if the element is of another class or the row kept no description D. Arguments come through
// Only(row.letters), so a letter missing from the row arrives as nullptr, 0 or an empty string.
// The letters only choose which values are kept; the order of the CreateElement arguments is fixed
// here. Row 29 ("DBPSI") passes D, B, P, S, I.
void CreateScratch(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* scratch = dynamic_cast<RQScratchModul*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (scratch != nullptr && a.D != nullptr) scratch->CreateElement(*a.D, a.B, a.P, a.S, a.I);
}

// Row 21 ("DBPSA") ends with A, the application folder string, copied from FactoryArguments.
void CreateAnimator(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* animator = dynamic_cast<RQAnimator2*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (animator != nullptr && a.D != nullptr) animator->CreateElement(*a.D, a.B, a.P, a.S, a.A);
}

// Row 13 ("DBEPSTIXNFM") is the only row that keeps N and F, the switch-on and switch-off
// animation collections. The element can therefore file its index in them while running.
void CreateAnimation(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* strip = dynamic_cast<RQAnimation*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (strip != nullptr && a.D != nullptr)
    strip->CreateElement(*a.D, a.B, a.E, a.P, a.S, a.T, a.I, a.X, a.N, a.F, a.M);
}

// Wave editor and wave graph makers. Rows 16 and 28 use them.
std::unique_ptr<RQElement> MakeWaveEditor() { return std::make_unique<RQWaveEditor2>(); }
std::unique_ptr<RQElement> MakeWaveGraph() { return std::make_unique<RQWaveGraph>(); }

// Row 16 ("DBPSI"). No element-name collection E and no index X reach the graph.
void CreateWaveGraph(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* graph = dynamic_cast<RQWaveGraph*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (graph != nullptr && a.D != nullptr) graph->CreateElement(*a.D, a.B, a.P, a.S, a.I);
}

// Row 28 ("DBPSIA"). It takes the application folder A after the bridge I.
void CreateWaveEditor(RQElement& element, const KeywordRow& row,
                      const ElementArguments& arguments) {
  auto* editor = dynamic_cast<RQWaveEditor2*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (editor != nullptr && a.D != nullptr) editor->CreateElement(*a.D, a.B, a.P, a.S, a.I, a.A);
}

// Row 6 ("DBEPSTIXL") is the only row that keeps L, the open-list collection.
void CreateComboBox(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* combo = dynamic_cast<RQComboBox*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (combo != nullptr && a.D != nullptr)
    combo->CreateElement(*a.D, a.B, a.E, a.P, a.S, a.T, a.I, a.X, a.L);
}

// The list elements and the sample pool share their creation arguments.
template <class List>
void CreateList(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  // Used with RQKessan, RQTextEdit, RQTaggenerator, RQListBox, RQTextListBox, RQSamplePool and
  // RQTrackwindow (rows 5, 8, 9, 10, 12, 25, 26). Each of those rows names "DBEPSTIX". Pairing a
  // row with the wrong List type makes the cast fail and the call is skipped.
  auto* list = dynamic_cast<List*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (list != nullptr && a.D != nullptr)
    list->CreateElement(*a.D, a.B, a.E, a.P, a.S, a.T, a.I, a.X);
}

// Row 15 ("DBPSI").
void CreateEqualizer(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* equalizer = dynamic_cast<RQEQ*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (equalizer != nullptr && a.D != nullptr) equalizer->CreateElement(*a.D, a.B, a.P, a.S, a.I);
}

// Row 14 ("DBPSIXM") hands over the engine M as well as the index X.
void CreateTurnTable(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* platter = dynamic_cast<RQTurnTable*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (platter != nullptr && a.D != nullptr)
    platter->CreateElement(*a.D, a.B, a.P, a.S, a.I, a.X, a.M);
}

// Row 4 ("DBEPSTIX").
void CreateTimeAndTune(RQElement& element, const KeywordRow& row,
                       const ElementArguments& arguments) {
  auto* pad = dynamic_cast<RQTimeAndTune*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (pad != nullptr && a.D != nullptr) pad->CreateElement(*a.D, a.B, a.E, a.P, a.S, a.T, a.I, a.X);
}

// Row 17 ("DBPSIMR"). R is the tempo copied from the application record when the elements are
// built, or 0 without one. Later tempo changes reach the element through SetBPM.
void CreateTaktleiste(RQElement& element, const KeywordRow& row,
                      const ElementArguments& arguments) {
  auto* strip = dynamic_cast<RQTaktleiste*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (strip != nullptr && a.D != nullptr) strip->CreateElement(*a.D, a.B, a.P, a.S, a.I, a.M, a.R);
}

// Row 23 ("DBEPSTIX").
void CreateWindowMover(RQElement& element, const KeywordRow& row,
                       const ElementArguments& arguments) {
  auto* mover = dynamic_cast<RQWindowMover*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (mover != nullptr && a.D != nullptr)
    mover->CreateElement(*a.D, a.B, a.E, a.P, a.S, a.T, a.I, a.X);
}

// Row 3 ("DBEPSTIX").
void CreateCommon(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* common = dynamic_cast<RQCommon*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (common != nullptr && a.D != nullptr)
    common->CreateElement(*a.D, a.B, a.E, a.P, a.S, a.T, a.I, a.X);
}

// Row 20 ("DBPSRIXQ") passes the tempo R before the bridge I. Q is the collection of step matrices
// in a drag.
void CreateDrumMatrix(RQElement& element, const KeywordRow& row,
                      const ElementArguments& arguments) {
  auto* matrix = dynamic_cast<RQDrumMatrix*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (matrix != nullptr && a.D != nullptr)
    matrix->CreateElement(*a.D, a.B, a.P, a.S, a.R, a.I, a.X, a.Q);
}

// Row 27 ("DBEPSTIX"). The row has leinwand false, so this element is given no canvas.
void CreateDrumTrack(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* track = dynamic_cast<RQDrumTrack*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (track != nullptr && a.D != nullptr)
    track->CreateElement(*a.D, a.B, a.E, a.P, a.S, a.T, a.I, a.X);
}

// Row 24 ("DBEPSTIXW") is the only row that keeps W, the text table.
void CreateUnidialog(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* dialog = dynamic_cast<RQUnidialog*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (dialog != nullptr && a.D != nullptr)
    dialog->CreateElement(*a.D, a.B, a.E, a.P, a.S, a.T, a.I, a.X, a.W);
}

// Row 1 ("DBEPSTIMX") passes the engine M before the index X, unlike the list rows. Row 1 is also
// the only row with the FadeColl extra.
void CreateButton(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* button = dynamic_cast<RQButton*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (button != nullptr && a.D != nullptr)
    button->CreateElement(*a.D, a.B, a.E, a.P, a.S, a.T, a.I, a.M, a.X);
}

// Row 2 ("DBPSIXM"). Any keyword containing "scroller" lands here.
void CreateScroller(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* scroller = dynamic_cast<RQScroller*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (scroller != nullptr && a.D != nullptr)
    scroller->CreateElement(*a.D, a.B, a.P, a.S, a.I, a.X, a.M);
}

// Row 7 ("DBPSIXM") takes the same arguments as the scroller.
void CreateTurnButton(RQElement& element, const KeywordRow& row,
                      const ElementArguments& arguments) {
  auto* knob = dynamic_cast<RQTurnButton*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (knob != nullptr && a.D != nullptr) knob->CreateElement(*a.D, a.B, a.P, a.S, a.I, a.X, a.M);
}

// Row 11 ("DBEPSTIX").
void CreateImage(RQElement& element, const KeywordRow& row, const ElementArguments& arguments) {
  auto* image = dynamic_cast<RQImage*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (image != nullptr && a.D != nullptr)
    image->CreateElement(*a.D, a.B, a.E, a.P, a.S, a.T, a.I, a.X);
}

void CreateRadioGroup(RQElement& element, const KeywordRow& row,
                      const ElementArguments& arguments) {
  auto* group = dynamic_cast<RQRADIOGROUP*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (group != nullptr && a.D != nullptr) group->CreateElement(*a.D, a.B, a.P, a.S, a.M);
}

// Row 19 ("DBPSIM"). The row has leinwand false, so the player control gets no canvas.
void CreatePlayerControl(RQElement& element, const KeywordRow& row,
                         const ElementArguments& arguments) {
  auto* group = dynamic_cast<RQPlayerControl*>(&element);
  const ElementArguments a = arguments.Only(row.letters);
  if (group != nullptr && a.D != nullptr) group->CreateElement(*a.D, a.B, a.P, a.S, a.I, a.M);
}

using K = ElementKind;
using X = ElementExtra;

// Tried in this order; the first row that matches wins.
constexpr KeywordRow kRows[] = {
    {1, "BUTTON", nullptr, "DBEPSTIMX", X::FadeColl, true, K::Button, true, MakeButton,
     CreateButton},
    {2, "scroller", nullptr, "DBPSIXM", X::None, true, K::Scroller, true, MakeScroller,
     CreateScroller},
    {3, "COMMON", nullptr, "DBEPSTIX", X::None, true, K::None, true, MakeCommon, CreateCommon},
    {4, "TIMEANDTUNE", nullptr, "DBEPSTIX", X::None, true, K::None, true, MakeTimeAndTune,
     CreateTimeAndTune},
    {5, "TREEVIEW", "LISTVIEW", "DBEPSTIX", X::None, true, K::None, true, MakeKessan,
     CreateList<RQKessan>},
    {6, "COMBOBOX", nullptr, "DBEPSTIXL", X::None, true, K::ComboBox, true, MakeComboBox,
     CreateComboBox},
    {7, "TURNER", nullptr, "DBPSIXM", X::None, true, K::Turner, true, MakeTurnButton,
     CreateTurnButton},
    {8, "TEXTEDIT", nullptr, "DBEPSTIX", X::None, true, K::TextEdit, true, MakeTextEdit,
     CreateList<RQTextEdit>},
    {9, "TAGEDIT", nullptr, "DBEPSTIX", X::None, true, K::None, true, MakeTaggenerator,
     CreateList<RQTaggenerator>},
    {10, "LISTBOX", nullptr, "DBEPSTIX", X::None, true, K::ListBox, true, MakeListBox,
     CreateList<RQListBox>},
    {11, "IMAGE", nullptr, "DBEPSTIX", X::None, true, K::None, true, MakeImage, CreateImage},
    {12, "TEXTLISTBOX", nullptr, "DBEPSTIX", X::None, true, K::TextListBox, true, MakeTextListBox,
     CreateList<RQTextListBox>},
    {13, "STRIP", nullptr, "DBEPSTIXNFM", X::None, true, K::Button, true, MakeAnimation,
     CreateAnimation},
    {14, "TURNTABLE", nullptr, "DBPSIXM", X::None, true, K::TurnTable, true, MakeTurnTable,
     CreateTurnTable},
    {15, "EQUALIZER", nullptr, "DBPSI", X::None, true, K::Equalizer, true, MakeEqualizer,
     CreateEqualizer},
    {16, "WAVEGRAPH", nullptr, "DBPSI", X::None, true, K::WaveGraph, true, MakeWaveGraph,
     CreateWaveGraph},
    {17, "TAKTLEISTE", nullptr, "DBPSIMR", X::None, true, K::Taktleiste, true, MakeTaktleiste,
     CreateTaktleiste},
    {18, "RADIOGROUP", nullptr, "DBPSM", X::None, true, K::None, true, MakeRadioGroup,
     CreateRadioGroup},
    {19, "PLAYERCONTROL", nullptr, "DBPSIM", X::None, false, K::None, true, MakePlayerControl,
     CreatePlayerControl},
    {20, "DRUMMATRIX", nullptr, "DBPSRIXQ", X::None, true, K::DrumMatrix, true, MakeDrumMatrix,
     CreateDrumMatrix},
    {21, "ANIMATION", nullptr, "DBPSA", X::Interface, true, K::None, true, MakeAnimator,
     CreateAnimator},
    {22, "CONTEXTMENU", nullptr, nullptr, X::None, false, K::None, true, MakeContextMenu, nullptr},
    {23, "WINDOWMOVER", nullptr, "DBEPSTIX", X::None, true, K::None, true, MakeWindowMover,
     CreateWindowMover},
    {24, "zv_unidialog", nullptr, "DBEPSTIXW", X::None, false, K::None, true, MakeUnidialog,
     CreateUnidialog},
    {25, "SAMPLEPOOL", nullptr, "DBEPSTIX", X::None, false, K::None, true, MakeSamplePool,
     CreateList<RQSamplePool>},
    {26, "TRACKWINDOW", nullptr, "DBEPSTIX", X::None, false, K::None, true, MakeTrackwindow,
     CreateList<RQTrackwindow>},
    {27, "DRUMTRACK", nullptr, "DBEPSTIX", X::None, false, K::None, true, MakeDrumTrack,
     CreateDrumTrack},
    {28, "WAVEEDITOR", nullptr, "DBPSIA", X::None, true, K::None, true, MakeWaveEditor,
     CreateWaveEditor},
    {29, "SCRATCHWINDOW", nullptr, "DBPSI", X::None, true, K::None, true, MakeScratch,
     CreateScratch},
    // Any other keyword: a bare button that is never created, given a canvas
    // or entered anywhere.
    {30, "", nullptr, nullptr, X::None, false, K::None, false, MakeButton, nullptr},
};

// Runs one step of an element's build; an error it raises is reported and
// the next step runs.
void Step(const std::function<void()>& step) {
  // Contains any exception of one step, so one failing element or record never stops the loops
  // that call Step. The caller sees no error; it has to check afterwards what the step left
  // behind, such as an empty slot or a null record.
  try {
    step();
  } catch (const zvac::_CZvException& e) {
    // Engine exceptions report themselves. Standard exceptions and anything else go through
    // ZvSendReport with a fixed source text.
    e.Report(0);
  } catch (const std::exception& e) {
    zvac::ZvSendReport(zvac::zvReportError, "element factory", e.what());
  } catch (...) {
    zvac::ZvSendReport(zvac::zvReportError, "element factory", "unknown error in a build step");
  }
}

}  // namespace

// Starts from a default ElementArguments and copies only the members whose letter appears anywhere
// in `letters`. With "DBPSA", D, B, P, S and A are kept; E, T, I, M, L, N, F, Q and W stay nullptr
// and X and R stay 0. Unknown letters and repeated letters have no effect.
ElementArguments ElementArguments::Only(std::string_view letters) const {
  const auto has = [letters](char c) { return letters.find(c) != std::string_view::npos; };
  ElementArguments a;
  if (has('D')) a.D = D;
  if (has('B')) a.B = B;
  if (has('E')) a.E = E;
  if (has('P')) a.P = P;
  if (has('S')) a.S = S;
  if (has('T')) a.T = T;
  if (has('I')) a.I = I;
  if (has('M')) a.M = M;
  if (has('X')) a.X = X;
  if (has('L')) a.L = L;
  if (has('N')) a.N = N;
  if (has('F')) a.F = F;
  if (has('Q')) a.Q = Q;
  if (has('R')) a.R = R;
  if (has('A')) a.A = A;
  if (has('W')) a.W = W;
  return a;
}

// Row order decides ties. Rows 1 and 2 match when InStrText finds their word inside the keyword,
// so "SHAPEDBUTTON" gives row 1 before any whole-word row is tried. Rows 3 to 29 need the whole
// keyword to match, and row 5 also accepts "LISTVIEW".
const KeywordRow& FindKeywordRow(std::string_view keyword) {
  for (const KeywordRow& row : kRows) {
    if (row.row <= 2) {
      if (InStrText(keyword, row.word) > 0) return row;
    } else if (row.row < 30) {
      if (EqualsText(keyword, row.word) ||
          (row.otherWord != nullptr && EqualsText(keyword, row.otherWord)))
        return row;
    }
  }
  // Row 30 is never compared, since its word is skipped by the row < 30 test. It is returned for
  // every keyword nothing else matched.
  return kRows[std::size(kRows) - 1];
}

// Returns the record count from the database, or 0 without one. All three tables are emptied
// first, so a reload keeps nothing from the last load. Slot 0 stays empty; records live at 1 to n.
int32_t RQAppMaster2::LoadElementRecords() {
  const int32_t n = m_dataBase ? m_dataBase->GetButtonNumber() : 0;
  m_elementRecordColl.Clear();
  m_nameIndexColl.Clear();
  m_elementRecords.clear();
  m_elementRecords.resize(size_t(n) + 1);
  for (int32_t i = 1; i <= n; ++i) {
    std::string error;
    RQTransferbutton* record = nullptr;
    // The record enters its slot before GetButton fills it. If GetButton throws, the slot keeps a
    // partly filled record and `record` stays non-null. Only a failing allocation leaves `record`
    // null.
    Step([&] {
      auto made = std::make_unique<RQTransferbutton>();
      record = made.get();
      m_elementRecords[size_t(i)] = std::move(made);
      if (m_dataBase) m_dataBase->GetButton(*record, i);
    });
    // Each record is filed twice: its pointer under its name, and its index under the same name. A
    // second record with an already filed name makes Add return false, and that is reported
    // through SpyMessage.
    const std::string name = record != nullptr ? record->buttonname : std::string();
    if (record == nullptr) error = "no element description";
    if (record != nullptr && !m_elementRecordColl.Add(record, name)) error = kNameTaken;
    // Runs even without a record, filing the index under an empty name. Its failure message
    // replaces "no element description".
    if (!m_nameIndexColl.Add(i, name)) error = kNameTaken;
    if (!error.empty()) SpyMessage(error + " " + name);
  }
  return n;
}

// Same 1-based layout as the element records, with slot 0 unused. Add's result is ignored, so a
// repeated picture name goes unreported.
int32_t RQAppMaster2::LoadBitmapRecords() {
  const int32_t m = m_dataBase ? m_dataBase->GetBitmapNumber() : 0;
  m_bitmapRecordColl.Clear();
  m_bitmapRecords.clear();
  m_bitmapRecords.resize(size_t(m) + 1);
  for (int32_t j = 1; j <= m; ++j) {
    Step([&] {
      auto record = std::make_unique<RQTransferBitmap>();
      if (m_dataBase) m_dataBase->GetBitmap(*record, j);
      // The collection holds the raw pointer. Moving the unique_ptr into its slot on the next line
      // keeps the object in place, so the filed pointer stays valid. If GetBitmap throws, neither
      // line runs and the slot stays null.
      m_bitmapRecordColl.Add(record.get(), record->name);  // a second name stays unfiled
      m_bitmapRecords[size_t(j)] = std::move(record);
    });
  }
  return m;
}

// Maps a row's kind to the engine collection the element's index is filed in. ElementKind::None
// yields nullptr, so that element enters no kind collection.
IndexCollection* RQAppMaster2::KindCollection(ElementKind kind) {
  switch (kind) {
    case ElementKind::None:
      return nullptr;
    case ElementKind::Button:
      return &m_buttonIndexColl;
    case ElementKind::Scroller:
      return &m_scrollerColl;
    case ElementKind::ComboBox:
      return &m_comboBoxColl;
    case ElementKind::Turner:
      return &m_turnerColl;
    case ElementKind::TextEdit:
      return &m_textEditColl;
    case ElementKind::ListBox:
      return &m_listBoxColl;
    case ElementKind::TextListBox:
      return &m_textListBoxColl;
    case ElementKind::TurnTable:
      return &m_turnTableColl;
    case ElementKind::Equalizer:
      return &m_equalizerColl;
    case ElementKind::WaveGraph:
      return &m_waveGraphColl;
    case ElementKind::Taktleiste:
      return &m_taktleisteColl;
    case ElementKind::DrumMatrix:
      return &m_drumMatrixColl;
  }
  // Reached only for a value outside the listed enumerators.
  return nullptr;
}

// Gathers the values every element may be given, taken fresh for each element. D and X stay empty
// here because they differ per element; CreateElements sets them. R is the current tempo or 0
// without an application record.
ElementArguments RQAppMaster2::FactoryArguments() {
  ElementArguments a;
  a.B = &m_bitmapRecordColl;
  a.E = &m_elementRecordColl;
  a.P = m_persistenceMaster.get();
  a.S = m_sourceMaster.get();
  a.T = m_toolBox.get();
  a.I = m_interfaceObject.get();
  a.M = this;
  a.L = &m_openListColl;
  a.N = &m_animationOnColl;
  a.F = &m_animationOffColl;
  a.Q = &m_matrixColl;
  a.R = m_applicationRecord ? m_applicationRecord->BPM : 0;
  a.A = m_applicationPath;
  a.W = m_textMaster.get();
  return a;
}

// The element table is rebuilt from scratch in the same 1-based layout as the records, with slot 0
// unused.
int32_t RQAppMaster2::CreateElements() {
  const int32_t n = UpperBound(m_elementRecords);
  m_elements.clear();
  m_elements.resize(size_t(n) + 1);
  for (int32_t i = 1; i <= n; ++i) {
    Pause(1);
    // The pause lets window events run, and with them the application: the
    // tables are looked at afresh for every element.
    if (size_t(i) >= m_elements.size() || size_t(i) >= m_elementRecords.size()) break;
    RQTransferbutton* record = m_elementRecords[size_t(i)].get();
    // A slot with no record (failed load) leaves its element slot empty.
    if (record == nullptr) continue;
    // An unknown scene name gives scene index 0. That element is then entered in no paint layer.
    const int32_t* scene = m_sceneNameColl.Find(record->scene);
    const int32_t sceneIndex = scene != nullptr ? *scene : 0;
    const KeywordRow& row = FindKeywordRow(record->Buttonsubtyp);
    ElementArguments arguments = FactoryArguments();
    arguments.D = record;
    // Each element is told its own table index as X.
    arguments.X = i;

    std::unique_ptr<RQElement>& slot = m_elements[size_t(i)];
    Step([&] { slot = row.make(); });
    // An empty slot means the make step threw. The element is then left out of every later step
    // and collection.
    if (!slot) continue;
    RQElement& element = *slot;
    // Rows 22 (CONTEXTMENU) and 30 have neither letters nor create, so their objects are made but
    // CreateElement is never called.
    if (row.letters != nullptr && row.create != nullptr) {
      Step([&] { row.create(element, row, arguments); });
    }
    // Only row 1 has FadeColl and only row 21 has Interface. Every other element skips both calls.
    if (row.extra == ElementExtra::FadeColl) Step([&] { element.SetSpecialFadeColl(&m_fadeColl); });
    if (row.extra == ElementExtra::Interface) {
      Step([&] { element.SetInterface(m_interfaceObject.get()); });
    }
    if (row.leinwand) {
      RQSceneWindow* window = GetSceneWindow(sceneIndex);
      // A scene without a window gives the element a null canvas rather than skipping the call.
      Step([&] { element.SetLeinwand(window != nullptr ? &window->Surface() : nullptr); });
    }
    // The index is filed under its own decimal text, so element 7 goes in as 7 under "7".
    if (IndexCollection* kind = KindCollection(row.kind)) kind->Add(i, std::to_string(i));
    // All rows but row 30 set paintOrder. A scene index of 0 or an unknown Order word still keeps
    // the element out of every paint layer.
    if (row.paintOrder && sceneIndex != 0) {
      if (IndexCollection* layer = PaintLayer(sceneIndex, record->Order)) {
        layer->Add(i, std::to_string(i));
      }
    }
  }
  // Runs after the loop because a combo box's scroller may have a higher index than the combo box
  // itself.
  LinkListScrollers();
  return n;
}

// An empty Order or "LAST" picks the last layer, then "SECOND" and "FIRST" pick theirs. Any other
// word, such as "MIDDLE", gives nullptr. A scene index outside 1 to size-1 of the chosen layer
// table also gives nullptr.
IndexCollection* RQAppMaster2::PaintLayer(int32_t sceneIndex, const std::string& order) {
  std::vector<std::unique_ptr<IndexCollection>>* layers = nullptr;
  if (order.empty() || EqualsText(order, "LAST")) {
    layers = &m_lastElements;
  } else if (EqualsText(order, "SECOND")) {
    layers = &m_secondElements;
  } else if (EqualsText(order, "FIRST")) {
    layers = &m_firstElements;
  }
  if (layers == nullptr || sceneIndex < 1 || size_t(sceneIndex) >= layers->size()) return nullptr;
  return (*layers)[size_t(sceneIndex)].get();
}

// For each filed combo box, looks up the scroller it names in the name-to-index collection. An
// empty or unknown name leaves the combo box unlinked. A known name whose element slot is empty
// passes nullptr.
void RQAppMaster2::LinkListScrollers() {
  for (int32_t c : IndexItems(m_comboBoxColl)) {
    RQElement* comboBox = ElementAt(c);
    if (comboBox == nullptr) continue;
    Step([&] {
      const std::string name = comboBox->GetListScrollerName();
      const int32_t* scroller = name.empty() ? nullptr : m_nameIndexColl.Find(name);
      if (scroller != nullptr) comboBox->SetListScroller(ElementAt(*scroller));
    });
  }
}

// Index 0, negative indices and indices past the table give nullptr, as does a slot whose element
// was never made.
RQElement* RQAppMaster2::ElementAt(int32_t elementindex) const {
  if (elementindex < 1 || size_t(elementindex) >= m_elements.size()) return nullptr;
  return m_elements[size_t(elementindex)].get();
}

}  // namespace korvan
