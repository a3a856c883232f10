// The checker's --list run on Linux against a bench machine held in memory, stage by stage,
// for profiling its own code (the machine's calls cost next to nothing here):
//
//   python3 bench/make_machine.py --scale 1 --dump machine.json
//   scan_profile machine.json                                   # time and allocations per stage
//   valgrind --tool=callgrind --toggle-collect='run_program*' scan_profile machine.json --whole
//
// Under Wine each allocation and free of the checker costs about 60 to 110 ns (the process
// heap), so the count per stage is the figure that matters most there; the bytes held show
// where the peak of memory comes from. Allocations made inside the in-memory stand-ins are
// not counted, nor are those the Windows platform layer makes for file contents and listings.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "main/run.hpp"
#include "platform/output.hpp"
#include "scan/discovery.hpp"
#include "scan/epic.hpp"
#include "scan/riot.hpp"
#include "scan/steam.hpp"
#include "scan/ubisoft_gog.hpp"
#include "scan/uninstall.hpp"
#include "scan/xbox.hpp"
#include "screens/game_list.hpp"
#include "settings/companion_settings.hpp"
#include "support/fake_registry.hpp"
#include "support/fakes.hpp"
#include "text/json.hpp"

namespace {

std::size_t allocations = 0;
bool counting = false;
// Bytes held in blocks allocated while counting, and the most of them held at once.
std::size_t live_bytes = 0;
std::size_t peak_bytes = 0;

// Every block carries a header: its size when it was counted, else zero.
constexpr std::size_t HEADER = 16;

} // namespace

void* operator new(std::size_t size) {
    char* block = static_cast<char*>(std::malloc(size + HEADER));
    if (block == nullptr) throw std::bad_alloc();
    std::size_t counted = 0;
    if (counting) {
        ++allocations;
        counted = size;
        live_bytes += size;
        if (live_bytes > peak_bytes) peak_bytes = live_bytes;
    }
    *reinterpret_cast<std::size_t*>(block) = counted;
    return block + HEADER;
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    char* block = static_cast<char*>(p) - HEADER;
    live_bytes -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// Forwards to an in-memory stand-in without counting what the stand-in itself allocates.
class Uncounted {
public:
    Uncounted() : was_(counting) { counting = false; }
    ~Uncounted() { counting = was_; }
    Uncounted(const Uncounted&) = delete;
    Uncounted& operator=(const Uncounted&) = delete;

private:
    bool was_;
};

class QuietFiles : public Files {
public:
    explicit QuietFiles(const Files& inner) : inner_(inner) {}
    std::optional<std::vector<FolderEntry>> list_folder(const std::string& path,
                                                        std::size_t most = SIZE_MAX) const override {
        Uncounted pause;
        return inner_.list_folder(path, most);
    }
    FileContent read_file(const std::string& path, std::size_t limit) const override {
        Uncounted pause;
        return inner_.read_file(path, limit);
    }
    PathKind kind(const std::string& path) const override {
        Uncounted pause;
        return inner_.kind(path);
    }
    OpenedFolder open_folder(const std::string& path, ListEntries list, std::size_t most = SIZE_MAX) const override {
        Uncounted pause;
        return inner_.open_folder(path, list, most);
    }
    std::string fixed_drives() const override {
        Uncounted pause;
        return inner_.fixed_drives();
    }
    std::string network_drives() const override {
        Uncounted pause;
        return inner_.network_drives();
    }

private:
    const Files& inner_;
};

class QuietRegistry : public RegistryApi {
public:
    explicit QuietRegistry(RegistryApi& inner) : inner_(inner) {}
    long open(RegHandle parent, const char16_t* path, std::uint32_t access, RegHandle& result) override {
        Uncounted pause;
        return inner_.open(parent, path, access, result);
    }
    long query(RegHandle key, const char16_t* name, std::uint32_t& type, std::uint8_t* data,
               std::uint32_t& size) override {
        Uncounted pause;
        return inner_.query(key, name, type, data, size);
    }
    long enum_subkey(RegHandle key, std::uint32_t index, char16_t* name, std::uint32_t& length) override {
        Uncounted pause;
        return inner_.enum_subkey(key, index, name, length);
    }
    long close(RegHandle key) override {
        Uncounted pause;
        return inner_.close(key);
    }

private:
    RegistryApi& inner_;
};

FakeRegistry::Tree tree_of(const std::string& name) {
    if (name == "user") return FakeRegistry::Tree::CurrentUser;
    if (name == "machine32") return FakeRegistry::Tree::Machine32;
    return FakeRegistry::Tree::Machine64;
}

// Runs `stage`, then prints its time and the allocations it made.
// The peak is that of all the checker's live blocks, those of earlier stages included.
template <typename Stage>
void measure(const char* name, Stage stage) {
    std::size_t before = allocations;
    peak_bytes = live_bytes;
    auto start = std::chrono::steady_clock::now();
    counting = true;
    stage();
    counting = false;
    auto end = std::chrono::steady_clock::now();
    std::printf("%-24s %9.2f ms %10zu allocations, peak %6.1f MiB held, %6.1f MiB after\n", name,
                std::chrono::duration<double, std::milli>(end - start).count(), allocations - before,
                static_cast<double>(peak_bytes) / (1 << 20), static_cast<double>(live_bytes) / (1 << 20));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scan_profile MACHINE.json [--whole]\n");
        return 2;
    }
    const bool whole = argc > 2 && std::string(argv[2]) == "--whole";
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::optional<JsonValue> dump = parse_json_document(text.str());
    if (!dump) {
        std::fprintf(stderr, "scan_profile: %s is no machine dump\n", argv[1]);
        return 2;
    }

    FakeFiles files;
    for (const JsonValue& folder : member(*dump, "folders")) files.add_folder(folder.get<std::string>());
    for (const auto& [path, content] : member(*dump, "files").items()) files.add_file(path, content.get<std::string>());
    FakeRegistry registry;
    for (const JsonValue& key : member(*dump, "keys")) {
        FakeRegistry::Tree tree = tree_of(key[0].get<std::string>());
        const std::string path = key[1].get<std::string>();
        registry.add_key(tree, path);
        for (const JsonValue& value : key[2]) {
            const std::string name = value[0].get<std::string>();
            if (value[1] == "dword") {
                registry.set_dword(tree, path, name, value[2].get<std::uint32_t>());
            } else {
                registry.set_string(tree, path, name, value[2].get<std::string>());
            }
        }
    }
    FakeEnvironment environment;
    for (const auto& [name, value] : member(*dump, "environment").items()) {
        environment.values[name] = value.get<std::string>();
    }
    dump.reset();
    QuietFiles quiet_files(files);
    QuietRegistry quiet_registry(registry);
    ScriptInput input;
    std::size_t system_writes = 0;
    BufferedOutput output([&](std::string_view) {
        ++system_writes;
        return true;
    });
    FailingOutput nothing_written;
    FakeConsole console(nothing_written);
    Platform machine{quiet_files, quiet_registry, environment, input, output, console};

    if (whole) {
        StringOutput errors;
        run_program(machine, errors, {"duskmere-game-checker", "--list"});
        return 0;
    }

    std::optional<CompanionSettings> settings;
    measure("companion settings", [&] { settings = load_companion_settings(machine); });
    using Source = void (*)(const Platform&, std::vector<InstalledGame>&);
    const std::pair<const char*, Source> sources[] = {
        {"  Steam", add_steam_games}, {"  Epic Games", add_epic_games},
        {"  Riot", add_riot_games},   {"  Ubisoft Connect", add_ubisoft_games},
        {"  GOG", add_gog_games},     {"  Uninstall", add_uninstall_games},
        {"  Xbox", add_xbox_games},
    };
    for (const auto& [name, source] : sources) {
        std::vector<InstalledGame> found;
        measure(name, [&] { source(machine, found); });
    }
    const int opens_before = registry.opens, queries_before = registry.queries;
    std::vector<InstalledGame> games;
    measure("find_installed_games", [&] { games = find_installed_games(machine); });
    const std::size_t game_count = games.size();
    std::vector<GameEntry> entries;
    measure("build_game_list", [&] { entries = build_game_list(std::move(games), settings); });
    measure("show_game_list", [&] {
        (void)show_game_list(output, entries, ListHint::Keys);
        output.flush();
    });

    std::printf("%zu games; the list in %zu system writes\n", game_count, system_writes);
    std::printf("one scan: %d registry opens, %d queries\n", registry.opens - opens_before,
                registry.queries - queries_before);
    return 0;
}
