// Tests of the Uninstall source: which listed programs it keeps, under which label, from which keys.
#include "scan/uninstall.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_machine.hpp"

namespace {

using Tree = FakeRegistry::Tree;

const std::string UNINSTALL_KEY = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

struct RawValue {
    std::uint32_t type;
    std::string bytes;
};

// An ASCII text as REG_SZ: UTF-16LE with its terminating NUL.
RawValue sz(std::string_view ascii) {
    std::string bytes;
    for (char c : ascii) bytes += std::string{c, '\0'};
    return {REG_TYPE_SZ, bytes + std::string(2, '\0')};
}
RawValue dword(std::uint32_t v) { return {REG_TYPE_DWORD, std::string{static_cast<char>(v), '\0', '\0', '\0'}}; }

void add_program(FakeMachine& machine, Tree tree, const std::string& subkey,
                 const std::optional<RawValue>& display_name, const std::optional<RawValue>& publisher = std::nullopt,
                 const std::optional<RawValue>& system_component = std::nullopt) {
    const std::string key = UNINSTALL_KEY + "\\" + subkey;
    machine.registry.add_key(tree, key);
    if (display_name) machine.registry.set_raw(tree, key, "DisplayName", display_name->type, display_name->bytes);
    if (publisher) machine.registry.set_raw(tree, key, "Publisher", publisher->type, publisher->bytes);
    if (system_component) {
        machine.registry.set_raw(tree, key, "SystemComponent", system_component->type, system_component->bytes);
    }
}

std::vector<InstalledGame> scan(const FakeMachine& machine) {
    std::vector<InstalledGame> found;
    add_uninstall_games(machine.platform, found);
    return found;
}

TEST(UninstallGames, WhichProgramsAreKeptAndTheirLabels) {
    struct Case {
        const char* subkey;
        std::optional<RawValue> display_name;
        std::optional<RawValue> publisher;
        std::optional<RawValue> system_component;
        std::optional<std::string> name; // none: not kept
        std::string_view label;
    };
    const std::optional<RawValue> none;
    const RawValue ea = sz("Electronic Arts");
    const Case cases[] = {
        // Subkey-name prefixes, case-sensitive and only at the start.
        {"Steam App 730", sz("Counter-Strike 2"), none, none, std::nullopt, ""},
        {"Steam Application", sz("Counter-Strike 2"), none, none, std::nullopt, ""},
        {"steam app 730", sz("Counter-Strike 2"), none, none, "Counter-Strike 2", "Installed"},
        {"My Steam App 730", sz("Counter-Strike 2"), none, none, "Counter-Strike 2", "Installed"},
        {"Uplay Install 635", sz("Some EA Game"), ea, none, std::nullopt, ""},
        {"uplay install 635", sz("Some EA Game"), ea, none, "Some EA Game", "EA app"},
        // Only the 32-bit number 1 hides a program.
        {"P", sz("Counter-Strike 2"), none, dword(1), std::nullopt, ""},
        {"P", sz("Some EA Game"), ea, dword(1), std::nullopt, ""},
        {"P", sz("Counter-Strike 2"), none, RawValue{REG_TYPE_DWORD_BIG_ENDIAN, std::string("\0\0\0\1", 4)},
         std::nullopt, ""},
        {"P", sz("Counter-Strike 2"), none, dword(0), "Counter-Strike 2", "Installed"},
        {"P", sz("Counter-Strike 2"), none, dword(2), "Counter-Strike 2", "Installed"},
        {"P", sz("Counter-Strike 2"), none, sz("1"), "Counter-Strike 2", "Installed"},
        {"P", sz("Counter-Strike 2"), none, RawValue{REG_TYPE_QWORD, std::string("\1\0\0\0\0\0\0\0", 8)},
         "Counter-Strike 2", "Installed"},
        // Skip words anywhere in the display name, in any case, even inside other words.
        {"P", sz("Some Game Launcher"), ea, none, std::nullopt, ""},
        {"P", sz("Origins of Nowhere"), ea, none, std::nullopt, ""},
        {"P", sz("Battle.net"), sz("Blizzard Entertainment"), none, std::nullopt, ""},
        {"P", sz("Some Studio Tool"), ea, none, std::nullopt, ""},
        {"P", sz("Visual C++ ReDiStRiBuTaBlE"), sz("Microsoft Studios"), none, std::nullopt, ""},
        {"P", sz("BattlEye Service"), ea, none, std::nullopt, ""},
        {"P", sz("Minecraft Launcher"), sz("Mojang"), none, std::nullopt, ""},
        {"P", sz("Counter-Strike 2 Uninstaller"), none, none, std::nullopt, ""},
        // Publishers, lower-cased, first row whose word they contain.
        {"P", sz("Some EA Game"), sz("Electronic Arts Inc."), none, "Some EA Game", "EA app"},
        {"P", sz("Some EA Game"), sz("ELECTRONIC ARTS"), none, "Some EA Game", "EA app"},
        {"P", sz("Some Game"), sz("Activision Blizzard"), none, "Some Game", "Battle.net"},
        {"P", sz("Some Game"), sz("Activision Publishing"), none, "Some Game", "Battle.net"},
        {"P", sz("Escape from Tarkov"), sz("Battlestate Games Limited"), none, "Escape from Tarkov", "BSG Launcher"},
        {"P", sz("Roblox Player for player"), sz("Roblox Corporation"), none, "Roblox", "Roblox"},
        {"P", sz("Some Game"), sz("Mojang Roblox"), none, "Roblox", "Roblox"},
        {"P", sz("Anything"), sz("Microsoft Studios"), none, "Anything", "Minecraft"},
        {"P", sz("Minecraft"), sz("Mojang Studios"), none, "Minecraft", "Minecraft"},
        {"P", sz("  Some EA Game "), ea, none, "  Some EA Game ", "EA app"},
        {"P", sz(""), ea, none, "", "EA app"},
        {"P", sz(""), none, none, std::nullopt, ""},
        {"P", sz(""), sz("Valve"), none, std::nullopt, ""},
        // No publisher word: kept only as a known game.
        {"P", sz("Counter-Strike 2"), none, none, "Counter-Strike 2", "Installed"},
        {"P", sz("Counter-Strike 2"), sz("Valve"), none, "Counter-Strike 2", "Installed"},
        {"P", sz("Counter-Strike 2"), dword(3), none, "Counter-Strike 2", "Installed"},
        {"P", sz("Text Editor 7"), none, none, std::nullopt, ""},
        {"P", sz("Text Editor 7"), sz("Arts Electronic"), none, std::nullopt, ""},
        // The display name is required, and must be text.
        {"P", none, ea, none, std::nullopt, ""},
        {"P", dword(1), ea, none, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subkey) + " / " + (c.name ? *c.name : std::string("(not kept)")));
        FakeMachine machine;
        add_program(machine, Tree::Machine64, c.subkey, c.display_name, c.publisher, c.system_component);

        std::vector<InstalledGame> found = scan(machine);

        ASSERT_EQ(found.size(), c.name ? 1u : 0u);
        if (c.name) {
            EXPECT_EQ(found[0].name, *c.name);
            EXPECT_EQ(found[0].source, c.label);
            EXPECT_FALSE(found[0].steam_app_id.has_value());
        }
        EXPECT_EQ(machine.registry.open_handles(), 0);
    }
}

TEST(UninstallGames, RootsInOrderEachInItsOwnView) {
    FakeMachine machine;
    const RawValue ea = sz("Electronic Arts");
    add_program(machine, Tree::Machine64, "B", sz("Beta 64"), ea);
    add_program(machine, Tree::Machine64, "A", sz("Alpha 64"), ea);
    add_program(machine, Tree::Machine64, "Shared", sz("Shared Game"), ea);
    add_program(machine, Tree::Machine32, "Shared", sz("Shared Game"), ea);
    add_program(machine, Tree::CurrentUser, "U", sz("User Game"), ea);

    std::vector<std::string> names;
    for (const InstalledGame& game : scan(machine)) names.push_back(game.name);

    // Subkeys come in the registry's order; nothing is merged here.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha 64", "Beta 64", "Shared Game", "Shared Game", "User Game"}));
    const std::uint32_t v64 = REG_ACCESS_READ | REG_ACCESS_WOW64_64KEY;
    const std::uint32_t v32 = REG_ACCESS_READ | REG_ACCESS_WOW64_32KEY;
    EXPECT_EQ(machine.registry.open_access,
              (std::vector<std::uint32_t>{v64, v64, v64, v64, v32, v32, REG_ACCESS_READ, REG_ACCESS_READ}));
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

TEST(UninstallGames, EachRootReadWhenTheOthersAreMissing) {
    for (Tree tree : {Tree::Machine64, Tree::Machine32, Tree::CurrentUser}) {
        SCOPED_TRACE(static_cast<int>(tree));
        FakeMachine machine;
        add_program(machine, tree, "P", sz("Counter-Strike 2"));
        std::vector<InstalledGame> found = scan(machine);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].name, "Counter-Strike 2");
        EXPECT_EQ(machine.registry.open_handles(), 0);
    }
    FakeMachine denied;
    add_program(denied, Tree::Machine64, "P", sz("Counter-Strike 2"));
    add_program(denied, Tree::CurrentUser, "P", sz("Dota 2"));
    denied.registry.deny_open(Tree::Machine64, UNINSTALL_KEY);
    std::vector<InstalledGame> found = scan(denied);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Dota 2");
    EXPECT_EQ(denied.registry.open_handles(), 0);
}

TEST(UninstallGames, SubkeyThatFailsIsSkippedAndTheRestRead) {
    FakeMachine machine;
    add_program(machine, Tree::Machine64, "1", sz("Counter-Strike 2"));
    add_program(machine, Tree::Machine64, "2", sz("Dota 2"));
    add_program(machine, Tree::Machine64, "3", sz("Escape from Tarkov"));
    add_program(machine, Tree::Machine64, "4", sz("Roblox Player"));
    machine.registry.deny_open(Tree::Machine64, UNINSTALL_KEY + "\\2");
    machine.registry.fail_enum(Tree::Machine64, UNINSTALL_KEY, 2);

    std::vector<std::string> names;
    for (const InstalledGame& game : scan(machine)) names.push_back(game.name);

    EXPECT_EQ(names, (std::vector<std::string>{"Counter-Strike 2", "Roblox Player"}));
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

} // namespace
