#!/usr/bin/env python3
"""Makes the table of the anti-cheats AreWeAntiCheatYet's public list names per store id.

    gen_anti_cheat_table.py extract --list DIR --commit HASH --date YYYY-MM-DD [--out DIR]
    gen_anti_cheat_table.py generate [--extract FILE] [--out DIR]

`extract` reads DIR/games.json (the list as its repository has it) and writes the facts the
program uses into data/anti-cheat-list/: extract.json (per entry of the list, in its order,
its Steam app id, its Epic namespace and its anti-cheat names, nothing else), the list's
LICENSE, and SOURCE.md. `generate` turns extract.json into src/rules/anti_cheat_list.hpp/.cpp.
All the rules on spellings and ids are in `generate`; `extract` only copies.
"""

import argparse
import collections
import json
import pathlib
import re
import shutil
import sys

UPSTREAM = "AreWeAntiCheatYet"
UPSTREAM_REPOSITORY = "github.com/AreWeAntiCheatYet/AreWeAntiCheatYet"

# How the names the program finds in a game's folder are spelt: the list's case variants of
# these names take this spelling.
MARKER_SPELLINGS = (
    "Easy Anti-Cheat",
    "BattlEye",
    "EA anticheat",
    "nProtect GameGuard",
    "XIGNCODE3",
    "PunkBuster",
    "Anti-Cheat Expert",
    "NEAC Protect",
    "Ricochet",
    "miHoYo Protect",
    "EQU8",
    "Nexon Game Security",
    "AhnLab HackShield",
    "AnyBrain",
)
# Another name for one of them, by lower-case form -> the lower-case form it stands for.
ALIASES = {"valve anti-cheat": "vac"}
FIXED_SPELLINGS = {name.lower(): name for name in MARKER_SPELLINGS + ("VAC",)}
# Names that name no anti-cheat, by lower-case form.
LEFT_OUT = {"unknown (custom)", "custom (unknown)"}

STEAM_ID = re.compile(r"\+?[0-9]+")
UINT32_MAX = 0xFFFFFFFF
UINT16_MAX = 0xFFFF
CONTROL = re.compile(r"[\x00-\x1f\x7f-\x9f]")


def fail(message):
    sys.exit(f"gen_anti_cheat_table: {message}")


def repository_root():
    return pathlib.Path(__file__).resolve().parent.parent


# ---------------------------------------------------------------------------------------
# extract


def extract_entries(games, skipped):
    """The store ids and names of each entry of `games`, in order. A value that is not a
    string where the list writes one is left out and counted in `skipped`."""
    if not isinstance(games, list):
        fail("games.json does not hold a list of entries")
    entries = []
    for number, game in enumerate(games):
        if not isinstance(game, dict):
            fail(f"entry {number} of games.json is not an object")
        entry = {}
        store_ids = game.get("storeIds", {})
        if not isinstance(store_ids, dict):
            skipped["storeIds that are not an object"] += 1
            store_ids = {}
        if "steam" in store_ids:
            if isinstance(store_ids["steam"], str):
                entry["steam"] = store_ids["steam"]
            else:
                skipped["Steam ids that are not text"] += 1
        if "epic" in store_ids:
            epic = store_ids["epic"]
            namespace = epic.get("namespace") if isinstance(epic, dict) else None
            if isinstance(namespace, str):
                entry["epic"] = namespace
            else:
                skipped["Epic ids without a namespace as text"] += 1
        names = game.get("anticheats", [])
        if not isinstance(names, list):
            skipped["anticheats that are not a list"] += 1
            names = []
        kept = [name for name in names if isinstance(name, str)]
        skipped["anti-cheat names that are not text"] += len(names) - len(kept)
        entry["anticheats"] = kept
        entries.append(entry)
    return entries


def write_extract(path, commit, date, entries):
    lines = [
        "{",
        f'  "list": "{UPSTREAM} games.json",',
        f'  "commit": {json.dumps(commit)},',
        f'  "date": {json.dumps(date)},',
        '  "entries": [',
    ]
    for number, entry in enumerate(entries):
        comma = "," if number + 1 < len(entries) else ""
        lines.append("    " + json.dumps(entry, ensure_ascii=False) + comma)
    lines += ["  ]", "}", ""]
    path.write_text("\n".join(lines), encoding="utf-8")


def source_note(commit, date, entries):
    with_ids = sum(1 for entry in entries if "steam" in entry or "epic" in entry)
    return "\n".join([
        "# The anti-cheats a public list names per game",
        "",
        f"`extract.json` holds facts taken from `games.json`, {UPSTREAM}'s list of games and",
        f"their anti-cheats, as it stands at commit {commit}",
        f"({date}) of its public repository ({UPSTREAM_REPOSITORY}).",
        "`LICENSE` is that list's MIT licence; a copy of the program carries it in",
        "THIRD-PARTY-NOTICES.txt.",
        "",
        f"Per entry of the list, in its order ({len(entries)} entries, {with_ids} with a store id): `steam`,",
        "the Steam app id as the list writes it; `epic`, the Epic namespace (an `.item` manifest's",
        "`CatalogNamespace`); `anticheats`, the names as the list spells them. Nothing else is taken:",
        "not the game's name, nor its `status` (how it runs on Linux), nor its notes. The entries",
        "without a store id stay because every entry counts when the generator picks the spelling of",
        "a name.",
        "",
        "`tools/gen_anti_cheat_table.py extract` makes these three files from the list;",
        "`tools/gen_anti_cheat_table.py generate` turns `extract.json` into",
        "`src/rules/anti_cheat_list.hpp/.cpp`.",
        "",
    ])


def run_extract(args):
    source = pathlib.Path(args.list)
    out = pathlib.Path(args.out)
    if not re.fullmatch(r"[0-9a-f]{40}", args.commit):
        fail("--commit takes the list's full commit hash (40 hex digits)")
    if not re.fullmatch(r"[0-9]{4}-[0-9]{2}-[0-9]{2}", args.date):
        fail("--date takes the commit's date as YYYY-MM-DD")
    for name in ("games.json", "LICENSE"):
        if not (source / name).is_file():
            fail(f"no {name} in {source}")
    with open(source / "games.json", encoding="utf-8") as handle:
        games = json.load(handle)
    skipped = collections.Counter()
    entries = extract_entries(games, skipped)
    out.mkdir(parents=True, exist_ok=True)
    write_extract(out / "extract.json", args.commit, args.date, entries)
    shutil.copyfile(source / "LICENSE", out / "LICENSE")
    (out / "SOURCE.md").write_text(source_note(args.commit, args.date, entries), encoding="utf-8")
    left_out = ", ".join(f"{count} {what}" for what, count in sorted(skipped.items()) if count) or "nothing"
    print(f"extract: {len(entries)} entries, "
          f"{sum('steam' in entry for entry in entries)} Steam ids, "
          f"{sum('epic' in entry for entry in entries)} Epic namespaces; left out: {left_out}")


# ---------------------------------------------------------------------------------------
# generate


def steam_app_id(text):
    """The app id `text` stands for, read as the program reads a Steam manifest's appid (an
    optional '+', ASCII digits, at most 2^32 - 1); none for any other text."""
    if not STEAM_ID.fullmatch(text):
        return None
    value = int(text.lstrip("+"))
    return value if value <= UINT32_MAX else None


def spellings(entries, skipped):
    """Lower-case form -> the spelling the table shows, for every name of `entries` that
    stays, and each entry's names as lower-case forms (in order, without repeats)."""
    entry_keys = []
    votes = collections.defaultdict(collections.Counter)
    for entry in entries:
        keys = []
        seen_spellings = set()
        for raw in entry["anticheats"]:
            name = raw.strip()
            if not name or CONTROL.search(name):
                skipped["anti-cheat names that are empty or hold control characters"] += 1
                continue
            key = name.lower()
            key = ALIASES.get(key, key)
            if key in LEFT_OUT:
                continue
            if name not in seen_spellings:
                seen_spellings.add(name)
                votes[key][name] += 1
            if key not in keys:
                keys.append(key)
        entry_keys.append(keys)
    shown = {}
    for key, counts in votes.items():
        if key in FIXED_SPELLINGS:
            shown[key] = FIXED_SPELLINGS[key]
        else:
            # Most entries' spelling; of equals, the first in byte order.
            shown[key] = min(counts, key=lambda spelling: (-counts[spelling], spelling.encode("utf-8")))
    return shown, entry_keys


def build_table(extract):
    """(Steam app id -> names, Epic namespace -> names, what was left out), names in the
    list's order; ids whose names are all left out are not in the table."""
    entries = extract.get("entries")
    if not isinstance(entries, list):
        fail("the extract has no list of entries")
    for entry in entries:
        if (not isinstance(entry, dict) or not set(entry) <= {"steam", "epic", "anticheats"}
                or not all(isinstance(entry[key], str) for key in ("steam", "epic") if key in entry)
                or not isinstance(entry.get("anticheats"), list)
                or not all(isinstance(name, str) for name in entry["anticheats"])):
            fail(f"not an entry of an extract: {entry!r}")
    skipped = collections.Counter()
    shown, entry_keys = spellings(entries, skipped)
    steam = {}
    epic = {}
    for entry, keys in zip(entries, entry_keys):
        targets = []
        if "steam" in entry:
            app_id = steam_app_id(entry["steam"])
            if app_id is None:
                skipped["Steam ids that are not an unsigned 32-bit decimal"] += 1
            else:
                targets.append(steam.setdefault(app_id, []))
        if "epic" in entry:
            if entry["epic"]:
                targets.append(epic.setdefault(entry["epic"], []))
            else:
                skipped["empty Epic namespaces"] += 1
        for names in targets:
            # An id listed twice: the first entry's names, then the other's new ones.
            names.extend(shown[key] for key in keys if shown[key] not in names)
    for table, what in ((steam, "Steam ids"), (epic, "Epic namespaces")):
        for store_id in [store_id for store_id, names in table.items() if not names]:
            del table[store_id]
            skipped[f"{what} with no name left"] += 1
    return steam, epic, skipped


def place_lists(lists):
    """One pool of names holding each of `lists` as a run: (pool, list -> first index). A list
    that is a run of a longer one shares it."""
    pool = []
    first = {}
    for names in sorted(set(lists), key=lambda names: (-len(names), [name.encode("utf-8") for name in names])):
        for start in range(len(pool) - len(names) + 1):
            if tuple(pool[start:start + len(names)]) == names:
                first[names] = start
                break
        else:
            first[names] = len(pool)
            pool.extend(names)
    return pool, first


def cpp_string(text):
    """`text` as a C++ string literal: printable ASCII as it is, every other byte in octal."""
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\':
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F:
            out.append(char)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def comment_text(text):
    """`text` safe inside a // comment: printable ASCII but the backslash (which could join the
    next line to the comment) as it is, other characters as \\u escapes."""
    return "".join(char if 0x20 <= ord(char) < 0x7F and char != "\\" else f"\\u{ord(char):04X}" for char in text)


def generate_files(extract):
    """(header text, source text, summary line) for `extract`."""
    steam, epic, skipped = build_table(extract)
    commit = extract.get("commit")
    date = extract.get("date")
    if not isinstance(commit, str) or not re.fullmatch(r"[0-9a-f]{40}", commit):
        fail("the extract has no commit hash")
    if not isinstance(date, str) or not re.fullmatch(r"[0-9]{4}-[0-9]{2}-[0-9]{2}", date):
        fail("the extract has no date")
    steam_rows = sorted(steam.items())
    epic_rows = sorted(epic.items(), key=lambda row: row[0].encode("utf-8"))
    names = sorted({name for _, row in steam_rows + epic_rows for name in row}, key=lambda name: name.encode("utf-8"))
    index = {name: number for number, name in enumerate(names)}
    pool, first = place_lists([tuple(row) for _, row in steam_rows + epic_rows])
    if len(pool) > UINT16_MAX:
        fail("the pool of name lists is too long for 16-bit indexes")

    generated = "Generated by tools/gen_anti_cheat_table.py from data/anti-cheat-list/extract.json; do not edit."
    title = f"The anti-cheats {UPSTREAM}'s public list names per Steam app id and Epic namespace"

    header = [
        f"// {title}.",
        f"// {generated}",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstdint>",
        "#include <string_view>",
        "",
        "// The commit of the list the table was made from, and its date.",
        f"inline constexpr std::string_view ANTI_CHEAT_LIST_COMMIT = {cpp_string(commit)};",
        f"inline constexpr std::string_view ANTI_CHEAT_LIST_DATE = {cpp_string(date)};",
        "",
        "// The names `first` to `first + count - 1` of ANTI_CHEAT_NAME_LISTS.",
        "struct AntiCheatNames {",
        "    std::uint16_t first;",
        "    std::uint16_t count;",
        "};",
        "",
        "// The names the list gives one Steam app, in the list's order.",
        "struct SteamAntiCheats {",
        "    std::uint32_t app_id;",
        "    AntiCheatNames names;",
        "};",
        "",
        "// The names the list gives one Epic catalog namespace, in the list's order.",
        "struct EpicAntiCheats {",
        "    std::string_view catalog_namespace;",
        "    AntiCheatNames names;",
        "};",
        "",
        "// Every name the table gives, each once, sorted by bytes.",
        f"extern const std::array<std::string_view, {len(names)}> ANTI_CHEAT_NAMES;",
        "",
        "// The names of every id as runs of one pool; ids with the same names share a run.",
        f"extern const std::array<std::string_view, {len(pool)}> ANTI_CHEAT_NAME_LISTS;",
        "",
        "// Sorted by app id, each id once; every id has at least one name.",
        f"extern const std::array<SteamAntiCheats, {len(steam_rows)}> ANTI_CHEAT_STEAM_APPS;",
        "",
        "// Sorted by the bytes of the namespace, each once; every namespace has at least one name.",
        f"extern const std::array<EpicAntiCheats, {len(epic_rows)}> ANTI_CHEAT_EPIC_NAMESPACES;",
        "",
    ]

    # constexpr, so that the runs below are constant expressions pointing into these names and
    # every table is filled in at compile time, with no code run at start-up.
    source = [
        f"// {title},",
        f"// from the list's commit {commit[:8]} ({date}).",
        f"// {generated}",
        '#include "rules/anti_cheat_list.hpp"',
        "",
        f"constexpr std::array<std::string_view, {len(names)}> ANTI_CHEAT_NAMES = {{{{",
    ]
    source += [f"    {cpp_string(name)}," for name in names]
    source += [
        "}};",
        "",
        f"constexpr std::array<std::string_view, {len(pool)}> ANTI_CHEAT_NAME_LISTS = {{{{",
    ]
    width = len(f"ANTI_CHEAT_NAMES[{len(names) - 1}],")
    source += [f"    {f'ANTI_CHEAT_NAMES[{index[name]}],':<{width}} // {number}: {comment_text(name)}"
               for number, name in enumerate(pool)]
    source += [
        "}};",
        "",
        f"constexpr std::array<SteamAntiCheats, {len(steam_rows)}> ANTI_CHEAT_STEAM_APPS = {{{{",
    ]
    source += [f"    {{{app_id}, {{{first[tuple(row)]}, {len(row)}}}}}," for app_id, row in steam_rows]
    source += [
        "}};",
        "",
        f"constexpr std::array<EpicAntiCheats, {len(epic_rows)}> ANTI_CHEAT_EPIC_NAMESPACES = {{{{",
    ]
    source += [f"    {{{cpp_string(namespace)}, {{{first[tuple(row)]}, {len(row)}}}}}," for namespace, row in epic_rows]
    source += ["}};", ""]

    left_out = ", ".join(f"{count} {what}" for what, count in sorted(skipped.items()) if count) or "nothing"
    summary = (f"generate: {len(steam_rows)} Steam ids, {len(epic_rows)} Epic namespaces, {len(names)} distinct "
               f"names, {len(pool)} names in the pool; left out: {left_out}")
    return "\n".join(header), "\n".join(source), summary


def run_generate(args):
    extract_path = pathlib.Path(args.extract)
    out = pathlib.Path(args.out)
    if not extract_path.is_file():
        fail(f"no extract at {extract_path}")
    with open(extract_path, encoding="utf-8") as handle:
        extract = json.load(handle)
    header, source, summary = generate_files(extract)
    out.mkdir(parents=True, exist_ok=True)
    (out / "anti_cheat_list.hpp").write_text(header, encoding="utf-8")
    (out / "anti_cheat_list.cpp").write_text(source, encoding="utf-8")
    print(summary)


def main():
    root = repository_root()
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    steps = parser.add_subparsers(dest="step", required=True)
    extract = steps.add_parser("extract", help="take the facts the program uses out of games.json")
    extract.add_argument("--list", required=True, help="the folder holding the list's games.json and LICENSE")
    extract.add_argument("--commit", required=True, help="the list's commit, 40 hex digits")
    extract.add_argument("--date", required=True, help="the commit's date, YYYY-MM-DD")
    extract.add_argument("--out", default=str(root / "data" / "anti-cheat-list"))
    generate = steps.add_parser("generate", help="write the C++ table from the extract")
    generate.add_argument("--extract", default=str(root / "data" / "anti-cheat-list" / "extract.json"))
    generate.add_argument("--out", default=str(root / "src" / "rules"))
    args = parser.parse_args()
    if args.step == "extract":
        run_extract(args)
    else:
        run_generate(args)


if __name__ == "__main__":
    main()
