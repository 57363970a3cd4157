/*
 * Reads a Windows-1252 text of key lines, each followed by a value line, into a LangInfo; lines
 * that are not a known key are skipped. Number keys are rounded half to even and range-checked.
 * Picture names and the program folder must be relative paths without parent steps. The grid key
 * then reads one language line and one picture line per cell, sized by the #COLOUMS# and #ROWS#
 * values stored before it, so those keys must come first. The first bad value stops parsing and
 * writes its line number, counted from 1, into why.
 */
#include "launcher/LangInfo.h"

#include <cmath>
#include <limits>
#include <string>

#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"

namespace launcher {
namespace {

// Number16 covers the grid counts, limited to 0 through 32767.
enum class Kind { Number, Number16, Text, Picture, Grid };

struct Key {
  const char* name;
  Kind kind;
};

constexpr Key kKeys[] = {
    {"#FORMWIDTH#", Kind::Number},       {"#FORMHEIGHT#", Kind::Number},
    {"#BACKGROUND#", Kind::Picture},     {"#PICTURE#", Kind::Picture},
    {"#PICTURE_START_X#", Kind::Number}, {"#PICTURE_START_Y#", Kind::Number},
    {"#WINDOWTITLE#", Kind::Text},       {"#EXETOCALLUPPFAD#", Kind::Text},
    {"#EXETOCALLDOWNPFAD#", Kind::Text}, {"#WINDOWTOWAITFOR1#", Kind::Text},
    {"#WINDOWTOWAITFOR2#", Kind::Text},  {"#WINDOWTOWAITFOR3#", Kind::Text},
    {"#STARTPOSITION_X#", Kind::Number}, {"#STARTPOSITION_Y#", Kind::Number},
    {"#DISTANCE_X#", Kind::Number},      {"#DISTANCE_Y#", Kind::Number},
    {"#FLAGSIZE_X#", Kind::Number},      {"#FLAGSIZE_Y#", Kind::Number},
    {"#COLOUMS#", Kind::Number16},       {"#ROWS#", Kind::Number16},
    {"#FLAGS&LANGUAGES#", Kind::Grid},
};

const Key* FindKey(std::string_view line) {
  if (line.empty() || line.front() != '#') {
    // Lines not starting with '#' are rejected without searching the table.
    return nullptr;  // most lines: values and grid cells
  }
  for (const Key& k : kKeys) {
    // The length must match exactly before EqualsText is asked, so a key name followed by other
    // text is not a key.
    if (line.size() == std::char_traits<char>::length(k.name) && korvan::EqualsText(line, k.name)) {
      return &k;
    }
  }
  return nullptr;
}

// A numeric value rounded half to even; false when it is not numeric or does
// not fit the range.
bool ToWhole(const std::string& value, int64_t low, int64_t high, int32_t& out) {
  // A value starting with '#' is refused, so a key line directly after another key is an error
  // rather than being taken as its value.
  if (value.empty() || value.front() == '#' || !korvan::IsNumeric(value)) {
    return false;
  }
  // The range is checked after rounding: "2.5" gives 2 and "3.5" gives 4.
  const double v = korvan::RoundHalfEven(korvan::Val(value));
  if (!std::isfinite(v) || v < static_cast<double>(low) || v > static_cast<double>(high)) {
    return false;
  }
  out = static_cast<int32_t>(v);
  return true;
}

void StoreNumber(LangInfo& info, std::string_view key, int32_t v) {
  struct Slot {
    const char* key;
    // Pointers to members let one table route every 32-bit key.
    int32_t LangInfo::*field;
  };
  static constexpr Slot kSlots[] = {
      {"#FORMWIDTH#", &LangInfo::formWidth},
      {"#FORMHEIGHT#", &LangInfo::formHeight},
      {"#PICTURE_START_X#", &LangInfo::pictureStartX},
      {"#PICTURE_START_Y#", &LangInfo::pictureStartY},
      {"#STARTPOSITION_X#", &LangInfo::startPositionX},
      {"#STARTPOSITION_Y#", &LangInfo::startPositionY},
      {"#DISTANCE_X#", &LangInfo::distanceX},
      {"#DISTANCE_Y#", &LangInfo::distanceY},
      {"#FLAGSIZE_X#", &LangInfo::flagSizeX},
      {"#FLAGSIZE_Y#", &LangInfo::flagSizeY},
  };
  for (const Slot& s : kSlots) {
    if (key == s.key) {
      info.*s.field = v;
    }
  }
  if (key == std::string_view("#COLOUMS#")) {
    // The narrowing keeps the value: Number16 values were already limited to 0 through 32767.
    info.coloums = static_cast<int16_t>(v);
  } else if (key == std::string_view("#ROWS#")) {
    info.rows = static_cast<int16_t>(v);
  }
}

void StoreText(LangInfo& info, std::string_view key, std::string value) {
  if (key == std::string_view("#BACKGROUND#")) {
    info.background = std::move(value);
  } else if (key == std::string_view("#PICTURE#")) {
    info.picture = std::move(value);
  } else if (key == std::string_view("#WINDOWTITLE#")) {
    info.windowTitle = std::move(value);
  } else if (key == std::string_view("#EXETOCALLUPPFAD#")) {
    info.exeToCallUppPfad = std::move(value);
  } else if (key == std::string_view("#EXETOCALLDOWNPFAD#")) {
    info.exeToCallDownPfad = std::move(value);
  } else if (key == std::string_view("#WINDOWTOWAITFOR1#")) {
    info.windowToWaitFor[0] = std::move(value);
  } else if (key == std::string_view("#WINDOWTOWAITFOR2#")) {
    info.windowToWaitFor[1] = std::move(value);
  } else if (key == std::string_view("#WINDOWTOWAITFOR3#")) {
    info.windowToWaitFor[2] = std::move(value);
  }
}

}  // namespace

// 1 to 16 ASCII letters, digits, '-' or '_'.
bool IsLanguageCode(std::string_view code) {
  if (code.empty() || code.size() > 16) {
    return false;
  }
  for (const char c : code) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) {
      return false;
    }
  }
  return true;
}

bool IsInsidePictureName(std::string_view name) {
  // Refuses a leading separator, a drive letter such as "C:" and any parent step; an empty name is
  // refused by none of these tests.
  if (!name.empty() && korvan::IsSeparator(name.front())) {
    return false;
  }
  if (name.size() >= 2 && name[1] == ':') {
    return false;  // a drive letter
  }
  return !korvan::HasParentStep(name);
}

// info is not reset: fields for keys missing from the text keep the values they came in with.
bool ParseLangInfo(std::string_view bytes, LangInfo& info, std::string* why) {
  const std::vector<std::string> lines = korvan::SplitLines(korvan::Cp1252ToUtf8(bytes));
  const auto fail = [&](size_t line, const char* what) {
    if (why != nullptr) {
      *why = "line " + std::to_string(line + 1) + ": " + what;
    }
    return false;
  };

  size_t i = 0;
  while (i < lines.size()) {
    const Key* key = FindKey(lines[i]);
    ++i;
    if (key == nullptr) {
      continue;
    }
    if (key->kind == Kind::Grid) {
      // The product is taken in 64 bits, so two counts of up to 32767 cannot overflow.
      if (static_cast<int64_t>(info.coloums) * info.rows > kMaxGridCells) {
        return fail(i - 1, "the grid has too many cells");
      }
      info.gridColumns = info.coloums;
      info.gridRows = info.rows;
      // The cells are sized from the counts read so far and start as default cells.
      info.cells.assign(static_cast<size_t>(info.gridColumns * info.gridRows), FlagCell{});
      // Fills row by row; each cell takes a language line and then a picture line. For 2 columns
      // and 1 row: language 1, picture 1, language 2, picture 2. If the text ends early, the
      // remaining cells stay default.
      for (int32_t r = 0; r < info.gridRows && i < lines.size(); ++r) {
        for (int32_t c = 0; c < info.gridColumns && i < lines.size(); ++c) {
          FlagCell& cell = info.Cell(c, r);
          cell.language = lines[i++];
          if (i < lines.size()) {
            cell.picture = lines[i++];
          }
          // An empty language passes only for a cell that is not a flag.
          if ((cell.IsFlag() || !cell.language.empty()) && !IsLanguageCode(cell.language)) {
            return fail(i - 1, "a language code is not 1 to 16 letters, digits, - or _");
          }
          if (!IsInsidePictureName(cell.picture)) {
            return fail(i - 1, "a flag picture lies outside the application folder");
          }
        }
      }
      // Lines after the grid are read as keys again.
      continue;
    }
    if (i >= lines.size()) {
      // A key on the last line ends parsing with success.
      break;  // a key on the last line has no value
    }
    std::string value = lines[i++];
    switch (key->kind) {
      case Kind::Number:
      case Kind::Number16: {
        int32_t v = 0;
        const bool wide = key->kind == Kind::Number;
        // Number keys accept the whole 32-bit range; counts accept 0 through 32767.
        const int64_t low = wide ? std::numeric_limits<int32_t>::min() : 0;
        const int64_t high =
            wide ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int16_t>::max();
        if (!ToWhole(value, low, high, v)) {
          return fail(i - 1,
                      wide ? "a value is not a number" : "a count is not a number of 0 or more");
        }
        StoreNumber(info, key->name, v);
        break;
      }
      case Kind::Picture:
        // An empty picture name is accepted.
        if (!value.empty() && (value.front() == '#' || !IsInsidePictureName(value))) {
          return fail(i - 1, "a picture name begins with # or lies outside the application folder");
        }
        StoreText(info, key->name, std::move(value));
        break;
      case Kind::Text:
        if (!value.empty() && value.front() == '#') {
          return fail(i - 1, "a text value begins with #");
        }
        // The program is started from below the product folder only.
        if (key->name == std::string_view("#EXETOCALLDOWNPFAD#") && !IsInsidePictureName(value)) {
          return fail(i - 1, "the program folder lies outside the product folder");
        }
        StoreText(info, key->name, std::move(value));
        break;
      case Kind::Grid:
        break;
    }
  }
  return true;
}

}  // namespace launcher
