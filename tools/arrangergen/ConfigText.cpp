/*
 * Turns values into the text the configuration reader scans, and builds the nested section tree
 * that Text writes out. Every Key overload ends in the string Key, so numbers pass through Number
 * and flags become true or false. Section finds a subsection by name or appends a new one. Write
 * puts out a section's keys first, then its subsections, indenting each level by two more blanks.
 */
#include "arrangergen/ConfigText.h"

#include <cmath>
#include <cstdio>

namespace korvan::arrangergen {

std::string Number(double value) {
  // Values this close to zero would print as 0.000000 or -0.000000, so they are set to plain 0 and
  // carry no sign.
  if (std::fabs(value) < 5e-7) value = 0;
  char text[64];
  // %.6f prints six decimals: 0.5 prints 0.500000 and is trimmed below to 0.5, and 2 prints
  // 2.000000 and is trimmed to 2.
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string s = text;
  // Trailing zeros of the fraction go, and the point with them.
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // This catches a negative value at the threshold that still prints as -0.000000 and would
  // otherwise be trimmed to -0.
  return s == "-0" ? "0" : s;
}

std::string Listed(int index, const std::string& name) {
  char prefix[8];
  // %02d pads the index to two digits (1 gives 01_), so name order matches index order from 0 to
  // 99.
  std::snprintf(prefix, sizeof prefix, "%02d_", index);
  return prefix + name;
}

ConfigSection& ConfigSection::Key(const std::string& name, const std::string& value) {
  m_keys.emplace_back(name, value);
  return *this;
}

ConfigSection& ConfigSection::Key(const std::string& name, double value) {
  return Key(name, Number(value));
}

ConfigSection& ConfigSection::Key(const std::string& name, int value) {
  return Key(name, std::to_string(value));
}

ConfigSection& ConfigSection::Bool(const std::string& name, bool value) {
  return Key(name, std::string(value ? "true" : "false"));
}

ConfigSection& ConfigSection::Hex(const std::string& name, unsigned value, int digits) {
  char text[16];
  // The * in %0*X takes its width from digits, so 0xFF8000 is written as 0xFF8000 with 6 digits
  // and as 0x00FF8000 with 8.
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return Key(name, std::string(text));
}

ConfigSection& ConfigSection::Floats(const std::string& name,
                                     std::initializer_list<double> values) {
  std::string text;
  // A comma goes only between values, so {1, 0.5} gives 1,0.5 and an empty list gives an empty
  // value, which Write then quotes.
  for (double v : values) text += (text.empty() ? "" : ",") + Number(v);
  return Key(name, text);
}

ConfigSection& ConfigSection::Rect(double x, double y, double w, double h) {
  return Key("x", x).Key("y", y).Key("w", w).Key("h", h);
}

ConfigSection& ConfigSection::Section(const std::string& name) {
  // The name is looked up first, so a repeated call adds to the same subsection instead of writing
  // a second block with that name.
  for (auto& [n, s] : m_sections)
    if (n == name) return s;
  m_sections.emplace_back(name, ConfigSection());
  return m_sections.back().second;
}

std::string ConfigSection::Text() const {
  std::string out;
  Write(out, 0);
  return out;
}

void ConfigSection::Write(std::string& out, int depth) const {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  for (const auto& [name, value] : m_keys) {
    // Values with blanks (or none at all) are quoted.
    const bool quote = value.empty() || value.find_first_of(" \t") != std::string::npos;
    out += indent + name + " = " + (quote ? "\"" + value + "\"" : value) + "\r\n";
  }
  // Subsections always come after all of this section's keys, whatever order they were added in;
  // #begin_ and #end sit at the parent's indent.
  for (const auto& [name, section] : m_sections) {
    out += indent + "#begin_ " + name + "\r\n";
    section.Write(out, depth + 1);
    out += indent + "#end\r\n";
  }
}

}  // namespace korvan::arrangergen
