/*
 * Folds single bytes for sorting file names, and gives two forms of a name's extension. Fold maps
 * upper case to lower and accented letters to a base letter through three tables matched by
 * position. FoldedCompare orders the folded bytes and breaks ties with a flag that puts four
 * letters after their base.
 */
#include "waveeditor/document/FileNames.h"

#include <cstring>

#include "zvac/files/ZvPath.h"

namespace waveeditor {

namespace {

// Windows-1252 bytes, position by position.
constexpr unsigned char kUpperAccented[22] = {193, 192, 194, 197, 196, 198, 199, 201,
                                              200, 202, 205, 204, 206, 209, 211, 210,
                                              212, 214, 218, 217, 219, 220};
// Shares positions with the upper table and with kBaseLetters, whose 22 letters (before the
// terminator) give each entry's base.
constexpr unsigned char kLowerAccented[22] = {225, 224, 226, 229, 228, 230, 231, 233,
                                              232, 234, 237, 236, 238, 241, 243, 242,
                                              244, 246, 250, 249, 251, 252};
constexpr char kBaseLetters[] = "aaaaaaceeeiiinoooouuuu";

// The position of c in the table, or -1 when it is absent.
int IndexIn(const unsigned char (&table)[22], unsigned char c) {
  const void* at = std::memchr(table, c, sizeof table);
  return at ? static_cast<int>(static_cast<const unsigned char*>(at) - table) : -1;
}

// The folded byte, and whether it is one of the letters that sort after
// their base letter.
unsigned char Fold(unsigned char c, bool& after) {
  if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
  // Upper accented letters become their lower forms first, so the flag and the base mapping treat
  // both cases alike.
  if (const int i = IndexIn(kUpperAccented, c); i >= 0) c = kLowerAccented[i];
  after = c == 228 || c == 230 || c == 246 || c == 252;  // ä æ ö ü
  // Only bytes from 0x80 on are looked up, so ASCII stays as the case step left it.
  if (c >= 0x80) {
    if (const int i = IndexIn(kLowerAccented, c); i >= 0)
      c = static_cast<unsigned char>(kBaseLetters[i]);
  }
  return c;
}

}  // namespace

std::string FileExtension(const char* path) { return zvac::GetExtension(path).GetText(); }

std::string DottedExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  // The dot counts among the four characters.
  return std::string(name.substr(dot, 4));
}

int FoldedCompare(unsigned char a, unsigned char b) {
  bool afterA = false, afterB = false;
  const unsigned char fa = Fold(a, afterA);
  const unsigned char fb = Fold(b, afterB);
  if (fa != fb) return fa < fb ? -1 : 1;
  // Equal folded bytes with equal flags compare equal; otherwise the flagged byte sorts after.
  if (afterA == afterB) return 0;
  return afterA ? 1 : -1;
}

}  // namespace waveeditor
