#pragma once
// The skin database: reads the application ini, picks the screen tier, and
// either parses the skin's XML files (one application XML per tier, one scene
// XML per scene) or loads the two caches written after the last parse. The
// skin engine then takes the application, scene, picture and element records
// by number and converts coordinates with CalcCoordinate.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/forms/KeyedList.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/skinrecords/SkinFields.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "skindb/SkinCache.h"

namespace korvan {

class RQInterface;
class RQPersistanceMaster2;
class RQTextMaster;

namespace skindb {
class XmlDocument;
class XmlElement;
}  // namespace skindb

// The ini values and the choices of the screen tier.
struct TierRecord {
  std::string XmlFile;  // the XML folder; after the tier choice, the application XML
  std::string RawFile;  // after the tier choice, the application cache
  std::string PicPath;  // the skin's picture folder
  std::string DatabaseName;
  std::string BaseName;
  std::int32_t ScaleFactor = 0;
  std::int32_t TierWidth = 0;
  std::string Grafikstring;
  std::int32_t ScaleMode = 0;
};

class RQDataBaseMaster {
 public:
  RQDataBaseMaster();
  ~RQDataBaseMaster();
  RQDataBaseMaster(const RQDataBaseMaster&) = delete;
  RQDataBaseMaster& operator=(const RQDataBaseMaster&) = delete;

  void SetInterface(RQInterface* interfaceobject) { InterfaceObject = interfaceobject; }
  std::string GetPicPath() const { return m_tier.PicPath; }
  std::string GetGrafikstring() const { return m_tier.Grafikstring; }
  void SetPersistanceMaster(RQPersistanceMaster2* persistanceMaster) {
    PersistanceObject = persistanceMaster;
  }
  void SetTextMaster(RQTextMaster* textMaster) { TextMasterObject = textMaster; }

  std::int32_t GetButtonNumber() const { return LastIndex(m_elements); }
  std::int32_t GetBitmapNumber() const { return LastIndex(m_pictures); }
  std::int32_t GetSceneNumber() const { return LastIndex(m_scenes); }
  void GetBitmap(RQTransferBitmap& TransferBitmap, std::int32_t bmpIndex) const;
  void GetButton(RQTransferbutton& transferButton, std::int32_t butIndex) const;
  void GetScene(RQTransferScene& TransferScene, std::int32_t sceneIndex) const;
  void GetApplication(RQTransferApplication& TransferApplication) const;

  // DatabaseName (the ini's first value) when the skin was read, else "dbError".
  std::string ReadDataBase(const std::string& applikationsPath, const std::string& appIniPath,
                           bool noResize, std::int32_t forceResolution, bool& UseOnlyRaw);
  void UnloadAll();

  // A coordinate authored for 1280 pixels, converted for the x resolution (0:
  // the chosen tier) by the scale mode.
  std::int32_t CalcCoordinate(std::int32_t koordinateValue, std::int32_t XResolution) const;

  // Steps of the reading, open for the skin engine's start-up and for tests.
  std::string ReadAppIni(const std::string& iniFileName);
  std::int32_t ChooseResolution(bool noResize, std::int32_t forceResolution);
  bool CheckRawFileTimes(const std::string& descriptionFile, const std::string& cacheFile);

  // --- this system's additions --------------------------------------------

  // The screen size in pixels that the tier choice measures; the skin engine
  // sets it from the display before ReadDataBase. Until set (0 by 0), the
  // screen counts as the largest tier, so the probe pictures decide.
  void SetScreenSize(std::int32_t width, std::int32_t height);

  // The full path of a file named by the skin, relative to the application
  // folder, or empty when the name is absolute or climbs out of the folder
  // with "..". Every file the database reads, writes or stamps goes through it.
  std::string SkinFilePath(const std::string& relative) const;

  // Whether a reading that parsed the XML files writes the caches after it
  // (on by default; off leaves the skin folder as it is).
  void SetCacheWriting(bool on) { m_writeCaches = on; }
  // The largest cache file read, and so written: a set with a larger file is
  // not written (an older set is removed), since no start would read it.
  static constexpr std::uintmax_t kMaxCacheBytes = std::uintmax_t{256} << 20;
  void SetCacheLimit(std::uintmax_t bytes) { m_cacheLimit = bytes; }

  // XML documents loaded since creation: each file at most once per reading.
  std::int32_t XmlDocumentsLoaded() const { return m_xmlLoads; }
  // Whether the last ReadDataBase parsed the XML files (false: it loaded the caches).
  bool ParsedLastRead() const { return m_parsed; }

  const TierRecord& Tier() const { return m_tier; }
  const std::string& ApplicationFolder() const { return m_applicationFolder; }
  const skindb::ApplicationRecord& Application() const { return m_application; }
  const std::vector<skindb::SceneRecord>& Scenes() const { return m_scenes; }
  const std::vector<skindb::PictureRecord>& Pictures() const { return m_pictures; }
  const std::vector<skindb::ElementRecord>& Elements() const { return m_elements; }
  const KeyedList<std::int32_t>& SceneIndex() const { return m_sceneIndex; }
  const KeyedList<std::int32_t>& PictureIndex() const { return m_pictureIndex; }
  const KeyedList<std::int32_t>& ElementIndex() const { return m_elementIndex; }
  bool RawWriteBlocked() const { return m_rawWriteBlocked; }

  // The version words found in the caches that were read.
  skindb::CacheVersion ElementRawVersion;
  skindb::CacheVersion ApplicationRawVersion;
  // This program's version, written at the start of both caches.
  skindb::CacheVersion Version;

 private:
  template <class T>
  static std::int32_t LastIndex(const std::vector<T>& table) {
    return table.empty() ? 0 : static_cast<std::int32_t>(table.size() - 1);
  }

  bool LoadOrParseDataBase(bool& UseOnlyRaw);
  void ResetDescription();
  void ClearTables();
  void Spy(const std::string& message) const;
  // Tells the user which description file is malformed and where, and keeps
  // this pass from writing caches of the reduced skin.
  void ReportMalformed(const std::string& path, const skindb::XmlDocument& doc);
  bool FileExists(const std::string& fullPath) const;

  // Application description.
  std::int32_t ParseApplicationXML(const std::string& path);
  void ApplyScaleMode();
  // Scene files: pictures and elements, in the fixed order of passes.
  void ParseSceneXML();
  void ParseBitmapNodes(const skindb::XmlDocument& doc, const std::string& sceneName,
                        const char* tagPath);
  void ParseElementNodes(const skindb::XmlDocument& doc, const std::string& sceneName,
                         const char* tagPath);
  void ReadElementNode(const skindb::XmlElement& node, skindb::ElementRecord& rec) const;
  std::string InsertGrafikstring(const std::string& path) const;

  // Caches.
  bool ReadApplicationRaw(const std::string& fullPath);
  bool ReadElementRaw(const std::string& fullPath);
  void IndexBitmaps();
  void IndexButtons();
  void WriteRawFiles();
  bool WriteApplicationRaw(const std::string& fullPath);
  bool WriteElementRaw(const std::string& fullPath);
  void SyncFileTimes(std::int64_t unixSeconds);
  bool WriteCache(const std::string& fullPath, const std::string& bytes);

  std::string ApplicationXmlPath() const;
  std::string ApplicationCachePath() const;
  std::string ElementCachePath() const;
  std::string ScenePath(const skindb::SceneRecord& scene) const;

  bool m_rawWriteBlocked = false;
  bool m_writeCaches = true;
  std::uintmax_t m_cacheLimit = kMaxCacheBytes;
  TierRecord m_tier;
  std::int32_t m_tierScaleFactor = 0;  // the factor the tier choice set, before any scale mode
  RQToolBox2 ToolBox;
  skindb::ApplicationRecord m_application;
  std::vector<skindb::SceneRecord> m_scenes;
  KeyedList<std::int32_t> m_sceneIndex;
  std::string m_applicationFolder;
  std::vector<skindb::PictureRecord> m_pictures;
  std::vector<skindb::ElementRecord> m_elements;
  std::vector<skindb::PictureRecord> m_defaultPictures;
  std::vector<skindb::ElementRecord> m_defaultElements;
  KeyedList<std::int32_t> m_pictureIndex;
  KeyedList<std::int32_t> m_elementIndex;
  KeyedList<std::int32_t> m_defaultIndex;
  RQPersistanceMaster2* PersistanceObject = nullptr;
  RQTextMaster* TextMasterObject = nullptr;
  RQInterface* InterfaceObject = nullptr;

  std::int32_t m_screenWidth = 0;
  std::int32_t m_screenHeight = 0;
  std::int32_t m_xmlLoads = 0;
  bool m_parsed = false;
  // Running counts of the picture and element passes over all scenes.
  std::int32_t m_pictureCount = 0;
  std::int32_t m_elementCount = 0;
};

}  // namespace korvan
