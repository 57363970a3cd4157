// Text configuration files of the GL toolkit as the generator writes them:
// sections of keys in the order they were added, one "key = value" line
// each, subsections between "#begin_ name" and "#end", every line ended by
// CR LF.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvan::arrangergen {

class ConfigSection {
 public:
  // Adds a key (a key given twice keeps both lines: the reader takes the
  // last); returns this section for chaining.
  ConfigSection& Key(const std::string& name, const std::string& value);
  ConfigSection& Key(const std::string& name, double value);
  ConfigSection& Key(const std::string& name, int value);
  ConfigSection& Bool(const std::string& name, bool value);
  // 0xRRGGBB, or 0xRRGGBBAA with eight digits.
  ConfigSection& Hex(const std::string& name, unsigned value, int digits = 6);
  // Floats joined by commas ("1,0.5").
  ConfigSection& Floats(const std::string& name, std::initializer_list<double> values);
  // The rect keys x, y, w, h.
  ConfigSection& Rect(double x, double y, double w, double h);
  // A subsection; a second call with the name returns the same one.
  ConfigSection& Section(const std::string& name);

  const std::vector<std::pair<std::string, std::string>>& Keys() const { return m_keys; }
  const std::vector<std::pair<std::string, ConfigSection>>& Sections() const { return m_sections; }

  // The file's text.
  std::string Text() const;

 private:
  void Write(std::string& out, int depth) const;

  std::vector<std::pair<std::string, std::string>> m_keys;
  std::vector<std::pair<std::string, ConfigSection>> m_sections;
};

// A number as the reader scans it ("%f"): at most six significant digits,
// no exponent.
std::string Number(double value);
// Two-digit list names: "00_Name", "01_Name" ... (the reader keeps
// sections and keys in name order).
std::string Listed(int index, const std::string& name);

}  // namespace korvan::arrangergen
