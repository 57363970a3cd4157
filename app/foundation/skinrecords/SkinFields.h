#pragma once
// The fields that the skin database's own records and the transfer records
// handed to the skin engine have in common. Each record kind is declared once
// here; the database records add their tables, the transfer records add their
// table operations.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvan::skindb {

// One row of a special or shortcut table.
struct NameValue {
  std::string name;
  std::string value;
  bool operator==(const NameValue&) const = default;
};

// Rows 1 to n of a name-value table are held at [0] to [n-1]; row 0, which
// always stays empty, is not stored.
using NameValueRows = std::vector<NameValue>;
// Entries 1 to n of a list of names, held at [0] to [n-1].
using NameList = std::vector<std::string>;

struct ApplicationFields {
  std::string name;
  std::string TextPath;
  std::string Mypath;
  std::string quicktipFont;
  std::int32_t quicktipfontsize = 0;
  std::string QuicktipBackColor;
  std::string QuicktipForeColor;
  std::string RawPath;
  std::string PersistancePath;
  std::string Helppath;
  std::int32_t BPM = 0;
  bool operator==(const ApplicationFields&) const = default;
};

struct SceneFields {
  std::string Slide;
  std::string name;
  std::string XMLpath;
  std::string RawButtonsPath;
  std::string RawBitmapPath;
  std::int32_t state = 0;
  std::string windowName;
  std::string windowMask;
  std::int32_t windowWidth = 0;
  std::int32_t windowTop = 0;
  std::int32_t windowHeight = 0;
  std::int32_t windowLeft = 0;
  std::string TextFile;
  std::string iniFile;
  bool operator==(const SceneFields&) const = default;
};

// Fields 1 to 19 of a picture description. In the database's record `text`
// holds the text key; in the transfer record it holds the text itself.
struct PictureFields {
  std::string scene;
  std::string SubTyp;
  std::string name;
  std::string Font;
  std::int32_t Size = 0;
  std::string Color;
  std::string Alignment;
  std::string style;
  std::string orientation;
  std::string text;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string Path;
  std::int32_t loaded = 0;
  std::int32_t memdc = 0;
  std::int32_t data = 0;
  std::int32_t pitch = 0;
  bool operator==(const PictureFields&) const = default;
};

// The fields of an element description other than its two tables. In the
// database's record `QuickTip` holds the text key; in the transfer record the
// text itself.
struct ElementFields {
  std::string Slide;
  std::string buttonname;
  std::string scene;
  std::string Buttonsubtyp;
  std::string QuickTip;
  std::int32_t QuicktipWait = 0;
  std::string Cursor;
  std::string state;
  std::string ResizeAlignment;
  std::string ResizeDirection;
  std::string ResizeMode;
  std::string ResizePattern_P;
  std::string ResizePattern_A;
  std::string ResizePattern_PR;
  std::string ResizePattern_AR;
  std::string ResizePattern_SCROLLHEAD;
  std::string ResizePattern_SCROLLBG;
  std::string ClickMaskPath;
  std::string Active;
  std::string Invisible;
  std::string Passive;
  std::string PassiveRollover;
  std::string ActiveRollover;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string FunctionName;
  std::string FunctionValue;
  std::int32_t Pointerposition = 0;
  std::int32_t Phases = 0;
  std::int32_t Defaultphase = 0;
  std::int32_t min = 0;
  std::int32_t max = 0;
  std::int32_t Med = 0;
  std::int32_t Pointermin = 0;
  std::int32_t Pointermax = 0;
  std::int32_t PointerMed = 0;
  std::string orientation;
  std::int32_t PoinerWidth = 0;
  std::int32_t Pointerheight = 0;
  std::string UpperCurve;
  std::string LowerCurve;
  std::string RadioGroup;
  std::string Direction;
  std::int32_t StartWert = 0;
  std::string Persistent;
  std::string Behave;
  std::string Order;
  std::int32_t MausPos = 0;
  std::int32_t MausPosX = 0;
  std::int32_t MausPosY = 0;
  std::int32_t fadeStartTime = 0;
  std::string ScrollerCornerLT;
  std::string ScrollerCornerRB;
  std::string ScrollerBackground;
  std::string ScrollerHeadLT;
  std::string ScrollerHeadRB;
  std::string ScrollerHead;
  std::int32_t ScrollerHeadOffset = 0;
  std::int32_t ScrollerHeadMinSize = 0;
  std::int32_t ChildIndex = 0;
  bool operator==(const ElementFields&) const = default;
};

// --- the skin database's own records ---------------------------------------

struct ApplicationRecord : ApplicationFields {
  NameValueRows specials;
  bool operator==(const ApplicationRecord&) const = default;
};

struct SceneRecord : SceneFields {
  NameList firstElements;
  NameList secondElements;
  NameList lastElements;
  NameValueRows specials;
  bool operator==(const SceneRecord&) const = default;
};

struct PictureRecord : PictureFields {
  bool operator==(const PictureRecord&) const = default;
};

struct ElementRecord : ElementFields {
  NameValueRows shortcuts;
  NameValueRows specials;
  bool operator==(const ElementRecord&) const = default;
};

}  // namespace korvan::skindb
