"""Same source, same bytes: builds the Windows program twice from copies of the source in two
other folders (different names and depths), in two time zones, with two umasks and, when run as
root, as two users, and checks that both .exe files equal each other and the one under test.

    reproducible_build.py --source DIR --toolchain FILE --expect EXE
"""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

OTHER_USER = 65534  # nobody


def source_files(source):
    """The files of the checkout: tracked and new ones, never build output."""
    if (source / ".git").exists():
        listed = subprocess.run(["git", "-C", str(source), "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], capture_output=True, check=True).stdout
        return [Path(name) for name in listed.decode().split("\0") if name and (source / name).is_file()]
    return [path.relative_to(source) for path in source.rglob("*")
            if path.is_file() and path.relative_to(source).parts[0] not in ("build", "dist", ".git")]


def build(source, files, toolchain, folder, tz, umask, user):
    copy = folder / "src"
    for relative in files:
        (copy / relative).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source / relative, copy / relative)
    if user is not None:
        for path in [folder, *folder.rglob("*")]:
            os.chown(path, user, user, follow_symlinks=False)
    env = dict(os.environ, TZ=tz)
    env.pop("SOURCE_DATE_EPOCH", None)
    prefix = []
    if user is not None:
        prefix = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups"]
        env["HOME"] = str(folder)
    binary = folder / "build"
    toolchain_in_copy = copy / toolchain.relative_to(source)
    commands = [
        ["cmake", "-S", str(copy), "-B", str(binary), f"--toolchain={toolchain_in_copy}",
         "-DCMAKE_BUILD_TYPE=Release", "-DDUSKMERE_TESTS=OFF"],
        ["cmake", "--build", str(binary), f"-j{os.cpu_count() or 2}", "--target", "duskmere-game-checker"],
    ]
    for command in commands:
        subprocess.run(prefix + command, env=env, check=True, stdout=subprocess.DEVNULL,
                       preexec_fn=lambda: os.umask(umask))
    return (binary / "duskmere-game-checker.exe").read_bytes()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=Path)
    parser.add_argument("--toolchain", required=True, type=Path)
    parser.add_argument("--expect", required=True, type=Path)
    args = parser.parse_args()
    source = args.source.resolve()
    files = source_files(source)
    other_user = OTHER_USER if os.geteuid() == 0 else None
    if other_user is None:
        print("not root: both builds run as this user", file=sys.stderr)

    with tempfile.TemporaryDirectory(prefix="duskmere-same-bytes-") as temp:
        temp = Path(temp)
        os.chmod(temp, 0o755)
        first = temp / "one"
        second = temp / "second build" / "deeper folder"
        first.mkdir()
        second.mkdir(parents=True)
        if other_user is not None:
            os.chown(temp / "second build", other_user, other_user)
        builds = [
            build(source, files, args.toolchain.resolve(), first, "UTC", 0o022, None),
            build(source, files, args.toolchain.resolve(), second, "Pacific/Kiritimati", 0o077, other_user),
        ]
    expected = args.expect.read_bytes()
    digests = [hashlib.sha256(data).hexdigest() for data in (expected, *builds)]
    print(f"under test {digests[0]}  first {digests[1]}  second {digests[2]}  ({len(expected)} bytes)")
    if len(set(digests)) != 1:
        for name, data in (("first", builds[0]), ("second", builds[1])):
            if data != expected:
                diff = [i for i in range(min(len(data), len(expected))) if data[i] != expected[i]]
                print(f"{name} build differs: sizes {len(data)} / {len(expected)}, "
                      f"{len(diff)} bytes differ, first at {diff[:8]}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
