// The skin database's loading flow: the ini file, the screen tier, the choice
// between the XML description and the caches, the caches themselves and the
// record accessors. The description parsers are in SkinDescriptionParser.cpp.
#include "skindb/RQDataBaseMaster.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/persistence/RQTextMaster.h"
#include "foundation/toolbox/Reporter.h"
#include "skindb/SkinTiers.h"
#include "skindb/XmlDocument.h"

namespace korvan {
namespace {

using skindb::kSkinTiers;
using skindb::SkinTier;

// The ini file's values as the text-item reader gives them: a value ends at a
// comma or at the end of its line, blanks before it are skipped, and a value
// in double quotes may hold commas and loses its quotes.
std::vector<std::string> ReadTextItems(std::string_view text, std::size_t count) {
  // Reads at most count values, each ended by a comma or a line end. For example `Skin, "pics,a"
  // ,x` on one line and `Base` on the next give "Skin", "pics,a", "x" and "Base". Two commas in a
  // row, or an empty line, give an empty value.
  std::vector<std::string> items;
  std::size_t pos = 0;
  const auto atLineEnd = [&] {
    return pos < text.size() && (text[pos] == '\r' || text[pos] == '\n');
  };
  // Called after every value: it skips blanks, then takes one comma or one line end, so the next
  // value starts on the following field or line.
  const auto skipDelimiter = [&] {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos < text.size() && text[pos] == ',') {
      ++pos;
    } else if (atLineEnd()) {
      // A CR LF pair counts as one line end. Without this step, the LF would read as an empty
      // value.
      if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
      ++pos;
    }
  };
  // If the text runs out first, fewer than count values come back, and the caller fills the gaps.
  while (items.size() < count && pos < text.size()) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    std::string value;
    if (pos < text.size() && text[pos] == '"') {
      // With no closing quote, the value runs to the end of the text.
      const std::size_t close = text.find('"', pos + 1);
      const std::size_t end = close == std::string_view::npos ? text.size() : close;
      value = std::string(text.substr(pos + 1, end - pos - 1));
      pos = std::min(text.size(), end + 1);
      while (pos < text.size() && text[pos] != ',' && !atLineEnd()) ++pos;
    } else {
      const std::size_t start = pos;
      while (pos < text.size() && text[pos] != ',' && !atLineEnd()) ++pos;
      value = std::string(text.substr(start, pos - start));
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    }
    skipDelimiter();
    items.push_back(std::move(value));
  }
  return items;
}

std::int64_t NowUnixSeconds() {
  // Whole seconds of the system clock since the Unix epoch, as SyncFileTimes needs them.
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The bytes of a cache file; nothing when it is missing or larger than the limit.
std::optional<std::string> ReadCacheBytes(const std::string& fullPath, std::uintmax_t limit) {
  if (fullPath.empty()) return std::nullopt;
  std::error_code ec;
  // The size is read through ResolveCase. A missing file reports an error code rather than
  // throwing, and gives nothing.
  const std::uintmax_t size = std::filesystem::file_size(ResolveCase(fullPath), ec);
  if (ec || size > limit) return std::nullopt;
  return ReadFileBytes(fullPath);
}

}  // namespace

// Version is the program's cache version, which every cache read and write checks against.
// ResetDescription leaves each table holding only its empty record 0.
RQDataBaseMaster::RQDataBaseMaster() : Version(skindb::ProgramCacheVersion()) {
  ResetDescription();
}

RQDataBaseMaster::~RQDataBaseMaster() = default;

void RQDataBaseMaster::SetScreenSize(std::int32_t width, std::int32_t height) {
  // ChooseResolution treats a zero or negative size as no known screen.
  m_screenWidth = width;
  m_screenHeight = height;
}

void RQDataBaseMaster::Spy(const std::string& message) const {
  // Shows the message only when an interface object exists and its SPY flag is set. Otherwise it
  // is silent.
  if (InterfaceObject != nullptr && InterfaceObject->SPY)
    CurrentReporter().ShowMessage("Skin database", message);
}

void RQDataBaseMaster::ReportMalformed(const std::string& path, const skindb::XmlDocument& doc) {
  // Stops ReadDataBase from writing caches after this read, and reports the error whether or not
  // Spy is enabled.
  m_rawWriteBlocked = true;
  CurrentReporter().ShowMessage("Skin database",
                                "The skin file " + path + " cannot be read: " + doc.Error());
}

bool RQDataBaseMaster::FileExists(const std::string& fullPath) const {
  // An empty path counts as missing without asking ToolBox.
  return !fullPath.empty() && ToolBox.CheckFile(fullPath);
}

std::string RQDataBaseMaster::SkinFilePath(const std::string& relative) const {
  // Before ReadDataBase sets the folder, every derived path is empty, so FileExists finds nothing.
  if (m_applicationFolder.empty()) return {};
  return PathInside(m_applicationFolder, relative);
}

// These paths follow m_tier, so they are only complete after ChooseResolution has rewritten
// XmlFile and RawFile.
std::string RQDataBaseMaster::ApplicationXmlPath() const { return SkinFilePath(m_tier.XmlFile); }
std::string RQDataBaseMaster::ApplicationCachePath() const { return SkinFilePath(m_tier.RawFile); }
std::string RQDataBaseMaster::ElementCachePath() const {
  return SkinFilePath(m_application.RawPath);
}
std::string RQDataBaseMaster::ScenePath(const skindb::SceneRecord& scene) const {
  return SkinFilePath(scene.XMLpath);
}

// --- reading ----------------------------------------------------------------

std::string RQDataBaseMaster::ReadDataBase(const std::string& applikationsPath,
                                           const std::string& appIniPath, bool noResize,
                                           std::int32_t forceResolution, bool& UseOnlyRaw) {
  m_tier = TierRecord{};
  // The remembered factor is zeroed first, so ResetDescription sets ScaleFactor to 0 until a tier
  // is chosen.
  m_tierScaleFactor = 0;
  m_rawWriteBlocked = false;
  m_parsed = false;
  ResetDescription();

  // The folder always ends in a separator afterwards; an empty one becomes "/".
  m_applicationFolder = applikationsPath.empty() ? ToolBox.FindAppPath() : applikationsPath;
  if (m_applicationFolder.empty() || !IsSeparator(m_applicationFolder.back()))
    m_applicationFolder += '/';
  // ReadAppIni must run before ChooseResolution, which builds its probe and file names from the
  // ini's picture path, XML folder and base name.
  ReadAppIni(appIniPath);
  ChooseResolution(noResize, forceResolution);
  if (!LoadOrParseDataBase(UseOnlyRaw)) return "dbError";
  // Blocking is also set after a successful element cache read, so caches just read are not
  // written back.
  if (m_rawWriteBlocked) {
    Spy("could not write RawFiles");
  } else if (m_writeCaches) {
    WriteRawFiles();
  }
  return m_tier.DatabaseName;
}

std::string RQDataBaseMaster::ReadAppIni(const std::string& iniFileName) {
  const std::string path = ToolBox.AddPaths(m_applicationFolder, iniFileName);
  if (!ToolBox.CheckFile(path)) return {};
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return {};
  // Four items in order: database name, picture path, XML folder and base name. The resize turns
  // missing items into empty strings.
  std::vector<std::string> v = ReadTextItems(Cp1252ToUtf8(*bytes), 4);
  v.resize(4);
  m_tier.DatabaseName = v[0];
  m_tier.PicPath = ToolBox.NormalizePath(v[1]);
  m_tier.XmlFile = ToolBox.NormalizePath(v[2]);
  m_tier.BaseName = v[3];
  return m_tier.DatabaseName;
}

std::int32_t RQDataBaseMaster::ChooseResolution(bool noResize, std::int32_t forceResolution) {
  const SkinTier* tier = nullptr;
  // A forced resolution is matched by tier width only, skipping the screen and probe checks.
  if (forceResolution != 0) {
    tier = skindb::TierByWidth(forceResolution);
  } else {
    // With no screen size known, every tier whose number is at most the tier count may be picked.
    int screenTier = static_cast<int>(kSkinTiers.size());
    if (m_screenWidth > 0 && m_screenHeight > 0) {
      // The screen is clamped to the last tier, so that tier always satisfies both tests. For
      // example, a width needing tier 3 and a height fitting tier 2 give a screen tier of 2.
      const std::int32_t w = std::min(m_screenWidth, kSkinTiers.back().width);
      const std::int32_t h = std::min(m_screenHeight, kSkinTiers.back().height);
      int widthTier = 0;
      int heightTier = 0;
      for (const SkinTier& t : kSkinTiers) {
        if (widthTier == 0 && t.width >= w) widthTier = t.number;
        if (heightTier == 0 && t.height >= h) heightTier = t.number;
      }
      screenTier = std::min(widthTier, heightTier);
    }
    int chosen = screenTier;
    // Among the tiers not above the screen tier, the last one in list order whose probe picture
    // exists wins. If none exists, the screen tier itself is used.
    for (const SkinTier& t : kSkinTiers) {
      const std::string probe =
          SkinFilePath(ToolBox.AddPaths(m_tier.PicPath, std::string(t.probePicture)));
      if (t.number <= screenTier && FileExists(probe)) chosen = t.number;
    }
    tier = skindb::TierByNumber(chosen);
  }
  // An unknown tier leaves m_tier as the ini set it and returns 0.
  if (tier == nullptr) return 0;
  // XmlFile still holds the ini's folder here and is overwritten below, so this must run only once
  // per ReadAppIni.
  const std::string folder = m_tier.XmlFile;
  m_tier.RawFile = folder + m_tier.BaseName + std::string(tier->rawSuffix);
  m_tier.XmlFile = folder + m_tier.BaseName + std::string(tier->xmlSuffix);
  m_tier.ScaleFactor = tier->scaleFactor;
  m_tier.TierWidth = tier->width;
  m_tier.Grafikstring = std::string(tier->grafikstring);
  // The chosen tier's files are kept, but scaling uses the authored tier. Its lookup is
  // dereferenced unchecked, so kAuthoredWidth must be a tier's width.
  if (noResize) {
    const SkinTier& authored = *skindb::TierByWidth(skindb::kAuthoredWidth);
    m_tier.ScaleFactor = authored.scaleFactor;
    m_tier.Grafikstring = std::string(authored.grafikstring);
  }
  // Kept so that ResetDescription restores this factor after clearing the description.
  m_tierScaleFactor = m_tier.ScaleFactor;
  return tier->number;
}

bool RQDataBaseMaster::CheckRawFileTimes(const std::string& descriptionFile,
                                         const std::string& cacheFile) {
  const bool description = FileExists(descriptionFile);
  const bool cache = FileExists(cacheFile);
  // When both files exist, the cache is current only when CompareFileTimes returns 0 for the pair,
  // which SyncFileTimes arranges by giving them one time.
  if (description && cache) return ToolBox.CompareFileTimes(descriptionFile, cacheFile) == 0;
  // A cache without its description is taken as current.
  if (cache) return true;
  if (description) return false;
  // With neither file present, no cache can be written for this read.
  Spy("DataBase is missing");
  m_rawWriteBlocked = true;
  return false;
}

// Either both caches are read, or the application XML and every scene XML are
// parsed together: a parse never starts from scene records that a cache
// filled, so the order lists cannot grow by the names of the last parse.
bool RQDataBaseMaster::LoadOrParseDataBase(bool& UseOnlyRaw) {
  const std::string appXml = ApplicationXmlPath();
  const std::string appRaw = ApplicationCachePath();
  // This overwrites the caller's flag: with no application XML, only the caches can be used.
  if (!FileExists(appXml)) UseOnlyRaw = true;

  // With UseOnlyRaw set, nothing is parsed, whatever the times say.
  bool parse = !CheckRawFileTimes(appXml, appRaw) && !UseOnlyRaw;
  if (!parse && !ReadApplicationRaw(appRaw)) {
    if (UseOnlyRaw) {
      Spy("Database Error");
      return false;
    }
    parse = true;
  }
  if (!parse) {
    const std::string elementCache = ElementCachePath();
    // Every scene that the application cache listed is checked against the element cache, and one
    // stale pair forces a parse. With no scenes, the loop does not run.
    for (std::size_t i = 1; i < m_scenes.size() && !parse; ++i) {
      const bool applicationFresh = CheckRawFileTimes(appRaw, elementCache);
      const bool sceneFresh = CheckRawFileTimes(ScenePath(m_scenes[i]), elementCache);
      parse = !(applicationFresh && sceneFresh) && !UseOnlyRaw;
    }
    if (!parse) {
      // A successful read blocks writing, so the caches just read are not rewritten.
      if (ReadElementRaw(elementCache)) {
        m_rawWriteBlocked = true;
        return true;
      }
      if (UseOnlyRaw) {
        Spy("Database Error");
        return false;
      }
      parse = true;
    }
  }
  ResetDescription();
  ParseApplicationXML(appXml);
  ParseSceneXML();
  m_parsed = true;
  return true;
}

void RQDataBaseMaster::ResetDescription() {
  // The scale mode falls back to 0, which is the factor mode of CalcCoordinate.
  m_application = {};
  ClearTables();
  m_tier.ScaleMode = 0;
  m_tier.ScaleFactor = m_tierScaleFactor;
}

void RQDataBaseMaster::ClearTables() {
  // Each table keeps one empty record at index 0, so real records start at 1 and the index loops
  // skip 0.
  m_scenes.assign(1, {});
  m_pictures.assign(1, {});
  m_elements.assign(1, {});
  m_defaultPictures.assign(1, {});
  m_defaultElements.assign(1, {});
  m_sceneIndex.Clear();
  m_pictureIndex.Clear();
  m_elementIndex.Clear();
  m_defaultIndex.Clear();
  m_pictureCount = 0;
  m_elementCount = 0;
}

std::int32_t RQDataBaseMaster::CalcCoordinate(std::int32_t koordinateValue,
                                              std::int32_t XResolution) const {
  std::int32_t factor = m_tier.ScaleFactor;
  std::int32_t percent = m_tier.ScaleFactor;
  // A given XResolution scales by that tier. A width that is not a tier falls back to the authored
  // factor and percent.
  if (XResolution != 0) {
    const SkinTier* t = skindb::TierByWidth(XResolution);
    factor = t != nullptr ? t->scaleFactor : skindb::kAuthoredFactor;
    percent = t != nullptr ? t->scalePercent : skindb::kAuthoredPercent;
  }
  if (m_tier.ScaleMode == 0) return skindb::ScaleByFactor(koordinateValue, factor);
  // Mode 5 scales by percent, so 250 at 80 percent gives 20000 / 100 = 200. Any mode other than 0
  // or 5 gives 0.
  if (m_tier.ScaleMode == 5) {
    const std::int64_t product = static_cast<std::int64_t>(koordinateValue) * percent;
    // The product is formed in 64 bits. A result outside the 32-bit range gives 0 instead.
    if (product > INT32_MAX || product < INT32_MIN) return 0;  // the step overflows
    return CLng(static_cast<double>(product) / 100.0);
  }
  return 0;
}

// --- caches -----------------------------------------------------------------

bool RQDataBaseMaster::ReadApplicationRaw(const std::string& fullPath) {
  // The application and scenes are replaced only when the file is within the size limit and
  // decodes against Version. Otherwise false leaves them as they were.
  const std::optional<std::string> bytes = ReadCacheBytes(fullPath, m_cacheLimit);
  if (!bytes) return false;
  std::optional<skindb::ApplicationCacheContent> c =
      skindb::DecodeApplicationCache(*bytes, Version);
  if (!c) return false;
  ApplicationRawVersion = c->version;
  m_application = std::move(c->application);
  m_scenes = std::move(c->scenes);
  m_sceneIndex.Clear();
  // The scene index is rebuilt from the cached names, starting at 1 past the empty record.
  for (std::size_t i = 1; i < m_scenes.size(); ++i)
    m_sceneIndex.Add(static_cast<std::int32_t>(i), m_scenes[i].name);
  // The caches keep the application's specials, so the scale mode is taken
  // from them as a parse takes it from the description.
  ApplyScaleMode();
  return true;
}

bool RQDataBaseMaster::ReadElementRaw(const std::string& fullPath) {
  // Elements and pictures come from the same file, so both are replaced together and both indexes
  // rebuilt.
  const std::optional<std::string> bytes = ReadCacheBytes(fullPath, m_cacheLimit);
  if (!bytes) return false;
  std::optional<skindb::ElementCacheContent> c = skindb::DecodeElementCache(*bytes, Version);
  if (!c) return false;
  ElementRawVersion = c->version;
  m_elements = std::move(c->elements);
  m_pictures = std::move(c->pictures);
  IndexButtons();
  IndexBitmaps();
  return true;
}

void RQDataBaseMaster::IndexBitmaps() {
  m_pictureIndex.Clear();
  // Record 0 is skipped, so names map only to real records.
  for (std::size_t i = 1; i < m_pictures.size(); ++i)
    m_pictureIndex.Add(static_cast<std::int32_t>(i), m_pictures[i].name);
}

void RQDataBaseMaster::IndexButtons() {
  m_elementIndex.Clear();
  for (std::size_t i = 1; i < m_elements.size(); ++i) {
    m_elementIndex.Add(static_cast<std::int32_t>(i), m_elements[i].buttonname);
  }
}

bool RQDataBaseMaster::WriteCache(const std::string& fullPath, const std::string& bytes) {
  // An empty path returns false and deletes nothing.
  if (fullPath.empty()) return false;
  // An oversized set or a failed write falls through to deleting the file.
  if (bytes.size() <= m_cacheLimit && WriteFileAtomic(fullPath, bytes)) return true;
  // An old cache must not survive a failed write: the time stamps that follow
  // would make it look current.
  ToolBox.WaitKill(fullPath);
  return false;
}

bool RQDataBaseMaster::WriteApplicationRaw(const std::string& fullPath) {
  return WriteCache(fullPath, skindb::EncodeApplicationCache(Version, m_application, m_scenes));
}

bool RQDataBaseMaster::WriteElementRaw(const std::string& fullPath) {
  return WriteCache(fullPath, skindb::EncodeElementCache(Version, m_elements, m_pictures));
}

void RQDataBaseMaster::WriteRawFiles() {
  const std::string app = skindb::EncodeApplicationCache(Version, m_application, m_scenes);
  const std::string elements = skindb::EncodeElementCache(Version, m_elements, m_pictures);
  // Both sets are encoded before either is written, so the size limit is checked for the pair as a
  // whole.
  if (app.size() > m_cacheLimit || elements.size() > m_cacheLimit) {
    // No start would read this set: it is not written, and an older set goes.
    for (const std::string& path : {ApplicationCachePath(), ElementCachePath()})
      if (!path.empty()) ToolBox.WaitKill(path);
    Spy("the RawFiles are larger than a cache may be; not written");
    return;
  }
  // The results are not checked, because a failed write has already deleted its file. The next
  // start then sees a missing cache and parses again.
  WriteCache(ApplicationCachePath(), app);
  WriteCache(ElementCachePath(), elements);
  // The set is stamped with a time two seconds back, so that a file changed
  // in the same second as this write still compares as changed.
  SyncFileTimes(NowUnixSeconds() - 2);
}

void RQDataBaseMaster::SyncFileTimes(std::int64_t unixSeconds) {
  const DateTime when = UnixSecondsToDateTime(unixSeconds);
  // The XML, both caches and every scene XML get one time, which the equal-time test in
  // CheckRawFileTimes looks for. Missing files are skipped.
  std::vector<std::string> files = {ApplicationXmlPath(), ApplicationCachePath(),
                                    ElementCachePath()};
  for (std::size_t i = 1; i < m_scenes.size(); ++i) files.push_back(ScenePath(m_scenes[i]));
  for (const std::string& f : files) {
    std::int32_t milliseconds = 0;
    if (FileExists(f)) ToolBox.SetFileTimeTo(f, when, milliseconds);
  }
}

// --- records ------------------------------------------------------------------

void RQDataBaseMaster::GetApplication(RQTransferApplication& TransferApplication) const {
  // The base fields are copied by assignment to the base part. The specials go through AddSpecial
  // one by one.
  static_cast<skindb::ApplicationFields&>(TransferApplication) = m_application;
  for (const skindb::NameValue& r : m_application.specials)
    TransferApplication.AddSpecial(r.name, r.value);
}

void RQDataBaseMaster::GetScene(RQTransferScene& TransferScene, std::int32_t sceneIndex) const {
  // An index outside 0 to GetSceneNumber() leaves the transfer object unchanged, and index 0 gives
  // the empty record.
  if (sceneIndex < 0 || sceneIndex > GetSceneNumber()) return;
  const skindb::SceneRecord& s = m_scenes[static_cast<std::size_t>(sceneIndex)];
  static_cast<skindb::SceneFields&>(TransferScene) = s;
  // The element parser lists the names of default nodes too; DEFAULT itself
  // is kept from the skin engine.
  const auto add = [](const skindb::NameList& list, auto&& append) {
    for (const std::string& name : list) {
      if (!EqualsText(name, "DEFAULT")) append(name);
    }
  };
  add(s.firstElements, [&](const std::string& n) { TransferScene.AddFirstElement(n); });
  add(s.secondElements, [&](const std::string& n) { TransferScene.AddSecondElement(n); });
  add(s.lastElements, [&](const std::string& n) { TransferScene.AddLastElement(n); });
  for (const skindb::NameValue& r : s.specials) TransferScene.AddSpecial(r.name, r.value);
}

void RQDataBaseMaster::GetBitmap(RQTransferBitmap& TransferBitmap, std::int32_t bmpIndex) const {
  if (bmpIndex < 0 || bmpIndex > GetBitmapNumber()) return;
  const skindb::PictureRecord& p = m_pictures[static_cast<std::size_t>(bmpIndex)];
  // The caller's text is saved before the assignment overwrites it. Without a text master it is
  // put back, so the record's text key is never shown raw.
  std::string text = std::move(TransferBitmap.text);
  static_cast<skindb::PictureFields&>(TransferBitmap) = p;
  TransferBitmap.text =
      TextMasterObject != nullptr ? TextMasterObject->GetText(p.text) : std::move(text);
}

void RQDataBaseMaster::GetButton(RQTransferbutton& transferButton, std::int32_t butIndex) const {
  if (butIndex < 0 || butIndex > GetButtonNumber()) return;
  const skindb::ElementRecord& e = m_elements[static_cast<std::size_t>(butIndex)];
  // The quick tip follows the same rule as a bitmap's text: it is looked up by key through the
  // text master, or else the caller's own tip is kept.
  std::string quickTip = std::move(transferButton.QuickTip);
  static_cast<skindb::ElementFields&>(transferButton) = e;
  transferButton.QuickTip =
      TextMasterObject != nullptr ? TextMasterObject->GetText(e.QuickTip) : std::move(quickTip);
  // Shortcuts and specials are added after the copy, each through its own add call.
  for (const skindb::NameValue& r : e.shortcuts) transferButton.AddShortCut(r.name, r.value);
  for (const skindb::NameValue& r : e.specials) transferButton.AddSpecial(r.name, r.value);
}

void RQDataBaseMaster::UnloadAll() {
  // Once the text master is forgotten, GetBitmap and GetButton keep the caller's text. The tables
  // keep only their empty records.
  PersistanceObject = nullptr;
  if (TextMasterObject != nullptr) TextMasterObject->UnloadAll();
  TextMasterObject = nullptr;
  ClearTables();
}

}  // namespace korvan
