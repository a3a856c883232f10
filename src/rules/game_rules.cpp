// The rules table: twenty games, what each allows, and how each is recognised.
#include "rules/game_rules.hpp"

#include <cstdint>
#include <string_view>

#include "rules/general_rules_values.hpp"

namespace {

// Builds the constant table that find_rules searches, by Steam app id through all records first
// and then by match key in table order. A record joins six rules in Feature order with views of
// the arrays below, which live as long as the program, so nothing is copied or freed. The general
// rules are picked by position from GENERAL_RULE_VALUES, since GENERAL_RULES is only declared
// extern here and could not be used in a constant expression. Reordering Feature therefore means
// reordering these indexes and each record's rules too.
constexpr FeatureRule GENERAL_SATURATION = GENERAL_RULE_VALUES[0];
constexpr FeatureRule GENERAL_VIBRANCE = GENERAL_RULE_VALUES[1];
constexpr FeatureRule GENERAL_BRIGHTNESS_GAMMA = GENERAL_RULE_VALUES[2];
constexpr FeatureRule GENERAL_DARK_BOOST = GENERAL_RULE_VALUES[3];
// Index 5, the crosshair, gets no constant: a record that spells out its rules brings its own
// crosshair rule, and the others take ALL_GENERAL whole.
constexpr FeatureRule GENERAL_ZOOM = GENERAL_RULE_VALUES[4];

// The notes that differ from the general rules; several records share some of them.
constexpr std::string_view RUST_GAMMA_NOTE =
    "Fine for the look. Facepunch calls gamma boosting to see at night unfair.";
// Used with Verdict::No, while the gamma note above goes with Check: Rust's record judges the two
// ways of brightening differently.
constexpr std::string_view RUST_DARK_BOOST_NOTE =
    "Rust doesn't allow tools that brighten its dark scenes. Turn it off.";
constexpr std::string_view RUST_ZOOM_NOTE = "Seen as an unfair advantage in Rust. Turn it off.";
constexpr std::string_view RUST_CROSSHAIR_NOTE = "Server admins can ban for third-party crosshairs. Safest off.";
constexpr std::string_view ROB_RUN_ZOOM_NOTE = "ROB RUN doesn't allow camera changes. Turn it off.";
constexpr std::string_view ROB_RUN_CROSSHAIR_NOTE = "ROB RUN doesn't allow a replaced crosshair. Turn it off.";
// Only the wording differs from the general rule here; the verdict stays Ok.
constexpr std::string_view CS2_VIBRANCE_NOTE = "Same setting as NVIDIA's Digital Vibrance, which many CS players use.";
constexpr std::string_view CS2_CROSSHAIR_NOTE =
    "Leagues and third-party servers (like FACEIT) may not allow overlays. Check first.";
// Goes with Ok in place of the general Check, as the reason for that Check, seeing into dark
// spots, falls away.
constexpr std::string_view NO_DARK_SPOTS_NOTE = "Rocket League has no dark spots to hide in.";
constexpr std::string_view NO_CROSSHAIR_NOTE = "This game has no aiming crosshair, so it changes nothing.";
constexpr std::string_view MAP_VIEW_NOTE =
    "Seeing more of the map than the camera shows can count as an unfair advantage.";
constexpr std::string_view OWN_SERVERS_NOTE = "Fine on your own. Servers set their own rules.";

// Minecraft and Roblox use this for the last four features, brightness and gamma to crosshair. The
// general verdict for those is Check as well, so only the note changes.
constexpr FeatureRule SERVERS_DECIDE = {Verdict::Check, OWN_SERVERS_NOTE};
// Lowers the general crosshair verdict from Check to Ok for games without an aiming crosshair.
constexpr FeatureRule NO_CROSSHAIR = {Verdict::Ok, NO_CROSSHAIR_NOTE};
constexpr FeatureRule MAP_VIEW = {Verdict::Check, MAP_VIEW_NOTE};

// Games with no rule of their own beyond the general ones: they still have a record, which
// names their anti-cheat and ties their executables to the companion program's looks.
constexpr FeatureRules ALL_GENERAL = GENERAL_RULE_VALUES;

// Match keys, Steam app ids and executables of each record, in table order.
constexpr std::string_view RUST_KEYS[] = {"rust"};
// An app id is tried before any name, so a game with id 252490 gets this record whatever it is
// called.
constexpr std::uint32_t RUST_IDS[] = {252490};
constexpr std::string_view RUST_EXES[] = {"rustclient.exe"};

// Keys must be written as normalise_name leaves names: "ROB RUN" becomes "robrun". A space or
// capital in a key would set the top bit in letters_held, which no normalised name has, and the
// key would never match. This record has no app ids or executables, so only its name finds it.
constexpr std::string_view ROB_RUN_KEYS[] = {"robrun"};

// Keys match anywhere inside a name: "Tom Clancy's Rainbow Six Siege" becomes
// "tomclancysrainbowsixsiege" and hits the first. The last one catches the short form "R6 Siege".
constexpr std::string_view SIEGE_KEYS[] = {"rainbowsixsiege", "rainbowsix", "r6siege"};
constexpr std::uint32_t SIEGE_IDS[] = {359550};
constexpr std::string_view SIEGE_EXES[] = {"rainbowsix.exe", "rainbowsix_vulkan.exe", "rainbowsix_be.exe"};

constexpr std::string_view FORTNITE_KEYS[] = {"fortnite"};
constexpr std::string_view FORTNITE_EXES[] = {"fortniteclient-win64-shipping.exe"};

constexpr std::string_view VALORANT_KEYS[] = {"valorant"};
constexpr std::string_view VALORANT_EXES[] = {"valorant-win64-shipping.exe"};

// The second key ties the older title to the same record. A bare "Counter-Strike" becomes
// "counterstrike", which holds neither key.
constexpr std::string_view CS2_KEYS[] = {"counterstrike2", "counterstrikeglobaloffensive"};
constexpr std::uint32_t CS2_IDS[] = {730};
constexpr std::string_view CS2_EXES[] = {"cs2.exe"};

constexpr std::string_view APEX_KEYS[] = {"apexlegends"};
constexpr std::uint32_t APEX_IDS[] = {1172470};
constexpr std::string_view APEX_EXES[] = {"r5apex.exe", "r5apex_dx12.exe"};

constexpr std::string_view TARKOV_KEYS[] = {"escapefromtarkov", "tarkov"};
constexpr std::string_view TARKOV_EXES[] = {"escapefromtarkov.exe"};

// The long key is the title without its abbreviation; normalising drops the apostrophe in
// "PLAYERUNKNOWN'S".
constexpr std::string_view PUBG_KEYS[] = {"pubg", "playerunknownsbattlegrounds"};
constexpr std::uint32_t PUBG_IDS[] = {578080};
constexpr std::string_view PUBG_EXES[] = {"tslgame.exe"};

// A name with any subtitle after "Call of Duty" still holds the first key, so the titles of the
// series share one record.
constexpr std::string_view COD_KEYS[] = {"callofduty", "warzone"};
constexpr std::uint32_t COD_IDS[] = {1938090};
constexpr std::string_view COD_EXES[] = {"cod.exe", "cod24-cod.exe"};

// Leaving out the 2 lets both "Overwatch" and "Overwatch 2" match.
constexpr std::string_view OVERWATCH_KEYS[] = {"overwatch"};
constexpr std::uint32_t OVERWATCH_IDS[] = {2357570};
constexpr std::string_view OVERWATCH_EXES[] = {"overwatch.exe"};

constexpr std::string_view RIVALS_KEYS[] = {"marvelrivals"};
constexpr std::uint32_t RIVALS_IDS[] = {2767030};
constexpr std::string_view RIVALS_EXES[] = {"marvel-win64-shipping.exe"};

constexpr std::string_view FINALS_KEYS[] = {"thefinals"};
constexpr std::uint32_t FINALS_IDS[] = {2073850};
// This file name has nothing in common with the title, so it has to be listed and can't be derived
// from the key.
constexpr std::string_view FINALS_EXES[] = {"discovery.exe"};

constexpr std::string_view DAYZ_KEYS[] = {"dayz"};
constexpr std::uint32_t DAYZ_IDS[] = {221100};
constexpr std::string_view DAYZ_EXES[] = {"dayz_x64.exe"};

constexpr std::string_view GTA_KEYS[] = {"grandtheftautov", "gtav"};
// Either id selects the record, since find_rules searches the whole list of each record.
constexpr std::uint32_t GTA_IDS[] = {271590, 3240220};
constexpr std::string_view GTA_EXES[] = {"gta5.exe", "gta5_enhanced.exe"};

constexpr std::string_view ROCKET_LEAGUE_KEYS[] = {"rocketleague"};
constexpr std::uint32_t ROCKET_LEAGUE_IDS[] = {252950};
constexpr std::string_view ROCKET_LEAGUE_EXES[] = {"rocketleague.exe"};

constexpr std::string_view LEAGUE_KEYS[] = {"leagueoflegends"};
// Executable names are not normalised as keys are: the spaces and the extension stay, and only the
// case is lowered.
constexpr std::string_view LEAGUE_EXES[] = {"league of legends.exe"};

// Digits survive normalising, so "Dota 2" becomes "dota2", while a plain "Dota" does not match.
constexpr std::string_view DOTA_KEYS[] = {"dota2"};
constexpr std::uint32_t DOTA_IDS[] = {570};
constexpr std::string_view DOTA_EXES[] = {"dota2.exe"};

constexpr std::string_view MINECRAFT_KEYS[] = {"minecraft"};
constexpr std::string_view MINECRAFT_EXES[] = {"javaw.exe", "minecraft.windows.exe"};

// Without an app id in the record, a game reaches it by name alone, even when it comes with a
// Steam id.
constexpr std::string_view ROBLOX_KEYS[] = {"roblox"};
constexpr std::string_view ROBLOX_EXES[] = {"robloxplayerbeta.exe"};

} // namespace

// The table keeps its hand-made layout, one record to a group of lines.
// clang-format off
constinit const std::array<GameRules, GAME_RULES_COUNT> GAME_RULES = {{
    {{{GENERAL_SATURATION, GENERAL_VIBRANCE, {Verdict::Check, RUST_GAMMA_NOTE}, {Verdict::No, RUST_DARK_BOOST_NOTE},
       {Verdict::No, RUST_ZOOM_NOTE}, {Verdict::Check, RUST_CROSSHAIR_NOTE}}},
     "Rust", RUST_KEYS, RUST_IDS, RUST_EXES, "Easy Anti-Cheat"},
    {{{GENERAL_SATURATION, GENERAL_VIBRANCE, GENERAL_BRIGHTNESS_GAMMA, GENERAL_DARK_BOOST,
       {Verdict::No, ROB_RUN_ZOOM_NOTE}, {Verdict::No, ROB_RUN_CROSSHAIR_NOTE}}},
     "ROB RUN", ROB_RUN_KEYS, {}, {}, ""},
    {ALL_GENERAL, "Rainbow Six Siege", SIEGE_KEYS, SIEGE_IDS, SIEGE_EXES, "BattlEye"},
    {ALL_GENERAL, "Fortnite", FORTNITE_KEYS, {}, FORTNITE_EXES, "Easy Anti-Cheat / BattlEye"},
    {ALL_GENERAL, "VALORANT", VALORANT_KEYS, {}, VALORANT_EXES, "Riot Vanguard"},
    {{{GENERAL_SATURATION, {Verdict::Ok, CS2_VIBRANCE_NOTE}, GENERAL_BRIGHTNESS_GAMMA, GENERAL_DARK_BOOST,
       GENERAL_ZOOM, {Verdict::Check, CS2_CROSSHAIR_NOTE}}},
     "Counter-Strike 2", CS2_KEYS, CS2_IDS, CS2_EXES, "VAC"},
    {ALL_GENERAL, "Apex Legends", APEX_KEYS, APEX_IDS, APEX_EXES, "Easy Anti-Cheat"},
    {ALL_GENERAL, "Escape from Tarkov", TARKOV_KEYS, {}, TARKOV_EXES, "BattlEye"},
    {ALL_GENERAL, "PUBG: Battlegrounds", PUBG_KEYS, PUBG_IDS, PUBG_EXES, "BattlEye"},
    {ALL_GENERAL, "Call of Duty", COD_KEYS, COD_IDS, COD_EXES, "Ricochet"},
    {ALL_GENERAL, "Overwatch 2", OVERWATCH_KEYS, OVERWATCH_IDS, OVERWATCH_EXES, "Blizzard (Warden)"},
    {ALL_GENERAL, "Marvel Rivals", RIVALS_KEYS, RIVALS_IDS, RIVALS_EXES, "NetEase (ACE)"},
    {ALL_GENERAL, "THE FINALS", FINALS_KEYS, FINALS_IDS, FINALS_EXES, "Easy Anti-Cheat"},
    {ALL_GENERAL, "DayZ", DAYZ_KEYS, DAYZ_IDS, DAYZ_EXES, "BattlEye"},
    {ALL_GENERAL, "Grand Theft Auto V", GTA_KEYS, GTA_IDS, GTA_EXES, "BattlEye (GTA Online)"},
    {{{GENERAL_SATURATION, GENERAL_VIBRANCE, GENERAL_BRIGHTNESS_GAMMA, {Verdict::Ok, NO_DARK_SPOTS_NOTE}, GENERAL_ZOOM,
       NO_CROSSHAIR}},
     "Rocket League", ROCKET_LEAGUE_KEYS, ROCKET_LEAGUE_IDS, ROCKET_LEAGUE_EXES, "Easy Anti-Cheat"},
    {{{GENERAL_SATURATION, GENERAL_VIBRANCE, GENERAL_BRIGHTNESS_GAMMA, GENERAL_DARK_BOOST, MAP_VIEW, NO_CROSSHAIR}},
     "League of Legends", LEAGUE_KEYS, {}, LEAGUE_EXES, "Riot Vanguard"},
    {{{GENERAL_SATURATION, GENERAL_VIBRANCE, GENERAL_BRIGHTNESS_GAMMA, GENERAL_DARK_BOOST, MAP_VIEW, NO_CROSSHAIR}},
     "Dota 2", DOTA_KEYS, DOTA_IDS, DOTA_EXES, "VAC"},
    {{{GENERAL_SATURATION, GENERAL_VIBRANCE, SERVERS_DECIDE, SERVERS_DECIDE, SERVERS_DECIDE, SERVERS_DECIDE}},
     "Minecraft", MINECRAFT_KEYS, {}, MINECRAFT_EXES, ""},
    {{{GENERAL_SATURATION, GENERAL_VIBRANCE, SERVERS_DECIDE, SERVERS_DECIDE, SERVERS_DECIDE, SERVERS_DECIDE}},
     "Roblox", ROBLOX_KEYS, {}, ROBLOX_EXES, "Hyperion"},
}};
// clang-format on
