// The Xbox app source: the library folders that each fixed drive's .GamingRoot names, the
// older ModifiableWindowsApps folder, and the game manifests in them.
#include "scan/xbox.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/path.hpp"
#include "scan/folder_list.hpp"
#include "scan/install_folder.hpp"
#include "text/lower_case.hpp"
#include "text/utf.hpp"
#include "text/xml.hpp"

namespace {

constexpr std::string_view GAMING_ROOT_MAGIC = "RGBX";
constexpr std::size_t GAMING_ROOT_HEADER = 8;
constexpr std::string_view RESOURCE_PREFIX = "ms-resource:";

constexpr std::string_view GAMING_ROOT_FILE = ".GamingRoot";
constexpr std::string_view OLDER_LIBRARY = "Program Files\\ModifiableWindowsApps";
constexpr std::string_view CONTENT_FOLDER = "Content";
constexpr std::string_view CONFIG_FILE = "MicrosoftGame.config";
constexpr std::string_view MANIFEST_FILE = "appxmanifest.xml";

constexpr std::array<std::string_view, 2> CONFIG_NAME_ELEMENT{"Game", "ShellVisuals"};
constexpr std::array<std::string_view, 3> MANIFEST_NAME_ELEMENT{"Package", "Properties", "DisplayName"};
constexpr std::array<std::string_view, 4> MANIFEST_VISUALS_ELEMENT{"Package", "Applications", "Application",
                                                                   "VisualElements"};
constexpr std::array<std::string_view, 3> CONFIG_EXECUTABLE_ELEMENT{"Game", "ExecutableList", "Executable"};
constexpr std::array<std::string_view, 3> MANIFEST_APPLICATION_ELEMENT{"Package", "Applications", "Application"};

// The little-endian UTF-16 unit at `offset`, which has a byte after it.
char16_t unit_at(std::string_view bytes, std::size_t offset) {
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[offset]) |
                                 static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// The trimmed `candidate` when it can stand as a game's name: not empty, and not a reference
// to a localised string, which this program does not resolve.
std::optional<std::string> usable(std::optional<std::string_view> candidate) {
    if (!candidate) return std::nullopt;
    const std::string_view name = trim_white_space(*candidate);
    if (name.empty()) return std::nullopt;
    if (equals_ascii_ci(name.substr(0, RESOURCE_PREFIX.size()), RESOURCE_PREFIX)) return std::nullopt;
    return std::string(name);
}

// The attribute `attribute` of the first element at `path`; none when no element is there or
// the first one lacks it (no later element of that path is looked at).
std::optional<std::string_view> attribute_at(const XmlDocument& document, std::span<const std::string_view> path,
                                             std::string_view attribute) {
    const XmlElement* element = find_xml_element(document, path);
    if (element == nullptr) return std::nullopt;
    return xml_attribute(*element, attribute);
}

// `bytes` read as an XML document, when there are bytes.
std::optional<XmlDocument> document_of(const std::optional<std::string>& bytes) {
    if (!bytes) return std::nullopt;
    return parse_xml_document(*bytes);
}

std::optional<std::string> config_name(const std::optional<XmlDocument>& document) {
    if (!document) return std::nullopt;
    return usable(attribute_at(*document, CONFIG_NAME_ELEMENT, "DefaultDisplayName"));
}

std::optional<std::string> manifest_name(const std::optional<XmlDocument>& document) {
    if (!document) return std::nullopt;
    if (const XmlElement* element = find_xml_element(*document, MANIFEST_NAME_ELEMENT)) {
        if (std::optional<std::string> name = usable(element->text)) return name;
    }
    return usable(attribute_at(*document, MANIFEST_VISUALS_ELEMENT, "DisplayName"));
}

// A real config or manifest lists a handful of executables; a file of thousands is read no
// further than this many, so that telling them apart stays cheap.
constexpr std::size_t MAX_EXECUTABLE_ELEMENTS = 2 * MAX_SOURCE_EXECUTABLES;

// Adds to `executables` the file name of the attribute `attribute` of each of the first
// elements at `path`.
void add_executables(const std::optional<XmlDocument>& document, std::span<const std::string_view> path,
                     std::string_view attribute, std::vector<std::string>& executables) {
    if (!document) return;
    const std::vector<const XmlElement*> elements = find_xml_elements(*document, path);
    for (std::size_t i = 0; i < elements.size() && i < MAX_EXECUTABLE_ELEMENTS; ++i) {
        if (std::optional<std::string_view> executable = xml_attribute(*elements[i], attribute)) {
            add_executable(executables, file_name_of(*executable));
        }
    }
}

// A file that is there, read or not: a folder in its place, or nothing, is no file.
bool file_is_there(const FileContent& content) {
    return content.status != ReadStatus::Missing && content.status != ReadStatus::Folder;
}

std::optional<std::string> bytes_of(FileContent& content) {
    if (!content.read()) return std::nullopt;
    return std::move(content.bytes);
}

// The name that the config `config` gives, if any, with its executables added to
// `executables`. Its bytes and its document are released on return, before the manifest is
// read: a document costs many times its file's size.
std::optional<std::string> read_config(FileContent& config, std::vector<std::string>& executables) {
    const std::optional<XmlDocument> document = document_of(bytes_of(config));
    add_executables(document, CONFIG_EXECUTABLE_ELEMENT, "Name", executables);
    return config_name(document);
}

// The same for the manifest `manifest`.
std::optional<std::string> read_manifest(FileContent& manifest, std::vector<std::string>& executables) {
    const std::optional<XmlDocument> document = document_of(bytes_of(manifest));
    add_executables(document, MANIFEST_APPLICATION_ELEMENT, "Executable", executables);
    return manifest_name(document);
}

// The games of one library folder: each folder entry whose content folder holds a config or
// a manifest file.
void add_library_games(const Files& files, const std::string& library, std::vector<InstalledGame>& found) {
    const std::optional<std::vector<FolderEntry>> entries = files.list_folder(library);
    if (!entries) return;
    for (const FolderEntry& entry : *entries) {
        // A file entry needs no check of its own: nothing can be read from under it.
        std::string content = join_path(entry.path, std::string(CONTENT_FOLDER));
        if (files.kind(content) != PathKind::Folder) content = entry.path;
        FileContent config = files.read_file(join_path(content, std::string(CONFIG_FILE)), XBOX_CONFIG_LIMIT);
        std::vector<std::string> executables;
        // The config's name, when it has one, makes the manifest unneeded.
        std::optional<std::string> name = read_config(config, executables);
        if (!name) {
            FileContent manifest = files.read_file(join_path(content, std::string(MANIFEST_FILE)), XBOX_MANIFEST_LIMIT);
            // Neither file is there: no game. When one is there but cannot be read, the folder
            // still holds a game, known then by the folder's name.
            if (!file_is_there(config) && !file_is_there(manifest)) continue;
            name = read_manifest(manifest, executables);
            if (!name) name = usable(entry.name);
        }
        if (!name) continue;
        InstalledGame game{std::move(*name), std::nullopt, SOURCE_XBOX};
        game.place = GamePlace::recorded(install_folder_of(content), executables);
        found.push_back(std::move(game));
    }
}

} // namespace

std::vector<std::string> read_gaming_root(std::string_view bytes) {
    std::vector<std::string> names;
    if (bytes.size() < GAMING_ROOT_HEADER || !bytes.starts_with(GAMING_ROOT_MAGIC)) return names;
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        count |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 + i])) << (8 * i);
    }
    // The count is trusted only as far as the file goes: nothing is set aside for it, and
    // every name taken uses up at least its NUL unit.
    std::size_t offset = GAMING_ROOT_HEADER;
    std::u16string units;
    for (std::uint32_t taken = 0; taken < count; ++taken) {
        units.clear();
        bool ended = false;
        for (; bytes.size() - offset >= 2; offset += 2) {
            const char16_t unit = unit_at(bytes, offset);
            if (unit == u'\0') {
                offset += 2;
                ended = true;
                break;
            }
            units.push_back(unit);
        }
        if (!ended) break;
        std::u16string_view name = units;
        while (!name.empty() && (name.front() == u'\\' || name.front() == u'/')) name.remove_prefix(1);
        if (name.empty()) continue;
        if (std::optional<std::string> text = utf16_to_utf8_strict(name)) names.push_back(std::move(*text));
    }
    return names;
}

std::optional<std::string> xbox_game_name(const std::optional<std::string>& config,
                                          const std::optional<std::string>& manifest, std::string_view folder_name) {
    if (std::optional<std::string> name = config_name(document_of(config))) return name;
    if (std::optional<std::string> name = manifest_name(document_of(manifest))) return name;
    return usable(folder_name);
}

void add_xbox_games(const Platform& machine, std::vector<InstalledGame>& found) {
    const Files& files = machine.files;
    // The library folders scanned so far: a folder named twice, on one drive or as the older
    // layout, is scanned once.
    FolderList scanned;
    for (const char letter : files.fixed_drives()) {
        const std::string root = std::string{letter, ':', '\\'};
        std::vector<std::string> libraries;
        const FileContent gaming_root = files.read_file(root + std::string(GAMING_ROOT_FILE), XBOX_GAMING_ROOT_LIMIT);
        if (gaming_root.read()) {
            for (const std::string& name : read_gaming_root(gaming_root.bytes)) libraries.push_back(root + name);
        }
        libraries.push_back(root + std::string(OLDER_LIBRARY));
        for (const std::string& library : libraries) {
            if (scanned.add(library)) add_library_games(files, library, found);
        }
    }
}
