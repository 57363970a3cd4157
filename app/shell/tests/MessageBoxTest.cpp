// The message box on the shell's fakes: what a show operation makes visible,
// writes and opens, which handler a button reaches (with the typed name and
// the check box), a second question over the first, and the keys that answer
// the box through the shell's keyboard handling.
#include "ShellSupport.h"
#include "foundation/forms/KeyedList.h"
#include "shell/handlers/zv_Message.h"
#include "shell/startup/StartUpState.h"

namespace korvan::test {
namespace {

using Lines = std::vector<std::string>;

constexpr int32_t kBoxScene = 9;
namespace db {
constexpr int32_t BUTTON1 = 801, BUTTON2 = 802, BUTTON3 = 803, CHECKBOX = 804, BACKGROUND = 805,
                  LABEL1 = 806, LABEL2 = 807, LABEL3 = 808, TEXTEDIT = 809, TITLEMOVER = 810;
}

const std::pair<const char*, int32_t> kElements[] = {
    {"DB_BUTTON1", db::BUTTON1},       {"DB_BUTTON2", db::BUTTON2},
    {"DB_BUTTON3", db::BUTTON3},       {"DB_CHECKBOX", db::CHECKBOX},
    {"DB_BACKGROUND", db::BACKGROUND}, {"DB_LABEL1", db::LABEL1},
    {"DB_LABEL2", db::LABEL2},         {"DB_LABEL3", db::LABEL3},
    {"DB_TEXTEDIT", db::TEXTEDIT},     {"DB_TITLEMOVER", db::TITLEMOVER},
};

// The skin engine as the box drives it: visibility, the modal scene, the
// check box's state and the text field; a press sends the element's command
// back through the router, as the engine does.
class BoxSkin : public FakeSkin {
 public:
  std::map<int32_t, std::string> states;
  std::string fieldText;

  void SetElementVisible(int32_t element, bool visible) override {
    Note("skin.SetElementVisible " + std::to_string(element) + (visible ? " show" : " hide"));
  }
  void Scene_SetFreeSceneOnTop(int32_t scene) override {
    Note("skin.Scene_SetFreeSceneOnTop " + std::to_string(scene));
  }
  void Scene_SetSceneModal(int32_t scene) override {
    Note("skin.Scene_SetSceneModal " + std::to_string(scene));
  }
  std::string GetButtonState(int32_t element) override { return states[element]; }
  void SetButtonStateSilent(int32_t element, const std::string& state, bool paint) override {
    FakeSkin::SetButtonStateSilent(element, state, paint);
    states[element] = state;
  }
  std::string TextEdit_GetText(int32_t element) override { return fieldText; }
  int32_t TextEdit_SetTextSilent(int32_t element, const std::string& text) override {
    Note("skin.TextEdit_SetTextSilent " + std::to_string(element) + " '" + text + "'");
    fieldText = text;
    return 0;
  }
  void PushButton(int32_t element) override {
    FakeSkin::PushButton(element);
    for (const auto& [name, index] : kElements) {
      if (index == element) UniMatrix::DispatchElementCommand("", "", name, element, "");
    }
  }
  void RefreshElement(int32_t) override {}  // every write repaints; not logged
};

// Adding and taking the box away as the scene organizer does.
class BoxOrganizer : public FakeOrganizer {
 public:
  int32_t SceneSwitch(int32_t indexParent, const std::array<int32_t, 10>& children,
                      bool showTheMessage) override {
    FakeOrganizer::SceneSwitch(indexParent, children, showTheMessage);
    if (indexParent == -1) {
      UniMatrix::dialogOpen = showTheMessage;
      UniMatrix::modules.message->messageInUse = showTheMessage;
    }
    return 0;
  }
};

const Lines kOpen = {"organizer.SceneSwitch -1 show", "skin.Scene_SetFreeSceneOnTop 9",
                     "skin.Scene_SetSceneModal 9", "skin.UniversalBefehl YR_SetFocus i9",
                     "skin.UniversalBefehl YR_MausZeiger"};
const Lines kClose = {"organizer.SceneSwitch -1 hide", "skin.Scene_ResetSceneModal",
                      "skin.UniversalBefehl YR_UpdateWindow"};

Lines Joined(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::string Text(int32_t element, const std::string& text) {
  return "skin.SetText " + std::to_string(element) + " '" + text + "' '' ''";
}

class MessageBoxTest : public ShellTest {
 protected:
  MessageBoxTest() {
    for (const auto& [name, index] : kElements) m_names.Add(index, name);
    UniMatrix::nameIndexCollection = &m_names;
    boxOrganizer.actualScene = "MAIN";
    boxOrganizer.scenes = {{"MAIN", 1}, {"DIALOGBOX", kBoxScene}};
    UniMatrix::organizer = &boxOrganizer;
    UniMatrix::skinEngine = &boxSkin;
    ToolBox().SetSkinEngine(&boxSkin);
    UniMatrix::modules.message = &box;
    box.FirstInit();
    box.SecondInit();
    fake.Clear();
    Log().clear();
  }
  ~MessageBoxTest() override { UniMatrix::nameIndexCollection = nullptr; }

  // Takes the log without the pointer's engine command.
  Lines Shown() {
    Engine();
    return Take();
  }
  void Click(int32_t element) {
    EXPECT_EQ(box.TakeCommand("", "", "DB_", element, ""), 1) << element;
  }
  void Ask(int32_t code, const std::string& text, const std::string& button2 = "No") {
    box.answerTo = code;
    box.ShowMessage("Title", text, "Yes", button2, "", "", false);
    Shown();
  }

  KeyedList<int32_t> m_names;
  BoxSkin boxSkin;
  BoxOrganizer boxOrganizer;
  zv_Message box;
};

TEST_F(MessageBoxTest, ShowOperationsSetOnlyWhatChangedWriteTheTextsAndOpenTheBox) {
  // From the freshly loaded scene (everything visible): a question with a
  // second line and a ticked check box hides the text field and the third
  // button.
  box.answerTo = 9;
  box.ShowMessage("Help", "Show help?", "Yes", "No", "Line 1", "Always", true);
  EXPECT_EQ(Shown(),
            Joined({{"skin.SetElementVisible 809 hide", "skin.SetElementVisible 803 hide",
                     Text(db::TITLEMOVER, "Help"), Text(db::LABEL2, "Show help?"),
                     Text(db::BUTTON1, "Yes"), Text(db::LABEL1, "Line 1"), Text(db::BUTTON2, "No"),
                     Text(db::LABEL3, "Always"), "skin.SetButtonStateSilent 804 active paint"},
                    kOpen}));
  EXPECT_TRUE(box.messageInUse);
  EXPECT_TRUE(UniMatrix::dialogOpen);
  EXPECT_TRUE(box.CheckState());

  // One button, no second line, no check box: the second button keeps its
  // caption, hidden; the empty second line is still written.
  box.answerTo = -1;
  box.ShowMessage("Title", "Gone", "OK", "", "", "", false);
  EXPECT_EQ(Shown(), Joined({{"skin.SetElementVisible 806 hide", "skin.SetElementVisible 802 hide",
                              "skin.SetElementVisible 804 hide", "skin.SetElementVisible 808 hide",
                              Text(db::TITLEMOVER, "Title"), Text(db::LABEL2, "Gone"),
                              Text(db::BUTTON1, "OK"), Text(db::LABEL1, "")},
                             kOpen}));

  // A name question with three buttons and no second caption: the field in
  // capitals, buttons 2 and 3 shown, button 2 keeps its caption.
  box.answerTo = 24;
  box.ShowEdit("Name", "Taken", "take one.wav", "Save", "", "", "Edit", true);
  EXPECT_EQ(Shown(),
            Joined({{"skin.SetElementVisible 809 show", "skin.SetElementVisible 802 show",
                     "skin.SetElementVisible 803 show", Text(db::TITLEMOVER, "Name"),
                     Text(db::LABEL2, "Taken"), "skin.TextEdit_SetTextSilent 809 'TAKE ONE.WAV'",
                     Text(db::BUTTON1, "Save"), Text(db::LABEL1, ""), Text(db::BUTTON3, "Edit")},
                    kOpen}));
  EXPECT_EQ(box.EditText(), "take one.wav");  // the proposal as given
  EXPECT_TRUE(box.isEditing);

  // With a check box over a shown field, the field goes first; an empty
  // proposal leaves the field as it is.
  box.ShowMessage("T", "M", "Yes", "", "", "Tick", false);
  Lines lines = Shown();
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
            (Lines{"skin.SetElementVisible 809 hide", "skin.SetElementVisible 802 hide",
                   "skin.SetElementVisible 803 hide", "skin.SetElementVisible 804 show"}));
  box.ShowEdit("Name", "Again", "", "OK", "", "Cancel", "", false);
  lines = Shown();
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5),
            (Lines{"skin.SetElementVisible 804 hide", "skin.SetElementVisible 808 hide",
                   "skin.SetElementVisible 809 show", "skin.SetElementVisible 802 show",
                   Text(db::TITLEMOVER, "Name")}));
  EXPECT_EQ(box.EditText(), "");
  EXPECT_EQ(boxSkin.fieldText, "TAKE ONE.WAV");

  // A busy message hides every group.
  box.ShowEscMessage("Busy", "Exporting");
  EXPECT_EQ(Shown(), Joined({{"skin.SetElementVisible 809 hide", "skin.SetElementVisible 801 hide",
                              "skin.SetElementVisible 802 hide", Text(db::TITLEMOVER, "Busy"),
                              Text(db::LABEL2, "Exporting")},
                             kOpen}));
  EXPECT_TRUE(box.escMessage);
}

TEST_F(MessageBoxTest, AButtonClosesTheBoxThenCallsTheHandlerOfItsAnswerCode) {
  struct Case {
    int32_t code;
    int32_t button;
    bool name;            // a name question
    const char* handler;  // nullptr: the button only closes
  };
  const Case cases[] = {
      {16, 1, false, "samplePool.DLS005_DeleteSample_Answer 1"},
      {16, 2, false, nullptr},
      {15, 2, false, "recordingStudio.DLS005_DeleteSample_Answer 2"},
      {21, 2, false, "arranger.MixKiller_Answer_LM 2"},
      {22, 2, false, nullptr},
      {7, 1, true, "samplePool.DLT001_SampleName_Answer 1 typed.wav"},
      {7, 2, true, nullptr},
      {24, 3, true, "noiseGenerator.DLT001_SampleName_Answer 3 typed.wav"},
      {-1, 1, false, nullptr},
  };
  const int32_t buttons[] = {0, db::BUTTON1, db::BUTTON2, db::BUTTON3};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " button " + std::to_string(c.button));
    box.answerTo = c.code;
    if (c.name) {
      box.ShowEdit("Name", "Which?", "proposal.wav", "OK", "", "Cancel", "Edit", false);
      boxSkin.fieldText = "typed.wav";
      Click(db::TEXTEDIT);  // the field reports each change
    } else {
      box.ShowMessage("Title", "Sure?", "Yes", "No", "", "", false);
    }
    Shown();
    Click(buttons[c.button]);
    Lines expected = Joined(
        {{"skin.SetButtonStateSilent " + std::to_string(buttons[c.button]) + " passive paint"},
         kClose});
    if (c.handler != nullptr) expected.push_back(c.handler);
    EXPECT_EQ(Take(), expected);
    EXPECT_FALSE(box.messageInUse);
    EXPECT_FALSE(UniMatrix::dialogOpen);
  }
}

TEST_F(MessageBoxTest, TheCheckBoxStateGoesWithTheAnswer) {
  box.answerTo = 9;  // the help question takes the check box
  box.ShowMessage("Help", "Show help at start?", "Yes", "No", "", "Again", false);
  EXPECT_FALSE(box.CheckState());
  boxSkin.states[db::CHECKBOX] = "Active";  // a click ticked it
  Click(db::CHECKBOX);
  EXPECT_TRUE(box.CheckState());
  Take();
  Click(db::BUTTON2);
  EXPECT_EQ(Take().back(), "arranger.HelpMe_Answer 2 checked");

  // Labels, title and background answer 1 and do nothing; other elements 0.
  for (int32_t element : {db::BACKGROUND, db::LABEL1, db::LABEL2, db::LABEL3, db::TITLEMOVER})
    Click(element);
  EXPECT_EQ(box.TakeCommand("", "", "DB_OTHER", 899, ""), 0);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(MessageBoxTest, TheEndQuestionsAnswerToTheirHandlersAndTheNextQuestionFollows) {
  boxSkin.texts["M_KILLMIX"] = "Discard?";
  UniMatrix::AskEndProgram();
  EXPECT_EQ(box.answerTo, 11);
  Shown();
  fake.Answer("MainCanUndo", 1);  // the song was changed
  // Yes: the discard question opens in the same call, over a closed box.
  Click(db::BUTTON1);
  Lines lines = Take();
  EXPECT_EQ(box.answerTo, 20);
  EXPECT_TRUE(box.messageInUse);
  ASSERT_GE(lines.size(), kOpen.size());
  EXPECT_EQ(Lines(lines.end() - long(kOpen.size()), lines.end()), kOpen);
  EXPECT_NE(std::find(lines.begin(), lines.end(), Text(db::LABEL2, "Discard?")), lines.end());
  EXPECT_FALSE(UniMatrix::endProgram);
  Click(db::BUTTON1);
  EXPECT_TRUE(UniMatrix::endProgram);
  EXPECT_FALSE(box.messageInUse);
}

TEST_F(MessageBoxTest, ASecondQuestionWhileOneIsShownTakesTheAnswer) {
  Ask(21, "Load?");
  Ask(16, "Delete?");
  Click(db::BUTTON1);
  const Lines lines = Take();
  EXPECT_EQ(lines.back(), "samplePool.DLS005_DeleteSample_Answer 1");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("arranger.", 0) == 0; }),
            0);
}

TEST_F(MessageBoxTest, EnterSpaceAndEscAnswerTheBoxThroughTheKeyboardHandling) {
  constexpr int16_t kEnter = 13, kEsc = 27, kSpace = 32;
  struct Case {
    const char* what;
    int32_t code;
    bool name;
    int16_t key;
    const char* handler;  // the last line; nullptr: closed without an answer
  };
  const Case cases[] = {
      {"Enter on a delete question", 16, false, kEnter, "samplePool.DLS005_DeleteSample_Answer 1"},
      {"Space on a delete question", 15, false, kSpace,
       "recordingStudio.DLS005_DeleteSample_Answer 1"},
      {"Esc on the discard question", 21, false, kEsc, "arranger.MixKiller_Answer_LM 2"},
      {"Enter on a name question", 7, true, kEnter, "samplePool.DLT001_SampleName_Answer 1 typed"},
      {"Esc on a name question", 7, true, kEsc, nullptr},
      {"Enter on a message", -1, false, kEnter, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    box.answerTo = c.code;
    if (c.name) {
      box.ShowEdit("Name", "Which?", "proposal", "OK", "", "Cancel", "", true);
      boxSkin.fieldText = "typed";
      Click(db::TEXTEDIT);
    } else {
      box.ShowMessage("Title", "Sure?", "Yes", c.code == -1 ? "" : "No", "", "", false);
    }
    Shown();
    UniMatrix::HandleKeyDown(c.key, 0);
    const Lines lines = Take();
    EXPECT_FALSE(box.messageInUse);
    ASSERT_FALSE(lines.empty());
    if (c.handler != nullptr) {
      EXPECT_EQ(lines.back(), c.handler);
    } else {
      EXPECT_EQ(lines, kClose);
    }
  }

  // A busy message ignores Enter; Esc closes it, and a second Esc within two
  // seconds asks nothing.
  box.ShowEscMessage("Busy", "Exporting");
  Shown();
  UniMatrix::HandleKeyDown(kEnter, 0);
  EXPECT_EQ(Take(), Lines{});
  UniMatrix::HandleKeyDown(kEsc, 0);
  EXPECT_FALSE(box.messageInUse);
  EXPECT_FALSE(box.escMessage);
  Take();
  s_now += 1500;
  UniMatrix::HandleKeyDown(kEsc, 0);
  EXPECT_EQ(Take(), Lines{});
}

}  // namespace
}  // namespace korvan::test
