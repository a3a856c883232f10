"""Writes the release archive of the Windows program and its checksum file.

    make_release.py --exe EXE --version V --source DIR --out DIR

gives OUT/duskmere-game-checker-V-windows-x64.zip, one top folder of that name holding the
.exe, README.md, CHANGELOG.md and THIRD-PARTY-NOTICES.txt, and OUT/SHA256SUMS. The archive's
bytes depend on nothing but those files: every entry has the same time (midnight of the
version's date in CHANGELOG.md), fixed permission bits and no extra fields, in a fixed order,
so two runs in other folders, time zones, umasks or by other users give the same bytes.
"""

import argparse
import hashlib
import re
import sys
import zipfile
from pathlib import Path

DOCUMENTS = ("README.md", "CHANGELOG.md", "THIRD-PARTY-NOTICES.txt")
EXE_NAME = "duskmere-game-checker.exe"
UNIX = 3


def archive_name(version):
    return f"duskmere-game-checker-{version}-windows-x64"


def release_date(changelog, version):
    """(year, month, day) of the section `## [version] - YYYY-MM-DD` of the change log."""
    match = re.search(rf"^## \[{re.escape(version)}\] - (\d{{4}})-(\d\d)-(\d\d)$", changelog, re.MULTILINE)
    if not match:
        raise SystemExit(f"CHANGELOG.md has no section for version {version} with a date")
    return tuple(int(part) for part in match.groups())


def entry(name, date, mode, folder=False):
    info = zipfile.ZipInfo(name, date_time=(*date, 0, 0, 0))
    info.create_system = UNIX
    info.external_attr = (mode << 16) | (0x10 if folder else 0)
    info.compress_type = zipfile.ZIP_STORED if folder else zipfile.ZIP_DEFLATED
    return info


def write_release(exe, version, source, out):
    """Writes the archive and SHA256SUMS into `out`; returns the archive's path and digest."""
    top = archive_name(version)
    date = release_date((source / "CHANGELOG.md").read_text(encoding="utf-8"), version)
    out.mkdir(parents=True, exist_ok=True)
    path = out / f"{top}.zip"
    members = [(EXE_NAME, exe.read_bytes(), 0o100755)]
    members += [(name, (source / name).read_bytes(), 0o100644) for name in DOCUMENTS]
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
    args = parser.parse_args()
    if not re.fullmatch(r"\d+\.\d+\.\d+", args.version):
        sys.exit(f"not a version: {args.version!r}")
    path, digest = write_release(args.exe, args.version, args.source, args.out)
    print(f"{digest}  {path}")


if __name__ == "__main__":
    main()
