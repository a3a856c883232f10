// Tests of joining two parts of a path, under both readings of a bare drive.
#include "platform/path.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JoinPath, PutsOneSeparatorBetweenPartsUnlessOneIsThere) {
    struct Case {
        std::string first;
        std::string second;
        std::string at_root;           // BareDrive::Root, the default
        std::string at_current_folder; // BareDrive::CurrentFolder
    };
    const Case cases[] = {
        {"C:\\Steam", "steamapps", "C:\\Steam\\steamapps", "C:\\Steam\\steamapps"},
        {"C:\\Steam\\", "steamapps", "C:\\Steam\\steamapps", "C:\\Steam\\steamapps"},
        {"C:/Steam/", "steamapps", "C:/Steam/steamapps", "C:/Steam/steamapps"},
        {"", "steamapps", "steamapps", "steamapps"},
        {"C:\\", "x", "C:\\x", "C:\\x"},
        // A bare drive: the drive's root, or the drive's current folder.
        {"C:", "x", "C:\\x", "C:x"},
        {"d:", "x", "d:\\x", "d:x"},
        // Only a letter and its colon alone make a bare drive.
        {"1:", "x", "1:\\x", "1:\\x"},
        {"C:x", "y", "C:x\\y", "C:x\\y"},
        {":", "x", ":\\x", ":\\x"},
        // Nothing else is changed: no trimming, no separator removed from the second part.
        {" C:\\R ", "\\x", " C:\\R \\\\x", " C:\\R \\\\x"},
        {"a\\\\", "", "a\\\\", "a\\\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " + " + c.second);
        EXPECT_EQ(join_path(c.first, c.second), c.at_root);
        EXPECT_EQ(join_path(c.first, c.second, BareDrive::Root), c.at_root);
        EXPECT_EQ(join_path(c.first, c.second, BareDrive::CurrentFolder), c.at_current_folder);
    }
}

} // namespace
