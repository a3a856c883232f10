#!/usr/bin/env python3
"""Tests of tools/gen_anti_cheat_table.py on small lists: what the extract keeps, how spellings
are made one, which ids stay, and the C++ it writes.

Usage: gen_anti_cheat_table_test.py [--source DIR] [unittest options]
(default: the checkout this script lies in)
"""

import argparse
import importlib.util
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

COMMIT = "0123456789abcdef0123456789abcdef01234567"
DATE = "2026-01-02"


def load_generator(source):
    spec = importlib.util.spec_from_file_location("gen_anti_cheat_table", source / "tools" / "gen_anti_cheat_table.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def extract_of(*entries):
    return {"commit": COMMIT, "date": DATE, "entries": list(entries)}


def steam(app_id, *names):
    return {"steam": app_id, "anticheats": list(names)}


def no_id(*names):
    return {"anticheats": list(names)}


class Spellings(unittest.TestCase):
    def table(self, *entries):
        steam_table, _, _ = GEN.build_table(extract_of(*entries))
        return steam_table

    def test_one_spelling_per_name(self):
        cases = [
            # The spelling of the names found in a game's folder wins over most entries'.
            ("marker spelling", [steam("1", "RICOCHET"), steam("2", "RICOCHET"), steam("3", "Ricochet")],
             {1: ["Ricochet"], 2: ["Ricochet"], 3: ["Ricochet"]}),
            ("marker spelling though no entry has it", [steam("1", "PUNKBUSTER"), steam("2", "punkbuster")],
             {1: ["PunkBuster"], 2: ["PunkBuster"]}),
            # Otherwise most entries' spelling, though it is not first in byte order...
            ("most entries", [steam("1", "Foo"), steam("2", "Foo"), steam("3", "FOO")],
             {1: ["Foo"], 2: ["Foo"], 3: ["Foo"]}),
            # ...and of equals, the first in byte order (upper case before lower case).
            ("tie", [steam("1", "Crackproof"), steam("2", "CrackProof")], {1: ["CrackProof"], 2: ["CrackProof"]}),
            ("tie of three", [steam("1", "Uncheater"), steam("2", "UNCHEATER"), steam("3", "uncheater")],
             {1: ["UNCHEATER"], 2: ["UNCHEATER"], 3: ["UNCHEATER"]}),
            # Entries without a store id count too.
            ("entries without an id vote", [steam("1", "Xyz"), no_id("XYZ"), no_id("XYZ")], {1: ["XYZ"]}),
            # An entry spelling a name three times counts once.
            ("one vote per entry", [steam("1", "Abc", "Abc", "Abc"), steam("2", "ABC"), no_id("ABC")],
             {1: ["ABC"], 2: ["ABC"]}),
            ("VAC", [steam("1", "Valve Anti-Cheat"), steam("2", "VALVE ANTI-CHEAT", "vac"), steam("3", "Vac")],
             {1: ["VAC"], 2: ["VAC"], 3: ["VAC"]}),
            ("left out", [steam("1", "Unknown (Custom)", "BattlEye", "custom (unknown)"),
                          steam("2", "UNKNOWN (CUSTOM)"), steam("3", "Custom (Unknown)")],
             {1: ["BattlEye"]}),
            ("white space and control characters", [steam("1", "  BattlEye ", "", "Bad\x07Name", "  ")],
             {1: ["BattlEye"]}),
            # Case variants are one name; other differences are not.
            ("not a case variant", [steam("1", "Easy Anti-Cheat", "EasyAntiCheat", "Easy Anti Cheat")],
             {1: ["Easy Anti-Cheat", "EasyAntiCheat", "Easy Anti Cheat"]}),
        ]
        for label, entries, expected in cases:
            with self.subTest(label):
                self.assertEqual(self.table(*entries), expected)

    def test_an_id_listed_twice(self):
        cases = [
            ("first entry's names first, without repeats",
             [steam("7", "FairFight", "BattlEye"), steam("7", "FairFight", "BattlEye", "R6 ShieldGuard")],
             ["FairFight", "BattlEye", "R6 ShieldGuard"]),
            ("repeats judged after the spellings are made one",
             [steam("7", "X", "Y"), steam("7", "y", "Z", "x", "Valve Anti-Cheat"), steam("7", "VAC")],
             ["X", "Y", "Z", "VAC"]),
            ("one entry's names all left out", [steam("7", "Unknown (Custom)"), steam("7", "XIGNCODE3")],
             ["XIGNCODE3"]),
            ("the same id written three ways", [steam("7", "A"), steam("+7", "B"), steam("007", "C")],
             ["A", "B", "C"]),
        ]
        for label, entries, expected in cases:
            with self.subTest(label):
                self.assertEqual(self.table(*entries), {7: expected})


class Ids(unittest.TestCase):
    def test_steam_ids(self):
        kept = {"0": 0, "4294967295": 4294967295, "+12": 12, "0010": 10}
        left_out = ["4294967296", "99999999999999999999", "-1", " 5", "5 ", "", "+", "1e3", "0x10", "1.0",
                    "\u0663", "\uff15", "1\u00a0"]
        entries = [steam(text, "BattlEye") for text in list(kept) + left_out]
        steam_table, _, skipped = GEN.build_table(extract_of(*entries))
        self.assertEqual(sorted(steam_table), sorted(kept.values()))
        self.assertEqual(skipped["Steam ids that are not an unsigned 32-bit decimal"], len(left_out))

    def test_epic_namespaces(self):
        entries = [
            {"epic": "fn", "anticheats": ["Easy Anti-Cheat"]},
            {"epic": "Fn", "anticheats": ["BattlEye"]},
            {"epic": "", "anticheats": ["BattlEye"]},
            {"epic": "warframe", "anticheats": ["Unknown (Custom)"]},
            {"steam": "1", "epic": "both", "anticheats": ["EQU8"]},
        ]
        steam_table, epic_table, skipped = GEN.build_table(extract_of(*entries))
        # Namespaces are kept byte for byte: no case folding.
        self.assertEqual(epic_table, {"fn": ["Easy Anti-Cheat"], "Fn": ["BattlEye"], "both": ["EQU8"]})
        self.assertEqual(steam_table, {1: ["EQU8"]})
        self.assertEqual(skipped["empty Epic namespaces"], 1)
        self.assertEqual(skipped["Epic namespaces with no name left"], 1)

    def test_a_damaged_extract_stops_the_generator(self):
        for entry in ({"steam": 5, "anticheats": []}, {"steam": "5"}, {"anticheats": [5]},
                      {"name": "Game", "anticheats": []}, ["5"]):
            with self.subTest(entry=entry), self.assertRaises(SystemExit):
                GEN.build_table(extract_of(entry))


class Pool(unittest.TestCase):
    def test_runs_are_shared(self):
        lists = [("B", "C"), ("A", "B", "C"), ("C",), ("D",), ("B", "C"), ("C", "A")]
        pool, first = GEN.place_lists(lists)
        for names in lists:
            self.assertEqual(tuple(pool[first[names]:first[names] + len(names)]), names)
        # (B, C) and (C) lie inside (A, B, C); (C, A) and (D) need room of their own.
        self.assertEqual(len(pool), 3 + 2 + 1)


class Files(unittest.TestCase):
    def test_extract_keeps_only_ids_and_names(self):
        games = [
            {"name": "Secret Game Name", "status": "Broken", "notes": [["a note", "https://example.invalid/"]],
             "slug": "secret-slug", "storeIds": {"steam": "976730", "epic": {"namespace": "fn", "slug": "sl"}},
             "anticheats": ["Easy Anti-Cheat"]},
            # Ids that are not text are left out; so is a name that is not text.
            {"name": "Numbers", "storeIds": {"steam": 42, "epic": {"namespace": 7}}, "anticheats": ["VAC", 3]},
            {"name": "Epic as text", "storeIds": {"epic": "ns"}, "anticheats": ["EQU8"]},
            {"name": "No ids", "storeIds": {}, "anticheats": ["Crackproof"]},
        ]
        with tempfile.TemporaryDirectory() as folder:
            folder = pathlib.Path(folder)
            (folder / "list").mkdir()
            (folder / "list" / "games.json").write_text(json.dumps(games), encoding="utf-8")
            (folder / "list" / "LICENSE").write_bytes(b"MIT License\r\n\r\nCopyright \xc2\xa9 someone\n")
            result = subprocess.run([sys.executable, str(GENERATOR), "extract", "--list", str(folder / "list"),
                                     "--commit", COMMIT, "--date", DATE, "--out", str(folder / "out")],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertRegex(result.stdout, r"1 Steam ids that are not text")
            self.assertRegex(result.stdout, r"2 Epic ids without a namespace as text")
            self.assertRegex(result.stdout, r"1 anti-cheat names that are not text")
            text = (folder / "out" / "extract.json").read_text(encoding="utf-8")
            extract = json.loads(text)
            self.assertEqual(extract["entries"], [
                {"steam": "976730", "epic": "fn", "anticheats": ["Easy Anti-Cheat"]},
                {"anticheats": ["VAC"]},
                {"anticheats": ["EQU8"]},
                {"anticheats": ["Crackproof"]},
            ])
            self.assertEqual((extract["commit"], extract["date"]), (COMMIT, DATE))
            for prose in ("Secret Game Name", "Broken", "a note", "example.invalid", "secret-slug", "sl"):
                self.assertNotIn(f'"{prose}', text)
            self.assertEqual((folder / "out" / "LICENSE").read_bytes(), (folder / "list" / "LICENSE").read_bytes())
            note = (folder / "out" / "SOURCE.md").read_text(encoding="utf-8")
            self.assertIn(COMMIT, note)
            self.assertIn(DATE, note)

    def test_generated_cpp(self):
        entries = [
            steam("10", "Quote\"Back\\slash", "Caf\u00e9"),
            steam("9", "Quote\"Back\\slash"),
            steam("4294967295", "Caf\u00e9"),
            {"epic": "b", "anticheats": ["Caf\u00e9"]},
            {"epic": "B", "anticheats": ["Caf\u00e9"]},
            {"epic": "\u00e9", "anticheats": ["Caf\u00e9"]},
            {"epic": "a", "anticheats": ["Caf\u00e9"]},
        ]
        header, source, summary = GEN.generate_files(extract_of(*entries))
        self.assertIn("extern const std::array<std::string_view, 2> ANTI_CHEAT_NAMES;", header)
        self.assertIn("extern const std::array<SteamAntiCheats, 3> ANTI_CHEAT_STEAM_APPS;", header)
        self.assertIn("extern const std::array<EpicAntiCheats, 4> ANTI_CHEAT_EPIC_NAMESPACES;", header)
        self.assertIn(f'ANTI_CHEAT_LIST_COMMIT = "{COMMIT}";', header)
        self.assertIn(f'ANTI_CHEAT_LIST_DATE = "{DATE}";', header)
        # Non-ASCII bytes in octal, quote and backslash escaped; names sorted by bytes.
        self.assertIn('    "Caf\\303\\251",\n    "Quote\\"Back\\\\slash",\n}};', source)
        # A comment that ends in a backslash would swallow the next line.
        for line in source.splitlines():
            if "//" in line:
                self.assertFalse(line.endswith("\\"), line)
        # Steam rows by number, Epic rows by bytes.
        steam_ids = re.findall(r"^    \{(\d+), \{", source, re.MULTILINE)
        self.assertEqual(steam_ids, ["9", "10", "4294967295"])
        namespaces = re.findall(r'^    \{"([^"]*)", \{', source, re.MULTILINE)
        self.assertEqual(namespaces, ["B", "a", "b", "\\303\\251"])
        self.assertIn("3 Steam ids, 4 Epic namespaces, 2 distinct names", summary)


def main():
    global GEN, GENERATOR
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=str(here.parent), help="the checkout")
    args, rest = parser.parse_known_args()
    GENERATOR = pathlib.Path(args.source) / "tools" / "gen_anti_cheat_table.py"
    GEN = load_generator(pathlib.Path(args.source))
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
