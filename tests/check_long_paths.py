"""Fails when a Windows file call in a `*_win32.cpp` under src/ is handed a path that did not go
through the long-path form (`call_path`, which gives `long_path_form` of the path): Wine has no
length limit, so no run under Wine can show such a call failing on a Windows PC whose
long-path policy is off.

    check_long_paths.py SOURCE_DIR

Each call of a function of PATH_CALLS must take as its path argument `call_path(...)` itself,
or a name that its file declares as `... NAME = call_path(...)`. A call of another function
whose name says it takes a file, a folder or a path is refused until PATH_CALLS or OTHER_CALLS
says what it takes. The check first runs on samples of its own, to show it refuses what it must.
"""

import re
import sys
from pathlib import Path

# The Win32 functions that take a file system path, with the index of that argument.
PATH_CALLS = {
    "CreateFileW": 0, "CreateFile2": 0, "FindFirstFileW": 0, "FindFirstFileExW": 0, "GetFileAttributesW": 0,
    "GetFileAttributesExW": 0, "SetFileAttributesW": 0, "CreateDirectoryW": 0, "RemoveDirectoryW": 0,
    "DeleteFileW": 0, "MoveFileW": 0, "MoveFileExW": 0, "CopyFileW": 0, "GetFullPathNameW": 0,
    "GetLongPathNameW": 0, "GetShortPathNameW": 0, "GetCompressedFileSizeW": 0, "GetVolumePathNameW": 0,
    "GetDiskFreeSpaceExW": 0, "GetVolumeInformationW": 0, "FindFirstChangeNotificationW": 0,
    "CreateHardLinkW": 0, "CreateSymbolicLinkW": 0, "GetBinaryTypeW": 0, "LoadLibraryW": 0, "LoadLibraryExW": 0,
}
# Functions whose names look like it but which take no path, or only a drive's root: why each is let through.
OTHER_CALLS = {
    "GetDriveTypeW": "a drive's root, the three units of `X:\\`, never long",
    "QueryDosDeviceW": "a device name such as `X:`, not a path",
    "GetFileInformationByHandleEx": "an open handle",
    "FindNextFileW": "a search handle",
    "FindNextFile": "a search handle",
    "GetTempPathW": "gives a path, takes none",
    "GetLogicalDrives": "takes nothing",
    "ReadFile": "an open handle",
    "WriteFile": "an open handle",
}
LOOKS_LIKE_A_PATH = re.compile(r"\b([A-Z][A-Za-z0-9]*(?:File|Directory|Path|Folder|Volume|Drive)[A-Za-z0-9]*)\s*\(")
CALL = re.compile(r"\b([A-Z][A-Za-z0-9]+)\s*\(")


def argument(text, start, index):
    """The text of argument `index` of the call whose '(' is at `start - 1`."""
    depth, current, arguments = 0, [], []
    for char in text[start:]:
        if char in "([{":
            depth += 1
        elif char in ")]}":
            if depth == 0:
                arguments.append("".join(current))
                break
            depth -= 1
        elif char == "," and depth == 0:
            arguments.append("".join(current))
            current = []
            continue
        current.append(char)
    return arguments[index].strip() if index < len(arguments) else ""


def through_long_form(text, arg):
    if arg.startswith("call_path("):
        return True
    name = re.match(r"^([A-Za-z_][A-Za-z0-9_]*)(?:\.c_str\(\))?$", arg)
    return bool(name) and re.search(rf"\b{re.escape(name.group(1))}\s*=\s*call_path\(", text) is not None


def violations_in(name, text):
    found = []
    code = re.sub(r"//[^\n]*", lambda m: " " * len(m.group(0)), text)
    for match in CALL.finditer(code):
        function = match.group(1)
        line = code.count("\n", 0, match.start()) + 1
        if function in PATH_CALLS:
            arg = argument(code, match.end(), PATH_CALLS[function])
            if not through_long_form(code, arg):
                found.append(f"{name}:{line}: {function} is given `{arg}`, not a path through call_path")
        elif LOOKS_LIKE_A_PATH.fullmatch(match.group(0)) and function not in OTHER_CALLS:
            found.append(f"{name}:{line}: {function}: say in check_long_paths.py whether it takes a path")
    if re.search(r"std::wstring call_path\(std::u16string_view path\)\s*\{[^}]*long_path_form\(path\)", code) is None \
            and "call_path(" in code:
        found.append(f"{name}: call_path does not give long_path_form of its path")
    return found


SAMPLE_HEAD = """
std::wstring call_path(std::u16string_view path) {
    std::u16string units = long_path_form(path);
    return std::wstring(units.begin(), units.end());
}
"""
# Samples the check must refuse (each names the fault) and samples it must let through.
REFUSED = {
    "a bare path": "HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);",
    "a name not from call_path": "const std::wstring p = wide(path);\nDWORD b = GetFileAttributesW(p.c_str());",
    "an unknown file call": "BOOL ok = ReplaceFileW(a, b, nullptr, 0, nullptr, nullptr);",
}
ACCEPTED = {
    "call_path itself": "DWORD b = GetFileAttributesW(call_path(path).c_str());",
    "a name from call_path": "const std::wstring p = call_path(path);\nHANDLE h = CreateFileW(p.c_str(), 0, 0, "
                             "nullptr, OPEN_EXISTING, 0, nullptr);",
    "a drive's root": "UINT t = GetDriveTypeW(root);",
}


def self_test():
    failures = []
    for what, body in REFUSED.items():
        if not violations_in(what, SAMPLE_HEAD + body):
            failures.append(f"the check lets through {what}")
    for what, body in ACCEPTED.items():
        if violations_in(what, SAMPLE_HEAD + body):
            failures.append(f"the check refuses {what}: {violations_in(what, SAMPLE_HEAD + body)}")
    if not violations_in("call_path without the long form",
                         "std::wstring call_path(std::u16string_view path) { return wide(path); }\n"
                         "DWORD b = GetFileAttributesW(call_path(path).c_str());"):
        failures.append("the check lets through a call_path that skips long_path_form")
    return failures


def main():
    source = Path(sys.argv[1])
    failures = self_test()
    files = sorted((source / "src").rglob("*_win32.cpp"))
    calls = 0
    for path in files:
        text = path.read_text(encoding="utf-8")
        calls += sum(1 for match in CALL.finditer(text) if match.group(1) in PATH_CALLS)
        failures += violations_in(str(path.relative_to(source)), text)
    if calls == 0:
        failures.append("no file call found under src/: the check looks in the wrong place")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{calls} file calls in {len(files)} files, each given its path through call_path")
    return 0


if __name__ == "__main__":
    sys.exit(main())
