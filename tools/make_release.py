"""Writes the release archive of the Windows program and its checksum file.

    make_release.py --exe EXE --version V --source DIR --out DIR [--test-archive]

gives OUT/duskmere-game-checker-V-windows-x64.zip and OUT/SHA256SUMS. The archive holds one
top folder of the same name with the .exe and, as plain text with CRLF line ends (Notepad's),
README.txt for players (from packaging/README.txt), RULES.txt (every game's rules and their
sources, from packaging/RULES.txt, which tools/gen_game_rules.py writes), CHANGELOG.txt
(CHANGELOG.md's text) and THIRD-PARTY-NOTICES.txt. Its bytes depend on nothing but those files: every entry has the same
time (midnight of the version's date in CHANGELOG.md), fixed permission bits and no extra
fields, in a fixed order, so two runs in other folders, time zones, umasks or by other users
give the same bytes.

A release needs a plain version (1.2.3) whose CHANGELOG.md section is dated. With
--test-archive any version will do (1.2.3-dev), the names say "test"
(duskmere-game-checker-V-test-windows-x64) and the entries carry the earliest time a zip file
can hold: such an archive is for trying, never for players.
"""

import argparse
import hashlib
import re
import sys
import zipfile
from pathlib import Path

# (name in the archive, file in the source tree), in the archive's order after the .exe.
DOCUMENTS = (
    ("README.txt", "packaging/README.txt"),
    ("RULES.txt", "packaging/RULES.txt"),
    ("CHANGELOG.txt", "CHANGELOG.md"),
    ("THIRD-PARTY-NOTICES.txt", "THIRD-PARTY-NOTICES.txt"),
)
EXE_NAME = "duskmere-game-checker.exe"
UNIX = 3
RELEASE_VERSION = re.compile(r"\d+\.\d+\.\d+")
ANY_VERSION = re.compile(r"\d+\.\d+\.\d+(-[0-9A-Za-z.]+)?")
TEST_ARCHIVE_DATE = (1980, 1, 1)


def archive_name(version, test=False):
    return f"duskmere-game-checker-{version}{'-test' if test else ''}-windows-x64"


def release_date(changelog, version):
    """(year, month, day) of the section `## [version] - YYYY-MM-DD` of the change log."""
    match = re.search(rf"^## \[{re.escape(version)}\] - (\d{{4}})-(\d\d)-(\d\d)$", changelog, re.MULTILINE)
    if not match:
        raise SystemExit(f"CHANGELOG.md has no dated section for version {version} (## [{version}] - YYYY-MM-DD)")
    return tuple(int(part) for part in match.groups())


def windows_text(data):
    """`data` with every line ended by CRLF."""
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def entry(name, date, mode, folder=False):
    info = zipfile.ZipInfo(name, date_time=(*date, 0, 0, 0))
    info.create_system = UNIX
    info.external_attr = (mode << 16) | (0x10 if folder else 0)
    info.compress_type = zipfile.ZIP_STORED if folder else zipfile.ZIP_DEFLATED
    return info


def write_release(exe, version, source, out, test=False):
    """Writes the archive and SHA256SUMS into `out`; returns the archive's path and digest."""
    top = archive_name(version, test)
    if test:
        date = TEST_ARCHIVE_DATE
    else:
        date = release_date((source / "CHANGELOG.md").read_text(encoding="utf-8"), version)
    out.mkdir(parents=True, exist_ok=True)
    path = out / f"{top}.zip"
    members = [(EXE_NAME, exe.read_bytes(), 0o100755)]
    members += [(name, windows_text((source / origin).read_bytes()), 0o100644) for name, origin in DOCUMENTS]
    partial = path.with_suffix(".zip.partial")
    with zipfile.ZipFile(partial, "w") as archive:
        archive.writestr(entry(f"{top}/", date, 0o040755, folder=True), b"")
        for name, data, mode in members:
            archive.writestr(entry(f"{top}/{name}", date, mode), data, compresslevel=9)
    partial.replace(path)
    digest = hashlib.sha256(path.read_bytes()).hexdigest()
    (out / "SHA256SUMS").write_text(f"{digest}  {path.name}\n", encoding="ascii")
    return path, digest


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True, type=Path)
    parser.add_argument("--version", required=True)
    parser.add_argument("--source", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--test-archive", action="store_true", help="an archive for trying, named as such")
    args = parser.parse_args()
    pattern = ANY_VERSION if args.test_archive else RELEASE_VERSION
    if not pattern.fullmatch(args.version):
        sys.exit(f"not a {'version' if args.test_archive else 'release version'}: {args.version!r}")
    path, digest = write_release(args.exe, args.version, args.source, args.out, args.test_archive)
    print(f"{digest}  {path}")


if __name__ == "__main__":
    main()
