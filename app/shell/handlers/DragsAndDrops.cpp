// Samples dragged out of the archive view: the drag image's start and moves,
// and the drop into a scene or the arranger view.
#include "shell/handlers/DragsAndDrops.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/loop/FollowParts.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/Steps.h"

namespace korvan::UniMatrix {

using follow::Arranger;
using follow::Bridge;
using follow::kTextCapacity;
using follow::Skin;
using shellstep::Need;
using shellstep::Step;

Point dragCurrentPoint;
bool dragImageShown = false;
int32_t dragResult = 0;
bool dropTaken = false;

namespace {

// x = -1000: no drag start is recorded.
constexpr int32_t kNoDragStart = -1000;

bool LeftButtonDown() { return platformServices->AsyncKeyState(1) < 0; }

void ReadCursor(int32_t& x, int32_t& y) {
  Step("cursor", [&] { platformServices->CursorPos(x, y); });
}

// a - b - c - d, kept inside 32 bits.
int32_t Offset(int64_t a, int64_t b, int64_t c, int64_t d) {
  const int64_t value = a - b - c - d;
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

bool Inside(int64_t value, int64_t low, int64_t high) { return low < value && value < high; }

bool OverSamplePool(int32_t x, int32_t y) {
  bool inside = false;
  Step("sample pool window", [&] {
    IShellSkin& skin = Skin();
    const int32_t pool = samplePoolSceneIndex;
    inside = Inside(x, skin.SceneScreenLeft(pool), skin.SceneScreenRight(pool)) &&
             Inside(y, skin.SceneScreenTop(pool), skin.SceneScreenBottom(pool));
  });
  return inside;
}

bool OnlyBlanks(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

int32_t RecordIndexOf(const std::string& name) {
  return catalogue != nullptr ? catalogue->RecordIndex(name) : 0;
}

// The generator's sound, its name in capitals on the arranger's name display
// and in the display texts of the generator's screen.
template <class SetSound>
void SetGeneratorSound(std::string& name, int32_t displayMode, SetSound setSound) {
  Step("sound", [&] { setSound(name); });
  const std::string shown = UCase(name);
  Step("name display", [&] {
    const int32_t display = Arranger().DISPLAY_NAME_I;
    Skin().SetText(display, shown, "", "");
    Skin().RefreshElement(display);
  });
  displayTexts[displayMode].nameText = shown;
}

// How far a scene's window lies from the main scene's window on the screen:
// the 3D studio's lies inside it. 0 for MAIN and for a scene the skin lacks.
void SceneWindowOffset(const std::string& scene, int64_t& dx, int64_t& dy) {
  dx = dy = 0;
  if (scene.empty() || EqualsText(scene, "MAIN")) return;
  Step("scene window", [&] {
    SceneOrganizer& scenes = Need(organizer, "scene organizer");
    const int32_t index = scenes.GetSceneIndex(scene), main = scenes.GetSceneIndex("MAIN");
    if (index <= 0 || main <= 0) return;
    IShellSkin& skin = Skin();
    dx = int64_t(skin.SceneScreenLeft(index)) - skin.SceneScreenLeft(main);
    dy = int64_t(skin.SceneScreenTop(index)) - skin.SceneScreenTop(main);
  });
}

// The arranger view's top left corner in the main scene's window: where the
// organizer last placed it in its scene's window, else the main screen's
// track window on MAIN and the 3D studio's track strip elsewhere; plus where
// that scene's window lies.
void ArrangerOrigin(int64_t& left, int64_t& top) {
  std::string placedIn;
  int32_t x = 0, y = 0;
  bool placed = false;
  Step("arranger place",
       [&] { placed = Need(organizer, "scene organizer").ArrangerOrigin(placedIn, x, y); });
  if (!placed) {
    const bool main = organizer != nullptr && EqualsText(organizer->actualScene, "MAIN");
    const ElementRect& r = main ? trackWindowRect : animatorTrackRect;
    placedIn = main ? "MAIN" : "ANIMATOR";
    x = r.left;
    y = r.top;
  }
  SceneWindowOffset(placedIn, left, top);
  left += x;
  top += y;
}

// A screen point in the arranger view: less the view's corner, the screen
// offset and where the mouse grips the drag image.
void ArrangerPoint(int32_t screenX, int32_t screenY, int32_t& x, int32_t& y) {
  int64_t left = 0, top = 0;
  ArrangerOrigin(left, top);
  int32_t gripX = 0, gripY = 0;
  if (dragDrop != nullptr) {
    gripX = dragDrop->xSample;
    gripY = dragDrop->ySample;
  }
  x = Offset(screenX, left, screenCenterX, gripX);
  y = Offset(screenY, top, screenCenterY, gripY);
}

void DropAsClip(int32_t dropX, int32_t dropY) {
  int32_t x = 0, y = 0;
  ArrangerPoint(dropX, dropY, x, y);
  Step("drop", [&] { dragResult = Bridge().R_DoDrag(x, y); });
  if (dragResult <= 1) return;
  std::string key;
  Step("pool group",
       [&] { key = RefusedDropTextKey(Need(modules.samplePool, "sample pool").actualGroupNum); });
  if (key.empty()) return;
  Step("message", [&] {
    MessageModule& message = Need(modules.message, "message box");
    message.answerTo = -1;
    message.ShowMessage(textTitle, Skin().GetKonstante(key), textOk, "", "", "", false);
  });
}

}  // namespace

std::string RefusedDropTextKey(int32_t poolGroup) {
  if (poolGroup >= 1 && poolGroup <= 24) return "M_NO_SAMPLE_DROP";
  if (poolGroup >= 25 && poolGroup <= 27) return "M_NO_BG_DROP";
  if (poolGroup >= 28 && poolGroup <= 32) return "M_NO_OBJECT_DROP";
  return {};
}

bool IsOnFxStudioButton(int32_t x, int32_t y) {
  const ElementRect& r = fxStudioButtonRect;
  return Inside(x, r.left, int64_t(r.left) + r.width) &&
         Inside(y, r.top, int64_t(r.top) + r.height);
}

void HandleEngineDragStart() {
  if (dragStartPoint.x < 0) ReadCursor(dragStartPoint.x, dragStartPoint.y);
  if (dragDrop != nullptr && dragDrop->isDrag) return;
  if (!LeftButtonDown()) {
    // Released before the mouse moved: no image.
    dragStartPoint.x = kNoDragStart;
    dragFlag = 0;
  }
  ReadCursor(dragCurrentPoint.x, dragCurrentPoint.y);
  if (dragStartPoint.x < 0) return;
  if (dragCurrentPoint.x == dragStartPoint.x && dragCurrentPoint.y == dragStartPoint.y) return;

  sampleNameBuffer.assign(kTextCapacity, ' ');
  Step("drag image", [] {
    DragDropForm& form = Need(dragDrop, "drag form");
    int32_t x = 0, y = 0, width = 0, height = 0;
    Step("drag info", [&] { Bridge().R_GetDragInfo(x, y, width, height, sampleNameBuffer); });
    form.xSample = x;
    form.ySample = y;
    form.wSample = width;
    form.hSample = height;
    form.Load();
  });
  dragStartPoint.x = kNoDragStart;
  dragFlag = 0;
}

void MoveDragImage() {
  if (!IsKeyPressed("MausLinks")) {
    Step("drag form", [] { Need(dragDrop, "drag form").Unload(); });
    if (dragDrop != nullptr && (dragDrop->sampleMode == 1 || dragDrop->sampleMode == 2)) {
      ReadCursor(cursorPoint.x, cursorPoint.y);
    }
    return;
  }
  ReadCursor(cursorPoint.x, cursorPoint.y);
  Step("drag form", [] { Need(dragDrop, "drag form").MoveDD(cursorPoint.x, cursorPoint.y); });
  const std::string scene = organizer != nullptr ? organizer->actualScene : std::string();
  if (EqualsText(scene, "DRUMPADS")) {
    // The pads under the image show their hover state.
    Step("hover", [] {
      IShellSkin& skin = Skin();
      const int32_t hit = skin.GetHitScene(cursorPoint.x, cursorPoint.y);
      const std::string name = skin.GetSceneName(hit);
      const int32_t x = Offset(cursorPoint.x, skin.SceneScreenLeft(hit), 0, 0);
      const int32_t y = Offset(cursorPoint.y, skin.SceneScreenTop(hit), 0, 0);
      skin.MausMove(0, 0, x, y, name, hit);
    });
  } else if (EqualsText(scene, "DRUMMATRIX")) {
    Step("pad label",
         [] { Need(modules.drumPads, "drum pads").OnLabel(cursorPoint.x, cursorPoint.y); });
  }
}

void HandleEngineDrop() {
  int32_t x = 0, y = 0;
  Step("drop point", [&] { Bridge().R_GetDropPos(x, y); });
  DispatchArchiveDrop(x, y, sampleNameBuffer);
  sampleNameBuffer.assign(kTextCapacity, ' ');
  if (!dropTaken && dragImageShown) DropAsClip(x, y);
  dropFlag = 0;
  dragImageShown = false;
}

void DispatchArchiveDrop(int32_t x, int32_t y, std::string& sampleName) {
  sampleName = ToolBox().TrimNull(sampleName);
  if (OverSamplePool(x, y)) {
    dropTaken = true;
    Step("sample pool",
         [&] { Need(modules.samplePool, "sample pool").DropInNewGroup(sampleName); });
    return;
  }
  if (OnlyBlanks(sampleName)) {
    dropTaken = true;
    return;
  }

  const std::string scene = organizer != nullptr ? organizer->actualScene : std::string();
  const auto is = [&scene](const char* name) { return EqualsText(scene, name); };
  dropTaken = false;
  if (is("DRUMMATRIX") || is("DRUMPADS")) {
    dropTaken = true;
    Step("drum pads", [&] {
      Need(modules.drumPads, "drum pads")
          .TakeDropEvent(x, y, sampleName, RecordIndexOf(sampleName));
    });
  } else if (is("ANIMATOR")) {
    // The 3D studio sees the drop; the arranger view over its track strip
    // still receives the clip.
    Step("3D studio", [&] {
      const int32_t index = catalogue != nullptr ? catalogue->ObjectIndex(sampleName) : 0;
      Need(modules.studio3D, "3D studio").TakeDropEvent(x, y, sampleName, index);
    });
  } else if (is("FXBOX")) {
    dropTaken = true;
    Step("FX studio", [&] {
      Need(modules.sampleEditor, "FX studio")
          .TakeDropEvent(x, y, sampleName, RecordIndexOf(sampleName));
    });
  } else if (is("MAIN")) {
    if (!IsOnFxStudioButton(x, y)) return;
    dropTaken = true;
    Step("FX studio", [&] {
      Need(modules.sampleEditor, "FX studio")
          .TakeDropEvent(x, y, sampleName, RecordIndexOf(sampleName));
    });
    Step("FXSTUDIO button", [] { Skin().PushButton(Arranger().FXSTUDIO_I); });
  } else if (is("BASSGENERATOR")) {
    dropTaken = true;
    SetGeneratorSound(sampleName, 6, [](std::string& name) { Bridge().R_BassSetSound(name); });
  } else if (is("HYPERGENERATOR")) {
    dropTaken = true;
    SetGeneratorSound(sampleName, 5, [](std::string& name) { Bridge().R_HyperSetSound(name); });
  }
}

namespace {

// A web or other address (a scheme of two or more letters before ":", or a
// leading "//"): never opened as a local file.
bool IsAddress(const std::string& path) {
  if (path.rfind("//", 0) == 0) return true;
  const size_t colon = path.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  return std::all_of(path.begin(), path.begin() + std::ptrdiff_t(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

bool EndsWithText(const std::string& text, const char* ending) {
  const std::string tail(ending);
  return text.size() >= tail.size() && EqualsText(text.substr(text.size() - tail.size()), tail);
}

// The smallest wave that is imported: a header and more than 155 data bytes.
constexpr std::uintmax_t kMinimumWaveBytes = 200;

}  // namespace

bool IsImportableWave(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size >= kMinimumWaveBytes && ToolBox().WavCheck(path);
}

void DropFileIntoArranger(std::string& path) {
  Step("wait pointer", [] { ToolBox().ZeigeUhr(); });
  // Only http and https addresses are fetched, never other ones opened.
  if (IsWebAddress(path)) {
    Step("web drop", [&] { StartWebDrop(path); });
    return;
  }
  if (IsAddress(path)) return;
  bool converted = false;
  if (EndsWithText(path, ".mp3")) {
    std::string wave;
    Step("mp3", [&] { wave = ConvertDroppedMp3(path); });
    if (wave.empty()) {
      Step("pointer", [] { ToolBox().ZeigeZeiger(); });
      return;
    }
    path = wave;
    converted = true;
  } else if (!EndsWithText(path, ".wav")) {
    return;
  }
  if (!IsImportableWave(path)) {
    // A converted file that is not imported is not kept.
    std::error_code error;
    if (converted) std::filesystem::remove(path, error);
    Step("pointer", [] { ToolBox().ZeigeZeiger(); });
    return;
  }
  int32_t record = 0;
  Step("catalogue",
       [&] { record = Need(catalogue, "sample catalogue").InsertSample(path, true, "", 12); });
  std::optional<CatalogueModule::ClipSource> clip;
  // A record of too little sample data is not made: no clip of nothing.
  if (record > 0) Step("record", [&] { clip = catalogue->ClipOf(record); });
  if (clip) {
    ReadCursor(cursorPoint.x, cursorPoint.y);
    int32_t x = 0, y = 0;
    ArrangerPoint(cursorPoint.x, cursorPoint.y, x, y);
    const double beats = clip->lengthBeats;
    const int32_t length = std::isfinite(beats) && std::abs(beats) < 1e9 ? CLng(beats) : 0;
    Step("clip", [&] {
      Bridge().R_ArrangerCreateNewClipAt(x, y, length, clip->displayName, clip->wavePath, 1,
                                         clip->group, 0, 0, 0, 0, -1);
    });
  }
  Step("pointer", [] { ToolBox().ZeigeZeiger(); });
}

void ResetDragsAndDrops() {
  CancelWebDrops();
  webDropMaxBytes = 200ull * 1024 * 1024;
  mp3Decode = nullptr;
  dragCurrentPoint = Point{};
  dragImageShown = false;
  dragResult = 0;
  dropTaken = false;
}

}  // namespace korvan::UniMatrix
