// One screen page of the default skin, built element by element: its
// background picture, buttons with their four pictures on the page's button
// sheet, text plates, scrollers and radio groups, every picture on the sheets
// the page names after its file.
#pragma once

#include <QColor>
#include <string>
#include <vector>

#include "skingen/SkinDescription.h"
#include "skingen/SkinPainters.h"

namespace korvan::skingen {

class PageBuilder {
 public:
  // `prefix` starts every picture name; `file` names the scene file and the
  // picture sheets; `plate` paints the text plates.
  PageBuilder(const char* scene, const char* file, const char* prefix, Rect window,
              const char* windowName, QColor backTop, QColor backBottom, Painter plate);

  std::string Picture(const std::string& name) const { return m_prefix + name; }

  // The page's background as an untouchable button under everything.
  void BackElement(const std::string& element);
  // A button with its four pictures on the page's button sheet.
  ElementSpec& Button(const std::string& name, const char* text, Rect at, const char* subtyp,
                      const char* quicktip, Glyph glyph = Glyph::None);
  // A text on a plate; `subtyp` "BUTTON push" takes presses.
  ElementSpec& Label(const std::string& name, const char* text, Rect at,
                     const char* subtyp = "BUTTON notouch");
  // The scroller track and head pictures, once per page.
  void ScrollerPictures();
  // A scroller from min to max (its pictures added when not yet there).
  void Scroller(const std::string& name, Rect at, bool vertical, int min, int max, int start,
                const char* quicktip);
  // Buttons of one radio group and the group; `first` starts active.
  void RadioGroup(const std::string& group, const std::vector<std::string>& members,
                  const std::string& first);

  ElementSpec& Add(ElementSpec e);
  SceneSpec& Scene() { return m_scene; }
  SceneSpec Take() { return std::move(m_scene); }

 private:
  std::string m_prefix;
  std::string m_file;
  Painter m_plate;
  SceneSpec m_scene;
  int m_labels = 0;
  int m_labelRow = 0;
  int m_buttons = 0;
  int m_buttonRow = 0;
  bool m_scrollerPictures = false;
};

}  // namespace korvan::skingen
