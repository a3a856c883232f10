"""Fails on any #include under src/ that goes up or sideways in the layers of ARCHITECTURE.md, that
runs back up inside a folder to the driver of that folder, or that reaches a source of src/scan
from a file that the sources themselves include.

    check_layers.py SOURCE_DIR
"""

import re
import sys
from pathlib import Path

ROW = re.compile(r"^\| (\d+) \| `src/([a-z_]+)` \|")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# The header of a folder's driver, which runs the other files of its folder: only the driver
# itself includes it there; what those files share lives in headers of their own.
DRIVER_HEADERS = {"scan": ("scan/discovery.hpp", "src/scan/discovery.cpp")}
# A source of src/scan is a header that declares a source's entry point (`add_steam_games`).
# Every source includes the shared files of src/scan (the game, its place, the registry layer),
# so only the driver, which runs the sources, and the file that reads a report's facts through
# them include a source's header; a source includes its own alone.
SOURCE_ENTRY = re.compile(r"^void add_[a-z0-9_]+_games\(", re.MULTILINE)
SOURCE_USERS = ("src/scan/discovery.cpp", "src/scan/report_facts.cpp")


def layers(architecture):
    """Folder name -> rank, from the layer table."""
    ranks = {}
    for line in architecture.splitlines():
        match = ROW.match(line)
        if match:
            ranks[match.group(2)] = int(match.group(1))
    return ranks


def source_headers(source):
    """The headers of src/scan that declare a source's entry point, as included ("scan/steam.hpp")."""
    return {f"scan/{path.name}" for path in (source / "src" / "scan").glob("*.hpp")
            if SOURCE_ENTRY.search(path.read_text(encoding="utf-8"))}


def violations(source, ranks):
    found = []
    sources = source_headers(source) if (source / "src" / "scan").is_dir() else set()
    for path in sorted((source / "src").rglob("*")):
        if path.suffix not in (".hpp", ".cpp", ".h"):
            continue
        relative = path.relative_to(source)
        folder = relative.parts[1]
        if folder not in ranks:
            found.append(f"{relative}: the folder src/{folder} is not in ARCHITECTURE.md's layer table")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1).split("/")[0] if "/" in match.group(1) else folder
            if target == folder:
                header, driver = DRIVER_HEADERS.get(folder, (None, None))
                if match.group(1) == header and relative.as_posix() != driver:
                    found.append(f"{relative}:{number}: includes \"{header}\": inside src/{folder} only {driver} "
                                 "includes its driver's header")
                own = relative.with_suffix(".hpp").as_posix() == f"src/{match.group(1)}"
                if match.group(1) in sources and not own and relative.as_posix() not in SOURCE_USERS:
                    found.append(f"{relative}:{number}: includes \"{match.group(1)}\", a source's header: inside "
                                 f"src/scan only {' and '.join(SOURCE_USERS)} include the sources")
                continue
            if target not in ranks:
                found.append(f"{relative}:{number}: includes \"{match.group(1)}\", outside the layers")
            elif ranks[target] >= ranks[folder]:
                way = "sideways" if ranks[target] == ranks[folder] else "up"
                found.append(f"{relative}:{number}: includes \"{match.group(1)}\": src/{folder} may not include "
                             f"src/{target} ({way})")
    return found


def main():
    source = Path(sys.argv[1]).resolve()
    ranks = layers((source / "ARCHITECTURE.md").read_text(encoding="utf-8"))
    if len(ranks) < 2:
        sys.exit("ARCHITECTURE.md has no layer table")
    found = violations(source, ranks)
    for line in found:
        print(line)
    print(f"{len(found)} include(s) against the layers" if found else "every include goes down or stays in its folder")
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
