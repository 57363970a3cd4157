/*
 * Builds one scene page step by step. The constructor fills in the scene's name, its file (the
 * given name plus ".xml"), its window and default text, and adds a background picture the size of
 * the window. Each Button or Label call adds a picture of its own to a shared bitmap, stacked
 * below the previous one by a running row counter and named with a running number, then appends
 * the element through Add. Scroller adds its track and head pictures only once per page.
 * RadioGroup edits elements that were already added, so it must come after its members.
 */
#include "skingen/PageBuilder.h"

#include <cstdio>
#include <utility>

namespace korvan::skingen {

// The plate painter is kept for every later Label; the background's bitmap is named from the file
// name plus "_back.bmp".
PageBuilder::PageBuilder(const char* scene, const char* file, const char* prefix, Rect window,
                         const char* windowName, QColor backTop, QColor backBottom, Painter plate)
    : m_prefix(prefix), m_file(file), m_plate(std::move(plate)) {
  m_scene.name = scene;
  m_scene.file = std::string(file) + ".xml";
  m_scene.window = window;
  m_scene.windowName = windowName;
  m_scene.defaultSubtyp = "Bitmap";
  m_scene.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "12"},    {"COLOR", "&HF0ECE8"},
                         {"ALIGNMENT", "center"}, {"STYLE", "bold"}, {"ORIENTATION", "horizontal"}};
  m_scene.pictures.push_back({"BITMAP",
                              Picture("Back"),
                              "",
                              m_file + "_back.bmp",
                              {0, 0, window.width, window.height},
                              Background(backTop, backBottom, 16),
                              {}});
}

// Adds a non-touch element named by the caller that covers the whole window with the Back picture;
// ORDER "first".
void PageBuilder::BackElement(const std::string& element) {
  Add({"BUTTON",
       element,
       {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "first"}},
       {0, 0, m_scene.window.width, m_scene.window.height},
       {{"PASSIVE", Picture("Back")}},
       {{"FUNCTIONNAME", element}},
       {},
       {},
       {},
       {}});
}

// Each call gets a picture name with a new number, so no two buttons share pictures. Its pictures
// sit at the current row of the buttons bitmap, at the button's own width and height, and the row
// then moves down by that height: two 30-high buttons land at rows 0 and 30. A null text gives no
// TEXT or SIZE, so only the glyph is drawn.
ElementSpec& PageBuilder::Button(const std::string& name, const char* text, Rect at,
                                 const char* subtyp, const char* quicktip, Glyph glyph) {
  const std::string pictures = Picture("Button") + std::to_string(m_buttons++);
  Attributes words;
  if (text != nullptr) words = {{"TEXT", text}, {"SIZE", "11"}};
  Append(m_scene.pictures, ButtonPictures(pictures, m_file + "_buttons.bmp", glyph,
                                          {0, m_buttonRow, at.width, at.height}, words));
  m_buttonRow += at.height;
  return Add({"BUTTON",
              name,
              {{"SUBTYP", subtyp}, {"QUICKTIP", quicktip}, {"ORDER", "second"}},
              at,
              ButtonSources(pictures),
              {{"FUNCTIONNAME", name}},
              {},
              {},
              {},
              {}});
}

ElementSpec& PageBuilder::Label(const std::string& name, const char* text, Rect at,
                                const char* subtyp) {
  // Works like Button but in the labels bitmap with its own counter and row. The picture is
  // painted with the stored plate and normal-weight text, and the element shows that one picture
  // both passive and active.
  const std::string picture = Picture("Label") + std::to_string(m_labels++);
  m_scene.pictures.push_back({"BITMAP",
                              picture,
                              "",
                              m_file + "_labels.bmp",
                              {0, m_labelRow, at.width, at.height},
                              m_plate,
                              {{"TEXT", text}, {"SIZE", "11"}, {"STYLE", "normal"}}});
  m_labelRow += at.height;
  return Add({"BUTTON",
              name,
              {{"SUBTYP", subtyp}, {"ORDER", "second"}},
              at,
              {{"PASSIVE", picture}, {"ACTIVE", picture}},
              {{"FUNCTIONNAME", name}},
              {},
              {},
              {},
              {}});
}

void PageBuilder::ScrollerPictures() {
  // Only the first call adds pictures, so any number of scrollers share one track and one head.
  if (m_scrollerPictures) return;
  m_scrollerPictures = true;
  m_scene.pictures.push_back({"BITMAP",
                              Picture("Track"),
                              "",
                              m_file + "_scroller.bmp",
                              {0, 0, 320, 24},
                              ScrollerTrack(),
                              {}});
  // The head sits just below the 24-high track in the same scroller bitmap.
  m_scene.pictures.push_back({"BITMAP",
                              Picture("Head"),
                              "",
                              m_file + "_scroller.bmp",
                              {0, 24, 24, 24},
                              ScrollerHead(),
                              {}});
}

// MED is the integer midpoint: min 0 and max 127 give 63.
void PageBuilder::Scroller(const std::string& name, Rect at, bool vertical, int min, int max,
                           int start, const char* quicktip) {
  ScrollerPictures();
  Add({"SCROLLER",
       name,
       {{"SUBTYP", "scroller"}, {"QUICKTIP", quicktip}, {"ORDER", "second"}},
       at,
       {{"SCROLLERBACKGROUND", Picture("Track")}, {"SCROLLERHEAD", Picture("Head")}},
       {{"FUNCTIONNAME", name}},
       {{"ORIENTATION", vertical ? "vertical" : "horizontal"},
        {"MIN", std::to_string(min)},
        {"MAX", std::to_string(max)},
        {"MED", std::to_string((min + max) / 2)},
        {"STARTWERT", std::to_string(start)},
        {"POINTERWIDTH", "24"},
        {"POINTERHEIGHT", "24"},
        {"SCROLLHEADMINSIZE", "24"}},
       {},
       {},
       {}});
}

// A member's attributes are set on every element of that name already added; a name with no
// element gets none but still takes a place in the list.
void PageBuilder::RadioGroup(const std::string& group, const std::vector<std::string>& members,
                             const std::string& first) {
  Attributes list;
  for (const std::string& member : members) {
    for (ElementSpec& e : m_scene.elements) {
      if (e.name != member) continue;
      e.attributes.emplace_back("RADIOGROUP", group);
      if (member == first) e.attributes.emplace_back("STATE", "active");
    }
    char key[16];
    // Keys count up in member order (member01, member02, ...) from the list's size, so a missing
    // element leaves no gap in the numbering.
    std::snprintf(key, sizeof key, "member%02zu", list.size() + 1);
    list.emplace_back(key, member);
  }
  // The group element has an empty rectangle and ORDER "last", with the member list as its final
  // attribute set.
  Add({"SURFACEELEMENT",
       group,
       {{"SUBTYP", "RADIOGROUP"}, {"ORDER", "last"}},
       {0, 0, 0, 0},
       {},
       {{"FUNCTIONNAME", group}},
       {},
       {},
       {},
       list});
}

// Every element goes through here, and the reference it returns lets callers such as Button hand
// the new element back for more attributes.
ElementSpec& PageBuilder::Add(ElementSpec e) {
  m_scene.elements.push_back(std::move(e));
  return m_scene.elements.back();
}

}  // namespace korvan::skingen
