// Well-formed XML 1.0 reading in one pass without recursion, and the lookups made in a document.
#include "text/xml.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/lower_case.hpp"
#include "text/utf.hpp"
#include "text/utf8_decode.hpp"

namespace {

using namespace std::string_view_literals;

// The UTF-16 code unit at `index` of `bytes`, in the given byte order.
char16_t utf16_unit(std::string_view bytes, std::size_t index, bool little_endian) {
    const auto first = static_cast<unsigned char>(bytes[2 * index]);
    const auto second = static_cast<unsigned char>(bytes[2 * index + 1]);
    return static_cast<char16_t>(little_endian ? first | second << 8 : first << 8 | second);
}

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes `c` (at most U+10FFFF, no surrogate) at `out` as UTF-8; the position after it.
char* put_utf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The UTF-16 `bytes` (an even number of them) as UTF-8, in one block of exactly its size:
// a first pass checks the surrogates and counts the bytes, the second writes them. None at an
// unpaired surrogate. A unit gives at most three bytes, so the text is at most one and a half
// times the size of its input.
std::optional<std::string> utf16_as_utf8(std::string_view bytes, bool little_endian) {
    const std::size_t units = bytes.size() / 2;
    std::size_t size = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = utf16_unit(bytes, i, little_endian);
        if (is_high_surrogate(unit)) {
            if (i + 1 == units || !is_low_surrogate(utf16_unit(bytes, i + 1, little_endian))) return std::nullopt;
            size += 4;
            ++i;
        } else if (is_low_surrogate(unit)) {
            return std::nullopt;
        } else {
            size += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        }
    }
    std::string text(size, '\0');
    char* out = text.data();
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = utf16_unit(bytes, i, little_endian);
        if (is_high_surrogate(unit)) {
            const char16_t low = utf16_unit(bytes, ++i, little_endian);
            out = put_utf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{low} - 0xDC00));
        } else {
            out = put_utf8(out, unit);
        }
    }
    return text;
}

// The document as UTF-8 without its byte-order mark; none when its bytes are not well-formed
// in the encoding they show. A UTF-16 document without a mark is recognised by the "<?" of
// its declaration, as XML's own detection does.
std::optional<std::string> decode_document(std::string_view bytes) {
    bool little_endian = true;
    if (bytes.starts_with("\xFF\xFE"sv)) {
        bytes.remove_prefix(2);
    } else if (bytes.starts_with("\xFE\xFF"sv)) {
        bytes.remove_prefix(2);
        little_endian = false;
    } else if (bytes.starts_with("<\0?\0"sv)) {
        // Little-endian, and no mark to skip.
    } else if (bytes.starts_with("\0<\0?"sv)) {
        little_endian = false;
    } else {
        if (bytes.starts_with("\xEF\xBB\xBF"sv)) bytes.remove_prefix(3);
        if (!is_valid_utf8(bytes)) return std::nullopt;
        return std::string(bytes);
    }
    if (bytes.size() % 2 != 0) return std::nullopt;
    return utf16_as_utf8(bytes, little_endian);
}

// Turns CR LF and every other CR of the valid UTF-8 `text` into LF, in place, as XML does
// before reading anything; false when the text holds a character XML does not allow (a C0
// control other than tab, LF and CR, or U+FFFE or U+FFFF; well-formed UTF-8 has no surrogate).
bool normalise_line_ends(std::string& text) {
    // Plain pointers: this loop sees every byte, also in unoptimised builds.
    char* const data = text.data();
    const char* const end = data + text.size();
    char* out = data;
    for (const char* in = data; in != end; ++in) {
        const auto byte = static_cast<unsigned char>(*in);
        if (byte < 0x20) {
            if (byte == '\r') {
                *out++ = '\n';
                if (in + 1 != end && in[1] == '\n') ++in;
                continue;
            }
            if (byte != '\t' && byte != '\n') return false;
        } else if (byte == 0xEF && static_cast<unsigned char>(in[1]) == 0xBF &&
                   (static_cast<unsigned char>(in[2]) & 0xFE) == 0xBE) {
            // EF BF BE and EF BF BF; a lead byte EF always has its two continuation bytes here.
            return false;
        }
        *out++ = *in;
    }
    text.resize(static_cast<std::size_t>(out - data));
    return true;
}

// The Char production.
bool is_xml_char(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The NameStartChar and NameChar productions.
bool is_name_start_char(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' || c == '_';
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool is_name_char(char32_t c) {
    return is_name_start_char(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// VersionNum: "1." and one or more digits.
bool is_version_number(std::string_view text) {
    if (!text.starts_with("1.") || text.size() == 2) return false;
    return std::all_of(text.begin() + 2, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether two of `attributes` have the same name as written.
bool has_repeated_name(const std::vector<XmlAttribute>& attributes) {
    const std::size_t count = attributes.size();
    if (count <= 16) {
        for (std::size_t i = 1; i < count; ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (attributes[i].name == attributes[j].name) return true;
            }
        }
        return false;
    }
    // Sorted, so that an element with thousands of attributes costs no quadratic time.
    std::vector<std::string_view> names;
    names.reserve(count);
    for (const XmlAttribute& attribute : attributes) names.push_back(attribute.name);
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// The attributes of the start tag whose name begins at or before `from` in `text`: its '='
// outside quotes up to the first '>' or '<' outside quotes, where it stops, which is exactly
// their number in a well-formed tag. Never more than one per five bytes of the tag, the least
// an attribute takes (" a=''").
struct TagAttributes {
    std::size_t count;
    std::size_t end; // where the tag ends: its '>', a '<', or the text's end
};

TagAttributes count_tag_attributes(std::string_view text, std::size_t from) {
    std::size_t count = 0;
    std::size_t at = from;
    while (true) {
        at = text.find_first_of("\"'=<>", at);
        if (at == std::string_view::npos) {
            at = text.size();
            break;
        }
        const char c = text[at];
        if (c == '<' || c == '>') break;
        if (c == '=') {
            ++count;
            ++at;
            continue;
        }
        const std::size_t close = text.find(c, at + 1);
        if (close == std::string_view::npos) {
            at = text.size();
            break;
        }
        at = close + 1;
    }
    return {std::min(count, (at - from) / 5), at};
}

// The elements and attributes of a well-formed document, counted before it is read so that
// room for them is set aside once: its start tags outside comments, CDATA sections and
// instructions, and their attributes; exactly, since no other '<' stands in a document (a value
// or a text holds none). A text that would make more is no well-formed document.
struct MarkupCount {
    std::size_t elements = 0;
    std::size_t attributes = 0;
};

MarkupCount count_markup(std::string_view text) {
    MarkupCount counted;
    std::size_t at = text.find('<');
    while (at != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        std::size_t next = at + 1;
        for (const auto& [opening, closing] :
             {std::pair{"<!--"sv, "-->"sv}, std::pair{"<![CDATA["sv, "]]>"sv}, std::pair{"<?"sv, "?>"sv}}) {
            if (!rest.starts_with(opening)) continue;
            const std::size_t end = text.find(closing, at + opening.size());
            next = end == std::string_view::npos ? text.size() : end + closing.size();
            break;
        }
        if (next == at + 1 && rest.size() > 1 && rest[1] != '/' && rest[1] != '!') {
            ++counted.elements;
            const TagAttributes tag = count_tag_attributes(text, at + 1);
            counted.attributes += tag.count;
            next = tag.end;
        }
        at = text.find('<', next);
    }
    return counted;
}

// Reads the normalised text of a document, which it owns and writes over as it goes: what
// the document holds (values and texts) is never longer than what it was written with, so it
// is gathered in place behind the reading position, at `write_`, and each value and text is
// then copied once, at its size, into the tree. The texts of the open elements lie one after
// another there, the innermost last, so an element's text stays in one piece however many
// children come between its parts. Every step is a loop over the text; an open element is
// found again through its parent index, so nesting costs no call stack.
class Parser {
public:
    explicit Parser(std::string& text) : text_(text), buffer_(text.data()) {}

    std::optional<XmlDocument> read() {
        if (starts_with_declaration() && !xml_declaration()) return std::nullopt;
        if (!misc()) return std::nullopt;
        // A document type declaration is refused here, and so is every other markup that
        // cannot begin the root element.
        if (!looking_at("<") || looking_at("</") || looking_at("<!")) return std::nullopt;
        // An element takes four characters at least ("<a/>"), an attribute five (" a=''"): a
        // text with fewer than its markup needs is no document, and nothing is set aside for it.
        const MarkupCount counted = count_markup(text_);
        if (4 * counted.elements + 5 * counted.attributes > count_scalars(text_)) return std::nullopt;
        most_elements_ = counted.elements;
        document_.elements.reserve(most_elements_);
        text_starts_.reserve(most_elements_);
        if (!root_element() || !misc() || pos_ != text_.size()) return std::nullopt;
        return std::move(document_);
    }

private:
    bool looking_at(std::string_view s) const {
        return text_.size() - pos_ >= s.size() && std::memcmp(text_.data() + pos_, s.data(), s.size()) == 0;
    }

    // The character `ahead` places after the position, or NUL past the end.
    char peek(std::size_t ahead) const { return text_.size() - pos_ > ahead ? text_[pos_ + ahead] : '\0'; }

    bool skip(std::string_view s) {
        if (!looking_at(s)) return false;
        pos_ += s.size();
        return true;
    }

    // Skips white space; whether there was any.
    bool skip_space() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
        return pos_ > start;
    }

    // Eq: optional white space, '=', optional white space.
    bool eq() {
        skip_space();
        if (!skip("=")) return false;
        skip_space();
        return true;
    }

    // The Name at the position, or an empty view when none starts there.
    std::string_view name() {
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            // ASCII is its own code point; decoding is for the rest.
            const auto byte = static_cast<unsigned char>(text_[pos_]);
            if (byte < 0x80) {
                if (!(pos_ == start ? is_name_start_char(byte) : is_name_char(byte))) break;
                ++pos_;
                continue;
            }
            const Utf8Step step = decode_utf8(text_, pos_);
            if (!(pos_ == start ? is_name_start_char(step.code_point) : is_name_char(step.code_point))) break;
            pos_ += step.length;
        }
        return text_.substr(start, pos_ - start);
    }

    // Whether the text opens with "<?xml" as a whole target: the declaration, which may stand
    // nowhere else.
    bool starts_with_declaration() const {
        if (!text_.starts_with("<?xml")) return false;
        return text_.size() == 5 || !is_name_char(decode_utf8(text_, 5).code_point);
    }

    // The text between a pair of equal quotes at the position, the quotes skipped.
    std::optional<std::string_view> quoted() {
        if (pos_ == text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) return std::nullopt;
        const std::size_t end = text_.find(text_[pos_], pos_ + 1);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view inside = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        return inside;
    }

    // XMLDecl, at "<?xml": version, then optionally encoding and standalone, in this order.
    bool xml_declaration() {
        pos_ += 5;
        if (!skip_space() || !skip("version") || !eq()) return false;
        const std::optional<std::string_view> version = quoted();
        if (!version || !is_version_number(*version)) return false;
        bool space = skip_space();
        if (space && skip("encoding")) {
            if (!eq()) return false;
            // The bytes have told the encoding already; the name only has to be one this
            // reader reads.
            const std::optional<std::string_view> encoding = quoted();
            if (!encoding || !(equals_ascii_ci(*encoding, "UTF-8") || equals_ascii_ci(*encoding, "UTF-16"))) {
                return false;
            }
            space = skip_space();
        }
        if (space && skip("standalone")) {
            if (!eq()) return false;
            const std::optional<std::string_view> standalone = quoted();
            if (!standalone || (*standalone != "yes" && *standalone != "no")) return false;
            skip_space();
        }
        return skip("?>");
    }

    // Comment, at "<!--": no "--" inside, and so none just before the closing "-->".
    bool comment() {
        const std::size_t dashes = text_.find("--", pos_ + 4);
        if (dashes == std::string_view::npos || dashes + 2 == text_.size() || text_[dashes + 2] != '>') return false;
        pos_ = dashes + 3;
        return true;
    }

    // PI, at "<?": a target other than "xml" in any case, then "?>" or white space, any text
    // and "?>".
    bool processing_instruction() {
        pos_ += 2;
        const std::string_view target = name();
        if (target.empty() || equals_ascii_ci(target, "xml")) return false;
        if (skip("?>")) return true;
        if (!skip_space()) return false;
        const std::size_t end = text_.find("?>", pos_);
        if (end == std::string_view::npos) return false;
        pos_ = end + 2;
        return true;
    }

    // Misc*: white space, comments and processing instructions.
    bool misc() {
        while (true) {
            skip_space();
            if (looking_at("<!--")) {
                if (!comment()) return false;
            } else if (looking_at("<?")) {
                if (!processing_instruction()) return false;
            } else {
                return true;
            }
        }
    }

    // Appends the `size` bytes at the reading position to what is gathered, and moves past them.
    void gather(std::size_t size) {
        std::memmove(buffer_ + write_, buffer_ + pos_, size);
        write_ += size;
        pos_ += size;
    }

    // Reference, at '&': gathers the character it stands for, which is never longer than the
    // reference. Only the predefined entities exist, as no DTD is read.
    bool reference() {
        ++pos_;
        if (skip("#")) {
            const bool hex = skip("x");
            const char32_t base = hex ? 16 : 10;
            char32_t value = 0;
            std::size_t digits = 0;
            for (; pos_ < text_.size(); ++pos_, ++digits) {
                const char c = text_[pos_];
                char32_t digit;
                if (c >= '0' && c <= '9') {
                    digit = static_cast<char32_t>(c - '0');
                } else if (hex && c >= 'a' && c <= 'f') {
                    digit = static_cast<char32_t>(c - 'a' + 10);
                } else if (hex && c >= 'A' && c <= 'F') {
                    digit = static_cast<char32_t>(c - 'A' + 10);
                } else {
                    break;
                }
                // Held just above the last code point, however many digits follow.
                value = std::min<char32_t>(value * base + digit, 0x110000);
            }
            if (digits == 0 || !skip(";") || !is_xml_char(value)) return false;
            write_ = static_cast<std::size_t>(put_utf8(buffer_ + write_, value) - buffer_);
            return true;
        }
        const std::string_view entity = name();
        if (!skip(";")) return false;
        char c;
        if (entity == "lt") {
            c = '<';
        } else if (entity == "gt") {
            c = '>';
        } else if (entity == "amp") {
            c = '&';
        } else if (entity == "apos") {
            c = '\'';
        } else if (entity == "quot") {
            c = '"';
        } else {
            return false;
        }
        buffer_[write_++] = c;
        return true;
    }

    // AttValue into `out`: no '<', references expanded, a literal tab or line feed (line ends
    // are line feeds by now) read as a space; a character written as a reference stays. It is
    // gathered above the open elements' texts, then copied out.
    bool attribute_value(std::string& out) {
        if (pos_ == text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) return false;
        const std::string_view stops = text_[pos_] == '"' ? "\"<&\t\n\r"sv : "'<&\t\n\r"sv;
        ++pos_;
        const std::size_t start = write_;
        while (true) {
            const std::size_t stop = text_.find_first_of(stops, pos_);
            if (stop == std::string_view::npos) return false;
            gather(stop - pos_);
            const char c = text_[pos_];
            if (c == stops[0]) {
                ++pos_;
                out.assign(buffer_ + start, write_ - start);
                write_ = start;
                return true;
            }
            if (c == '<') return false;
            if (c == '&') {
                if (!reference()) return false;
            } else {
                buffer_[write_++] = ' ';
                ++pos_;
            }
        }
    }

    // STag or EmptyElemTag, at '<': adds the element as a child of `parent`; `empty` tells
    // whether the tag closed it.
    bool start_tag(std::size_t parent, bool& empty) {
        ++pos_;
        const std::string_view tag = name();
        if (tag.empty()) return false;
        std::vector<XmlElement>& elements = document_.elements;
        // More elements than start tags counted: some '<' was where none may be.
        if (elements.size() == most_elements_) return false;
        const std::size_t depth = parent == XML_NO_PARENT ? 0 : elements[parent].depth + 1;
        XmlElement& element = elements.emplace_back();
        element.name = tag;
        element.parent = parent;
        element.depth = depth;
        element.attributes.reserve(count_tag_attributes(text_, pos_).count);
        while (true) {
            const bool space = skip_space();
            if (skip(">")) {
                empty = false;
                break;
            }
            if (skip("/>")) {
                empty = true;
                break;
            }
            if (!space) return false;
            const std::string_view attribute_name = name();
            if (attribute_name.empty() || !eq()) return false;
            // More attributes than counted: the tag is no well-formed one.
            if (element.attributes.size() == element.attributes.capacity()) return false;
            XmlAttribute& attribute = element.attributes.emplace_back();
            attribute.name = attribute_name;
            if (!attribute_value(attribute.value)) return false;
        }
        return !has_repeated_name(element.attributes);
    }

    // ETag, at "</": it must name the open element `open_name`.
    bool end_tag(std::string_view open_name) {
        pos_ += 2;
        if (name() != open_name) return false;
        skip_space();
        return skip(">");
    }

    // The root element and everything in it, at its '<'.
    bool root_element() {
        bool empty = false;
        if (!start_tag(XML_NO_PARENT, empty)) return false;
        if (empty) return true;
        std::size_t open = 0;
        text_starts_.push_back(static_cast<std::uint32_t>(write_));
        while (true) {
            const std::size_t markup = text_.find_first_of("<&", pos_);
            if (markup == std::string_view::npos) return false;
            if (markup > pos_) {
                if (text_.substr(pos_, markup - pos_).find("]]>") != std::string_view::npos) return false;
                gather(markup - pos_);
            }
            if (text_[pos_] == '&') {
                if (!reference()) return false;
                continue;
            }
            const char next = peek(1);
            if (next == '/') {
                XmlElement& element = document_.elements[open];
                if (!end_tag(element.name)) return false;
                const std::size_t start = text_starts_.back();
                text_starts_.pop_back();
                element.text.assign(buffer_ + start, write_ - start);
                write_ = start;
                open = element.parent;
                if (open == XML_NO_PARENT) return true;
            } else if (next == '?') {
                if (!processing_instruction()) return false;
            } else if (next == '!') {
                if (looking_at("<!--")) {
                    if (!comment()) return false;
                } else if (skip("<![CDATA[")) {
                    const std::size_t end = text_.find("]]>", pos_);
                    if (end == std::string_view::npos) return false;
                    gather(end - pos_);
                    pos_ = end + 3;
                } else {
                    return false;
                }
            } else {
                if (!start_tag(open, empty)) return false;
                if (!empty) {
                    open = document_.elements.size() - 1;
                    text_starts_.push_back(static_cast<std::uint32_t>(write_));
                }
            }
        }
    }

    std::string_view text_;
    char* buffer_; // the text's own bytes, written over behind `pos_`
    std::size_t pos_ = 0;
    std::size_t write_ = 0; // the end of what is gathered, never past `pos_`
    std::size_t most_elements_ = 0;
    // Where each open element's text begins in what is gathered, the innermost last; as
    // offsets of 32 bits, so that they take no more room than the input's bytes (a start tag
    // is at least four).
    std::vector<std::uint32_t> text_starts_;
    XmlDocument document_;
};

} // namespace

std::optional<XmlDocument> parse_xml_document(std::string_view bytes) {
    std::optional<std::string> text = decode_document(bytes);
    // Positions in the text are kept in 32 bits.
    if (!text || text->size() > UINT32_MAX || !normalise_line_ends(*text)) return std::nullopt;
    return Parser(*text).read();
}

std::string_view xml_local_name(std::string_view qualified) {
    const std::size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

namespace {

// Whether the local names from the root down to `candidate` are exactly `path`.
bool is_at_path(const XmlDocument& document, const XmlElement& candidate, std::span<const std::string_view> path) {
    if (path.empty() || candidate.depth != path.size() - 1) return false;
    // Up from the candidate to the root, one path step per level.
    const XmlElement* step = &candidate;
    std::size_t level = candidate.depth;
    while (xml_local_name(step->name) == path[level]) {
        if (level == 0) return true;
        step = &document.elements[step->parent];
        --level;
    }
    return false;
}

} // namespace

const XmlElement* find_xml_element(const XmlDocument& document, std::span<const std::string_view> path) {
    for (const XmlElement& candidate : document.elements) {
        if (is_at_path(document, candidate, path)) return &candidate;
    }
    return nullptr;
}

std::vector<const XmlElement*> find_xml_elements(const XmlDocument& document, std::span<const std::string_view> path) {
    std::vector<const XmlElement*> found;
    for (const XmlElement& candidate : document.elements) {
        if (is_at_path(document, candidate, path)) found.push_back(&candidate);
    }
    return found;
}

std::optional<std::string_view> xml_attribute(const XmlElement& element, std::string_view local_name) {
    for (const XmlAttribute& attribute : element.attributes) {
        if (xml_local_name(attribute.name) == local_name) return attribute.value;
    }
    return std::nullopt;
}
