#pragma once
// The default skin as data: scenes, their pictures and elements, the texts,
// all authored for a screen 1280 pixels wide. DefaultSkin.cpp fills it;
// SkinWriter.cpp turns it into files for every screen tier.
//
// To add a scene, add a SceneSpec to DefaultSkin() with its pictures and
// elements, and its texts to the text table; nothing else changes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QPainter;
class QRect;

namespace korvan::skingen {

// A rectangle in pixels of the 1280 tier.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Draws one picture into its rectangle of the tier's picture file. `target`
// is already scaled to the tier.
using Painter = std::function<void(QPainter&, const QRect& target)>;

using Attributes = std::vector<std::pair<std::string, std::string>>;

struct PictureSpec {
  std::string group;  // "BITMAP", "CURSOR" or "CLICKMASK"
  std::string name;
  std::string subtyp;  // empty: the scene's default picture gives it
  std::string file;    // picture file below the tier folder; an RGB brush's colour text
  Rect source;         // where the picture lies in its file
  Painter paint;       // empty for an RGB brush, which has no file
  Attributes text;     // attributes of the TEXT child node ("TEXT" is the text key)
};

struct ElementSpec {
  std::string group;  // "BUTTON", "MULTIBITMAP", "SURFACEELEMENT", "SCROLLER" or "SPECIAL"
  std::string name;
  Attributes attributes;  // SUBTYP, QUICKTIP, ORDER, STATE, PERSISTENT ...
  Rect position;
  Attributes source;  // picture names by state
  Attributes function;
  Attributes values;
  Attributes resize;
  Attributes shortcuts;
  Attributes specials;
};

struct SceneSpec {
  std::string name;  // the scene's name, also its element name in the application XML
  std::string file;  // scene XML file name
  Rect window;
  std::string windowName;
  Attributes specials;
  // The scene's default picture: every picture of the BITMAP group starts
  // from it. Its "TEXT" attributes go to the TEXT child node.
  std::string defaultSubtyp;
  Attributes defaultText;
  std::vector<PictureSpec> pictures;
  std::vector<ElementSpec> elements;
};

struct TextEntry {
  std::string key;
  std::string text;
};

struct SkinSpec {
  std::string databaseName;
  std::string baseName;  // application XML and cache files: base name + tier width
  std::string title;
  Attributes application;  // further attributes of APPLICATION
  Attributes specials;     // the application's name-value pairs
  std::string fontFile;    // the bundled fallback font, relative to the application folder
  std::vector<SceneSpec> scenes;
  std::vector<TextEntry> texts;
};

SkinSpec DefaultSkin();

}  // namespace korvan::skingen
