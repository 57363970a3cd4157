/*
 * Stores settings as a map of key names to maps of value names and texts, mirrored by one text
 * file. Load clears the map and rebuilds it line by line, splitting each value line with Separator
 * and decoding both halves with Unescape; Save writes the sorted map back through Escape and
 * replaces the file in one call.
 */
#include "settings/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "zvac/files/ZvReplaceFile.h"

namespace platform::settings {
namespace {

// Only names escape '=': the reader splits at the first unescaped '=', so the value text after it
// may keep plain ones; name a=b with value c=d is written a\=b=c=d.
std::string Escape(const std::string& text, bool name) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '=' && name)
      out += "\\=";
    else
      out += c;
  }
  return out;
}

// A backslash before n or r gives that line break, before any other character gives that character
// (\= becomes =), and at the very end stays as it is.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

// The first "=" that is not escaped.
size_t Separator(const std::string& line) {
  // The byte after each backslash is skipped, so for a\=b=c the result is 4.
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\')
      ++i;
    else if (line[i] == '=')
      return i;
  }
  return std::string::npos;
}

}  // namespace

// Empty or relative values fall through to the next choice; without a usable HOME the folder is
// /tmp/.config/korvan.
std::string SettingsFolder() {
  if (const char* own = std::getenv("KORVAN_SETTINGS_DIR"); own != nullptr && *own == '/')
    return own;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
    return std::string(config) + "/korvan";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && *home == '/' ? home : "/tmp") + "/.config/korvan";
}

SettingsFile::SettingsFile(std::string path) : m_path(std::move(path)) {}

bool SettingsFile::IsKeyName(const std::string& key) {
  if (key.empty()) return false;
  for (unsigned char c : key)
    if (c < 0x20 || c == 0x7F || c == '[' || c == ']') return false;
  return true;
}

bool SettingsFile::Load() {
  m_keys.clear();
  std::error_code error;
  // A missing file loads as empty and succeeds; a failed existence check returns false with the
  // settings empty.
  if (!std::filesystem::exists(m_path, error)) return !error;
  std::ifstream in(m_path, std::ios::binary);
  if (!in) return false;
  std::string line;
  std::map<std::string, std::string>* key = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string name = line.substr(1, line.size() - 2);
      // A header whose name fails IsKeyName selects no key, so its value lines are dropped rather
      // than added to the previous key; a valid header creates its key even when no values follow.
      key = IsKeyName(name) ? &m_keys[name] : nullptr;
      continue;
    }
    const size_t separator = Separator(line);
    // Lines before any header and lines without an unescaped '=' are passed over; a repeated name
    // keeps its last value.
    if (key == nullptr || separator == std::string::npos) continue;
    (*key)[Unescape(line.substr(0, separator))] = Unescape(line.substr(separator + 1));
  }
  // Reaching the end of the file sets only failbit, so false here means a read error.
  return !in.bad();
}

bool SettingsFile::Save() const {
  std::ostringstream out;
  for (const auto& [key, values] : m_keys) {
    out << '[' << key << "]\n";
    for (const auto& [name, value] : values)
      out << Escape(name, true) << '=' << Escape(value, false) << '\n';
  }
  const std::string text = out.str();
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
  // A failure here is not reported by itself; the write below then fails and decides the result.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  return zvac::ReplaceFileWith(
      m_path,
      {std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())});
}

bool SettingsFile::CreateKey(const std::string& key) {
  if (!IsKeyName(key)) return false;
  // An existing key keeps its values.
  m_keys[key];
  return true;
}

bool SettingsFile::DeleteKey(const std::string& key) { return m_keys.erase(key) != 0; }

bool SettingsFile::SetValue(const std::string& key, const std::string& name,
                            const std::string& value) {
  if (!IsKeyName(key)) return false;
  m_keys[key][name] = value;
  return true;
}

std::optional<std::string> SettingsFile::Value(const std::string& key,
                                               const std::string& name) const {
  const auto k = m_keys.find(key);
  if (k == m_keys.end()) return std::nullopt;
  const auto v = k->second.find(name);
  if (v == k->second.end()) return std::nullopt;
  return v->second;
}

}  // namespace platform::settings
