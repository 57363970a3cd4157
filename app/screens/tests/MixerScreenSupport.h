// The mixer's module on the shell's recording fakes: a skin that sends an
// element's command back to the module when a button is set or pressed and
// when a scroller is set (as the skin engine does), and keeps combo-box
// lists; the fake engine library behind the real engine bridge.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StartUpSupport.h"
#include "screens/mixer/zv_Mixer.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"

namespace korvan::test {

using test::program::Log;
using test::program::Only;

// Only elements registered through Name send commands to the module, because Send looks the index
// up in names. Any other element changes the fake's state and nothing more.
class MixerSkin : public test::program::FakeSkin {
 public:
  explicit MixerSkin(Log& log) : FakeSkin(log), m_log(log) {}

  // The module the commands go to.
  IAppModule* module = nullptr;
  // This maps an element index to its name and is filled by Name. Send resolves an index through
  // it, so an index that is missing here sends nothing.
  std::map<int32_t, std::string> names;               // by index
  std::map<int32_t, std::vector<std::string>> lists;  // combo-box entries

  // Add registers the element with the base fake, which hands out the index. The name is then kept
  // under that index.
  void Name(const std::string& name) { names[Add(name).index] = name; }

  // The base fake records the press first, so whatever the module does in answer comes after the
  // press in the shared log.
  void PushButton(int32_t elementindex) override {
    FakeSkin::PushButton(elementindex);
    // A button carries no value, so its command goes out with an empty one.
    Send(elementindex, "");
  }
  void SetButtonState(int32_t elementindex, const std::string& state, bool paint) override {
    FakeSkin::SetButtonState(elementindex, state, paint);
    Send(elementindex, "");
  }
  void SetScrollerValue(int32_t elementindex, double value) override {
    // The sliders run from 0 to 1000.
    value = value < 0.0 ? 0.0 : (value > 1000.0 ? 1000.0 : value);
    FakeSkin::SetScrollerValue(elementindex, value);
    char text[32];
    // %g gives the shortest form, so 500.0 is sent as "500" and 12.5 as "12.5". After the clamp,
    // every value fits in 32 bytes.
    std::snprintf(text, sizeof text, "%g", value);
    Send(elementindex, text);
  }
  int32_t ComboBox2_AddElement(int32_t elementindex, const std::string& text) override {
    // Entries are appended per element in call order and are not cleared here. An entry's position
    // in the list is the number that GetItemText reads back.
    lists[elementindex].push_back(text);
    return 0;
  }
  int32_t ComboBox2_SetSelectedIndex(int32_t elementindex, int32_t entry) override {
    m_log.push_back("skin.ComboBox2_SetSelectedIndex " + std::to_string(elementindex) + " " +
                    std::to_string(entry));
    // The normal and the silent selection log under different names, so a test can tell them
    // apart. Both record the entry.
    m_selected[elementindex] = entry;
    return 0;
  }
  int32_t ComboBox2_SetSelectedIndexSilent(int32_t elementindex, int32_t entry) override {
    m_log.push_back("skin.ComboBox2_SetSelectedIndexSilent " + std::to_string(elementindex) + " " +
                    std::to_string(entry));
    m_selected[elementindex] = entry;
    return 0;
  }
  std::string ComboBox2_GetItemText(int32_t elementindex, int32_t entry) override {
    const std::vector<std::string>& list = lists[elementindex];
    // If no selection was recorded, operator[] yields 0 and so the first entry. With the list
    // {"a","b"}, selection 1 gives "b", while selection 5 or an empty list gives "".
    const int32_t selected = m_selected[elementindex];
    return selected >= 0 && size_t(selected) < list.size() ? list[size_t(selected)] : "";
  }
  void ComboBox2_SetText(int32_t elementindex, const std::string& text,
                         const std::string& textColour) override {
    // The text is only logged; nothing keeps it for a later read.
    m_log.push_back("skin.ComboBox2_SetText " + std::to_string(elementindex) + " " + text);
  }

 private:
  void Send(int32_t elementindex, const std::string& value) {
    const auto name = names.find(elementindex);
    // Nothing is sent before module is set. The first two arguments are empty here, unlike the
    // fixture's Send, which passes "FN".
    if (module == nullptr || name == names.end()) return;
    module->TakeCommand("", "", name->second, elementindex, value);
  }

  // The log is shared with the rig, so the skin's lines interleave with those of the other fakes
  // in one sequence.
  Log& m_log;
  std::map<int32_t, int32_t> m_selected;
};

class MixerScreen : public ::testing::Test {
 protected:
  // The maker is installed before the rig's set-up so that the module Mixer() casts is a zv_Mixer.
  MixerScreen() {
    Shell().makers.mixer = [] { return std::make_unique<zv_Mixer>(); };
    rig.SetUpProduct();
    rig.StartEngine();
    // Every element the mixer names gets an index, plus MA_STOP, which the arranger's STOP_I is
    // pointed at below.
    for (const std::string& name : zv_Mixer::ElementNames()) skin.Name(name);
    skin.Name("MA_STOP");
    skin.init("", "", "", "", true, "", false, 0);
    Shell().skin = &skin;
    // The collection is copied after init, so every name must have been added before this point.
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    UniMatrix::persistenceMaster = &skin.store;
    // The module is set before FirstInit so that commands the skin raises during the first init
    // reach the mixer.
    skin.module = &Mixer();
    skin.texts = {{"T_USER", "User"}, {"T_HI_PASS", "Hi"}, {"T_LO_PASS", "Lo"}};
    UniMatrix::modules.arranger->STOP_I = Index("MA_STOP");
    Mixer().FirstInit();
    rig.log.clear();
  }
  ~MixerScreen() override {
    // This clears the global state the test leaves behind, so the next fixture starts without it.
    UniMatrix::effectPresetStrings.clear();
    ToolBox().SetSkinEngine(nullptr);
  }

  zv_Mixer& Mixer() { return static_cast<zv_Mixer&>(*UniMatrix::modules.mixer); }
  int32_t Index(const std::string& name) { return skin.elements.at(name).index; }
  // The index is returned as text for building expected log lines, such as "skin.PushButton " +
  // I("MA_STOP").
  std::string I(const std::string& name) { return std::to_string(Index(name)); }
  // The element's command, as the router hands it over.
  int32_t Send(const std::string& name, const std::string& value = "") {
    return Mixer().TakeCommand("FN", "", name, Index(name), value);
  }
  // This writes the fake's state directly and sends nothing, unlike SetButtonState and
  // SetScrollerValue on the skin.
  void SetState(const std::string& name, const char* state) { skin.states[Index(name)] = state; }
  void SetValue(const std::string& name, double value) { skin.scrollers[Index(name)] = value; }
  double Value(const std::string& name) { return skin.scrollers[Index(name)]; }
  Log Skin() { return Only(rig.log, "skin."); }
  // The engine calls so far without the pointer's, forgotten.
  Log Engine() {
    Log calls;
    for (const std::string& call : rig.engine.Calls()) {
      if (call.find("MousePointerWait") == std::string::npos) calls.push_back(call);
    }
    // The engine record is emptied, so the next call returns only newer calls.
    rig.engine.Clear();
    return calls;
  }
  // The equaliser bands set up at 500.
  void SetUpBands() {
    for (int band = 1; band <= 10; ++band) {
      char name[16];
      // %02d gives the names MX_EQ_01 through MX_EQ_10.
      std::snprintf(name, sizeof name, "MX_EQ_%02d", band);
      SetValue(name, 500);
    }
    // SecondInit reads the bands at 500. The skin log and the engine calls it caused are then
    // discarded.
    Mixer().SecondInit();
    rig.log.clear();
    Engine();
  }

  // The rig is declared before the skin because the skin's initializer takes rig.log, and members
  // are initialized in declaration order.
  test::program::ShellRig rig;
  MixerSkin skin{rig.log};
};

}  // namespace korvan::test
