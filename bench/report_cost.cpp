// Times a report's own cost on the machine it runs on: what the first report of a game reads
// then (the values its source keeps for it, such as a GOG game's folder and executables) and
// the look at its folder, beside the same report without them:
//
//   report_cost.exe ROUNDS SOURCE...
//
// Scans the machine once as the checker does (the settings, the sources, the game list), then
// for each source label SOURCE ("GOG", "EA app", ...) takes the first game of the list from
// that source without a rules record and shows its report ROUNDS times to an output that keeps
// nothing: each time on a fresh copy of its entry, so that the values are read and the folder
// looked at again, and each time on a copy already looked at, which is the report without them.
// Prints one line per figure, the source, a name and a value: "game" (its name), "queries" (the
// registry queries of one report), "first_ms", "with_ms" and "without_ms" (medians).
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/interactive_loop.hpp"
#include "platform/platform.hpp"
#include "platform/real_platform.hpp"
#include "scan/discovery.hpp"
#include "screens/game_list.hpp"
#include "settings/companion_settings.hpp"
#include "text/utf.hpp"
#include "timing_program.hpp"

namespace {

// The real registry, counting the queries.
class CountingRegistry : public RegistryApi {
public:
    explicit CountingRegistry(RegistryApi& inner) : inner_(inner) {}
    long open(RegHandle parent, const char16_t* path, std::uint32_t access, RegHandle& result) override {
        return inner_.open(parent, path, access, result);
    }
    long query(RegHandle key, const char16_t* name, std::uint32_t& type, std::uint8_t* data,
               std::uint32_t& size) override {
        ++queries;
        return inner_.query(key, name, type, data, size);
    }
    long enum_subkey(RegHandle key, std::uint32_t index, char16_t* name, std::uint32_t& length) override {
        return inner_.enum_subkey(key, index, name, length);
    }
    long close(RegHandle key) override { return inner_.close(key); }

    std::size_t queries = 0;

private:
    RegistryApi& inner_;
};

// Keeps nothing, as the null device would.
class NullOutput : public Output {
public:
    [[nodiscard]] bool write(std::string_view) override { return true; }
    bool flush() override { return true; }
};

// How long the report of a copy of `entry` takes, looked at (`fresh`) or not.
double time_report(const Platform& machine, const GameEntry& entry, const std::optional<CompanionSettings>& settings,
                   bool fresh) {
    GameEntry copy = entry;
    if (!fresh) copy.looked_at = true;
    const auto start = std::chrono::steady_clock::now();
    (void)show_entry_report(machine, copy, settings, false);
    return milliseconds_of(std::chrono::steady_clock::now() - start);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::string> arguments = arguments_of(argc, argv);
    RealPlatform real;
    Output& out = real.platform().output;
    if (arguments.size() < 2) {
        (void)out.write("usage: report_cost.exe ROUNDS SOURCE...\n");
        out.flush();
        return 2;
    }
    const int rounds = std::max(1, std::stoi(arguments[0]));
    CountingRegistry registry(real.platform().registry);
    NullOutput nowhere;
    const Platform machine{real.platform().files, registry, real.platform().environment,
                           real.platform().input, nowhere,  real.platform().console};

    const std::optional<CompanionSettings> settings = load_companion_settings(machine);
    const std::vector<GameEntry> entries = build_game_list(find_installed_games(machine), settings);

    std::string text;
    for (std::size_t s = 1; s < arguments.size(); ++s) {
        const std::string& source = arguments[s];
        const auto game = std::find_if(entries.begin(), entries.end(), [&](const GameEntry& entry) {
            return entry.game.source == source && entry.rules_record == nullptr;
        });
        if (game == entries.end()) {
            text += source + " game none\n";
            continue;
        }
        const std::size_t before = registry.queries;
        const double first = time_report(machine, *game, settings, true);
        const std::size_t queries = registry.queries - before;
        std::vector<double> with, without;
        for (int i = 0; i < rounds; ++i) {
            with.push_back(time_report(machine, *game, settings, true));
            without.push_back(time_report(machine, *game, settings, false));
        }
        text += source + " game " + displayable(game->game.name) + "\n";
        text += source + " queries " + std::to_string(queries) + "\n";
        text += source + " first_ms " + figure(first) + "\n";
        text += source + " with_ms " + figure(median(with)) + "\n";
        text += source + " without_ms " + figure(median(without)) + "\n";
    }
    const bool written = out.write(text);
    out.flush();
    return written ? 0 : 1;
}
