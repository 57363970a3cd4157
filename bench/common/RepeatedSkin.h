// A private copy of the generated application folder's skin, removed at exit,
// with every scene of the skin's tier files there n times: the copies are new
// scene files whose elements carry a suffix ("_2", "_3", ...). With n = 40
// the default skin has some three thousand entries, the size of a full
// product skin.
#pragma once

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"

namespace bench {

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The element names a scene file defines: the tags one level inside its
// sections (BITMAP, BUTTON, ...), the section defaults excepted.
inline std::set<std::string> ElementNames(const std::string& scene) {
  std::set<std::string> names;
  std::vector<std::string> open;
  static const std::regex tag(R"(<(/?)([A-Za-z_][A-Za-z0-9_]*)[^>]*?(/?)>)");
  for (std::sregex_iterator it(scene.begin(), scene.end(), tag), end; it != end; ++it) {
    const std::string name = (*it)[2];
    if ((*it)[1] == "/") {
      if (!open.empty()) open.pop_back();
      continue;
    }
    if (open.size() == 2 && open[1] != "DEFAULT" && name != "DEFAULT") names.insert(name);
    if ((*it)[3] != "/") open.push_back(name);
  }
  return names;
}

// Every defining tag and every attribute value equal to one of the names
// gets the suffix: a name right after "<", "</" or "=\"" and ended by white
// space, ">", "/" or "\"". One pass over the text (a pattern a name over the
// whole text for each copy made the fixture cost minutes).
inline std::string Renamed(const std::string& text, const std::set<std::string>& names,
                           const std::string& suffix) {
  const auto isNameChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  };
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = std::string::npos;
    if (text[i] == '<') start = i + 1 < text.size() && text[i + 1] == '/' ? i + 2 : i + 1;
    if (text.compare(i, 2, "=\"") == 0) start = i + 2;
    if (start == std::string::npos) {
      out += text[i++];
      continue;
    }
    std::size_t end = start;
    while (end < text.size() && isNameChar(text[end])) ++end;
    out.append(text, i, end - i);
    const bool ended =
        end < text.size() && (std::isspace(static_cast<unsigned char>(text[end])) ||
                              text[end] == '>' || text[end] == '/' || text[end] == '"');
    if (end > start && ended && names.count(text.substr(start, end - start)) != 0) out += suffix;
    i = end;
  }
  return out;
}

// Repeats every scene of the tier files below folder/skin/xml n times.
inline void RepeatScenes(const std::filesystem::path& folder, int repeat) {
  namespace fs = std::filesystem;
  const fs::path xml = folder / "skin" / "xml";
  // One scene block of a tier file: <NAME PATH="skin\xml\file.xml"> ... </NAME>.
  static const std::regex sceneBlock(
      R"(<([A-Za-z_][A-Za-z0-9_]*) PATH="skin\\xml\\([^"]+)\.xml">[\s\S]*?</\1>)");
  for (const auto& entry : fs::directory_iterator(xml)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("korvan", 0) != 0 || entry.path().extension() != ".xml") continue;
    std::string tier = ReadText(entry.path());
    const std::size_t open = tier.find("<SCENES>");
    const std::size_t close = tier.find("</SCENES>");
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string scenes = tier.substr(open + 8, close - open - 8);
    std::string copies;
    for (std::sregex_iterator it(scenes.begin(), scenes.end(), sceneBlock), end; it != end; ++it) {
      const std::string sceneName = (*it)[1], sceneFile = (*it)[2];
      const std::string sceneText = ReadText(xml / (sceneFile + ".xml"));
      const std::set<std::string> names = ElementNames(sceneText);
      for (int k = 2; k <= repeat; ++k) {
        const std::string suffix = "_" + std::to_string(k);
        const fs::path copy = xml / (sceneFile + suffix + ".xml");
        if (!fs::exists(copy)) WriteText(copy, Renamed(sceneText, names, suffix));
        std::string block = Renamed(it->str(), names, suffix);
        block = std::regex_replace(block, std::regex("^<" + sceneName + " "),
                                   "<" + sceneName + suffix + " ");
        block = std::regex_replace(block, std::regex("</" + sceneName + ">$"),
                                   "</" + sceneName + suffix + ">");
        block = std::regex_replace(block, std::regex(sceneFile + "\\.xml"),
                                   sceneFile + suffix + ".xml");
        copies += "\n    " + block;
      }
    }
    tier.insert(close, copies + "\n  ");
    WriteText(entry.path(), tier);
  }
}

// The program folder of the build (or KORVAN_PROGRAM_DIR).
inline std::string ProgramDir(const char* built) {
  const char* env = std::getenv("KORVAN_PROGRAM_DIR");
  return env != nullptr ? env : built;
}

// A copy of the named entries of the program folder in a private folder, the
// skin's scenes repeated n times; removed with the object.
class RepeatedSkin {
 public:
  RepeatedSkin(const std::string& programDir, const std::vector<std::string>& entries, int repeat,
               const std::string& prefix)
      : m_temp(prefix + "-" + std::to_string(repeat)), m_dir(m_temp.Path()) {
    namespace fs = std::filesystem;
    for (const std::string& entry : entries) {
      if (fs::exists(programDir + "/" + entry))
        fs::copy(programDir + "/" + entry, m_dir / entry,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    if (repeat > 1) RepeatScenes(m_dir, repeat);
  }
  RepeatedSkin(const RepeatedSkin&) = delete;
  RepeatedSkin& operator=(const RepeatedSkin&) = delete;

  std::string Path() const { return m_dir.string() + "/"; }
  // Removes every cache file (".raw") of the copy.
  void RemoveCaches() const {
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_dir))
      if (e.path().extension() == ".raw") std::filesystem::remove(e.path());
  }

 private:
  testsupport::TempDir m_temp;  // removed with the object
  std::filesystem::path m_dir;
};

}  // namespace bench
