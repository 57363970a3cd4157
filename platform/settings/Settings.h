// Settings kept in small text files: named keys, each with named text values,
// in the user's settings folder. A file is read whole and written whole (a
// temporary file renamed over it), so it is never left half written.
//
// File form: a line "[key]" opens a key, "name=value" lines follow; in names
// and values "\\", "\n" and "\r" stand for a backslash and the line breaks, and
// "\=" for "=" in a name.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform::settings {

// $KORVAN_SETTINGS_DIR, else $XDG_CONFIG_HOME/korvan, else
// $HOME/.config/korvan (created when written). Without a trailing "/".
std::string SettingsFolder();

class SettingsFile {
 public:
  // path: the file; it is read by Load and written by Save.
  explicit SettingsFile(std::string path);

  // Reads the file; a missing file is empty. false when it cannot be read
  // (the settings are then empty).
  bool Load();
  // Writes every key, creating the folder. false when it cannot be written
  // (the old file is then as it was).
  bool Save() const;

  // A key name: not empty, without "[", "]" or control bytes.
  static bool IsKeyName(const std::string& key);
  bool HasKey(const std::string& key) const { return m_keys.count(key) != 0; }
  // false for a name that is no key name.
  bool CreateKey(const std::string& key);
  // false when there was no such key.
  bool DeleteKey(const std::string& key);
  // Creates the key when needed; false for a name that is no key name.
  bool SetValue(const std::string& key, const std::string& name, const std::string& value);
  std::optional<std::string> Value(const std::string& key, const std::string& name) const;

 private:
  std::string m_path;
  std::map<std::string, std::map<std::string, std::string>> m_keys;
};

}  // namespace platform::settings
