// The skin database's loading flow: the ini file, the screen tier, the choice
// between the XML description and the caches, the caches themselves and the
// record accessors. The description parsers are in SkinDescriptionParser.cpp.
#include "RQDataBaseMaster.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "foundation/Cp1252.h"
#include "foundation/FileSystem.h"
#include "foundation/Forms.h"
#include "foundation/RQInterface.h"
#include "foundation/RQPersistanceMaster2.h"
#include "foundation/RQTextMaster.h"
#include "foundation/Reporter.h"
#include "skindb/SkinTiers.h"
#include "skindb/XmlDocument.h"

namespace korvan {
namespace {

using skindb::kSkinTiers;
using skindb::SkinTier;

// A cache larger than this is not a cache of a skin.
constexpr std::uintmax_t kMaxCacheBytes = 64u << 20;

// The ini file's values as the text-item reader gives them: a value ends at a
// comma or at the end of its line, blanks before it are skipped, and a value
// in double quotes may hold commas and loses its quotes.
std::vector<std::string> ReadTextItems(std::string_view text, std::size_t count) {
  std::vector<std::string> items;
  std::size_t pos = 0;
  const auto atLineEnd = [&] { return pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'); };
  const auto skipDelimiter = [&] {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos < text.size() && text[pos] == ',') {
      ++pos;
    } else if (atLineEnd()) {
      if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
      ++pos;
    }
  };
  while (items.size() < count && pos < text.size()) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    std::string value;
    if (pos < text.size() && text[pos] == '"') {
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
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The bytes of a cache file; nothing when it is missing or too large.
std::optional<std::string> ReadCacheBytes(const std::string& fullPath) {
  if (fullPath.empty()) return std::nullopt;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(ResolveCase(fullPath), ec);
  if (ec || size > kMaxCacheBytes) return std::nullopt;
  return ReadFileBytes(fullPath);
}

}  // namespace

RQDataBaseMaster::RQDataBaseMaster() : Version(skindb::ProgramCacheVersion()) { ResetDescription(); }

RQDataBaseMaster::~RQDataBaseMaster() = default;

void RQDataBaseMaster::SetScreenSize(std::int32_t width, std::int32_t height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

void RQDataBaseMaster::Spy(const std::string& message) const {
  if (InterfaceObject != nullptr && InterfaceObject->SPY) CurrentReporter().ShowMessage("Skin database", message);
}

bool RQDataBaseMaster::FileExists(const std::string& fullPath) const {
  return !fullPath.empty() && ToolBox.CheckFile(fullPath);
}

std::string RQDataBaseMaster::SkinFilePath(const std::string& relative) const {
  if (applicationFolder_.empty()) return {};
  std::string rel = ToSlashes(relative);
  if (!rel.empty() && rel[0] == '/') rel.erase(0, 1);  // as AddPaths drops one leading separator
  if (rel.empty() || rel[0] == '/') return {};
  std::size_t start = 0;
  while (start <= rel.size()) {
    const std::size_t end = std::min(rel.find('/', start), rel.size());
    if (rel.compare(start, end - start, "..") == 0) return {};
    start = end + 1;
  }
  return ToolBox.AddPaths(applicationFolder_, rel);
}

std::string RQDataBaseMaster::ApplicationXmlPath() const { return SkinFilePath(tier_.XmlFile); }
std::string RQDataBaseMaster::ApplicationCachePath() const { return SkinFilePath(tier_.RawFile); }
std::string RQDataBaseMaster::ElementCachePath() const { return SkinFilePath(application_.RawPath); }
std::string RQDataBaseMaster::ScenePath(const skindb::SceneRecord& scene) const {
  return SkinFilePath(scene.XMLpath);
}

// --- reading ----------------------------------------------------------------

std::string RQDataBaseMaster::ReadDataBase(const std::string& applikationsPath, const std::string& appIniPath,
                                           bool noResize, std::int32_t forceResolution, bool& UseOnlyRaw) {
  tier_ = TierRecord{};
  tierScaleFactor_ = 0;
  rawWriteBlocked_ = false;
  parsed_ = false;
  ResetDescription();

  applicationFolder_ = applikationsPath.empty() ? ToolBox.FindAppPath() : applikationsPath;
  if (applicationFolder_.empty() || !IsSeparator(applicationFolder_.back())) applicationFolder_ += '/';
  ReadAppIni(appIniPath);
  ChooseResolution(noResize, forceResolution);
  if (!LoadOrParseDataBase(UseOnlyRaw)) return "dbError";
  if (rawWriteBlocked_) {
    Spy("could not write RawFiles");
  } else {
    WriteRawFiles();
  }
  return tier_.DatabaseName;
}

std::string RQDataBaseMaster::ReadAppIni(const std::string& iniFileName) {
  const std::string path = ToolBox.AddPaths(applicationFolder_, iniFileName);
  if (!ToolBox.CheckFile(path)) return {};
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return {};
  std::vector<std::string> v = ReadTextItems(Cp1252ToUtf8(*bytes), 4);
  v.resize(4);
  tier_.DatabaseName = v[0];
  tier_.PicPath = ToolBox.NormalizePath(v[1]);
  tier_.XmlFile = ToolBox.NormalizePath(v[2]);
  tier_.BaseName = v[3];
  return tier_.DatabaseName;
}

std::int32_t RQDataBaseMaster::ChooseResolution(bool noResize, std::int32_t forceResolution) {
  const SkinTier* tier = nullptr;
  if (forceResolution != 0) {
    tier = skindb::TierByWidth(forceResolution);
  } else {
    int screenTier = static_cast<int>(kSkinTiers.size());
    if (screenWidth_ > 0 && screenHeight_ > 0) {
      const std::int32_t w = std::min(screenWidth_, kSkinTiers.back().width);
      const std::int32_t h = std::min(screenHeight_, kSkinTiers.back().height);
      int widthTier = 0;
      int heightTier = 0;
      for (const SkinTier& t : kSkinTiers) {
        if (widthTier == 0 && t.width >= w) widthTier = t.number;
        if (heightTier == 0 && t.height >= h) heightTier = t.number;
      }
      screenTier = std::min(widthTier, heightTier);
    }
    int chosen = screenTier;
    for (const SkinTier& t : kSkinTiers) {
      const std::string probe = SkinFilePath(ToolBox.AddPaths(tier_.PicPath, std::string(t.probePicture)));
      if (t.number <= screenTier && FileExists(probe)) chosen = t.number;
    }
    tier = skindb::TierByNumber(chosen);
  }
  if (tier == nullptr) return 0;
  const std::string folder = tier_.XmlFile;
  tier_.RawFile = folder + tier_.BaseName + std::string(tier->rawSuffix);
  tier_.XmlFile = folder + tier_.BaseName + std::string(tier->xmlSuffix);
  tier_.ScaleFactor = tier->scaleFactor;
  tier_.TierWidth = tier->width;
  tier_.Grafikstring = std::string(tier->grafikstring);
  if (noResize) {
    const SkinTier& authored = *skindb::TierByWidth(skindb::kAuthoredWidth);
    tier_.ScaleFactor = authored.scaleFactor;
    tier_.Grafikstring = std::string(authored.grafikstring);
  }
  tierScaleFactor_ = tier_.ScaleFactor;
  return tier->number;
}

bool RQDataBaseMaster::CheckRawFileTimes(const std::string& descriptionFile, const std::string& cacheFile) {
  const bool description = FileExists(descriptionFile);
  const bool cache = FileExists(cacheFile);
  if (description && cache) return ToolBox.CompareFileTimes(descriptionFile, cacheFile) == 0;
  if (cache) return true;
  if (description) return false;
  Spy("DataBase is missing");
  rawWriteBlocked_ = true;
  return false;
}

// Either both caches are read, or the application XML and every scene XML are
// parsed together: a parse never starts from scene records that a cache
// filled, so the order lists cannot grow by the names of the last parse.
bool RQDataBaseMaster::LoadOrParseDataBase(bool& UseOnlyRaw) {
  const std::string appXml = ApplicationXmlPath();
  const std::string appRaw = ApplicationCachePath();
  if (!FileExists(appXml)) UseOnlyRaw = true;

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
    for (std::size_t i = 1; i < scenes_.size() && !parse; ++i) {
      const bool applicationFresh = CheckRawFileTimes(appRaw, elementCache);
      const bool sceneFresh = CheckRawFileTimes(ScenePath(scenes_[i]), elementCache);
      parse = !(applicationFresh && sceneFresh) && !UseOnlyRaw;
    }
    if (!parse) {
      if (ReadElementRaw(elementCache)) {
        rawWriteBlocked_ = true;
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
  parsed_ = true;
  return true;
}

void RQDataBaseMaster::ResetDescription() {
  application_ = {};
  ClearTables();
  tier_.ScaleMode = 0;
  tier_.ScaleFactor = tierScaleFactor_;
}

void RQDataBaseMaster::ClearTables() {
  scenes_.assign(1, {});
  pictures_.assign(1, {});
  elements_.assign(1, {});
  defaultPictures_.assign(1, {});
  defaultElements_.assign(1, {});
  sceneIndex_.Clear();
  pictureIndex_.Clear();
  elementIndex_.Clear();
  defaultIndex_.Clear();
  pictureCount_ = 0;
  elementCount_ = 0;
}

std::int32_t RQDataBaseMaster::CalcCoordinate(std::int32_t koordinateValue, std::int32_t XResolution) const {
  std::int32_t factor = tier_.ScaleFactor;
  std::int32_t percent = tier_.ScaleFactor;
  if (XResolution != 0) {
    const SkinTier* t = skindb::TierByWidth(XResolution);
    factor = t != nullptr ? t->scaleFactor : skindb::kAuthoredFactor;
    percent = t != nullptr ? t->scalePercent : skindb::kAuthoredPercent;
  }
  if (tier_.ScaleMode == 0) return skindb::ScaleByFactor(koordinateValue, factor);
  if (tier_.ScaleMode == 5) {
    const std::int64_t product = static_cast<std::int64_t>(koordinateValue) * percent;
    if (product > INT32_MAX || product < INT32_MIN) return 0;  // the step overflows
    return CLng(static_cast<double>(product) / 100.0);
  }
  return 0;
}

// --- caches -----------------------------------------------------------------

bool RQDataBaseMaster::ReadApplicationRaw(const std::string& fullPath) {
  const std::optional<std::string> bytes = ReadCacheBytes(fullPath);
  if (!bytes) return false;
  std::optional<skindb::ApplicationCacheContent> c = skindb::DecodeApplicationCache(*bytes, Version);
  if (!c) return false;
  ApplicationRawVersion = c->version;
  application_ = std::move(c->application);
  scenes_ = std::move(c->scenes);
  sceneIndex_.Clear();
  for (std::size_t i = 1; i < scenes_.size(); ++i) sceneIndex_.Add(static_cast<std::int32_t>(i), scenes_[i].name);
  // The caches keep the application's specials, so the scale mode is taken
  // from them as a parse takes it from the description.
  ApplyScaleMode();
  return true;
}

bool RQDataBaseMaster::ReadElementRaw(const std::string& fullPath) {
  const std::optional<std::string> bytes = ReadCacheBytes(fullPath);
  if (!bytes) return false;
  std::optional<skindb::ElementCacheContent> c = skindb::DecodeElementCache(*bytes, Version);
  if (!c) return false;
  ElementRawVersion = c->version;
  elements_ = std::move(c->elements);
  pictures_ = std::move(c->pictures);
  IndexButtons();
  IndexBitmaps();
  return true;
}

void RQDataBaseMaster::IndexBitmaps() {
  pictureIndex_.Clear();
  for (std::size_t i = 1; i < pictures_.size(); ++i) pictureIndex_.Add(static_cast<std::int32_t>(i), pictures_[i].name);
}

void RQDataBaseMaster::IndexButtons() {
  elementIndex_.Clear();
  for (std::size_t i = 1; i < elements_.size(); ++i) {
    elementIndex_.Add(static_cast<std::int32_t>(i), elements_[i].buttonname);
  }
}

bool RQDataBaseMaster::WriteCache(const std::string& fullPath, const std::string& bytes) {
  if (fullPath.empty()) return false;
  if (WriteFileAtomic(fullPath, bytes)) return true;
  // An old cache must not survive a failed write: the time stamps that follow
  // would make it look current.
  ToolBox.WaitKill(fullPath);
  return false;
}

bool RQDataBaseMaster::WriteApplicationRaw(const std::string& fullPath) {
  return WriteCache(fullPath, skindb::EncodeApplicationCache(Version, application_, scenes_));
}

bool RQDataBaseMaster::WriteElementRaw(const std::string& fullPath) {
  return WriteCache(fullPath, skindb::EncodeElementCache(Version, elements_, pictures_));
}

void RQDataBaseMaster::WriteRawFiles() {
  WriteApplicationRaw(ApplicationCachePath());
  WriteElementRaw(ElementCachePath());
  // The set is stamped with a time two seconds back, so that a file changed
  // in the same second as this write still compares as changed.
  SyncFileTimes(NowUnixSeconds() - 2);
}

void RQDataBaseMaster::SyncFileTimes(std::int64_t unixSeconds) {
  const DateTime when = UnixSecondsToDateTime(unixSeconds);
  std::vector<std::string> files = {ApplicationXmlPath(), ApplicationCachePath(), ElementCachePath()};
  for (std::size_t i = 1; i < scenes_.size(); ++i) files.push_back(ScenePath(scenes_[i]));
  for (const std::string& f : files) {
    std::int32_t milliseconds = 0;
    if (FileExists(f)) ToolBox.SetFileTimeTo(f, when, milliseconds);
  }
}

// --- records ------------------------------------------------------------------

void RQDataBaseMaster::GetApplication(RQTransferApplication& TransferApplication) const {
  static_cast<skindb::ApplicationFields&>(TransferApplication) = application_;
  for (const skindb::NameValue& r : application_.specials) TransferApplication.AddSpecial(r.name, r.value);
}

void RQDataBaseMaster::GetScene(RQTransferScene& TransferScene, std::int32_t sceneIndex) const {
  if (sceneIndex < 0 || sceneIndex > GetSceneNumber()) return;
  const skindb::SceneRecord& s = scenes_[static_cast<std::size_t>(sceneIndex)];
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
  const skindb::PictureRecord& p = pictures_[static_cast<std::size_t>(bmpIndex)];
  std::string text = std::move(TransferBitmap.text);
  static_cast<skindb::PictureFields&>(TransferBitmap) = p;
  TransferBitmap.text = TextMasterObject != nullptr ? TextMasterObject->GetText(p.text) : std::move(text);
}

void RQDataBaseMaster::GetButton(RQTransferbutton& transferButton, std::int32_t butIndex) const {
  if (butIndex < 0 || butIndex > GetButtonNumber()) return;
  const skindb::ElementRecord& e = elements_[static_cast<std::size_t>(butIndex)];
  std::string quickTip = std::move(transferButton.QuickTip);
  static_cast<skindb::ElementFields&>(transferButton) = e;
  transferButton.QuickTip = TextMasterObject != nullptr ? TextMasterObject->GetText(e.QuickTip) : std::move(quickTip);
  for (const skindb::NameValue& r : e.shortcuts) transferButton.AddShortCut(r.name, r.value);
  for (const skindb::NameValue& r : e.specials) transferButton.AddSpecial(r.name, r.value);
}

void RQDataBaseMaster::UnloadAll() {
  PersistanceObject = nullptr;
  if (TextMasterObject != nullptr) TextMasterObject->UnloadAll();
  TextMasterObject = nullptr;
  ClearTables();
}

}  // namespace korvan
