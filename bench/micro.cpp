// Micro-benchmarks of the checker's own code on Linux: Steam's quoted pairs, lower-casing,
// building and drawing a list of 10,000 games, and searching a list of 25,000.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/output.hpp"
#include "scan/quoted_pairs.hpp"
#include "scan/steam.hpp"
#include "screens/game_list.hpp"
#include "screens/game_search.hpp"
#include "settings/companion_settings.hpp"
#include "text/lower_case.hpp"

namespace {

// App manifests of 1 to 4 KB shaped as Steam writes them: the top-level values, then the
// nested depot, shared-depot and configuration sections.
std::vector<std::string> make_manifests(std::size_t count) {
    // The fixed seed gives each caller the same texts, so benchmarks that ask for the same count
    // work on equal input. Each draw advances this one generator, so adding or moving a call to
    // `number` changes the texts that follow.
    std::mt19937_64 random(1);
    auto number = [&](std::uint64_t low, std::uint64_t high) {
        return std::to_string(std::uniform_int_distribution<std::uint64_t>(low, high)(random));
    };
    std::vector<std::string> manifests;
    for (std::size_t i = 0; i < count; ++i) {
        std::string app_id = std::to_string(10000 + i * 37);
        std::string text = "\"AppState\"\n{\n\t\"appid\"\t\t\"" + app_id + "\"\n\t\"universe\"\t\t\"1\"\n";
        // Four backslashes here are two in the text, so the reader meets escaped backslashes as
        // well as plain values.
        text += "\t\"LauncherPath\"\t\t\"C:\\\\Program Files (x86)\\\\Steam\\\\steam.exe\"\n";
        text += "\t\"name\"\t\t\"Wandering Citadel " + std::to_string(i) + ": Director's Cut\"\n";
        text += "\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"wanderingcitadel" + std::to_string(i) + "\"\n";
        for (const char* key : {"LastUpdated", "LastPlayed", "SizeOnDisk", "buildid", "LastOwner"}) {
            text += std::string("\t\"") + key + "\"\t\t\"" + number(1'000'000'000, 9'000'000'000'000) + "\"\n";
        }
        for (const char* key :
             {"StagingSize", "UpdateResult", "BytesToDownload", "BytesDownloaded", "BytesToStage", "BytesStaged",
              "TargetBuildID", "AutoUpdateBehavior", "AllowOtherDownloadsWhileRunning", "ScheduledAutoUpdate"}) {
            text += std::string("\t\"") + key + "\"\t\t\"0\"\n";
        }
        // Built before the depots so that its size can count towards the target. Its first brace
        // closes the "InstalledDepots" section opened below, so the two must stay in step.
        std::string tail = "\t}\n\t\"SharedDepots\"\n\t{\n\t\t\"228988\"\t\t\"228980\"\n\t}\n\t\"UserConfig\"\n\t{\n"
                           "\t\t\"language\"\t\t\"english\"\n\t}\n\t\"MountedConfig\"\n\t{\n"
                           "\t\t\"language\"\t\t\"english\"\n\t}\n}\n";
        text += "\t\"InstalledDepots\"\n\t{\n";
        // The fixed parts come to under 800 bytes, so even the lowest target needs some depots. A
        // depot block takes 76 to 82 bytes and is added while the text is below the target, so the
        // largest manifest ends at 3979 + 82 = 4061 bytes at most, still under 4 KB.
        std::size_t target = std::uniform_int_distribution<std::size_t>(1024, 3980)(random);
        for (int depot = 1; text.size() + tail.size() < target; ++depot) {
            text += "\t\t\"" + app_id + std::to_string(depot) + "\"\n\t\t{\n\t\t\t\"manifest\"\t\t\"" +
                    number(1'000'000'000'000'000'000, 9'000'000'000'000'000'000) + "\"\n\t\t\t\"size\"\t\t\"" +
                    number(100'000, 10'000'000'000) + "\"\n\t\t}\n";
        }
        manifests.push_back(text + tail);
    }
    return manifests;
}

std::int64_t total_size(const std::vector<std::string>& texts) {
    std::int64_t size = 0;
    for (const std::string& text : texts) size += static_cast<std::int64_t>(text.size());
    return size;
}

void read_quoted_pairs_of_manifests(benchmark::State& state) {
    // Made before the timed loop, so building the texts is not part of the figure.
    const std::vector<std::string> manifests = make_manifests(512);
    for (auto _ : state) {
        for (const std::string& text : manifests) benchmark::DoNotOptimize(read_quoted_pairs(text));
    }
    // One iteration reads the whole set, so the bytes are iterations times the size of all
    // manifests, which the library turns into a rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * total_size(manifests));
    state.counters["manifests"] = static_cast<double>(manifests.size());
}
BENCHMARK(read_quoted_pairs_of_manifests);

// What the result alone costs: the same pairs of owned texts, built from copies made in
// advance, with no reading at all. read_quoted_pairs cannot be faster than this.
void quoted_pairs_result_only(benchmark::State& state) {
    const std::vector<std::string> manifests = make_manifests(512);
    std::vector<std::vector<QuotedPair>> expected;
    for (const std::string& text : manifests) expected.push_back(read_quoted_pairs(text));
    for (auto _ : state) {
        for (std::size_t i = 0; i < manifests.size(); ++i) {
            std::vector<QuotedPair> pairs;
            // Room for one pair per 32 bytes of text, plus one for the remainder: a manifest of
            // 3200 bytes reserves 101. The vector grows again only if a text holds more pairs than
            // that.
            pairs.reserve(manifests[i].size() / 32 + 1);
            for (const QuotedPair& pair : expected[i]) pairs.emplace_back(pair.first, pair.second);
            benchmark::DoNotOptimize(pairs);
        }
    }
    // Counts the bytes of the manifests, not of the copied pairs, so that this rate can be set
    // beside that of read_quoted_pairs_of_manifests.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * total_size(manifests));
}
BENCHMARK(quoted_pairs_result_only);

void read_steam_manifest_whole(benchmark::State& state) {
    // The same 512 texts as in the quoted-pairs benchmarks, so the rates can be compared directly.
    const std::vector<std::string> manifests = make_manifests(512);
    for (auto _ : state) {
        for (const std::string& text : manifests)
            benchmark::DoNotOptimize(read_steam_manifest(text, "D:\\SteamLibrary"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * total_size(manifests));
}
BENCHMARK(read_steam_manifest_whole);

// Names as the sources record them: ASCII only, or with letters from several scripts.
std::vector<std::string> make_names(bool mixed) {
    const char* ascii[] = {"Counter-Strike 2",
                           "Wandering Citadel: Director's Cut",
                           "ROCKET LEAGUE",
                           "Dota 2",
                           "Microsoft Visual C++ 2015-2022 Redistributable (x64)",
                           "Silent Harbor II",
                           "Golden Meadow Simulator",
                           "EasyAntiCheat Service"};
    const char* foreign[] = {"Ärger im Ödland", "Ωμέγα ΣΤΡΑΤΗΓΟΣ", "Café Crème Tycoon", "東方の夜明け",
                             "Żółta Łódź",      "ПОСЛЕДНИЙ РУБЕЖ", "Ἀρχαῖα Θάλασσα",    "İstanbul Nights"};
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        std::string name = ascii[i % 8];
        // Only odd `i` get here, so `i` is halved first: 1, 3, 5 give entries 0, 1, 2, and 17
        // starts again at 0. Using `i % 8` would reach only the four odd entries. The even places
        // keep their ASCII names, so a mixed list is half and half.
        if (mixed && i % 2 == 1) name = foreign[(i / 2) % 8];
        names.push_back(name + " " + std::to_string(i));
    }
    return names;
}

void lower_case(benchmark::State& state, bool mixed) {
    const std::vector<std::string> names = make_names(mixed);
    for (auto _ : state) {
        for (const std::string& name : names) benchmark::DoNotOptimize(to_lower_full(name));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * total_size(names));
    // Names per second, beside bytes per second: letters outside ASCII take several bytes in
    // UTF-8, so the byte rates of the two variants do not compare name for name.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK_CAPTURE(lower_case, ascii, false);
BENCHMARK_CAPTURE(lower_case, mixed, true);

// 10,000 games from every source, a few of them with rules of their own.
std::vector<InstalledGame> make_games() {
    const std::vector<std::string> names = make_names(true);
    const std::string_view sources[] = {SOURCE_STEAM, SOURCE_EPIC, SOURCE_GOG, SOURCE_INSTALLED};
    std::vector<InstalledGame> games;
    for (std::size_t i = 0; i < 10'000; ++i) {
        // 7 and 1000 share no factor, so the step visits all 1,000 names in scattered order before
        // repeating: 0, 7, 14, and at `i` = 143 name 1. Each name comes up ten times, and the "#"
        // number keeps the games distinct.
        InstalledGame game{names[(i * 7) % names.size()] + " #" + std::to_string(i), std::nullopt, sources[i % 4]};
        // Steam games sit at multiples of 4, so those that also divide by 50 are the multiples of
        // 100: 100 games share app id 730. The other Steam games get an id of their own, such as
        // 10004 for `i` = 4.
        if (game.source == SOURCE_STEAM) game.steam_app_id = static_cast<std::uint32_t>(i % 50 == 0 ? 730 : 10000 + i);
        games.push_back(std::move(game));
    }
    return games;
}

// Settings with 50 per-game looks, the shape the companion program writes.
CompanionSettings make_settings() {
    std::string text = R"({"enabled": true, "autoSwitch": true, "defaultLook": {"saturation": 110, "vibrance": 20},
        "darkBoost": {"enabled": true}, "zoom": {"enabled": false, "level": 150}, "crosshair": {"enabled": true},
        "games": [)";
    for (int i = 0; i < 50; ++i) {
        // A comma goes before each entry but the first, since JSON allows none after the last.
        if (i > 0) text += ",";
        std::string exe = i == 0 ? "cs2.exe" : "SilentHarbor" + std::to_string(i) + ".exe";
        // The raw strings end just after a quotation mark that belongs to the JSON, so the quotes
        // around `exe` and the look's name are split between neighbouring pieces.
        text += R"({"exe": ")" + exe + R"(", "name": "Look )" + std::to_string(i) +
                R"(", "look": {"saturation": 130, "gamma": 110, "brightness": -5, "vibrance": 40}})";
    }
    text += "]}";
    // Dereferenced unchecked, so the text above must remain something read_companion_settings
    // accepts.
    return *read_companion_settings(text);
}

// Discards what is written, counting the writes that would reach the system.
struct CountingSink {
    // A pointer because the sink is handed over as a temporary: the count has to live in the
    // benchmark, where it outlasts the sink and can be read after the loop.
    std::size_t* calls;
    bool operator()(std::string_view) const {
        ++*calls;
        return true;
    }
};

void game_list_of_10000(benchmark::State& state) {
    const std::vector<InstalledGame> games = make_games();
    const std::optional<CompanionSettings> settings = make_settings();
    std::size_t calls = 0;
    for (auto _ : state) {
        // `games` is const and passed by name, so each iteration starts from the same full list.
        // Both building and drawing are timed here; build_game_list_only and list_screen_only time
        // them apart.
        std::vector<GameEntry> entries = build_game_list(games, settings);
        BufferedOutput out(CountingSink{&calls});
        benchmark::DoNotOptimize(show_game_list(out, entries, ListHint::Keys));
        // Pushes out what is still buffered, so that the last write of each list is counted and
        // timed too.
        out.flush();
    }
    // `calls` adds up over all iterations, and kAvgIterations divides it by their number to give
    // the writes of one list.
    state.counters["system_writes_per_list"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(game_list_of_10000)->Unit(benchmark::kMillisecond);

void build_game_list_only(benchmark::State& state, bool with_settings) {
    const std::vector<InstalledGame> games = make_games();
    const std::optional<CompanionSettings> settings =
        with_settings ? std::optional<CompanionSettings>(make_settings()) : std::nullopt;
    for (auto _ : state) benchmark::DoNotOptimize(build_game_list(games, settings));
}
BENCHMARK_CAPTURE(build_game_list_only, settings, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(build_game_list_only, rules_only, false)->Unit(benchmark::kMillisecond);

void list_screen_only(benchmark::State& state) {
    // Built once, outside the timing, and without settings, unlike the list in game_list_of_10000.
    // The entries are therefore not the same, and the figures of the parts need not add up to the
    // whole.
    const std::vector<GameEntry> entries = build_game_list(make_games(), std::nullopt);
    std::size_t calls = 0;
    for (auto _ : state) {
        BufferedOutput out(CountingSink{&calls});
        benchmark::DoNotOptimize(show_game_list(out, entries, ListHint::Keys));
        out.flush();
    }
    state.counters["system_writes_per_list"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(list_screen_only)->Unit(benchmark::kMillisecond);

// 25,000 names shaped as store names: two to five words, a third with a number or a Roman
// numeral, a tenth with a subtitle after a colon, one in twenty in another script.
std::vector<GameEntry> make_library() {
    const char* words[] = {"Shadow",  "Legends", "Dragon",  "Empire",    "Racing", "Tactics",  "Chronicles",
                           "Kingdom", "Space",   "Station", "Dungeon",   "Hunter", "Frontier", "Warfare",
                           "Night",   "City",    "Island",  "Simulator", "Heroes", "Arena",    "Galaxy",
                           "Quest",   "Rising",  "Storm",   "Tower",     "Zombie", "Farm",     "Legacy",
                           "Ancient", "Knights", "Pixel",   "Mystery",   "Ocean",  "Steel",    "Crystal",
                           "Forest",  "Planet",  "Rebels",  "Survival",  "Temple", "Valley",   "Winter"};
    const char* numbers[] = {"2", "3", "II", "III", "IV", "V", "2077", "4", "Two", "X"};
    const char* subtitles[] = {"Definitive Edition", "Remastered", "Director's Cut", "Game of the Year"};
    // UTF-8 written as byte escapes. The last name is split in two literals because a hex escape
    // takes in every hex digit after it, and the "d" would be read as part of the byte.
    const char* foreign[] = {"\xe5\x89\x91\xe7\xbd\x91", "\xd0\xa1\xd0\xbc\xd1\x83\xd1\x82\xd0\xb0",
                             "T\xc5\x8dky\xc5\x8d",
                             "\xc3\x84rger im \xc3\x96"
                             "dland"};
    std::mt19937_64 random(7);
    // Both bounds are inclusive, hence `count - 1`; a count of 0 would wrap round. The counts
    // passed below are written by hand and must match the array lengths, such as 42 for `words`.
    auto pick = [&](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    std::vector<InstalledGame> games;
    for (std::size_t i = 0; i < 25'000; ++i) {
        std::string name;
        // Places 7, 27, 47 and so on, which makes 1,250 of the 25,000.
        if (i % 20 == 7) {
            name = foreign[pick(4)];
        } else {
            const std::size_t count = 2 + pick(4);
            for (std::size_t w = 0; w < count; ++w) name += (w > 0 ? " " : "") + std::string(words[pick(42)]);
        }
        if (pick(3) == 0) name += std::string(" ") + numbers[pick(10)];
        if (pick(10) == 0) name += std::string(": ") + subtitles[pick(4)];
        games.push_back(InstalledGame{std::move(name), std::nullopt, SOURCE_STEAM});
    }
    // Two fixed names on top of the random ones, so that "cyberpnk" and "ow2" below have a game to
    // aim at whatever the generator draws.
    games.push_back(InstalledGame{"Cyberpunk 2077", std::nullopt, SOURCE_STEAM});
    games.push_back(InstalledGame{"Overwatch\xc2\xae 2", std::nullopt, SOURCE_STEAM});
    return build_game_list(std::move(games), std::nullopt);
}

// One search of the whole library; the counters say which tier found how many games.
void search_25000(benchmark::State& state, const char* typed) {
    const std::vector<GameEntry> entries = make_library();
    // Declared outside the loop so that the counters can read the last result; every iteration
    // runs the same search.
    FoundGames found;
    for (auto _ : state) {
        found = find_games_by_name(entries, typed);
        benchmark::DoNotOptimize(found);
    }
    state.counters["names"] = static_cast<double>(entries.size());
    // 0 is reported when the search gave no tier.
    state.counters["tier"] = found.tier ? static_cast<double>(*found.tier) : 0.0;
    state.counters["found"] = static_cast<double>(found.places.size());
}
// The second argument only labels the variant in the results; the third is the text searched for.
BENCHMARK_CAPTURE(search_25000, words_cs2, "cs2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search_25000, words_two, "shadow legends")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search_25000, looser_ow2, "ow2")->Unit(benchmark::kMillisecond);
// Runs from the end of "Shadow" into the start of "Legends", with no space between them.
BENCHMARK_CAPTURE(search_25000, inside_adow, "adowleg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search_25000, slip_cyberpnk, "cyberpnk")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search_25000, slip_three_words, "dragn empier chronicels")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search_25000, nothing, "zelda breath")->Unit(benchmark::kMillisecond);

} // namespace

// Supplies `main`, which runs the benchmarks registered above, so it has to stand outside the
// unnamed namespace.
BENCHMARK_MAIN();
