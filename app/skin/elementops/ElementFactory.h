// The element factory's keyword table: which class an element keyword makes,
// which arguments (by letter) its creation takes, and what the factory does
// with the new element. The engine's CreateElements walks it
// (ElementFactory.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQAppMaster2;
class RQElement;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQTextMaster;
class RQToolBox2;
class RQTransferBitmap;
class RQTransferbutton;

// Everything the factory can hand an element at its creation, by letter.
// A row hands over only the letters it names; the rest stay empty.
struct ElementArguments {
  RQTransferbutton* D = nullptr;              // the element's description
  KeyedList<RQTransferBitmap*>* B = nullptr;  // picture descriptions by name
  KeyedList<RQTransferbutton*>* E = nullptr;  // element descriptions by name
  RQPersistanceMaster2* P = nullptr;          // persistence scopes
  RQSourceMaster* S = nullptr;                // picture cache
  RQToolBox2* T = nullptr;                    // tool box
  RQInterface* I = nullptr;                   // the bridge
  RQAppMaster2* M = nullptr;                  // the engine
  int32_t X = 0;                              // the element index
  KeyedList<int32_t>* L = nullptr;            // open lists
  KeyedList<int32_t>* N = nullptr;            // running switch-on animations
  KeyedList<int32_t>* F = nullptr;            // running switch-off animations
  KeyedList<int32_t>* Q = nullptr;            // step matrices in a drag
  int32_t R = 0;                              // the tempo
  std::string A;                              // the application folder
  RQTextMaster* W = nullptr;                  // the text table

  // Only the named letters kept; the others emptied.
  ElementArguments Only(std::string_view letters) const;
};

// The per-kind collections an element index may enter.
enum class ElementKind {
  None,
  Button,
  Scroller,
  ComboBox,
  Turner,
  TextEdit,
  ListBox,
  TextListBox,
  TurnTable,
  Equalizer,
  WaveGraph,
  Taktleiste,
  DrumMatrix
};

// The member called after creation.
enum class ElementExtra { None, FadeColl, Interface };

struct KeywordRow {
  int32_t row = 0;        // 1 to 30, in the order the rows are tried
  const char* word;       // rows 1 and 2: found anywhere; rows 3 to 29: the whole keyword
  const char* otherWord;  // a second whole keyword of the row, or nullptr
  const char* letters;    // CreateElement's arguments in order; nullptr: not called
  ElementExtra extra;
  bool leinwand;  // gets its scene window's canvas
  ElementKind kind;
  bool paintOrder;  // enters its scene's paint layer
  // Makes the element object of the row.
  std::unique_ptr<RQElement> (*make)();
  // Calls its CreateElement with the arguments of `letters`.
  void (*create)(RQElement& element, const KeywordRow& row, const ElementArguments& arguments);
};

// The row of an element keyword: "BUTTON" anywhere (any letter case) first,
// then "scroller" anywhere, then the whole keyword against the words of rows
// 3 to 29 (letter case ignored), else row 30.
const KeywordRow& FindKeywordRow(std::string_view keyword);

}  // namespace korvan
