// Tests of the Windows file-system side on a folder each test makes under the temporary folder.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/real_platform.hpp"

namespace {

using namespace std::string_literals;

// `text` as UTF-8, by the system's own conversion.
std::string utf8_of(const std::wstring& text) {
    // WideCharToMultiByte fails when it is given a length of 0, so empty text is answered before
    // the call.
    if (text.empty()) return {};
    // The first call has no output buffer and only returns the number of bytes needed. Because the
    // length is passed explicitly, no terminator is counted, and the string made from this size
    // has no stray NUL at its end.
    int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// Goes straight to the Windows API, so the code under test has no part in making its own input.
// CREATE_NEW refuses a name that already exists, so a test that makes the same file twice gets
// false instead of silently replacing the first.
bool write_file(const std::wstring& path, const std::string& content) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Empty content needs no write: creating the file is enough. Otherwise a write of fewer bytes
    // than asked for counts as a failure too. The result is kept in a variable so that the handle
    // is closed either way.
    bool ok =
        content.empty() || (WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                            written == content.size());
    CloseHandle(file);
    return ok;
}

// Removes `path` and everything under it.
void remove_tree(const std::wstring& path) {
    // When `path` does not exist, the search gives no handle, the loop is skipped and the final
    // removal fails without a report. SetUp relies on this when there is nothing left over to
    // clear.
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            // Without this skip the recursion would enter the same folder again through "." and
            // climb into the parent through "..".
            if (name == L"." || name == L"..") continue;
            std::wstring child = path + L"\\" + name;
            // Windows removes a folder only when it is empty, so a subfolder is emptied and
            // removed by its own call before this one reaches its own removal.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                remove_tree(child);
            } else {
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find, &data));
        // The search has to be closed before the folder is removed, since an open search handle
        // keeps the folder in use.
        FindClose(find);
    }
    RemoveDirectoryW(path.c_str());
}

// std::string compares bytes as unsigned values, so names sort by their UTF-8 bytes: 'B' (0x42)
// before 'a' (0x61), and a name starting with 0xC3 after every ASCII one. Tests that pick entries
// by index depend on this order.
bool by_name(const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; }

// A fresh folder under the temporary folder, with a name outside ASCII, removed afterwards.
class Win32FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        DWORD length = GetTempPathW(MAX_PATH + 1, temp);
        ASSERT_GT(length, 0u);
        // The returned length leaves out the terminator, so exactly the path is copied. Its final
        // separator is then dropped, because the folder name below brings its own.
        std::wstring base(temp, length);
        while (!base.empty() && (base.back() == L'\\' || base.back() == L'/')) base.pop_back();
        // The process id keeps test programs running at the same time apart, and the test name
        // keeps tests within one process apart. The name is widened character by character, which
        // is right only for ASCII test names.
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = base + L"\\duskmere-files \u00E9 " + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::wstring(test, test + std::char_traits<char>::length(test));
        // A folder left by an earlier run that had the same process id would make CreateDirectoryW
        // fail.
        remove_tree(root_);
        ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr)) << GetLastError();
        root_utf8_ = utf8_of(root_);
    }

    // remove_tree reports no failures, so the check afterwards is what notices a leftover. A file
    // handle that a test or the code under test failed to close can show up here.
    void TearDown() override {
        remove_tree(root_);
        EXPECT_EQ(GetFileAttributesW(root_.c_str()), INVALID_FILE_ATTRIBUTES) << "the test folder is removed";
    }

    // Creates file `name` in the test folder; false when it cannot be made.
    bool make_file(const std::wstring& name, const std::string& content) {
        // `name` may lead into a subfolder, but that folder has to be made first: CreateFileW
        // creates no parent folders.
        return write_file(root_ + L"\\" + name, content);
    }
    bool make_folder(const std::wstring& name) { return CreateDirectoryW((root_ + L"\\" + name).c_str(), nullptr); }

    std::string in_root(const std::string& name) const { return root_utf8_ + "\\" + name; }

    RealPlatform machine_;
    // Initialised from `machine_`, so it has to stay declared after it: members are initialised in
    // the order of their declaration.
    const Files& files_ = machine_.platform().files;
    std::wstring root_;
    std::string root_utf8_;
};

// The whole file at `path`, with no limit that matters; none when it gives no content.
std::optional<std::string> whole(const Files& files, const std::string& path) {
    FileContent content = files.read_file(path, SIZE_MAX);
    // An empty file gives a present but empty string, so callers can tell it from a file that
    // could not be read.
    if (!content.read()) return std::nullopt;
    return std::move(content.bytes);
}

TEST_F(Win32FilesTest, ListingGivesNameAndFullPath) {
    ASSERT_TRUE(make_file(L"plain.acf", "plain"));
    ASSERT_TRUE(make_file(L"\u00C4 \u263E \u00E9.acf", "moon"));
    // This character lies outside the BMP: a surrogate pair in UTF-16 and the four bytes F0 9F 8E
    // AE in UTF-8. Converting each half of the pair on its own would give other bytes.
    ASSERT_TRUE(make_file(L"\U0001F3AE game.acf", "pad"));
    ASSERT_TRUE(make_folder(L"Biblioth\u00E8que"));
    ASSERT_TRUE(make_file(L"Biblioth\u00E8que\\inside.txt", "inside"));

    std::optional<std::vector<FolderEntry>> entries = files_.list_folder(root_utf8_);
    ASSERT_TRUE(entries.has_value());
    std::vector<FolderEntry> sorted = *entries;
    std::sort(sorted.begin(), sorted.end(), by_name);
    // In byte order, as by_name sorts: 'B' is 0x42, 'p' 0x70, then 0xC3 and 0xF0. The checks below
    // use these positions: 0 is the folder, 2 the "moon" file and 3 the "pad" file.
    const std::vector<std::string> expected_names = {
        "Biblioth\xC3\xA8que",
        "plain.acf",
        "\xC3\x84 \xE2\x98\xBE \xC3\xA9.acf",
        "\xF0\x9F\x8E\xAE game.acf",
    };
    ASSERT_EQ(sorted.size(), expected_names.size()) << "no . or .. and nothing from the subfolder";
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        SCOPED_TRACE(expected_names[i]);
        EXPECT_EQ(sorted[i].name, expected_names[i]);
        EXPECT_EQ(sorted[i].path, in_root(expected_names[i]));
        // The kind comes with the listing; none of these is a link.
        EXPECT_EQ(sorted[i].kind, i == 0 ? PathKind::Folder : PathKind::File);
        EXPECT_FALSE(sorted[i].reparse_point);
    }
    // Entries open by the path the listing gave.
    EXPECT_EQ(whole(files_, sorted[2].path), "moon");
    EXPECT_EQ(whole(files_, sorted[3].path), "pad");
    auto inner = files_.list_folder(sorted[0].path);
    ASSERT_TRUE(inner.has_value());
    ASSERT_EQ(inner->size(), 1u);
    EXPECT_EQ((*inner)[0].name, "inside.txt");
    EXPECT_EQ(whole(files_, (*inner)[0].path), "inside");
}

TEST_F(Win32FilesTest, ListingWithTrailingSeparatorAndFailures) {
    ASSERT_TRUE(make_file(L"a.txt", "a"));
    ASSERT_TRUE(make_folder(L"empty"));
    // The entry's path has one separator before its name, whichever way the folder ended.
    for (const std::string& folder : {root_utf8_ + "\\", root_utf8_ + "/"}) {
        SCOPED_TRACE(folder);
        auto entries = files_.list_folder(folder);
        ASSERT_TRUE(entries.has_value());
        std::sort(entries->begin(), entries->end(), by_name);
        ASSERT_EQ(entries->size(), 2u);
        EXPECT_EQ((*entries)[0].name, "a.txt");
        // The folder's ending is kept as given, so the '/' form yields a path with '/' before the
        // name, and that path must still open.
        EXPECT_EQ((*entries)[0].path, folder + "a.txt");
        EXPECT_EQ(whole(files_, (*entries)[0].path), "a");
    }

    auto empty = files_.list_folder(in_root("empty"));
    ASSERT_TRUE(empty.has_value()) << "an empty folder can be listed";
    EXPECT_TRUE(empty->empty());

    EXPECT_EQ(files_.list_folder(in_root("missing")), std::nullopt);
    EXPECT_EQ(files_.list_folder(in_root("missing\\deeper")), std::nullopt);
    EXPECT_EQ(files_.list_folder(in_root("a.txt")), std::nullopt) << "a file is no folder";
}

TEST_F(Win32FilesTest, ListingAtMostSomeEntries) {
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt", L"d.txt"}) ASSERT_TRUE(make_file(name, "x"));
    struct Case {
        std::size_t most;
        std::size_t expected;
    };
    // There are four files, so a limit of 3 cuts the listing and 5 does not. A limit of 0 still
    // gives a list, an empty one, and not the missing value that stands for failure. Only the
    // count is checked, since which entries come first is left open.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{4, 4}, Case{5, 4}, Case{SIZE_MAX, 4}}) {
        SCOPED_TRACE(c.most);
        const std::optional<std::vector<FolderEntry>> entries = files_.list_folder(root_utf8_, c.most);
        ASSERT_TRUE(entries.has_value());
        EXPECT_EQ(entries->size(), c.expected);
    }
}

TEST_F(Win32FilesTest, ReadingWholeFiles) {
    // A few megabytes, not a multiple of any read size, with every byte value.
    std::string large;
    // Since 7 is odd, i * 7 runs through all 256 byte values in every 256 steps. Adding i / 256
    // shifts each run: the first starts with 0, the second with 1. Neighbouring runs therefore
    // differ, and a misplaced piece shows.
    for (std::size_t i = 0; large.size() < 3 * 1024 * 1024 + 12345; ++i) {
        large += static_cast<char>((i * 7 + i / 256) & 0xFF);
    }
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, \x1A
    // would swallow the "af" of "after". The s suffix keeps the text beyond the NUL, where a plain
    // C string would end.
    const std::string binary = "line\r\nnext\n\x1A"
                               "after\0end"s;
    ASSERT_TRUE(make_file(L"large.bin", large));
    ASSERT_TRUE(make_file(L"empty.txt", ""));
    ASSERT_TRUE(make_file(L"binary.txt", binary));
    ASSERT_TRUE(make_file(L"\u00C4 \u263E \u00E9.acf", "\xEF\xBB\xBF{}"));
    ASSERT_TRUE(make_folder(L"folder"));

    std::optional<std::string> read = whole(files_, in_root("large.bin"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), large.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of content.
    EXPECT_TRUE(*read == large) << "content differs";

    EXPECT_EQ(whole(files_, in_root("empty.txt")), ""s) << "an empty file is read, as empty";
    EXPECT_EQ(whole(files_, in_root("binary.txt")), binary) << "bytes unchanged: no line-end or Ctrl+Z handling";
    EXPECT_EQ(whole(files_, in_root("\xC3\x84 \xE2\x98\xBE \xC3\xA9.acf")), "\xEF\xBB\xBF{}");

    // Why a file gives no content.
    struct Failure {
        std::string path;
        ReadStatus status;
    };
    // A missing file and a missing parent folder are different system errors, yet both must come
    // out as Missing.
    const Failure failures[] = {
        {in_root("folder"), ReadStatus::Folder},
        {root_utf8_, ReadStatus::Folder},
        {in_root("missing.txt"), ReadStatus::Missing},
        {in_root("missing\\file.txt"), ReadStatus::Missing},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.path);
        const FileContent content = files_.read_file(f.path, SIZE_MAX);
        EXPECT_EQ(content.status, f.status);
        EXPECT_TRUE(content.bytes.empty());
    }
}

TEST_F(Win32FilesTest, ReadingUpToALimit) {
    const std::string text(100'000, 'x');
    ASSERT_TRUE(make_file(L"big.txt", text));
    ASSERT_TRUE(make_file(L"empty.txt", ""));
    struct Case {
        std::string file;
        std::size_t limit;
        ReadStatus status;
    };
    // The limit is inclusive: 100,000 bytes fit a limit of 100,000 but not one of 99,999, and an
    // empty file fits a limit of 0.
    const Case cases[] = {
        {"big.txt", 100'000, ReadStatus::Read},    {"big.txt", 99'999, ReadStatus::TooLarge},
        {"big.txt", 65'536, ReadStatus::TooLarge}, {"big.txt", 0, ReadStatus::TooLarge},
        {"empty.txt", 0, ReadStatus::Read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.limit));
        const FileContent content = files_.read_file(in_root(c.file), c.limit);
        EXPECT_EQ(content.status, c.status);
        // In the Read cases the limit equals the file's size, so it doubles as the expected size;
        // a Read case with a larger limit would need a field of its own. A file over the limit
        // gives no bytes at all, not a first part.
        EXPECT_EQ(content.bytes.size(), c.status == ReadStatus::Read ? c.limit : 0u);
    }
}

TEST_F(Win32FilesTest, ReadingAFileAnotherProgramHasOpen) {
    // The companion program may hold its settings file open while it writes it.
    ASSERT_TRUE(make_file(L"config.json", "{}"));
    // This handle has write access, so a reader that does not itself allow shared writing is
    // refused with a sharing violation, even though the writer shares both ways.
    HANDLE writer =
        CreateFileW((root_ + L"\\config.json").c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(whole(files_, in_root("config.json")), "{}");
    // Opened without delete sharing, so it has to be closed before TearDown can delete the file.
    CloseHandle(writer);
}

TEST_F(Win32FilesTest, WhatIsAtAPath) {
    ASSERT_TRUE(make_file(L"file.yaml", "x"));
    ASSERT_TRUE(make_folder(L"Content"));
    ASSERT_TRUE(make_file(L"\u00C4 \u263E \u00E9.acf", ""));
    ASSERT_TRUE(make_folder(L"\u00C4 \u263E \u00E9"));
    struct Case {
        std::string path;
        PathKind kind;
    };
    // The trailing separator must not change the answer for a folder, and a path leading through a
    // file finds nothing, just as one through a missing folder does.
    const Case cases[] = {
        {in_root("file.yaml"), PathKind::File},
        {in_root("Content"), PathKind::Folder},
        {in_root("Content\\"), PathKind::Folder},
        {root_utf8_, PathKind::Folder},
        {in_root("\xC3\x84 \xE2\x98\xBE \xC3\xA9.acf"), PathKind::File},
        {in_root("\xC3\x84 \xE2\x98\xBE \xC3\xA9"), PathKind::Folder},
        {in_root("missing.yaml"), PathKind::Nothing},
        {in_root("missing\\file.yaml"), PathKind::Nothing},
        {in_root("file.yaml\\inside"), PathKind::Nothing},
        {"", PathKind::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files_.kind(c.path), c.kind);
    }
}

TEST_F(Win32FilesTest, OpeningAFolderOnceListsItThroughThatOpening) {
    ASSERT_TRUE(make_file(L"plain.acf", "plain"));
    ASSERT_TRUE(make_file(L"\u00C4 \u263E \u00E9.acf", "moon"));
    ASSERT_TRUE(make_folder(L"Biblioth\u00E8que"));
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) ASSERT_TRUE(make_file(name, "x"));

    // The same entries as a listing by path gives, with the same paths, kinds and flags.
    const OpenedFolder opened = files_.open_folder(root_utf8_, ListEntries::Yes);
    ASSERT_TRUE(opened.attributes.has_value());
    EXPECT_EQ(opened.attributes->kind, PathKind::Folder);
    EXPECT_FALSE(opened.attributes->reparse_point);
    EXPECT_FALSE(opened.attributes->recall);
    ASSERT_TRUE(opened.entries.has_value());
    std::vector<FolderEntry> through_opening = *opened.entries;
    std::optional<std::vector<FolderEntry>> by_path = files_.list_folder(root_utf8_);
    ASSERT_TRUE(by_path.has_value());
    std::sort(through_opening.begin(), through_opening.end(), by_name);
    // Both lists are sorted, so the two ways of listing need not agree on order. By bytes it is
    // the folder, a.txt, b.txt, c.txt, plain.acf and the moon file, which is why 4 and 5 are
    // opened below.
    std::sort(by_path->begin(), by_path->end(), by_name);
    ASSERT_EQ(through_opening.size(), 6u) << "no . or ..";
    ASSERT_EQ(through_opening.size(), by_path->size());
    for (std::size_t i = 0; i < by_path->size(); ++i) {
        SCOPED_TRACE((*by_path)[i].name);
        EXPECT_EQ(through_opening[i].name, (*by_path)[i].name);
        EXPECT_EQ(through_opening[i].path, (*by_path)[i].path);
        EXPECT_EQ(through_opening[i].kind, (*by_path)[i].kind);
        EXPECT_EQ(through_opening[i].reparse_point, (*by_path)[i].reparse_point);
        EXPECT_EQ(through_opening[i].mount_point, false);
    }
    // Entries open by the path the listing gave.
    EXPECT_EQ(whole(files_, through_opening[4].path), "plain");
    EXPECT_EQ(whole(files_, through_opening[5].path), "moon");

    // At most some entries; none asked for; a file opened is no folder; nothing there.
    EXPECT_EQ(files_.open_folder(root_utf8_ + "\\", ListEntries::Yes, 2).entries->size(), 2u);
    // Three outcomes are kept apart here: entries not asked for leave the list absent, an empty
    // folder gives a present, empty list, and a file gives attributes but no list. Where nothing
    // exists, the attributes are absent too.
    const OpenedFolder unlisted = files_.open_folder(in_root("Biblioth\xC3\xA8que"), ListEntries::No);
    ASSERT_TRUE(unlisted.attributes.has_value());
    EXPECT_EQ(unlisted.attributes->kind, PathKind::Folder);
    EXPECT_FALSE(unlisted.entries.has_value());
    const OpenedFolder empty = files_.open_folder(in_root("Biblioth\xC3\xA8que"), ListEntries::Yes);
    ASSERT_TRUE(empty.entries.has_value()) << "an empty folder can be listed";
    EXPECT_TRUE(empty.entries->empty());
    const OpenedFolder file = files_.open_folder(in_root("plain.acf"), ListEntries::Yes);
    ASSERT_TRUE(file.attributes.has_value());
    EXPECT_EQ(file.attributes->kind, PathKind::File);
    EXPECT_FALSE(file.entries.has_value());
    for (const std::string& missing : {in_root("missing"), in_root("missing\\deeper")}) {
        SCOPED_TRACE(missing);
        const OpenedFolder nothing = files_.open_folder(missing, ListEntries::Yes);
        EXPECT_FALSE(nothing.attributes.has_value());
        EXPECT_FALSE(nothing.entries.has_value());
    }
}

TEST(Win32Drives, FixedDrivesInLetterOrder) {
    const RealPlatform machine;
    const std::string letters = machine.platform().files.fixed_drives();
    // Every Windows and every Wine prefix has its system disk C:.
    EXPECT_NE(letters.find('C'), std::string::npos) << letters;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        SCOPED_TRACE(letters);
        EXPECT_TRUE(letters[i] >= 'A' && letters[i] <= 'Z');
        // Strictly rising neighbours prove both the order and that no letter comes twice.
        if (i > 0) {
            EXPECT_LT(letters[i - 1], letters[i]) << "each once, from A to Z";
        }
        // The separator matters: "C:\" is the drive's root, while "C:" alone means the current
        // folder on that drive.
        EXPECT_EQ(machine.platform().files.kind(std::string{letters[i], ':', '\\'}), PathKind::Folder);
    }
}

// The error mode the process had when the platform had the console set up.
UINT error_mode_at_console_set_up = 0;
// Passed to the platform as its console set-up, so it runs in the middle of construction and can
// record what is in force at that moment. It returns NoEscapes, which differs from the NotAConsole
// of a platform built without a set-up.
ConsoleKind note_error_mode() {
    error_mode_at_console_set_up = GetErrorMode();
    return ConsoleKind::NoEscapes;
}

// The platform's construction sets the error mode first, before the console is set up and before
// the platform exists to make any file or registry call, and keeps the bits the process had.
// The kind the set-up gives is the one the platform tells.
TEST(Win32StartUp, NoSystemErrorDialogsFromTheStart) {
    // The error mode belongs to the whole process, so it is saved here and put back at the end for
    // the tests that follow. The checks in between are EXPECTs, which do not leave the test early
    // and skip that.
    const UINT before = GetErrorMode();
    // SetErrorMode replaces the whole mode, so the process now has just this one bit. The expected
    // value below is this bit plus two others, so a construction that overwrote the mode without
    // merging would lose it and fail.
    SetErrorMode(SEM_NOGPFAULTERRORBOX);
    {
        const RealPlatform machine(note_error_mode);
        const UINT expected = SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
        EXPECT_EQ(error_mode_at_console_set_up, expected);
        EXPECT_EQ(GetErrorMode(), expected);
        EXPECT_EQ(machine.platform().console.kind(), ConsoleKind::NoEscapes);
    }
    EXPECT_EQ(RealPlatform().platform().console.kind(), ConsoleKind::NotAConsole);
    SetErrorMode(before);
}

} // namespace
