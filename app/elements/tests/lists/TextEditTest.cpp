// The text edit element and its text windows: the look from the specials and
// its defaults, the one-line box centred in a taller element, the report of
// changes (none for silent ones, which keep the caret), selection, Enter and
// Escape in either form, states and their persistence, and a form left after
// its release.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/lists/RQTextEdit.h"
#include "elements/lists/TextBoxForms.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Surface.h"
#include "window/Window.h"
#include "window/dialogs/TextBox.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

using Log = std::vector<std::string>;
using Specials = std::vector<std::pair<std::string, std::string>>;

// The single call a change report produces: function DB_FN with textChanged, the element's name
// and its index 5.
constexpr const char* kChanged = "SendBefehl DB_FN=textChanged DB_TEXTEDIT#5 []";

class TextEdit : public ::testing::Test {
 protected:
  TextEdit() {
    bridge.SetAppMaster(&engine);
    // NotSchrift is the font used when the requested one is missing from the screen's font list.
    bridge.NotSchrift = "DejaVu Sans";
  }
  ~TextEdit() override {
    if (edit) edit->UnloadAll();
    win::pumpMessages();
  }
  // A text edit "DB_TEXTEDIT" at (24, 30), 200 x height, index 5.
  RQTextEdit& Make(const Specials& specials = {}, int32_t height = 40,
                   const std::string& persistent = "", const std::string& state = "") {
    // The engine's calls are cleared before creation, unlike in the list view fixture, so a change
    // reported at creation from a Text special stays visible to Calls().
    RQTransferbutton d;
    d.Buttonsubtyp = "TEXTEDIT";
    d.buttonname = "DB_TEXTEDIT";
    d.scene = "DIALOGBOX";
    d.FunctionName = "DB_FN";
    // FunctionValue "1" is the value the loud state change sends.
    d.FunctionValue = "1";
    d.left = 24, d.top = 30, d.width = 200, d.height = height;
    d.Persistent = persistent;
    d.state = state;
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    if (edit) edit->UnloadAll();
    engine.calls.clear();
    edit = std::make_unique<RQTextEdit>();
    edit->CreateElement(d, nullptr, nullptr, &persistence, nullptr, &tool, &bridge, 5);
    edit->SetLeinwand(&scene);
    edit->Paint();
    return *edit;
  }
  // Form and Box dereference without checks and are valid only while the element is loaded.
  TextBoxForm& Form() { return *edit->Form(); }
  win::TextBox& Box() { return *Form().Text1(); }
  // What reached the engine, without the text table's look-ups.
  Log Calls() {
    Log calls;
    for (const std::string& c : engine.calls)
      if (c.rfind("GetKonstante", 0) != 0) calls.push_back(c);
    engine.calls.clear();
    return calls;
  }
  // The box takes focus first, then a key down and a key up go to the form's window.
  void Press(int32_t key) {
    Box().setFocus();
    win::sendKeyToFocus(Form().hWnd(), key, 0, true);
    win::sendKeyToFocus(Form().hWnd(), key, 0, false);
  }

  test::LookupEngine engine;
  RQInterface bridge;
  RQToolBox2 tool;
  RQPersistanceMaster2 persistence;
  gfx::Surface scene{320, 200};
  win::Window sceneWindow{scene};
  std::unique_ptr<RQTextEdit> edit;
};

TEST_F(TextEdit, SpecialsGiveTheLookAndItsDefaults) {
  RQTextEdit& plain = Make();
  EXPECT_EQ(plain.GetTEAlignment(), "CENTER");
  EXPECT_EQ(plain.GetTEBackcolor(), "&HFFFFFF");
  // A font the screen's font list lacks gives way to the fallback font.
  EXPECT_EQ(plain.GetTEFont(), "DejaVu Sans");
  EXPECT_EQ(Box().font().face, "DejaVu Sans");
  EXPECT_EQ(plain.GetTEStyle(), "STANDARD");
  // The default size is 8 points.
  EXPECT_EQ(plain.GetTEFontSize(), 8);
  EXPECT_EQ(plain.GetTEForeColor(), "&H000000");
  EXPECT_EQ(plain.GetEditText(), "");
  EXPECT_FALSE(plain.MultiLine());
  ASSERT_NE(Form().Text1(), nullptr);
  EXPECT_EQ(Box().background(), gfx::rgb(255, 255, 255));
  EXPECT_EQ(Box().foreground(), gfx::rgb(0, 0, 0));

  struct Case {
    Specials specials;
    int32_t size;
    bool multi;
    const char* style;
    bool boldItalic;
  };
  // "0" and "abc" both fall back to 8, and "normal" reads as STANDARD. Lowercase "multiline" with
  // "true" turns multi-line on, while "yes" does not. BoldItalic sets both bold and italic.
  const Case cases[] = {
      {{{"FontSize", "0"}}, 8, false, "STANDARD", false},
      {{{"FontSize", "abc"}}, 8, false, "STANDARD", false},
      {{{"FontSize", "12"}, {"STYLE", "normal"}}, 12, false, "STANDARD", false},
      {{{"multiline", "true"}, {"STYLE", "BoldItalic"}}, 8, true, "BoldItalic", true},
      {{{"Multiline", "yes"}}, 8, false, "STANDARD", false},
  };
  for (const Case& c : cases) {
    RQTextEdit& e = Make(c.specials);
    EXPECT_EQ(e.GetTEFontSize(), c.size);
    EXPECT_EQ(e.MultiLine(), c.multi);
    EXPECT_EQ(Form().MultiLine(), c.multi);
    EXPECT_EQ(e.GetTEStyle(), c.style);
    EXPECT_EQ(Box().font().bold, c.boldItalic);
    EXPECT_EQ(Box().font().italic, c.boldItalic);
    EXPECT_DOUBLE_EQ(Box().font().points, c.size);
  }

  // Colours in the tool box's normal form, red in the lowest byte.
  Make({{"BACKCOLOR", "&HFF"}, {"ForeColor", "&HFF0000"}});
  EXPECT_EQ(edit->GetTEBackcolor(), "&H0000FF");
  EXPECT_EQ(Box().background(), gfx::rgb(255, 0, 0));
  EXPECT_EQ(Box().foreground(), gfx::rgb(0, 0, 255));
}

TEST_F(TextEdit, ATextSpecialReportsOneChangeAtCreation) {
  Make({{"Text", "beat 01"}});
  EXPECT_EQ(Calls(), Log{kChanged});
  EXPECT_EQ(edit->GetEditText(), "beat 01");
  // An empty Text special reports nothing.
  Make({{"Text", ""}});
  EXPECT_EQ(Calls(), Log{});
}

TEST_F(TextEdit, AOneLineBoxSitsInTheMiddleOfATallerElement) {
  Make({}, 40);
  const int32_t line = Form().LineHeight();
  ASSERT_GT(line, 0);
  ASSERT_LT(line, 40);
  const gfx::Rect box = Box().geometry();
  EXPECT_EQ(box.height(), line);
  // An odd rest puts the box a pixel nearer the top.
  EXPECT_EQ(box.top, (40 - line) / 2);
  const win::Window* window = win::Window::fromHandle(Form().hWnd());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->geometry().height(), 40);
  EXPECT_EQ(window->geometry().left, 24);
  EXPECT_EQ(window->parent(), scene.handle());

  // An element shorter than a line puts the box at the top, and the window keeps the element's
  // height.
  Make({}, line - 2);
  EXPECT_EQ(Box().geometry().top, 0);
  EXPECT_EQ(win::Window::fromHandle(Form().hWnd())->geometry().height(), line - 2);
  // A multi-line box fills the whole element from the top.
  Make({{"Multiline", "TRUE"}}, 40);
  EXPECT_EQ(Box().geometry().top, 0);
  EXPECT_EQ(Box().geometry().height(), 40);
}

TEST_F(TextEdit, SilentTextKeepsTheCaretAndReportsNothing) {
  Make({{"Text", "0123456789abcdef"}});
  Box().setCaret(10);
  Form().Text1_KeyDown(0, 0);  // a key notes the caret
  Calls();
  // 25 characters reach past the noted caret 10, so the caret stays.
  edit->SetEditTextSilent(std::string(25, 'x'));
  EXPECT_EQ(Box().caret(), 10);
  // "four" has 4 characters, fewer than 10, so the caret moves to its end at 4.
  edit->SetEditTextSilent("four");
  EXPECT_EQ(Box().caret(), 4);
  EXPECT_EQ(Calls(), Log{});
  EXPECT_EQ(edit->GetEditText(), "four");
  // The next change reports again.
  Box().setText("five!");
  EXPECT_EQ(Calls(), Log{kChanged});
}

TEST_F(TextEdit, SelectionRunsFromStartToEnd) {
  Make({{"Text", "abcdefg"}});
  struct Case {
    int32_t start, end;
    const char* selected;
    int32_t caret;
  };
  // With start past end, nothing is selected and the caret goes to the start, 5. The pair 20..30
  // is held to the text's length 7. The pair 0..7 selects everything.
  const Case cases[] = {{2, 5, "cde", 5}, {5, 2, "", 5}, {20, 30, "", 7}, {0, 7, "abcdefg", 7}};
  for (const Case& c : cases) {
    edit->SetSelectedText(c.start, c.end);
    EXPECT_EQ(edit->GetEditSelectedText(), c.selected) << c.start << "-" << c.end;
    EXPECT_EQ(edit->GetSelectedText(), c.selected);
    EXPECT_EQ(Box().caret(), c.caret) << c.start << "-" << c.end;
  }
}

TEST_F(TextEdit, EnterAndEscapeReachTheKeysOfTheSkinEngine) {
  Make({{"Text", "ab"}});
  Calls();
  // Enter in one line: the key, the value taken once, then the keyboard back
  // to the scenes.
  Press(win::vk::Return);
  // In one-line form Enter adds no newline; the engine gets KeyDown 13, the element's LostFocus
  // with index 5 and focus back to i0.
  EXPECT_EQ(Calls(), (Log{"KeyDown 13 0", "Universalereignis LostFocus i5 - - - - - - - - -",
                          "UniversalBefehl YR_SetFocus i0"}));
  EXPECT_EQ(edit->GetEditText(), "ab");
  Press(win::vk::Escape);
  EXPECT_EQ(Calls(), Log{"KeyDown 27 0"});

  Make({{"Text", "ab"}, {"Multiline", "TRUE"}});
  Calls();
  Box().setCaret(2);
  Press(win::vk::Return);
  // In multi-line form Enter inserts a newline at caret 2 and reports a change instead of KeyDown
  // 13.
  EXPECT_EQ(Calls(), Log{kChanged});
  EXPECT_EQ(edit->GetEditText(), "ab\n");
  Press(win::vk::Escape);
  EXPECT_EQ(Calls(), Log{"KeyDown 27 0"});
  // A typed letter is a change like any other; the limits restrict nothing.
  edit->SetMaxLength(2);
  edit->SetSignString("0123456789");
  Press(win::vk::KeyA);
  EXPECT_EQ(Calls(), Log{kChanged});
  // "ab\n" plus the typed "a" gives 4, beyond MaxLength 2 and with a letter outside the digit
  // string.
  EXPECT_EQ(edit->GetEditText().size(), 4u);
}

TEST_F(TextEdit, OnlyStateZeroShowsTheBoxAndHiddenOrShownIsStored) {
  // Persistent "Globale" lets the state be stored in field 2 of the persistence object, which
  // outlives each element.
  RQTextEdit& e = Make({}, 40, "Globale");
  EXPECT_TRUE(Form().Visible());
  for (int32_t state : {1, 2, 3}) {
    e.SetElementState(state);
    EXPECT_FALSE(Form().Visible()) << state;
  }
  EXPECT_EQ(persistence.GetPersistantValue("DB_TEXTEDIT", 2), "passive");
  // State 4 hides the box and stores "invisible".
  e.SetElementState(4);
  EXPECT_FALSE(Form().Visible());
  EXPECT_EQ(persistence.GetPersistantValue("DB_TEXTEDIT", 2), "invisible");
  e.SetElementVisible(true);
  EXPECT_TRUE(Form().Visible());
  EXPECT_EQ(e.BStatus, 4);  // the state stays
  // SetElementState sends nothing; the loud form sends the function with FunctionValue "1", the
  // name and index 5.
  e.SetElementState(0);
  EXPECT_TRUE(Calls().empty());
  e.SetElementStateLoud(0);
  EXPECT_EQ(Calls(), Log{"SendBefehl DB_FN=1 DB_TEXTEDIT#5 []"});

  // A stored "passive" beats the description's "Invisible".
  Make({}, 40, "Globale", "Invisible");
  EXPECT_EQ(edit->BStatus, 0);
  EXPECT_TRUE(Form().Visible());
  // Without Persistent nothing stored is read, so "Invisible" gives state 4 and a hidden box.
  Make({}, 40, "", "Invisible");
  EXPECT_EQ(edit->BStatus, 4);
  EXPECT_FALSE(Form().Visible());
}

TEST_F(TextEdit, AReleasedFormReportsNothingAndTheElementAnswersEmpty) {
  // A bare single-line form on a minimal owner; once released, its change, focus and Enter
  // handlers send nothing, and it reports itself hidden.
  SingleLineText form;
  RQCommon owner;
  owner.BName = "X", owner.BFunctionName = "F", owner.BWidth = 50, owner.BHeight = 20;
  form.CreateElement(&owner, nullptr, &tool, &bridge, 3, "");
  form.UnloadAll();
  engine.calls.clear();
  form.Text1_Change();
  form.Text1_LostFocus();
  form.Form_KeyDown(13, 0);
  EXPECT_EQ(Calls(), Log{});
  EXPECT_FALSE(form.Visible());

  Make({{"Text", "abc"}});
  // After release there is no form, getters answer empty, SetEditTextSilent returns 0, and Paint
  // and SetElementVisible must run without a form.
  edit->UnloadAll();
  EXPECT_EQ(edit->Form(), nullptr);
  EXPECT_EQ(edit->GetEditText(), "");
  EXPECT_EQ(edit->GetTEText(), "");
  EXPECT_EQ(edit->SetEditTextSilent("x"), 0);
  edit->Paint();
  edit->SetElementVisible(true);
}

}  // namespace
}  // namespace korvan
