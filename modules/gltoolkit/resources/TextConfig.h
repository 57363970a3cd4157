// Text configuration files: every look-and-feel setting of the toolkit's
// widgets and of the arranger lives in plain text files of named sections of
// key/value pairs. CTextConfig holds one section (the root section stands for
// the whole file) and converts values on demand.
//
// Format, read token by token (FileStream.h tells the token rules):
//   "#begin_" NAME ... "#end"   a subsection NAME
//   "#begin" NAME ... "#end"    a group: its keys are stored as NAME_KEY
//   KEY SEPARATOR VALUE         a pair (the separator token is not looked at)
// A top-level "#end" ends the file; a value whose line has no line end is not
// stored. Reading stops at a nesting deeper than kMaxDepth as if the file
// ended there.
//
// Numbers are scanned in the C locale whatever locale the program runs in.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "gltoolkit/GLMath.h"
#include "gltoolkit/Vector.h"

namespace plivor {

class CFileStream;
class CTextConfig;
class CTextureManager;

// Type codes of CTextConfig::GetTyped.
namespace ConfigType {
inline constexpr int32_t Float = 0, Int = 1, String = 2, Bool = 3, PackedRgb = 4, Hex = 5,
                         Vector3 = 6, Vector4 = 7, Vector2 = 8;
}

// The output of CTextConfig::GetTyped: the field of the type asked for is set.
struct CConfigValue {
  float number = 0;     // Float
  int32_t integer = 0;  // Int, PackedRgb
  std::string text;     // String
  bool flag = false;    // Bool
  uint32_t hex = 0;     // Hex
  Float4 floats{};      // Vector3, Vector4, Vector2 (unread components 0)
};

// How an object configures itself from one section.
class IGLConfigurable {
 public:
  // Calls ConfigureOwn when the section is usable (present and not empty);
  // false without calling it otherwise.
  virtual bool Configure(CTextConfig* section, CTextureManager* textures);
  // The class's own reading; the base reads nothing.
  virtual bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) { return true; }
  // Copies the configured settings into another object of the same class.
  virtual void CopySettingsTo(IGLConfigurable* other) {}

 protected:
  ~IGLConfigurable() = default;
};

class CTextConfig {
 public:
  static constexpr int32_t kMaxDepth = 64;

  CTextConfig() = default;
  CTextConfig(const CTextConfig&) = delete;
  CTextConfig& operator=(const CTextConfig&) = delete;
  ~CTextConfig() = default;

  // The process-wide empty section handed out where a section must be given.
  static CTextConfig* SharedEmpty();

  // Parses the file (base path in front) into this section, merging with what
  // it holds; false and nothing changed when the file cannot be opened.
  bool Load(const std::string& path);
  // The statement reader over any stream; true when reading stopped for good
  // (end of the stream, a top-level "#end" or too deep a nesting).
  bool Parse(CFileStream& stream, const std::string& prefix);
  static void ReadToken(CFileStream& stream, std::string& token, bool& end);

  // ---- sections
  CTextConfig* FindSection(std::string_view name);
  CTextConfig* GetSection(std::string_view name);  // never null
  bool HasSection(std::string_view name) const;
  int32_t GetSectionCount() const { return static_cast<int32_t>(m_sections.size()); }
  int32_t GetKeyCount() const { return static_cast<int32_t>(m_keys.size()); }
  bool IsEmpty() const { return m_keys.empty() && m_sections.empty(); }

  CTextConfig* FirstSection();
  CTextConfig* NextSection();
  // The name under the section cursor; null past the end.
  const char* CurrentSectionName() const;
  // The n-th subsection in name order (0-based); the shared empty one past
  // the end.
  CTextConfig* SectionAt(int32_t n);

  // Keys in order; null past the end.
  const char* FirstKey();
  const char* NextKey();

  // ---- keys and values
  // Whether the key exists; it becomes the current key, found or not.
  bool HasKey(std::string_view name);
  // False and out untouched when the key does not exist; otherwise converts
  // the value (also when it does not parse) and gives true.
  bool GetTyped(std::string_view name, CConfigValue& out, int32_t type) const;

  // The getters read the current key when name is empty; a missing key gives
  // 0, false or an empty text.
  float GetFloat(std::string_view name = {});
  int32_t GetInt(std::string_view name = {});
  std::string GetString(std::string_view name = {});
  bool GetBool(std::string_view name = {});
  uint32_t GetHex(std::string_view name = {});
  int32_t GetPackedRgb(std::string_view name = {});
  CVector3 GetVector3(std::string_view name = {});
  Float4 GetVector4(std::string_view name = {});
  Float2 GetVector2(std::string_view name = {});
  // The hexadecimal value split into red (bits 24-31), green, blue, alpha.
  Float4 GetColour(std::string_view name = {});
  // The stored text itself; null when the key is missing.
  const char* GetValueText(std::string_view name = {});

 private:
  // The reading of one level; true when reading stops for good.
  bool ParseLevel(CFileStream& stream, const std::string& prefix, int32_t depth);
  std::string_view KeyOrCurrent(std::string_view name) const;
  // The value of a getter: the current key for an empty name, zeros when the
  // key is missing.
  CConfigValue ReadValue(std::string_view name, int32_t type) const;

  std::map<std::string, std::string, std::less<>> m_keys;
  std::map<std::string, std::unique_ptr<CTextConfig>, std::less<>> m_sections;
  std::string m_sectionCursor;
  bool m_sectionCursorValid = false;
  std::string m_keyCursor;
  bool m_keyCursorValid = false;
  std::string m_currentKey;
};

// A file name read from a configuration file that stays inside the base
// folder (zvac::StaysInFolder). Names that leave it are not opened.
bool IsNameInsideBase(std::string_view name);

// True when the section is present and not empty.
bool IsUsableSection(const CTextConfig* section);
// False without a texture manager, else IsUsableSection.
bool IsUsableSectionWith(const CTextConfig* section, const CTextureManager* textures);

// A rectangle x0, y0, x1, y1 configured with the ReadConfigRect rules.
class CGLConfigRect : public IGLConfigurable {
 public:
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// x0 from "x" (else "x0"), y0 from "y" (else "y0"); x1 = x0 + "w" (else
// "x1"), y1 = y0 + "h" (else "y1"); what is not found stays. Always true.
bool ReadConfigRect(float& x0, float& y0, float& x1, float& y1, CTextConfig* section);
// The first float from "x" (else "w"), the second from "y" (else "h").
bool ReadConfigSize(Float2& point, CTextConfig* section);

}  // namespace plivor
