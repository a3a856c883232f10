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
// the input holds; for a document, it is also at most `XML_DOCUMENT_ROOM_PER_BYTE` bytes per
// byte of its input, `XML_DOCUMENT_ROOM_PER_HELD_BYTE` times what its elements and attributes
// take (`sizeof(XmlElement)` and `sizeof(XmlAttribute)` each) and `XML_ROOM_BASE` besides.
//
// Room is set aside once for what the document holds: its text turned into UTF-8, once, at its
// size (the input's size for UTF-8; at most one and a half times it for UTF-16, whose CJK text
// takes three bytes in UTF-8 for two); its elements and each element's attributes, counted
// before they are read; its names, values and texts, each copied once at its size, as values and
// texts are gathered in the text already read. So a document of one element takes about twice
// its text in UTF-8 (three times the size of a UTF-16 input of CJK text); the most per byte is
// that of a document of nothing but the smallest elements ("<a/>", four bytes for an element of
// 104 and four more to find its text again), 27 bytes and its own byte.
inline constexpr std::size_t XML_ROOM_PER_BYTE = 28;
inline constexpr std::size_t XML_ROOM_BASE = 512;
inline constexpr std::size_t XML_DOCUMENT_ROOM_PER_BYTE = 4;
inline constexpr std::size_t XML_DOCUMENT_ROOM_PER_HELD_BYTE = 3;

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
// another encoding or version, it uses an entity other than the five predefined ones, or its
// text is 4 GiB or more. The room it sets aside is bounded as `XML_ROOM_PER_BYTE` says.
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
