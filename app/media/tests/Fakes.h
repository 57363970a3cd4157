// Recording stand-ins for the catalogue module's neighbours, and helpers that
// write catalogue text.
#pragma once

#include "media/CatalogueNeighbours.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korvan::test {

// One clip the module asked to create, with the track and x resolved when the call came.
struct Clip {
  int32_t track = 0;  // 1-based archive track
  int32_t slot = 0;
  int32_t kind = 0;
  int32_t length = 0;
  float x = 0;  // slot windowX plus row offset
  std::string name;
};

// Records the module's calls to its neighbours and serves the window settings and specials that a
// test sets up.
class RecordingNeighbours : public ICatalogueNeighbours {
 public:
  // Looked up with operator[]. A missing key is inserted and yields an empty string.
  std::map<std::string, std::string> specials;        // application specials
  std::map<std::string, std::string> windowSpecials;  // sample window specials
  int32_t windowWidth = 0;
  int32_t shownGroup = 0;
  int32_t tempo = 140;
  // Calls that leave no other trace, in the order they came.
  std::vector<std::string> calls;
  std::vector<Clip> clips;
  // Counts the tracks created. Each clip goes on the most recent one.
  int32_t tracks = 0;
  // Reads the slot being placed (set by the test to the module's rowSlots).
  std::function<std::pair<float, std::string>(int32_t)> slotOf;
  // Optional. It is called before the call is recorded, so a test can inspect the catalogue while
  // the entry still exists.
  std::function<void(const std::string&)> onDeleteSound;
  bool tracing = false;
  std::vector<std::string> traceLines;

  std::string ApplicationSpecial(const std::string& key) override { return specials[key]; }
  int32_t SampleWindowWidth() override { return windowWidth; }
  std::string SampleWindowSpecial(const std::string& key) override { return windowSpecials[key]; }
  int32_t TempoScrollerValue() override { return tempo; }
  bool TraceOn() override { return tracing; }
  void Trace(const std::string& line) override { traceLines.push_back(line); }
  int32_t ShownGroup() override { return shownGroup; }
  void ChangePool(bool simply) override {
    calls.push_back(simply ? "ChangePool simply" : "ChangePool");
  }
  void ClearArchive() override { calls.push_back("ClearArchive"); }
  void CreateArchiveTrack() override { ++tracks; }
  void CreateArchiveClip(int32_t slot, int32_t kind, int32_t length, float offset) override {
    // Throws std::bad_function_call if slotOf was never set. Every test that creates clips must
    // set it first.
    const auto [x, name] = slotOf(slot);
    clips.push_back(Clip{tracks, slot, kind, length, x + offset, name});
  }
  void ReplaceText(const std::string& oldText, const std::string& newText) override {
    calls.push_back("ReplaceText " + oldText + " -> " + newText);
  }
  void DeleteSound(const std::string& name) override {
    if (onDeleteSound) {
      onDeleteSound(name);
    }
    calls.push_back("DeleteSound " + name);
  }
};

// A preview player that only records calls. PlayerStart and PlayerStop keep IsPlaying in step.
class RecordingPreview : public IPreviewPlayer {
 public:
  std::vector<std::string> calls;
  bool playing = false;
  void Load() override { calls.push_back("Load"); }
  bool IsPlaying() override { return playing; }
  void PlayerStart(const std::string& path) override {
    calls.push_back("Start " + path);
    playing = true;
  }
  void PlayerStop() override {
    calls.push_back("Stop");
    playing = false;
  }
};

// Records unpack and pitch requests and writes no audio itself.
class RecordingTools : public ISampleTools {
 public:
  struct Unpack {
    int32_t offset1, size1, offset2, size2, bytes;
    std::string target;
  };
  std::vector<Unpack> unpacks;
  std::vector<float> factors;
  // APitchWaveFile writes its target (so the preview finds it).
  std::function<void(const std::string&)> writeFile;
  int32_t ADecompress(const std::string& blockFile, int32_t offset1, int32_t size1, int32_t offset2,
                      int32_t size2, int32_t byteCount, const std::string& target) override {
    unpacks.push_back(Unpack{offset1, size1, offset2, size2, byteCount, target});
    // Always reports 1 and writes nothing at the target.
    return 1;
  }
  int32_t APitchWaveFile(const std::string& source, const std::string& target,
                         float factor) override {
    factors.push_back(factor);
    if (writeFile) {
      writeFile(target);
    }
    // Always returns 0, after writing the target through writeFile if one is set.
    return 0;
  }
};

// One catalogue record as the file holds it (CR LF lines, Windows-1252 bytes).
struct RecordText {
  // The defaults give a block-file record named "name" in group 1, one bar long, with raw text
  // "raw" and no wave.
  int32_t number = 1;
  int32_t type = 0;
  std::string raw = "raw";
  int32_t offset = 0;
  int32_t length = 0;
  std::string name = "name";
  std::string second;
  int32_t bars = 1;
  int32_t group = 1;
  std::string wave;
  int32_t infoNumber = 0;
  std::string infoText;

  // Writes the twelve fields in file order, one CR LF line each, with text fields quoted.
  std::string Bytes() const {
    auto q = [](const std::string& t) { return "\"" + t + "\"\r\n"; };
    auto n = [](int32_t v) { return std::to_string(v) + "\r\n"; };
    // Only type 10 writes its wave path bare. Any quote or line break inside a text is written as
    // given.
    return n(number) + n(type) + q(raw) + n(offset) + n(length) + q(name) + q(second) + n(bars) +
           n(group) + (type == 10 ? wave + "\r\n" : q(wave)) + n(infoNumber) + q(infoText);
  }
};

// The path written with "\\" as a stored Windows path would be.
inline std::string ToWindows(std::string path) {
  // Converts every separator, so the result only fits a test that compares with a stored Windows
  // path.
  for (char& c : path) {
    if (c == '/') {
      c = '\\';
    }
  }
  return path;
}

// Three header items, the third bare, followed by the marker line. Records may be appended
// directly.
inline std::string Header() { return "\"Title\"\r\n\"x\"\r\n1\r\n[SAMPLES]\r\n"; }

}  // namespace korvan::test
