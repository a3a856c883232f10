// The Riot source: products recognised by their entries in the Riot Games metadata folder.
#include "scan/riot.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/path.hpp"
#include "platform/program_data.hpp"
#include "text/lower_case.hpp"

namespace {

constexpr std::string_view METADATA_FOLDER = "Riot Games\\Metadata";
constexpr std::string_view SETTINGS_SUFFIX = ".product_settings.yaml";

struct RiotProduct {
    std::string_view id;
    std::string_view display_name;
};

constexpr std::array<RiotProduct, 4> RIOT_PRODUCTS{{
    {"valorant", "VALORANT"},
    {"league_of_legends", "League of Legends"},
    {"bacon", "Legends of Runeterra"},
    {"lion", "2XKO"},
}};

const RiotProduct* find_product(std::string_view id) {
    for (const RiotProduct& product : RIOT_PRODUCTS) {
        if (product.id == id) return &product;
    }
    return nullptr;
}

} // namespace

void add_riot_games(const Platform& machine, std::vector<InstalledGame>& found) {
    std::string folder = join_path(program_data_dir(machine), std::string(METADATA_FOLDER));
    std::optional<std::vector<FolderEntry>> entries = machine.files.list_folder(folder);
    if (!entries) return;
    for (const FolderEntry& entry : *entries) {
        std::string_view name = entry.name;
        std::string id = to_lower_full(name.substr(0, name.find('.')));
        // The table lookup comes before the existence test only because it costs no file
        // system call; both must pass, so the outcome is the same either way.
        const RiotProduct* product = find_product(id);
        if (product == nullptr) continue;
        if (machine.files.kind(join_path(entry.path, entry.name + std::string(SETTINGS_SUFFIX))) == PathKind::Nothing) {
            continue;
        }
        found.push_back(InstalledGame{std::string(product->display_name), std::nullopt, SOURCE_RIOT});
    }
}
