/*
 * Checks one written constants file against the layout the arranger's reader expects and returns a
 * list of problems, each prefixed with the file's path. A tree of Rule values, built by the small
 * builder functions below, names the keys and subsections each section must hold; ConstantsRule
 * assembles it for arranger or archive files and TestFileRule for the test file. Linter::Run reads
 * the raw bytes for the line-end check, loads the file as a CTextConfig, picks the rule by file
 * name, walks the sections with Check, checks the root values by kind and finally looks on disk
 * for every named picture and font. Apart from an unreadable file, checking goes on after a
 * problem, so one run reports all of them.
 */
#include "arrangergen/ArrangerLint.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

#include "arranger/ArrangerResources.h"
#include "gltoolkit/resources/FileStream.h"
#include "gltoolkit/resources/TextConfig.h"

namespace korvan::arrangergen {

namespace {

using plivor::CArrangerResources;
using plivor::CTextConfig;

// What a section must hold. A required key written "a|b" is there when
// either is.
struct Rule {
  std::vector<std::string> keys;
  // Required subsections, each checked against its own rule; an absent one is reported.
  std::vector<std::pair<std::string, Rule>> sections;
  // Subsections checked only when present; their absence is not reported.
  std::vector<std::pair<std::string, Rule>> optional;
  // Every subsection (or, for a list of keys, every key) belongs to a list
  // named 00_, 01_ ...; each subsection follows `each`.
  bool sectionList = false;
  // For a key list only the entry names are checked; Check reads `each` only for section lists.
  bool keyList = false;
  std::shared_ptr<Rule> each;
};

Rule Keys(std::initializer_list<const char*> keys) {
  Rule r;
  for (const char* k : keys) r.keys.emplace_back(k);
  return r;
}

// Appends a required subsection; the returned reference lets a caller keep adding to the same
// rule.
Rule& With(Rule& r, const std::string& name, Rule sub) {
  r.sections.emplace_back(name, std::move(sub));
  return r;
}

// Each key is met independently, so both x,y,w,h and x0,y0,x1,y1 pass, and so does a mix such as x
// with y0.
Rule RectRule() { return Keys({"x|x0", "y|y0", "w|x1", "h|y1"}); }

// A picture section: its picture, colour, texture coordinates and (unless
// something else places it) its rect.
Rule PictureRule(bool rect = true) {
  // PictureRule(false) drops the rect keys for pictures placed by other values, such as scroll
  // bars, grid and glow.
  Rule r = rect ? RectRule() : Rule();
  r.keys.emplace_back("Tex_rgb|Tex_rgba_raw");
  r.keys.emplace_back("Colour");
  With(r, "TexCoords", RectRule());
  return r;
}

Rule FontRule() { return Keys({"FontFile", "Height"}); }

Rule SceneRule() {
  Rule r = Keys({"w", "h"});
  With(r, "SpaceBesidesMix", RectRule());
  With(r, "SrollX_Static", RectRule());
  With(r, "GridTexCoords", RectRule());
  With(r, "ShownTrackTypes", Keys({"Audio", "Hyper", "Drum", "Bass", "AnimBack", "AnimObj"}));
  // The only optional scene section.
  r.optional.emplace_back("SrollY_Static", RectRule());
  return r;
}

Rule ControlRule() {
  Rule r = Keys({"QuickTipp", "MinValue", "MaxValue", "InitialValue"});
  // A picture strip shows one picture of its texture: no texture
  // coordinates of its own.
  Rule strip = RectRule();
  // Strip keys: a rect, one texture, a colour and a picture count, with texture and picture sizes
  // below.
  for (const char* k : {"Tex_rgb", "Colour", "nPics"}) strip.keys.emplace_back(k);
  With(strip, "TexSize", Keys({"w|x", "h|y"}));
  With(strip, "PicSize", Keys({"w|x", "h|y"}));
  With(r, "MultiPic", std::move(strip));
  return r;
}

Rule ButtonRule() {
  Rule r = Keys({"QuickTipp", "Tex_rgb", "Colour", "x|x0", "y|y0", "w|x1", "h|y1", "nPics"});
  With(r, "TexSize", Keys({"w|x", "h|y"}));
  With(r, "PicSize", Keys({"w|x", "h|y"}));
  return r;
}

Rule TrackDescriptionRule() {
  Rule r = PictureRule();
  for (const char* k : {"ShowNumber", "ShowDigits", "Text", "TextColour"}) r.keys.emplace_back(k);
  With(r, "TrackBack", PictureRule());
  r.optional.emplace_back("Mute", Rule());
  r.optional.emplace_back("Solo", Rule());
  return r;
}

Rule ScrollBarRule() {
  // A scroll bar's place comes from elsewhere, so only its grip adds a rect, named Space.
  Rule r = PictureRule(false);
  for (const char* k : {"QuickTipp", "XMode", "PageJumpRel"}) r.keys.emplace_back(k);
  Rule grip = PictureRule(false);
  With(grip, "Space", RectRule());
  With(r, "Grip", std::move(grip));
  return r;
}

// keys=true gives a key list (entries named 00_, 01_ ...); otherwise a section list whose every
// subsection is checked against `each`.
Rule List(Rule each, bool keys = false) {
  Rule r;
  r.sectionList = !keys;
  r.keyList = keys;
  r.each = std::make_shared<Rule>(std::move(each));
  return r;
}

// archive=true, for ArchiveConstants files, keeps only the Main scene and leaves out the Mixer and
// TimeBar sections; everything else is shared.
Rule ConstantsRule(bool archive) {
  Rule root;
  // The same table drives RootValues, so the required root keys and their value checks cannot
  // drift apart.
  for (const CArrangerResources::RootKey& k : CArrangerResources::RootKeys())
    root.keys.emplace_back(k.name);
  // The palette is a key list: its keys must be named 00_, 01_ ... in file order, with no other
  // key required.
  With(root, CArrangerResources::kPaletteSection, List(Rule(), true));
  Rule scenes;
  for (const char* name : {"Main", "Mixer", "Hyper", "Bass", "Drum", "3DAnimator"}) {
    if (archive && std::string(name) != "Main") continue;
    With(scenes, name, SceneRule());
  }
  With(root, "Scenes", std::move(scenes));
  With(root, "Screen_BackgroundBoxes",
       List(Keys({"Colour0", "Colour1", "RandColourRange", "MoveToScroll", "BoxSizes",
                  "NumberOfBoxes", "Speed0", "Speed1", "AccPos", "AccNeg", "Rot0", "Rot1",
                  "RotSpeed", "ZFactor", "CameraAngle", "CameraAngle1", "Stoer", "View"})));
  if (!archive) {
    Rule mixer;
    With(mixer, "Back", PictureRule());
    With(mixer, "PicTop", PictureRule());
    With(mixer, "PicBottom", PictureRule());
    for (const char* c : {"VolumeField", "PanSpin", "EchoSpin", "ChorusSpin", "ReverbSpin"})
      With(mixer, c, ControlRule());
    With(mixer, "SoloButton", ButtonRule());
    With(mixer, "MuteButton", ButtonRule());
    With(root, "Mixer", std::move(mixer));
    Rule timeBar = PictureRule();
    for (const char* k :
         {"Colour1", "TextColour", "TextColourHighlighted", "TextColourPlayPos", "FadeOutTimeSecs"})
      timeBar.keys.emplace_back(k);
    With(timeBar, "NumberOffset", Keys({"x|w", "y|h"}));
    With(timeBar, "Font", FontRule());
    With(root, "TimeBar", std::move(timeBar));
  }
  Rule descr = PictureRule(false);
  descr.keys.emplace_back("ShowTrackNumbers");
  descr.keys.emplace_back("NumberOffset");
  With(descr, "BackPos", RectRule());
  for (const char* t : {"Audio", "Hyper", "Drum", "Bass", "AnimatorBack", "AnimatorObj"})
    With(descr, t, TrackDescriptionRule());
  With(descr, "Font", FontRule());
  With(root, "TrackDescr", std::move(descr));
  With(root, "Screen_FramesPerSecFont", FontRule());
  With(root, "Mix_Track_Clip_TextFont", FontRule());
  With(root, "Screen_ScrollX", ScrollBarRule());
  With(root, "Screen_ScrollY", ScrollBarRule());
  With(root, "Screen_StaticGrid", PictureRule(false));
  With(root, "Screen_StaticGlow", PictureRule(false));
  With(root, "QuickTipps",
       Keys({"AudioClip",     "BassClip",     "ChordClip",  "HyperClip", "DrumClip",
             "Skywall",       "Skybox",       "AniFluids",  "3DSClip",   "StarsClip",
             "AudioTrack",    "DrumTrack",    "ChordTrack", "BassTrack", "HyperTrack",
             "AnimBackTrack", "AnimObjTrack", "TimeBar",    "Mixer",     "TrackNumbers"}));
  With(root, "Mix_TrackOrders",
       List(Keys({"Audio", "Hyper", "Drum", "Bass", "AnimatorBack", "AnimatorObj"})));
  With(root, "Mix_Track_Clip_PartLeft", PictureRule());
  Rule mid = PictureRule();
  mid.keys.emplace_back("TexPatternPerUnit");
  With(root, "Mix_Track_Clip_PartMid", std::move(mid));
  With(root, "Mix_Track_Clip_PartRght", PictureRule());
  With(root, "Mix_Track_Clip_MarkFrame", PictureRule());
  return root;
}

// No root keys are required here, and Run skips RootValues for this file.
Rule TestFileRule() {
  Rule root;
  With(root, "Scenes", List(Keys({"x", "y", "w", "h"})));
  return root;
}

// ---- the checks -------------------------------------------------------------

class Linter {
 public:
  Linter(std::string path, std::string base) : m_path(std::move(path)), m_base(std::move(base)) {
    // A trailing '/' lets OnDisk append names directly; an empty base stays empty so names resolve
    // against the current folder.
    if (!m_base.empty() && m_base.back() != '/') m_base += '/';
  }

  std::vector<std::string> Run() {
    // Binary mode keeps every CR byte for LineEnds to see.
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
      Problem("cannot be read");
      return m_problems;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LineEnds(bytes);
    CTextConfig config;
    // The load sits between PushBasePath and PopBasePath; the pop comes before the result is
    // tested, so both outcomes leave them balanced.
    plivor::PushBasePath();
    const bool loaded = config.Load(m_path);
    plivor::PopBasePath();
    if (!loaded) {
      Problem("cannot be read");
      return m_problems;
    }
    const std::string name = std::filesystem::path(m_path).filename().string();
    // The test-file name wins; otherwise "ArchiveConstants" in the name selects the archive rule
    // and any other name the arranger rule.
    if (name.find("PlivorTest_Constants") != std::string::npos) {
      Check(config, TestFileRule(), "");
    } else {
      Check(config, ConstantsRule(name.find("ArchiveConstants") != std::string::npos), "");
      RootValues(config);
    }
    // Named files are checked for every kind of file, the test file included.
    NamedFiles(config, "");
    return m_problems;
  }

 private:
  void Problem(const std::string& text) { m_problems.push_back(m_path + ": " + text); }

  void LineEnds(const std::string& bytes) {
    int line = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const bool cr = bytes[i] == '\r';
      if (cr && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) {
        Problem("line " + std::to_string(line) + " ends in CR without LF");
      } else if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
        Problem("line " + std::to_string(line) + " ends without CR LF");
      }
      // The count advances on each LF and on each lone CR, so a CR LF pair advances it once.
      if (bytes[i] == '\n' || (cr && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
    }
    if (!bytes.empty() && bytes.back() != '\n')
      Problem("line " + std::to_string(line) + " has no line end (the reader drops it)");
  }

  // "x|x0" tests x, then x0, and succeeds at the first key found.
  static bool HasAny(CTextConfig& section, const std::string& alternatives) {
    size_t start = 0;
    while (start <= alternatives.size()) {
      size_t end = alternatives.find('|', start);
      if (end == std::string::npos) end = alternatives.size();
      if (section.HasKey(alternatives.substr(start, end - start))) return true;
      start = end + 1;
    }
    return false;
  }

  static std::string Where(const std::string& path) {
    return path.empty() ? "the root section" : "section " + path;
  }

  // Entry i must begin with its two-digit index and '_': for names 00_A, 02_B the second is
  // reported because position 1 expects 01_.
  void ListNames(const std::vector<std::string>& names, const std::string& path) {
    for (size_t i = 0; i < names.size(); ++i) {
      char prefix[32];
      std::snprintf(prefix, sizeof prefix, "%02zu_", i);
      if (names[i].compare(0, 3, prefix) != 0)
        Problem(Where(path) + ": list entry " + names[i] + " is not named " + prefix + "...");
    }
    if (names.empty()) Problem(Where(path) + ": the list is empty");
  }

  // Keys and sections the rule does not name are not reported; paths join with '/', as in
  // Scenes/Main.
  void Check(CTextConfig& section, const Rule& rule, const std::string& path) {
    const std::string prefix = path.empty() ? "" : path + "/";
    for (const std::string& key : rule.keys)
      if (!HasAny(section, key)) Problem(Where(path) + ": key " + key + " is missing");
    for (const auto& [name, sub] : rule.sections) {
      if (CTextConfig* s = section.FindSection(name))
        Check(*s, sub, prefix + name);
      else
        Problem(Where(path) + ": section " + name + " is missing");
    }
    for (const auto& [name, sub] : rule.optional)
      if (CTextConfig* s = section.FindSection(name)) Check(*s, sub, prefix + name);
    if (rule.keyList) {
      std::vector<std::string> names;
      // Names are taken in file order, which ListNames relies on.
      for (const char* k = section.FirstKey(); k; k = section.NextKey()) names.emplace_back(k);
      ListNames(names, path);
    }
    if (rule.sectionList) {
      // The names are gathered first: FirstSection and NextSection take no argument, so the walk
      // position lives in the section, and finishing the walk keeps FindSection and the recursive
      // checks from running in the middle of it.
      std::vector<std::string> names;
      for (CTextConfig* s = section.FirstSection(); s; s = section.NextSection())
        names.emplace_back(section.CurrentSectionName());
      ListNames(names, path);
      for (const std::string& name : names)
        if (rule.each) Check(*section.FindSection(name), *rule.each, prefix + name);
    }
  }

  // The values of the root keys read as their kind.
  void RootValues(CTextConfig& root) {
    using K = CArrangerResources::KeyKind;
    // Picture and font root keys resolve below this folder, whereas NamedFiles resolves names
    // below the module folder.
    const std::string folder = root.GetString("RessourcesFolder");
    for (const CArrangerResources::RootKey& k : CArrangerResources::RootKeys()) {
      const char* text = root.GetValueText(k.name);
      // An absent key was already reported by Check, so here it is skipped.
      if (!text) continue;
      const std::string v = text;
      bool ok = true;
      switch (k.kind) {
        case K::Float:
          ok = IsNumber(v);
          break;
        case K::Hex:
          // "0x1f" passes; "0x", "0X1F" and "1f" do not.
          ok = v.size() > 2 && v.compare(0, 2, "0x") == 0 &&
               v.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
          break;
        case K::Bool:
          ok = v == "true" || v == "false";
          break;
        case K::Vector4:
          ok = FloatCount(v) == 4;
          break;
        case K::Picture:
        case K::Font:
          // The continue skips the generic "does not read" message, so only the specific one
          // appears.
          if (!plivor::IsNameInsideBase(v)) {
            Problem("key " + std::string(k.name) + ": the name " + v + " leaves the folder");
            continue;
          }
          if (!Exists(folder + v))
            Problem("key " + std::string(k.name) + ": no file " + folder + v);
          continue;
        case K::ResourcePath:
          // An empty path is accepted; one that leaves the folder fails as an unreadable value.
          ok = v.empty() || plivor::IsNameInsideBase(v);
          if (ok && !IsFolder(v)) Problem("key " + std::string(k.name) + ": no folder " + v);
          break;
        case K::Text:
          break;
      }
      if (!ok) Problem("key " + std::string(k.name) + ": the value " + v + " does not read");
    }
  }

  // strtod must consume the whole string: "1.5" passes, while "1.5f" and "" fail; leading blanks
  // are skipped, so " 2" passes but "2 " does not.
  static bool IsNumber(const std::string& v) {
    if (v.empty()) return false;
    char* end = nullptr;
    std::strtod(v.c_str(), &end);
    return end && *end == '\0';
  }

  // "1,2,3,4" gives 4; an empty piece fails, so "1,,2" and "1,2,3,4," both give -1.
  static int FloatCount(const std::string& v) {
    int count = 0;
    size_t start = 0;
    while (start <= v.size()) {
      size_t end = v.find(',', start);
      if (end == std::string::npos) end = v.size();
      if (!IsNumber(v.substr(start, end - start))) return -1;
      ++count;
      start = end + 1;
    }
    return count;
  }

  // Every picture and font a section names, below the module folder.
  void NamedFiles(CTextConfig& section, const std::string& path) {
    for (const char* k = section.FirstKey(); k; k = section.NextKey()) {
      const std::string key = k;
      if (key != "Tex_rgb" && key != "Tex_rgba_raw" && key != "FontFile") continue;
      const std::string name = section.GetString(key);
      if (!plivor::IsNameInsideBase(name))
        Problem(Where(path) + ": " + key + " " + name + " leaves the folder");
      else if (!Exists(name))
        Problem(Where(path) + ": " + key + ": no file " + name);
    }
    // As in Check, the subsection names are collected before any FindSection call.
    std::vector<std::string> names;
    for (CTextConfig* s = section.FirstSection(); s; s = section.NextSection())
      names.emplace_back(section.CurrentSectionName());
    for (const std::string& name : names)
      NamedFiles(*section.FindSection(name), (path.empty() ? "" : path + "/") + name);
  }

  // "grafiki\a.png" becomes the base plus "grafiki/a.png".
  std::string OnDisk(std::string name) const {
    for (char& c : name)
      if (c == '\\') c = '/';
    return m_base + name;
  }
  bool Exists(const std::string& name) const {
    // The error_code overloads turn a filesystem error into false instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(OnDisk(name), error);
  }
  bool IsFolder(const std::string& name) const {
    std::error_code error;
    return std::filesystem::is_directory(OnDisk(name), error);
  }

  std::string m_path, m_base;
  std::vector<std::string> m_problems;
};

}  // namespace

// An empty result means every check passed.
std::vector<std::string> LintFile(const std::string& path, const std::string& moduleFolder) {
  return Linter(path, moduleFolder).Run();
}

}  // namespace korvan::arrangergen
