// A small skin written for the element and scene tests: twelve little
// scenes, an element of every interesting keyword, buttons for the hit
// tests and plain colour pictures, written with the skin generator's writer.
//
//  scene  name    window (1280 tier)     role
//  1..12  S1..S12 10*i, 10*i, 100 x 100   plain, unless below
//  2      S2      10, 10, 300 x 200       the keyword zoo
//  3      S3      300, 300, 100 x 100     free (PARENT false)
//  4      S4      50, 320, 120 x 90       free-moveable, over S9 when both are shown
//  5      S5      0, 0, 640 x 480         parent with the hit-test buttons
//  9      S9      20, 300, 100 x 80       a child with one button
//  10     S10     0, 0, 100 x 100         paint layers
//  12     S12     50, 0, 1000 x 600       800 x 480 at 40, 0 on the 1024 tier
#pragma once

#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "SkinEngineSupport.h"
#include "skin/scenes/RQSceneWindow.h"
#include "skingen/SkinDescription.h"
#include "skingen/SkinWriter.h"

namespace korvan::test {

namespace fixture {

using skingen::Attributes;
using skingen::ElementSpec;
using skingen::PictureSpec;
using skingen::Rect;
using skingen::SceneSpec;

inline ElementSpec Element(const std::string& name, const std::string& keyword, Rect position,
                           const std::string& order = "", Attributes more = {}) {
  ElementSpec e;
  e.group = "SURFACEELEMENT";
  e.name = name;
  if (!keyword.empty()) e.attributes.emplace_back("SUBTYP", keyword);
  if (!order.empty()) e.attributes.emplace_back("ORDER", order);
  for (auto& a : more) e.attributes.push_back(std::move(a));
  e.position = position;
  return e;
}

// A colour picture: an RGB brush filling the element's rectangle.
inline PictureSpec Colour(const std::string& name, const std::string& hex) {
  return PictureSpec{"BITMAP", name, "RGBBrush", hex, {}, {}, {}};
}

inline skingen::SkinSpec Spec() {
  skingen::SkinSpec skin;
  skin.databaseName = "Fixture skin";
  skin.baseName = "fixture";
  skin.title = "Fixture";
  skin.application = {{"BPM", "120"}};
  for (int i = 1; i <= 12; ++i) {
    SceneSpec s;
    s.name = "S" + std::to_string(i);
    s.file = "s" + std::to_string(i) + ".xml";
    s.window = {10 * i, 10 * i, 100, 100};
    s.defaultSubtyp = "Bitmap";
    skin.scenes.push_back(std::move(s));
  }
  auto& scenes = skin.scenes;
  const auto scene = [&](int i) -> SceneSpec& { return scenes[size_t(i - 1)]; };

  // The keyword zoo.
  scene(2).window = {10, 10, 300, 200};
  scene(2).pictures = {Colour("Z_Red", "&H0000FF")};
  ElementSpec button = Element("Z_Button", "Button", {10, 10, 40, 20}, "second");
  button.source = {{"PASSIVE", "Z_Red"}};
  button.function = {{"FUNCTIONNAME", "Play"}, {"FUNCTIONVALUE", "1"}};
  button.shortcuts = {{"PUSH", "Space"}};
  ElementSpec combo = Element("Z_combobox", "combobox", {1, 1, 5, 5});
  combo.specials = {{"ListScroller", "Z_LateScroller"}};
  scene(2).elements = {
      button,
      Element("Z_ButtonScroller", "BUTTONSCROLLER", {1, 1, 5, 5}),
      Element("Z_HScroller", "HSCROLLER", {1, 1, 5, 5}),
      Element("Z_PopupScroller", "PopupScroller", {1, 1, 5, 5}),
      combo,
      Element("Z_COMBOBOX2", "COMBOBOX2", {1, 1, 5, 5}),
      Element("Z_BlankCombobox", " COMBOBOX", {1, 1, 5, 5}),
      Element("Z_treeview", "treeview", {1, 1, 5, 5}),
      Element("Z_ListView", "ListView", {1, 1, 5, 5}),
      Element("Z_NoKeyword", "", {1, 1, 5, 5}),
      Element("Z_ContextMenu", "CONTEXTMENU", {1, 1, 5, 5}, "first"),
      Element("Z_PlayerControl", "PLAYERCONTROL", {1, 1, 5, 5}),
      Element("Z_WaveEditor", "WAVEEDITOR", {1, 1, 5, 5}),
      Element("Z_Common", "COMMON", {1, 1, 5, 5}, "Second"),
      Element("Z_Strip", "STRIP", {1, 1, 5, 5}, "middle"),
      Element("Z_Equalizer", "EQUALIZER", {1, 1, 5, 5}),
      Element("Z_Animation", "ANIMATION", {1, 1, 5, 5}),
      Element("Z_DrumMatrix", "DRUMMATRIX", {1, 1, 5, 5}),
      Element("Z_Twin", "IMAGE", {1, 1, 5, 5}),
      Element("z_twin", "IMAGE", {1, 1, 5, 5}),
      Element("Z_LateScroller", "scroller", {1, 1, 5, 5}),
      Element("Z_Tag", "TAGEDIT", {20, 30, 120, 40}),
  };

  scene(3).window = {300, 300, 100, 100};
  scene(3).specials = {{"PARENT", "false"}};
  scene(4).window = {50, 320, 120, 90};
  scene(4).specials = {{"FREEMOVEABLE", "true"}};

  // Hit tests: overlapping buttons in several layers.
  scene(5).window = {0, 0, 640, 480};
  ElementSpec inactive = Element("H_Inactive", "Button notouch", {300, 100, 50, 50}, "last");
  scene(5).elements = {
      Element("H_First", "BUTTON", {100, 100, 50, 50}, "first"),
      Element("H_Last", "BUTTON", {100, 100, 50, 50}, "last"),
      Element("H_Second", "PUSHBUTTON", {200, 100, 50, 50}, "second"),
      Element("H_SecondToo", "BUTTON", {200, 100, 50, 50}, "second"),
      inactive,
      Element("H_Turner", "TURNER", {400, 100, 50, 50}, "last"),
      Element("H_Under", "BUTTON", {500, 100, 50, 50}, "first"),
      Element("H_Invisible", "BUTTON", {500, 100, 50, 50}, "last", {{"STATE", "Invisible"}}),
      Element("H_Image", "IMAGE", {0, 0, 640, 480}, "first"),
  };
  scene(6).elements = {Element("C_Combo", "COMBOBOX", {1, 1, 20, 20}),
                       Element("C_List", "LISTBOX", {1, 30, 60, 40}),
                       Element("C_Titles", "TEXTLISTBOX", {1, 75, 60, 20})};
  scene(9).window = {20, 300, 100, 80};
  scene(9).elements = {Element("N_Button", "BUTTON", {10, 10, 50, 40})};

  // Paint layers: LAST over SECOND over FIRST, whatever the order of description
  // (untouchable buttons paint their passive picture on the scene).
  scene(10).window = {0, 0, 100, 100};
  scene(10).pictures = {Colour("P_Red", "&H0000FF"), Colour("P_Green", "&H00FF00"),
                        Colour("P_Blue", "&HFF0000")};
  ElementSpec last = Element("P_Last", "BUTTON notouch", {40, 40, 40, 40});
  last.source = {{"PASSIVE", "P_Blue"}};
  ElementSpec second = Element("P_Second", "BUTTON notouch", {20, 20, 40, 40}, "SECOND");
  second.source = {{"PASSIVE", "P_Green"}};
  ElementSpec first = Element("P_First", "BUTTON notouch", {0, 0, 40, 40}, "first");
  first.source = {{"PASSIVE", "P_Red"}};
  ElementSpec stray = Element("P_Stray", "BUTTON notouch", {0, 0, 100, 100}, "behind");
  stray.source = {{"PASSIVE", "P_Red"}};
  scene(10).elements = {last, second, first, stray};

  scene(12).window = {50, 0, 1000, 600};
  return skin;
}

}  // namespace fixture

// The fixture skin written into a temporary application folder.
class FixtureSkin {
 public:
  FixtureSkin() {
    const auto result = skingen::WriteSkin(fixture::Spec(), QString::fromStdString(Path()), {}, {});
    EXPECT_TRUE(result.ok) << result.error.toStdString();
  }
  // The application folder with a trailing "/".
  std::string Path() const { return m_dir.Path() + "/"; }
  std::string File(const std::string& relative) const { return m_dir.Path() + "/" + relative; }

 private:
  testsupport::TempDir m_dir{"fixture-skin"};
};

}  // namespace korvan::test

namespace korvan::test {

// An engine started on the fixture skin (no intro; on black unless told).
struct FixtureEngine {
  explicit FixtureEngine(const ScreenMetrics& screen = {1280, 1024, 15, 15}, bool onblack = true)
      : engine(screen) {
    engine.SetFlags("Nointro");
    EXPECT_EQ(engine.Start(skin.Path(), onblack), 0);
  }
  RQSceneWindow& Window(int32_t scene) { return *engine.GetSceneWindow(scene); }

  FixtureSkin skin;
  TestEngine engine;
};

}  // namespace korvan::test
