#pragma once
// The skin database's view of an XML file: a small layer over pugixml that
// answers exactly what the description parsers ask of a document.
//
// - A file that is missing or malformed loads as an empty document, in which
//   every query finds nothing.
// - Element queries return elements in document order. A plain tag name
//   matches every element of that name at any depth; "DEFAULT/NAME" matches
//   only the NAME elements whose parent element is named DEFAULT. Names are
//   compared exactly, letter case included.
// - Child lists hold elements only: text, comments and processing
//   instructions between elements are skipped.
// - A missing attribute is std::nullopt, distinct from an empty one.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
struct xml_node_struct;
}  // namespace pugi

namespace korvan::skindb {

class XmlElement;

struct XmlAttribute {
  std::string name;  // without namespace prefix
  std::string value;
};

class XmlElement {
 public:
  XmlElement() = default;

  explicit operator bool() const { return m_node != nullptr; }

  // The element's name without namespace prefix.
  std::string_view BaseName() const;
  // The element's name as written (with a prefix when it has one).
  std::string_view QualifiedName() const;

  std::optional<std::string> Attribute(std::string_view name) const;
  std::vector<XmlAttribute> Attributes() const;

  std::vector<XmlElement> ChildElements() const;
  XmlElement Parent() const;  // empty when the parent is the document itself

  // Descendants (not the element itself) matching the tag path.
  std::vector<XmlElement> ElementsByTagName(std::string_view tagPath) const;

 private:
  friend class XmlDocument;
  explicit XmlElement(pugi::xml_node_struct* node) : m_node(node) {}
  pugi::xml_node_struct* m_node = nullptr;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Reads and parses the file (separators "\" or "/", letter case resolved
  // as the file-system boundary does). False (and an empty document) when the
  // file cannot be read or is not well-formed XML. The encoding follows the
  // byte-order mark or the declaration; 8-bit Western texts (windows-1252,
  // ISO-8859-1) are read as Windows-1252 and held as UTF-8.
  bool Load(const std::string& path);
  // Parses a document held in memory, by the same rules as Load.
  bool LoadBytes(std::string_view bytes);
  // Why the last load failed: the parser's complaint and where it stopped
  // ("line 3, column 7: ..."); empty after a successful load.
  const std::string& Error() const { return m_error; }

  // Every element of the document matching the tag path, in document order.
  std::vector<XmlElement> ElementsByTagName(std::string_view tagPath) const;
  XmlElement Root() const;

 private:
  std::unique_ptr<pugi::xml_document> m_doc;
  std::string m_error;
};

}  // namespace korvan::skindb
