// Tests of the XML reader: what it accepts, the tree it builds, and the lookups in that tree.
#include "text/xml.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/room_watch.hpp"

namespace {

using namespace std::string_literals;

// `units` as bytes in the byte order asked for, written here and not by the program.
std::string utf16_bytes(std::u16string_view units, bool little_endian) {
    std::string bytes;
    for (const char16_t unit : units) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += little_endian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

std::string le(std::u16string_view units) { return utf16_bytes(units, true); }
std::string be(std::u16string_view units) { return utf16_bytes(units, false); }

const std::string LE_BOM = "\xFF\xFE";
const std::string BE_BOM = "\xFE\xFF";
const std::string UTF8_BOM = "\xEF\xBB\xBF";

TEST(XmlParse, ReadsUtf8AndUtf16AsTheBytesTell) {
    // U+00E9 and U+1F600 (a surrogate pair in UTF-16) in an attribute and in the text.
    const std::u16string doc = u"<r a=\"\u00E9\">x\U0001F600</r>";
    const std::u16string declared = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + doc;
    const std::u16string declared_utf8 = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>" + doc;
    const std::string utf8 = "<r a=\"\xC3\xA9\">x\xF0\x9F\x98\x80</r>";
    struct Case {
        const char* what;
        std::string bytes;
        bool usable;
    };
    const Case cases[] = {
        {"UTF-8", utf8, true},
        {"UTF-8 with its mark", UTF8_BOM + utf8, true},
        {"UTF-8 declared as UTF-16: the bytes decide", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + utf8, true},
        {"UTF-16LE with its mark", LE_BOM + le(doc), true},
        {"UTF-16BE with its mark", BE_BOM + be(doc), true},
        {"UTF-16LE with its mark and a declaration", LE_BOM + le(declared), true},
        {"UTF-16BE with its mark and a declaration", BE_BOM + be(declared), true},
        {"UTF-16LE without a mark, told by its \"<?\"", le(declared), true},
        {"UTF-16BE without a mark, told by its \"<?\"", be(declared), true},
        {"UTF-16LE declared as UTF-8: the bytes decide", LE_BOM + le(declared_utf8), true},
        {"UTF-16BE declared as UTF-8, without a mark", be(declared_utf8), true},
        // UTF-16 without a mark that does not open with "<?" is read as UTF-8, and its NULs
        // are no XML characters.
        {"UTF-16LE without a mark or declaration", le(doc), false},
        {"UTF-16BE without a mark or declaration", be(doc), false},
        // Ill-formed UTF-16.
        {"odd byte count", LE_BOM + le(doc) + "\n", false},
        {"odd byte count without a mark", be(declared).substr(1), false},
        {"unpaired high surrogate", LE_BOM + le(u"<r>") + "\x3D\xD8"s + le(u"</r>"), false},
        {"unpaired low surrogate", BE_BOM + be(u"<r>") + "\xDE\x00"s + be(u"</r>"), false},
        {"pair in the wrong order", LE_BOM + le(u"<r>") + "\x00\xDE\x3D\xD8"s + le(u"</r>"), false},
        {"high surrogate last", LE_BOM + le(u"<r/>") + "\x3D\xD8", false},
        // Ill-formed UTF-8.
        {"stray continuation byte", "<r>\x80</r>", false},
        {"overlong form", "<r>\xC0\xAF</r>", false},
        {"encoded surrogate", "<r>\xED\xA0\x80</r>", false},
        {"above U+10FFFF", "<r>\xF4\x90\x80\x80</r>", false},
        {"cut sequence at the end", "<r/>\xE2\x98", false},
        {"ill-formed after a UTF-8 mark", UTF8_BOM + "<r a='\xFF'/>", false},
        // A mark is no character of the document: a second one is text before the root.
        {"two UTF-8 marks", UTF8_BOM + UTF8_BOM + "<r/>", false},
        {"UTF-8 mark in UTF-16", LE_BOM + le(u"\uFEFF<r/>"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<XmlDocument> document = parse_xml_document(c.bytes);
        ASSERT_EQ(document.has_value(), c.usable);
        if (!document) continue;
        ASSERT_EQ(document->elements.size(), 1u);
        const XmlElement& root = document->elements[0];
        EXPECT_EQ(root.name, "r");
        ASSERT_EQ(root.attributes.size(), 1u);
        EXPECT_EQ(root.attributes[0].name, "a");
        EXPECT_EQ(root.attributes[0].value, "\xC3\xA9");
        EXPECT_EQ(root.text, "x\xF0\x9F\x98\x80");
    }
}

// Each row is usable exactly when it is a well-formed XML 1.0 document without document type
// declaration whose declaration, if any, names UTF-8 or UTF-16.
TEST(XmlParse, AcceptsExactlyWellFormedDocuments) {
    struct Case {
        std::string text;
        bool usable;
    };
    const Case cases[] = {
        // The declaration: version "1." and digits; encoding UTF-8 or UTF-16 in any ASCII case;
        // standalone yes or no; in this order, each after white space.
        {"<?xml version=\"1.0\"?><r/>", true},
        {"<?xml version='1.0'?><r/>", true},
        {"<?xml version=\"1.1\"?><r/>", true},
        {"<?xml version=\"1.0123\"?><r/>", true},
        {"<?xml version=\"1.\"?><r/>", false},
        {"<?xml version=\"2.0\"?><r/>", false},
        {"<?xml version=\"1.0a\"?><r/>", false},
        {"<?xml version=\" 1.0\"?><r/>", false},
        {"<?xml version=\"1.0'?><r/>", false},
        {"<?xml version=1.0?><r/>", false},
        {"<?xml?><r/>", false},
        {"<?xml encoding=\"UTF-8\"?><r/>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", true},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>", true},
        {"<?xml version=\"1.0\" encoding='Utf-16'?><r/>", true},
        {"<?xml version=\"1.0\" encoding=\"utf8\"?><r/>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF-16LE\"?><r/>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF-16BE\"?><r/>", false},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", false},
        {"<?xml version=\"1.0\" encoding=\"\"?><r/>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF-8 \"?><r/>", false},
        {"<?xml version=\"1.0\" standalone=\"yes\"?><r/>", true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone='no'?><r/>", true},
        {"<?xml version=\"1.0\" standalone=\"YES\"?><r/>", false},
        {"<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><r/>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" version=\"1.0\"?><r/>", false},
        {"<?xml version=\"1.0\"encoding=\"UTF-8\"?><r/>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"standalone=\"no\"?><r/>", false},
        {"<?xml \n version = \"1.0\"\tencoding = \"UTF-8\"\r\nstandalone = \"no\" ?>\n<r/>", true},
        {"<?xml version=\"1.0\" ?><r/>", true},
        {"<?xml version=\"1.0\" foo=\"bar\"?><r/>", false},
        {"<?xml version=\"1.0\"><r/>", false},
        {"<?xml version=\"1.0\"?>", false},
        // It may stand only at the very start; "xml" is no target of an instruction.
        {" <?xml version=\"1.0\"?><r/>", false},
        {"<!-- c --><?xml version=\"1.0\"?><r/>", false},
        {"<?xml version=\"1.0\"?><?xml version=\"1.0\"?><r/>", false},
        {"<r/><?xml version=\"1.0\"?>", false},
        {"<r><?xml version=\"1.0\"?></r>", false},
        {"<?XML version=\"1.0\"?><r/>", false},
        {"<r><?XmL x?></r>", false},
        {"<?xml-stylesheet href=\"s\"?><r/>", true},
        {"<?xml:x?><r/>", true},

        // Processing instructions: a Name as target, then "?>" or white space first.
        {"<?p?><r><?p x y ?></r><?p?>", true},
        {"<r><?p<>&?></r>", false},
        {"<r><?p ?x> ?></r>", true},
        {"<r><?p&x?></r>", false},
        {"<r><? p?></r>", false},
        {"<r><?1p?></r>", false},
        {"<r><?p x></r>", false},

        // Comments: no "--" inside, so none ending in "--->".
        {"<!-- c --><r><!----><!-- - - --></r><!-- -->", true},
        {"<r><!-- <r> & ]]> --></r>", true},
        {"<r><!-- a--b --></r>", false},
        {"<r><!-- a ---></r>", false},
        {"<r><!---></r>", false},
        {"<r><!-- a -- ></r>", false},
        {"<r><!-- a </r>", false},
        {"<r><!- a --></r>", false},

        // CDATA sections, inside the root only.
        {"<r><![CDATA[<&]]]]></r>", true},
        {"<r><![CDATA[]]></r>", true},
        {"<r><![CDATA[ x </r>", false},
        {"<r><![cdata[x]]></r>", false},
        {"<![CDATA[x]]><r/>", false},
        {"<r/><![CDATA[x]]>", false},

        // No document type declaration, wherever it stands.
        {"<!DOCTYPE r><r/>", false},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e \"x\">]>\n<r>&e;</r>", false},
        {"<!DOCTYPE r SYSTEM \"r.dtd\"><r/>", false},
        {"<r><!DOCTYPE r></r>", false},
        {"<r/><!DOCTYPE r>", false},
        {"<r><!ELEMENT r ANY></r>", false},

        // References: the five predefined entities and character references to a Char.
        {"<r>&lt;&gt;&amp;&apos;&quot;</r>", true},
        {"<r>&#65;&#x41;&#X41;</r>", false},
        {"<r>&#0;</r>", false},
        {"<r>&#x0;</r>", false},
        {"<r>&#1;</r>", false},
        {"<r>&#x1F;</r>", false},
        {"<r>&#9;&#xA;&#13;&#x20;</r>", true},
        {"<r>&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;&#1114111;</r>", true},
        {"<r>&#xD800;</r>", false},
        {"<r>&#xDFFF;</r>", false},
        {"<r>&#xFFFE;</r>", false},
        {"<r>&#xFFFF;</r>", false},
        {"<r>&#x110000;</r>", false},
        {"<r>&#1114112;</r>", false},
        {"<r>&#x100000000041;</r>", false},
        {"<r>&#000000000000000000065;</r>", true},
        {"<r>&#;</r>", false},
        {"<r>&#x;</r>", false},
        {"<r>&#65</r>", false},
        {"<r>&#6 5;</r>", false},
        {"<r>&#x4G;</r>", false},
        {"<r>&#-65;</r>", false},
        {"<r>&unknown;</r>", false},
        {"<r>&nbsp;</r>", false},
        {"<r>&LT;</r>", false},
        {"<r>&lt</r>", false},
        {"<r>&;</r>", false},
        {"<r>a & b</r>", false},
        {"<r a=\"&lt;&#60;&amp;&#x26;\"/>", true},
        {"<r a=\"&e;\"/>", false},
        {"<r a=\"&#0;\"/>", false},
        {"<r a=\"&\"/>", false},

        // Characters XML does not allow, written out.
        {"<r>\t\n\r </r>", true},
        {"<r>\x01</r>", false},
        {"<r>\x1F</r>", false},
        {"<r>"s + '\0' + "</r>", false},
        {"<r/>"s + '\0', false},
        {"<r a='\x0B'/>", false},
        {"<!-- \x0C --><r/>", false},
        {"<r><![CDATA[\x08]]></r>", false},
        {"<r>\x7F\xC2\x80\xC2\x9F</r>", true},
        {"<r>\xEF\xBF\xBD</r>", true},
        {"<r>\xEF\xBF\xBE</r>", false},
        {"<r>\xEF\xBF\xBF</r>", false},
        {"<r><?p \xEF\xBF\xBF?></r>", false},

        // Names: NameStartChar then NameChar, colons anywhere, no namespace checks.
        {"<uap:V x:y='1' xmlns:uap='u'/>", true},
        {"<a:b:c/>", true},
        {"<:r :a='1'/>", true},
        {"<p:/>", true},
        {"<_r-1.2\xC2\xB7/>", true},
        {"<\xC3\xA9l\xC3\xA9ment/>", true},
        {"<\xE3\x80\x81/>", true},     // U+3001, a start character since the fifth edition
        {"<\xF0\x90\x80\x80/>", true}, // U+10000
        {"<r\xCC\x80/>", true},        // U+0300 after the first character
        {"<\xCC\x80r/>", false},       // but not first
        {"<r\xE2\x80\xBF/>", true},    // U+203F after the first character
        {"<\xC2\xB7r/>", false},       // U+00B7 not first
        {"<1r/>", false},
        {"<-r/>", false},
        {"<.r/>", false},
        {"<r\xC3\x97/>", false},        // U+00D7 is no name character
        {"<\xCD\xBEr/>", false},        // U+037E neither
        {"<\xEF\xB7\x90/>", false},     // U+FDD0 neither
        {"<\xF3\xB0\x80\x80/>", false}, // U+F0000 neither
        {"< r/>", false},
        {"<r a:='1' :b='2'/>", true},

        // Tags nest and match, case-sensitively, names as written.
        {"<r><a><b/></a><a></a ></r >", true},
        {"<r></R>", false},
        {"<r><a></r></a>", false},
        {"<r><a></a>", false},
        {"<r>", false},
        {"<r></r></r>", false},
        {"<p:r></r>", false},
        {"<r></p:r>", false},
        {"<r></ r>", false},
        {"<r></r x='1'>", false},
        {"<r></r/>", false},
        {"<r/ >", false},
        {"<r / >", false},
        {"<r>x</r", false},
        {"<r", false},
        {"<r a='1'", false},

        // Attributes: quoted with " or ', after white space, each name once, no '<'.
        {"<r a='1' b=\"2\" c = '3'\n\td\t=\n\"4\"/>", true},
        {"<r a=\"'\" b='\"'/>", true},
        {"<r a='1'b='2'/>", false},
        {"<r a=1/>", false},
        {"<r a/>", false},
        {"<r a=/>", false},
        {"<r a='1\"/>", false},
        {"<r a=\"1/>", false},
        {"<r a='1' a='2'/>", false},
        {"<r a='1' A='2'/>", true},
        {"<r p:a='1' q:a='2'/>", true},
        {"<r p:a='1' p:a='2'/>", false},
        {"<r a='<'/>", false},
        {"<r a='>'/>", true},
        {"<r a='1'></r><r a='1'/>", false},

        // Character data: no "]]>" written out; "]]" and a written ">" apart are fine.
        {"<r>]]></r>", false},
        {"<r>a]]>b</r>", false},
        {"<r>]]&gt;]] >]></r>", true},
        {"<r>]<![CDATA[]]>]></r>", true},
        {"<r>></r>", true},

        // Before and after the root: white space, comments and instructions only.
        {"", false},
        {" \n\t", false},
        {"<!-- c -->", false},
        {"<?p?>", false},
        {"x<r/>", false},
        {"<r/>x", false},
        {"<r/> \n<!-- c --> <?p x?>\t", true},
        {"<r/>&amp;", false},
        {"<r/>&#32;", false},
        {"<r/><r/>", false},
        {"<r/><s></s>", false},
        {"<r/></r>", false},
        {"<r/>\xC2\xA0", false}, // no-break space is no XML white space
        {"\xC2\xA0<r/>", false},
        {"</r>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(parse_xml_document(c.text).has_value(), c.usable);
    }
}

// Line ends become LF before anything else; an attribute value turns each literal tab, LF or
// CR into a space, but keeps what a reference writes; references expand in both.
TEST(XmlParse, ExpandsReferencesAndNormalisesWhiteSpace) {
    struct Case {
        std::string text;
        std::string root_text;
        std::string value; // of the root's attribute "a"
    };
    const Case cases[] = {
        {"<r a='x'>a\r\nb\rc\n\rd\r\r\ne</r>", "a\nb\nc\n\nd\n\ne", "x"},
        {"<r a='x'><![CDATA[a\r\nb\rc]]></r>", "a\nb\nc", "x"},
        {"<r a='x'>&#13;&#10;&#xD;&#9;</r>", "\r\n\r\t", "x"},
        {"<r a='1\r\n2\r3\n4\t5  6'/>", "", "1 2 3 4 5  6"},
        {"<r a='1&#13;&#10;2&#9;3&#x20;4'/>", "", "1\r\n2\t3 4"},
        {"<r a='\r\n\r\n'/>", "", "  "},
        {"<r a=' &lt;&gt;&amp;&apos;&quot; '/>", "", " <>&'\" "},
        {"<r a='&#60;&#x26;'>&#60;&#x26;</r>", "<&", "<&"},
        {"<r a='&#233;&#x20AC;&#x1F600;'>&#xe9;&#8364;&#128512;</r>", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"<r a=\"it's\">&lt;![CDATA[x]]&gt;</r>", "<![CDATA[x]]>", "it's"},
        {"<r a=''><![CDATA[&lt;<b>]]></r>", "&lt;<b>", ""},
        {"<r a='x'>\n  <c/>\n</r>", "\n  \n", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const std::optional<XmlDocument> document = parse_xml_document(c.text);
        ASSERT_TRUE(document.has_value());
        const XmlElement& root = document->elements[0];
        EXPECT_EQ(root.text, c.root_text);
        ASSERT_EQ(root.attributes.size(), 1u);
        EXPECT_EQ(root.attributes[0].value, c.value);
    }
}

TEST(XmlParse, BuildsTheTreeInDocumentOrderWithEachElementsOwnText) {
    const std::optional<XmlDocument> document = parse_xml_document(
        "<?xml version=\"1.0\"?><!-- before --><r q='1' p:x='2'>a<c>b<d>c</d>d<!-- x -->e<e z=''/>f</c>"
        "<?p inside?>g<![CDATA[h]]>&amp;<c/></r><!-- after -->");
    ASSERT_TRUE(document.has_value());
    struct Expected {
        std::string name;
        std::size_t parent;
        std::size_t depth;
        std::string text;
        std::size_t attributes;
    };
    const Expected expected[] = {
        {"r", XML_NO_PARENT, 0, "agh&", 2},
        {"c", 0, 1, "bdef", 0},
        {"d", 1, 2, "c", 0},
        {"e", 1, 2, "", 1},
        {"c", 0, 1, "", 0},
    };
    ASSERT_EQ(document->elements.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const XmlElement& element = document->elements[i];
        EXPECT_EQ(element.name, expected[i].name);
        EXPECT_EQ(element.parent, expected[i].parent);
        EXPECT_EQ(element.depth, expected[i].depth);
        EXPECT_EQ(element.text, expected[i].text);
        EXPECT_EQ(element.attributes.size(), expected[i].attributes);
    }
    const XmlElement& root = document->elements[0];
    EXPECT_EQ(root.attributes[0].name, "q");
    EXPECT_EQ(root.attributes[0].value, "1");
    EXPECT_EQ(root.attributes[1].name, "p:x");
    EXPECT_EQ(root.attributes[1].value, "2");
}

// Many attributes on one element: a repeated name is still found among them.
TEST(XmlParse, FindsARepeatedAttributeAmongMany) {
    std::string tag = "<r";
    for (int i = 0; i < 300; ++i) tag += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    const std::optional<XmlDocument> distinct = parse_xml_document(tag + "/>");
    ASSERT_TRUE(distinct.has_value());
    EXPECT_EQ(distinct->elements[0].attributes.size(), 300u);
    EXPECT_EQ(distinct->elements[0].attributes[299].value, "299");
    EXPECT_FALSE(parse_xml_document(tag + " a150='x'/>").has_value());
    EXPECT_FALSE(parse_xml_document("<r a0='x'" + tag.substr(2) + "/>").has_value());
}

// A million levels: a reader or a release that recursed per level would overflow the stack.
TEST(XmlParse, ReadsAndReleasesAMillionLevelsWithoutRecursion) {
    constexpr std::size_t DEPTH = 1000000;
    std::string open;
    std::string close;
    open.reserve(3 * DEPTH);
    close.reserve(4 * DEPTH);
    for (std::size_t i = 0; i < DEPTH; ++i) {
        open += "<a>";
        close += "</a>";
    }
    {
        const std::optional<XmlDocument> document = parse_xml_document(open + "x" + close);
        ASSERT_TRUE(document.has_value());
        ASSERT_EQ(document->elements.size(), DEPTH);
        const XmlElement& deepest = document->elements.back();
        EXPECT_EQ(deepest.depth, DEPTH - 1);
        EXPECT_EQ(deepest.parent, DEPTH - 2);
        EXPECT_EQ(deepest.text, "x");
        EXPECT_EQ(document->elements[0].text, "");
    } // released here
    EXPECT_FALSE(parse_xml_document(open + close.substr(4)).has_value());
}

// The room set aside for elements follows what the document can hold, not its count of '<':
// one element per four bytes at most, whatever a comment or a value holds.
TEST(XmlParse, SetsAsideRoomForNoMoreElementsThanTheSizeAllows) {
    struct Case {
        const char* what;
        std::string document;
        std::size_t elements;
    };
    const std::string lts(1 << 20, '<');
    std::string tiny = "<r>";
    for (int i = 0; i < 1000; ++i) tiny += "<a/>";
    tiny += "</r>";
    const Case cases[] = {
        {"a comment full of '<'", "<r><!--" + lts + "--></r>", 1},
        {"a CDATA section full of '<'", "<r><![CDATA[" + lts + "]]></r>", 1},
        {"an instruction full of '<'", "<r><?p " + lts + "?></r>", 1},
        {"nothing but the smallest elements", tiny, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<XmlDocument> document = parse_xml_document(c.document);
        ASSERT_TRUE(document.has_value());
        EXPECT_EQ(document->elements.size(), c.elements);
        EXPECT_GE(document->elements.capacity(), c.elements);
        EXPECT_LE(document->elements.capacity(), c.document.size() / 4);
        // Room for exactly the elements there are.
        EXPECT_EQ(document->elements.capacity(), c.elements);
    }
}

TEST(XmlLookup, LocalNameIsThePartAfterTheLastColon) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"DisplayName", "DisplayName"},
        {"uap:DisplayName", "DisplayName"},
        {"a:b:c", "c"},
        {":x", "x"},
        {"p:", ""},
        {"", ""},
    };
    for (const auto& [qualified, local] : cases) {
        SCOPED_TRACE(qualified);
        EXPECT_EQ(xml_local_name(qualified), local);
    }
}

// The shape of a package manifest. The VisualElements under Capabilities has the right depth
// and names but another path; the first Application has none, so the first element on the
// whole path lies under the second; the third's is never looked at.
constexpr std::string_view MANIFEST = R"(<?xml version="1.0" encoding="utf-8"?>
<Package xmlns="urn:f" xmlns:uap="urn:u" xmlns:x="urn:x">
  <x:Properties><x:DisplayName>Wrong one</x:DisplayName></x:Properties>
  <Properties>
    <DisplayName>  Game Name  </DisplayName>
    <DisplayName>Second</DisplayName>
  </Properties>
  <Capabilities><Application><VisualElements DisplayName="Not under Applications"/></Application></Capabilities>
  <Applications>
    <Application Id="First"><uap:SplashScreen/></Application>
    <Application Id="Second">
      <Extensions><uap:VisualElements DisplayName="Nested, not on the path"/></Extensions>
      <uap:VisualElements uap:DisplayName="Visual Name" DisplayName="Plain" Empty=""/>
    </Application>
    <Application Id="Third"><VisualElements DisplayName="Third"/></Application>
  </Applications>
  <visualelements/>
</Package>
)";

TEST(XmlLookup, TakesTheFirstElementOnTheWholePathInDocumentOrder) {
    const std::optional<XmlDocument> document = parse_xml_document(MANIFEST);
    ASSERT_TRUE(document.has_value());

    constexpr std::string_view DISPLAY_NAME[] = {"Package", "Properties", "DisplayName"};
    const XmlElement* display_name = find_xml_element(*document, DISPLAY_NAME);
    ASSERT_NE(display_name, nullptr);
    EXPECT_EQ(display_name->text, "Wrong one"); // the prefix is ignored, so x:Properties fits first

    constexpr std::string_view VISUAL_ELEMENTS[] = {"Package", "Applications", "Application", "VisualElements"};
    const XmlElement* visual = find_xml_element(*document, VISUAL_ELEMENTS);
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->name, "uap:VisualElements");
    EXPECT_EQ(xml_attribute(*visual, "DisplayName"), "Visual Name"); // the first with that local name
    EXPECT_EQ(xml_attribute(*visual, "Empty"), "");
    EXPECT_EQ(xml_attribute(*visual, "empty"), std::nullopt);
    EXPECT_EQ(xml_attribute(*visual, "Missing"), std::nullopt);

    constexpr std::string_view APPLICATION[] = {"Package", "Applications", "Application"};
    const XmlElement* application = find_xml_element(*document, APPLICATION);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(xml_attribute(*application, "Id"), "First");

    constexpr std::string_view ROOT[] = {"Package"};
    EXPECT_EQ(find_xml_element(*document, ROOT), &document->elements[0]);

    // Paths that fit nothing: names compared case-sensitively, the root named first, each step
    // a child of the one before, nothing deeper than the document.
    const std::vector<std::vector<std::string_view>> missing = {
        {},
        {"package"},
        {"Properties", "DisplayName"},
        {"Package", "DisplayName"},
        {"Package", "Applications", "VisualElements"},
        {"Package", "VisualElements"},
        {"Package", "Applications", "Application", "VisualElements", "DisplayName"},
        {"Package", "Properties", "DisplayName", "DisplayName"},
        {"uap", "Package"},
    };
    for (const std::vector<std::string_view>& path : missing) {
        SCOPED_TRACE(testing::PrintToString(path));
        EXPECT_EQ(find_xml_element(*document, path), nullptr);
    }
}

TEST(XmlLookup, FindsEveryElementOnThePathInDocumentOrder) {
    const std::optional<XmlDocument> document = parse_xml_document(MANIFEST);
    ASSERT_TRUE(document.has_value());
    // Capabilities' Application has the right depth and name but another path.
    constexpr std::string_view APPLICATION[] = {"Package", "Applications", "Application"};
    std::vector<std::string_view> ids;
    for (const XmlElement* element : find_xml_elements(*document, APPLICATION)) {
        ids.push_back(xml_attribute(*element, "Id").value_or("?"));
    }
    EXPECT_EQ(ids, (std::vector<std::string_view>{"First", "Second", "Third"}));

    constexpr std::string_view DISPLAY_NAME[] = {"Package", "Properties", "DisplayName"};
    std::vector<std::string> texts;
    for (const XmlElement* element : find_xml_elements(*document, DISPLAY_NAME)) texts.push_back(element->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Wrong one", "  Game Name  ", "Second"}));

    constexpr std::string_view NOWHERE[] = {"Package", "Applications", "VisualElements"};
    EXPECT_TRUE(find_xml_elements(*document, NOWHERE).empty());
    EXPECT_TRUE(find_xml_elements(*document, {}).empty());
}

// A game configuration: the path is matched from the root, never from a nested element with
// the same name, nor under another root.
TEST(XmlLookup, MatchesThePathFromTheRootOnly) {
    constexpr std::string_view SHELL_VISUALS[] = {"Game", "ShellVisuals"};
    const std::optional<XmlDocument> document = parse_xml_document(
        "<Game configVersion='1'><Extra><Game><ShellVisuals DefaultDisplayName='Nested'/></Game></Extra>"
        "<ShellVisuals DefaultDisplayName='Title'/></Game>");
    ASSERT_TRUE(document.has_value());
    const XmlElement* shell = find_xml_element(*document, SHELL_VISUALS);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(xml_attribute(*shell, "DefaultDisplayName"), "Title");

    const std::optional<XmlDocument> other_root =
        parse_xml_document("<Config><ShellVisuals DefaultDisplayName='Title'/></Config>");
    ASSERT_TRUE(other_root.has_value());
    EXPECT_EQ(find_xml_element(*other_root, SHELL_VISUALS), nullptr);
}

// `piece` repeated for as long as the text stays within `units` code units.
std::u16string repeated(std::u16string_view piece, std::size_t units) {
    std::u16string text;
    while (text.size() + piece.size() <= units) text += piece;
    return text;
}

// What reading `bytes` set aside at its peak, and what it gave.
struct WatchedRead {
    std::size_t room;
    std::optional<XmlDocument> document;
};

WatchedRead watched_read(std::string_view bytes) {
    WatchedRead read{0, std::nullopt};
    const RoomWatch watch;
    read.document = parse_xml_document(bytes);
    read.room = watch.peak();
    return read;
}

// The room the reader states for `bytes`: by the input's size whatever it holds, and, for a
// document, by the input's size and what its elements and attributes take.
void expect_stated_room(std::string_view bytes, const WatchedRead& read) {
    EXPECT_LE(read.room, XML_ROOM_PER_BYTE * bytes.size() + XML_ROOM_BASE);
    if (!read.document) return;
    std::size_t attributes = 0;
    for (const XmlElement& element : read.document->elements) attributes += element.attributes.size();
    const std::size_t held = read.document->elements.size() * sizeof(XmlElement) + attributes * sizeof(XmlAttribute);
    EXPECT_LE(read.room,
              XML_DOCUMENT_ROOM_PER_BYTE * bytes.size() + XML_DOCUMENT_ROOM_PER_HELD_BYTE * held + XML_ROOM_BASE);
}

// `hex` read as bytes, two digits each.
std::string from_hex(std::string_view hex) {
    std::string bytes;
    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(digit(hex[i]) << 4 | digit(hex[i + 1]));
    }
    return bytes;
}

// The room the reader sets aside follows what the document holds, not its size: a document of
// one element and a megabyte of text, comment, CDATA, instruction or attribute value costs at
// most its text twice (the text read and the element's text), under 4 MiB in UTF-8 and in
// UTF-16 of either order, also when its text is CJK, which takes half as many bytes again in
// UTF-8 as in UTF-16; one of nothing but the smallest elements or attributes, or elements
// never closed, stays within the bound the reader states.
TEST(XmlRoom, BoundedByWhatTheDocumentHolds) {
    constexpr std::size_t MEGABYTE = std::size_t{1} << 20;
    // The same characters in UTF-8 and in UTF-16 of either order, with its mark.
    const auto encodings = [](std::u16string_view document) {
        std::string utf8;
        for (const char16_t unit : document) {
            if (unit < 0x80) {
                utf8 += static_cast<char>(unit);
            } else {
                utf8 += {static_cast<char>(0xE0 | unit >> 12), static_cast<char>(0x80 | (unit >> 6 & 0x3F)),
                         static_cast<char>(0x80 | (unit & 0x3F))};
            }
        }
        return std::vector<std::pair<std::string, std::string>>{
            {"UTF-8", utf8}, {"UTF-16LE", LE_BOM + le(document)}, {"UTF-16BE", BE_BOM + be(document)}};
    };
    // Each document of about a megabyte in each encoding: its content is `units` code units,
    // which take `utf8_bytes` bytes each in UTF-8 and two in UTF-16.
    struct OneElement {
        const char* what;
        std::u16string (*document)(std::size_t units);
        std::size_t utf8_bytes;
    };
    const OneElement one_element[] = {
        {"a megabyte of text", [](std::size_t n) { return u"<a>" + std::u16string(n, u'x') + u"</a>"; }, 1},
        // CJK text in pieces of 1,000 characters between comments.
        {"CJK text between comments",
         [](std::size_t n) { return u"<a>" + repeated(std::u16string(1000, u'\u6F22') + u"<!---->", n) + u"</a>"; }, 3},
        {"a comment full of '<'", [](std::size_t n) { return u"<a><!--" + std::u16string(n, u'<') + u"--></a>"; }, 1},
        {"CDATA full of '<'", [](std::size_t n) { return u"<a><![CDATA[" + std::u16string(n, u'<') + u"]]></a>"; }, 1},
        {"an instruction full of '<'", [](std::size_t n) { return u"<a><?p " + std::u16string(n, u'<') + u"?></a>"; },
         1},
        {"a megabyte of value", [](std::size_t n) { return u"<a v='" + std::u16string(n, u'v') + u"'/>"; }, 1},
        {"a value of CJK and tabs", [](std::size_t n) { return u"<a v='" + repeated(u"\u6F22\t", n) + u"'/>"; }, 2},
    };
    for (const OneElement& c : one_element) {
        const auto utf8 = encodings(c.document(MEGABYTE / c.utf8_bytes - 16))[0];
        const auto utf16 = encodings(c.document(MEGABYTE / 2 - 16));
        for (const auto& [encoding, bytes] : {utf8, utf16[1], utf16[2]}) {
            SCOPED_TRACE(std::string(c.what) + " in " + encoding);
            const WatchedRead read = watched_read(bytes);
            ASSERT_TRUE(read.document.has_value());
            EXPECT_EQ(read.document->elements.size(), 1u);
            EXPECT_GT(bytes.size(), MEGABYTE / 100 * 99);
            EXPECT_LT(read.room, 4 * MEGABYTE) << read.room / 1024 << " KiB for " << bytes.size() / 1024 << " KiB";
            expect_stated_room(bytes, read);
        }
    }
    // Text in many pieces between children stays in one piece, copied out once.
    for (const auto& [encoding, bytes] :
         encodings(u"<a>" + repeated(u"\u6F22\u6F22\u6F22<b/>", MEGABYTE / 2 - 16) + u"</a>")) {
        SCOPED_TRACE(std::string("CJK text between children in ") + encoding);
        const WatchedRead read = watched_read(bytes);
        ASSERT_TRUE(read.document.has_value());
        EXPECT_EQ(read.document->elements[0].text.size(), (read.document->elements.size() - 1) * 9);
        expect_stated_room(bytes, read);
    }

    std::string tiny_attributes = "<r>";
    while (tiny_attributes.size() < MEGABYTE) tiny_attributes += "<e a='' b='' c='' d=''/>";
    tiny_attributes += "</r>";
    std::string tiny_elements = "<r>";
    while (tiny_elements.size() < MEGABYTE) tiny_elements += "<e/>";
    tiny_elements += "</r>";
    // Many attributes on one element, each with a name of its own.
    std::string many_attributes = "<e";
    for (char first = 'a'; first <= 'z'; ++first) {
        for (char second = 'a'; second <= 'z'; ++second) many_attributes += std::string(" ") + first + second + "=''";
    }
    many_attributes += "/>";
    const std::pair<const char*, std::string> documents[] = {
        {"the smallest elements", tiny_elements},
        {"the smallest attributes", tiny_attributes},
        {"many attributes on one element", many_attributes},
    };
    for (const auto& [what, bytes] : documents) {
        SCOPED_TRACE(what);
        const WatchedRead read = watched_read(bytes);
        ASSERT_TRUE(read.document.has_value());
        expect_stated_room(bytes, read);
    }

    // Nor what is no document: elements never closed, three bytes each; a tag whose attributes
    // run into '<'; and the inputs the fuzz target found that once set aside more than stated:
    // three of many attributes, one with a value full of '<', and three of UTF-16 with
    // characters outside ASCII in values and texts.
    std::string unclosed;
    while (unclosed.size() < MEGABYTE) unclosed += "<a>";
    const std::string found[] = {
        unclosed,
        "<x p=\"\" s=\"\" s=\"\" p=\"\" s=<<<<<<",
        "<x p=\"\" s=\"\" p=\"\" s=\"\" s=<<<<<4",
        "<xml.mA.r:x p:bp:a=\"1\" psssssss=\"1\" psssssssss1ssssss=\"1\" pssssssa=\"0\" pssssqss=\"1\" "
        "pssp:a=\"1\" pssssssb='2' asssa=\"1\" "
        "p::bp:sss2ss=\"<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<1\" p::bps=\"1\" "
        "p:b='2' _sssa=<?xml444444444",
        from_hex(
            "fffe3c005000610063006b006100670065002000736c3d00220068ffb03232323232323232323232323232323232323232323232"
            "32323232323232eaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaea"
            "eaeaeaeaeaeaeaeaeaeaeaeaeaeaeaea6ee6eaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaea32323232323232323b"
            "323232323232323232325e3232323232322e2e2e2e2e2e2e2e2e006d00eaeaeaeaeaeaeaeaeaea32323232323232323232323232"
            "3232323232323232323232323232323232323232eaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaea"
            "eaeaeaeaea566973eaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaeaea0078006d006c006e002f00500061003e000d000a00eaeaeaeaea"
            "ea323c3232323f32323b32323232323232323232323232323232323232323232002e2e2e2e2e2e2e2e2e2e2e00610063006b0061"
            "00670065003e000d000a006d6c6e0078002f006d006e0069006600650074002f00666f74002f0075006100a40d0022003e003c00"
            "2f005000610063006b006100670065003e00"),
        from_hex(
            "fffe3c005000610063006b00610067006500200073003d0022007056656e0a3e3e0d0a4c696e657322202f3e0d0a2020653d3e3e"
            "3e3e5d3e0d0a3c2f472c3e3e3e3e3e3e3e3e65796573273f637f6e66696756653d226e6f3e3e653d27796573273f3e0d0a726520"
            "2d2d3e3c3f702064266c743b3c215b43442d206265666f7265203c2f506120646174263b3c215b43442d206265666f7265203c2f"
            "506120646174613f3e0a3c723a7820703a613d3a3c2f506120743e0a3c723a7820703a613d3a207022623d3e2671756f6a3b3c63"
            "2f3e3a610a0a673d22090022003e000d000a003c002f005000610063006b006100670065000d000a003e000d000a003c002f0061"
            "0063006b006100670065003e000d000a003e3e3e3e5d3e0d0a3c2f472c3e3e3e3e3e3e3e3e65796573273f3e756f6a3b3c632f3e"
            "3a610a0a673d22090022003e000d000a003c002f005000610063006b006100670065003e000d000a00743b3c215b43442d206265"
            "666f7265203c2f506120743e0a3c723a783a613d3a207022623d3e2671756f6a3b3c632f3e3a610a0a673d22090022003e003c00"
            "2f005000610063006b006100670065003e00"),
        from_hex(
            "fffe3c005000610063006b006100670065003e00006e0064006f0077007300310030002200200078006d006c006e003a00740070"
            "3c3f61636b6167652073006300680065006d00610069005061636b616765002f0075006100707820703a612d2d2d2d2d2d01003c"
            "bf2d2d2d2d2d2d2d2d2d003c003f2d2d2d2d2d2d2d2d3d22345d22207056697375616c456c656d656e74732d2d2d2d2d2d2d2d2d"
            "3c215b4344413d22312220703a3a006300610070003b004e006100200022313e000a003c002f005000610063006b006100670065"
            "003e000d000a0022000d000a003c002f00610063006b006100670065003e0063006b0062703a613d223122207070006c00690063"
            "0069006f006e0073003e000d002f005000610063005000610063006b006100670065003e000d000a0073733273730020004e0061"
            "0065003d0022004d0061006b002e00470061006d0065002200200065003a005000613d3e3c0d260061006d0070003b003c002f00"
            "5000610063006b006100670065003e00"),
    };
    for (const std::string& bytes : found) {
        SCOPED_TRACE(bytes.substr(0, 40));
        expect_stated_room(bytes, watched_read(bytes));
    }
}

} // namespace
