// The in-memory file tree.
#include "support/fakes.hpp"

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

std::optional<std::vector<FolderEntry>> FakeFiles::list_folder(const std::string& path) const {
    auto found = nodes_.find(key(path));
    if (found == nodes_.end() || !found->second.folder || found->second.unreadable) return std::nullopt;
    std::vector<FolderEntry> entries;
    std::string base = path;
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    for (const std::string& child : found->second.children) entries.push_back({child, base + child});
    return entries;
}

std::optional<std::string> FakeFiles::read_file(const std::string& path) const {
    reads.push_back(path);
    auto found = nodes_.find(key(path));
    if (found == nodes_.end() || found->second.folder || found->second.unreadable) return std::nullopt;
    return found->second.content;
}

bool FakeFiles::path_exists(const std::string& path) const {
    existence_checks.push_back(path);
    return nodes_.count(key(path)) != 0;
}
