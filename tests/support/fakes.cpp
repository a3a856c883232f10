// The in-memory file tree.
#include "support/fakes.hpp"

#include <algorithm>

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

FakeFiles::Node& FakeFiles::ensure_folder(const std::string& path) {
    std::string k = key(path);
    auto found = nodes_.find(k);
    if (found != nodes_.end()) return found->second;
    std::string display = path;
    while (display.size() > 1 && (display.back() == '\\' || display.back() == '/')) display.pop_back();
    auto cut = display.find_last_of("\\/");
    if (cut != std::string::npos && cut > 0) {
        Node& parent = ensure_folder(display.substr(0, cut));
        parent.children.push_back(display.substr(cut + 1));
    }
    Node& node = nodes_[k];
    node.folder = true;
    return node;
}

void FakeFiles::add_file(const std::string& path, std::string content) {
    std::string k = key(path);
    auto found = nodes_.find(k);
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

void FakeFiles::make_unreadable(const std::string& path) { nodes_[key(path)].unreadable = true; }

void FakeFiles::make_reparse_point(const std::string& path) { nodes_[key(path)].reparse_point = true; }

void FakeFiles::make_recall(const std::string& path) { nodes_[key(path)].recall = true; }

void FakeFiles::add_drive(char letter, FakeDrive kind) { drives_[letter] = kind; }

std::optional<std::vector<FolderEntry>> FakeFiles::list_folder(const std::string& path, std::size_t most) const {
    listings.push_back(path);
    auto found = nodes_.find(key(path));
    if (found == nodes_.end() || !found->second.folder || found->second.unreadable) return std::nullopt;
    std::vector<FolderEntry> entries;
    std::string base = path;
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    for (const std::string& child : found->second.children) {
        if (entries.size() == most) break;
        const Node& node = nodes_.at(key(base + child));
        entries.push_back(
            {child, base + child, node.folder ? PathKind::Folder : PathKind::File, node.reparse_point, node.recall});
    }
    return entries;
}

FileContent FakeFiles::read_file(const std::string& path, std::size_t limit) const {
    reads.push_back(path);
    auto found = nodes_.find(key(path));
    if (found == nodes_.end()) return {ReadStatus::Missing, {}};
    if (found->second.folder) return {ReadStatus::Folder, {}};
    if (found->second.unreadable) return {ReadStatus::Unreadable, {}};
    if (found->second.content.size() > limit) return {ReadStatus::TooLarge, {}};
    return {ReadStatus::Read, found->second.content};
}

PathKind FakeFiles::kind(const std::string& path) const {
    kind_checks.push_back(path);
    auto found = nodes_.find(key(path));
    if (found == nodes_.end()) return PathKind::Nothing;
    return found->second.folder ? PathKind::Folder : PathKind::File;
}

std::optional<PathAttributes> FakeFiles::attributes(const std::string& path) const {
    attribute_checks.push_back(path);
    const std::string k = key(path);
    auto found = nodes_.find(k);
    if (found == nodes_.end()) {
        if (k.size() == 2 && k[1] == ':') return PathAttributes{PathKind::Folder, false, false};
        return std::nullopt;
    }
    const Node& node = found->second;
    return PathAttributes{node.folder ? PathKind::Folder : PathKind::File, node.reparse_point, node.recall};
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
    for (const std::vector<std::string>* paths : {&reads, &kind_checks, &listings, &attribute_checks}) {
        for (const std::string& path : *paths) {
            if (path.size() < 2 || path[1] != ':') continue;
            char letter = path[0] >= 'a' && path[0] <= 'z' ? static_cast<char>(path[0] - 'a' + 'A') : path[0];
            if (letters.find(letter) == std::string::npos) letters += letter;
        }
    }
    std::sort(letters.begin(), letters.end());
    return letters;
}
