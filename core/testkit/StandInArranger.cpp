/*
 * Configures a fake arranger module for tests and plays the text scripts that drive it.
 * ArrangerStandInConfig lists the track and clip arrange types and installs two hooks. The hooks
 * share state through shared pointers: a failure counter that makes child insertions throw, and a
 * parsed drop script that answers later drop requests. Setting the script parameter builds a fresh
 * ScriptPlayer on the module. The player reads the controller and callback addresses from module
 * values, turns each script line into one call and records the line as played or failed.
 */
#include "testkit/StandInArranger.h"

#include <algorithm>
#include <iterator>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "interfaces/ArrangerRecords.h"
#include "interfaces/ZvGuids.h"

namespace quillet::testkit {

namespace {

// One parsed drop-script line: the point it answers for, the top-level track index it names and
// the position in beats reported there.
struct DropLine {
  int32_t x, y;
  int index;
  double position;
};

using DropScript = std::vector<DropLine>;

// Each line is read as four numbers under the classic locale, so "4.5" parses the same whatever
// the global locale is. A line that does not yield all four is dropped silently, and a null text
// gives an empty script. For example, "10 20 1 4.5" becomes x 10, y 20, index 1, position 4.5.
DropScript ReadDropScript(const char* text) {
  DropScript script;
  std::istringstream in(text ? text : "");
  in.imbue(std::locale::classic());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    words.imbue(std::locale::classic());
    DropLine d{};
    if (words >> d.x >> d.y >> d.index >> d.position) script.push_back(d);
  }
  return script;
}

// Fills a drop request as the arranger does: the track under the point, the
// time there and the clips of that track lying over that time.
void AnswerDrop(FakeModule& module, const DropScript& script, ArrangerDropRequest& request) {
  // Resetting first means a point with no matching line, or one naming a bad index, leaves the
  // request with no target and nothing to replace.
  request.target = nullptr;
  request.replace.clear();
  // Only the first line whose point matches is used; every path after a match returns, so later
  // lines for the same point are never consulted.
  for (const DropLine& d : script) {
    if (d.x != request.x || d.y != request.y) continue;
    const std::vector<IArrangeObj*> top = module.TopLevel();
    // An out-of-range index ends the search with the target still null, even if a later line names
    // the same point with a valid index.
    if (d.index < 0 || d.index >= static_cast<int>(top.size())) return;
    FakeArrangeFacet* track = module.Own(top[static_cast<size_t>(d.index)]);
    if (!track) return;
    request.target = track->Owner();
    request.position = d.position;
    // A clip lies over the position when start <= position < start + length. A clip at 4 with
    // length 2 matches 4 and 5.9 but not 6. Placements without a child object are skipped.
    for (const Placement* p : track->Children())
      if (p->child && p->position <= d.position && d.position < p->position + p->length)
        request.replace.push_back({p->child->Owner(), track->Owner()});
    return;
  }
}

// Plays a script as the arranger would: calls of the document controller and
// of the callbacks the facade gave the module.
class ScriptPlayer {
 public:
  // The controller and the kind are read once, here. Because a player is built anew for each
  // script, it sees the values current when that script is set. An archive flag of exactly 1
  // selects GUID_NotSelected; any other value selects GUID_Selection.
  explicit ScriptPlayer(FakeModule& module) : m_module(module) {
    m_controller = static_cast<IDocCommandInterpreter*>(
        module.Value(GUID_CDocCommandInterpreterAdresse).address);
    m_kind = module.Value(GUID_ArrangerIsArchive).iValue == 1 ? GUID_NotSelected : GUID_Selection;
  }

  // Lines holding only spaces or tabs are skipped without being recorded. Every other line is run
  // and recorded, wrapped in "script-error(" when Run returns false.
  void Play(const char* text) {
    std::istringstream in(text ? text : "");
    std::string line;
    while (std::getline(in, line)) {
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      m_module.Record((Run(line) ? "script(" : "script-error(") + line + ")");
    }
  }

 private:
  // Reinterprets the address held in a module value as a callback or pointer type; an unset
  // address gives null, which each caller checks.
  template <class T>
  T Address(const ZVGUID& id) const {
    return reinterpret_cast<T>(m_module.Value(id).address);
  }
  // The track facet at a top-level index, or null.
  FakeArrangeFacet* Track(int index) const {
    const std::vector<IArrangeObj*> top = m_module.TopLevel();
    if (index < 0 || index >= static_cast<int>(top.size())) return nullptr;
    return m_module.Own(top[static_cast<size_t>(index)]);
  }
  // Reads "T C" and resolves it to the clip's owner and its track's owner. It fails if the words
  // are missing, either index is out of range, or that placement has no child. On failure, pair
  // and clip are left untouched, but the words read stay consumed.
  bool Pair(std::istream& words, ArrangerObjectPair& pair, FakeArrangeFacet** clip = nullptr) {
    int t = -1, c = -1;
    if (!(words >> t >> c)) return false;
    FakeArrangeFacet* track = Track(t);
    if (!track) return false;
    const std::vector<const Placement*> children = track->Children();
    if (c < 0 || c >= static_cast<int>(children.size()) || !children[size_t(c)]->child)
      return false;
    pair = {children[size_t(c)]->child->Owner(), track->Owner()};
    if (clip) *clip = children[size_t(c)]->child;
    return true;
  }

  // A known command whose arguments fail to parse falls through the whole else-if chain to the
  // final else, so it returns false just like an unknown command.
  bool Run(const std::string& line) {
    std::istringstream words(line);
    words.imbue(std::locale::classic());
    std::string command;
    words >> command;
    IDocCommandInterpreter* c = m_controller;
    ArrangerObjectPair pair;
    FakeArrangeFacet* clip = nullptr;
    double a = 0, b = 0, d = 0;
    int32_t i = 0, j = 0, k = 0, l = 0;
    // Callbacks first: they do not need the controller.
    if (command == "left-click") {
      // The four callback commands come before the controller check, so they still play when no
      // controller address was given.
      auto f = Address<ArrangerMouseCallback>(GUID_OnMouseDownLeftAdresse);
      if (!f) return false;
      // Without a valid clip pair the callback is still called, with null, and the line counts as
      // played.
      const bool withPair = Pair(words, pair);
      f(withPair ? &pair : nullptr);
      return true;
    }
    if (command == "right-click") {
      auto f = Address<ArrangerMouseCallback>(GUID_OnMouseDownRghtAdresse);
      if (f) f(nullptr);
      return f != nullptr;
    }
    if (command == "scroll") {
      auto f = Address<ArrangerScrollCallback>(GUID_OnChangedScrollPosAdresse);
      if (!f || !(words >> a >> b >> i >> j)) return false;
      // The third callback argument is always 0; the two changed flags come from the script.
      f(static_cast<float>(a), static_cast<float>(b), 0, i, j);
      return true;
    }
    if (command == "numbers") {
      auto f = Address<ArrangerNumbersCallback>(GUID_OnChangedDisplayNumbersAdresse);
      if (!f || !(words >> i >> j >> k >> l)) return false;
      f(i, j, k, l);
      return true;
    }
    if (!c) return false;
    if (command == "select" && Pair(words, pair)) {
      c->AddToSelection(m_kind, &pair);
    } else if (command == "clear") {
      c->ClearSelection(m_kind);
    } else if (command == "delete") {
      c->DeleteObjects(m_kind);
    } else if (command == "context" && Pair(words, pair, &clip)) {
      ZVGUID type{};
      clip->GetGUID(type);
      c->ContextClick(m_kind, &type, &pair);
    } else if (command == "context-none") {
      c->ContextClick(m_kind, &GUID_ArrangerObjectState, &pair);
    } else if (command == "preview" && Pair(words, pair)) {
      c->PreviewObject(m_kind, &pair);
    } else if ((command == "move" || command == "copy") && Pair(words, pair) && words >> i >> a) {
      FakeArrangeFacet* to = Track(i);
      // A target index of -1 gives a null target track; any other index that names no track fails
      // the line.
      if (i != -1 && !to) return false;
      ArrangerDropRecord r{pair.object, pair.track, to ? to->Owner() : nullptr, a};
      (command == "move" ? m_moved : m_copied).push_back(r);
    } else if (command == "commit") {
      c->MoveAndCopyObjects(&m_moved, &m_copied);
      m_moved.clear();
      m_copied.clear();
    } else if (command == "resize" && Pair(words, pair) && words >> a >> b >> d) {
      c->MoveObject(m_kind, &pair, a, b, d);
    } else if (command == "drag" && Pair(words, pair)) {
      ArchiveDragRecord r;
      if (!(words >> r.width >> r.height >> r.grabX >> r.grabY)) return false;
      // The file name is fixed; width, height and grab point come from the script.
      r.fileName = "drag.raw";
      r.pair = pair;
      c->BeginArchiveDrag(&r);
    } else if (command == "drag-none") {
      ArchiveDragRecord r;
      // Sends a record holding only its default values, with no pair taken from the script.
      c->BeginArchiveDrag(&r);
    } else if (command == "drop" && words >> i >> j) {
      c->ArchiveDrop(i, j);
    } else if (command == "show-number" && words >> i) {
      c->ShowNumber(m_kind, i);
    } else if (command == "number" && words >> a) {
      c->SetNumberToShow(m_kind, a);
    } else if (command == "tip" && words >> i >> j) {
      std::string text;
      // Everything after the two numbers, with leading blanks skipped, is the tip text, so it may
      // contain spaces.
      std::getline(words >> std::ws, text);
      c->ShowQuickTipp(m_kind, i, j, 0, text.c_str());
    } else if (command == "hide-tip") {
      c->HideQuickTipp();
    } else if (command == "explorer") {
      std::string text;
      std::getline(words >> std::ws, text);
      c->SetExplorerFile(m_kind, text.c_str(), 0, 0);
    } else if (command == "seek" && words >> a) {
      c->SeekTo(a, 0);
    } else if (command == "loop" && words >> a >> b) {
      c->SetLoop(a, b);
    } else if (command == "mute" && words >> i >> j) {
      FakeArrangeFacet* track = Track(i);
      if (!track) return false;
      // The integer is wrapped as a UNIPARAM and set as GUID_TrackActualMute on the track's owner
      // object.
      const UNIPARAM value = UNIPARAM::FromInt(j);
      c->SetObjParam(m_kind, track->Owner(), &GUID_TrackActualMute, &value);
    } else {
      return false;
    }
    return true;
  }

  FakeModule& m_module;
  IDocCommandInterpreter* m_controller = nullptr;
  // Passed as the first argument of every controller call that takes a kind.
  ZVGUID m_kind{};
  // Pending drop records, kept between lines until a commit sends and clears them.
  ArrangerDropList m_moved, m_copied;
};

}  // namespace

// Each of the four audio-style kinds gets a track type and a clip type. The track type carries the
// mixer strip and names its clip in the last list; the clip type carries nothing. The two 3D
// tracks carry the strip only, which makes ten arrange types in all.
ModuleConfig ArrangerStandInConfig() {
  ModuleConfig c;
  c.name = "Arranger";
  c.id = GUID_ArrangerDisplayModule;
  const auto dbl = [](double v) { return UNIPARAM::FromDouble(v); };
  // Defaults: volume 1.0, other levels 0.0, the button and mute states 0, and a null VU address.
  const std::vector<ParamSpec> strip = {
      {GUID_TrackVU, PT_ADDRESS, "TrackVU", UNIPARAM::FromAddress(nullptr)},
      {GUID_TrackVolume, PT_DOUBLE, "TrackVolume", dbl(1.0)},
      {GUID_TrackPanorama, PT_DOUBLE, "TrackPanorama", dbl(0.0)},
      {GUID_TrackEcho, PT_DOUBLE, "TrackEcho", dbl(0.0)},
      {GUID_TrackChorus, PT_DOUBLE, "TrackChorus", dbl(0.0)},
      {GUID_TrackReverb, PT_DOUBLE, "TrackReverb", dbl(0.0)},
      {GUID_TrackSoloButtonState, PT_INTEGER, "TrackSoloButtonState", UNIPARAM::FromInt(0)},
      {GUID_TrackMuteButtonState, PT_INTEGER, "TrackMuteButtonState", UNIPARAM::FromInt(0)},
      {GUID_TrackActualMute, PT_INTEGER, "TrackActualMute", UNIPARAM::FromInt(0)},
  };
  const struct {
    ZVGUID track, clip;
    const char* name;
  } kinds[] = {{GUID_AudioTrack, GUID_AudioClip, "Audio"},
               {GUID_HyperTrack, GUID_HyperClip, "Hyper"},
               {GUID_BassTrack, GUID_BassClip, "Bass"},
               {GUID_DrumTrack, GUID_DrumClip, "Drum"}};
  for (const auto& k : kinds) {
    c.arrangeTypes.push_back({k.track, std::string(k.name) + " track", strip, {}, {k.clip}});
    c.arrangeTypes.push_back({k.clip, std::string(k.name) + " clip", {}, {}, {}});
  }
  c.arrangeTypes.push_back({GUID_AnimObjTrack, "3D object track", strip, {}, {}});
  c.arrangeTypes.push_back({GUID_AnimBackTrack, "3D background track", strip, {}, {}});

  // The counter is shared with the parameter hook, which sets it. Setting 2 makes the next two
  // insertions throw and the third succeed; a zero or negative value fails none.
  auto failures = std::make_shared<int>(0);
  c.onInsertChild = [failures] {
    if (*failures > 0) {
      --*failures;
      throw std::runtime_error("The stand-in refused the placement");
    }
  };
  // Held by shared pointer so the script outlives each call and persists across copies of the
  // hook.
  auto script = std::make_shared<DropScript>();
  // Returns true only for the four module settings, which it handles fully. Every other identifier
  // returns false, including the recorded values and drop requests.
  c.onSetParam = [script, failures](FakeModule& module, const ZVGUID& id, const UNIPARAM& value) {
    if (id == StandInFailPlacementsParam) {
      *failures = value.iValue;
      return true;
    }
    if (id == StandInDropScriptParam) {
      *script = ReadDropScript(value.text);
      return true;
    }
    if (id == StandInScriptParam) {
      ScriptPlayer(module).Play(value.text);
      return true;
    }
    if (id == StandInLogParam) {
      module.Log().SetEnabled(value.iValue != 0);
      return true;
    }
    // Settings whose values tests read back from the log.
    static const ZVGUID kDoubles[] = {GUID_ScrollX, GUID_ScrollY, GUID_ViewShownTrack,
                                      GUID_ViewShownBar};
    static const ZVGUID kIntegers[] = {GUID_SelectAll, GUID_SoftScrollMode,
                                       GUID_BackgroundAnimation, GUID_MouseCursorWait,
                                       GUID_MarkFollowingObjects};
    std::ostringstream echo;
    echo.imbue(std::locale::classic());
    if (std::find(std::begin(kDoubles), std::end(kDoubles), id) != std::end(kDoubles))
      echo << value.dValue;
    else if (std::find(std::begin(kIntegers), std::end(kIntegers), id) != std::end(kIntegers))
      echo << value.iValue;
    // Only identifiers in one of the two lists produce a line; for example, GUID_ScrollX set to
    // 2.5 records "value(...)=2.5".
    if (!echo.str().empty()) module.Record("value(" + Hex(id) + ")=" + echo.str());
    // The request travels by pointer in the value's address and is filled in place from the
    // current drop script; a null address is ignored.
    if (id == GUID_ArrangerDropRequest && value.address)
      AnswerDrop(module, *script, *static_cast<ArrangerDropRequest*>(value.address));
    return false;
  };
  return c;
}

}  // namespace quillet::testkit
