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
  // The window's shape: a picture of the window's size in the tier's graphics
  // folder (`mask` + ".bmp"); the window keeps what is not black. Empty: a
  // plain rectangle.
  std::string mask;
  Painter maskPaint;
};

// A text in the interface languages: English, and German where it differs
// (empty: the English text).
struct TextEntry {
  std::string key;
  std::string text;
  std::string german;
};

// Draws a picture that exists once per interface language ("en", "de").
using LanguagePainter =
    std::function<void(QPainter&, const QRect& target, const std::string& language)>;

// A picture of the 1024 tier with a variant per language: "<file>._<code>"
// beside the generic file, which holds the English one. The language launcher
// copies the chosen variant over the generic file.
struct LanguagePictureSpec {
  std::string file;
  Rect size;  // only width and height count
  LanguagePainter paint;
};

// One note of a generated sound: a sine that rises in 5 ms and dies away.
struct Note {
  double frequency = 0;  // Hz
  double start = 0;      // seconds
  double length = 0;     // seconds
  double level = 0;      // 0 to 1
};

// The intro picture: a logo centred on the screen and its mask (black where
// the logo goes, white elsewhere), drawn per tier; and its sound.
struct IntroSpec {
  Rect size;  // width and height at 1280 pixels
  Painter logo;
  Painter mask;
  std::vector<Note> sound;
};

// A picture of its own file below every tier's graphics folder, drawn at the
// tier's scale (no scene refers to it by name).
struct LoosePictureSpec {
  std::string file;  // below the tier folder, "\\"-separated
  Rect size;         // only width and height count
  Painter paint;
};

struct SkinSpec {
  std::string databaseName;
  std::string baseName;  // application XML and cache files: base name + tier width
  std::string title;
  Attributes application;  // further attributes of APPLICATION
  Attributes specials;     // the application's name-value pairs
  std::string
      fontFile;  // the bundled fallback font, relative to the application folder (empty: none)
  std::vector<SceneSpec> scenes;
  std::vector<TextEntry> texts;
  IntroSpec intro;
  Painter icon;  // the program's icon, 32 x 32 pixels
  std::vector<LanguagePictureSpec> languagePictures;
  std::vector<LoosePictureSpec> loosePictures;
};

// The interface languages; the generic files hold the first.
inline const std::vector<std::string> kLanguages = {"en", "de"};

SkinSpec DefaultSkin();

}  // namespace korvan::skingen
