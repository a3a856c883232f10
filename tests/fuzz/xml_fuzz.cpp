// Fuzzes the XML reader that the Xbox game manifests go through.
//
// Whatever the bytes, reading them does not crash and the memory it sets aside is bounded by them:
// at most XML_ROOM_PER_BYTE bytes per byte and XML_ROOM_BASE besides, at any moment of the read,
// counted by a replaced operator new; for a document, also by what it holds (a document of one
// element sets aside a few times its size, not room for the elements its size could hold). What it keeps is at most one
// element per four bytes (and no room set aside for more), one attribute per five, and names, values and texts of at
// most one and a half times as many bytes (UTF-16 turned into UTF-8). An accepted document is a tree in document order
// whose names follow the Name production and whose values and texts are valid UTF-8 made of XML characters, no name
// repeated among one element's attributes. Written back out as XML by a small writer here, it reads back as the same
// tree, in UTF-8, UTF-16LE and UTF-16BE. Written with tabs, line ends and '>' as they are instead of as references, it
// is refused exactly when a text holds "]]>", and otherwise reads back with its line ends as LF and, in values, tabs
// and line ends as spaces. Text that is UTF-8 without a mark reads the same with a UTF-8, UTF-16LE or UTF-16BE mark in
// front, the characters re-encoded, and with its line feeds written as CR LF or CR when it holds no CR. Comments and
// instructions may follow the root; another element, text or a document type declaration may not.
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.hpp"
#include "support/room_watch.hpp"
#include "text/xml.hpp"

namespace {

bool is_xml_char(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

struct Range {
    char32_t first;
    char32_t last;
};

constexpr Range NAME_START[] = {
    {':', ':'},       {'A', 'Z'},       {'_', '_'},       {'a', 'z'},         {0xC0, 0xD6},     {0xD8, 0xF6},
    {0xF8, 0x2FF},    {0x370, 0x37D},   {0x37F, 0x1FFF},  {0x200C, 0x200D},   {0x2070, 0x218F}, {0x2C00, 0x2FEF},
    {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
};
constexpr Range NAME_MORE[] = {{'-', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

template <std::size_t N>
bool in(const Range (&ranges)[N], char32_t c) {
    for (const Range& range : ranges) {
        if (c >= range.first && c <= range.last) return true;
    }
    return false;
}

bool is_name(std::string_view text) {
    const std::optional<std::vector<char32_t>> scalars = ref::decode_utf8(text);
    if (!scalars || scalars->empty() || !in(NAME_START, scalars->front())) return false;
    for (char32_t c : *scalars) {
        if (!in(NAME_START, c) && !in(NAME_MORE, c)) return false;
    }
    return true;
}

bool is_xml_text(std::string_view text) {
    const std::optional<std::vector<char32_t>> scalars = ref::decode_utf8(text);
    if (!scalars) return false;
    for (char32_t c : *scalars) {
        if (!is_xml_char(c)) return false;
    }
    return true;
}

// How the writer below writes characters: every one that could change as a reference, or only
// those that must be references (markup and the quote), the rest as they are.
enum class Writing { References, Raw };

std::string escaped(std::string_view text, bool in_attribute, Writing writing) {
    const bool raw = writing == Writing::Raw;
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += raw ? ">" : "&gt;"; break; // written out, "]]>" in a text is refused
        case '"': out += in_attribute ? "&quot;" : "\""; break;
        case '\r': out += raw ? "\r" : "&#13;"; break;
        case '\n': out += in_attribute && !raw ? "&#10;" : "\n"; break;
        case '\t': out += in_attribute && !raw ? "&#9;" : "\t"; break;
        default: out += c;
        }
    }
    return out;
}

// `document` as UTF-8 XML: each element's text written before its children, which gives the
// same text back. A loop with a stack of open names, as deep trees are expected.
std::string written(const XmlDocument& document, Writing writing) {
    std::string out;
    std::vector<const std::string*> open;
    for (const XmlElement& element : document.elements) {
        while (open.size() > element.depth) {
            out += "</" + *open.back() + ">";
            open.pop_back();
        }
        out += "<" + element.name;
        for (const XmlAttribute& attribute : element.attributes) {
            out += " " + attribute.name + "=\"" + escaped(attribute.value, true, writing) + "\"";
        }
        out += ">" + escaped(element.text, false, writing);
        open.push_back(&element.name);
    }
    while (!open.empty()) {
        out += "</" + *open.back() + ">";
        open.pop_back();
    }
    return out;
}

// `text` with CR LF and every other CR replaced by `line_end`, and, when `blanks`, every tab
// and line feed too.
std::string normalised(std::string_view text, std::string_view line_end, bool blanks) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += line_end;
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (blanks && (text[i] == '\n' || text[i] == '\t')) {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// The tree that `document` written with `Writing::Raw` reads as: line ends in texts read as
// LF, and in values, line ends, line feeds and tabs read as spaces.
XmlDocument read_back_raw(XmlDocument document) {
    for (XmlElement& element : document.elements) {
        element.text = normalised(element.text, "\n", false);
        for (XmlAttribute& attribute : element.attributes) attribute.value = normalised(attribute.value, " ", true);
    }
    return document;
}

bool same_tree(const XmlDocument& a, const XmlDocument& b) {
    if (a.elements.size() != b.elements.size()) return false;
    for (std::size_t i = 0; i < a.elements.size(); ++i) {
        const XmlElement& x = a.elements[i];
        const XmlElement& y = b.elements[i];
        if (x.name != y.name || x.text != y.text || x.parent != y.parent || x.depth != y.depth ||
            x.attributes.size() != y.attributes.size()) {
            return false;
        }
        for (std::size_t k = 0; k < x.attributes.size(); ++k) {
            if (x.attributes[k].name != y.attributes[k].name || x.attributes[k].value != y.attributes[k].value) {
                return false;
            }
        }
    }
    return true;
}

bool same_result(const std::optional<XmlDocument>& a, const std::optional<XmlDocument>& b) {
    return a.has_value() == b.has_value() && (!a || same_tree(*a, *b));
}

std::string utf16(const std::vector<char32_t>& scalars, bool little_endian) {
    return (little_endian ? "\xFF\xFE" : "\xFE\xFF") + ref::encode_utf16(scalars, little_endian);
}

std::string replaced_line_feeds(std::string_view text, std::string_view line_end) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += line_end;
        } else {
            out += c;
        }
    }
    return out;
}

void check_tree(const XmlDocument& document, std::size_t input_size) {
    const std::vector<XmlElement>& elements = document.elements;
    FUZZ_CHECK(!elements.empty(), "a document has a root element");
    FUZZ_CHECK(elements[0].parent == XML_NO_PARENT && elements[0].depth == 0, "the first element is the root");
    std::size_t attributes = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const XmlElement& element = elements[i];
        if (i > 0) {
            FUZZ_CHECK(element.parent < i, "a parent comes before its children");
            FUZZ_CHECK(element.depth == elements[element.parent].depth + 1, "a child is one level below its parent");
            // In document order the parent is the element before, or one of its ancestors.
            std::size_t ancestor = i - 1;
            while (ancestor != XML_NO_PARENT && ancestor != element.parent) ancestor = elements[ancestor].parent;
            FUZZ_CHECK(ancestor == element.parent, "elements are in document order");
        }
        FUZZ_CHECK(is_name(element.name), "an element's name is a Name");
        FUZZ_CHECK(is_xml_text(element.text), "text is valid UTF-8 of XML characters");
        kept += element.name.size() + element.text.size();
        for (std::size_t k = 0; k < element.attributes.size(); ++k) {
            const XmlAttribute& attribute = element.attributes[k];
            FUZZ_CHECK(is_name(attribute.name), "an attribute's name is a Name");
            FUZZ_CHECK(is_xml_text(attribute.value), "a value is valid UTF-8 of XML characters");
            for (std::size_t j = 0; j < k; ++j) {
                FUZZ_CHECK(element.attributes[j].name != attribute.name, "no attribute twice on one element");
            }
            kept += attribute.name.size() + attribute.value.size();
        }
        attributes += element.attributes.size();
    }
    FUZZ_CHECK(elements.size() <= input_size / 4, "at most one element per four bytes");
    FUZZ_CHECK(elements.capacity() <= input_size / 4, "room set aside for at most one element per four bytes");
    FUZZ_CHECK(attributes <= input_size / 5, "at most one attribute per five bytes");
    FUZZ_CHECK(kept <= input_size / 2 * 3 + 1, "what is kept is bounded by the input");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz_text(data, size);
    std::optional<XmlDocument> read;
    std::size_t room = 0;
    {
        const RoomWatch watch;
        read = parse_xml_document(bytes);
        room = watch.peak();
    }
    FUZZ_CHECK(room <= XML_ROOM_PER_BYTE * size + XML_ROOM_BASE, "the room set aside is bounded by the input's size");
    const std::optional<XmlDocument> document = std::move(read);
    if (document) {
        // And by what the document holds: its elements and attributes, beside its text read
        // and the names, values and texts copied out of it.
        std::size_t attributes = 0;
        for (const XmlElement& element : document->elements) attributes += element.attributes.size();
        const std::size_t held = document->elements.size() * sizeof(XmlElement) + attributes * sizeof(XmlAttribute);
        FUZZ_CHECK(room <= XML_DOCUMENT_ROOM_PER_BYTE * size + XML_DOCUMENT_ROOM_PER_HELD_BYTE * held + XML_ROOM_BASE,
                   "the room set aside follows what the document holds");
    }

    // Other encodings of the same characters, when the input is UTF-8 that shows no mark and
    // no UTF-16 "<?" (which would make it UTF-16).
    const std::optional<std::vector<char32_t>> scalars = ref::decode_utf8(bytes);
    const bool plain_utf8 = scalars && !bytes.starts_with("\xEF\xBB\xBF") && !bytes.starts_with("\xFF\xFE") &&
                            !bytes.starts_with("\xFE\xFF") && !bytes.starts_with(std::string_view("<\0?\0", 4)) &&
                            !bytes.starts_with(std::string_view("\0<\0?", 4));
    if (plain_utf8) {
        FUZZ_CHECK(same_result(document, parse_xml_document("\xEF\xBB\xBF" + std::string(bytes))),
                   "a UTF-8 mark changes nothing");
        FUZZ_CHECK(same_result(document, parse_xml_document(utf16(*scalars, true))),
                   "the same characters in UTF-16LE read the same");
        FUZZ_CHECK(same_result(document, parse_xml_document(utf16(*scalars, false))),
                   "the same characters in UTF-16BE read the same");
        if (bytes.find('\r') == std::string_view::npos) {
            FUZZ_CHECK(same_result(document, parse_xml_document(replaced_line_feeds(bytes, "\r\n"))),
                       "CR LF reads as LF");
            FUZZ_CHECK(same_result(document, parse_xml_document(replaced_line_feeds(bytes, "\r"))),
                       "a lone CR reads as LF");
        }
    }
    if (!document) return 0;
    check_tree(*document, size);

    const std::string out = written(*document, Writing::References);
    const std::optional<XmlDocument> again = parse_xml_document(out);
    FUZZ_CHECK(again.has_value(), "the document written back out is well-formed");
    FUZZ_CHECK(same_tree(*document, *again), "and reads as the same tree");
    const std::optional<std::vector<char32_t>> out_scalars = ref::decode_utf8(out);
    FUZZ_CHECK(out_scalars.has_value(), "it is written in UTF-8");
    FUZZ_CHECK(same_result(again, parse_xml_document(utf16(*out_scalars, true))), "also read from UTF-16LE");
    FUZZ_CHECK(same_result(again, parse_xml_document(utf16(*out_scalars, false))), "also read from UTF-16BE");

    FUZZ_CHECK(same_result(again, parse_xml_document(out + "\n<!-- after --><?p after?> ")),
               "comments, instructions and white space may follow the root");
    FUZZ_CHECK(!parse_xml_document(out + "<r/>"), "a second root is refused");
    FUZZ_CHECK(!parse_xml_document(out + "x"), "text after the root is refused");
    FUZZ_CHECK(!parse_xml_document("<!DOCTYPE r>" + out), "a document type declaration is refused");

    bool bracket_close = false;
    for (const XmlElement& element : document->elements) {
        bracket_close = bracket_close || element.text.find("]]>") != std::string::npos;
    }
    const std::optional<XmlDocument> raw = parse_xml_document(written(*document, Writing::Raw));
    FUZZ_CHECK(raw.has_value() == !bracket_close, "written out, \"]]>\" in a text is refused, and only that");
    if (raw) FUZZ_CHECK(same_tree(*raw, read_back_raw(*document)), "written out, line ends and blanks normalise");
    return 0;
}
