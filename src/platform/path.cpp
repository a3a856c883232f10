// Joining two parts of a Windows path.
#include "platform/path.hpp"

namespace {

// Whether `part` is a drive letter and its colon alone, such as "C:".
bool is_bare_drive(std::string_view part) {
    if (part.size() != 2 || part[1] != ':') return false;
    const char letter = part[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

} // namespace

std::string join_path(std::string_view first, std::string_view second, BareDrive bare_drive) {
    const bool separator = !first.empty() && first.back() != '\\' && first.back() != '/' &&
                           !(bare_drive == BareDrive::CurrentFolder && is_bare_drive(first));
    std::string joined;
    joined.reserve(first.size() + (separator ? 1 : 0) + second.size());
    joined += first;
    if (separator) joined += '\\';
    joined += second;
    return joined;
}
