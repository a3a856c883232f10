// Tests of the report screen: whole screens byte for byte, the summary's inputs, padding, and failed writes.
#include "screens/report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/output.hpp"
#include "support/escapes.hpp"
#include "support/fakes.hpp"

namespace {

// Feature names padded to 27 characters.
#define P_SATURATION "Saturation                 "
// These are macros, not constants, because the expected screens are built by joining neighbouring
// string literals at compile time, and only a literal can take part in that.
#define P_VIBRANCE "Vibrance                   "
#define P_BRIGHTNESS "Brightness & gamma         "
#define P_DARK_BOOST "Bright night (Dark Boost)  "
#define P_ZOOM "Zoom                       "
#define P_CROSSHAIR "Crosshair                  "
// Each size is 28 because sizeof on a literal counts the closing NUL: 27 characters plus 1. The
// names are plain ASCII, so bytes and characters agree here. A space lost in editing stops the
// build instead of showing up as a puzzling mismatch in a screen.
static_assert(sizeof(P_SATURATION) == 28 && sizeof(P_VIBRANCE) == 28 && sizeof(P_BRIGHTNESS) == 28 &&
              sizeof(P_DARK_BOOST) == 28 && sizeof(P_ZOOM) == 28 && sizeof(P_CROSSHAIR) == 28);

// The colour covers just the label and is reset straight after it, so the name that follows sets
// its own colour. Without the escapes each text label is four columns wide, which puts the feature
// name at column 9, counted from 0: three spaces, four for the label, two spaces.
#define L_OK T_GREEN "[OK]" T_RESET
#define L_CHECK T_YELLOW "[!!]" T_RESET
#define L_NO T_RED "[NO]" T_RESET
#define E_OK "\xe2\x9c\x85"
// The warning sign U+26A0 followed by the variation selector U+FE0F, which asks for the emoji
// form. The trailing space belongs to this label alone, so a row with it has three spaces before
// the name where the other two emoji have two, and the legend shows the same extra space.
#define E_CHECK "\xe2\x9a\xa0\xef\xb8\x8f "
#define E_NO "\xe2\x9d\x8c"
// A middle dot, U+00B7, with a space on each side: four bytes but three columns, which matters
// when working out where a line has to break.
#define DOT " \xc2\xb7 "
// The UTF-8 bytes of U+FFFD. As a literal of its own it can stand before any text: escapes are
// read before literals are joined, so a following letter such as a or b is not taken as another
// hex digit.
#define FFFD "\xef\xbf\xbd"

// One whole line of a note, newline included, indented by eight spaces. The argument has to be a
// string literal. When a note wraps, each of its lines is written as a separate NOTE, since the
// indent and the colour start afresh on every line.
#define NOTE(text) "        " T_GREY text T_RESET "\n"
// The four general notes appear for a game without a record, and also for a game with a record
// where that record brings no note of its own: Tarkov's Zoom row has the same text as Stardew
// Valley's. A change of wording therefore touches several expected screens.
#define GENERAL_GAMMA_NOTE NOTE("Fine for the look. Using it to see in the dark may count as an unfair advantage.")
#define GENERAL_DARK_BOOST_NOTE NOTE("Lighting up dark spots is often seen as an unfair advantage. Check the rules.")
#define GENERAL_ZOOM_NOTE NOTE("Zooming past the game's own scopes is often seen as an unfair advantage.")
#define GENERAL_CROSSHAIR_NOTE NOTE("An overlay, not inside the game. Not clearly allowed or banned. Check the rules.")

// Crosshair is the last feature on the screen, so this note is the last line before the empty line
// that ends the feature list. The sources test uses it to fix where the sources line must come.
#define DESTINY_CROSSHAIR_NOTE NOTE("Bungie does not ban for overlays, but blocks those that inject into the game.")

#define NO_RECORD_LINE "  " T_GREY "No rules on file for this game, so these are the general rules." T_RESET "\n"
// The legend for text labels on one line. Screens with emoji spell theirs out, and so does the
// narrow one, where each item stands on its own line.
#define TEXT_LEGEND "  " L_OK " low risk   " L_CHECK " check the game's rules   " L_NO " the game's rules say no\n"
#define GUIDE_LINE "  " T_GREY "A guide from what each game says publicly, not a promise." T_RESET "\n"

// Looks for an exact match of the name, and the pointer it returns goes into GAME_RULES itself, so
// there is nothing to free.
const GameRules* record_named(std::string_view name) {
    for (const GameRules& record : GAME_RULES) {
        if (record.name == name) return &record;
    }
    // A misspelled name also ends here. The entry is then treated as a game without a record, and
    // the mistake shows up as general notes in the compared screen, not as a failure in this
    // function.
    return nullptr;
}

// An entry for a game of `record` (null for none); in rules-only mode when `settings` is empty,
// else with these six settings and `look_name`.
GameEntry make_entry(std::string name, std::string_view source, const GameRules* record,
                     const std::vector<FeatureSetting>& settings = {},
                     std::optional<std::string> look_name = std::nullopt) {
    GameEntry entry;
    entry.game = InstalledGame{std::move(name), std::nullopt, source};
    entry.rules_record = record;
    // With no settings active_features stays null, and that null pointer is what puts the report
    // in rules-only mode. Six settings that are all off are a different case: the rows then show
    // their settings in grey.
    if (!settings.empty()) {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // be used in a function that returns an entry.
        EXPECT_EQ(settings.size(), FEATURE_COUNT);
        ActiveFeatures active;
        // The list is matched to the features by position: Saturation, Vibrance, Brightness &
        // gamma, Dark Boost, Zoom, Crosshair. Taking the smaller size keeps a list of the wrong
        // length from reading past its end or writing past the array after the check above has
        // reported it.
        std::copy_n(settings.begin(), std::min(settings.size(), FEATURE_COUNT), active.feature_settings.begin());
        // No look name and an empty look name are kept apart: nullopt leaves the look out of the
        // details line, while an empty string is shown as a pair of quotes.
        active.look_name = std::move(look_name);
        entry.active_features = std::make_shared<ActiveFeatures>(std::move(active));
    }
    return entry;
}

// Draws at the default width; tests that need another width call show_report themselves. A failed
// draw is recorded but not fatal, so the caller still compares whatever text came out and the
// failure message shows how far it got.
std::string render(const GameEntry& entry, bool use_emoji) {
    StringOutput out;
    EXPECT_TRUE(show_report(out, entry, use_emoji));
    return out.text;
}

// The expected screens below are written a line of the screen to a line of code; the
// formatter would run the lines together.
// clang-format off
// Rust with Dark Boost and Zoom on, through its own look.
GameEntry rust_entry() {
    // Chosen to cover each kind of row: on and off, with all three verdicts among them. It is a
    // function because two tests need the same entry, one for the full screen and one for failing
    // writes.
    return make_entry("Rust", "Steam", record_named("Rust"),
                      {{"100% (normal)", false},
                       {"40%", true},
                       {"Off", false},
                       {"On", true},
                       {"On, 1.5x", true},
                       {"Off", false}},
                      "Rust night");
}

// Shows the two row shapes. When a feature is off, the grey runs over the padded name and the
// setting together; when it is on, the verdict's colour ends after the padded name and the setting
// is plain. Only a feature that is on and not low risk gets a note, so Vibrance has none. The red
// summary lists the names in feature order, without padding. The view refers to a string literal,
// which lives as long as the program.
constexpr std::string_view RUST_SCREEN =
    T_BANNER
    "  " T_BOLD "Rust" T_RESET "\n"
    "  " T_GREY "Steam" DOT "Easy Anti-Cheat" DOT "uses its own look \"Rust night\"" T_RESET "\n"
    "\n"
    "   " L_OK "  " T_GREY P_SATURATION " 100% (normal)" T_RESET "\n"
    "   " L_OK "  " T_GREEN P_VIBRANCE T_RESET " 40%\n"
    "   " L_CHECK "  " T_GREY P_BRIGHTNESS " Off" T_RESET "\n"
    "   " L_NO "  " T_RED P_DARK_BOOST T_RESET " On\n"
    NOTE("Rust doesn't allow tools that brighten its dark scenes. Turn it off.")
    "   " L_NO "  " T_RED P_ZOOM T_RESET " On, 1.5x\n"
    NOTE("Seen as an unfair advantage in Rust. Turn it off.")
    "   " L_CHECK "  " T_GREY P_CROSSHAIR " Off" T_RESET "\n"
    "\n"
    "  " T_RED T_BOLD "Turn off before playing: Bright night (Dark Boost), Zoom" T_RESET "\n"
    "\n"
    TEXT_LEGEND
    GUIDE_LINE;

TEST(Report, RulesOnlyGameWithoutRecord) {
    // Neither a record nor settings, so the details line is down to the source alone: no
    // anti-cheat and no look.
    const GameEntry entry = make_entry("Stardew Valley", "GOG", nullptr);
    // In rules-only mode every feature is coloured by its verdict and shows its note, as if it
    // were on. The setting is empty, but the space before it is still written, which is why these
    // rows end in a space after the reset.
    EXPECT_EQ(render(entry, false),
              T_BANNER
              "  " T_BOLD "Stardew Valley" T_RESET "\n"
              "  " T_GREY "GOG" T_RESET "\n"
              "\n"
              "   " L_OK "  " T_GREEN P_SATURATION T_RESET " \n"
              "   " L_OK "  " T_GREEN P_VIBRANCE T_RESET " \n"
              "   " L_CHECK "  " T_YELLOW P_BRIGHTNESS T_RESET " \n"
              GENERAL_GAMMA_NOTE
              "   " L_CHECK "  " T_YELLOW P_DARK_BOOST T_RESET " \n"
              GENERAL_DARK_BOOST_NOTE
              "   " L_CHECK "  " T_YELLOW P_ZOOM T_RESET " \n"
              GENERAL_ZOOM_NOTE
              "   " L_CHECK "  " T_YELLOW P_CROSSHAIR T_RESET " \n"
              GENERAL_CROSSHAIR_NOTE
              "\n"
              NO_RECORD_LINE
              "\n"
              TEXT_LEGEND
              GUIDE_LINE);
}

TEST(Report, FeaturesThatBreakTheRulesAreSummedUpInRed) {
    // Off features keep their label but are grey, get no note and stay out of the summary.
    EXPECT_EQ(render(rust_entry(), false), RUST_SCREEN);
}

TEST(Report, OnlyLowRiskFeaturesOnGivesTheGreenSummary) {
    // The two features that are on are both low risk, while the four that are off are all labelled
    // Check. The green line must still come, because the summary looks at what is on and not at
    // every label on the screen.
    const GameEntry entry = make_entry("Counter-Strike 2", "Steam", record_named("Counter-Strike 2"),
                                       {{"130%", true},
                                        {"40%", true},
                                        {"Off", false},
                                        {"Off", false},
                                        {"Off", false},
                                        {"Off", false}});
    // The sources line follows the summary directly, with no empty line between them; one empty
    // line stands before the pair and one after it.
    EXPECT_EQ(render(entry, false),
              T_BANNER
              "  " T_BOLD "Counter-Strike 2" T_RESET "\n"
              "  " T_GREY "Steam" DOT "VAC" T_RESET "\n"
              "\n"
              "   " L_OK "  " T_GREEN P_SATURATION T_RESET " 130%\n"
              "   " L_OK "  " T_GREEN P_VIBRANCE T_RESET " 40%\n"
              "   " L_CHECK "  " T_GREY P_BRIGHTNESS " Off" T_RESET "\n"
              "   " L_CHECK "  " T_GREY P_DARK_BOOST " Off" T_RESET "\n"
              "   " L_CHECK "  " T_GREY P_ZOOM " Off" T_RESET "\n"
              "   " L_CHECK "  " T_GREY P_CROSSHAIR " Off" T_RESET "\n"
              "\n"
              "  " T_GREEN T_BOLD "Everything you have on is low risk here." T_RESET "\n"
              "  " T_GREY "Sources: Valve, CS2 Trusted Mode; FACEIT, Anti-Cheat" T_RESET "\n"
              "\n"
              TEXT_LEGEND
              GUIDE_LINE);
}

// Every feature on, so that every rule shows its note.
const std::vector<FeatureSetting> ALL_ON = {{"130%", true},  {"40%", true},      {"gamma 1.20", true},
                                            {"On", true},    {"On, 1.5x", true}, {"Dot", true}};

// Escape from Tarkov: its one source after the red summary.
GameEntry tarkov_entry() { return make_entry("Escape from Tarkov", "BSG Launcher", record_named("Escape from Tarkov"), ALL_ON); }

// A note is repeated under each feature it applies to, even on neighbouring rows, as with
// Saturation and Vibrance. The summary names just the two features with the verdict No; the four
// with Check are on as well but stay out of it.
constexpr std::string_view TARKOV_SCREEN =
    T_BANNER
    "  " T_BOLD "Escape from Tarkov" T_RESET "\n"
    "  " T_GREY "BSG Launcher" DOT "BattlEye" T_RESET "\n"
    "\n"
    "   " L_CHECK "  " T_YELLOW P_SATURATION T_RESET " 130%\n"
    NOTE("Battlestate blocked a screen colour tool as unfair and warned of bans. Check first.")
    "   " L_CHECK "  " T_YELLOW P_VIBRANCE T_RESET " 40%\n"
    NOTE("Battlestate blocked a screen colour tool as unfair and warned of bans. Check first.")
    "   " L_NO "  " T_RED P_BRIGHTNESS T_RESET " gamma 1.20\n"
    NOTE("Battlestate treats screen filters that brighten the game as unfair. Turn it off.")
    "   " L_NO "  " T_RED P_DARK_BOOST T_RESET " On\n"
    NOTE("Battlestate treats screen filters that brighten the game as unfair. Turn it off.")
    "   " L_CHECK "  " T_YELLOW P_ZOOM T_RESET " On, 1.5x\n"
    GENERAL_ZOOM_NOTE
    "   " L_CHECK "  " T_YELLOW P_CROSSHAIR T_RESET " Dot\n"
    GENERAL_CROSSHAIR_NOTE
    "\n"
    "  " T_RED T_BOLD "Turn off before playing: Brightness & gamma, Bright night (Dark Boost)" T_RESET "\n"
    "  " T_GREY "Sources: Battlestate Games, 2023-02-14, reported by Insider Gaming" T_RESET "\n"
    "\n"
    TEXT_LEGEND
    GUIDE_LINE;

TEST(Report, TarkovWithEveryFeatureOnNamesItsSourceAfterTheSummary) {
    EXPECT_EQ(render(tarkov_entry(), false), TARKOV_SCREEN);
}

TEST(Report, FortniteWithEveryFeatureOnNamesItsSourceWhereTheSummaryWouldBe) {
    // Every feature on has Check, so there is no summary line; the sources line takes its place.
    const GameEntry entry = make_entry("Fortnite", "Epic Games", record_named("Fortnite"), ALL_ON);
    // Emoji replace the labels in the rows and in the legend, while colours, notes and spacing
    // stay as they are with text labels.
    EXPECT_EQ(render(entry, true),
              T_BANNER
              "  " T_BOLD "Fortnite" T_RESET "\n"
              "  " T_GREY "Epic Games" DOT "Easy Anti-Cheat / BattlEye" T_RESET "\n"
              "\n"
              "   " E_CHECK "  " T_YELLOW P_SATURATION T_RESET " 130%\n"
              NOTE("Fortnite's anti-cheat kicks players who run visual enhancement tools.")
              "   " E_CHECK "  " T_YELLOW P_VIBRANCE T_RESET " 40%\n"
              NOTE("Fortnite's anti-cheat kicks players who run visual enhancement tools.")
              "   " E_CHECK "  " T_YELLOW P_BRIGHTNESS T_RESET " gamma 1.20\n"
              NOTE("Fortnite's anti-cheat kicks players who run visual enhancement tools.")
              "   " E_CHECK "  " T_YELLOW P_DARK_BOOST T_RESET " On\n"
              NOTE("Fortnite's anti-cheat kicks players who run visual enhancement tools.")
              "   " E_CHECK "  " T_YELLOW P_ZOOM T_RESET " On, 1.5x\n"
              GENERAL_ZOOM_NOTE
              "   " E_CHECK "  " T_YELLOW P_CROSSHAIR T_RESET " Dot\n"
              GENERAL_CROSSHAIR_NOTE
              "\n"
              "  " T_GREY "Sources: Epic Games help, Disallowed Program Kick" T_RESET "\n"
              "\n"
              "  " E_OK " low risk   " E_CHECK " check the game's rules   " E_NO " the game's rules say no\n"
              GUIDE_LINE);
}

TEST(Report, SourcesLineInRulesOnlyModeAndForEveryRecordWithSources) {
    // Rules only: no summary, so the line follows the empty line after the features. A record
    // without sources (Rust, above; Apex Legends here) and a game without a record have none.
    const std::string destiny = render(make_entry("Destiny 2", "Steam", record_named("Destiny 2")), false);
    // The searched text runs from the last feature's note through to the legend, so it fixes the
    // sources line's place as well as its words: one empty line before it and one after. Sources
    // are separated by a semicolon, since a single source can hold commas of its own.
    EXPECT_NE(destiny.find(DESTINY_CROSSHAIR_NOTE "\n"
                           "  " T_GREY "Sources: Bungie, 2017-10-25; Bungie, This Week at Bungie, 2023-04-13" T_RESET "\n"
                           "\n" TEXT_LEGEND),
              std::string::npos)
        << destiny;
    for (const GameEntry& entry : {make_entry("Apex Legends", "Steam", record_named("Apex Legends")),
                                   make_entry("Stardew Valley", "GOG", nullptr)}) {
        SCOPED_TRACE(entry.game.name);
        // Searches for the bare prefix, so a sources line with any content, even an empty one,
        // would fail the test.
        EXPECT_EQ(render(entry, false).find("Sources: "), std::string::npos);
    }
}

TEST(Report, SourcesLineBreaksBetweenSourcesInANarrowWindow) {
    // 45 columns: the two sources of Destiny 2 take 70 on one line, so the second goes on the
    // next line at the line's own indent, and the first line ends with the separator's ';'.
    const GameEntry entry = make_entry("Destiny 2", "Steam", record_named("Destiny 2"));
    StringOutput out;
    // The draw is checked with ASSERT here, which a test body allows: if it fails, the partial
    // text is not worth searching.
    ASSERT_TRUE(show_report(out, entry, false, 45));
    // The first line takes 30 columns with its semicolon, and the second source needs 39 more
    // after a space, which gives the 70. On its own line it takes 41 and fits in 45 without being
    // split. The prefix is not repeated, and each line opens and resets its own colour, so no
    // colour runs across a line break.
    EXPECT_NE(out.text.find("\n  " T_GREY "Sources: Bungie, 2017-10-25;" T_RESET "\n"
                            "  " T_GREY "Bungie, This Week at Bungie, 2023-04-13" T_RESET "\n\n"),
              std::string::npos)
        << out.text;
}

TEST(Report, EmojiLabelsAndNoSummaryWhenOnlyCheckIsOn) {
    // ROB RUN names no anti-cheat; its look has an empty name, which is still shown.
    const GameEntry entry = make_entry("ROB RUN", "Installed", record_named("ROB RUN"),
                                       {{"100% (normal)", false},
                                        {"Off", false},
                                        {"gamma 1.20", true},
                                        {"Off", false},
                                        {"Off", false},
                                        {"Off", false}},
                                       "");
    // Zoom and Crosshair are labelled No but are off, so there is no red summary; Brightness &
    // gamma is on but only Check, so there is no green one either. With no sources to show, the
    // empty lines before and after that place meet, which gives two in a row.
    EXPECT_EQ(render(entry, true),
              T_BANNER
              "  " T_BOLD "ROB RUN" T_RESET "\n"
              "  " T_GREY "Installed" DOT "uses its own look \"\"" T_RESET "\n"
              "\n"
              "   " E_OK "  " T_GREY P_SATURATION " 100% (normal)" T_RESET "\n"
              "   " E_OK "  " T_GREY P_VIBRANCE " Off" T_RESET "\n"
              "   " E_CHECK "  " T_YELLOW P_BRIGHTNESS T_RESET " gamma 1.20\n"
              GENERAL_GAMMA_NOTE
              "   " E_CHECK "  " T_GREY P_DARK_BOOST " Off" T_RESET "\n"
              "   " E_NO "  " T_GREY P_ZOOM " Off" T_RESET "\n"
              "   " E_NO "  " T_GREY P_CROSSHAIR " Off" T_RESET "\n"
              "\n"
              "\n"
              "  " E_OK " low risk   " E_CHECK " check the game's rules   " E_NO " the game's rules say no\n"
              GUIDE_LINE);
}

TEST(Report, ControlCharactersInNamesAreShownAsReplacementCharacters) {
    // Also: every feature off gives no summary, and Minecraft's record names no anti-cheat.
    const GameEntry entry = make_entry("Mine\x1b[2Jcraft\n\xc2\x85", "Minecraft", record_named("Minecraft"),
                                       {{"100% (normal)", false},
                                        {"Off", false},
                                        {"Off", false},
                                        {"Off", false},
                                        {"Off", false},
                                        {"Off", false}},
                                       "Glow\x07up");
    // One replacement stands for one character, not one byte: the escape, the newline and the
    // two-byte U+0085 give three in the title. Only the escape character itself is replaced, so
    // the rest of its sequence, [2J, stays as harmless text instead of clearing the screen. A
    // newline let through would have split the title over two lines.
    EXPECT_EQ(render(entry, false),
              T_BANNER
              "  " T_BOLD "Mine" FFFD "[2Jcraft" FFFD FFFD T_RESET "\n"
              "  " T_GREY "Minecraft" DOT "uses its own look \"Glow" FFFD "up\"" T_RESET "\n"
              "\n"
              "   " L_OK "  " T_GREY P_SATURATION " 100% (normal)" T_RESET "\n"
              "   " L_OK "  " T_GREY P_VIBRANCE " Off" T_RESET "\n"
              "   " L_CHECK "  " T_GREY P_BRIGHTNESS " Off" T_RESET "\n"
              "   " L_CHECK "  " T_GREY P_DARK_BOOST " Off" T_RESET "\n"
              "   " L_CHECK "  " T_GREY P_ZOOM " Off" T_RESET "\n"
              "   " L_CHECK "  " T_GREY P_CROSSHAIR " Off" T_RESET "\n"
              "\n"
              "\n"
              TEXT_LEGEND
              GUIDE_LINE);
}

// clang-format on

// clang-format off
TEST(Report, FitsAWidthBreakingBetweenWordsAndItems) {
    // Rust in a window of 40 columns, so lines of 39 at most: the name and every line of text
    // break between words, a note goes on at its own indent, the details line and the legend
    // break between their items (the separator's dot ends the line). A setting that does not
    // fit beside its feature's name goes under it, at the name's column: "Off" would take 40
    // columns there, "On" takes 39.
    const GameEntry entry = make_entry("Rust", "Steam", record_named("Rust"),
                                       {{"Off", false}, {"Off", false}, {"On", true},
                                        {"Off", false}, {"Off", false}, {"Off", false}},
                                       "Night look");
    StringOutput out;
    ASSERT_TRUE(show_report(out, entry, false, 39));
    // Notes have 31 columns after their indent: "calls gamma boosting to see at" takes 30, so
    // "night" goes to the next line. The first two legend items would need 45 columns together, so
    // each item gets its own line. A name whose setting moves below it keeps its padding and the
    // space after it, and the setting is indented by nine spaces to stand under the name.
    EXPECT_EQ(out.text,
              T_BANNER
              "  " T_BOLD "Rust" T_RESET "\n"
              "  " T_GREY "Steam" DOT "Easy Anti-Cheat \xc2\xb7" T_RESET "\n"
              "  " T_GREY "uses its own look \"Night look\"" T_RESET "\n"
              "\n"
              "   " L_OK "  " T_GREY P_SATURATION " " T_RESET "\n"
              "         " T_GREY "Off" T_RESET "\n"
              "   " L_OK "  " T_GREY P_VIBRANCE " " T_RESET "\n"
              "         " T_GREY "Off" T_RESET "\n"
              "   " L_CHECK "  " T_YELLOW P_BRIGHTNESS T_RESET " On\n"
              NOTE("Fine for the look. Facepunch")
              NOTE("calls gamma boosting to see at")
              NOTE("night unfair.")
              "   " L_NO "  " T_GREY P_DARK_BOOST " " T_RESET "\n"
              "         " T_GREY "Off" T_RESET "\n"
              "   " L_NO "  " T_GREY P_ZOOM " " T_RESET "\n"
              "         " T_GREY "Off" T_RESET "\n"
              "   " L_CHECK "  " T_GREY P_CROSSHAIR " " T_RESET "\n"
              "         " T_GREY "Off" T_RESET "\n"
              "\n"
              "\n"
              "  " L_OK " low risk\n"
              "  " L_CHECK " check the game's rules\n"
              "  " L_NO " the game's rules say no\n"
              "  " T_GREY "A guide from what each game says" T_RESET "\n"
              "  " T_GREY "publicly, not a promise." T_RESET "\n");
}
// clang-format on

TEST(Report, StopsAtTheFirstFailedWrite) {
    // Every line is one write, so after a failure at write k exactly the first k-1 lines are out.
    const std::pair<GameEntry, std::string_view> screens[] = {{rust_entry(), RUST_SCREEN},
                                                              {tarkov_entry(), TARKOV_SCREEN}};
    for (const auto& [entry, screen] : screens) {
        std::vector<std::string> lines;
        // Cuts the screen into lines that keep their newline. This relies on the screen ending in
        // a newline: without one, find gives npos, adding 1 wraps to 0, and the loop would start
        // again from the top for ever.
        for (std::size_t start = 0; start < screen.size();) {
            const std::size_t end = screen.find('\n', start) + 1;
            lines.emplace_back(screen.substr(start, end - start));
            start = end;
        }
        // At the start of round k this holds the first k-1 lines, which is exactly what should be
        // out when write k fails.
        std::string prefix;
        // The last round, one past the number of lines, sets a failure that is never reached, so
        // it also checks that the whole screen is drawn and reported as a success.
        for (std::size_t k = 1; k <= lines.size() + 1; ++k) {
            SCOPED_TRACE(testing::Message() << entry.game.name << ", failing write " << k);
            FailingOutput out(k);
            const bool drawn = show_report(out, entry, false);
            EXPECT_EQ(drawn, k > lines.size());
            EXPECT_EQ(out.text, prefix);
            // The failing write is counted too. With k = 3 there are three writes and two lines of
            // text; a higher count would mean that the report went on writing after the failure.
            // In the last round the count stops at the number of lines.
            EXPECT_EQ(out.writes, std::min(k, lines.size()));
            // The guard is for the last round, where lines[k - 1] would lie past the end.
            if (k <= lines.size()) prefix += lines[k - 1];
        }
    }
}

TEST(Report, OnFeaturesWithVerdict) {
    using Names = std::vector<std::string_view>;
    // The Rust record suits this test because it splits the six features evenly, two to each
    // verdict. The two entries below are copies of this one, so they differ from it just in their
    // active features.
    const GameEntry rules_only = make_entry("Rust", "Steam", record_named("Rust"));
    GameEntry all_on = rules_only;
    ActiveFeatures on, off;
    on.feature_settings.fill(FeatureSetting{"On", true});
    off.feature_settings.fill(FeatureSetting{"Off", false});
    // Gives the copy its own shared object. The entry it was copied from keeps its null pointer
    // and stays in rules-only mode.
    all_on.active_features = std::make_shared<ActiveFeatures>(on);
    GameEntry all_off = rules_only;
    all_off.active_features = std::make_shared<ActiveFeatures>(off);
    for (Verdict verdict : {Verdict::Ok, Verdict::Check, Verdict::No}) {
        SCOPED_TRACE(static_cast<int>(verdict));
        // Without active features nothing counts as on, although the rules-only screen colours
        // every feature by its verdict.
        EXPECT_EQ(on_features_with_verdict(rules_only, verdict), Names{});
        EXPECT_EQ(on_features_with_verdict(all_off, verdict), Names{});
    }
    // The names come back in feature order and unpadded. The extra parentheses are needed because
    // the preprocessor does not see braces as grouping and would split the list at its comma into
    // two macro arguments.
    EXPECT_EQ(on_features_with_verdict(all_on, Verdict::Ok), (Names{"Saturation", "Vibrance"}));
    EXPECT_EQ(on_features_with_verdict(all_on, Verdict::Check), (Names{"Brightness & gamma", "Crosshair"}));
    EXPECT_EQ(on_features_with_verdict(all_on, Verdict::No), (Names{"Bright night (Dark Boost)", "Zoom"}));
}

TEST(Report, PadFeatureNameCountsCharacters) {
    struct Case {
        std::string_view name, expected;
    };
    // The padding has to count characters for the settings to line up: "Über" is filled up with 23
    // spaces to 27 characters, which makes 28 bytes. Its literal is cut before "ber" because b and
    // e are hex digits and would be read as part of the escape. An empty name gives 27 spaces.
    const Case cases[] = {
        {"Zoom", P_ZOOM},
        {"Bright night (Dark Boost)", P_DARK_BOOST},
        {"", "                           "},
        // Five bytes, four characters.
        {"\xc3\x9c"
         "ber",
         "\xc3\x9c"
         "ber                       "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pad_feature_name(c.name), c.expected);
    }
}

} // namespace
