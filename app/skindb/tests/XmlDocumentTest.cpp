/*
 * Tests the XML reader of the skin database. Tag queries follow document order and exact case,
 * accept a parent/child path and leave out prefixed names. Other tests cover child and parent
 * navigation, attributes that tell missing from empty, error texts with line and column, very deep
 * nesting, and text read by byte-order mark or declared encoding into UTF-8. A failed load leaves
 * an empty document.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skindb/XmlDocument.h"

namespace korvan::skindb {
namespace {

std::vector<std::string> Names(const std::vector<XmlElement>& els, const char* attr = "id") {
  std::vector<std::string> out;
  // A missing attribute shows as "?", so a wrong match stays visible in the comparison.
  for (const XmlElement& e : els) out.push_back(e.Attribute(attr).value_or("?"));
  return out;
}

constexpr const char* kScene = R"(<?xml version="1.0"?>
<SCENE>
  <DEFAULT>
    <BITMAP id="d1"><DEFAULT SUBTYP="MBM"/></BITMAP>
    <x:BITMAP id="prefixed"/>
  </DEFAULT>
  <BITMAP id="b1">
    <!-- a comment between pictures -->
    <Back/>
    text between pictures
    <DEFAULT/>
    <Logo/>
  </BITMAP>
  <Bitmap id="wrongcase"/>
  <OUTER><BITMAP id="b2"/><DEFAULT><BITMAP id="d2"/></DEFAULT></OUTER>
</SCENE>)";

TEST(XmlDocument, TagQueriesFollowDocumentOrderAndExactNames) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes(kScene));
  // The order is document order, so d1 and b1 come before the OUTER group; neither x:BITMAP nor
  // Bitmap is matched.
  EXPECT_EQ(Names(doc.ElementsByTagName("BITMAP")),
            (std::vector<std::string>{"d1", "b1", "b2", "d2"}));
  // A parent/child query matches only BITMAP elements whose direct parent is a DEFAULT element.
  EXPECT_EQ(Names(doc.ElementsByTagName("DEFAULT/BITMAP")), (std::vector<std::string>{"d1", "d2"}));
  EXPECT_TRUE(doc.ElementsByTagName("bitmap").empty());
  EXPECT_TRUE(doc.ElementsByTagName("default/BITMAP").empty());
  EXPECT_TRUE(doc.ElementsByTagName("").empty());
  // Asked of an element, the query covers its descendants only.
  const auto outer = doc.ElementsByTagName("OUTER");
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_EQ(Names(outer[0].ElementsByTagName("BITMAP")), (std::vector<std::string>{"b2", "d2"}));
}

TEST(XmlDocument, ChildElementsSkipTextAndComments) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes(kScene));
  const auto groups = doc.ElementsByTagName("BITMAP");
  std::vector<std::string> children;
  // The comment and the loose text inside b1 do not count as children.
  for (const XmlElement& c : groups[1].ChildElements()) children.emplace_back(c.BaseName());
  EXPECT_EQ(children, (std::vector<std::string>{"Back", "DEFAULT", "Logo"}));
  EXPECT_EQ(groups[1].Parent().BaseName(), "SCENE");
  // The root has no parent, and that empty answer tests false.
  EXPECT_FALSE(doc.Root().Parent());
}

TEST(XmlDocument, MissingAttributeDiffersFromEmptyAndNamesAreExact) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes(R"(<A x:PATH="p" LEFT="" TOP="7" left="9"/>)"));
  const XmlElement a = doc.Root();
  EXPECT_EQ(a.Attribute("LEFT"), std::optional<std::string>(""));
  EXPECT_EQ(a.Attribute("TOP"), std::optional<std::string>("7"));
  EXPECT_EQ(a.Attribute("WIDTH"), std::nullopt);
  // Attribute names match with exact case only.
  EXPECT_EQ(a.Attribute("Top"), std::nullopt);
  const auto attrs = a.Attributes();
  ASSERT_EQ(attrs.size(), 4u);
  EXPECT_EQ(attrs[0].name, "PATH");  // listed without its prefix
  EXPECT_EQ(attrs[3].name, "left");
  EXPECT_EQ(attrs[3].value, "9");
}

TEST(XmlDocument, BrokenOrMissingFilesGiveAnEmptyDocument) {
  XmlDocument doc;
  // The closing tag of APPLICATION is missing, so the load fails and the document stays empty.
  EXPECT_FALSE(doc.LoadBytes("<APPLICATION TITLE='x'><SCENES><MAIN/></SCENES>"));
  EXPECT_TRUE(doc.ElementsByTagName("APPLICATION").empty());
  EXPECT_FALSE(doc.Root());
  EXPECT_FALSE(doc.Load("/nonexistent/folder/skin.xml"));
  EXPECT_TRUE(doc.ElementsByTagName("SCENES").empty());
  EXPECT_EQ(doc.Error(), "the file cannot be read");
  // The complaint says where the parser stopped, counted in lines.
  EXPECT_FALSE(doc.LoadBytes("<A>\n  <B x='1'>\n  <C y=2/>\n</A>"));
  EXPECT_EQ(doc.Error().rfind("line 3, column ", 0), 0u) << doc.Error();
  EXPECT_TRUE(doc.LoadBytes("<A/>"));
  // A successful load clears the previous error text.
  EXPECT_EQ(doc.Error(), "");
}

TEST(XmlDocument, DeepNestingIsWalkedWithoutRecursion) {
  std::string deep;
  // With 100000 levels of nesting, a walk that recursed once per level could run out of stack.
  constexpr int kDepth = 100000;
  for (int i = 0; i < kDepth; ++i) deep += "<N>";
  deep += "<BITMAP id='deep'/>";
  for (int i = 0; i < kDepth; ++i) deep += "</N>";
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes(deep));
  EXPECT_EQ(Names(doc.ElementsByTagName("BITMAP")), std::vector<std::string>{"deep"});
}

TEST(XmlDocument, TextIsReadAsTheDeclarationSays) {
  struct Case {
    const char* label;
    std::string bytes;
    std::string expected;  // UTF-8
  };
  // A UTF-16 little-endian byte-order mark comes first. Then each byte of the text is followed by
  // a zero byte, which is the UTF-16LE form of characters below 256.
  std::string utf16("\xFF\xFE", 2);
  for (char c : std::string("<A T=\"\xE9\"/>")) {
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  const std::string e = "\xC3\xA9";         // e acute
  const std::string euro = "\xE2\x82\xAC";  // the euro sign, 0x80 in Windows-1252
  // ISO-8859-1 is read as Windows-1252, so 0x80 still gives the euro sign.
  const std::vector<Case> cases = {
      {"utf-8 without declaration", "<A T=\"\xC3\xA9\"/>", e},
      {"utf-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><A T=\"\xC3\xA9\"/>", e},
      {"windows-1252", "<?xml version='1.0' encoding='Windows-1252'?><A T=\"\xE9\x80\"/>",
       e + euro},
      {"latin-1 read as windows-1252",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><A T=\"\xE9\x80\"/>", e + euro},
      {"utf-16 with byte-order mark", utf16, e},
  };
  for (const Case& c : cases) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadBytes(c.bytes)) << c.label;
    EXPECT_EQ(doc.Root().Attribute("T"), std::optional<std::string>(c.expected)) << c.label;
  }
}

}  // namespace
}  // namespace korvan::skindb
