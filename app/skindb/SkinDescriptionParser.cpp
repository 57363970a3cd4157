// The skin description parsers: the application XML (application settings,
// scenes, scale mode) and the scene XML files (pictures and elements, in a
// fixed order of passes). Each file is loaded once per reading; the passes
// all run over that one document.
#include <map>
#include <memory>

#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "skindb/RQDataBaseMaster.h"
#include "skindb/SkinTiers.h"
#include "skindb/XmlDocument.h"

namespace korvan {
namespace {

using skindb::ElementFields;
using skindb::ElementRecord;
using skindb::NameValueRows;
using skindb::PictureFields;
using skindb::PictureRecord;
using skindb::SceneRecord;
using skindb::XmlAttribute;
using skindb::XmlDocument;
using skindb::XmlElement;

// A whole number as the description writes it: a fraction rounds half to
// even; a text that is no number or lies outside 32 bits gives nothing.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
  // Text that IsNumeric refuses is turned away before converting. A fraction then rounds half to
  // even, so "2.5" gives 2 and "3.5" gives 4.
  if (!IsNumeric(text)) return std::nullopt;
  const double v = RoundHalfEven(Val(text));
  // The negated test also turns away a NaN, for which both comparisons are false; "3000000000"
  // falls outside and gives nothing.
  if (!(v >= INT32_MIN && v <= INT32_MAX)) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

// An attribute counts when it is present and not empty.
std::optional<std::string> Counting(const XmlElement& e, const char* name) {
  std::optional<std::string> v = e.Attribute(name);
  if (!v || v->empty()) return std::nullopt;
  return v;
}

// The field keeps its earlier value when the attribute is absent or empty, so whatever a record
// already held (for a picture, the copied default) survives.
void ReadText(const XmlElement& e, const char* name, std::string& field) {
  if (auto v = Counting(e, name)) field = std::move(*v);
}

// A text that does not end with a separator gets one in front.
std::string FrontBackslash(std::string s) {
  // An empty text becomes a lone backslash and "texts" becomes "\texts"; a text ending in a
  // separator is returned as it is.
  if (s.empty() || !IsSeparator(s.back())) s.insert(0, "\\");
  return s;
}

// Name-value rows from the attributes of one element: the table ends with as
// many rows as the element has attributes, keeping what earlier rows held
// where an attribute's name or value is empty.
void FillRows(NameValueRows& rows, const XmlElement& e) {
  // Each attribute resizes the table to its running count, so the first one cuts off any rows
  // beyond it. An element without attributes leaves the table untouched. Called once per SPECIAL
  // element, a later element writes over an earlier one's rows position by position.
  std::size_t k = 0;
  for (XmlAttribute& a : e.Attributes()) {
    rows.resize(++k);
    if (!a.name.empty()) rows[k - 1].name = std::move(a.name);
    if (!a.value.empty()) rows[k - 1].value = std::move(a.value);
  }
}

// The attribute values of one element as a list of names, by the same rule.
void FillList(skindb::NameList& list, const XmlElement& e) {
  // Unlike FillRows, every slot takes the attribute value even when it is empty, and attribute
  // names are ignored. An element with no attributes leaves the list as it was.
  std::size_t k = 0;
  for (XmlAttribute& a : e.Attributes()) {
    list.resize(++k);
    list[k - 1] = std::move(a.value);
  }
}

// Appends and never clears, so ParseElementNodes empties a record's rows before each node is read.
void AppendRows(NameValueRows& rows, const XmlElement& e) {
  for (XmlAttribute& a : e.Attributes()) rows.push_back({std::move(a.name), std::move(a.value)});
}

// Binds an attribute name to the string member it fills, so one table drives ReadTexts for a whole
// group of fields.
template <class Fields>
struct TextAttr {
  const char* name;
  std::string Fields::*field;
};
// Like TextAttr for whole numbers. Scaled marks a coordinate or size that ReadNumbers passes
// through CalcCoordinate after reading.
template <class Fields>
struct NumberAttr {
  const char* name;
  std::int32_t Fields::*field;
  bool scaled;
};

// The order in which each scene file is read: for each group, first its
// default pass, then the pass over its pictures or elements.
struct Pass {
  const char* tagPath;
  // Chooses ParseElementNodes when true and ParseBitmapNodes when false.
  bool elements;
};
// Defaults must come before their group because ParseBitmapNodes copies the first default picture
// into every picture it writes. All sixteen passes run over each scene file in this order.
constexpr Pass kScenePasses[] = {
    {"DEFAULT/BITMAP", false},        {"BITMAP", false},
    {"DEFAULT/CURSOR", false},        {"CURSOR", false},
    {"DEFAULT/CLICKMASK", false},     {"CLICKMASK", false},
    {"DEFAULT/BUTTON", true},         {"BUTTON", true},
    {"DEFAULT/MULTIBITMAP", true},    {"MULTIBITMAP", true},
    {"DEFAULT/SURFACEELEMENT", true}, {"SURFACEELEMENT", true},
    {"DEFAULT/SCROLLER", true},       {"SCROLLER", true},
    {"DEFAULT/SPECIAL", true},        {"SPECIAL", true},
};

// Picture child nodes.
const TextAttr<PictureFields> kTextTexts[] = {{"FONT", &PictureFields::Font},
                                              {"COLOR", &PictureFields::Color},
                                              {"ALIGNMENT", &PictureFields::Alignment},
                                              {"STYLE", &PictureFields::style},
                                              {"ORIENTATION", &PictureFields::orientation},
                                              {"TEXT", &PictureFields::text}};
// SIZE is scaled to the tier like the source positions below.
const NumberAttr<PictureFields> kTextNumbers[] = {{"SIZE", &PictureFields::Size, true}};
const NumberAttr<PictureFields> kSourcePositionNumbers[] = {
    {"LEFT", &PictureFields::left, true},
    {"TOP", &PictureFields::top, true},
    {"WIDTH", &PictureFields::width, true},
    {"HEIGHT", &PictureFields::height, true}};

// Element node attributes and child nodes.
const TextAttr<ElementFields> kElementTexts[] = {{"SUBTYP", &ElementFields::Buttonsubtyp},
                                                 {"QUICKTIP", &ElementFields::QuickTip},
                                                 {"CURSOR", &ElementFields::Cursor},
                                                 {"STATE", &ElementFields::state},
                                                 {"RADIOGROUP", &ElementFields::RadioGroup},
                                                 {"PERSISTENT", &ElementFields::Persistent},
                                                 {"ORDER", &ElementFields::Order}};
const TextAttr<ElementFields> kResizeTexts[] = {
    {"ALIGNMENT", &ElementFields::ResizeAlignment},
    {"DIRECTION", &ElementFields::ResizeDirection},
    {"MODE", &ElementFields::ResizeMode},
    {"Pattern_P", &ElementFields::ResizePattern_P},
    {"Pattern_A", &ElementFields::ResizePattern_A},
    {"Pattern_PR", &ElementFields::ResizePattern_PR},
    {"Pattern_AR", &ElementFields::ResizePattern_AR},
    {"Pattern_SCROLLHEAD", &ElementFields::ResizePattern_SCROLLHEAD},
    {"Pattern_SCROLLBG", &ElementFields::ResizePattern_SCROLLBG}};
const TextAttr<ElementFields> kSourceTexts[] = {
    {"CLICKMASK", &ElementFields::ClickMaskPath},
    {"ACTIVE", &ElementFields::Active},
    {"PASSIVE", &ElementFields::Passive},
    {"INVISIBLE", &ElementFields::Invisible},
    {"PASSIVEROLLOVER", &ElementFields::PassiveRollover},
    {"ACTIVEROLLOVER", &ElementFields::ActiveRollover},
    {"SCROLLERCORNERLT", &ElementFields::ScrollerCornerLT},
    {"SCROLLERCORNERRB", &ElementFields::ScrollerCornerRB},
    {"SCROLLERBACKGROUND", &ElementFields::ScrollerBackground},
    {"SCROLLERHEAD", &ElementFields::ScrollerHead},
    {"SCROLLERHEADLT", &ElementFields::ScrollerHeadLT},
    {"SCROLLERHEADRB", &ElementFields::ScrollerHeadRB}};
const NumberAttr<ElementFields> kPositionNumbers[] = {{"LEFT", &ElementFields::left, true},
                                                      {"TOP", &ElementFields::top, true},
                                                      {"WIDTH", &ElementFields::width, true},
                                                      {"HEIGHT", &ElementFields::height, true}};
const TextAttr<ElementFields> kFunctionTexts[] = {{"FUNCTIONNAME", &ElementFields::FunctionName},
                                                  {"FUNCTIONVALUE", &ElementFields::FunctionValue}};
const TextAttr<ElementFields> kValuesTexts[] = {{"UPPERCURVE", &ElementFields::UpperCurve},
                                                {"LOWERCURVE", &ElementFields::LowerCurve},
                                                {"DIRECTION", &ElementFields::Direction},
                                                {"BEHAVE", &ElementFields::Behave},
                                                {"ORIENTATION", &ElementFields::orientation}};
// Counts, phases and range values stay as written; only the pointer and scroller-head sizes and
// positions are scaled.
const NumberAttr<ElementFields> kValuesNumbers[] = {
    {"DEFAULTPHASE", &ElementFields::Defaultphase, false},
    {"STARTWERT", &ElementFields::StartWert, false},
    {"PHASES", &ElementFields::Phases, false},
    {"MIN", &ElementFields::min, false},
    {"MAX", &ElementFields::max, false},
    {"MED", &ElementFields::Med, false},
    {"POINTERMIN", &ElementFields::Pointermin, true},
    {"POINTERMAX", &ElementFields::Pointermax, true},
    {"POINTERMED", &ElementFields::PointerMed, true},
    {"POINTERWIDTH", &ElementFields::PoinerWidth, true},
    {"POINTERHEIGHT", &ElementFields::Pointerheight, true},
    {"SCROLLHEADMINSIZE", &ElementFields::ScrollerHeadMinSize, true}};

// QuicktipWait takes this when an element has no QUICKTIPWAIT attribute or an empty one; a present
// but non-numeric value keeps the field instead.
constexpr std::int32_t kDefaultQuicktipWait = 600;

}  // namespace

// --- application XML --------------------------------------------------------

void RQDataBaseMaster::ApplyScaleMode() {
  // Only the first SCALEMODE row with a value is used: rows with an empty value are passed over,
  // but the method returns after the first valued row even when its value is no number. Mode 5
  // also replaces ScaleFactor with the tier's percentage, for example 80 for TierWidth 1024, or
  // kAuthoredPercent when no tier has that width. Any other mode leaves ScaleFactor as it was.
  for (const skindb::NameValue& row : m_application.specials) {
    if (!EqualsText(row.name, "SCALEMODE") || row.value.empty()) continue;
    if (const std::optional<std::int32_t> mode = WholeNumber(row.value)) {
      m_tier.ScaleMode = *mode;
      if (*mode == 5) {
        const skindb::SkinTier* t = skindb::TierByWidth(m_tier.TierWidth);
        m_tier.ScaleFactor = t != nullptr ? t->scalePercent : skindb::kAuthoredPercent;
      }
    }
    return;
  }
}

// An empty path loads nothing, and a file that fails to load leaves an empty document. Either way
// the steps below still run: they normalise the path fields, clear the application specials, add
// no scene and return 0.
std::int32_t RQDataBaseMaster::ParseApplicationXML(const std::string& path) {
  XmlDocument doc;
  if (!path.empty()) {
    ++m_xmlLoads;
    if (!doc.Load(path)) ReportMalformed(path, doc);
  }

  skindb::ApplicationRecord& app = m_application;
  // Only the first APPLICATION element is read; attributes absent from it keep the record's
  // earlier values.
  const std::vector<XmlElement> apps = doc.ElementsByTagName("APPLICATION");
  if (!apps.empty()) {
    const XmlElement& a = apps.front();
    if (auto v = a.Attribute("TITLE")) app.name = *v;
    if (auto v = a.Attribute("TEXTPATH")) app.TextPath = *v;
    // The application folder is cut off by length alone: with a folder of 10 characters and a path
    // of 25, Mypath is the path's last 15 characters. A path shorter than the folder gives an
    // empty text.
    app.Mypath = path.size() >= m_applicationFolder.size() ? path.substr(m_applicationFolder.size())
                                                           : std::string();
    if (auto v = a.Attribute("QUICKTIPBACKCOLOR")) app.QuicktipBackColor = ToolBox.RGBHexen(*v);
    if (auto v = a.Attribute("QUICKTIPFORECOLOR")) app.QuicktipForeColor = ToolBox.RGBHexen(*v);
    if (auto v = a.Attribute("QUICKTIPFONT")) app.quicktipFont = *v;
    // A value that is no whole number leaves the field unchanged.
    if (auto v = a.Attribute("QUICKTIPFONTSIZE"); v && WholeNumber(*v))
      app.quicktipfontsize = *WholeNumber(*v);
    if (auto v = a.Attribute("BPM"); v && WholeNumber(*v)) app.BPM = *WholeNumber(*v);
    if (auto v = a.Attribute("RAWPATH")) app.RawPath = *v;
    if (auto v = a.Attribute("HELPPATH")) app.Helppath = *v;
    if (auto v = a.Attribute("INIPATH")) app.PersistancePath = *v;
  }
  // These run even without an APPLICATION element, so an empty path field becomes a single
  // backslash.
  app.TextPath = FrontBackslash(app.TextPath);
  app.RawPath = FrontBackslash(app.RawPath);
  app.PersistancePath = FrontBackslash(app.PersistancePath);
  // Helppath loses one leading backslash, but a help path that is only a backslash stays as it is.
  if (app.Helppath.size() > 1 && app.Helppath[0] == '\\') app.Helppath.erase(0, 1);

  // Only SPECIAL elements directly under APPLICATION count, although the search sees every SPECIAL
  // in the file, including those inside scenes.
  app.specials.clear();
  for (const XmlElement& special : doc.ElementsByTagName("SPECIAL")) {
    if (EqualsText(special.Parent().BaseName(), "APPLICATION")) FillRows(app.specials, special);
  }
  // Must follow the filling of specials, since the scale mode is read from them.
  ApplyScaleMode();

  // n numbers the scenes across every SCENES group from 1 and is stored as the scene's index.
  // ParseElementNodes later uses that number as a position in m_scenes, which matches only when
  // m_scenes held exactly one record before this call.
  std::int32_t n = 0;
  for (const XmlElement& group : doc.ElementsByTagName("SCENES")) {
    for (const XmlElement& child : group.ChildElements()) {
      ++n;
      SceneRecord& s = m_scenes.emplace_back();
      s.name = std::string(child.BaseName());
      m_sceneIndex.Add(n, s.name);
      // A missing PATH or INIFILE still gives a single backslash.
      s.XMLpath = "\\" + child.Attribute("PATH").value_or("");
      s.iniFile = "\\" + child.Attribute("INIFILE").value_or("");
      // The search covers all descendants of the scene node, and each SPECIAL found overlays the
      // rows of the one before, as FillRows describes.
      for (const XmlElement& e : child.ElementsByTagName("SPECIAL")) FillRows(s.specials, e);
      // ParseElementNodes later extends these lists, appending names by each element's Order.
      for (const XmlElement& e : child.ElementsByTagName("FIRSTELEMENTS"))
        FillList(s.firstElements, e);
      for (const XmlElement& e : child.ElementsByTagName("SECONDELEMENTS"))
        FillList(s.secondElements, e);
      for (const XmlElement& e : child.ElementsByTagName("LASTELEMENTS"))
        FillList(s.lastElements, e);
      // With several WINDOW elements, each one scales all four coordinates again, including those
      // it does not give.
      for (const XmlElement& w : child.ElementsByTagName("WINDOW")) {
        // Each value is read, then scaled; a missing one keeps (and scales)
        // what the field holds.
        const auto coordinate = [&](const char* name, std::int32_t& field) {
          if (auto v = w.Attribute(name); v && WholeNumber(*v)) field = *WholeNumber(*v);
          field = CalcCoordinate(field, 0);
        };
        coordinate("LEFT", s.windowLeft);
        coordinate("HEIGHT", s.windowHeight);
        if (auto v = w.Attribute("WINDOWNAME")) s.windowName = *v;
        coordinate("TOP", s.windowTop);
        coordinate("WIDTH", s.windowWidth);
        // Unlike FrontBackslash, an empty mask stays empty instead of becoming a backslash.
        if (auto v = w.Attribute("MASK")) {
          s.windowMask = *v;
          if (!s.windowMask.empty() && !IsSeparator(s.windowMask.back()))
            s.windowMask.insert(0, "\\");
        }
      }
      s.state = 0;
    }
  }
  // The count of scenes this call appended.
  return n;
}

// --- scene XML ----------------------------------------------------------------

void RQDataBaseMaster::ParseSceneXML() {
  // Each table restarts with an unused slot 0, since records are numbered from 1. The counters
  // restart so that numbering runs across all scenes of this reading.
  m_pictures.assign(1, {});
  m_elements.assign(1, {});
  m_defaultPictures.assign(1, {});
  m_defaultElements.assign(1, {});
  m_pictureCount = 0;
  m_elementCount = 0;
  // A scene file named by several scenes is still loaded once.
  std::map<std::string, std::unique_ptr<XmlDocument>> documents;
  // Scene 0 is never read. A missing file is logged and sets m_rawWriteBlocked, and the scene is
  // skipped without writing any record.
  for (std::size_t i = 1; i < m_scenes.size(); ++i) {
    const std::string path = ScenePath(m_scenes[i]);
    const std::string sceneName = m_scenes[i].name;
    if (!FileExists(path)) {
      Spy("XML-DataBase missing or RAW-FileTimes inconsistent: " + path);
      m_rawWriteBlocked = true;
      continue;
    }
    // The map owns each document for this call only. A file that failed to load stays in the map
    // as an empty document, so later scenes naming it find no nodes rather than loading it again.
    std::unique_ptr<XmlDocument>& doc = documents[path];
    if (!doc) {
      doc = std::make_unique<XmlDocument>();
      ++m_xmlLoads;
      if (!doc->Load(path)) ReportMalformed(path, *doc);
    }
    for (const Pass& pass : kScenePasses) {
      if (pass.elements) {
        ParseElementNodes(*doc, sceneName, pass.tagPath);
      } else {
        ParseBitmapNodes(*doc, sceneName, pass.tagPath);
      }
    }
  }
}

// Puts the tier's graphics word after the last slash or backslash: with a word "G\" the path
// "a\b.bmp" becomes "a\G\b.bmp". A path without a separator gets the word in front.
std::string RQDataBaseMaster::InsertGrafikstring(const std::string& path) const {
  const std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos) return m_tier.Grafikstring + path;
  return path.substr(0, cut + 1) + m_tier.Grafikstring + path.substr(cut + 1);
}

namespace {

template <class Fields>
void ReadTexts(const XmlElement& e, Fields& rec, const auto& table) {
  for (const TextAttr<Fields>& a : table) ReadText(e, a.name, rec.*(a.field));
}

// A number that counts is converted (a text that is no number leaves the
// field) and, when scaled, the field is then converted to the tier.
template <class Fields>
void ReadNumbers(const XmlElement& e, Fields& rec, const auto& table, const RQDataBaseMaster& db) {
  for (const NumberAttr<Fields>& a : table) {
    const std::optional<std::string> v = Counting(e, a.name);
    if (!v) continue;
    std::int32_t& field = rec.*(a.field);
    if (const std::optional<std::int32_t> n = WholeNumber(*v)) field = *n;
    if (a.scaled) field = db.CalcCoordinate(field, 0);
  }
}

// A pass over the defaults writes its records from 1 again; any other pass
// goes on counting over all scenes.
bool IsDefaultPass(const char* tagPath) { return InStrText(tagPath, "default") > 0; }

// Grows the table so that slot count exists and never shrinks it. The returned reference stays
// valid only until the table next grows.
template <class Record>
Record& Slot(std::vector<Record>& table, std::int32_t count) {
  if (static_cast<std::size_t>(count) >= table.size())
    table.resize(static_cast<std::size_t>(count) + 1);
  return table[static_cast<std::size_t>(count)];
}

}  // namespace

void RQDataBaseMaster::ParseBitmapNodes(const XmlDocument& doc, const std::string& sceneName,
                                        const char* tagPath) {
  // A default pass writes into the default tables with a counter local to this call, so each
  // default pass starts again at slot 1. Other passes share m_pictureCount, which numbers the
  // bitmaps, cursors and click masks of all scenes in one sequence.
  const bool defaultPass = IsDefaultPass(tagPath);
  std::vector<PictureRecord>& table = defaultPass ? m_defaultPictures : m_pictures;
  KeyedList<std::int32_t>& index = defaultPass ? m_defaultIndex : m_pictureIndex;
  std::int32_t defaultCount = 0;
  std::int32_t& count = defaultPass ? defaultCount : m_pictureCount;

  for (const XmlElement& group : doc.ElementsByTagName(tagPath)) {
    for (const XmlElement& node : group.ChildElements()) {
      const std::string name(node.BaseName());
      const bool defaultNode = EqualsText(name, "DEFAULT");
      // A child named DEFAULT is skipped outside a default pass; inside one it gets a slot but no
      // index entry.
      if (defaultNode && !defaultPass) continue;
      ++count;
      PictureRecord& rec = Slot(table, count);
      // Every picture starts from the first default record, which a default
      // pass may itself be rewriting.
      if (m_defaultPictures.size() > 1 && &rec != &m_defaultPictures[1]) rec = m_defaultPictures[1];
      if (!defaultNode) index.Add(count, name);
      // Name, scene and loaded are set after the copy, so the default's values never stay in them.
      rec.name = name;
      rec.scene = sceneName;
      rec.loaded = 0;
      ReadText(node, "SUBTYP", rec.SubTyp);
      for (const XmlElement& child : node.ChildElements()) {
        // Child names are compared with EqualsText, and children of any other name are ignored.
        if (EqualsText(child.BaseName(), "SOURCEPOSITION")) {
          ReadNumbers(child, static_cast<PictureFields&>(rec), kSourcePositionNumbers, *this);
          // Only a non-empty PATH is taken, and it receives the tier's graphics word.
          if (auto v = Counting(child, "PATH")) rec.Path = InsertGrafikstring(*v);
        } else if (EqualsText(child.BaseName(), "TEXT")) {
          ReadNumbers(child, static_cast<PictureFields&>(rec), kTextNumbers, *this);
          ReadTexts(child, static_cast<PictureFields&>(rec), kTextTexts);
        }
      }
    }
  }
  // Cuts the table to the last slot written. After a default pass the default table holds only
  // this pass's records, so a default pass that finds no node leaves only slot 0 and the following
  // pass copies no default.
  table.resize(static_cast<std::size_t>(count) + 1);
}

// Fields the node does not give keep what the slot held. In a default pass that is the previous
// default pass's record at the same number, since the default table is only cut down, not cleared.
void RQDataBaseMaster::ReadElementNode(const XmlElement& node, ElementRecord& rec) const {
  ElementFields& f = rec;
  ReadTexts(node, f, kElementTexts);
  // An absent or empty QUICKTIPWAIT gives the default wait; a non-numeric one leaves the field as
  // it was.
  if (const std::optional<std::string> wait = Counting(node, "QUICKTIPWAIT")) {
    if (const std::optional<std::int32_t> n = WholeNumber(*wait)) f.QuicktipWait = *n;
  } else {
    f.QuicktipWait = kDefaultQuicktipWait;
  }
  // Checked after reading, so these fill in only when both the node and the slot's earlier value
  // are empty.
  if (f.state.empty()) f.state = "passive";
  if (f.Order.empty()) f.Order = "last";

  // Shortcut and special rows pile up over repeated children, while the other groups overwrite
  // their fields one by one.
  for (const XmlElement& child : node.ChildElements()) {
    const std::string_view n = child.BaseName();
    if (EqualsText(n, "SHORTCUT")) {
      AppendRows(rec.shortcuts, child);
    } else if (EqualsText(n, "RESIZE")) {
      ReadTexts(child, f, kResizeTexts);
    } else if (EqualsText(n, "SOURCE")) {
      ReadTexts(child, f, kSourceTexts);
    } else if (EqualsText(n, "POSITION")) {
      ReadNumbers(child, f, kPositionNumbers, *this);
    } else if (EqualsText(n, "FUNCTION")) {
      ReadTexts(child, f, kFunctionTexts);
    } else if (EqualsText(n, "VALUES")) {
      ReadTexts(child, f, kValuesTexts);
      ReadNumbers(child, f, kValuesNumbers, *this);
    } else if (EqualsText(n, "SPECIAL")) {
      AppendRows(rec.specials, child);
    }
  }
}

void RQDataBaseMaster::ParseElementNodes(const XmlDocument& doc, const std::string& sceneName,
                                         const char* tagPath) {
  const bool defaultPass = IsDefaultPass(tagPath);
  std::vector<ElementRecord>& table = defaultPass ? m_defaultElements : m_elements;
  // m_defaultIndex is the same list the picture default passes fill, so default pictures and
  // default elements share one name index.
  KeyedList<std::int32_t>& index = defaultPass ? m_defaultIndex : m_elementIndex;
  std::int32_t defaultCount = 0;
  std::int32_t& count = defaultPass ? defaultCount : m_elementCount;
  // Looked up once per pass; when the scene has no index entry, no order list is extended.
  std::int32_t* const sceneNumber = m_sceneIndex.Find(sceneName);

  for (const XmlElement& group : doc.ElementsByTagName(tagPath)) {
    for (const XmlElement& node : group.ChildElements()) {
      const std::string name(node.BaseName());
      const bool defaultNode = EqualsText(name, "DEFAULT");
      if (defaultNode && !defaultPass) continue;
      ++count;
      ElementRecord& rec = Slot(table, count);
      // These lists grow by appending, so they are emptied here before the node is read.
      rec.shortcuts.clear();
      rec.specials.clear();
      rec.scene = sceneName;
      if (!defaultNode) index.Add(count, name);
      rec.buttonname = name;
      ReadElementNode(node, rec);
      if (sceneNumber != nullptr) {
        SceneRecord& s = m_scenes[static_cast<std::size_t>(*sceneNumber)];
        // Order defaults to last, so an element without ORDER joins lastElements, and a value
        // other than first, second or last joins no list. Names are appended without checking for
        // ones the application XML already listed, and default-pass records are appended too.
        if (EqualsText(rec.Order, "first")) {
          s.firstElements.push_back(name);
        } else if (EqualsText(rec.Order, "second")) {
          s.secondElements.push_back(name);
        } else if (EqualsText(rec.Order, "last")) {
          s.lastElements.push_back(name);
        }
      }
    }
  }
  // The same cut as in ParseBitmapNodes.
  table.resize(static_cast<std::size_t>(count) + 1);
}

}  // namespace korvan
