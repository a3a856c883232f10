// Folders to visit, each once.
#pragma once

#include <set>
#include <string>
#include <vector>

// Folders in the order first added, each kept once: two paths are the same folder when they
// are equal once ASCII upper-case letters are lowered. Nothing else is forgiven: a trailing
// '\', a '/' for a '\' or another way of writing one folder makes another folder.
class FolderList {
public:
    // Adds `folder` unchanged unless the same folder is already here; whether it was added.
    bool add(std::string folder);
    // The folders added, in order.
    const std::vector<std::string>& folders() const { return folders_; }

private:
    std::vector<std::string> folders_;
    std::set<std::string> keys_; // the folders, ASCII lower-cased
};
