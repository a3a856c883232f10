// Tests of the Xbox app source: the .GamingRoot reader, the chain of names a game is shown by,
// and the scan of drives, library folders and game folders.
#include "scan/xbox.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/discovery.hpp"
#include "support/fake_machine.hpp"

namespace {

using namespace std::string_literals;

// `units` as UTF-16LE bytes, written here and not by the program.
std::string le(std::u16string_view units) {
    // Takes UTF-16 code units, not characters: one outside the basic plane arrives as a surrogate
    // pair and gives four bytes, and the empty string gives none.
    std::string bytes;
    for (const char16_t unit : units) {
        // The low byte goes first, so the unit 0x30B2 becomes B2 30. ASCII letters get a zero as
        // their second byte, which is why the result must be handled as a std::string with its
        // length and not as a C string.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// One name of a .GamingRoot: its units and the NUL unit that ends it.
std::string name(std::u16string_view units) { return le(units) + "\0\0"s; }

// A .GamingRoot file: the magic, `count` as four little-endian bytes, then `names`.
std::string gaming_root(std::uint32_t count, const std::string& names) {
    // The count and the names are joined without being compared, so a caller can make them
    // disagree on purpose, such as a count of 5 over two names.
    std::string bytes = "RGBX";
    // The shift binds tighter than the mask, so this reads (count >> shift) & 0xFF. A count of 1
    // gives 01 00 00 00, and 4,000,000,000, which is 0xEE6B2800, gives 00 28 6B EE.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(count >> shift & 0xFF);
    return bytes + names;
}

using Names = std::vector<std::string>;

// Two limits are checked against each other here: the count in the header and the end of the
// bytes. Whichever comes first ends the list, and a file that fails the header check gives an
// empty list, not an error.
TEST(XboxGamingRoot, ReadsTheCountedNamesThatTheFileHolds) {
    struct Case {
        const char* what;
        // Holds NUL bytes in the middle, so a literal that contains them needs the s suffix.
        // Without it the conversion from a character pointer would stop at the first NUL and the
        // case would test a shorter file.
        std::string bytes;
        Names expected;
    };
    // Ten units and six units with their NULs, so 32 bytes in all, or a file of 40 bytes once the
    // eight-byte header is in front.
    const std::string two = name(u"XboxGames") + name(u"Games");
    // Skipped names use up the count: with a count of 2 over an empty name, XboxGames and Games,
    // the first is spent on the empty name, the second reads XboxGames, and Games is left. In the
    // unpaired high surrogate case no NUL follows "Xbox", so the surrogate and "Games" belong to
    // that same name. The whole of it is dropped as one name, and the second counted name is again
    // XboxGames.
    const Case cases[] = {
        // The bytes of a real drive's file.
        {"one name", "RGBX\x01\0\0\0X\0b\0o\0x\0G\0a\0m\0e\0s\0\0\0"s, {"XboxGames"}},
        // The count says how many names are read, however many follow.
        {"count 0", gaming_root(0, two), {}},
        {"count 1 of two names", gaming_root(1, two), {"XboxGames"}},
        {"count 2", gaming_root(2, two), {"XboxGames", "Games"}},
        {"count above the names present", gaming_root(5, two), {"XboxGames", "Games"}},
        {"count of 4,000 million", gaming_root(4'000'000'000u, two), {"XboxGames", "Games"}},
        {"count of 2^32 - 1 and no names", gaming_root(0xFFFFFFFFu, ""), {}},
        // Little-endian: these bytes say 2^24 (big-endian they would say 1).
        {"count's high byte", "RGBX\0\0\0\x01"s + two, {"XboxGames", "Games"}},
        // The end of the file ends the names; one without its NUL is not there.
        {"last name without its NUL", gaming_root(2, name(u"XboxGames") + le(u"Games")), {"XboxGames"}},
        {"only name without its NUL", gaming_root(1, le(u"XboxGames")), {}},
        {"NUL cut in half", gaming_root(1, le(u"XboxGames") + "\0"s), {}},
        {"odd byte after the names", gaming_root(2, two + "G"), {"XboxGames", "Games"}},
        {"odd byte count inside the last name", gaming_root(2, name(u"XboxGames") + le(u"Ga") + "m"), {"XboxGames"}},
        {"header alone", gaming_root(1, ""), {}},
        // Not a .GamingRoot at all.
        {"empty file", "", {}},
        {"magic only", "RGBX", {}},
        {"seven bytes", "RGBX\x01\0\0"s, {}},
        {"lower-case magic", "rgbx" + gaming_root(1, two).substr(4), {}},
        {"other magic", "XBGR" + gaming_root(1, two).substr(4), {}},
        {"magic later in the file", " RGBX" + gaming_root(1, two).substr(4), {}},
        // Leading separators go; a name left empty is skipped but counted, as is one that is
        // not valid UTF-16.
        {"leading backslash", gaming_root(1, name(u"\\XboxGames")), {"XboxGames"}},
        {"leading mixed separators", gaming_root(1, name(u"/\\/XboxGames")), {"XboxGames"}},
        {"inner and trailing separators stay", gaming_root(1, name(u"Games\\Xbox/")), {"Games\\Xbox/"}},
        {"empty name counts", gaming_root(2, name(u"") + two), {"XboxGames"}},
        {"separators only count", gaming_root(2, name(u"\\/") + two), {"XboxGames"}},
        {"unpaired high surrogate counts",
         gaming_root(2, le(u"Xbox") + "\x3D\xD8"s + name(u"Games") + two),
         {"XboxGames"}},
        {"unpaired low surrogate",
         gaming_root(3, name(u"A") + le(u"B") + "\x00\xDE"s + "\0\0"s + name(u"C")),
         {"A", "C"}},
        {"high surrogate just before the NUL", gaming_root(2, le(u"A") + "\x3D\xD8"s + "\0\0"s + name(u"B")), {"B"}},
        {"surrogate pair", gaming_root(1, name(u"Games \U0001F3AE")), {"Games \xF0\x9F\x8E\xAE"}},
        // Names are as written otherwise: blanks, case and any script.
        {"blanks kept", gaming_root(1, name(u" Xbox Games ")), {" Xbox Games "}},
        {"non-ASCII",
         gaming_root(2, name(u"Jeux Xbox \u00E9t\u00E9") + name(u"\u30B2\u30FC\u30E0")),
         {"Jeux Xbox \xC3\xA9t\xC3\xA9", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0"}},
        {"control characters kept", gaming_root(1, name(u"A\u0001\u001B[31m")), {"A\x01\x1B[31m"}},
    };
    for (const Case& c : cases) {
        // Puts the case's description into the failure message. It lasts until the end of this
        // turn of the loop, so it has to come before the check and inside the braces.
        SCOPED_TRACE(c.what);
        // EXPECT rather than ASSERT, so a failing row does not hide the rows after it. Comparing
        // whole lists checks the order and the number of names as well as their text.
        EXPECT_EQ(read_gaming_root(c.bytes), c.expected);
    }
}

// The count must be treated as an upper bound and not as a size to reserve or a number of turns to
// make: 4,000 million strings would exhaust memory long before the real data ran out.
TEST(XboxGamingRoot, HugeCountOverManyEmptyNamesStopsAtTheEnd) {
    // A count of 4,000 million over a megabyte of empty names: every one is skipped, and
    // nothing is set aside for the count.
    std::string names(1 << 20, '\0');
    // The 1,048,576 zero bytes are 524,288 NUL units, each an empty name. Their number is even, so
    // the real name after them still starts on a whole unit; an odd number would shift each of its
    // bytes into the wrong half.
    names += name(u"XboxGames");
    // The one real name is the last in the file, so it is found only if the reader goes through
    // the empty names before it without giving up.
    EXPECT_EQ(read_gaming_root(gaming_root(4'000'000'000u, names)), Names{"XboxGames"});
}

// The documents, written the way the Xbox app writes them, with the names to try in them.
std::string config(std::string_view shell_visuals) {
    // The argument is pasted in as raw markup, so a test can pass no element, several, or one
    // nested too deep. The package name, the publisher and the executable around it are other text
    // that the name lookup must not mistake for the game's name.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Game configVersion=\"1\">\r\n"
           "  <Identity Name=\"Maker.Game\" Publisher=\"CN=Maker\" Version=\"1.0.0.0\"/>\r\n  " +
           std::string(shell_visuals) +
           "\r\n  <ExecutableList><Executable Name=\"game.exe\" Id=\"Game\"/></ExecutableList>\r\n</Game>\r\n";
}

// The parameter hides the function name() in this body. The text is not escaped, so a test has to
// write an ampersand as &amp; and can use character references such as &#9; to put a real tab into
// the attribute.
std::string config_named(std::string_view name) {
    return config("<ShellVisuals DefaultDisplayName=\"" + std::string(name) + "\" PublisherDisplayName=\"Maker\"/>");
}

// Both arguments are raw markup, placed inside Properties and inside the one Application. A test
// can even close and reopen the element around it: "</Properties><Properties>..." gives a document
// with two Properties elements that is still well formed.
std::string manifest(std::string_view properties, std::string_view visuals) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<Package xmlns=\"http://schemas.microsoft.com/appx/manifest/foundation/windows10\" "
           "xmlns:uap=\"http://schemas.microsoft.com/appx/manifest/uap/windows10\">\r\n"
           "  <Identity Name=\"Maker.Game\" Version=\"1.0.0.0\"/>\r\n"
           "  <Properties>" +
           std::string(properties) +
           "<PublisherDisplayName>Maker</PublisherDisplayName></Properties>\r\n"
           "  <Applications><Application Id=\"Game\" Executable=\"game.exe\">" +
           std::string(visuals) + "</Application></Applications>\r\n</Package>\r\n";
}

// Fills both places a manifest can name the game, the element's text and the attribute, so a test
// can give them different names and see which one was taken.
std::string manifest_named(std::string_view display_name, std::string_view visuals_name) {
    return manifest("<DisplayName>" + std::string(display_name) + "</DisplayName>",
                    "<uap:VisualElements DisplayName=\"" + std::string(visuals_name) + "\" Description=\"d\"/>");
}

// A manifest that is well formed and has a name in both places, yet offers none that can be shown.
// It differs from a missing or broken manifest, though the chain ends at the folder's name in each
// case.
const std::string NEITHER_IN_MANIFEST = manifest_named("ms-resource:Title", "ms-resource:Title");

// The chain has four links: the config's ShellVisuals, the manifest's Properties, the manifest's
// VisualElements, then the folder's name. Most rows spoil one link in one way and put a good name
// in the next, so a failure points at the link that accepted or refused wrongly.
TEST(XboxGameName, FirstUsableCandidateInChainOrder) {
    struct Case {
        const char* what;
        // Without a value there is no such file, while an empty string is a file with nothing in
        // it. Both must pass to the next candidate, but by different routes: nothing to parse, and
        // a parse that fails.
        std::optional<std::string> config;
        std::optional<std::string> manifest;
        std::string folder;
        // Empty only when even the folder's name is blank, which tells the caller that there is no
        // name to show.
        std::optional<std::string> expected;
    };
    // The text "Bad" marks a name that must not be picked, so a wrong choice is visible in the
    // failure message. The search is for the first element that fits the whole path. A Properties
    // element without a DisplayName is therefore passed over for the second Properties, but a
    // blank DisplayName has already matched and ends the search in that place. A malformed file
    // loses even the names before its fault: the manifest with a second root after it still falls
    // back to "Folder".
    const Case cases[] = {
        {"config first", config_named("Config Name"), manifest_named("Props Name", "Visuals Name"), "Folder",
         "Config Name"},
        {"manifest's Properties next", std::nullopt, manifest_named("Props Name", "Visuals Name"), "Folder",
         "Props Name"},
        {"manifest's VisualElements next", std::nullopt, manifest_named("  ", "Visuals Name"), "Folder",
         "Visuals Name"},
        {"folder last", std::nullopt, std::nullopt, "Folder", "Folder"},
        {"folder when every name is a reference", config_named("ms-resource:ApplicationDisplayName"),
         NEITHER_IN_MANIFEST, "Halo Infinite", "Halo Infinite"},
        {"nothing usable at all", config_named(""), NEITHER_IN_MANIFEST, " \t", std::nullopt},
        {"empty folder name", std::nullopt, std::nullopt, "", std::nullopt},

        // Each candidate missing, empty, blank or a reference in any case passes to the next.
        {"config: no ShellVisuals", config(""), manifest_named("Next", "x"), "F", "Next"},
        {"config: ShellVisuals without the attribute", config("<ShellVisuals PublisherDisplayName=\"Maker\"/>"),
         manifest_named("Next", "x"), "F", "Next"},
        {"config: empty", config_named(""), manifest_named("Next", "x"), "F", "Next"},
        {"config: blank", config_named(" \t "), manifest_named("Next", "x"), "F", "Next"},
        {"config: Unicode blanks", config_named("\xC2\xA0\xE3\x80\x80\xE2\x80\xA8"), manifest_named("Next", "x"), "F",
         "Next"},
        {"config: blank as references", config_named("&#9;&#10;&#13; "), manifest_named("Next", "x"), "F", "Next"},
        {"config: reference", config_named("ms-resource:Title"), manifest_named("Next", "x"), "F", "Next"},
        {"config: reference in capitals", config_named("MS-RESOURCE:Title"), manifest_named("Next", "x"), "F", "Next"},
        {"config: reference in mixed case", config_named("Ms-ReSource:"), manifest_named("Next", "x"), "F", "Next"},
        {"config: reference after blanks", config_named("  ms-resource:Title"), manifest_named("Next", "x"), "F",
         "Next"},
        {"properties: missing", std::nullopt, manifest("", "<uap:VisualElements DisplayName=\"Next\"/>"), "F", "Next"},
        {"properties: empty element", std::nullopt,
         manifest("<DisplayName/>", "<uap:VisualElements DisplayName=\"Next\"/>"), "F", "Next"},
        {"properties: blank", std::nullopt, manifest_named("\n\t ", "Next"), "F", "Next"},
        {"properties: reference", std::nullopt, manifest_named("ms-resource:PackageDisplayName", "Next"), "F", "Next"},
        {"properties: reference in capitals", std::nullopt, manifest_named("MS-Resource:Title", "Next"), "F", "Next"},
        {"visuals: missing", std::nullopt, manifest("", ""), "Folder", "Folder"},
        {"visuals: without the attribute", std::nullopt,
         manifest("", "<uap:VisualElements Description=\"Not a name\"/>"), "Folder", "Folder"},
        {"visuals: empty", std::nullopt, manifest_named("", ""), "Folder", "Folder"},
        {"visuals: reference", std::nullopt, manifest_named("", "ms-resource:AppName"), "Folder", "Folder"},

        // What is close to a reference but is none is a name.
        {"no colon", config_named("ms-resource"), std::nullopt, "F", "ms-resource"},
        {"prefix later in the name", config_named("Game ms-resource:x"), std::nullopt, "F", "Game ms-resource:x"},
        {"other scheme", config_named("ms-appx:Title"), std::nullopt, "F", "ms-appx:Title"},

        // The name is the trimmed text; blanks inside stay.
        {"config trimmed", config_named(" \tForza  Horizon 5\xC2\xA0"), std::nullopt, "F", "Forza  Horizon 5"},
        {"properties trimmed", std::nullopt, manifest_named("\r\n    Starfield\r\n  ", "x"), "F", "Starfield"},
        {"folder trimmed", std::nullopt, std::nullopt, " Hi-Fi Rush\xE3\x80\x80", "Hi-Fi Rush"},
        {"references expanded", config_named("Ori &amp; the &#x57;ill"), std::nullopt, "F", "Ori & the Will"},
        {"non-ASCII", std::nullopt, manifest_named("\xE3\x83\x9E\xE3\x82\xA4\xE3\x83\xB3 Craft", "x"), "F",
         "\xE3\x83\x9E\xE3\x82\xA4\xE3\x83\xB3 Craft"},
        {"own text only, children's left out", std::nullopt,
         manifest("<DisplayName>Sea of <b>not this</b>Thieves<![CDATA[ & more]]></DisplayName>", ""), "F",
         "Sea of Thieves & more"},

        // A file that is not a well-formed document gives nothing; the next file is tried.
        {"config malformed", "<Game><ShellVisuals DefaultDisplayName=\"Bad\"></Game>", manifest_named("Next", "x"), "F",
         "Next"},
        {"config with a document type", "<!DOCTYPE Game><Game><ShellVisuals DefaultDisplayName=\"Bad\"/></Game>",
         manifest_named("Next", "x"), "F", "Next"},
        {"config not a document", "DefaultDisplayName=Bad", manifest_named("Next", "x"), "F", "Next"},
        {"config empty file", "", manifest_named("Next", "x"), "F", "Next"},
        {"config in another encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Game><ShellVisuals DefaultDisplayName=\"Bad\"/></Game>",
         manifest_named("Next", "x"), "F", "Next"},
        {"manifest malformed", std::nullopt, manifest_named("Bad", "Bad") + "<Package/>", "Folder", "Folder"},
        {"manifest with bad UTF-8", std::nullopt, manifest_named("Bad\xFF", "Bad"), "Folder", "Folder"},
        {"config wins over a malformed manifest", config_named("Config"), "<Package>", "F", "Config"},
        {"malformed config, manifest missing", "<Game", std::nullopt, "Folder", "Folder"},

        // UTF-16 manifests, with or without the mark, and a config with the UTF-8 mark.
        {"UTF-16LE manifest", std::nullopt,
         "\xFF\xFE" + le(u"<?xml version=\"1.0\" encoding=\"utf-16\"?><Package><Properties><DisplayName>"
                         u"Caf\u00E9 Sim</DisplayName></Properties></Package>"),
         "F", "Caf\xC3\xA9 Sim"},
        {"UTF-16LE manifest without a mark", std::nullopt,
         le(u"<?xml version=\"1.0\"?><Package><Applications><Application><VisualElements DisplayName=\"Pentiment\"/>"
            u"</Application></Applications></Package>"),
         "F", "Pentiment"},
        {"UTF-8 mark", "\xEF\xBB\xBF" + config_named("Grounded"), std::nullopt, "F", "Grounded"},

        // Matched by local name: a prefix is dropped, never resolved; names are case-sensitive.
        {"prefixed config elements",
         "<mg:Game xmlns:mg=\"urn:x\"><mg:ShellVisuals DefaultDisplayName=\"P\"/></mg:Game>", std::nullopt, "F", "P"},
        {"unbound prefix", "<x:Game><y:ShellVisuals z:DefaultDisplayName=\"P\"/></x:Game>", std::nullopt, "F", "P"},
        {"prefixed manifest elements", std::nullopt,
         "<f:Package xmlns:f=\"urn:f\"><f:Properties><uap:DisplayName>P</uap:DisplayName></f:Properties></f:Package>",
         "F", "P"},
        {"element case", "<game><ShellVisuals DefaultDisplayName=\"Bad\"/></game>", std::nullopt, "Folder", "Folder"},
        {"attribute case", config("<ShellVisuals defaultDisplayName=\"Bad\"/>"), std::nullopt, "Folder", "Folder"},
        {"prefix without its colon", config("<ShellVisuals uapDefaultDisplayName=\"Bad\"/>"), std::nullopt, "Folder",
         "Folder"},

        // The whole path from the root, and nothing else.
        {"config element one level too deep", config("<Shell><ShellVisuals DefaultDisplayName=\"Bad\"/></Shell>"),
         std::nullopt, "Folder", "Folder"},
        {"config root of another name", "<Package><ShellVisuals DefaultDisplayName=\"Bad\"/></Package>", std::nullopt,
         "Folder", "Folder"},
        {"manifest name under Applications", std::nullopt,
         manifest("", "<Properties><DisplayName>Bad</DisplayName></Properties>"), "Folder", "Folder"},
        {"VisualElements outside an Application", std::nullopt,
         "<Package><Applications><uap:VisualElements DisplayName=\"Bad\"/></Applications></Package>", "Folder",
         "Folder"},
        {"name in the config read from the manifest's path",
         "<Package><Properties><DisplayName>Bad</DisplayName>"
         "</Properties></Package>",
         std::nullopt, "Folder", "Folder"},

        // The first element on the path counts and no later one is looked at; of attributes
        // with one local name, the first counts.
        {"first ShellVisuals lacks the attribute", config("<ShellVisuals/><ShellVisuals DefaultDisplayName=\"Bad\"/>"),
         std::nullopt, "Folder", "Folder"},
        {"first ShellVisuals names a reference",
         config("<ShellVisuals DefaultDisplayName=\"ms-resource:x\"/><ShellVisuals DefaultDisplayName=\"Bad\"/>"),
         std::nullopt, "Folder", "Folder"},
        {"first of two ShellVisuals",
         config("<ShellVisuals DefaultDisplayName=\"One\"/><ShellVisuals "
                "DefaultDisplayName=\"Two\"/>"),
         std::nullopt, "F", "One"},
        {"first Properties without a name, the second's counts", std::nullopt,
         manifest("</Properties><Properties><DisplayName>Second</DisplayName>", ""), "F", "Second"},
        {"first DisplayName blank, the second not looked at", std::nullopt,
         manifest("<DisplayName> </DisplayName><DisplayName>Bad</DisplayName>", ""), "Folder", "Folder"},
        {"first Application's visuals only", std::nullopt,
         "<Package><Applications><Application><VisualElements/></Application><Application>"
         "<VisualElements DisplayName=\"Bad\"/></Application></Applications></Package>",
         "Folder", "Folder"},
        {"unprefixed attribute first", std::nullopt,
         manifest("", "<uap:VisualElements DisplayName=\"First\" uap:DisplayName=\"Second\"/>"), "F", "First"},
        {"prefixed attribute first", std::nullopt,
         manifest("", "<uap:VisualElements uap:DisplayName=\"First\" DisplayName=\"Second\"/>"), "F", "First"},
        {"first attribute a reference", std::nullopt,
         manifest("", "<uap:VisualElements DisplayName=\"ms-resource:x\" uap:DisplayName=\"Bad\"/>"), "Folder",
         "Folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The comparison is between optionals, so no name and an empty name are different results:
        // returning "" where nothing is usable would fail here.
        EXPECT_EQ(xbox_game_name(c.config, c.manifest, c.folder), c.expected);
    }
}

// `document` grown to `size` bytes by white space after its root, which changes nothing else.
std::string padded(std::string document, std::size_t size) {
    // The size must not be below the document's length, because resize would then cut off its end
    // instead of padding it. XML allows white space after the root element, so the padded document
    // stays well formed and only its length is on trial.
    document.resize(size, ' ');
    return document;
}

// The scan, on small machines.

struct Found {
    std::string name;
    // Copied into a string of its own, so that a comparison is by text and the value does not
    // depend on the list of games it came from.
    std::string source;
    // EXPECT_EQ on vectors of Found needs this operator. It compares both members, so the right
    // name from the wrong source is a failure.
    bool operator==(const Found&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Found. Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const Found& f, std::ostream* os) { *os << "{" << f.name << ", " << f.source << "}"; }

// Runs the Xbox source alone, without the merging and ordering that find_installed_games applies
// to all sources. The result keeps the order in which the scan added the games, and the tests rely
// on that order.
std::vector<Found> scan(const FakeMachine& machine) {
    std::vector<InstalledGame> games;
    add_xbox_games(machine.platform, games);
    std::vector<Found> found;
    for (const InstalledGame& game : games) {
        // Checked for each game in each test that scans through here: a Steam app id on an Xbox
        // game would be wrong whatever the test is about.
        EXPECT_FALSE(game.steam_app_id.has_value()) << game.name;
        found.push_back({game.name, std::string(game.source)});
    }
    return found;
}

// Writes only the file and does not add the drive. A test has to call add_drive itself, and
// leaving that call out gives a machine with files but no drive to scan.
void add_gaming_root(FakeMachine& machine, char drive, const std::vector<std::u16string>& names) {
    std::string body;
    for (const std::u16string& n : names) body += name(n);
    // The braces make a one-character string first. Adding a char straight to the literal would be
    // pointer arithmetic and not text. The count is taken from the list, so files made here are
    // consistent.
    machine.files.add_file(std::string{drive} + ":\\.GamingRoot",
                           gaming_root(static_cast<std::uint32_t>(names.size()), body));
}

// Both limits are inclusive, and each is tested with a pair of files that differ by a single byte.
// The letters A to D are the folder names, so a result of "D" means that no document gave a name.
TEST(XboxGames, DocumentsPastTheirLimitsAreNotRead) {
    FakeMachine machine;
    machine.files.add_drive('C', FakeDrive::Fixed);
    const std::string library = "C:\\Program Files\\ModifiableWindowsApps\\";
    // At the limit a document is read; one byte past it, it counts as unreadable.
    machine.files.add_file(library + "A\\MicrosoftGame.config", padded(config_named("Config"), XBOX_CONFIG_LIMIT));
    // One byte too long, so its perfectly good name "Config" must not appear. The manifest beside
    // it names the game instead, which shows that a config that is too long hands over to the next
    // candidate.
    machine.files.add_file(library + "B\\MicrosoftGame.config", padded(config_named("Config"), XBOX_CONFIG_LIMIT + 1));
    machine.files.add_file(library + "B\\appxmanifest.xml", manifest_named("Props", "x"));
    machine.files.add_file(library + "C\\appxmanifest.xml", padded(manifest_named("Props", "x"), XBOX_MANIFEST_LIMIT));
    // There is no config here, so once this manifest is refused only the folder's name is left.
    // "Visuals" must not show either: the file is refused as a whole and not just for its first
    // name.
    machine.files.add_file(library + "D\\appxmanifest.xml",
                           padded(manifest_named("Props", "Visuals"), XBOX_MANIFEST_LIMIT + 1));
    // One game for each of the folders A, B, C and D, in that order. The second is "Props" and not
    // "Config" because of the extra byte.
    const std::vector<Found> expected = {{"Config", "Xbox"}, {"Props", "Xbox"}, {"Props", "Xbox"}, {"D", "Xbox"}};
    EXPECT_EQ(scan(machine), expected);
}

// One machine holds the layouts together, so that the test can check the order across libraries
// and drives and also what the scan asked of the file system, not only the games it found.
TEST(XboxGames, ScansEachFixedDrivesLibrariesOnceInOrder) {
    FakeMachine machine;
    machine.files.add_drive('C', FakeDrive::Fixed);
    machine.files.add_drive('D', FakeDrive::Fixed);
    // These three get the same files as a real library further down. If one were scanned, it would
    // show as a game named "Bad" and as a letter in touched_drives().
    machine.files.add_drive('E', FakeDrive::Removable);
    machine.files.add_drive('F', FakeDrive::Network);
    machine.files.add_drive('G', FakeDrive::Optical);

    // C: names two library folders; the older layout's folder comes after them.
    add_gaming_root(machine, 'C', {u"XboxGames", u"\\Games\\Xbox"});
    machine.files.add_file("C:\\XboxGames\\Forza Horizon 5\\Content\\MicrosoftGame.config",
                           config_named("Forza Horizon 5"));
    // No Content folder: the game folder holds the files.
    machine.files.add_file("C:\\XboxGames\\Starfield_1\\appxmanifest.xml", manifest_named("Starfield", "x"));
    // Content is a folder, and holds neither file: the files beside it do not count.
    machine.files.add_folder("C:\\XboxGames\\Leftovers\\Content");
    // Once Content exists as a folder it is the only place looked in. Falling back to the game
    // folder would bring this name into the results.
    machine.files.add_file("C:\\XboxGames\\Leftovers\\MicrosoftGame.config", config_named("Bad"));
    // A file named Content is no content folder.
    machine.files.add_file("C:\\XboxGames\\Pentiment\\Content", "not a folder");
    // Because Content is a file here, the game folder itself is used, and this config names the
    // game.
    machine.files.add_file("C:\\XboxGames\\Pentiment\\MicrosoftGame.config", config_named("Pentiment"));
    // No manifest at all, a manifest that is a folder, a file among the games.
    machine.files.add_folder("C:\\XboxGames\\GameSave");
    // Adds a folder under the manifest's name, so there is something at that path but nothing to
    // read. Like GameSave it gives no game at all: the folder's name is only used when one of the
    // two files is there.
    machine.files.add_folder("C:\\XboxGames\\Odd\\Content\\appxmanifest.xml");
    // Sits directly in the library and not in a game folder, so it must be passed over although
    // its text would be a valid config.
    machine.files.add_file("C:\\XboxGames\\readme.txt", config_named("Bad"));
    // Only the manifest, whose names are all references: the folder's name shows.
    machine.files.add_file("C:\\Games\\Xbox\\Grounded\\Content\\appxmanifest.xml", NEITHER_IN_MANIFEST);
    // The manifest spells the name differently from its folder, "RUSH" against "Rush", so the
    // expected result shows which of the two was used.
    machine.files.add_file("C:\\Program Files\\ModifiableWindowsApps\\Hi-Fi Rush\\appxmanifest.xml",
                           manifest_named("Hi-Fi RUSH", "x"));

    // D: names one folder twice (as the other case spells it) and, through the older layout's
    // path, a third time.
    add_gaming_root(machine, 'D', {u"XboxGames", u"xboxgames", u"PROGRAM FILES\\modifiablewindowsapps"});
    // The trademark sign is the single unit 0x2122 here and has to come out as the three UTF-8
    // bytes E2 84 A2 in the expected name.
    machine.files.add_file("D:\\XboxGames\\Sea of Thieves\\Content\\appxmanifest.xml",
                           "\xFF\xFE" + le(u"<Package><Properties><DisplayName>Sea of Thieves \u2122</DisplayName>"
                                           u"</Properties></Package>"));
    // Stored under the usual spelling, while the drive's .GamingRoot names the same folder in
    // other letter case. It must be found through that spelling and not a second time through the
    // built-in path.
    machine.files.add_file("D:\\Program Files\\ModifiableWindowsApps\\Old\\MicrosoftGame.config",
                           config_named("Old Layout"));

    // Never touched: drives that are not fixed, whatever they hold.
    for (const char drive : {'E', 'F', 'G'}) {
        add_gaming_root(machine, drive, {u"XboxGames"});
        machine.files.add_file(std::string{drive} + ":\\XboxGames\\Game\\MicrosoftGame.config", config_named("Bad"));
        machine.files.add_file(std::string{drive} + ":\\Program Files\\ModifiableWindowsApps\\Game\\appxmanifest.xml",
                               manifest_named("Bad", "Bad"));
    }

    // Leftovers, GameSave, Odd and readme.txt are absent on purpose. The rest follow the order of
    // drives, then of libraries within a drive, then of folders within a library.
    const std::vector<Found> expected = {
        {"Forza Horizon 5", "Xbox"}, {"Starfield", "Xbox"},  {"Pentiment", "Xbox"},
        {"Grounded", "Xbox"},        {"Hi-Fi RUSH", "Xbox"}, {"Sea of Thieves \xE2\x84\xA2", "Xbox"},
        {"Old Layout", "Xbox"},
    };
    EXPECT_EQ(scan(machine), expected);
    // Checks the questions asked and not just the answers: a scan that looked at E, F or G and
    // then threw the result away would still fail here.
    EXPECT_EQ(machine.files.touched_drives(), "CD");
    // One listing per library folder, in order; the one named twice is listed once.
    EXPECT_EQ(machine.files.listings,
              (std::vector<std::string>{"C:\\XboxGames", "C:\\Games\\Xbox", "C:\\Program Files\\ModifiableWindowsApps",
                                        "D:\\XboxGames", "D:\\PROGRAM FILES\\modifiablewindowsapps"}));
    // One .GamingRoot read per drive and at most two reads per game folder.
    const std::size_t game_folders = 8 + 1 + 1 + 1 + 1;
    EXPECT_LE(machine.files.reads.size(), 2 + 2 * game_folders);
    // This read has to come before those of the games on the drive, since it is what tells the
    // scan which libraries to list.
    EXPECT_EQ(machine.files.reads[0], "C:\\.GamingRoot");
}

// Each failure is placed so that something good comes after it. A scan that stopped at the first
// error would lose the games on D, and one that ignored errors would show a "Bad".
TEST(XboxGames, WhatCannotBeReadGivesNothingAndTheScanGoesOn) {
    FakeMachine machine;
    machine.files.add_drive('C', FakeDrive::Fixed);
    machine.files.add_drive('D', FakeDrive::Fixed);
    // C:'s .GamingRoot cannot be read and its older layout's folder cannot be listed.
    add_gaming_root(machine, 'C', {u"XboxGames"});
    // The file stays on the drive but reading it fails. Nothing else names C:\XboxGames, so the
    // Hidden game below must not appear; the scan does not guess the usual folder name.
    machine.files.make_unreadable("C:\\.GamingRoot");
    machine.files.add_file("C:\\XboxGames\\Hidden\\MicrosoftGame.config", config_named("Bad"));
    machine.files.add_file("C:\\Program Files\\ModifiableWindowsApps\\Locked\\MicrosoftGame.config",
                           config_named("Bad"));
    machine.files.make_unreadable("C:\\Program Files\\ModifiableWindowsApps");
    // On D:, a library that cannot be listed, one that does not exist, one that is a file.
    add_gaming_root(machine, 'D', {u"Locked", u"Missing", u"AFile", u"XboxGames"});
    machine.files.add_file("D:\\Locked\\Game\\MicrosoftGame.config", config_named("Bad"));
    // Only the folder is made unreadable, not the config inside it. The game is missed because its
    // library cannot be listed.
    machine.files.make_unreadable("D:\\Locked");
    machine.files.add_file("D:\\AFile", config_named("Bad"));
    // A config that is there but cannot be read: the manifest names the game, or without
    // one, the folder does. A manifest that is no document leaves the folder's name.
    machine.files.add_file("D:\\XboxGames\\A\\Content\\MicrosoftGame.config", config_named("Bad"));
    machine.files.make_unreadable("D:\\XboxGames\\A\\Content\\MicrosoftGame.config");
    machine.files.add_file("D:\\XboxGames\\A\\Content\\appxmanifest.xml", manifest_named("Named By Manifest", "x"));
    machine.files.add_file("D:\\XboxGames\\Unreadable Config\\Content\\MicrosoftGame.config", config_named("Bad"));
    // There is no manifest beside it, so the folder's name is shown. A config that exists but
    // cannot be read still marks the folder as a game, whereas a folder with neither file gives
    // nothing.
    machine.files.make_unreadable("D:\\XboxGames\\Unreadable Config\\Content\\MicrosoftGame.config");
    // Lies directly in the game folder without a Content folder, and its root element is not
    // closed, so it fails as a document and not as a file.
    machine.files.add_file("D:\\XboxGames\\Broken Manifest\\appxmanifest.xml", "<Package>");
    // Nothing usable at all, not even the folder's name: skipped.
    machine.files.add_file("D:\\XboxGames\\ \\MicrosoftGame.config", config_named(""));

    // The order is the one in which the folders were added and not the alphabetical one, or
    // "Broken Manifest" would come first.
    const std::vector<Found> expected = {
        {"Named By Manifest", "Xbox"}, {"Unreadable Config", "Xbox"}, {"Broken Manifest", "Xbox"}};
    EXPECT_EQ(scan(machine), expected);
}

// What each game folder costs: the question whether Content is a folder, the config, and the
// manifest only when the config named no game.
TEST(XboxGames, AGameNamedByItsConfigCostsOneKindAndOneReadAFolderWithoutFilesTwoReads) {
    FakeMachine machine;
    machine.files.add_drive('C', FakeDrive::Fixed);
    add_gaming_root(machine, 'C', {u"XboxGames"});
    const std::string library = "C:\\XboxGames\\";
    // Starts with the one read that belongs to the drive. The loop then adds the reads of each
    // game folder in the order in which the scan must make them.
    std::vector<std::string> kinds, reads{"C:\\.GamingRoot"};
    std::vector<Found> expected;
    // Ten folders of each sort show that the cost is the same for each folder. In all there are 20
    // questions about Content, 1 + 10 * 3 = 31 reads and 10 games.
    for (int i = 0; i < 10; ++i) {
        const std::string named = library + "Named " + std::to_string(i);
        const std::string empty = library + "Empty " + std::to_string(i);
        // A manifest beside the config, which is never read.
        machine.files.add_file(named + "\\Content\\MicrosoftGame.config", config_named("Game " + std::to_string(i)));
        // Would show as a game named "Unread" if its name were used, and would add a path to the
        // reads even if it were opened and ignored.
        machine.files.add_file(named + "\\Content\\appxmanifest.xml", manifest_named("Unread", "Unread"));
        machine.files.add_folder(empty + "\\Content");
        kinds.insert(kinds.end(), {named + "\\Content", empty + "\\Content"});
        // One read for the named folder and two for the empty one. The empty folder has to be
        // asked for both files before the scan can tell that it holds no game.
        reads.insert(reads.end(), {named + "\\Content\\MicrosoftGame.config", empty + "\\Content\\MicrosoftGame.config",
                                   empty + "\\Content\\appxmanifest.xml"});
        expected.push_back({"Game " + std::to_string(i), "Xbox"});
    }
    // Has to come before the three checks below, because this call to scan is what fills the logs
    // they compare.
    EXPECT_EQ(scan(machine), expected);
    EXPECT_EQ(machine.files.kind_checks, kinds);
    // The whole sequence is compared, so an extra read, a repeated one or the manifest read before
    // the config would each fail.
    EXPECT_EQ(machine.files.reads, reads);
    // The second folder does not exist on this machine, yet it appears here: the scan tries to
    // list it without asking first whether it is there.
    EXPECT_EQ(machine.files.listings,
              (std::vector<std::string>{"C:\\XboxGames", "C:\\Program Files\\ModifiableWindowsApps"}));
}

// The files are there but no drive was added. The scan must begin with the list of drives and not
// try usual letters such as C.
TEST(XboxGames, NoDrivesNoCalls) {
    FakeMachine machine;
    add_gaming_root(machine, 'C', {u"XboxGames"});
    machine.files.add_file("C:\\XboxGames\\Game\\MicrosoftGame.config", config_named("Game"));
    EXPECT_TRUE(scan(machine).empty());
    // An empty result could also come from looking and finding nothing, so this checks in addition
    // that no drive was touched.
    EXPECT_EQ(machine.files.touched_drives(), "");
}

// A config named `name` whose executable list is `executables`, as the GDK writes one.
std::string config_listing(std::string_view name, std::string_view executables) {
    // Unlike config(), this lets the test choose the executables and fixes everything else. Both
    // arguments go in unescaped, and an empty list still leaves an ExecutableList element in
    // place.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Game configVersion=\"1\">\r\n"
           "  <Identity Name=\"Maker.Game\" Publisher=\"CN=Maker\" Version=\"1.0.0.0\"/>\r\n"
           "  <ShellVisuals DefaultDisplayName=\"" +
           std::string(name) + "\" PublisherDisplayName=\"Maker\"/>\r\n  <ExecutableList>" + std::string(executables) +
           "</ExecutableList>\r\n</Game>\r\n";
}

// A manifest named `name` whose applications are `applications`.
std::string manifest_listing(std::string_view name, std::string_view applications) {
    // Gives the name in Properties only, so a game named by this manifest was named through that
    // path. The applications go in as raw markup.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<Package xmlns=\"http://schemas.microsoft.com/appx/manifest/foundation/windows10\">\r\n"
           "  <Properties><DisplayName>" +
           std::string(name) + "</DisplayName></Properties>\r\n  <Applications>" + std::string(applications) +
           "</Applications>\r\n</Package>\r\n";
}

// Checks what is recorded beside the name: the folder that holds the game's files and the
// executables listed there. Which files contribute depends on the name lookup, since the manifest
// is opened only when the config gave no usable name.
TEST(XboxGames, FolderAndExecutablesOfEachFileRead) {
    struct Case {
        const char* what;
        std::optional<std::string> config;   // in Content, none when missing
        std::optional<std::string> manifest; // in Content, none when missing
        std::string name;
        // The file names expected, without their folders, in the order they are listed. Spellings
        // that differ only in case are one entry, kept as first written.
        std::vector<std::string> executables;
    };
    // A typed empty optional, so that the rows below can say that a file is missing by name.
    const std::optional<std::string> none;
    // In the first row the config names the game, so the manifest is not read and its helper does
    // not appear. In the third the config has no usable name but its executable is kept. The
    // manifest's GameLaunchHelper.exe then counts as a repeat, and the path with forward slashes
    // is cut down to Maine-WinGDK-Shipping.exe. In the fifth, bad.exe sits in an Applications
    // element under Properties, which is not on the path. In the last, a config that fails to
    // parse gives none of its executables, not even those before the fault.
    const Case cases[] = {
        {"the config's one executable",
         config_listing("Starfield", R"(<Executable Name="Starfield.exe" Id="Game"/>)"),
         manifest_listing("Bad", R"(<Application Executable="gamelaunchhelper.exe"/>)"),
         "Starfield",
         {"Starfield.exe"}},
        {"several, in a folder of the game, one twice",
         config_listing("Forza Horizon 5", R"(<Executable Name="ForzaHorizon5.exe" Id="Game"/>)"
                                           R"(<Executable Name="Tools\Benchmark\fh5bench.exe" Id="Bench"/>)"
                                           R"(<Executable Name="FORZAHORIZON5.EXE" Id="Again"/>)"),
         none,
         "Forza Horizon 5",
         {"ForzaHorizon5.exe", "fh5bench.exe"}},
        {"no usable name in the config: the manifest's executables too",
         config_listing("ms-resource:Title", R"(<Executable Name="gamelaunchhelper.exe" Id="Game"/>)"),
         manifest_listing("Grounded",
                          R"(<Application Id="Game" Executable="GameLaunchHelper.exe"/>)"
                          R"(<Application Id="Editor" Executable="Maine/Binaries/WinGDK/Maine-WinGDK-Shipping.exe"/>)"),
         "Grounded",
         {"gamelaunchhelper.exe", "Maine-WinGDK-Shipping.exe"}},
        {"only a manifest",
         none,
         manifest_listing("Pentiment", R"(<Application Executable="Pentiment.exe"/>)"),
         "Pentiment",
         {"Pentiment.exe"}},
        {"elements without the attribute, or elsewhere",
         config_listing("ms-resource:Title", R"(<Executable Id="Game"/><Executable Name=""/>)"),
         "<Package><Properties><DisplayName>Hi-Fi RUSH</DisplayName><Applications>"
         "<Application Executable=\"bad.exe\"/></Applications></Properties><Applications><Application Id=\"Game\"/>"
         "</Applications></Package>",
         "Hi-Fi RUSH",
         {}},
        {"a config that is no document",
         "<Game><ExecutableList><Executable Name=\"bad.exe\"/>",
         manifest_listing("Sea of Thieves", R"(<Application Executable="SoTGame.exe"/>)"),
         "Sea of Thieves",
         {"SoTGame.exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new machine for each case, so that no file of one row can be found by the next.
        FakeMachine machine;
        machine.files.add_drive('D', FakeDrive::Fixed);
        add_gaming_root(machine, 'D', {u"XboxGames"});
        const std::string content = "D:\\XboxGames\\Game\\Content";
        if (c.config) machine.files.add_file(content + "\\MicrosoftGame.config", *c.config);
        if (c.manifest) machine.files.add_file(content + "\\appxmanifest.xml", *c.manifest);

        std::vector<InstalledGame> games;
        add_xbox_games(machine.platform, games);

        // ASSERT, because games[0] below would be out of bounds on an empty list. A failure here
        // leaves the whole test, so the later rows are not run.
        ASSERT_EQ(games.size(), 1u);
        EXPECT_EQ(games[0].name, c.name);
        // The Content folder itself is expected and not the game folder above it, because that is
        // where the files were read.
        EXPECT_EQ(recorded_facts(games[0].place).install_folder, content);
        EXPECT_EQ(recorded_facts(games[0].place).executables, c.executables);
    }
}

TEST(XboxGames, ThousandsOfExecutablesAreReadNoFurtherThanTheFirst) {
    FakeMachine machine;
    machine.files.add_drive('D', FakeDrive::Fixed);
    add_gaming_root(machine, 'D', {u"XboxGames"});
    std::string listed;
    // As many as fit in a config at its size limit.
    for (int i = 0; i < 20'000; ++i) listed += R"(<Executable Name="gamelaunchhelper.exe"/>)";
    // Stands after 20,000 repeats of one name. At 41 bytes each they come to 820,000 bytes, and
    // the document must stay within XBOX_CONFIG_LIMIT, or it would be refused unread and give no
    // executables.
    listed += R"(<Executable Name="late.exe"/>)";
    machine.files.add_file("D:\\XboxGames\\Game\\Content\\MicrosoftGame.config", config_listing("Game", listed));

    std::vector<InstalledGame> games;
    add_xbox_games(machine.platform, games);

    ASSERT_EQ(games.size(), 1u);
    // Dropping repeats alone would still leave late.exe in the list. Its absence shows that the
    // number of elements looked at is bounded, and not only the number of different names kept.
    EXPECT_EQ(recorded_facts(games[0].place).executables, std::vector<std::string>{"gamelaunchhelper.exe"});
}

// Covers both answers to where a game lives: C has a game without a Content folder in the older
// layout, and E has one with Content in a library that its .GamingRoot names.
TEST(XboxGames, FolderIsTheContentFolderOrTheEntry) {
    FakeMachine machine;
    machine.files.add_drive('C', FakeDrive::Fixed);
    machine.files.add_drive('E', FakeDrive::Fixed);
    add_gaming_root(machine, 'E', {u"Games\\Xbox"});
    // No .GamingRoot is written for C. The older layout's folder is looked in on a fixed drive
    // whether or not a file names it.
    machine.files.add_file(
        "C:\\Program Files\\ModifiableWindowsApps\\Halo MCC\\MicrosoftGame.config",
        config_listing("Halo: The Master Chief Collection", R"(<Executable Name="mcclauncher.exe"/>)"));
    machine.files.add_file("E:\\Games\\Xbox\\Forza Horizon 5\\Content\\MicrosoftGame.config",
                           config_listing("Forza Horizon 5", R"(<Executable Name="ForzaHorizon5.exe"/>)"));

    std::vector<InstalledGame> games;
    add_xbox_games(machine.platform, games);

    // Both entries are indexed below, so the test must not go on with fewer. The game on C comes
    // first because the drives are scanned in that order.
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(recorded_facts(games[0].place).install_folder, "C:\\Program Files\\ModifiableWindowsApps\\Halo MCC");
    EXPECT_EQ(recorded_facts(games[1].place).install_folder, "E:\\Games\\Xbox\\Forza Horizon 5\\Content");
    EXPECT_EQ(recorded_facts(games[1].place).executables, std::vector<std::string>{"ForzaHorizon5.exe"});
}

// After the Uninstall keys, last of all: an earlier source wins a name it also found.
TEST(XboxGames, RunLastInDiscoveryAndLoseSharedNames) {
    FakeMachine machine{{"ProgramData", "D:\\ProgramData"}};
    // The path is written with a forward slash while the files are added with backslashes, so
    // Steam's game is found only if the two are taken as the same folder.
    machine.registry.set_string(FakeRegistry::Tree::CurrentUser, "Software\\Valve\\Steam", "SteamPath", "D:/Steam");
    machine.files.add_file("D:\\Steam\\steamapps\\appmanifest_1240440.acf",
                           "\"AppState\"\n{\n\t\"appid\"\t\t\"1240440\"\n\t\"name\"\t\t\"Halo Infinite\"\n}\n");
    const std::string program = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Forza";
    machine.registry.set_string(FakeRegistry::Tree::Machine64, program, "DisplayName", "Forza Horizon 5");
    // The publisher is what leads to the source "EA app" in the expected list; the key and the
    // display name do not mention it.
    machine.registry.set_string(FakeRegistry::Tree::Machine64, program, "Publisher", "Electronic Arts");
    machine.files.add_drive('D', FakeDrive::Fixed);
    add_gaming_root(machine, 'D', {u"XboxGames"});
    // Differs from Steam's "Halo Infinite" only in case, as the Forza config does from the
    // Uninstall entry. Names are matched without regard to case, and the spelling of the earlier
    // source is the one that stays.
    machine.files.add_file("D:\\XboxGames\\Halo\\Content\\MicrosoftGame.config", config_named("HALO INFINITE"));
    machine.files.add_file("D:\\XboxGames\\Forza\\Content\\MicrosoftGame.config", config_named("FORZA HORIZON 5"));
    machine.files.add_file("D:\\XboxGames\\Grounded\\Content\\MicrosoftGame.config", config_named("Grounded"));

    std::vector<Found> found;
    // Goes through the whole discovery and not through scan(), because which source wins is
    // decided where the sources are brought together.
    for (const InstalledGame& game : find_installed_games(machine.platform)) {
        found.push_back({game.name, std::string(game.source)});
    }
    // The list is in order of name and not of source: Steam's game stands last although the Xbox
    // source ran after it. Only Grounded is left to Xbox, since the other two names were already
    // taken.
    const std::vector<Found> expected = {
        {"Forza Horizon 5", "EA app"}, {"Grounded", "Xbox"}, {"Halo Infinite", "Steam"}};
    EXPECT_EQ(found, expected);
    // Discovery reads the registry for other sources in this test, so it also checks that each key
    // opened on the way was closed again.
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

} // namespace
