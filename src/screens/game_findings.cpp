// The report-time look at a game without a record: its folder, the public list, its own look.
#include "screens/game_findings.hpp"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/anti_cheat_lookup.hpp"
#include "scan/game_folder.hpp"
#include "scan/install_folder.hpp"
#include "scan/report_facts.hpp"
#include "settings/active_features.hpp"
#include "text/lower_case.hpp"

namespace {

// The anti-cheats the public list names for the game's store id.
std::span<const std::string_view> listed_for(const InstalledGame& game, const ReportFacts& facts) {
    if (game.steam_app_id) return anti_cheats_for_steam_app(*game.steam_app_id);
    if (facts.epic_namespace) return anti_cheats_for_epic_namespace(*facts.epic_namespace);
    return {};
}

} // namespace

void look_at_machine(const Platform& machine, const std::optional<CompanionSettings>& settings, GameEntry& entry) {
    if (entry.rules_record != nullptr || entry.looked_at) return;
    entry.looked_at = true;
    const InstalledGame& game = entry.game;
    // Read here, once per game, and dropped after the look: the list never needs them.
    const ReportFacts facts = report_facts(machine, game.place);

    GameFolderLook look;
    if (facts.install_folder) look = look_at_game_folder(machine.files, *facts.install_folder, facts.executables);
    entry.folder_anti_cheats = look.anti_cheats;
    for (std::string_view name : listed_for(game, facts)) {
        const bool found = std::any_of(entry.folder_anti_cheats.begin(), entry.folder_anti_cheats.end(),
                                       [&](std::string_view seen) { return equals_ascii_ci(seen, name); });
        if (!found) entry.listed_anti_cheats.push_back(name);
    }

    if (!settings) return;
    // The executables the companion program may see run, lower-cased as it compares them:
    // those the source names, whether or not the look saw them, then those the look saw.
    std::vector<std::string> names;
    for (const std::string& executable : facts.executables) names.push_back(to_lower_full(file_name_of(executable)));
    for (std::string& executable : look.executables) {
        if (std::find(names.begin(), names.end(), executable) == names.end()) names.push_back(std::move(executable));
    }
    const std::vector<std::string_view> views(names.begin(), names.end());
    entry.active_features = std::make_shared<ActiveFeatures>(evaluate_features(*settings, views));
}
