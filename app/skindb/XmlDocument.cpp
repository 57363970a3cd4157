/*
 * Wraps pugixml behind two handle types. XmlDocument owns the parsed tree: Load reads a file's
 * bytes and passes them to LoadBytes. LoadBytes converts text declared as an 8-bit Western
 * encoding to UTF-8 first and otherwise lets pugixml detect the encoding; on failure it empties
 * the tree and records the line and column. XmlElement holds a raw node pointer into that tree, so
 * it is usable only while the document lives unreset, and a null handle answers every query with
 * an empty result. Tag searches from either type walk descendants in document order, matching a
 * plain name or DEFAULT/name.
 */
#include "skindb/XmlDocument.h"

#include <algorithm>

#include <pugixml.hpp>

#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"

namespace korvan::skindb {
namespace {

constexpr std::string_view kDefaultParent = "DEFAULT/";

// Strips through the first colon, so "ns:NAME" gives "NAME" and a name without a colon is returned
// whole.
std::string_view WithoutPrefix(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// A tag path is either a plain name or "DEFAULT/" followed by a name.
struct TagQuery {
  std::string_view name;
  bool parentMustBeDefault = false;
};

// The prefix is case-sensitive and needs a name after it, so "DEFAULT/" alone stays a plain name.
TagQuery ParseTagPath(std::string_view path) {
  if (path.size() > kDefaultParent.size() &&
      path.substr(0, kDefaultParent.size()) == kDefaultParent) {
    return {path.substr(kDefaultParent.size()), true};
  }
  return {path, false};
}

// The query name is compared with the full node name, prefix included and case-sensitive, unlike
// the BaseName comparisons the parser makes.
bool Matches(const pugi::xml_node& node, const TagQuery& q) {
  if (node.type() != pugi::node_element || q.name != node.name()) return false;
  if (!q.parentMustBeDefault) return true;
  const pugi::xml_node parent = node.parent();
  return parent.type() == pugi::node_element && std::string_view(parent.name()) == "DEFAULT";
}

// Pre-order walk over the descendants of `top`, without recursion so that a
// deeply nested file cannot exhaust the stack.
template <class Visit>
void WalkDescendants(const pugi::xml_node& top, Visit&& visit) {
  // top itself is never visited. After a leaf the walk climbs until it finds a next sibling or
  // reaches top: for top with children A (holding A1) and B, the visits are A, A1, B.
  pugi::xml_node node = top.first_child();
  while (node) {
    visit(node);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != top && !node.next_sibling()) node = node.parent();
    if (!node || node == top) break;
    node = node.next_sibling();
  }
}

// The encoding named by the XML declaration, when the document starts with
// one; empty otherwise.
std::string_view DeclaredEncoding(std::string_view bytes) {
  // Only a text whose first five bytes are "<?xml" is examined, so a byte-order mark or a leading
  // blank gives an empty result. The value ends at the next quote of the same kind that opened it.
  if (bytes.substr(0, 5) != "<?xml") return {};
  const std::string_view decl = bytes.substr(0, bytes.find("?>"));
  const auto at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  const auto open = decl.find_first_of("\"'", at);
  if (open == std::string_view::npos) return {};
  const auto close = decl.find(decl[open], open + 1);
  if (close == std::string_view::npos) return {};
  return decl.substr(open + 1, close - open - 1);
}

// 8-bit Western encodings are read as Windows-1252, as the system that wrote
// the skins did.
bool IsWesternEightBit(std::string_view encoding) {
  // Names are compared through EqualsText; an empty encoding matches none, which leaves detection
  // to pugixml.
  for (const char* name :
       {"windows-1252", "cp1252", "iso-8859-1", "iso8859-1", "latin1", "latin-1"}) {
    if (korvan::EqualsText(encoding, name)) return true;
  }
  return false;
}

// An empty name finds nothing; matches come back in document order.
std::vector<XmlElement> Query(const pugi::xml_node& top, std::string_view tagPath,
                              XmlElement (*wrap)(pugi::xml_node_struct*)) {
  std::vector<XmlElement> found;
  const TagQuery q = ParseTagPath(tagPath);
  if (q.name.empty()) return found;
  WalkDescendants(top, [&](const pugi::xml_node& n) {
    if (Matches(n, q)) found.push_back(wrap(n.internal_object()));
  });
  return found;
}

}  // namespace

// --- XmlElement -----------------------------------------------------------

std::string_view XmlElement::BaseName() const { return WithoutPrefix(QualifiedName()); }

std::string_view XmlElement::QualifiedName() const {
  return m_node ? std::string_view(pugi::xml_node(m_node).name()) : std::string_view();
}

// Matches the full attribute name exactly, prefix included. A present but empty attribute gives an
// empty text, not nothing.
std::optional<std::string> XmlElement::Attribute(std::string_view name) const {
  if (!m_node) return std::nullopt;
  for (const pugi::xml_attribute& a : pugi::xml_node(m_node).attributes()) {
    if (name == a.name()) return std::string(a.value());
  }
  return std::nullopt;
}

// Unlike Attribute, names come back without their prefix; values are copied out in document order.
std::vector<XmlAttribute> XmlElement::Attributes() const {
  std::vector<XmlAttribute> out;
  if (!m_node) return out;
  for (const pugi::xml_attribute& a : pugi::xml_node(m_node).attributes()) {
    out.push_back({std::string(WithoutPrefix(a.name())), a.value()});
  }
  return out;
}

// Text, comments and other non-element children are left out.
std::vector<XmlElement> XmlElement::ChildElements() const {
  std::vector<XmlElement> out;
  if (!m_node) return out;
  for (const pugi::xml_node& c : pugi::xml_node(m_node).children()) {
    if (c.type() == pugi::node_element) out.push_back(XmlElement(c.internal_object()));
  }
  return out;
}

// The document node is no element, so a top-level element gets a null handle, whose BaseName is
// empty.
XmlElement XmlElement::Parent() const {
  if (!m_node) return {};
  const pugi::xml_node p = pugi::xml_node(m_node).parent();
  return p.type() == pugi::node_element ? XmlElement(p.internal_object()) : XmlElement();
}

// Searches descendants only, so this element itself never matches.
std::vector<XmlElement> XmlElement::ElementsByTagName(std::string_view tagPath) const {
  if (!m_node) return {};
  return Query(pugi::xml_node(m_node), tagPath,
               [](pugi::xml_node_struct* n) { return XmlElement(n); });
}

// --- XmlDocument ----------------------------------------------------------

XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;

// The tree is reset before reading, so a file that cannot be read leaves an empty document.
bool XmlDocument::Load(const std::string& path) {
  m_doc->reset();
  const std::optional<std::string> bytes = korvan::ReadFileBytes(path);
  if (!bytes) {
    m_error = "the file cannot be read";
    return false;
  }
  return LoadBytes(*bytes);
}

bool XmlDocument::LoadBytes(std::string_view bytes) {
  m_doc->reset();
  m_error.clear();
  pugi::xml_parse_result r;
  std::string_view parsed = bytes;
  std::string utf8;
  // load_buffer copies its input, so utf8 may go out of scope after this call. Converted
  // characters above 127 take more bytes, so reported columns can exceed those of the file on
  // disk.
  if (IsWesternEightBit(DeclaredEncoding(bytes))) {
    utf8 = korvan::Cp1252ToUtf8(bytes);
    parsed = utf8;
    r = m_doc->load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
  } else {
    r = m_doc->load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  }
  if (!r) {
    // A malformed file gives an empty document, never a partial tree. The
    // position counts lines and bytes of the text as parsed.
    m_doc->reset();
    const auto at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(r.offset, 0));
    const std::string_view before = parsed.substr(0, std::min(at, parsed.size()));
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column =
        1 + (lineStart == std::string_view::npos ? before.size() : before.size() - lineStart - 1);
    m_error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
              r.description();
    return false;
  }
  return true;
}

// Starts from the document node, so unlike XmlElement's search the root element can match too.
std::vector<XmlElement> XmlDocument::ElementsByTagName(std::string_view tagPath) const {
  return Query(*m_doc, tagPath, [](pugi::xml_node_struct* n) { return XmlElement(n); });
}

// A document that was never loaded, or failed to load, gives a null handle.
XmlElement XmlDocument::Root() const {
  const pugi::xml_node e = m_doc->document_element();
  return e ? XmlElement(e.internal_object()) : XmlElement();
}

}  // namespace korvan::skindb
