// Strict reading of one well-formed XML 1.0 document held in memory, and the lookups made in it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The most memory `parse_xml_document` sets aside, while it reads and in the tree it gives, is
// `XML_ROOM_PER_BYTE` bytes per byte of its input and `XML_ROOM_BASE` bytes besides, whatever
// the input holds. Room is set aside for what the document holds: its elements, counted before
// they are read, and its names, values and texts as they are read. A document of one element
// takes about twice its size (its text read, then the element's); the most per byte is that of
// a document of nothing but the smallest elements ("<a/>", four bytes for an element of 104),
// some 27 times its size.
inline constexpr std::size_t XML_ROOM_PER_BYTE = 28;
inline constexpr std::size_t XML_ROOM_BASE = 512;

// The parent of the root element.
inline constexpr std::size_t XML_NO_PARENT = static_cast<std::size_t>(-1);

struct XmlAttribute {
    std::string name;  // as written, prefix included: "uap:DisplayName"
    std::string value; // UTF-8, references expanded, literal tab and line feed turned into spaces
};

struct XmlElement {
    std::string name;                     // as written, prefix included: "uap:VisualElements"
    std::vector<XmlAttribute> attributes; // in document order
    std::string text;                     // UTF-8: its own character data and CDATA, not its children's
    std::size_t parent;                   // index in XmlDocument::elements; XML_NO_PARENT for the root
    std::size_t depth;                    // 0 for the root
};

// The elements of a document in document order (each before its children); the root is the
// first. Flat, so that neither reading nor releasing a deep document recurses.
struct XmlDocument {
    std::vector<XmlElement> elements;
};

// `bytes` read as one well-formed XML 1.0 document without document type declaration, in
// UTF-8 or UTF-16 (told by the byte-order mark or the first bytes, not by the declaration),
// line ends read as line feeds; none when it is not such a document, the declaration names
// another encoding or version, or it uses an entity other than the five predefined ones.
// The room it sets aside is bounded as `XML_ROOM_PER_BYTE` says.
std::optional<XmlDocument> parse_xml_document(std::string_view bytes);

// The part of the `qualified` name after its last colon; the whole name when it has none.
std::string_view xml_local_name(std::string_view qualified);

// The first element of `document`, in document order, whose local names from the root down to
// it are exactly `path` (`path[0]` is the root's), compared case-sensitively; null when none.
const XmlElement* find_xml_element(const XmlDocument& document, std::span<const std::string_view> path);

// Every element of `document` whose local names from the root down to it are exactly `path`,
// in document order.
std::vector<const XmlElement*> find_xml_elements(const XmlDocument& document, std::span<const std::string_view> path);

// The value of the first attribute of `element` whose local name is `local_name`; none when
// it has no such attribute.
std::optional<std::string_view> xml_attribute(const XmlElement& element, std::string_view local_name);
