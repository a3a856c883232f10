// Folders to visit, each once.
#include "scan/folder_list.hpp"

#include <utility>

#include "text/lower_case.hpp"

bool FolderList::add(std::string folder) {
    if (!keys_.insert(ascii_lower(folder)).second) return false;
    folders_.push_back(std::move(folder));
    return true;
}
