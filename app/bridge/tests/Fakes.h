// Recording stand-ins for the bridge's neighbours: the fake engine library
// (reached through its control routines), the skin engine and the host.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bridge/BridgeHost.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "testsupport/FakeVandrel.h"

namespace korvan::test {

// The fake engine library built beside the tests.
inline const std::string kFakeVandrel = KORVAN_FAKE_VANDREL;

// The fake's record of calls and its answers, through its control routines.
class FakeVandrel : public testsupport::FakeVandrel {
 public:
  // Passes the path of the fake engine library built for these tests to the shared test-support
  // fake, which reaches that library's control routines through it.
  FakeVandrel() : testsupport::FakeVandrel(kFakeVandrel) {}
};

// An address as the fake records it.
inline std::string Address(const void* address) {
  // Thirty-two characters hold the %p text of a 64-bit pointer; snprintf truncates and terminates
  // rather than run past the buffer.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", address);
  return buffer;
}

// An element's rectangle as the fake skin reports it; an element never set reads as all zero.
struct Rect {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

// Answers element geometry from the elements map and records every text, refresh, button and
// command call as one line of text in calls, in call order.
class FakeSkin : public ISkinEngine {
 public:
  // Read through operator[], so asking for an unset index inserts a zero Rect and answers 0 rather
  // than failing.
  std::map<int32_t, Rect> elements;
  std::string grafik = "grafike\\";
  std::vector<std::string> calls;

  int32_t GetElemetLeft(int32_t index) override { return elements[index].left; }
  int32_t GetElemetTop(int32_t index) override { return elements[index].top; }
  int32_t GetElemetWidth(int32_t index) override { return elements[index].width; }
  int32_t GetElemetHeight(int32_t index) override { return elements[index].height; }
  std::string GetGrafikStr() override { return grafik; }
  // Scene n has the window 100 + n.
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override { return 100 + sceneIndex; }
  // Empty colour and state still leave their separators, so a call with only text reads
  // "SetText(4, Takt 5, , )".
  void SetText(int32_t index, const std::string& text, const std::string& colour,
               const std::string& state) override {
    calls.push_back("SetText(" + std::to_string(index) + ", " + text + ", " + colour + ", " +
                    state + ")");
  }
  void RefreshElement(int32_t index) override {
    calls.push_back("RefreshElement(" + std::to_string(index) + ")");
  }
  void SetButtonState(int32_t index, const std::string& state, bool paint) override {
    calls.push_back("SetButtonState(" + std::to_string(index) + ", " + state + ", " +
                    (paint ? "paint" : "no paint") + ")");
  }
  // Recorded under its own name, so a test can tell a silent state change from SetButtonState.
  void SetButtonStateSilent(int32_t index, const std::string& state, bool paint) override {
    calls.push_back("SetButtonStateSilent(" + std::to_string(index) + ", " + state + ", " +
                    (paint ? "paint" : "no paint") + ")");
  }
  // Only the command word and the number of values are kept, so a word sent with no values reads
  // "Word(0)"; the answer is always an empty std::any.
  std::any UniversalBefehl(const std::string& word, const EventArgs& values) override {
    calls.push_back(word + "(" + std::to_string(values.size()) + ")");
    return {};
  }
  // Hands out the member below, which lives exactly as long as this FakeSkin.
  RQPersistanceMaster2* GetPersistenzmaster() override { return &persistence; }

  RQPersistanceMaster2 persistence;
};

// Every answer comes from a public field a test can set; ShowPlayTime is the only method that also
// records what it is given.
class FakeHost : public IBridgeHost {
 public:
  // With the skin's scene windows at 100 + n, the pool scene 7 has window 107.
  std::map<std::string, int32_t> scenes = {{"SAMPLEPOOL", 7}};
  // Eleven slots, 0 to 10; RowSlot answers null for -1, 11 or any other index outside them.
  std::vector<SampleRecord> slots = std::vector<SampleRecord>(11);
  std::vector<SampleRecord> records;
  int32_t trackWindow = 3, barDisplay = 4, sampleWindow = 5, shownGroup = 0;
  std::string compressor;
  int32_t videoWidth = 0, videoHeight = 0;
  std::vector<double> playTimes;

  bool poolInUse = false;
  int32_t samplePoolButton = 6, previewWindow = 8, fullScreenButton = 9;

  int32_t GetSceneIndex(const std::string& name) override {
    // count is checked before operator[], so an unknown name answers 0 without being added to the
    // map.
    return scenes.count(name) ? scenes[name] : 0;
  }
  bool PoolInUse() override { return poolInUse; }
  std::string AnimatorScene() override { return "ANIMATOR"; }
  // Keeps each bar it is asked to show and always answers 1.
  int32_t ShowPlayTime(double bar) override {
    playTimes.push_back(bar);
    return 1;
  }
  SampleRecord* RowSlot(int32_t slot) override {
    return slot >= 0 && slot < static_cast<int32_t>(slots.size())
               ? &slots[static_cast<size_t>(slot)]
               : nullptr;
  }
  SampleRecord* CatalogueRecord(int32_t index) override {
    return index >= 0 && index < static_cast<int32_t>(records.size())
               ? &records[static_cast<size_t>(index)]
               : nullptr;
  }
  // The first record from 1 on with that name; unknownIndex for another name.
  int32_t CatalogueIndex(const std::string& name) override {
    // Starts at 1, so record 0 is never matched; the tests keep an empty SampleRecord there.
    for (size_t i = 1; i < records.size(); ++i) {
      if (EqualsText(records[i].displayName, name)) return static_cast<int32_t>(i);
    }
    return unknownIndex;
  }
  // The answer when no record from 1 on has the name; 0 by default.
  int32_t unknownIndex = 0;
  int32_t TrackWindowIndex() override { return trackWindow; }
  int32_t BarDisplayIndex() override { return barDisplay; }
  int32_t SampleWindowIndex() override { return sampleWindow; }
  int32_t SamplePoolButtonIndex() override { return samplePoolButton; }
  int32_t PreviewWindowIndex() override { return previewWindow; }
  int32_t FullScreenButtonIndex() override { return fullScreenButton; }
  int32_t ShownSampleGroup() override { return shownGroup; }
  std::string VideoCompressor() override { return compressor; }
  int32_t VideoWidth() override { return videoWidth; }
  int32_t VideoHeight() override { return videoHeight; }
};

}  // namespace korvan::test
