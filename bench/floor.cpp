// The floor of the checker's scan: only the system calls that reading the bench machine
// cannot do without for the list, with no parsing, no matching and no output. What only a
// report uses (where a GOG game or an Uninstall program is) is not read. What the checker works out
// from what it reads, the floor is told on its command line instead:
//
//   floor.exe [--library FOLDER]... [--plan FILE]
//
// --library gives the Steam library folders other than the Steam folder, in the order
// libraryfolders.vdf lists them; --plan a file of lines "ROOT LEVEL NAME" that says, per Uninstall
// subkey, which values the checker's rules need (0: not opened, 1: "DisplayName", 2: and
// "Publisher", 3: and "SystemComponent"; ROOT 0, 1, 2 in the order the roots are read). A
// subkey the plan does not name has all three read. Reading the plan is one more file read.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Large enough for every value read on the bench machine, so that each costs one query.
constexpr DWORD VALUE_BUFFER_BYTES = 2048;
constexpr DWORD NAME_BUFFER_UNITS = 2048;

std::wstring environment_variable(const wchar_t* name, const wchar_t* fallback) {
    wchar_t value[32768];
    DWORD length = GetEnvironmentVariableW(name, value, 32768);
    if (length == 0 || length >= 32768) return fallback;
    return std::wstring(value, length);
}

// Reads the file at `path` to its end (a read that returns no bytes), keeping nothing.
void read_whole(const std::wstring& path, std::string* keep = nullptr) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    static char buffer[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
        if (keep != nullptr) keep->append(buffer, got);
    }
    CloseHandle(file);
}

// Calls `each(name)` for every entry of `folder` but "." and "..".
template <typename Each>
void list_folder(const std::wstring& folder, Each each) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (std::wcscmp(data.cFileName, L".") == 0 || std::wcscmp(data.cFileName, L"..") == 0) continue;
        each(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

wchar_t ascii_lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

bool has_affixes(const wchar_t* name, const wchar_t* prefix, const wchar_t* suffix) {
    std::size_t length = std::wcslen(name), before = std::wcslen(prefix), after = std::wcslen(suffix);
    if (length < before + after) return false;
    for (std::size_t i = 0; i < before; ++i) {
        if (ascii_lower(name[i]) != prefix[i]) return false;
    }
    for (std::size_t i = 0; i < after; ++i) {
        if (ascii_lower(name[length - after + i]) != suffix[i]) return false;
    }
    return true;
}

// One query of value `name` into a buffer that holds it; false when it cannot be read.
bool query(HKEY key, const wchar_t* name, BYTE* data) {
    DWORD type = 0;
    DWORD size = VALUE_BUFFER_BYTES - sizeof(wchar_t);
    if (RegQueryValueExW(key, name, nullptr, &type, data, &size) != ERROR_SUCCESS) return false;
    data[size] = 0;
    data[size + 1] = 0;
    return true;
}

// Calls `each(subkey)` for every subkey of `parent`\`path` opened in `view`.
template <typename Each>
void for_each_subkey(HKEY root, const wchar_t* path, REGSAM view, Each each) {
    HKEY parent = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ | view, &parent) != ERROR_SUCCESS) return;
    wchar_t name[NAME_BUFFER_UNITS];
    for (DWORD index = 0;; ++index) {
        DWORD length = NAME_BUFFER_UNITS;
        LSTATUS status = RegEnumKeyExW(parent, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status == ERROR_SUCCESS) each(parent, std::wstring(name, length));
    }
    RegCloseKey(parent);
}

using Plan = std::unordered_map<std::wstring, int>;

void scan_uninstall(const Plan (&plans)[3]) {
    struct Place {
        HKEY root;
        REGSAM view;
    };
    const Place places[3] = {
        {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY}, {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}, {HKEY_CURRENT_USER, 0}};
    static BYTE data[VALUE_BUFFER_BYTES];
    for (int i = 0; i < 3; ++i) {
        const Place& place = places[i];
        for_each_subkey(place.root, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", place.view,
                        [&](HKEY uninstall, const std::wstring& name) {
                            auto planned = plans[i].find(name);
                            int level = planned == plans[i].end() ? 3 : planned->second;
                            if (level == 0) return;
                            HKEY program = nullptr;
                            if (RegOpenKeyExW(uninstall, name.c_str(), 0, KEY_READ | place.view, &program) !=
                                ERROR_SUCCESS) {
                                return;
                            }
                            if (query(program, L"DisplayName", data) && level >= 2) {
                                query(program, L"Publisher", data);
                                if (level >= 3) query(program, L"SystemComponent", data);
                            }
                            RegCloseKey(program);
                        });
    }
}

void load_plan(const std::wstring& path, Plan (&plans)[3]) {
    std::string text;
    read_whole(path, &text);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end - start >= 4) {
            int root = text[start] - '0';
            int level = text[start + 2] - '0';
            // The bench machine's subkey names are ASCII.
            std::wstring name(text.begin() + static_cast<std::ptrdiff_t>(start + 4),
                              text.begin() + static_cast<std::ptrdiff_t>(end));
            if (root >= 0 && root < 3) plans[root][name] = level;
        }
        start = end + 1;
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> libraries;
    Plan plans[3];
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::wcscmp(argv[i], L"--library") == 0) libraries.emplace_back(argv[i + 1]);
        if (std::wcscmp(argv[i], L"--plan") == 0) load_plan(argv[i + 1], plans);
    }
    static BYTE data[VALUE_BUFFER_BYTES];

    // The companion settings.
    read_whole(environment_variable(L"APPDATA", L"") + L"\\Duskmere Saturation\\config.json");

    // Steam: its key and folder value, the library list, every app manifest.
    HKEY steam = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", 0, KEY_READ, &steam) == ERROR_SUCCESS) {
        if (query(steam, L"SteamPath", data)) {
            // The Steam folder is spelled as the value has it (Steam writes it lower-case),
            // which under Wine costs a case-blind search of each folder on the way.
            std::wstring steam_folder(reinterpret_cast<const wchar_t*>(data));
            for (wchar_t& c : steam_folder) {
                if (c == L'/') c = L'\\';
            }
            read_whole(steam_folder + L"\\steamapps\\libraryfolders.vdf");
            libraries.insert(libraries.begin(), steam_folder);
            for (const std::wstring& library : libraries) {
                std::wstring folder = library + L"\\steamapps";
                list_folder(folder, [&](const wchar_t* name) {
                    if (has_affixes(name, L"appmanifest_", L".acf")) read_whole(folder + L"\\" + name);
                });
            }
        }
        RegCloseKey(steam);
    }

    // Epic Games: every manifest; Riot: the settings file of every metadata entry.
    std::wstring program_data = environment_variable(L"ProgramData", L"C:\\ProgramData");
    std::wstring epic = program_data + L"\\Epic\\EpicGamesLauncher\\Data\\Manifests";
    list_folder(epic, [&](const wchar_t* name) {
        if (has_affixes(name, L"", L".item")) read_whole(epic + L"\\" + name);
    });
    std::wstring riot = program_data + L"\\Riot Games\\Metadata";
    list_folder(riot, [&](const wchar_t* name) {
        GetFileAttributesW((riot + L"\\" + name + L"\\" + name + L".product_settings.yaml").c_str());
    });

    // Ubisoft Connect: each install folder's value, and whether the folder is there; GOG: each name.
    for_each_subkey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Ubisoft\\Launcher\\Installs", KEY_WOW64_32KEY,
                    [&](HKEY installs, const std::wstring& name) {
                        HKEY game = nullptr;
                        if (RegOpenKeyExW(installs, name.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &game) !=
                            ERROR_SUCCESS) {
                            return;
                        }
                        bool read = query(game, L"InstallDir", data);
                        RegCloseKey(game);
                        if (read) GetFileAttributesW(reinterpret_cast<const wchar_t*>(data));
                    });
    for_each_subkey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\GOG.com\\Games", KEY_WOW64_32KEY,
                    [&](HKEY games, const std::wstring& name) {
                        HKEY game = nullptr;
                        if (RegOpenKeyExW(games, name.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &game) != ERROR_SUCCESS) {
                            return;
                        }
                        query(game, L"gameName", data);
                        RegCloseKey(game);
                    });

    scan_uninstall(plans);

    // Xbox: each fixed drive's list of library folders and its older library folder (the
    // bench machines have neither).
    DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        if ((drives & (1u << (letter - L'A'))) == 0) continue;
        const std::wstring root = std::wstring(1, letter) + L":\\";
        if (GetDriveTypeW(root.c_str()) != DRIVE_FIXED) continue;
        read_whole(root + L".GamingRoot");
        list_folder(root + L"Program Files\\ModifiableWindowsApps", [](const wchar_t*) {});
    }
    return 0;
}
