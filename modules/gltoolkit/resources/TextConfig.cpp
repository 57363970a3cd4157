/*
 * Parses the toolkit's text configuration into a tree of CTextConfig objects and answers typed
 * lookups on it. ParseLevel reads the file token by token. "#begin_ name" up to "#end" makes a
 * child section, while "#begin name" up to "#end" puts name and "_" before the keys inside. Any
 * other token starts a key, separator and value triple. Values stay as text and are converted on
 * each Get call through GetTyped. Each object has one section cursor and one key cursor, and
 * HasKey stores a current key that Get calls with an empty name fall back on.
 */
#include "gltoolkit/resources/TextConfig.h"

#include "gltoolkit/resources/FileStream.h"
#include "gltoolkit/resources/Scan.h"
#include "zvac/files/ZvPath.h"
#include "zvac/texts/ZvCp1252.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace plivor {

namespace {

constexpr std::string_view kGroupOpener = "#begin";
constexpr std::string_view kSectionOpener = "#begin_";
constexpr std::string_view kCloser = "#end";
constexpr std::string_view kJoiner = "_";

}  // namespace

// An absent or empty section is refused before the subclass sees it.
bool IGLConfigurable::Configure(CTextConfig* section, CTextureManager* textures) {
  if (!IsUsableSection(section)) return false;
  return ConfigureOwn(section, textures);
}

// Returned in place of null so that lookups can be chained. Because it is one shared object, its
// cursors and current key are shared by every caller.
CTextConfig* CTextConfig::SharedEmpty() {
  static CTextConfig empty;
  return &empty;
}

// ---------------------------------------------------------------- reading

bool CTextConfig::Load(const std::string& path) {
  CFileStream stream;
  if (!stream.Open(path, CFileStream::kRead, true)) return false;
  // The parse result is not checked: once the file has opened, Load reports success however far
  // parsing got.
  Parse(stream, std::string());
  stream.Close();
  return true;
}

void CTextConfig::ReadToken(CFileStream& stream, std::string& token, bool& end) {
  stream.ReadToken(token, end, true, '"');
  // The files are Windows-1252; texts are UTF-8 in memory, as everywhere.
  if (std::any_of(token.begin(), token.end(), [](char c) { return (c & 0x80) != 0; }))
    token = zvac::Cp1252ToUtf8(token);
}

bool CTextConfig::Parse(CFileStream& stream, const std::string& prefix) {
  return ParseLevel(stream, prefix, 0);
}

// Returns true to stop all parsing (stream ended, depth limit, or #end at the top level). Returns
// false when #end closes this nested level, so the caller goes on. Group light holding x = 1
// stores light_x here; section lamp inside group light is stored as light_lamp, with unprefixed
// keys of its own.
bool CTextConfig::ParseLevel(CFileStream& stream, const std::string& prefix, int32_t depth) {
  std::string token, name, separator, value;
  bool end = false;
  for (;;) {
    ReadToken(stream, token, end);
    if (end) return true;
    if (token == kSectionOpener || token == kGroupOpener) {
      ReadToken(stream, name, end);
      if (end) return true;
      // Deeper nesting is taken as the end of the file: no level is read
      // beyond kMaxDepth, whatever the file holds.
      if (depth + 1 > kMaxDepth) return true;
      if (token == kSectionOpener) {
        auto section = std::make_unique<CTextConfig>();
        const bool stop = section->ParseLevel(stream, std::string(), depth + 1);
        // A later section with the same full name replaces the earlier one. The child is stored
        // even when the stream ended inside it.
        m_sections.insert_or_assign(prefix + name, std::move(section));
        if (stop) return true;
      } else {
        std::string inner = prefix + name;
        inner += kJoiner;
        if (ParseLevel(stream, inner, depth + 1)) return true;
      }
      continue;
    }
    if (token == kCloser) return depth == 0;
    // Empty tokens come from line ends and NULs and are skipped.
    if (token.empty()) continue;
    // The separator is read and discarded unchecked, so x = 1 and x : 1 both store x. A repeated
    // key keeps its last value.
    ReadToken(stream, separator, end);
    if (end) return true;
    ReadToken(stream, value, end);
    if (end) return true;
    m_keys.insert_or_assign(prefix + token, std::move(value));
    if (stream.NothingLeft()) return true;
  }
}

// ---------------------------------------------------------------- sections

CTextConfig* CTextConfig::FindSection(std::string_view name) {
  auto it = m_sections.find(name);
  return it == m_sections.end() ? nullptr : it->second.get();
}

CTextConfig* CTextConfig::GetSection(std::string_view name) {
  CTextConfig* section = FindSection(name);
  return section ? section : SharedEmpty();
}

bool CTextConfig::HasSection(std::string_view name) const {
  return m_sections.find(name) != m_sections.end();
}

// The cursor stores the section name rather than an iterator, and NextSection finds the following
// name with upper_bound.
CTextConfig* CTextConfig::FirstSection() {
  auto it = m_sections.begin();
  m_sectionCursorValid = it != m_sections.end();
  if (!m_sectionCursorValid) return nullptr;
  m_sectionCursor = it->first;
  return it->second.get();
}

CTextConfig* CTextConfig::NextSection() {
  if (!m_sectionCursorValid) return nullptr;
  auto it = m_sections.upper_bound(m_sectionCursor);
  m_sectionCursorValid = it != m_sections.end();
  if (!m_sectionCursorValid) return nullptr;
  m_sectionCursor = it->first;
  return it->second.get();
}

const char* CTextConfig::CurrentSectionName() const {
  if (!m_sectionCursorValid) return nullptr;
  auto it = m_sections.find(m_sectionCursor);
  return it == m_sections.end() ? nullptr : it->first.c_str();
}

// Walks n steps from the start and puts the cursor there, so NextSection continues with section n
// + 1. An out-of-range index returns the shared empty section and leaves the cursor alone.
CTextConfig* CTextConfig::SectionAt(int32_t n) {
  if (n < 0 || n >= GetSectionCount()) return SharedEmpty();
  auto it = m_sections.begin();
  std::advance(it, n);
  m_sectionCursor = it->first;
  m_sectionCursorValid = true;
  return it->second.get();
}

const char* CTextConfig::FirstKey() {
  auto it = m_keys.begin();
  m_keyCursorValid = it != m_keys.end();
  if (!m_keyCursorValid) return nullptr;
  m_keyCursor = it->first;
  return it->first.c_str();
}

const char* CTextConfig::NextKey() {
  if (!m_keyCursorValid) return nullptr;
  auto it = m_keys.upper_bound(m_keyCursor);
  m_keyCursorValid = it != m_keys.end();
  if (!m_keyCursorValid) return nullptr;
  m_keyCursor = it->first;
  return it->first.c_str();
}

// ---------------------------------------------------------------- values

bool CTextConfig::HasKey(std::string_view name) {
  // Recorded even when the key is absent, so a following Get call with no name reads this key.
  m_currentKey.assign(name);
  return m_keys.find(name) != m_keys.end();
}

// A missing key returns false and leaves out untouched. Float and Int also leave their field
// untouched when the text holds no number. Bool is set only by the exact text true.
bool CTextConfig::GetTyped(std::string_view name, CConfigValue& out, int32_t type) const {
  auto it = m_keys.find(name);
  if (it == m_keys.end()) return false;
  const char* text = it->second.c_str();
  switch (type) {
    case ConfigType::Float:
      CScanner(text).Float(out.number);
      break;
    case ConfigType::Int:
      CScanner(text).Int(out.integer);
      break;
    case ConfigType::String:
      out.text = it->second;
      break;
    case ConfigType::Bool:
      out.flag = it->second == "true";
      break;
    case ConfigType::PackedRgb:
      out.integer = ParseRgb(text);
      break;
    case ConfigType::Hex:
      // A # prefix is tried first; text without it is tried again as 0x followed by hex digits.
      // Text with neither prefix sets nothing.
      if (CScanner(text).Lit('#').Hex(out.hex).Count() == 0)
        CScanner(text).Lit('0').Lit('x').Hex(out.hex);
      break;
    case ConfigType::Vector3: {
      const CVector3 v = ParseVector3(text);
      out.floats = {v.x, v.y, v.z, 0};
      break;
    }
    case ConfigType::Vector4:
      out.floats = ParseVector4(text);
      break;
    case ConfigType::Vector2: {
      const Float2 v = ParseVector2(text);
      out.floats = {v[0], v[1], 0, 0};
      break;
    }
    default:
      break;
  }
  return true;
}

std::string_view CTextConfig::KeyOrCurrent(std::string_view name) const {
  return name.empty() ? std::string_view(m_currentKey) : name;
}

CConfigValue CTextConfig::ReadValue(std::string_view name, int32_t type) const {
  CConfigValue v;
  GetTyped(KeyOrCurrent(name), v, type);
  return v;
}

float CTextConfig::GetFloat(std::string_view name) {
  return ReadValue(name, ConfigType::Float).number;
}

int32_t CTextConfig::GetInt(std::string_view name) {
  return ReadValue(name, ConfigType::Int).integer;
}

std::string CTextConfig::GetString(std::string_view name) {
  return ReadValue(name, ConfigType::String).text;
}

bool CTextConfig::GetBool(std::string_view name) { return ReadValue(name, ConfigType::Bool).flag; }

uint32_t CTextConfig::GetHex(std::string_view name) { return ReadValue(name, ConfigType::Hex).hex; }

int32_t CTextConfig::GetPackedRgb(std::string_view name) {
  return ReadValue(name, ConfigType::PackedRgb).integer;
}

CVector3 CTextConfig::GetVector3(std::string_view name) {
  const Float4 v = ReadValue(name, ConfigType::Vector3).floats;
  return {v[0], v[1], v[2]};
}

Float4 CTextConfig::GetVector4(std::string_view name) {
  return ReadValue(name, ConfigType::Vector4).floats;
}

Float2 CTextConfig::GetVector2(std::string_view name) {
  const Float4 v = ReadValue(name, ConfigType::Vector2).floats;
  return {v[0], v[1]};
}

Float4 CTextConfig::GetColour(std::string_view name) {
  // Bytes from high to low become red, green, blue and alpha, so 0xFF8000FF gives 1, about 0.502,
  // 0 and 1.
  const uint32_t hex = GetHex(name);
  return {static_cast<float>((hex >> 24) & 0xFF) / 255.0f,
          static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
          static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f};
}

const char* CTextConfig::GetValueText(std::string_view name) {
  auto it = m_keys.find(KeyOrCurrent(name));
  return it == m_keys.end() ? nullptr : it->second.c_str();
}

// ---------------------------------------------------------------- helpers

bool IsNameInsideBase(std::string_view name) { return zvac::StaysInFolder(name); }

bool IsUsableSection(const CTextConfig* section) { return section && !section->IsEmpty(); }

bool IsUsableSectionWith(const CTextConfig* section, const CTextureManager* textures) {
  return textures && IsUsableSection(section);
}

bool ReadConfigRect(float& x0, float& y0, float& x1, float& y1, CTextConfig* section) {
  if (!section) return true;
  // Each field keeps the caller's value when neither of its keys is present. x wins over x0, and w
  // is added to the x0 just settled, so x = 10 with w = 5 gives x0 = 10 and x1 = 15.
  if (section->HasKey("x"))
    x0 = section->GetFloat();
  else if (section->HasKey("x0"))
    x0 = section->GetFloat();
  if (section->HasKey("y"))
    y0 = section->GetFloat();
  else if (section->HasKey("y0"))
    y0 = section->GetFloat();
  if (section->HasKey("w"))
    x1 = x0 + section->GetFloat();
  else if (section->HasKey("x1"))
    x1 = section->GetFloat();
  if (section->HasKey("h"))
    y1 = y0 + section->GetFloat();
  else if (section->HasKey("y1"))
    y1 = section->GetFloat();
  return true;
}

bool ReadConfigSize(Float2& point, CTextConfig* section) {
  if (!section) return true;
  // x is preferred to w, and y to h.
  if (section->HasKey("x"))
    point[0] = section->GetFloat();
  else if (section->HasKey("w"))
    point[0] = section->GetFloat();
  if (section->HasKey("y"))
    point[1] = section->GetFloat();
  else if (section->HasKey("h"))
    point[1] = section->GetFloat();
  return true;
}

bool CGLConfigRect::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  return ReadConfigRect(x0, y0, x1, y1, section);
}

}  // namespace plivor
