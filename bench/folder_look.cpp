// Times the look at one game's install folder through the real files, as a report would do it:
//
//   folder_look.exe FOLDER [LOOKS] [SOURCE_EXECUTABLE]...
//
// Looks at FOLDER LOOKS times (25 unless given), then as many times at a folder in it that is
// not there (one failed listing), and prints one line per figure, a name and a value:
// "first_ms", "median_ms", "min_ms" and "max_ms" per look, "missing_ms" (the median) for the
// folder that is not there, "listings" per look, then "executable NAME" and "anti-cheat NAME"
// for what it found.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "platform/real_platform.hpp"
#include "scan/game_folder.hpp"
#include "text/utf.hpp"
#include "timing_program.hpp"

namespace {

// The real files, counting the listings.
class CountingFiles : public Files {
public:
    explicit CountingFiles(const Files& inner) : inner_(inner) {}
    std::optional<std::vector<FolderEntry>> list_folder(const std::string& path,
                                                        std::size_t most = SIZE_MAX) const override {
        ++listings;
        return inner_.list_folder(path, most);
    }
    FileContent read_file(const std::string& path, std::size_t limit) const override {
        return inner_.read_file(path, limit);
    }
    PathKind kind(const std::string& path) const override { return inner_.kind(path); }
    OpenedFolder open_folder(const std::string& path, ListEntries list, std::size_t most = SIZE_MAX) const override {
        if (list == ListEntries::Yes) ++listings;
        return inner_.open_folder(path, list, most);
    }
    std::string fixed_drives() const override { return inner_.fixed_drives(); }
    std::string network_drives() const override { return inner_.network_drives(); }

    mutable std::size_t listings = 0;

private:
    const Files& inner_;
};

// How long one look at `folder` takes, in milliseconds; the result in `look`.
double time_look(const Files& files, const std::string& folder, const std::vector<std::string>& sources,
                 GameFolderLook& look) {
    const auto start = std::chrono::steady_clock::now();
    look = look_at_game_folder(files, folder, sources);
    return milliseconds_of(std::chrono::steady_clock::now() - start);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::string> arguments = arguments_of(argc, argv);
    RealPlatform machine;
    Output& out = machine.platform().output;
    if (arguments.empty()) {
        (void)out.write("usage: folder_look.exe FOLDER [LOOKS] [SOURCE_EXECUTABLE]...\n");
        out.flush();
        return 2;
    }
    const std::string folder = arguments[0];
    const int looks = arguments.size() > 1 ? std::max(1, std::stoi(arguments[1])) : 25;
    const std::vector<std::string> sources = arguments.size() > 2
                                                 ? std::vector<std::string>(arguments.begin() + 2, arguments.end())
                                                 : std::vector<std::string>();

    CountingFiles files(machine.platform().files);
    GameFolderLook look;
    std::vector<double> times;
    for (int i = 0; i < looks; ++i) times.push_back(time_look(files, folder, sources, look));
    const std::size_t listings = files.listings / static_cast<std::size_t>(looks);
    const double first = times.front();
    std::sort(times.begin(), times.end());
    GameFolderLook nothing;
    std::vector<double> missing_times;
    for (int i = 0; i < looks; ++i) missing_times.push_back(time_look(files, folder + "\\not there", sources, nothing));
    const double missing = median(missing_times);

    std::string text = "first_ms " + figure(first) + "\nmedian_ms " + figure(median(times)) + "\nmin_ms " +
                       figure(times.front()) + "\nmax_ms " + figure(times.back()) + "\nmissing_ms " + figure(missing) +
                       "\nlistings " + std::to_string(listings) + "\n";
    for (const std::string& name : look.executables) text += "executable " + name + "\n";
    for (const std::string_view name : look.anti_cheats) text += "anti-cheat " + std::string(name) + "\n";
    const bool written = out.write(text);
    out.flush();
    return written ? 0 : 1;
}
