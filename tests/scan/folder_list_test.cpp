// Tests of the list of folders to visit once.
#include "scan/folder_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FolderList, KeepsEachFolderOnceForgivingOnlyAsciiCase) {
    FolderList list;
    struct Step {
        std::string folder;
        bool added;
    };
    const Step steps[] = {
        {"D:\\SteamLibrary", true},
        {"d:\\steamlibrary", false},
        {"D:\\STEAMLIBRARY", false},
        // Other ways of writing the folder are other folders.
        {"D:\\SteamLibrary\\", true},
        {"D:/SteamLibrary", true},
        {"D:\\SteamLibrary\\.", true},
        // Only ASCII letters are folded: É and é stay apart, and so do K and the Kelvin sign.
        {"E:\\\xc3\x89t\xc3\xa9", true},
        {"E:\\\xc3\xa9t\xc3\xa9", true},
        {"E:\\K", true},
        {"E:\\\xe2\x84\xaa", true},
        {"e:\\k", false},
        {"", true},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.folder);
        EXPECT_EQ(list.add(step.folder), step.added);
        if (step.added) expected.push_back(step.folder);
    }
    // In the order first added, each as first written.
    EXPECT_EQ(list.folders(), expected);
}

} // namespace
