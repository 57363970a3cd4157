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

#include "foundation/KeyedList.h"
#include "foundation/RQToolBox2.h"
#include "skindb/RQTransferRecords.h"
#include "skindb/SkinCache.h"
#include "skindb/SkinFields.h"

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
  std::string XmlFile;       // the XML folder; after the tier choice, the application XML
  std::string RawFile;       // after the tier choice, the application cache
  std::string PicPath;       // the skin's picture folder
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
  std::string GetPicPath() const { return tier_.PicPath; }
  std::string GetGrafikstring() const { return tier_.Grafikstring; }
  void SetPersistanceMaster(RQPersistanceMaster2* persistanceMaster) { PersistanceObject = persistanceMaster; }
  void SetTextMaster(RQTextMaster* textMaster) { TextMasterObject = textMaster; }

  std::int32_t GetButtonNumber() const { return LastIndex(elements_); }
  std::int32_t GetBitmapNumber() const { return LastIndex(pictures_); }
  std::int32_t GetSceneNumber() const { return LastIndex(scenes_); }
  void GetBitmap(RQTransferBitmap& TransferBitmap, std::int32_t bmpIndex) const;
  void GetButton(RQTransferbutton& transferButton, std::int32_t butIndex) const;
  void GetScene(RQTransferScene& TransferScene, std::int32_t sceneIndex) const;
  void GetApplication(RQTransferApplication& TransferApplication) const;

  // DatabaseName (the ini's first value) when the skin was read, else "dbError".
  std::string ReadDataBase(const std::string& applikationsPath, const std::string& appIniPath, bool noResize,
                           std::int32_t forceResolution, bool& UseOnlyRaw);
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

  // XML documents loaded since creation: each file at most once per reading.
  std::int32_t XmlDocumentsLoaded() const { return xmlLoads_; }
  // Whether the last ReadDataBase parsed the XML files (false: it loaded the caches).
  bool ParsedLastRead() const { return parsed_; }

  const TierRecord& Tier() const { return tier_; }
  const std::string& ApplicationFolder() const { return applicationFolder_; }
  const skindb::ApplicationRecord& Application() const { return application_; }
  const std::vector<skindb::SceneRecord>& Scenes() const { return scenes_; }
  const std::vector<skindb::PictureRecord>& Pictures() const { return pictures_; }
  const std::vector<skindb::ElementRecord>& Elements() const { return elements_; }
  const KeyedList<std::int32_t>& SceneIndex() const { return sceneIndex_; }
  const KeyedList<std::int32_t>& PictureIndex() const { return pictureIndex_; }
  const KeyedList<std::int32_t>& ElementIndex() const { return elementIndex_; }
  bool RawWriteBlocked() const { return rawWriteBlocked_; }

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
  bool FileExists(const std::string& fullPath) const;

  // Application description.
  std::int32_t ParseApplicationXML(const std::string& path);
  void ApplyScaleMode();
  // Scene files: pictures and elements, in the fixed order of passes.
  void ParseSceneXML();
  void ParseBitmapNodes(const skindb::XmlDocument& doc, const std::string& sceneName, const char* tagPath);
  void ParseElementNodes(const skindb::XmlDocument& doc, const std::string& sceneName, const char* tagPath);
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

  bool rawWriteBlocked_ = false;
  TierRecord tier_;
  std::int32_t tierScaleFactor_ = 0;  // the factor the tier choice set, before any scale mode
  RQToolBox2 ToolBox;
  skindb::ApplicationRecord application_;
  std::vector<skindb::SceneRecord> scenes_;
  KeyedList<std::int32_t> sceneIndex_;
  std::string applicationFolder_;
  std::vector<skindb::PictureRecord> pictures_;
  std::vector<skindb::ElementRecord> elements_;
  std::vector<skindb::PictureRecord> defaultPictures_;
  std::vector<skindb::ElementRecord> defaultElements_;
  KeyedList<std::int32_t> pictureIndex_;
  KeyedList<std::int32_t> elementIndex_;
  KeyedList<std::int32_t> defaultIndex_;
  RQPersistanceMaster2* PersistanceObject = nullptr;
  RQTextMaster* TextMasterObject = nullptr;
  RQInterface* InterfaceObject = nullptr;

  std::int32_t screenWidth_ = 0;
  std::int32_t screenHeight_ = 0;
  std::int32_t xmlLoads_ = 0;
  bool parsed_ = false;
  // Running counts of the picture and element passes over all scenes.
  std::int32_t pictureCount_ = 0;
  std::int32_t elementCount_ = 0;
};

}  // namespace korvan
