// Tests of the Riot source: products recognised by entry name and their own settings file.
#include "scan/riot.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/fake_machine.hpp"

namespace {

// Lies under the D:\Data that the tests set as ProgramData, not under C:\ProgramData, so a find
// here shows that the variable was followed.
const std::string METADATA = "D:\\Data\\Riot Games\\Metadata";

// An entry folder `entry` holding a file named `settings_file` (none when empty).
void add_entry(FakeMachine& machine, const std::string& entry, const std::string& settings_file) {
    // Added on its own so that the entry is still listed when it has no settings file.
    machine.files.add_folder(METADATA + "\\" + entry);
    // The content is left empty because the source goes by the file's presence and name alone.
    if (!settings_file.empty()) machine.files.add_file(METADATA + "\\" + entry + "\\" + settings_file, "");
}

std::vector<InstalledGame> scan(const FakeMachine& machine) { return games_found_by(add_riot_games, machine); }

TEST(RiotGames, EntryRecognition) {
    struct Case {
        const char* entry;
        const char* settings_file;
        // Empty when the entry must give no game at all.
        std::optional<std::string> name;
    };
    // The id is what stands before the first '.', so lion.live.beta gives lion, valorant_live
    // stays whole and matches nothing, and .valorant gives an empty id. The settings file name is
    // built from the full entry name instead, which is why valorant.live is not satisfied by
    // valorant.product_settings.yaml.
    const Case cases[] = {
        {"valorant.live", "valorant.live.product_settings.yaml", "VALORANT"},
        {"league_of_legends.live", "league_of_legends.live.product_settings.yaml", "League of Legends"},
        {"bacon.live", "bacon.live.product_settings.yaml", "Legends of Runeterra"},
        {"lion.live", "lion.live.product_settings.yaml", "2XKO"},
        // The product id is lower-cased and ends at the first '.'.
        {"VALORANT.live", "VALORANT.live.product_settings.yaml", "VALORANT"},
        {"valorant", "valorant.product_settings.yaml", "VALORANT"},
        {"lion.live.beta", "lion.live.beta.product_settings.yaml", "2XKO"},
        {"valorant_live", "valorant_live.product_settings.yaml", std::nullopt},
        {"valorantlive.x", "valorantlive.x.product_settings.yaml", std::nullopt},
        {".valorant", ".valorant.product_settings.yaml", std::nullopt},
        {"riot_client.live", "riot_client.live.product_settings.yaml", std::nullopt},
        // The settings file must be the entry's own.
        {"valorant.live", "", std::nullopt},
        {"valorant.live", "valorant.pbe.product_settings.yaml", std::nullopt},
        {"valorant.live", "valorant.product_settings.yaml", std::nullopt},
        {"valorant.live", "valorant.live.product_settings.yml", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " / " + c.settings_file);
        // A new machine for each row, so that an entry from an earlier row cannot be found again.
        FakeMachine machine{{"ProgramData", "D:\\Data"}};
        add_entry(machine, c.entry, c.settings_file);
        std::vector<InstalledGame> found = scan(machine);
        // Has to be an ASSERT: the lines below index found[0], which a wrong count could leave out
        // of range.
        ASSERT_EQ(found.size(), c.name ? 1u : 0u);
        if (!c.name) continue;
        EXPECT_EQ(found[0].name, *c.name);
        EXPECT_EQ(found[0].source, "Riot");
        EXPECT_FALSE(found[0].steam_app_id.has_value());
    }
}

TEST(RiotGames, EveryEntryInListingOrderDuplicatesKept) {
    FakeMachine machine{{"ProgramData", "D:\\Data"}};
    add_entry(machine, "valorant.live", "valorant.live.product_settings.yaml");
    // Has a settings file of its own but an unknown product id, so it must be missing from the
    // names and from the kind checks below.
    add_entry(machine, "riot_client", "riot_client.product_settings.yaml");
    // Holds another entry's settings file but not its own.
    add_entry(machine, "bacon.live", "valorant.live.product_settings.yaml");
    add_entry(machine, "league_of_legends.live", "league_of_legends.live.product_settings.yaml");
    add_entry(machine, "valorant.pbe", "valorant.pbe.product_settings.yaml");
    // A file, not a folder: it has no settings file inside it.
    machine.files.add_file(METADATA + "\\lion.live", "");

    std::vector<std::string> names;
    for (const InstalledGame& game : scan(machine)) names.push_back(game.name);
    EXPECT_EQ(names, (std::vector<std::string>{"VALORANT", "League of Legends", "VALORANT"}));
    // The settings files are looked for but not opened.
    EXPECT_TRUE(machine.files.reads.empty());
    // Only an entry of a known product has its settings file looked for, inside that entry.
    EXPECT_EQ(
        machine.files.kind_checks,
        (std::vector<std::string>{METADATA + "\\valorant.live\\valorant.live.product_settings.yaml",
                                  METADATA + "\\bacon.live\\bacon.live.product_settings.yaml",
                                  METADATA + "\\league_of_legends.live\\league_of_legends.live.product_settings.yaml",
                                  METADATA + "\\valorant.pbe\\valorant.pbe.product_settings.yaml",
                                  METADATA + "\\lion.live\\lion.live.product_settings.yaml"}));
}

TEST(RiotGames, FolderUnderProgramDataOrItsDefault) {
    {
        FakeMachine machine{{"ProgramData", "D:\\Data"}};
        // With ProgramData gone from the environment, the source has to fall back to
        // C:\ProgramData.
        machine.environment.values.clear();
        machine.files.add_file("C:\\ProgramData\\Riot Games\\Metadata\\lion.live\\lion.live.product_settings.yaml", "");
        // A complete entry in the folder that the variable named before it was cleared. It must
        // not be found, so the single find has to be lion.live from the default folder.
        add_entry(machine, "bacon.live", "bacon.live.product_settings.yaml");
        std::vector<InstalledGame> found = scan(machine);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].name, "2XKO");
    }
    {
        FakeMachine machine{{"ProgramData", "D:\\Data"}}; // no metadata folder
        // Only the parent exists, so listing Metadata itself fails, and that must count as no
        // games.
        machine.files.add_folder("D:\\Data\\Riot Games");
        EXPECT_TRUE(scan(machine).empty());
    }
}

} // namespace
