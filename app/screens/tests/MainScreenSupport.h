// The main screen's module on the shell's recording fakes: the skin (which
// answers button states and records what is shown), the scene organizer, the
// message box and the mixer, and the fake engine library behind the real
// engine bridge. Commands are sent as the router hands them over.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StartUpSupport.h"
#include "screens/arranger/zv_Arranger.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"

namespace korvan::test {

using test::program::Log;
using test::program::Only;

// Records what the main screen hands the mixer.
class RecordingMixer : public MixerModule {
 public:
  explicit RecordingMixer(Log& log, testsupport::FakeVandrel& engine)
      : m_log(log), m_engine(engine) {}
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override {
    m_log.push_back("mixer.TakeCommand " + commandName + "|" + commandValue + "|" + elementname +
                    "|" + std::to_string(elementindex) + "|" + scrollValue);
    return 1;
  }
  // With the number of engine calls made before it.
  void OrganizeContextMenu(const std::string& key) override {
    m_log.push_back("mixer." + key + " after " + std::to_string(m_engine.Calls().size()));
  }

 private:
  Log& m_log;
  testsupport::FakeVandrel& m_engine;
};

class RecordingMessage : public MessageModule {
 public:
  explicit RecordingMessage(Log& log) : m_log(log) {}
  void ShowMessage(const std::string& title, const std::string& message, const std::string& button1,
                   const std::string& button2, const std::string& label1,
                   const std::string& checkLabel, bool checkState) override {
    m_log.push_back("message.ShowMessage " + std::to_string(answerTo) + " " + title + "|" +
                    message + "|" + button1 + "|" + button2);
  }

 private:
  Log& m_log;
};

class MainScreen : public ::testing::Test {
 protected:
  MainScreen() {
    Shell().makers.arranger = [this] {
      return std::make_unique<zv_Arranger>([this](int32_t left, int32_t right, int32_t flags) {
        rig.log.push_back("AMixerVol " + std::to_string(left) + " " + std::to_string(right) + " " +
                          std::to_string(flags));
      });
    };
    for (const std::string& name : zv_Arranger::ElementNames()) {
      if (rig.skin.elements.count(name) == 0) rig.skin.Add(name);
    }
    rig.skin.texts = {
        {"M_TITLE", "Korvan"}, {"M_KILLMIX", "Changed"}, {"M_YES", "Yes"}, {"M_NO", "No"}};
    rig.SetUpProduct();
    rig.StartEngine();
    UniMatrix::modules.mixer = &mixer;
    UniMatrix::modules.message = &message;
    UniMatrix::bpmBase = 140.0;
    UniMatrix::tempo = 140;
    UniMatrix::mixFolder = "/songs/";
    UniMatrix::cursorMargin = 2;
    rig.organizer.actualScene = "MAIN";
    // A press sends the element's command back to the module, as the skin
    // engine does.
    rig.skin.onPush = [this](int32_t element) { Arranger().TakeCommand("", "", "", element, ""); };
    rig.log.clear();
  }

  ~MainScreen() override { ToolBox().SetSkinEngine(nullptr); }

  zv_Arranger& Arranger() { return static_cast<zv_Arranger&>(*UniMatrix::modules.arranger); }
  int32_t Index(const std::string& name) { return rig.skin.elements.at(name).index; }
  int32_t Send(const std::string& name, const std::string& value = "",
               const std::string& scroll = "") {
    return Arranger().TakeCommand("FN_" + name, value, name, Index(name), scroll);
  }
  void SetState(const std::string& name, const char* state) {
    rig.skin.states[Index(name)] = state;
  }
  Log Skin() { return Only(rig.log, "skin."); }
  // The engine calls so far, forgotten with the fake's answers.
  Log Engine() {
    Log calls = rig.engine.Calls();
    rig.engine.Clear();
    return calls;
  }
  std::string I(const std::string& name) { return std::to_string(Index(name)); }

  test::program::ShellRig rig;
  RecordingMixer mixer{rig.log, rig.engine};
  RecordingMessage message{rig.log};
};

}  // namespace korvan::test
