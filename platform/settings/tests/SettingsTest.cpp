/*
 * Checks the settings file end to end: values with every escaped character survive a save and a
 * load into a fresh object, bad key names are refused, a save into an impossible folder fails
 * without touching what is there, hand-written files with stray lines still load, and the settings
 * folder follows the environment.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace platform::settings {
namespace {

TEST(Settings, ValuesComeBackAsTheyWereSet) {
  testsupport::TempDir dir("settings");
  // The folder does not exist yet, so Save has to create it.
  const std::string path = dir / "folder/some.ini";
  SettingsFile file(path);
  ASSERT_TRUE(file.Load());  // missing: empty
  // The names and values hold '=', backslashes, line breaks and brackets, and one name and its
  // value are empty.
  const struct {
    const char* key;
    std::string name, value;
  } cases[] = {
      {"Plain", "Name", "value"},
      {"Uninstall\\Korvan", "UninstallString", "\"/opt/korvan/uninstall\" --all"},
      {"Odd", "a=b", "line one\nline two\r\\end\\"},
      {"Odd", "", ""},
      {"Wide \xC3\xA4", "[x]", "=[y]="},
  };
  for (const auto& c : cases) ASSERT_TRUE(file.SetValue(c.key, c.name, c.value));
  ASSERT_TRUE(file.CreateKey("Empty"));
  ASSERT_TRUE(file.Save());

  SettingsFile again(path);
  ASSERT_TRUE(again.Load());
  for (const auto& c : cases) EXPECT_EQ(again.Value(c.key, c.name), c.value) << c.key;
  EXPECT_TRUE(again.HasKey("Empty"));
  EXPECT_FALSE(again.Value("Plain", "Other"));
  EXPECT_FALSE(again.Value("Missing", "Name"));
}

TEST(Settings, KeyNamesThatWouldBreakTheFileAreRefused) {
  SettingsFile file("/nonexistent/x.ini");
  // The tab is a control byte, so it is refused like the brackets, the line break and the empty
  // name.
  for (const char* bad : {"", "a]b", "[a", "a\nb", "tab\there"}) {
    EXPECT_FALSE(file.CreateKey(bad)) << bad;
    EXPECT_FALSE(file.SetValue(bad, "n", "v")) << bad;
  }
  EXPECT_FALSE(file.DeleteKey("never"));
}

TEST(Settings, AFileThatCannotBeWrittenIsLeftAsItWas) {
  testsupport::TempDir dir("settings");
  // A plain file where the folder should be makes both the folder creation and the write fail.
  testsupport::WriteFile(dir / "blocker", "a file, not a folder");
  SettingsFile file(dir / "blocker/x.ini");
  ASSERT_TRUE(file.SetValue("K", "n", "v"));
  EXPECT_FALSE(file.Save());
  EXPECT_EQ(testsupport::ReadFile(dir / "blocker"), "a file, not a folder");

  // Lines outside a key and lines without "=" are passed over.
  testsupport::WriteFile(dir / "hand.ini",
                         "stray=1\r\n[K]\r\nnoequals\r\nn=v\r\n[bad]x]\r\nm=w\r\n");
  // The header [bad]x] has a ']' inside its name, so the m=w after it is dropped rather than added
  // to K.
  SettingsFile hand(dir / "hand.ini");
  ASSERT_TRUE(hand.Load());
  EXPECT_EQ(hand.Value("K", "n"), "v");
  EXPECT_FALSE(hand.Value("K", "stray"));
  EXPECT_FALSE(hand.Value("K", "m"));
}

TEST(Settings, TheFolderFollowsTheEnvironment) {
  const char* home = std::getenv("HOME");
  const std::string savedHome = home != nullptr ? home : "";
  setenv("KORVAN_SETTINGS_DIR", "/own/place", 1);
  EXPECT_EQ(SettingsFolder(), "/own/place");
  unsetenv("KORVAN_SETTINGS_DIR");
  setenv("XDG_CONFIG_HOME", "/config", 1);
  EXPECT_EQ(SettingsFolder(), "/config/korvan");
  // A relative XDG_CONFIG_HOME is ignored, so HOME decides.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(SettingsFolder(), "/home/someone/.config/korvan");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace platform::settings
