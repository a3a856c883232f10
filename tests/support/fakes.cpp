// The in-memory file tree.
#include "support/fakes.hpp"

#include <algorithm>

// Brings the spellings of one path to a single map key: "C:/Games//Foo\" becomes "c:\games\foo",
// and "C:\" becomes "c:". Only ASCII letters are folded.
std::string FakeFiles::key(const std::string& path) {
    std::string result;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!result.empty() && result.back() == '\\') continue;
            result += '\\';
        } else if (c >= 'A' && c <= 'Z') {
            result += static_cast<char>(c - 'A' + 'a');
        } else {
            result += c;
        }
    }
    while (result.size() > 1 && result.back() == '\\') result.pop_back();
    return result;
}

// Creates missing parents first by recursion. "C:\Games\Foo" enters "Foo" in "C:\Games" and
// "Games" in "C:", where it ends because no separator is left.
FakeFiles::Node& FakeFiles::ensure_folder(const std::string& path) {
    std::string k = key(path);
    auto found = nodes_.find(k);
    if (found != nodes_.end()) return found->second;
    // The caller's spelling is kept for the parent's listing; only the lookup uses the folded key.
    std::string display = path;
    while (display.size() > 1 && (display.back() == '\\' || display.back() == '/')) display.pop_back();
    auto cut = display.find_last_of("\\/");
    if (cut != std::string::npos && cut > 0) {
        Node& parent = ensure_folder(display.substr(0, cut));
        // Reached only for a folder not yet in the map, so a parent does not list it twice. The
        // reference stays valid because inserting into a std::map does not move its nodes.
        parent.children.push_back(display.substr(cut + 1));
    }
    Node& node = nodes_[k];
    node.folder = true;
    return node;
}

void FakeFiles::add_file(const std::string& path, std::string content) {
    std::string k = key(path);
    auto found = nodes_.find(k);
    // A replaced file is already in its parent's list and must not be entered again. Replacing
    // changes the content but keeps marks such as unreadable or recall.
    if (found == nodes_.end()) {
        auto cut = path.find_last_of("\\/");
        if (cut != std::string::npos) {
            Node& parent = ensure_folder(path.substr(0, cut));
            parent.children.push_back(path.substr(cut + 1));
        }
    }
    Node& node = nodes_[k];
    node.folder = false;
    node.content = std::move(content);
}

void FakeFiles::add_folder(const std::string& path) { ensure_folder(path); }

// Add the path before marking it. On an unknown path the lookup creates a bare node that no folder
// lists, and a later `add_file` would take it as already entered.
void FakeFiles::make_unreadable(const std::string& path) { nodes_[key(path)].unreadable = true; }

void FakeFiles::make_reparse_point(const std::string& path) { nodes_[key(path)].reparse = Reparse::Link; }

void FakeFiles::make_junction(const std::string& path) { nodes_[key(path)].reparse = Reparse::Junction; }

void FakeFiles::make_mounted_volume(const std::string& path) { nodes_[key(path)].reparse = Reparse::MountedVolume; }

void FakeFiles::make_junction_after_listing(const std::string& path) {
    // `list_folder` does not test for this kind and so shows a plain folder, while `open_folder`
    // reports a reparse point.
    nodes_[key(path)].reparse = Reparse::JunctionAfterListing;
}

void FakeFiles::make_recall(const std::string& path) { nodes_[key(path)].recall = true; }

// Adding a letter again replaces its kind. The map is sorted by letter, which gives the drive
// strings their order.
void FakeFiles::add_drive(char letter, FakeDrive kind) { drives_[letter] = kind; }

std::optional<std::vector<FolderEntry>> FakeFiles::list_folder(const std::string& path, std::size_t most) const {
    // Recorded before the lookup, so failed listings count too.
    listings.push_back(path);
    auto found = nodes_.find(key(path));
    if (found == nodes_.end() || !found->second.folder || found->second.unreadable) return std::nullopt;
    std::vector<FolderEntry> entries;
    std::string base = path;
    // Entry paths continue the caller's spelling, and a separator is added only where it lacks
    // one: "C:\" gives "C:\Games", not "C:\\Games".
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    for (const std::string& child : found->second.children) {
        // At most `most` entries are returned, with no sign that more exist; 0 gives an empty
        // list, not a failure.
        if (entries.size() == most) break;
        // `at` relies on each listed child having a node, which holds because names are entered
        // only together with their nodes.
        const Node& node = nodes_.at(key(base + child));
        const bool mount_point = node.reparse == Reparse::Junction || node.reparse == Reparse::MountedVolume;
        entries.push_back({child, base + child, node.folder ? PathKind::Folder : PathKind::File,
                           mount_point || node.reparse == Reparse::Link, mount_point, node.recall});
    }
    return entries;
}

FileContent FakeFiles::read_file(const std::string& path, std::size_t limit) const {
    reads.push_back(path);
    auto found = nodes_.find(key(path));
    if (found == nodes_.end()) return {ReadStatus::Missing, {}};
    // The order of the tests decides the answer: an unreadable folder is reported as a folder.
    if (found->second.folder) return {ReadStatus::Folder, {}};
    if (found->second.unreadable) return {ReadStatus::Unreadable, {}};
    // The limit is inclusive: ten bytes are read with a limit of 10 and are too large with 9.
    if (found->second.content.size() > limit) return {ReadStatus::TooLarge, {}};
    return {ReadStatus::Read, found->second.content};
}

PathKind FakeFiles::kind(const std::string& path) const {
    kind_checks.push_back(path);
    auto found = nodes_.find(key(path));
    if (found == nodes_.end()) return PathKind::Nothing;
    return found->second.folder ? PathKind::Folder : PathKind::File;
}

OpenedFolder FakeFiles::open_folder(const std::string& path, ListEntries list, std::size_t most) const {
    opens.push_back(path);
    const std::string k = key(path);
    auto found = nodes_.find(k);
    if (found == nodes_.end()) {
        // The key of "C:\" is "c:", so this matches a bare drive on which nothing was added.
        if (k.size() == 2 && k[1] == ':') {
            OpenedFolder root{PathAttributes{PathKind::Folder, false, false}, std::nullopt};
            if (list == ListEntries::Yes) {
                // `list_folder` is not called on this path, so the listing is recorded here.
                listings.push_back(path);
                root.entries = std::vector<FolderEntry>{};
            }
            return root;
        }
        return {};
    }
    const Node& node = found->second;
    // Asked about only, an unreadable folder still gives its attributes; opened to be listed,
    // it cannot be opened at all.
    if (node.unreadable && list == ListEntries::Yes) return {};
    // A mounted volume opens as the root of its drive, so unlike the links it is not reported as a
    // reparse point.
    const bool reparse = node.reparse != Reparse::None && node.reparse != Reparse::MountedVolume;
    OpenedFolder opened{PathAttributes{node.folder ? PathKind::Folder : PathKind::File, reparse, node.recall},
                        std::nullopt};
    // Links and recalled folders give their attributes but no entries even when a listing is asked
    // for. `list_folder` does the recording, so `listings` shows only folders really listed.
    if (list == ListEntries::Yes && node.folder && !reparse && !node.recall) {
        opened.entries = list_folder(path, most);
    }
    return opened;
}

std::string FakeFiles::fixed_drives() const {
    std::string letters;
    for (const auto& [letter, kind] : drives_) {
        if (kind == FakeDrive::Fixed) letters += letter;
    }
    return letters;
}

std::string FakeFiles::network_drives() const {
    std::string letters;
    for (const auto& [letter, kind] : drives_) {
        if (kind == FakeDrive::Network) letters += letter;
    }
    return letters;
}

std::string FakeFiles::touched_drives() const {
    std::string letters;
    for (const std::vector<std::string>* paths : {&reads, &kind_checks, &listings, &opens}) {
        for (const std::string& path : *paths) {
            // Paths without a drive letter, such as "\\server\share", touch no drive.
            if (path.size() < 2 || path[1] != ':') continue;
            // Brought to upper case so that "c:\a" and "C:\b" count as the one drive C.
            char letter = path[0] >= 'a' && path[0] <= 'z' ? static_cast<char>(path[0] - 'a' + 'A') : path[0];
            if (letters.find(letter) == std::string::npos) letters += letter;
        }
    }
    std::sort(letters.begin(), letters.end());
    return letters;
}
