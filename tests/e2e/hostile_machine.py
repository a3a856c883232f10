"""A hostile machine for the checker, and the runs that judge how it copes.

The machine holds what a broken, tampered-with or simply enormous Windows installation can
leave where the checker looks: a huge app manifest, garbage in files named like manifests, a
folder where a file should be, a library list of a thousand libraries, deep and huge settings
documents, registry values of a megabyte or of the wrong type, names that carry terminal
control sequences, and tens of thousands of Uninstall subkeys; on a machine of their own,
install folders that are shares, device paths, relative, on removable or missing drives, and
game folders of host links, a hundred thousand files and deep trees. Standard input and standard
output can be hostile too: floods of bad picks, megabyte lines, NUL bytes, invalid UTF-8, an
output pipe nobody reads, a full device.

Every run is judged the same way: the process ends by itself with status 0, every line of its
output starts with two spaces or is empty (the screen clear may stand in front), no control
character from the machine reaches the output, and the peak resident set of the process that
runs the .exe stays under a bound. Some runs also check what the machine's contents say must
be on the screen, so that a source that gave up early on garbage is caught too.

Two sizes: `quick` (the end-to-end cases, cases_hostile.py) and `full` (scripts/hostile).

    python3 hostile_machine.py --exe checker.exe --launcher launcher.exe [--size full] [--json FILE]
"""

import argparse
import hashlib
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable, Optional

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "demo"))  # the Wine prefix module

from harness import MACHINE_ENV  # noqa: E402
from screens import (BANNER, BOLD, CLEAR, GENERAL_RULES, GREY, RESET, RULES_ONLY_HINT, details,  # noqa: E402
                     list_screen, report_screen)
from wine_prefix import (CHECKER_WINDOWS_PATH, GOG_KEY, READ_KEYS, STEAM_KEY, UBISOFT_KEY, UNINSTALL_32,  # noqa: E402
                         UNINSTALL_64, WinePrefix, reg_dword, reg_file_bytes, reg_hex, reg_key, reg_string)
from wine_prefix import UNINSTALL_USER as UNINSTALL_USER_KEY  # noqa: E402
from wine_prefix import wine_command, write_file_tree  # noqa: E402

MIB = 1 << 20


@dataclass(frozen=True)
class Size:
    name: str
    manifest_bytes: int       # the one enormous app manifest
    xbox_manifest_bytes: int  # the one enormous appxmanifest.xml
    libraries: int            # "path" entries of libraryfolders.vdf
    uninstall_subkeys: int    # generated subkeys under the 64-bit machine Uninstall key
    settings_depth: int       # nesting of the deep settings document
    settings_bytes: int       # the huge settings document
    registry_string: int      # characters of the long registry strings
    input_line: int           # bytes of the long lines of standard input
    bad_picks: int            # bad picks typed before "q"
    folder_files: int         # files in the one game folder of many files
    folder_depth: int         # levels of the deep trees in a game folder
    timeout: float            # seconds one run may take before it counts as hung


SIZES = {
    "full": Size("full", manifest_bytes=50 * MIB, xbox_manifest_bytes=50 * MIB, libraries=1000, uninstall_subkeys=100_000, settings_depth=1_000_000,
                 settings_bytes=100 * MIB, registry_string=MIB, input_line=MIB, bad_picks=100_000,
                 folder_files=100_000, folder_depth=50, timeout=900),
    # Big files still under their limits (LIMITS below), which the full size passes.
    "quick": Size("quick", manifest_bytes=2 * MIB, xbox_manifest_bytes=MIB - 64 * 1024, libraries=120,
                  uninstall_subkeys=1_500, settings_depth=20_000, settings_bytes=MIB - 64 * 1024, registry_string=64 * 1024, input_line=64 * 1024, bad_picks=1_500,
                  folder_files=20_000, folder_depth=50, timeout=90),
}

# The most the checker reads of each kind of file (src/scan/*.hpp, src/settings/companion_settings.hpp):
# a larger file counts as unreadable.
LIMITS = {"libraryfolders.vdf": MIB, "app manifest": 4 * MIB, "Epic manifest": MIB, "settings": MIB,
          ".GamingRoot": 4 * 1024, "MicrosoftGame.config": MIB, "appxmanifest.xml": MIB}

# The peak resident set may be this much, plus MEMORY_FACTOR times the largest hostile input of
# the run that the checker reads (no more of a file than one byte past its limit): Wine's own share
# is about 7 MiB, and the checker holds a file whole while it parses it.
MEMORY_BASE = 64 * MIB
MEMORY_FACTOR = 12


# ---------------------------------------------------------------------------------------------
# Names, as stored on the machine and as the list must show them

def shown(name):
    """A name from the machine as the screens print it: control characters become U+FFFD."""
    return "".join("\ufffd" if ord(c) < 0x20 or 0x7F <= ord(c) <= 0x9F else c for c in name)


# Survivors: ordinary entries next to the garbage, which must still be found.
STEAM_SURVIVOR = "Hostile Steam Survivor"
LIBRARY_SURVIVOR = "Hostile Library Survivor"
HUGE_MANIFEST_GAME = "Hostile Huge Manifest"
EPIC_SURVIVOR = "Hostile Epic Survivor"
GOG_SURVIVOR = "Hostile GOG Survivor"
GOG_ESCAPED_KEY = "Hostile GOG Escaped Key"
GOG_ODD_LENGTH = "Hostile GOG Odd Length"
UBISOFT_SURVIVOR = "Hostile Ubisoft Survivor"
UBISOFT_MULTI = "Hostile Ubisoft Multi"
UNINSTALL_LAST = "Minecraft Hostile Final Entry"
UNINSTALL_WOW32 = "Minecraft Wow32 Survivor"
UNINSTALL_USER = "Minecraft User Survivor"
COUNTER_STRIKE = "Counter-Strike 2"

# Names that carry what a terminal obeys: erase, title, bell, carriage return, line feed, NUL,
# DEL, the 8-bit CSI and NEL. A Steam manifest cannot hold a line feed (its lines are split).
STEAM_EVIL = ("Steam \x1b[2J\x1b[3J\x1b[H wipe \x1b]0;title\x07 bell \r cr \x00 nul \x7f del "
              "\u009b31m csi \u0085 nel end")
EPIC_EVIL = "Epic \x1b[31m red \r\n newline \x00 nul \x1b]8;;http://x\x1b\\ link \u009d osc end"
GOG_EVIL = "GOG \x1b[2J \r\n \x00 mid-nul \x08 backspace \x1bc reset end"
GOG_MULTI = ["GOG Multi One", "GOG Multi Two"]
GOG_LONE_SURROGATE = "GOG Lone \ud800 Surrogate"
UNINSTALL_EVIL = "Minecraft \x1b[2J\r\n\x00 evil \x1b]0;x\x07 end"
UNINSTALL_USER_EVIL = "EA \x07 bell \x1b[1m title \x1b[?1049h alt"
LOOK_EVIL = "Look \x1b[2J\x1b]0;pwn\x07\r\n\x00 \u009b1m end"
# XML allows no C0 control but tab, line feed and carriage return, not even as a reference; DEL
# and the 8-bit controls it allows.
XBOX_EVIL = "Xbox \x7f del \u0085 nel \u009b31m csi\ttab\nnewline \r cr end"

# The Xbox games: survivors, a manifest too large to be read, one nested deep, one whose entities
# would expand without end, one with control characters in its name.
XBOX_SURVIVOR = "Hostile Xbox Survivor"
XBOX_HUGE = "Hostile Xbox Huge Manifest"
XBOX_HUGE_FOLDER = "Hostile Xbox Huge Folder"
XBOX_DEEP = "Hostile Xbox Deep Manifest"
XBOX_LAUGHS_FOLDER = "Hostile Xbox Laughs Folder"
XBOX_OLD_LAYOUT = "Hostile Xbox Old Layout"
XBOX_GARBAGE_FOLDER = "Hostile Xbox Garbage"

# Entries that must be left out (a value of the wrong type, a hidden or skipped entry, a file that
# is no manifest, a folder named like one): none of these may reach the list.
NEVER_SHOWN = [
    "Hostile Wrong Type Uninstall",
    "Hostile Binary Publisher",
    "Hostile Wrong Type GOG",
    "Hostile None Type GOG",
    "Hostile GOG Surrogate Key",
    "Hostile Wrong Type Ubisoft",
    "Minecraft Hidden Component",
    "Minecraft Big Endian Hidden",
    "Hostile Bad UTF8 Manifest",
    "Hostile Launcher Tool",
    "Hostile Incomplete Epic",
    "Legends of Runeterra",
    "Minecraft Steam App Entry",
    "Hostile Overflow Id",
    "Hostile Negative Id",
    "Hostile In Folder",
    "Hostile NUL Epic",
    "Hostile Epic In Folder",
    "Hostile Expand Ubisoft",
    "lollol",
    "Hostile Xbox Escaped Config",
    "Hostile Xbox Beside Content",
    "Hostile Xbox Empty Content",
    "Hostile Xbox Folder Manifest",
    "a file among the games",
]


# ---------------------------------------------------------------------------------------------
# Registry text

def utf16z(text):
    return text.encode("utf-16-le", "surrogatepass") + b"\0\0"



def steam_path_value(kind, size):
    """The "SteamPath" value: the right one, or one of the wrong type or length."""
    return {
        "string": reg_string("D:/Steam"),
        "dword": reg_dword(0x3A44),
        "binary": reg_hex(3, utf16z("D:\\Steam")),
        "megabyte": reg_string("D:\\" + "s" * size.registry_string),
    }[kind]


# ---------------------------------------------------------------------------------------------
# Files

def steam_manifest(app_id, name):
    return f'"AppState"\n{{\n\t"appid"\t\t"{app_id}"\n\t"name"\t\t"{name}"\n}}\n'.encode("utf-8")


def epic_manifest(display_name, categories=("games",), **extra):
    document = {"AppCategories": list(categories), "DisplayName": display_name, **extra}
    return json.dumps(document).encode("utf-8")


def huge_manifest(total):
    """An app manifest of about `total` bytes: a million ordinary pairs, lines of a megabyte that
    hold no pair, and the game's name only at the very end, so it is found only when the whole
    file was read."""
    head = b'"AppState"\n{\n\t"appid"\t\t"4000002"\n\t"Universe"\t\t"1"\n'
    tail = f'\t"name"\t\t"{HUGE_MANIFEST_GAME}"\n}}\n'.encode()
    block = (b'\t"InstalledDepots"\n\t{\n\t\t"key"\t\t"value with \\\\ a backslash and \\" a quote"\n'
             b'\t\t"three"\t"quoted"\t"strings"\n\t\t"unclosed\t\t"value\n\t\t"trailing"\t"backslash\\\n\t}\n')
    long_lines = b'\t"' + b"u" * MIB + b"\n" + b'"a" ' * (MIB // 4) + b"\n" + b"\\" * MIB + b"\n"
    body_size = max(0, total - len(head) - len(tail) - len(long_lines))
    body = block * (body_size // len(block))
    return head + body + long_lines + tail


def library_folders(size):
    """libraryfolders.vdf with `size.libraries` "path" entries: one library in twenty spellings,
    files, missing folders, devices, a network share, long and odd paths. Returned as text in
    Steam's escaping (each backslash doubled)."""
    same = ["D:\\SteamLibrary", "d:\\steamlibrary", "D:\\STEAMLIBRARY", "D:/SteamLibrary", "D:\\SteamLibrary\\",
            "D:/SteamLibrary/", "D:\\\\SteamLibrary", "D:\\SteamLibrary\\.", "D:\\.\\SteamLibrary",
            "D:\\SteamLibrary\\..\\SteamLibrary", "D:\\Steam\\..\\SteamLibrary", "\\\\?\\D:\\SteamLibrary",
            "\\\\.\\D:\\SteamLibrary", "D:\\SteamLibrary\\\\\\\\", "D:/SteamLibrary\\", "D:\\SteamLibrary\\.\\.\\.",
            "D:SteamLibrary", "\\\\?\\d:\\steamlibrary\\", "D:\\SteamLibrary\\steamapps\\..", "D:\\SteamLibrary "]
    files = ["D:\\Steam\\steamapps\\libraryfolders.vdf", "D:\\Steam\\steamapps\\appmanifest_4000001.acf",
             "D:\\FileLibrary", "D:\\Steam\\steamapps\\appmanifest_folder.acf"]
    odd = ["", "C:\\", "C:\\windows", "CON", "NUL", "\\\\.\\NUL", "\\\\.\\CON", "\\\\nohost\\share",
           "D:\\" + "long\\" * 800, "D:\\Evil\x1b[2J\x07\rLibrary", "*", "D:\\Steam*", "?:\\", "D:\\..\\..\\..",
           "\u00c4\u00d6\u00dc\u263e\U0001f3ae"]
    paths = same + files + odd
    paths += [f"D:\\Missing\\Library {i:04d}" for i in range(max(0, size.libraries - len(paths)))]
    lines = ['"libraryfolders"', "{", '\t"contentstatsid"\t\t"-1234"']
    for i, path in enumerate(paths[:max(size.libraries, len(same))]):
        key = ("path", "PATH", "Path")[i % 3]
        escaped = path.replace("\\", "\\\\").replace('"', '\\"')
        lines += [f'\t"{i}"', "\t{", f'\t\t"{key}"\t\t"{escaped}"', '\t\t"label"\t\t""',
                  f'\t\t"apps"\n\t\t{{\n\t\t\t"{4000000 + i}"\t\t"{i * 1000}"\n\t\t}}', "\t}",
                  '\tgarbage outside quotes "one" "two" "three"', '\t"unclosed "path" "D:\\\\Nowhere']
    lines.append("}")
    return "\n".join(lines).encode("utf-8")


def nested_settings(depth):
    """A valid settings document nested `depth` levels deep."""
    return (b'{"enabled": true, "games": [' + b"[" * depth + b"]" * depth
            + b', {"exe": "cs2.exe", "name": "Deep Look", "look": {"saturation": 120}}]}')


def huge_settings(total):
    """A valid settings document of about `total` bytes: half of it entries of "games", the other
    half long strings. The entry for cs2.exe comes last."""
    entry = b'{"exe": "game%07d.exe", "name": "Look %07d", "look": {"saturation": 101, "vibrance": 5}},\n'
    count = (total // 2) // len(entry % (0, 0))
    entries = b"".join(entry % (i, i) for i in range(count))
    strings_total = total - len(entries) - 256
    chunk = min(MIB, max(1024, strings_total // 4))
    strings = b",".join(b'"' + b"p" * chunk + b'"' for _ in range(max(1, strings_total // (chunk + 3))))
    return (b'{"enabled": true, "autoSwitch": true, "padding": [' + strings + b'], "games": [\n' + entries
            + b'{"exe": "CS2.EXE", "name": "Huge Look", "look": {"saturation": 140}}]}')


def hostile_settings():
    """The settings of most runs: a look name full of control sequences, entries of every wrong
    type, numbers at the ends of their ranges."""
    document = {
        "enabled": True,
        "autoSwitch": True,
        "games": [5, "cs2.exe", None, [], {"exe": 5}, {"exe": None, "name": "No Exe"},
                  {"exe": "cs2.exe", "name": LOOK_EVIL, "look": {"saturation": 130, "gamma": 110}},
                  {"exe": "cs2.exe", "name": "Later Look"}],
        "defaultLook": {"saturation": -9223372036854775808, "vibrance": 9223372036854775807,
                        "gamma": -9223372036854775808, "brightness": 9223372036854775807, "shadows": -1,
                        "blacks": "x", "highlights": 1.5, "whites": 18446744073709551615},
        "darkBoost": {"enabled": "true"},
        "zoom": {"enabled": True, "level": -9223372036854775808},
        "crosshair": [True],
    }
    return json.dumps(document).encode("utf-8")


def garbage(seed, count):
    return random.Random(seed).randbytes(count)


SETTINGS_FILE = Path("Users/player/AppData/Roaming/Duskmere Saturation/config.json")
EPIC_DIR = Path("ProgramData/Epic/EpicGamesLauncher/Data/Manifests")
RIOT_DIR = Path("ProgramData/Riot Games/Metadata")


def gaming_root(count, names, tail=b""):
    """A .GamingRoot that claims `count` names and holds `names` (text, or bytes as they are)."""
    body = b"".join(n if isinstance(n, bytes) else n.encode("utf-16-le", "surrogatepass") + b"\0\0" for n in names)
    return b"RGBX" + count.to_bytes(4, "little") + body + tail


def xbox_manifest(inside):
    return ('<?xml version="1.0" encoding="utf-8"?>\r\n'
            '<Package xmlns="http://schemas.microsoft.com/appx/manifest/foundation/windows10" '
            'xmlns:uap="http://schemas.microsoft.com/appx/manifest/uap/windows10">' + inside + '</Package>\r\n')


def xbox_named(name):
    return xbox_manifest(f"<Properties><DisplayName>{name}</DisplayName></Properties>").encode()


def huge_xbox_manifest(total):
    """A manifest of about `total` bytes: three quarters ordinary extension elements with their
    attributes, one quarter nothing but empty elements, and the name at the very end."""
    block = ('<Extensions><uap:Extension Category="windows.protocol" Executable="game.exe" EntryPoint="x">'
             '<uap:Protocol Name="game-protocol"/></uap:Extension></Extensions>\r\n')
    blocks = block * (total * 3 // 4 // len(block))
    empties = "<a/>" * (total // 4 // 4)
    return xbox_manifest(f"<Applications>{blocks}{empties}</Applications>"
                         f"<Properties><DisplayName>{XBOX_HUGE}</DisplayName></Properties>").encode()


def deep_xbox_manifest(depth):
    """A manifest with `depth` nested elements before its name."""
    return xbox_manifest("<a>" * depth + "</a>" * depth
                         + f"<Properties><DisplayName>{XBOX_DEEP}</DisplayName></Properties>").encode()


def laughing_manifest():
    """Entities that would expand to a thousand million copies, and an outside file: no DTD is read."""
    entities = '<!ENTITY lol "lol">' + "".join(f'<!ENTITY lol{i} "{("&lol" + str(i - 1 if i > 1 else "") + ";") * 10}">'
                                                for i in range(1, 10))
    return (f'<?xml version="1.0"?>\r\n<!DOCTYPE Package [{entities}'
            '<!ENTITY file SYSTEM "file:///etc/passwd">]>\r\n'
            '<Package><Properties><DisplayName>&lol9;&file;</DisplayName></Properties></Package>\r\n').encode()


def xbox_files(size):
    """The Xbox part of drive D:: its .GamingRoot claims 4,000 million names and holds seven."""
    library = Path("XboxGames")
    resources = xbox_manifest('<Properties><DisplayName>ms-resource:Name</DisplayName></Properties>'
                              '<Applications><Application><uap:VisualElements DisplayName="ms-resource:App"/>'
                              '</Application></Applications>').encode()
    return {
        Path(".GamingRoot"): gaming_root(4_000_000_000, [
            "XboxGames", "\\\\", "", "\\Evil \x1b[2J\x07 Library", "Lone \ud800 Surrogate", "xboxGAMES",
            "Missing\\Library"], tail="Unended".encode("utf-16-le") + b"\x01"),
        library / XBOX_SURVIVOR / "Content" / "MicrosoftGame.config":
            f'<Game><ShellVisuals DefaultDisplayName="{XBOX_SURVIVOR}"/></Game>'.encode(),
        library / XBOX_HUGE_FOLDER / "Content" / "appxmanifest.xml": huge_xbox_manifest(size.xbox_manifest_bytes),
        # Nested as deep as the deep settings, but no deeper than a document the checker reads.
        library / "Hostile Xbox Deep Folder" / "Content" / "appxmanifest.xml":
            deep_xbox_manifest(min(size.settings_depth, LIMITS["appxmanifest.xml"] // 8)),
        library / XBOX_LAUGHS_FOLDER / "Content" / "MicrosoftGame.config":
            b'<?xml version="1.0"?><!DOCTYPE Game [<!ENTITY lol "lollol">]>'
            b'<Game><ShellVisuals DefaultDisplayName="&lol;"/></Game>',
        library / XBOX_LAUGHS_FOLDER / "Content" / "appxmanifest.xml": laughing_manifest(),
        # A literal ESC makes the config no document; the manifest's name has the controls XML allows.
        library / "Hostile Xbox Evil" / "Content" / "MicrosoftGame.config":
            b'<Game><ShellVisuals DefaultDisplayName="Hostile Xbox Escaped Config \x1b[2J"/></Game>',
        library / "Hostile Xbox Evil" / "Content" / "appxmanifest.xml":
            xbox_named("Xbox &#x7F; del &#x85; nel &#x9B;31m csi&#9;tab&#10;newline &#13; cr end"),
        # Control characters in a folder's name: Wine lists it but opens nothing under it, as
        # Windows allows no such name, so it gives no game.
        library / "Hostile Xbox \x1b[2J\x07 Folder" / "Content" / "appxmanifest.xml": resources,
        # Files that are no documents still make a game, known by its folder.
        library / XBOX_GARBAGE_FOLDER / "Content" / "MicrosoftGame.config": garbage(12, 64 * 1024),
        library / XBOX_GARBAGE_FOLDER / "Content" / "appxmanifest.xml": b"\xff\xfe" + garbage(13, 64 * 1024),
        library / "Hostile Xbox Folder Manifest" / "Content" / "appxmanifest.xml" / "inner.xml": b"<Package/>",
        library / "Hostile Xbox Empty Content" / "Content": None,
        library / "Hostile Xbox Empty Content" / "appxmanifest.xml": xbox_named("Hostile Xbox Beside Content"),
        library / "a file among the games": b"MZ",
        Path("Program Files/ModifiableWindowsApps/Old/appxmanifest.xml"): xbox_named(XBOX_OLD_LAYOUT),
    }


def hostile_files(size):
    """Drive D: of the hostile machine: relative path (text, or bytes for a name that is not
    valid UTF-8) -> content bytes, or None for a folder."""
    steamapps = Path("Steam/steamapps")
    library = Path("SteamLibrary/steamapps")
    files = {
        steamapps / "libraryfolders.vdf": library_folders(size),
        steamapps / "appmanifest_4000001.acf": steam_manifest(4000001, STEAM_SURVIVOR),
        steamapps / "appmanifest_730.acf": steam_manifest(730, COUNTER_STRIKE),
        steamapps / "appmanifest_4000002.acf": huge_manifest(size.manifest_bytes),
        steamapps / "appmanifest_4000003.acf": steam_manifest(4000003, STEAM_EVIL),
        steamapps / "appmanifest_901.acf": garbage(901, 256 * 1024),
        steamapps / "appmanifest_902.acf": steam_manifest(4000902, "Hostile Bad UTF8 Manifest") + b"\xff\xfe\xc0\x80",
        steamapps / "appmanifest_903.acf": b"\0" * 65536,
        steamapps / "appmanifest_904.acf": b"",
        steamapps / "appmanifest_905.acf": steam_manifest("99999999999999999999", "Hostile Overflow Id"),
        steamapps / "appmanifest_906.acf": steam_manifest("-1", "Hostile Negative Id"),
        steamapps / "APPMANIFEST_907.ACF": b'"appid" "4000907"\r\n"name" "Hostile Launcher Tool Soundtrack"\r\n',
        steamapps / "appmanifest_folder.acf" / "appmanifest_inner.acf": steam_manifest(4000908, "Hostile In Folder"),
        steamapps / "appmanifest_\x1b[2J.acf": steam_manifest(4000909, "Hostile Escaped File Name"),
        os.fsencode(str(steamapps)) + b"/appmanifest_\xff\xfe.acf": steam_manifest(4000910, "Hostile Undecodable File"),
        library / "appmanifest_4000020.acf": steam_manifest(4000020, LIBRARY_SURVIVOR),
        library / "appmanifest_4000021.acf": garbage(4000021, 4096),
        Path("FileLibrary/steamapps"): b"a file where a folder should be",
        Path("Games") / UBISOFT_SURVIVOR / "game.exe": b"MZ",
        Path("Games") / UBISOFT_MULTI / "game.exe": b"MZ",
        Path("Games/Hostile Wrong Type Ubisoft/game.exe"): b"MZ",
        EPIC_DIR / "good.item": epic_manifest(EPIC_SURVIVOR),
        EPIC_DIR / "evil.item": epic_manifest(EPIC_EVIL),
        EPIC_DIR / "garbage.item": garbage(1, 256 * 1024),
        EPIC_DIR / "invalid-utf8.item": b'{"AppCategories": ["games"], "DisplayName": "Hostile \xff Epic"}',
        EPIC_DIR / "nul.item": epic_manifest("Hostile NUL Epic") + b"\0garbage",
        EPIC_DIR / "incomplete.item": epic_manifest("Hostile Incomplete Epic", bIsIncompleteInstall=True),
        EPIC_DIR / "wrong-types.item": b'{"AppCategories": "games", "DisplayName": 5}',
        EPIC_DIR / "empty.ITEM": b"",
        EPIC_DIR / "deep.item": (b'{"AppCategories": ["games"], "DisplayName": "Hostile Deep Epic", "x": '
                                 + b"[" * (size.settings_depth // 10) + b"]" * (size.settings_depth // 10) + b"}"),
        EPIC_DIR / "long.item": epic_manifest(long_epic_name(size)),
        EPIC_DIR / "folder.item" / "inner.item": epic_manifest("Hostile Epic In Folder"),
        RIOT_DIR / "valorant.live" / "valorant.live.product_settings.yaml": garbage(2, 4096),
        RIOT_DIR / "bacon.live": b"a file, so its settings file cannot exist",
        RIOT_DIR / "league_of_legends.live" / "league_of_legends.live.product_settings.yaml" / "x": b"",
        RIOT_DIR / "\x1b[2J.live" / "\x1b[2J.live.product_settings.yaml": b"",
        SETTINGS_FILE: hostile_settings(),
        **xbox_files(size),
    }
    return files


def long_epic_name(size):
    return "Hostile Long Epic " + "e" * size.registry_string


def read_of(total, kind):
    """How much of a file of `total` bytes of `kind` the checker reads: the whole of it, or, over
    its limit, one byte more than the limit."""
    return total if total <= LIMITS[kind] else LIMITS[kind] + 1


def fits(kind, content):
    """Whether `content` is within the checker's limit for `kind`."""
    return len(content) <= LIMITS[kind]


def over_limit_rows(size):
    """The rows of files larger than their limits at `size`: they count as unreadable, so their
    names must not show."""
    rows = []
    if size.manifest_bytes > LIMITS["app manifest"]:
        rows.append(HUGE_MANIFEST_GAME)
    if not fits("Epic manifest", epic_manifest(long_epic_name(size))):
        rows.append(long_epic_name(size))
    if size.xbox_manifest_bytes > LIMITS["appxmanifest.xml"]:
        rows.append(XBOX_HUGE)
    return rows


# Runs that must show these rows on the hostile machine, each exactly once.
def expected_rows(size):
    hidden = over_limit_rows(size)
    return [row for row in [
            STEAM_SURVIVOR, LIBRARY_SURVIVOR, HUGE_MANIFEST_GAME, COUNTER_STRIKE, STEAM_EVIL, EPIC_SURVIVOR, EPIC_EVIL,
            long_epic_name(size), "VALORANT", "League of Legends", UBISOFT_SURVIVOR,
            UBISOFT_MULTI, GOG_SURVIVOR, GOG_EVIL, GOG_ESCAPED_KEY, GOG_ODD_LENGTH, "\n".join(GOG_MULTI),
            "GOG Lone \ufffd Surrogate", "Hostile GOG Long " + "g" * size.registry_string, UNINSTALL_EVIL,
            "Minecraft Long " + "y" * size.registry_string, "Hostile Long Publisher", "Minecraft Dword Publisher",
            "Minecraft String Component", "Minecraft Short Dword", "Minecraft Qword Component", UNINSTALL_LAST,
            UNINSTALL_WOW32, UNINSTALL_USER, UNINSTALL_USER_EVIL, XBOX_SURVIVOR,
            XBOX_HUGE if XBOX_HUGE not in hidden else XBOX_HUGE_FOLDER, XBOX_DEEP,
            XBOX_LAUGHS_FOLDER, XBOX_EVIL, XBOX_OLD_LAYOUT, XBOX_GARBAGE_FOLDER] if row not in hidden]


def generated_uninstall(size, first, count):
    """Subkeys `first`..`first + count - 1` of the generated Uninstall list: mostly programs that
    are no games, one in a hundred a known game, one in a hundred an EA title, and hidden,
    skipped and half-written entries between them. The last one is a known game."""
    parts = []
    for i in range(first, min(first + count, size.uninstall_subkeys)):
        key = f"{UNINSTALL_64}\\{{{i:08X}-5EED-4B1D-9A1E-{i:012d}}}"
        kind = i % 100
        if i == size.uninstall_subkeys - 1:
            values = [("DisplayName", reg_string(UNINSTALL_LAST))]
        elif kind == 0:
            values = [("DisplayName", reg_string(f"Minecraft Hostile Edition {i:06d}")), ("Publisher", reg_string(""))]
        elif kind == 1:
            values = [("DisplayName", reg_string(f"Hostile EA Title {i:06d}")),
                      ("Publisher", reg_string("Electronic Arts Inc."))]
        elif kind == 2:
            values = [("DisplayName", reg_string(f"Minecraft Hidden {i:06d}")), ("SystemComponent", reg_dword(1))]
        elif kind == 3:
            values = [("DisplayName", reg_string(f"Hostile Launcher {i:06d}")),
                      ("Publisher", reg_string("Electronic Arts"))]
        elif kind == 4:
            values = [("Publisher", reg_string("Electronic Arts"))]
        elif kind == 5:
            values = [("DisplayName", reg_dword(i)), ("Publisher", reg_string("Blizzard Entertainment"))]
        else:
            values = [("DisplayName", reg_string(f"Hostile Tool {i:06d}")),
                      ("Publisher", reg_string(f"Maker {i % 37}")),
                      ("DisplayVersion", reg_string(f"{i % 9}.{i % 7}.{i}")),
                      ("UninstallString", reg_string(f"C:\\Program Files\\Tool {i}\\uninstall.exe")),
                      ("EstimatedSize", reg_dword(i))]
        parts.append(reg_key(key, values))
    return "".join(parts)


def special_registry(size):
    """Steam, Ubisoft, GOG and the hand-written Uninstall entries."""
    long = size.registry_string
    parts = [reg_key(STEAM_KEY, [("SteamPath", steam_path_value("string", size)), ("Language", reg_dword(7))])]
    ubisoft = [
        ("1", [("InstallDir", reg_string(f"D:\\Games\\{UBISOFT_SURVIVOR}\\\\//"))]),
        ("2", [("InstallDir", reg_dword(1))]),
        ("3", [("InstallDir", reg_hex(3, utf16z("D:\\Games\\Hostile Wrong Type Ubisoft")))]),
        ("4", [("InstallDir", reg_string("D:\\Games\\" + "z" * long))]),
        ("5", [("InstallDir", reg_hex(1, utf16z("D:\\Games\\Evil \x1b[2J\r\n\x00")))]),
        ("6", [("InstallDir", reg_string(""))]),
        ("7", [("InstallDir", reg_string("\\\\//\\"))]),
        ("8", [("InstallDir", reg_hex(2, utf16z("%SystemDrive%\\Games\\Hostile Expand Ubisoft")))]),
        ("9", [("InstallDir", reg_hex(7, utf16z(f"D:\\Games\\{UBISOFT_MULTI}") + b"\0\0"))]),
        ("10", [("InstallDir", reg_hex(0xB, b"\1" * 8))]),
        ("11", []),
    ]
    parts += [reg_key(f"{UBISOFT_KEY}\\{name}", values) for name, values in ubisoft]
    gog = [
        ("1001", [("gameName", reg_string(GOG_SURVIVOR))]),
        ("1002", [("gameName", reg_hex(1, utf16z(GOG_EVIL)))]),
        ("1003", [("gameName", reg_string("Hostile GOG Long " + "g" * long))]),
        ("1004", [("gameName", reg_dword(1004))]),
        ("1005", [("gameName", reg_hex(3, utf16z("Hostile Wrong Type GOG")))]),
        ("1006", [("gameName", reg_hex(7, b"".join(utf16z(s) for s in GOG_MULTI) + b"\0\0"))]),
        ("1007", [("gameName", reg_hex(1, utf16z(GOG_LONE_SURROGATE)))]),
        ("1008", [("gameName", reg_hex(1, b"\0" * 8))]),
        ("1009", [("gameName", reg_hex(1, GOG_ODD_LENGTH.encode("utf-16-le") + b"\x41"))]),
        ("1010", [("gameID", reg_string("1010"))]),
        ("1011", [("gameName", reg_hex(0xB, b"\2" * 8))]),
        ("1012", [("gameName", reg_hex(0, utf16z("Hostile None Type GOG")))]),
        ("Evil\x1bKey\x07", [("gameName", reg_string(GOG_ESCAPED_KEY))]),
        ("\ud800Lone", [("gameName", reg_string("Hostile GOG Surrogate Key"))]),
    ]
    parts += [reg_key(f"{GOG_KEY}\\{name}", values) for name, values in gog]
    uninstall = [
        ("HostileWrongDisplayDword", [("DisplayName", reg_dword(1)), ("Publisher", reg_string("Electronic Arts"))]),
        ("HostileWrongDisplayBinary", [("DisplayName", reg_hex(3, utf16z("Hostile Wrong Type Uninstall"))),
                                       ("Publisher", reg_string("Electronic Arts"))]),
        ("HostileWrongPublisherDword", [("DisplayName", reg_string("Minecraft Dword Publisher")),
                                        ("Publisher", reg_dword(1))]),
        ("HostileWrongPublisherBinary", [("DisplayName", reg_string("Hostile Binary Publisher")),
                                         ("Publisher", reg_hex(3, utf16z("Electronic Arts")))]),
        ("HostileComponentString", [("DisplayName", reg_string("Minecraft String Component")),
                                    ("SystemComponent", reg_string("1"))]),
        ("HostileComponentDword", [("DisplayName", reg_string("Minecraft Hidden Component")),
                                   ("SystemComponent", reg_dword(1))]),
        ("HostileComponentBigEndian", [("DisplayName", reg_string("Minecraft Big Endian Hidden")),
                                       ("SystemComponent", reg_hex(5, b"\0\0\0\1"))]),
        ("HostileComponentShort", [("DisplayName", reg_string("Minecraft Short Dword")),
                                   ("SystemComponent", reg_hex(4, b"\1\0\0"))]),
        ("HostileComponentQword", [("DisplayName", reg_string("Minecraft Qword Component")),
                                   ("SystemComponent", reg_hex(0xB, b"\1" + b"\0" * 7))]),
        ("HostileEvilName", [("DisplayName", reg_hex(1, utf16z(UNINSTALL_EVIL))), ("Publisher", reg_string(""))]),
        ("HostileLongName", [("DisplayName", reg_string("Minecraft Long " + "y" * long))]),
        ("HostileLongPublisher", [("DisplayName", reg_string("Hostile Long Publisher")),
                                  ("Publisher", reg_string("Electronic Arts " + "p" * long))]),
        ("HostileLauncher", [("DisplayName", reg_string("Hostile Launcher Tool")),
                             ("Publisher", reg_string("Electronic Arts"))]),
        ("Steam App 4000001", [("DisplayName", reg_string("Minecraft Steam App Entry"))]),
    ]
    parts += [reg_key(f"{UNINSTALL_64}\\{name}", values) for name, values in uninstall]
    parts += [reg_key(f"{UNINSTALL_32}\\HostileWow32", [("DisplayName", reg_string(UNINSTALL_WOW32)),
                                                         ("SystemComponent", reg_string("yes"))]),
              reg_key(f"{UNINSTALL_32}\\HostileWow32Binary", [("DisplayName", reg_hex(3, b"\1\2\3"))]),
              reg_key(f"{UNINSTALL_USER_KEY}\\HostileUser", [("DisplayName", reg_string(UNINSTALL_USER))]),
              reg_key(f"{UNINSTALL_USER_KEY}\\HostileUserEvil",
                      [("DisplayName", reg_hex(1, utf16z(UNINSTALL_USER_EVIL))),
                       ("Publisher", reg_hex(1, utf16z("Electronic Arts\x1b[5m")))])]
    return "".join(parts)


def folder_size(root):
    count = total = 0
    for dirpath, _, names in os.walk(os.fsencode(root)):
        for name in names:
            count += 1
            total += os.lstat(os.path.join(dirpath, name)).st_size
    return count, total


class HostileMachine:
    """Builds the hostile machine into a booted WinePrefix and swaps its variable parts."""

    def __init__(self, size):
        self.size = size
        self.figures = {}

    def load(self, prefix, chunk=10_000):
        prefix.load_machine("", {})
        started = time.monotonic()
        write_file_tree(hostile_files(self.size), prefix.machine_dir)
        self.figures["files_seconds"] = round(time.monotonic() - started, 1)
        self.figures["files"], self.figures["file_bytes"] = folder_size(prefix.machine_dir)
        imports = []
        texts = [special_registry(self.size)]
        texts += [generated_uninstall(self.size, first, chunk)
                  for first in range(0, self.size.uninstall_subkeys, chunk)]
        for number, text in enumerate(texts):
            imports.append(import_registry_text(prefix, text, f"hostile-{number}.reg"))
        self.figures["registry_files"] = len(imports)
        self.figures["registry_text_bytes"] = sum(size for size, _ in imports)
        self.figures["registry_import_seconds"] = [seconds for _, seconds in imports]

    def use_settings(self, prefix, kind):
        """Puts the settings document of `kind` in place: hostile, folder, deep, huge."""
        target = prefix.machine_dir / SETTINGS_FILE
        if target.is_dir():
            shutil.rmtree(target)
        elif target.exists():
            target.unlink()
        if kind == "folder":
            (target / "config.json").mkdir(parents=True)
        else:
            content = {"hostile": hostile_settings, "deep": lambda: nested_settings(self.size.settings_depth),
                       "huge": lambda: huge_settings(self.size.settings_bytes)}[kind]()
            target.write_bytes(content)

    def use_steam_path(self, prefix, kind):
        import_registry_text(prefix, reg_key(STEAM_KEY, [("SteamPath", steam_path_value(kind, self.size))]),
                             "steam-path.reg")


def import_registry_text(prefix, text, name):
    """Imports `text` without clearing anything first; returns (bytes of the file, seconds)."""
    data = reg_file_bytes(text)
    path = prefix.root / name
    path.write_bytes(data)
    started = time.monotonic()
    prefix.wine("regedit", "/S", path, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1800)
    seconds = time.monotonic() - started
    path.unlink()
    return len(data), round(seconds, 1)


# The small machine of the input runs: every bad pick redraws the whole list, so the list is short.
INPUT_GAMES = ["Alpha Input Game", "Beta Input Game", "Gamma Input Game"]


def load_input_machine(prefix):
    files = {f"Steam/steamapps/appmanifest_{4100000 + i}.acf": steam_manifest(4100000 + i, name)
             for i, name in enumerate(INPUT_GAMES)}
    prefix.load_machine(reg_key(STEAM_KEY, [("SteamPath", reg_string("D:\\Steam"))]), files)


# ---------------------------------------------------------------------------------------------
# Running one case and judging its output

# The program's own style sequences (SGR), its screen clear and the loop's alternate screen;
# anything else from ESC on is foreign.
OWN_SEQUENCE = re.compile(r"\x1b\[[0-9;]*m|\x1b\[2J\x1b\[H|\x1b\[\?1049[hl]")
FOREIGN_CONTROL = re.compile(r"[\x00-\x09\x0b-\x1f\x7f-\x9f]")
BAD_LINE_START = re.compile(r"^(?!(?:\x1b\[\?1049[hl])?(?:\x1b\[2J\x1b\[H)*(?:  |$))", re.M)
KEEP_OUTPUT = 64 * MIB


class OutputJudge:
    """Reads the output as it comes and finds what breaks the screen rules; keeps the text
    when it is small enough to check its content, and counts given markers."""

    def __init__(self, markers=()):
        self.total = 0
        self.faults = []
        self.counts = {marker: 0 for marker in markers}
        self.kept = []
        self.kept_bytes = 0
        self.pending = b""
        self.lines = 0

    def feed(self, data):
        self.total += len(data)
        if self.kept_bytes <= KEEP_OUTPUT:
            self.kept.append(data)
            self.kept_bytes += len(data)
        self.pending += data
        end = self.pending.rfind(b"\n")
        if end >= 0:
            self.judge(self.pending[:end + 1], self.total - len(self.pending))
            self.pending = self.pending[end + 1:]

    def finish(self):
        if self.pending:
            self.judge(self.pending, self.total - len(self.pending))
            self.pending = b""
        return self

    @property
    def text(self):
        """The whole output, when it was kept."""
        if self.kept_bytes > KEEP_OUTPUT:
            return None
        return b"".join(self.kept).decode("utf-8", errors="replace")

    def fault(self, message):
        if len(self.faults) < 10:
            self.faults.append(message)

    def judge(self, chunk, offset):
        self.lines += chunk.count(b"\n")
        for marker in self.counts:
            self.counts[marker] += chunk.count(marker)
        try:
            text = chunk.decode("utf-8")
        except UnicodeDecodeError as error:
            around = chunk[max(0, error.start - 20):error.start + 20]
            self.fault(f"invalid UTF-8 at byte {offset + error.start}: {around!r}")
            text = chunk.decode("utf-8", errors="replace")
        if "\r" in text:
            self.fault(f"carriage return at byte {offset + text.index(chr(13))}")
        bad = BAD_LINE_START.search(text)
        if bad:
            line = text[bad.start():text.find("\n", bad.start())][:80]
            self.fault(f"line not indented by two spaces near byte {offset + bad.start()}: {line!r}")
        cleaned = OWN_SEQUENCE.sub("", text)
        control = FOREIGN_CONTROL.search(cleaned)
        if control:
            self.fault(f"control character U+{ord(control.group()):04X} in the output: "
                       f"{cleaned[max(0, control.start() - 30):control.start() + 30]!r}")


@dataclass
class Case:
    name: str
    what: str                          # the hostile input, in words
    args: tuple = ()
    stdin: bytes = b""
    stdout: str = "pipe"               # pipe (read), closed (a pipe whose read end is closed), full (/dev/full)
    input_bytes: int = 0               # the largest hostile input of the run, for the memory bound
    markers: tuple = ()
    check: Optional[Callable] = None   # (outcome) -> list of failures: what the machine says must show


@dataclass
class Outcome:
    case: Case
    status: Optional[int] = None       # the launcher's exit status, which is the checker's
    checker_status: Optional[int] = None
    timed_out: bool = False
    seconds: float = 0.0
    peak_kib: int = 0                  # VmHWM of the process that ran the .exe
    output: Optional[OutputJudge] = None
    stderr: bytes = b""
    failures: list = field(default_factory=list)

    @property
    def memory_limit_kib(self):
        return (MEMORY_BASE + MEMORY_FACTOR * self.case.input_bytes) // 1024


# Runs in a process of its own, which becomes the subreaper of the run: Wine starts the .exe
# behind a double fork, so the process that runs it ends up a child of this one, which can
# follow its VmHWM while it runs and collect its rusage when it ends.
REAPER = r"""
import ctypes, json, os, signal, subprocess, sys, time
report, timeout, command = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3:]
ctypes.CDLL(None).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
me = os.getpid()
started = time.monotonic()
launcher = subprocess.Popen(command).pid
result = {"status": None, "checker_status": None, "checker_pid": None, "hwm_kib": 0, "maxrss_kib": 0,
          "timed_out": False}
def comm(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            text = f.read()
        return text[text.index("(") + 1:text.rindex(")")], int(text[text.rindex(")") + 2:].split()[1])
    except (OSError, ValueError):
        return "", 0
def find_checker():
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            name, parent = comm(int(entry))
            if parent == me and name.startswith("duskmere-game"):
                return int(entry)
    return None
next_scan = 0.0
while True:
    now = time.monotonic()
    if result["checker_pid"] is None and now >= next_scan:
        result["checker_pid"] = find_checker()
        next_scan = now + 0.01
    if result["checker_pid"] is not None and result["checker_status"] is None:
        try:
            with open(f"/proc/{result['checker_pid']}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        result["hwm_kib"] = max(result["hwm_kib"], int(line.split()[1]))
        except OSError:
            pass
    while True:
        try:
            info = os.waitid(os.P_ALL, 0, os.WEXITED | os.WNOHANG | os.WNOWAIT)
        except ChildProcessError:
            info = None
        if info is None:
            break
        name, _ = comm(info.si_pid)
        _, status, usage = os.wait4(info.si_pid, 0)
        code = os.waitstatus_to_exitcode(status)
        if info.si_pid == launcher:
            result["status"] = code
        elif name.startswith("duskmere-game") or info.si_pid == result["checker_pid"]:
            result["checker_pid"] = info.si_pid
            result["checker_status"] = code
            result["maxrss_kib"] = usage.ru_maxrss
    if result["status"] is not None and (result["checker_status"] is not None or result["checker_pid"] is None
                                         and time.monotonic() - started > 1 and find_checker() is None):
        break
    if time.monotonic() - started > timeout and not result["timed_out"]:
        result["timed_out"] = True
        for pid in (result["checker_pid"], launcher):
            if pid:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
    time.sleep(0.005)
result["seconds"] = round(time.monotonic() - started, 3)
os.write(report, json.dumps(result).encode())
"""


def run_case(prefix, case, timeout, env=None):
    """Runs the checker once through the launcher with the case's arguments, input and output,
    and judges the run."""
    environment = dict(MACHINE_ENV)
    environment.update(env or {})
    settings = [f"{name}={value}" for name, value in environment.items()] + ["-WT_SESSION", "-NO_COLOR"]
    command = wine_command("wine", prefix.launcher, *settings, "--", CHECKER_WINDOWS_PATH, *case.args)
    report_read, report_write = os.pipe()
    stdin_read, stdin_write = os.pipe()
    judge = OutputJudge(case.markers)
    reader = None
    if case.stdout == "pipe":
        out_read, out_write = os.pipe()
    elif case.stdout == "closed":
        out_read, out_write = os.pipe()
        os.close(out_read)
        out_read = None
    else:
        out_read, out_write = None, os.open("/dev/full", os.O_WRONLY)
    with tempfile.TemporaryFile() as stderr:
        reaper = subprocess.Popen([sys.executable, "-c", REAPER, str(report_write), str(timeout), *command],
                                  env=prefix.env, stdin=stdin_read, stdout=out_write, stderr=stderr,
                                  pass_fds=(report_write,))
        for fd in (report_write, stdin_read, out_write):
            os.close(fd)
        if out_read is not None:
            def read_output():
                with os.fdopen(out_read, "rb", buffering=0) as stream:
                    while data := stream.read(MIB):
                        judge.feed(data)
            reader = threading.Thread(target=read_output)
            reader.start()

        def write_input():
            try:
                with os.fdopen(stdin_write, "wb") as stream:
                    for start in range(0, len(case.stdin), MIB):
                        stream.write(case.stdin[start:start + MIB])
            except BrokenPipeError:
                pass  # the checker stopped reading: it quit, or its input ended as it should
        writer = threading.Thread(target=write_input)
        writer.start()
        reaper.wait(timeout=timeout + 120)
        writer.join(timeout=60)
        if reader:
            reader.join(timeout=120)
        with os.fdopen(report_read, "rb") as stream:
            report = json.loads(stream.read() or b"{}")
        stderr.seek(0)
        error_text = stderr.read()
    judge.finish()
    outcome = Outcome(case, status=report.get("status"), checker_status=report.get("checker_status"),
                      timed_out=report.get("timed_out", False), seconds=report.get("seconds", 0.0),
                      peak_kib=max(report.get("hwm_kib", 0), report.get("maxrss_kib", 0)),
                      output=judge if case.stdout == "pipe" else None, stderr=error_text[-2000:])
    outcome.failures = judge_outcome(outcome)
    return outcome


def judge_outcome(outcome):
    failures = []
    if outcome.timed_out:
        failures.append(f"still running after {outcome.seconds:.0f} s: killed")
    elif outcome.status != 0 or outcome.checker_status not in (0, None):
        failures.append(f"exit status {outcome.status} (the .exe's process: {outcome.checker_status}); "
                        f"stderr: {outcome.stderr[-300:]!r}")
    if outcome.checker_status is None and not outcome.timed_out:
        failures.append("the process that runs the .exe was never seen, so its memory is unknown")
    if outcome.peak_kib > outcome.memory_limit_kib:
        failures.append(f"peak resident set {outcome.peak_kib // 1024} MiB, over the bound of "
                        f"{outcome.memory_limit_kib // 1024} MiB")
    if outcome.output:
        failures += outcome.output.faults
        if outcome.case.check and not outcome.timed_out:
            failures += outcome.case.check(outcome)
    return failures


# ---------------------------------------------------------------------------------------------
# What the screens must hold

GUIDE = b"A guide from what each game says publicly, not a promise."
PICK = b"Pick a number from 1 to "


def list_rows(text):
    """The list screen's rows: shown name -> list number (the first drawing of the list)."""
    rows = {}
    row = re.compile(r"^  " + re.escape(GREY) + r" *(\d+)\." + re.escape(RESET) + r" (.*)$", re.M)
    for match in row.finditer(text):
        rows.setdefault(match.group(2), int(match.group(1)))
    return rows


def check_hostile_list(size, settings_found=True):
    def check(outcome):
        text = outcome.output.text
        failures = []
        if text is None:
            return ["the list screen was too large to keep"]
        if not text.startswith(BANNER) or CLEAR in text:
            failures.append(f"the list does not start with the banner alone: {text[:80]!r}")
        rows = re.findall(r"^  " + re.escape(GREY) + r" *\d+\." + re.escape(RESET) + r" (.*)$", text, re.M)
        counted = {}
        for name in rows:
            counted[name] = counted.get(name, 0) + 1
        for name in expected_rows(size):
            if counted.get(shown(name), 0) != 1:
                failures.append(f"row {shown(name)[:60]!r} shown {counted.get(shown(name), 0)} times, not once")
        for name in NEVER_SHOWN:
            if any(name in row for row in rows):
                failures.append(f"{name!r} is on the list, though its value must not be read")
        for name in over_limit_rows(size):
            if shown(name) in rows:
                failures.append(f"{shown(name)[:60]!r} is on the list, though its file is over its limit")
        hinted = RULES_ONLY_HINT in text
        if hinted == settings_found:
            failures.append("the rules-only hint is " + ("shown, though the settings are there" if hinted
                                                         else "missing, though there are no usable settings"))
        return failures
    return check


def check_reports(names, look=None):
    """Each of `names` was picked once, by number, and went back: its report's title line shows
    the name made safe."""
    def check(outcome):
        text = outcome.output.text
        if text is None:
            return ["the output was too large to keep"]
        failures = []
        for name in names:
            title = "\n  " + BOLD + shown(name) + RESET + "\n"
            if text.count(title) != 1:
                failures.append(f"report title of {shown(name)[:60]!r} shown {text.count(title)} times, not once")
        if look is not None and f'uses its own look "{shown(look)}"' not in text:
            failures.append(f"the look name {shown(look)!r} is not in the details line")
        if text.count(GUIDE.decode()) != len(names):
            failures.append(f"{text.count(GUIDE.decode())} reports, not {len(names)}")
        return failures
    return check


def check_report_once(outcome):
    text = outcome.output.text
    if text is None or not text.startswith(BANNER) or text.count(GUIDE.decode()) != 1 or CLEAR in text:
        return [f"not one report screen: {(text or '')[:120]!r}"]
    return []


def check_loop(lines_before_end, bad, reports):
    """The loop drew the list once at the start and once after every line it read (after a
    report the line read is the one that goes back), answered every bad pick with the message,
    and ended with the prompt."""
    def check(outcome):
        failures = []
        counts = outcome.output.counts
        if counts[CLEAR.encode()] != 1 + lines_before_end + reports:
            failures.append(f"{counts[CLEAR.encode()]} screen clears, not {1 + lines_before_end + reports}")
        if counts[PICK] != bad:
            failures.append(f"{counts[PICK]} pick messages, not {bad}")
        if counts[GUIDE] != reports:
            failures.append(f"{counts[GUIDE]} reports, not {reports}")
        return failures
    return check


# ---------------------------------------------------------------------------------------------
# The cases

def input_cases(size):
    """Hostile standard input, on the small machine of INPUT_GAMES (three games)."""
    count = len(INPUT_GAMES)
    long = size.input_line
    # Each line with what the loop must make of it: "empty" redraws, "bad" gets the pick message
    # (as a number outside the list, or as a name that finds none of the three games: so not é,
    # which is searched as e, but ø, a letter of its own).
    special = [
        (b" " * long + b"\n", "empty"), (b"9" * long + b"\n", "bad"), (b"x" * long + b"\n", "bad"),
        (b"\x00" * 1000 + b"\n", "bad"), (b"1\x00\n", "bad"), (b"\x00q\n", "bad"), (b"q\x00\n", "bad"),
        (b"\x1b[2J\x1b]0;title\x07\n", "bad"), (b"\r\n", "empty"), (b"\t \x0b\x0c\r\n", "empty"),
        ("\u3000\u2028\u00a0\n".encode(), "empty"), ("\u00f8\n".encode(), "bad"), (b"0\n", "bad"),
        (f"{count + 1}\n".encode(), "bad"), (b"-1\n", "bad"), (b"+\n", "bad"), (b"1 2\n", "bad"), (b"3.0\n", "bad"),
        (b"qq\n", "bad"), (b"quit\n", "bad"), (b"18446744073709551616\n", "bad"), (b"\xef\xbb\xbf1\n", "bad"),
        ("\u0661\n".encode(), "bad"), ("\uff11\n".encode(), "bad"),
    ]
    tokens = [b"0", b"-1", b"abc", b"99999999999999999999999", b"1 2", b"+", b"\x00", b"\x1b[31m", b"\x07", b"q q",
              b"\x7f", "\u009b2J".encode(), b"4", b"1e3", b"0x1", b"++1"]
    flood = [(tokens[i % len(tokens)] + b"\n", "bad") for i in range(size.bad_picks)]
    lines = special + flood
    bad = sum(kind == "bad" for _, kind in lines)
    stdin = b"".join(line for line, _ in lines) + b"q\n1\n"
    cases = [Case("input: bad picks then q",
                  f"{len(lines)} lines before q: lines of {long} bytes (spaces, digits, letters), NUL bytes, "
                  f"escape sequences, Unicode white space and digits, and {size.bad_picks} bad picks",
                  stdin=stdin, input_bytes=long, markers=(CLEAR.encode(), PICK, GUIDE),
                  check=check_loop(len(lines), bad, 0))]
    # At the report's prompt a long line is a name no game holds: the list comes back
    # with the pick message.
    back = b"1\n" + b"z" * long + b"\n" + b"2\n" + b"\x00" * long + b"\n" + b"q\n"
    cases.append(Case("input: long lines at the report", f"picks, each answered with a line of {long} bytes",
                      stdin=back, input_bytes=long, markers=(CLEAR.encode(), PICK, GUIDE),
                      check=check_loop(2, 2, 2)))
    invalid = [b"\xff\xfe", b"\xc0\x80", b"\xed\xa0\x80", b"\xe2\x98", b"\xf8\x88\x80\x80\x80", b"\xf4\x90\x80\x80",
               b"1\x80", b"\x80" * long]
    for number, sequence in enumerate(invalid):
        stdin = b"0\nabc\n" + sequence + b"\n" + b"1\nq\n"
        cases.append(Case(f"input: invalid UTF-8 {number + 1}", f"two bad picks, then the line {sequence[:12]!r}"
                          + (f" ({len(sequence)} bytes)" if len(sequence) > 12 else ""),
                          stdin=stdin, input_bytes=len(sequence), markers=(CLEAR.encode(), PICK, GUIDE),
                          check=check_loop(2, 2, 0)))
    cases.append(Case("input: long line without line feed", f"a bad pick, then {long} bytes and end of input",
                      stdin=b"abc\n" + b"y" * long, input_bytes=long, markers=(CLEAR.encode(), PICK, GUIDE),
                      check=check_loop(2, 2, 0)))
    return cases


def hostile_cases(size, rows):
    """The runs on the hostile machine. `rows` is the first list run's rows (shown name -> number),
    which gives the numbers the loop picks."""
    biggest = max(read_of(size.manifest_bytes, "app manifest"), size.registry_string * 2)
    picks = [COUNTER_STRIKE, STEAM_EVIL, EPIC_EVIL, GOG_EVIL, UNINSTALL_EVIL, UNINSTALL_USER_EVIL,
             "Hostile GOG Long " + "g" * size.registry_string]
    numbers = [rows.get(shown(name)) for name in picks]
    stdin = b"".join(f"{number}\n\n".encode() for number in numbers if number) + b"q\n"
    cases = [
        Case("machine: --game 1", "report of the first game", args=("--game", "1"), input_bytes=biggest,
             check=check_report_once),
        Case("machine: loop picks", "the loop, picking the games with hostile names and the look name", stdin=stdin,
             input_bytes=biggest, markers=(CLEAR.encode(), PICK, GUIDE),
             check=check_reports([name for name, number in zip(picks, numbers) if number], look=LOOK_EVIL)),
    ]
    for stdout, what in (("closed", "standard output a pipe whose read end is closed"),
                         ("full", "standard output on a full device (/dev/full)")):
        for mode, args, stdin in (("--list", ("--list",), b""), ("--game 1", ("--game", "1"), b""),
                                  ("loop", (), b"1\n\nq\n")):
            cases.append(Case(f"output {stdout}: {mode}", what, args=args, stdin=stdin, stdout=stdout,
                              input_bytes=biggest))
    return cases


def list_case(size, name="machine: --list", what="the list of the hostile machine", settings_found=True,
              input_bytes=0, check=True):
    return Case(name, what, args=("--list",),
                input_bytes=max(input_bytes, read_of(size.manifest_bytes, "app manifest"), size.registry_string * 2),
                check=check_hostile_list(size, settings_found) if check else None)


def settings_cases(size):
    """(settings kind, case): the settings documents that replace the usual one, one run each."""
    return [
        ("folder", list_case(size, "settings: config.json is a folder", "a folder named config.json",
                             settings_found=False)),
        ("deep", list_case(size, "settings: nested", f"settings nested {size.settings_depth} levels deep",
                           input_bytes=size.settings_depth * 2, check=False)),
        ("huge", list_case(size, "settings: huge", f"settings of {size.settings_bytes / MIB:.2f} MiB",
                           settings_found=fits("settings", huge_settings(size.settings_bytes)),
                           input_bytes=read_of(size.settings_bytes, "settings"))),
    ]


def steam_path_cases(size):
    """(SteamPath kind, case): the Steam games must all be gone, everything else stays."""
    def check(outcome):
        text = outcome.output.text or ""
        rows = list_rows(text)
        failures = [f"{name!r} found, though SteamPath cannot be read" for name in (STEAM_SURVIVOR, LIBRARY_SURVIVOR)
                    if name in rows]
        if GOG_SURVIVOR not in rows or UNINSTALL_LAST not in rows:
            failures.append("the other sources lost games")
        return failures
    return [(kind, Case(f"registry: SteamPath {what}", f"SteamPath {what}", args=("--list",),
                        input_bytes=size.registry_string * 2, check=check))
            for kind, what in (("dword", "as a DWORD"), ("binary", "as binary data"),
                               ("megabyte", f"a string of {size.registry_string} characters"))]


# ---------------------------------------------------------------------------------------------
# Proof that nothing was changed

def file_snapshot(roots):
    """Every file and folder under `roots`: path -> (kind, size, modification time, SHA-256)."""
    snapshot = {}
    for root in roots:
        root = os.fsencode(root)
        for dirpath, dirnames, filenames in os.walk(root, followlinks=False):
            for name in dirnames + filenames:
                path = os.path.join(dirpath, name)
                status = os.lstat(path)
                if os.path.islink(path):
                    snapshot[path] = ("link", os.readlink(path))
                elif os.path.isdir(path):
                    snapshot[path] = ("folder",)
                else:
                    digest = hashlib.sha256()
                    with open(path, "rb") as stream:
                        while data := stream.read(MIB):
                            digest.update(data)
                    snapshot[path] = ("file", status.st_size, status.st_mtime_ns, digest.hexdigest())
    return snapshot


def registry_snapshot(prefix, keys=READ_KEYS):
    """The exported text of every key in `keys` (None for a key that does not exist)."""
    snapshot = {}
    for number, key in enumerate(keys):
        path = prefix.root / f"export-{number}.reg"
        if path.exists():
            path.unlink()
        prefix.wine("regedit", "/E", path, key, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1800)
        snapshot[key] = path.read_bytes() if path.exists() else None
        if path.exists():
            path.unlink()
    return snapshot


def differences(before, after):
    """The paths or keys whose entries differ, in words."""
    changed = []
    for key in sorted(set(before) | set(after), key=repr):
        if key not in before:
            changed.append(f"new: {os.fsdecode(key) if isinstance(key, bytes) else key}")
        elif key not in after:
            changed.append(f"gone: {os.fsdecode(key) if isinstance(key, bytes) else key}")
        elif before[key] != after[key]:
            changed.append(f"changed: {os.fsdecode(key) if isinstance(key, bytes) else key}")
    return changed


# ---------------------------------------------------------------------------------------------
# Files at and past their limits

SPARSE_BYTES = 2 << 30
LIMITS_LIBRARY = "D:\\SteamLibrary"
XBOX_LIBRARY = Path("XboxGames")


def limits_files():
    """A small machine with a readable file of every kind the checker reads: relative path -> bytes."""
    library_list = ('"libraryfolders"\n{\n\t"1"\n\t{\n\t\t"path"\t\t"' + LIMITS_LIBRARY.replace("\\", "\\\\")
                    + '"\n\t}\n}\n').encode()
    return {
        Path("Steam/steamapps/libraryfolders.vdf"): library_list,
        Path("Steam/steamapps/appmanifest_4200001.acf"): steam_manifest(4200001, "Limits Steam Home"),
        Path("Steam/steamapps/appmanifest_4200003.acf"): steam_manifest(4200003, "Limits Steam Manifest"),
        Path("SteamLibrary/steamapps/appmanifest_4200002.acf"): steam_manifest(4200002, "Limits Steam Library"),
        EPIC_DIR / "limits.item": epic_manifest("Limits Epic Game"),
        SETTINGS_FILE: b'{"enabled": true}',
        Path(".GamingRoot"): gaming_root(1, ["XboxGames"]),
        # A config that cannot be read leaves the manifest's name; a manifest that cannot be read
        # beside a config without a name leaves the folder's name.
        XBOX_LIBRARY / "Limits Config Folder" / "Content" / "MicrosoftGame.config":
            b'<Game><ShellVisuals DefaultDisplayName="Limits Xbox Config"/></Game>',
        XBOX_LIBRARY / "Limits Config Folder" / "Content" / "appxmanifest.xml": xbox_named("Limits Xbox Manifest"),
        XBOX_LIBRARY / "Limits Manifest Folder" / "Content" / "MicrosoftGame.config": b"<Game/>",
        XBOX_LIBRARY / "Limits Manifest Folder" / "Content" / "appxmanifest.xml": xbox_named("Limits Xbox Named"),
    }


def filled(head, unit, tail, total):
    """`head`, as many `unit` as fit, `tail`, then spaces: `total` bytes."""
    count = (total - len(head) - len(tail)) // len(unit) if unit else 0
    document = head + unit * count + tail
    return document + b" " * (total - len(document))


def worst_at_limit(kind):
    """A file of `kind` exactly at its limit, of the shape that costs the most to read: nothing but
    the smallest pieces its reader keeps, and a name at the end where one can be read."""
    total = LIMITS[kind]
    if kind == "libraryfolders.vdf":
        # Every line a library of its own, each listed; the machine's library last.
        last = b'"path" "' + LIMITS_LIBRARY.replace("\\", "\\\\").encode() + b'"\n'
        lines, used = [], len(last)
        while used + 24 <= total:
            lines.append(f'"path" "D:\\\\L{len(lines)}"\n'.encode())
            used += len(lines[-1])
        return filled(b"".join(lines) + last, b" ", b"", total)
    if kind == "app manifest":
        return filled(b'"AppState"\n{\n', b'"a" "b"\n', b'"appid" "4200003"\n"name" "Limits Steam Manifest"\n}\n', total)
    if kind == "Epic manifest":
        depth = (total - 80) // 2
        return filled(b'{"AppCategories": ["games"], "DisplayName": "Limits Epic Game", "x": ' + b"[" * depth,
                      b"", b"]" * depth + b"}", total)
    if kind == "settings":
        return filled(b'{"enabled": true, "games": [', b'{"exe":""},', b'{"exe":""}]}', total)
    if kind == ".GamingRoot":
        # As many missing folders as fit, each listed, then the library.
        names, used = [], 8 + 20
        while used + 2 * (len(f"M{len(names)}") + 1) <= total:
            names.append(f"M{len(names)}")
            used += 2 * (len(names[-1]) + 1)
        names.append("XboxGames")
        document = gaming_root(len(names), names)
        return document + b"\0" * (total - len(document))
    if kind == "MicrosoftGame.config":
        return filled(b'<Game><ShellVisuals DefaultDisplayName="Limits Xbox Config"/>', b"<a/>", b"</Game>", total)
    if kind == "appxmanifest.xml":
        return filled(b"<Package><Properties><DisplayName>Limits Xbox Named</DisplayName></Properties>", b"<a/>",
                      b"</Package>", total)
    raise ValueError(kind)


# The file of each kind that the runs take away, or put a sparse 2 GiB file or a worst file at the
# limit in the place of.
LIMIT_TARGETS = {
    "libraryfolders.vdf": Path("Steam/steamapps/libraryfolders.vdf"),
    "app manifest": Path("Steam/steamapps/appmanifest_4200003.acf"),
    "Epic manifest": EPIC_DIR / "limits.item",
    "settings": SETTINGS_FILE,
    ".GamingRoot": Path(".GamingRoot"),
    "MicrosoftGame.config": XBOX_LIBRARY / "Limits Config Folder" / "Content" / "MicrosoftGame.config",
    "appxmanifest.xml": XBOX_LIBRARY / "Limits Manifest Folder" / "Content" / "appxmanifest.xml",
}

# A run with a sparse file ends at once: it reads one byte past the limit, never the 2 GiB.
AT_ONCE_SECONDS = 5.0
# What the files the checker reads may make it hold at the peak, Wine and the program's own share
# included, whatever their sizes: docs/reliability.md says how this follows from the limits.
FILES_BOUND = 100 * MIB


def load_limits_machine(prefix):
    prefix.load_machine(reg_key(STEAM_KEY, [("SteamPath", reg_string("D:\\Steam"))]), limits_files())


def within_files_bound(outcome):
    if outcome.peak_kib * 1024 > FILES_BOUND:
        return [f"peak {outcome.peak_kib // 1024} MiB, over the {FILES_BOUND // MIB} MiB that the limits allow"]
    return []


def same_list(expected, at_once=False):
    """A check: the list screen is `expected`, the peak within FILES_BOUND (and, when `at_once`,
    the run took no time to speak of)."""
    def check(outcome):
        failures = within_files_bound(outcome)
        if outcome.output.text != expected:
            failures.append(f"the list differs: {(outcome.output.text or '')[:300]!r}, not {expected[:300]!r}")
        if at_once and outcome.seconds > AT_ONCE_SECONDS:
            failures.append(f"took {outcome.seconds:.1f} s, not at once")
        return failures
    return check


def limit_runs(prefix, timeout, record=lambda outcome: outcome):
    """On the limits machine: the list with every file, then for each kind of file the list without
    it, with a sparse 2 GiB file in its place (the same screen as without it, at once) and with the
    costliest file at its limit (read whole: the same screen as with the ordinary file), the file
    put back after; then the costliest settings and Epic Games manifest at once. Returns every
    outcome, each handed to `record` as it comes."""
    outcomes = []

    def run(name, what, check=None, input_bytes=0):
        outcome = record(run_case(prefix, Case(f"limits: {name}", what, args=("--list",), input_bytes=input_bytes,
                                               check=check), timeout))
        outcomes.append(outcome)
        return outcome.output.text if outcome.output else None

    everything = run("every file", "the limits machine, a readable file of each kind", check=within_files_bound)
    for kind, relative in LIMIT_TARGETS.items():
        target = prefix.machine_dir / relative
        original = target.read_bytes()
        try:
            target.unlink()
            without = run(f"no {kind}", f"the limits machine without its {kind}", check=within_files_bound)
            with open(target, "wb") as stream:
                stream.truncate(SPARSE_BYTES)
            run(f"sparse 2 GiB {kind}", f"a sparse file of 2 GiB as its {kind}", check=same_list(without, True),
                input_bytes=LIMITS[kind])
            target.write_bytes(worst_at_limit(kind))
            run(f"costliest {kind} at its limit", f"a {kind} of {LIMITS[kind]} bytes in the shape that costs the most",
                check=same_list(everything), input_bytes=LIMITS[kind])
        finally:
            target.write_bytes(original)
    pair = {kind: prefix.machine_dir / LIMIT_TARGETS[kind] for kind in ("settings", "Epic manifest")}
    originals = {kind: path.read_bytes() for kind, path in pair.items()}
    try:
        for kind, path in pair.items():
            path.write_bytes(worst_at_limit(kind))
        run("costliest settings and Epic manifest", "the settings, kept for the run, and the costliest other file, "
            "both at their limits", check=same_list(everything), input_bytes=2 * MIB)
    finally:
        for kind, path in pair.items():
            path.write_bytes(originals[kind])
    return outcomes


# ---------------------------------------------------------------------------------------------
# Game folders: the install folders sources record, and the trees in them

# The look at a game's folder (src/scan/game_folder.hpp) lists folders at most this deep, counted
# from the game's folder (0), and considers at most this many entries of one listing, the first
# the system gives: Wine, like NTFS, lists a folder in the order of its names.
FOLDER_DEPTH_LIMIT = 6
ENTRIES_CONSIDERED = 10_000

# A drive Wine is told is a floppy (removable) and one it is told is a CD-ROM, each holding a
# marked game folder; and a letter that is no drive at all.
OTHER_DRIVES = {"r": "floppy", "o": "cdrom"}
MISSING_DRIVE = "M"

# D:\Games\Marked ships Easy Anti-Cheat: every install folder that names it in a form the checker
# must not use, or through a drive it must not touch, would show the marker if it were looked at.
MARKED = "Games/Marked"
MARKER = {"EasyAntiCheat/EasyAntiCheat_x64.dll": b"", "Marked.exe": b"MZ"}
# A folder shipping BattlEye, named in forms that must still reach it.
QUOTED = "Games/Quoted"
# The longest text a registry string names a path with.
LONGEST_PATH = 32_767


@dataclass(frozen=True)
class FolderGame:
    name: str              # as its source records it
    source: str            # its source's label, the first item of the details line
    what: str              # what its source records, in words
    found: tuple = ()      # the anti-cheats its report must name as found in its folder


def steam_manifest_with_folder(app_id, name, installdir):
    escaped = installdir.replace("\\", "\\\\")
    return (f'"AppState"\n{{\n\t"appid"\t\t"{app_id}"\n\t"name"\t\t"{name}"\n'
            f'\t"installdir"\t\t"{escaped}"\n}}\n').encode()


def long_install_folder():
    """An install folder of LONGEST_PATH characters: names of 254 characters one below the other."""
    folder = "D:\\Games"
    while len(folder) < LONGEST_PATH:
        folder += "\\" + "x" * min(254, LONGEST_PATH - len(folder) - 1)
    return folder


def folders_machine(size):
    """The machine of the game folder runs: (registry text, files of D:, host symbolic links of D:
    (path -> target), files of the other drives (letter -> files), the games)."""
    depth = size.folder_depth
    # The markers at the bottoms of the deep trees lie out of the look's reach.
    assert depth > FOLDER_DEPTH_LIMIT
    files = {f"{MARKED}/{name}": content for name, content in MARKER.items()}
    files.update({
        f"{QUOTED}/BattlEye/BEService.exe": b"", f"{QUOTED}/Quoted.exe": b"MZ",
        "Games/Not A Folder": b"MZ",
        # Deep trees: a chain of folders the Epic Games manifest's executable leads down, one of
        # anti-cheat folders (listed wherever they are), each with a marker at its bottom only.
        "Games/Deep Tree/pb/pbsv.dll": b"",
        "Games/Deep Tree/" + "d/" * depth + "DeepTree.exe": b"MZ",
        "Games/Deep Tree/" + "d/" * depth + "EasyAntiCheat/EasyAntiCheat_x64.dll": b"",
        "Games/Deep Tree/" + "HShield/" * depth + "HSInst.dll": b"",
        # Names with control characters beside a marker; a folder whose own name has them.
        "Games/Control Names/\x1b[2J\x07 Game.exe": b"MZ",
        "Games/Control Names/\r\n.dll": b"",
        "Games/Control Names/\x7f\u009b31m/inner.txt": b"",
        "Games/Control Names/EasyAntiCheat\x1b[2J/EasyAntiCheat_x64.dll": b"",
        "Games/Control Names/EasyAntiCheat/EasyAntiCheat_EOS_Setup.exe": b"",
        "Games/Evil \x1b[2J\x07/EasyAntiCheat/EasyAntiCheat_x64.dll": b"",
        # A game folder of links: its only markers lie in its parent, reached only through them.
        "Linked/Game/Game.exe": b"MZ",
        "Linked/Game/bin/x64/Game.exe": b"MZ",
        "Linked/BattlEye/BEService.exe": b"",
        "Linked/EasyAntiCheat/EasyAntiCheat_x64.dll": b"",
        "Linked/anybrainSDK.dll": b"",
        # The many files are written by write_many_files; around them, a marker whose name sorts
        # first and one whose name sorts last.
        "Games/Many Files/BattlEye/BEService.exe": b"",
        "Games/Many Files/zzz/EasyAntiCheat/EasyAntiCheat_x64.dll": b"",
        EPIC_DIR / "device.item": epic_manifest("Hostile Folder Device Path",
                                                InstallLocation="\\\\?\\D:\\Games\\Marked"),
        EPIC_DIR / "local-device.item": epic_manifest("Hostile Folder Local Device",
                                                      InstallLocation="\\\\.\\D:\\Games\\Marked"),
        EPIC_DIR / "deep.item": epic_manifest("Hostile Folder Deep Tree", InstallLocation="D:\\Games\\Deep Tree",
                                              LaunchExecutable="d/" * depth + "DeepTree.exe"),
        "Steam/steamapps/appmanifest_4300001.acf":
            steam_manifest_with_folder(4300001, "Hostile Folder Steam Climbs Out", "..\\..\\..\\Games\\Marked"),
        "Steam/steamapps/appmanifest_4300002.acf":
            steam_manifest_with_folder(4300002, "Hostile Folder Steam Share", "\\\\nohost\\share\\Marked"),
    })
    links = {"Linked/Game/up": "..", "Linked/Game/bin/x64/loop": "../..", "Linked/Game/BattlEye": "../BattlEye"}
    other_drives = {letter: {f"{MARKED}/{name}": content for name, content in MARKER.items()}
                    for letter in OTHER_DRIVES}
    many_found = (("Easy Anti-Cheat", "BattlEye") if size.folder_files + 2 <= ENTRIES_CONSIDERED else ("BattlEye",))
    control_name = "Hostile Folder \x1b[2J\x07 Control \r\n Names \u009b1m"
    # (name, InstallLocation as registry data, what, anti-cheats found)
    uninstall = [
        ("Hostile Folder Marked", reg_string("D:\\Games\\Marked"), "the marked folder itself",
         ("Easy Anti-Cheat",)),
        ("Hostile Folder Share", reg_string("\\\\nohost\\share\\Games\\Marked"), "a network share (UNC path)", ()),
        ("Hostile Folder Relative", reg_string("Games\\Marked"), "a relative path", ()),
        ("Hostile Folder Drive Relative", reg_string("D:Games\\Marked"), "a path relative to drive D:'s folder",
         ()),
        ("Hostile Folder Quoted", reg_string('"D:\\Games\\Quoted\\"'), "a quoted path with a trailing separator",
         ("BattlEye",)),
        ("Hostile Folder Windows", reg_string("C:\\Games\\..\\..\\Windows"), "C:\\Games\\..\\..\\Windows", ()),
        ("Hostile Folder Climbs Out", reg_string("D:\\Games\\Unused\\..\\Marked"), "a path through ..", ()),
        ("Hostile Folder Long Path", reg_string(long_install_folder()),
         f"{LONGEST_PATH} characters, names of 254 one below the other", ()),
        ("Hostile Folder Long Separators", reg_string("D:\\Games\\Quoted" + "\\" * (LONGEST_PATH - 15)),
         f"the quoted folder followed by separators to {LONGEST_PATH} characters", ("BattlEye",)),
        ("Hostile Folder Removable", reg_string("R:\\Games\\Marked"), "on a removable drive (floppy)", ()),
        ("Hostile Folder Optical", reg_string("O:\\Games\\Marked"), "on a CD-ROM drive", ()),
        ("Hostile Folder Missing Drive", reg_string(f"{MISSING_DRIVE}:\\Games\\Marked"),
         "on a drive that is not there", ()),
        ("Hostile Folder A File", reg_string("D:\\Games\\Not A Folder"), "a file, not a folder", ()),
        ("Hostile Folder Link Loop", reg_string("D:\\Linked\\Game"),
         "a folder of host links to its parent, to itself and to a BattlEye folder", ()),
        ("Hostile Folder Many Files", reg_string("D:\\Games\\Many Files"), f"a folder of {size.folder_files} files",
         many_found),
        ("Hostile Folder Deep Registry", reg_string("D:\\Games\\Deep Tree"), f"trees {depth} levels deep",
         ("PunkBuster",)),
        (control_name, reg_string("D:\\Games\\Control Names"),
         "names with control characters, its own and its files'", ("Easy Anti-Cheat",)),
        ("Hostile Folder Control Path", reg_hex(1, utf16z("D:\\Games\\Evil \x1b[2J\x07")),
         "a path with control characters", ()),
    ]
    registry = [reg_key(STEAM_KEY, [("SteamPath", reg_string("D:\\Steam"))]),
                reg_key(f"{GOG_KEY}\\4300003", [("gameName", reg_string("Hostile Folder GOG Quoted")),
                                                 ("path", reg_string('"D:/Games/Quoted/"'))])]
    games = [FolderGame("Hostile Folder Device Path", "Epic Games", "\\\\?\\D:\\Games\\Marked"),
             FolderGame("Hostile Folder Local Device", "Epic Games", "\\\\.\\D:\\Games\\Marked"),
             FolderGame("Hostile Folder Deep Tree", "Epic Games",
                        f"its executable {depth} levels deep, trees {depth} levels deep", ("PunkBuster",)),
             FolderGame("Hostile Folder Steam Climbs Out", "Steam", "installdir ..\\..\\..\\Games\\Marked"),
             FolderGame("Hostile Folder Steam Share", "Steam", "installdir \\\\nohost\\share\\Marked"),
             FolderGame("Hostile Folder GOG Quoted", "GOG", 'path "D:/Games/Quoted/"', ("BattlEye",))]
    for number, (name, location, what, found) in enumerate(uninstall):
        values = [("DisplayName", reg_hex(1, utf16z(name)) if name == control_name else reg_string(name)),
                  ("Publisher", reg_string("Electronic Arts")), ("InstallLocation", location)]
        registry.append(reg_key(f"{UNINSTALL_64}\\HostileFolder{number:02d}", values))
        games.append(FolderGame(name, "EA app", what, found))
    return "".join(registry), files, links, other_drives, games


def write_many_files(folder, count):
    folder.mkdir(parents=True, exist_ok=True)
    for number in range(count):
        os.close(os.open(folder / f"f{number:06d}.dat", os.O_WRONLY | os.O_CREAT, 0o644))


def load_folders_machine(prefix, size):
    """Loads the game folder machine, its links and its other drives; returns its games."""
    registry, files, links, other_drives, games = folders_machine(size)
    prefix.load_machine(registry, {})
    write_file_tree(files, prefix.machine_dir)
    write_many_files(prefix.machine_dir / "Games/Many Files", size.folder_files)
    for path, target in links.items():
        os.symlink(target, prefix.machine_dir / path)
    prefix.add_drives({letter: (kind, other_drives[letter]) for letter, kind in OTHER_DRIVES.items()})
    return games


def unload_folders_machine(prefix):
    """Takes the other drives away again."""
    prefix.remove_drives(OTHER_DRIVES)


def folder_report(game):
    """The report the game's folder gives: rules only, the general rules, the anti-cheats found."""
    items = [game.source] + ([", ".join(game.found) + " found in its folder"] if game.found else [])
    return report_screen(shown(game.name), details(*items), GENERAL_RULES, on_file=False)


def exactly(expected):
    """A check: the output is `expected`, byte for byte, and came at once."""
    def check(outcome):
        failures = []
        if outcome.output.text != expected:
            failures.append(f"the screen differs: {(outcome.output.text or '')[:600]!r}, not {expected[:600]!r}")
        if outcome.seconds > AT_ONCE_SECONDS:
            failures.append(f"took {outcome.seconds:.1f} s, not at once")
        return failures
    return check


def folder_runs(prefix, games, timeout, record=lambda outcome: outcome):
    """On the game folder machine: the list (which looks at no game's folder), then the report of
    each game. Returns every outcome, each handed to `record` as it comes."""
    names = sorted((game.name for game in games), key=str.lower)
    listing = Case("folders: --list", f"the list of {len(games)} games", args=("--list",),
                   check=exactly(list_screen([shown(name) for name in names])))
    outcomes = [record(run_case(prefix, listing, timeout))]
    for game in games:
        report = Case(f"folders: {shown(game.name).removeprefix('Hostile Folder ')}", game.what,
                      args=("--game", str(names.index(game.name) + 1)), check=exactly(folder_report(game)))
        outcomes.append(record(run_case(prefix, report, timeout)))
    return outcomes


# ---------------------------------------------------------------------------------------------
# The full run

def run_everything(prefix, size, say=print):
    """Runs every case of `size` in `prefix`; returns (outcomes, figures)."""
    figures = {"size": size.name}
    outcomes = []

    def record(outcome):
        outcomes.append(outcome)
        verdict = "ok" if not outcome.failures else "FAILED: " + "; ".join(outcome.failures)
        out = f"{outcome.output.total} bytes out" if outcome.output else outcome.case.stdout
        say(f"  {outcome.case.name:<42} status {outcome.status}  {outcome.seconds:7.2f} s  "
            f"peak {outcome.peak_kib / 1024:7.1f} MiB  {out}  {verdict}")
        return outcome

    say("Input cases, on a machine of three games:")
    load_input_machine(prefix)
    for case in input_cases(size):
        record(run_case(prefix, case, size.timeout))

    say("Limits cases, on a machine of one file of each kind:")
    load_limits_machine(prefix)
    limit_runs(prefix, size.timeout, record)

    say(f"Game folder cases ({size.folder_files} files in one folder, trees {size.folder_depth} levels deep):")
    try:
        games = load_folders_machine(prefix, size)
        roots = [prefix.machine_dir] + [prefix.other_drive_folder(letter) for letter in OTHER_DRIVES]
        before = file_snapshot(roots)
        folder_runs(prefix, games, size.timeout, record)
        folders_changed = differences(before, file_snapshot(roots))
    finally:
        unload_folders_machine(prefix)

    say(f"Building the hostile machine ({size.name})...")
    machine = HostileMachine(size)
    machine.load(prefix)
    figures.update(machine.figures)
    say(f"  D: holds {machine.figures['files']} files, {machine.figures['file_bytes'] / MIB:.1f} MiB, written in "
        f"{machine.figures['files_seconds']} s; registry: {machine.figures['registry_files']} .reg files, "
        f"{machine.figures['registry_text_bytes'] / MIB:.1f} MiB, imported in "
        f"{sum(machine.figures['registry_import_seconds']):.1f} s ({machine.figures['registry_import_seconds']})")
    say("Machine cases:")
    started = time.monotonic()
    files_before = file_snapshot([prefix.machine_dir])
    registry_before = registry_snapshot(prefix)
    figures["snapshot_seconds"] = round(time.monotonic() - started, 1)
    listing = record(run_case(prefix, list_case(size), size.timeout))
    rows = list_rows(listing.output.text or "")
    figures["list_rows"] = len(rows)
    for case in hostile_cases(size, rows):
        record(run_case(prefix, case, size.timeout))
    changed = differences(files_before, file_snapshot([prefix.machine_dir]))
    changed += differences(registry_before, registry_snapshot(prefix))

    # Each of these runs swaps one part of the machine first, so only the run itself is compared.
    variants = [(machine.use_settings, kind, "hostile", case) for kind, case in settings_cases(size)]
    variants += [(machine.use_steam_path, kind, "string", case) for kind, case in steam_path_cases(size)]
    for swap, kind, usual, case in variants:
        swap(prefix, kind)
        before = file_snapshot([prefix.machine_dir])
        outcome = record(run_case(prefix, case, size.timeout))
        changed += differences(before, file_snapshot([prefix.machine_dir]))
        if kind == "deep" and outcome.output and outcome.output.text is not None:
            figures["deep_settings_found"] = RULES_ONLY_HINT not in outcome.output.text
        swap(prefix, usual)
    figures["changed"] = folders_changed + changed
    return outcomes, figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--size", choices=sorted(SIZES), default="full")
    parser.add_argument("--json", help="write the figures of the run to this file")
    args = parser.parse_args()
    size = SIZES[args.size]
    started = time.monotonic()
    prefix = WinePrefix(checker=args.exe, launcher=args.launcher)
    try:
        print(f"Starting Wine in {prefix.root}...", flush=True)
        prefix.boot()
        outcomes, figures = run_everything(prefix, size, say=lambda text: print(text, flush=True))
    finally:
        prefix.close()
    failed = [o for o in outcomes if o.failures]
    print()
    print(f"Runs: {len(outcomes)}; failed: {len(failed)}; non-zero exits: "
          f"{sum(o.status != 0 for o in outcomes)}; hung: {sum(o.timed_out for o in outcomes)}; "
          f"highest peak: {max(o.peak_kib for o in outcomes) / 1024:.1f} MiB; "
          f"files or keys changed: {len(figures['changed'])} {figures['changed'][:10]}; "
          f"time: {time.monotonic() - started:.0f} s")
    if args.json:
        figures["runs"] = [{"name": o.case.name, "input": o.case.what, "status": o.status, "seconds": o.seconds,
                            "peak_mib": round(o.peak_kib / 1024, 1),
                            "output_bytes": o.output.total if o.output else None,
                            "failures": o.failures} for o in outcomes]
        Path(args.json).write_text(json.dumps(figures, indent=1))
    sys.exit(1 if failed or figures["changed"] else 0)


if __name__ == "__main__":
    main()
