// Reads a skin whose application XML and one scene XML are arbitrary bytes:
// the database parses both, writes its caches, hands out every record, and a
// second start reads the caches it wrote.
//
// Input: the application XML, then "\n<!--scene-->\n" and the scene XML. The
// application XML lies at "xml/skin1280.xml"; the scene XML at
// "xml/scene.xml", so a scene with PATH="xml\scene.xml" reads it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "common/FuzzSupport.h"
#include "skindb/RQDataBaseMaster.h"

namespace {

constexpr std::string_view kSceneMark = "\n<!--scene-->\n";
constexpr std::string_view kIni = "\"Fuzz\"\r\npics\r\nxml\r\nskin\r\n";

void Write(const std::filesystem::path& path, std::string_view bytes) {
  fuzzkit::WriteScratchFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void ReadEveryRecord(const korvan::RQDataBaseMaster& db) {
  korvan::RQTransferApplication app;
  db.GetApplication(app);
  for (std::int32_t i = 0; i <= db.GetSceneNumber(); ++i) {
    korvan::RQTransferScene scene;
    db.GetScene(scene, i);
  }
  for (std::int32_t i = 0; i <= db.GetBitmapNumber(); ++i) {
    korvan::RQTransferBitmap bitmap;
    db.GetBitmap(bitmap, i);
  }
  for (std::int32_t i = 0; i <= db.GetButtonNumber(); ++i) {
    korvan::RQTransferbutton button;
    db.GetButton(button, i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t mark = input.find(kSceneMark);
  const std::string_view appXml = input.substr(0, mark);
  const std::string_view sceneXml =
      mark == std::string_view::npos ? std::string_view() : input.substr(mark + kSceneMark.size());

  // A fresh folder each time: the caches of the last input must not serve.
  const std::filesystem::path skin = fuzzkit::ScratchDir() / "skin";
  std::filesystem::remove_all(skin);
  std::filesystem::create_directories(skin / "xml");
  std::filesystem::create_directories(skin / "pics");
  Write(skin / "Zorvo_AM.ini", kIni);
  Write(skin / "xml" / "skin1280.xml", appXml);
  Write(skin / "xml" / "scene.xml", sceneXml);

  for (int start = 0; start < 2; ++start) {
    korvan::RQDataBaseMaster db;
    bool useOnlyRaw = false;
    db.ReadDataBase(skin.string(), "Zorvo_AM.ini", false, 1280, useOnlyRaw);
    ReadEveryRecord(db);
  }
  return 0;
}
