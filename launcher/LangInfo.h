// The launcher's layout file "langinfo": window size, pictures, where the main
// program lies, and the grid of flags with their languages.
//
// The file is read line by line (Windows-1252). A line that equals a key
// (letter case ignored) takes the next line as its value; every other line is
// ignored, and a later key overrides an earlier one. "#FLAGS&LANGUAGES#"
// creates the grid anew with the column and row counts read so far and reads
// two lines per cell (language code, flag picture), row by row; the file may
// end in the middle of a cell, and lines after the grid are keys again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// One cell of the grid. Only a cell with a picture is a flag: it is painted
// and can be clicked. The edges are set when the flag is painted.
struct FlagCell {
  std::string language;
  std::string picture;  // relative to the application folder
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool IsFlag() const { return !picture.empty(); }
};

struct LangInfo {
  int32_t formWidth = 0;
  int32_t formHeight = 0;
  std::string background;
  std::string picture;
  int32_t pictureStartX = 0;
  int32_t pictureStartY = 0;
  std::string windowTitle;
  std::string exeToCallUppPfad;
  std::string exeToCallDownPfad;
  std::string windowToWaitFor[3];  // kept, not used
  int32_t startPositionX = 0;
  int32_t startPositionY = 0;
  int32_t distanceX = 0;
  int32_t distanceY = 0;
  int32_t flagSizeX = 0;
  int32_t flagSizeY = 0;
  int16_t coloums = 0;
  int16_t rows = 0;

  // The grid as it was created: gridColumns x gridRows cells.
  int32_t gridColumns = 0;
  int32_t gridRows = 0;
  std::vector<FlagCell> cells;  // column-major: cells[column * gridRows + row]

  FlagCell& Cell(int32_t column, int32_t row) {
    return cells[static_cast<size_t>(column) * static_cast<size_t>(gridRows) +
                 static_cast<size_t>(row)];
  }
  const FlagCell& Cell(int32_t column, int32_t row) const {
    return cells[static_cast<size_t>(column) * static_cast<size_t>(gridRows) +
                 static_cast<size_t>(row)];
  }
};

// The most cells a grid may have.
inline constexpr int64_t kMaxGridCells = 10000;

// The message shown for a layout file that fails its checks.
inline constexpr const char* kLangInfoCorruptText =
    "The File langinfo is corrupted. Can't open Languagemenu !!";

// Reads the layout from the file's bytes into info (values not in the file
// keep what info held). False when a value fails its check: a number that is
// not numeric or does not fit, a text value that begins with "#", a negative
// count or a grid of more than kMaxGridCells cells, a language code that is
// not 1 to 16 letters, digits, "-" or "_", or a picture name with ".." or an
// absolute part. why (when given) then names the line.
bool ParseLangInfo(std::string_view bytes, LangInfo& info, std::string* why = nullptr);

// A language code the launcher accepts: 1 to 16 ASCII letters, digits, "-", "_".
bool IsLanguageCode(std::string_view code);

// A picture name that stays inside the application folder: no ".." part, no
// leading separator, no drive letter.
bool IsInsidePictureName(std::string_view name);

}  // namespace launcher
