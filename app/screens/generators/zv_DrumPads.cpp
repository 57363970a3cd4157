// The pads module's table, its storage in the mix, the name labels, drops
// and the groove export.
#include "screens/generators/zv_DrumPads.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/SaveBeside.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "screens/generators/GrooveSupport.h"
#include "screens/generators/SampleNamePrompt.h"
#include "shell/startup/StartUpState.h"
#include "zvac/files/ZvPath.h"

namespace korvan {

std::vector<DrumPad> drumPadTable;

using namespace groovescreen;

namespace {

RQPersistanceMaster2& PadStore() { return Need(UniMatrix::persistenceMaster, "persistence"); }

std::string PadRead(const std::string& key) {
  std::string value;
  GrooveTry([&] { value = PadStore().GetPersistantValue(key, kGruppe3); });
  return value;
}

void PadWrite(const std::string& key, const std::string& value) {
  GrooveTry([&] { PadStore().SetPersistantValue(kGruppe3, key, value); });
}

// A number as the stored text: an integral value without a decimal part, a
// point as the decimal sign whatever the user's locale.
std::string PadNumberText(double value) {
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<int64_t>(value));
  }
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("0");
}

int32_t PadLabelIndex(int32_t pad) {
  return UniMatrix::GetElementIndexByName("DM_SAMPLENAME" + PadDigits(pad) + "_TEXT");
}

}  // namespace

std::optional<double> zv_DrumPads::StoredNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || value > std::numeric_limits<int32_t>::max() ||
      value < std::numeric_limits<int32_t>::min()) {
    return std::nullopt;
  }
  return value;
}

bool zv_DrumPads::SafeSoundName(const std::string& name) { return zvac::StaysInFolder(name); }

DrumPad* zv_DrumPads::Pad(int32_t pad) {
  if (pad < 1 || pad > kPads || size_t(pad) >= drumPadTable.size()) return nullptr;
  return &drumPadTable[size_t(pad)];
}

// ---------------------------------------------------------------- table

void zv_DrumPads::InitDrums() {
  const int32_t count = UniMatrix::drumPadCount > 0 ? UniMatrix::drumPadCount : kPads;
  drumPadTable.assign(size_t(count) + 1, DrumPad{});
  for (int32_t n = 1; n <= count; ++n) {
    DrumPad& p = drumPadTable[size_t(n)];
    p.padNumber = n;
    p.sampleNumber = 0;
    p.panorama = 500.0;
    p.volume = 500.0;
    p.pitch = 0;
    p.useFX = 0;
    p.reverse = 0;
    p.sampleName = "snare " + PadDigits(n);
  }
  // The engine's pads, when it tells them, are what the screen shows.
  for (int32_t n = 1; n <= count; ++n) TakeSongPad(n);
}

void zv_DrumPads::GetDrumPads() {
  for (int32_t n = 1; n <= UniMatrix::drumPadCount; ++n) {
    const DrumPad* p = Pad(n);
    if (p == nullptr) continue;
    const std::string nn = PadDigits(n);
    PadWrite("dpFX" + nn, std::to_string(p->useFX));
    PadWrite("dpRev" + nn, std::to_string(p->reverse));
    PadWrite("dpVol" + nn, PadNumberText(p->volume));
    PadWrite("dpPitch" + nn, std::to_string(p->pitch));
    PadWrite("dpPan" + nn, PadNumberText(p->panorama));
    PadWrite("dpName" + nn, p->sampleName);
    PadWrite("dpNummer" + nn, std::to_string(p->sampleNumber));
  }
}

std::string zv_DrumPads::SongPadName(const std::string& path,
                                     const std::function<bool(const std::string&)>& known) {
  const auto endsWith = [](std::string_view text, std::string_view end) {
    return text.size() >= end.size() && EqualsText(text.substr(text.size() - end.size()), end);
  };
  // The sample player loads nothing of a path ending in "ini": a placeholder.
  if (path.empty() || endsWith(path, "ini")) return {};
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (endsWith(name, ".wav")) {
    name.resize(name.size() - 4);
  } else if (name.size() > 3 && !known(name)) {
    const std::string stem = name.substr(0, name.size() - 3);
    const bool numbered = name.find_first_not_of("0123456789", stem.size()) == std::string::npos;
    if (numbered && known(stem)) name = stem;
  }
  return name;
}

int32_t zv_DrumPads::PitchOfFactor(double factor) {
  const double semitones = factor >= 1.0 ? (factor - 1.0) * 12.0 : (factor - 1.0) * 24.0;
  return static_cast<int32_t>(std::lround(std::clamp(semitones, -1000.0, 1000.0)));
}

bool zv_DrumPads::TakeSongPad(int32_t n) {
  DrumPad* p = Pad(n);
  if (p == nullptr) return false;
  const int32_t engine = n - 1;
  std::string path;
  GrooveTry([&] { path = Bridge().R_GrooveGetPadSound(engine); });
  if (path.empty()) return false;
  const auto known = [](const std::string& name) {
    int32_t record = 0;
    GrooveTry([&] { record = Need(UniMatrix::catalogue, "sample catalogue").RecordIndex(name); });
    return record > 0;
  };
  p->sampleName = SongPadName(path, known);
  // A setting the song does not hold reads as the pad's default.
  p->volume = 500.0;
  p->pitch = 0;
  p->panorama = 500.0;
  p->useFX = 0;
  p->reverse = 0;
  GrooveTry([&] {
    const double volume = Bridge().R_GrooveGetPadVolume(engine);
    if (volume >= 0.0 && volume <= 1.0) p->volume = std::round(volume * 1000.0);
  });
  GrooveTry([&] {
    const double factor = Bridge().R_GrooveGetPadPitch(engine);
    if (factor > 0.0 && std::isfinite(factor)) p->pitch = PitchOfFactor(factor);
  });
  // -1 is also the answer for no value: it reads as the centre.
  GrooveTry([&] {
    const double pan = Bridge().R_GrooveGetPadPanorama(engine);
    if (pan > -1.0 && pan <= 1.0) p->panorama = std::round((pan + 1.0) * 500.0);
  });
  GrooveTry([&] { p->useFX = Bridge().R_GrooveGetPadFX(engine) > 0 ? 1 : 0; });
  GrooveTry([&] { p->reverse = Bridge().R_GrooveGetPadReverse(engine) > 0 ? 1 : 0; });
  return true;
}

void zv_DrumPads::TakeStoredPad(int32_t n) {
  DrumPad* p = Pad(n);
  if (p == nullptr) return;
  const std::string nn = PadDigits(n);
  const int16_t engine = int16_t(n - 1);
  const std::string name = PadRead("dpName" + nn);
  if (!name.empty()) {
    // A path from a mix file is no catalogue name: the pad keeps its own.
    if (SafeSoundName(name)) p->sampleName = name;
    GrooveTry([&] {
      std::string sound = p->sampleName;
      Bridge().R_GrooveSetPadSound(engine, sound);
    });
  }
  if (const auto v = StoredNumber(PadRead("dpFX" + nn))) {
    p->useFX = CLng(*v);
    GrooveTry([&] { Bridge().R_GroovePadFxToggle(engine, p->useFX); });
  }
  if (const auto v = StoredNumber(PadRead("dpRev" + nn))) {
    p->reverse = CLng(*v);
    GrooveTry([&] { Bridge().R_GroovePadReverseToggle(engine, p->reverse); });
  }
  // Volume, pitch and panorama are held to the ranges their sliders set.
  if (const auto v = StoredNumber(PadRead("dpVol" + nn))) {
    p->volume = std::clamp(*v, 0.0, kSliderTop);
    GrooveTry([&] {
      double share = p->volume / 1000.0;
      Bridge().R_GrooveSetPadVolume(engine, share);
    });
  }
  if (const auto v = StoredNumber(PadRead("dpPitch" + nn))) {
    p->pitch = std::clamp(CLng(*v), -kPitchRange, kPitchRange);
    GrooveTry([&] { Bridge().R_GrooveSetPadPitch(engine, double(p->pitch) / 12.0); });
  }
  if (const auto v = StoredNumber(PadRead("dpPan" + nn))) {
    p->panorama = std::clamp(*v, 0.0, kSliderTop);
    GrooveTry([&] { Bridge().R_GrooveSetPadPanorama(engine, p->panorama / 1000.0); });
  }
}

void zv_DrumPads::SetDrumPads() {
  for (int32_t n = 1; n <= UniMatrix::drumPadCount; ++n) {
    if (Pad(n) == nullptr) continue;
    // The engine holds the song as the mix file has it: the pads are taken
    // from there and nothing of them is sent back, so a load never changes
    // the kit it read (the stored names may be of another kit).
    if (!TakeSongPad(n)) TakeStoredPad(n);
    if (const auto v = StoredNumber(PadRead("dpNummer" + PadDigits(n)))) {
      Pad(n)->sampleNumber = CLng(*v);
    }
    MakeDrumPassive(n);
  }
}

void zv_DrumPads::SendDrumPads() {
  for (int32_t n = 1; n <= UniMatrix::drumPadCount; ++n) {
    DrumPad* p = Pad(n);
    if (p == nullptr) continue;
    const int16_t engine = int16_t(n - 1);
    if (!p->sampleName.empty()) {
      GrooveTry([&] {
        std::string sound = p->sampleName;
        Bridge().R_GrooveSetPadSound(engine, sound);
      });
    }
    GrooveTry([&] { Bridge().R_GroovePadFxToggle(engine, p->useFX); });
    GrooveTry([&] { Bridge().R_GroovePadReverseToggle(engine, p->reverse); });
    GrooveTry([&] {
      double share = p->volume / 1000.0;
      Bridge().R_GrooveSetPadVolume(engine, share);
    });
    GrooveTry([&] { Bridge().R_GrooveSetPadPitch(engine, double(p->pitch) / 12.0); });
    GrooveTry([&] { Bridge().R_GrooveSetPadPanorama(engine, p->panorama / 1000.0); });
    MakeDrumPassive(n);
  }
}

// ---------------------------------------------------------------- labels

void zv_DrumPads::ShowLabel(int32_t pad, const std::string& colour) {
  const DrumPad* p = Pad(pad);
  if (p == nullptr) return;
  GrooveTry([&] {
    const int32_t label = PadLabelIndex(pad);
    if (label < 1) return;
    Skin().SetText(label, UCase(p->sampleName), colour, "");
    Skin().RefreshElement(label);
  });
}

void zv_DrumPads::MakeDrumActive(int32_t pad) {
  if (Pad(pad) == nullptr) return;
  GrooveTry([&] { Bridge().R_GroovePlayPad(int16_t(pad - 1)); });
  ShowLabel(pad, UniMatrix::activeText);
}

void zv_DrumPads::MakeDrumPassive(int32_t pad) { ShowLabel(pad, UniMatrix::passiveText); }

// ---------------------------------------------------------------- rectangles

namespace {

// The rectangle of the element in application pixels: its place in the
// scene plus the scene's place.
void TakeRect(int32_t element, int32_t sceneLeft, int32_t sceneTop, int32_t& left, int32_t& top,
              int32_t& right, int32_t& bottom) {
  int32_t x = 0, y = 0, w = 0, h = 0;
  if (element >= 1) {
    GrooveTry([&] {
      x = Skin().GetElemetLeft(element);
      y = Skin().GetElemetTop(element);
      w = Skin().GetElemetWidth(element);
      h = Skin().GetElemetHeight(element);
    });
  }
  left = x + sceneLeft;
  top = y + sceneTop;
  right = w + left;
  bottom = h + top;
}

void PadSceneOrigin(const char* scene, int32_t& left, int32_t& top) {
  left = top = 0;
  GrooveTry([&] {
    const int32_t index = Organizer().GetSceneIndex(scene);
    ISkinEngine* engine = Skin().Engine();
    if (engine == nullptr || index < 1) return;
    left = engine->GetSceneLeft(index);
    top = engine->GetSceneTop(index);
  });
}

}  // namespace

void zv_DrumPads::InitPads() {
  int32_t sceneLeft = 0, sceneTop = 0;
  PadSceneOrigin(kPadsScene, sceneLeft, sceneTop);
  for (int32_t n = 1; n <= kPads; ++n) {
    DrumPad* p = Pad(n);
    if (p == nullptr) continue;
    const int32_t button = UniMatrix::GetElementIndexByName("DP_PAD" + PadDigits(n));
    TakeRect(button, sceneLeft, sceneTop, p->padLeft, p->padTop, p->padRight, p->padBottom);
  }
}

void zv_DrumPads::InitLabels() {
  int32_t sceneLeft = 0, sceneTop = 0;
  PadSceneOrigin(kMatrixScene, sceneLeft, sceneTop);
  for (int32_t n = 1; n <= kPads; ++n) {
    DrumPad* p = Pad(n);
    if (p == nullptr) continue;
    TakeRect(PadLabelIndex(n), sceneLeft, sceneTop, p->labelLeft, p->labelTop, p->labelRight,
             p->labelBottom);
    // The labels name their pads from the first showing of the page on.
    MakeDrumPassive(n);
  }
}

namespace {
// The screen point in the frame of the stored rectangles.
void PadToApplication(int32_t& x, int32_t& y) {
  GrooveTry([&] {
    x -= Skin().GetCenterX();
    y -= Skin().GetCenterY();
  });
}

// The label test: left, top and bottom edges only.
bool OverLabel(const DrumPad& p, int32_t x, int32_t y) {
  return p.labelLeft < x && p.labelTop < y && y < p.labelBottom;
}
}  // namespace

int32_t zv_DrumPads::PadAtPoint(int32_t x, int32_t y) {
  PadToApplication(x, y);
  for (int32_t n = 1; n <= kPads; ++n) {
    const DrumPad* p = Pad(n);
    if (p != nullptr && p->padLeft < x && x < p->padRight && p->padTop < y && y < p->padBottom) {
      return n;
    }
  }
  return 0;
}

int32_t zv_DrumPads::LabelAtPoint(int32_t x, int32_t y) {
  int32_t ax = x, ay = y;
  PadToApplication(ax, ay);
  int32_t found = 0;
  for (int32_t n = 1; n <= kPads && found == 0; ++n) {
    const DrumPad* p = Pad(n);
    if (p != nullptr && OverLabel(*p, ax, ay)) found = n;
  }
  // Puts out a label the drag has lit.
  LabelUnder(0, 0);
  return found;
}

int32_t zv_DrumPads::LabelUnder(int32_t x, int32_t y) {
  PadToApplication(x, y);
  int32_t found = 0;
  for (int32_t n = 1; n <= kPads && found == 0; ++n) {
    const DrumPad* p = Pad(n);
    if (p != nullptr && OverLabel(*p, x, y)) found = n;
  }
  if (found == 0) {
    if (m_labelHighlighted && m_highlightedLabel > 0) {
      ShowLabel(m_highlightedPad, UniMatrix::passiveText);
    }
    m_highlightedLabel = 0;
    m_highlightedPad = 0;
    m_labelHighlighted = false;
    return 0;
  }
  // The lit label stays lit until the pointer has left all labels.
  if (m_labelHighlighted) return found;
  m_highlightedPad = found;
  m_highlightedLabel = PadLabelIndex(found);
  ShowLabel(found, UniMatrix::activeText);
  m_labelHighlighted = true;
  return found;
}

// ---------------------------------------------------------------- drops

void zv_DrumPads::TakeDropEvent(int32_t xDrop, int32_t yDrop, const std::string& sampleName,
                                int32_t sampleIndex) {
  std::string scene;
  GrooveTry([&] { scene = Organizer().actualScene; });
  const auto pressEditPad = [](int32_t pad) {
    GrooveTry([&] {
      const int32_t selector = Skin().GetElementIndex("DP_ED" + PadDigits(pad));
      if (selector >= 1) Skin().PushButton(selector);
    });
  };
  if (EqualsText(scene, kPadsScene)) {
    if (const int32_t pad = PadAtPoint(xDrop, yDrop)) pressEditPad(pad);
  } else {
    const int32_t pad = LabelAtPoint(xDrop, yDrop);
    if (pad == 0) return;
    pressEditPad(pad);
  }
  DrumPad* p = Pad(editPad);
  if (p == nullptr) return;
  p->sampleName = sampleName;
  GrooveTry([&] {
    std::string sound = sampleName;
    Bridge().R_GrooveSetPadSound(int16_t(editPad - 1), sound);
  });
  GrooveTry([&] {
    const int32_t label = PadLabelIndex(editPad);
    if (label < 1) return;
    Skin().SetText(label, UCase(RQToolBox2().FindFile(p->sampleName)), "", "");
    Skin().RefreshElement(label);
  });
  GrooveTry([&] {
    if (PAD01_SAMPLENAME_TEXT_I < 1) return;
    Skin().SetText(PAD01_SAMPLENAME_TEXT_I, UCase(p->sampleName), "", "");
    Skin().RefreshElement(PAD01_SAMPLENAME_TEXT_I);
  });
}

void zv_DrumPads::FreeWilly() {
  for (int32_t button : m_padButtons) {
    GrooveTry([&] { Skin().Button_SetShapedButton_IgnoreFindwindowCheck(button, true); });
  }
}

void zv_DrumPads::KillWilly() {
  for (int32_t button : m_padButtons) {
    GrooveTry([&] { Skin().Button_SetShapedButton_IgnoreFindwindowCheck(button, false); });
  }
}

// ---------------------------------------------------------------- export

namespace {

// Tells the user that the groove was not exported (M_SAMPLE_NOT_SAVED).
void TellGrooveNotSaved(const std::string& path) {
  GrooveTry([&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    message.answerTo = -1;
    message.ShowMessage(GrooveText("M_TITLE"), GrooveText("M_SAMPLE_NOT_SAVED") + "\r\n" + path,
                        GrooveText("M_OK"), "", "", "", false);
  });
}

// A typed name that would lead out of the save folder.
bool NameLeavesFolder(const std::string& name) {
  return name.find('\\') != std::string::npos || name.find('/') != std::string::npos ||
         name == "." || name == "..";
}

}  // namespace

void zv_DrumPads::AskSampleName() {
  m_exportPath.clear();
  GrooveTry([&] {
    std::string line2;
    m_exportPath = ToolBox().SearchSavePath(UniMatrix::lastFileName, "groove", line2, "");
  });
  const RQToolBox2 tool;
  const std::string proposal = tool.FindFile(m_exportPath);
  m_exportFolder =
      m_exportPath.empty() ? std::string() : tool.NormalizePath(tool.FindPath(m_exportPath));
  GrooveTry([&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    message.answerTo = 3;
    const NameQuestionText said = NameQuestion(m_exportPath, GrooveText("M_CHANGE_SAMPLE_NAME_1"),
                                               GrooveText("M_CHANGE_SAMPLE_NAME_2"));
    message.ShowEdit(GrooveText("M_SAMPLE_NAME"), said.text, proposal, GrooveText("M_OK"),
                     said.line, GrooveText("M_QUIT"), "", true);
  });
}

void zv_DrumPads::DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) {
  if (answer != 1) return;
  // Every name of the save folder is taken: nothing to export to.
  if (m_exportPath.empty()) {
    TellGrooveNotSaved("");
    return;
  }
  const RQToolBox2 tool;
  std::string path = m_exportPath;
  const bool typed = !newFile.empty() && !EqualsText(newFile, tool.FindFile(m_exportPath));
  if (typed && !NameLeavesFolder(newFile)) path = m_exportFolder + newFile;
  // An existing file is asked about; "no" (an empty answer) saves nothing.
  GrooveTry([&] { path = ToolBox().CheckFile4Ext(path); });
  if (path.empty()) return;
  m_exportPath = path;
  // A file already there is replaced only once the new one is complete: the
  // export is written beside it and renamed over it. Otherwise it is written
  // in place (the engine names the groove clip after the file), and a failed
  // export leaves nothing behind.
  bool written = false;
  if (tool.CheckFile(path)) {
    SaveBeside save(path);
    int32_t result = -1;
    GrooveTry([&] {
      std::string beside = save.Path();
      if (!beside.empty()) result = Bridge().R_GrooveExportClip(beside);
    });
    written = result == 0 && save.Commit();
  } else {
    int32_t result = -1;
    GrooveTry([&] {
      std::string target = path;
      result = Bridge().R_GrooveExportClip(target);
    });
    written = result == 0 && tool.CheckFile(path);
    if (!written) GrooveTry([&] { tool.WaitKill(path); });
  }
  if (!written) {
    TellGrooveNotSaved(path);
    return;
  }
  // A file too short to be a sample is not catalogued: told as well.
  int32_t record = 0;
  GrooveTry([&] {
    record = Need(UniMatrix::catalogue, "sample catalogue").InsertSample(path, true, "", 0);
  });
  if (record == 0) TellGrooveNotSaved(path);
}

}  // namespace korvan
