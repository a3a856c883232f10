#!/usr/bin/env python3
"""Tests of tools/gen_game_rules.py on small rules files: what it refuses, the number of records
it puts in the READMEs, and the width of RULES.txt.

Usage: gen_game_rules_test.py [--source DIR] [unittest options]
(default: the checkout this script lies in)
"""

import argparse
import copy
import importlib.util
import pathlib
import subprocess
import sys
import tempfile
import unittest

FEATURES = ("saturation", "vibrance", "brightness_gamma", "dark_boost", "zoom", "crosshair")
ADDRESS = "https://example.com/statement"


def load_generator(source):
    spec = importlib.util.spec_from_file_location("gen_game_rules", source / "tools" / "gen_game_rules.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def general():
    return {key: {"verdict": "Check", "note": f"General {key}."} for key in FEATURES}


def record(name, keys, ids=(), exes=(), rules=None, sources=()):
    all_rules = {key: "general" for key in FEATURES}
    all_rules.update(rules or {})
    result = {"name": name, "match_keys": list(keys), "steam_app_ids": list(ids), "exe_names": list(exes),
              "anti_cheat": "", "rules": all_rules}
    if sources:
        result["sources"] = list(sources)
    return result


def source(source_id="said", **changes):
    result = {"id": source_id, "shown": "Maker, 2024-01-02", "who": "Maker", "what": "Post", "date": "2024-01-02",
              "quotes": [{"words": "We said so.", "address": ADDRESS}]}
    result.update(changes)
    return result


def valid_rules():
    """Two records: one with a rule of its own resting on a source, one with a rule no public
    statement backs."""
    return {
        "general": general(),
        "game": [
            record("First Game", ["firstgame", "first"], [10, 11], ["first.exe"],
                   {"zoom": {"verdict": "No", "note": "Not here.", "sources": ["said"]}}, [source()]),
            record("Second Game", ["secondgame"], [12], [],
                   {"crosshair": {"verdict": "Ok", "note": "No crosshair.", "sources": "none found"}}),
        ],
    }


class Refusals(unittest.TestCase):
    def test_a_valid_file_passes(self):
        GEN.check_rules(valid_rules())

    def test_each_broken_rule_of_the_table_is_refused(self):
        def first(data):
            return data["game"][0]

        cases = [
            # Match keys: non-empty, a-z and 0-9 alone.
            ("no match key", lambda d: first(d).update(match_keys=[]), "at least one match key"),
            ("empty match key", lambda d: first(d).update(match_keys=[""]), "match key ''"),
            ("upper-case match key", lambda d: first(d).update(match_keys=["FirstGame"]), "match key 'FirstGame'"),
            ("match key with a space", lambda d: first(d).update(match_keys=["first game"]), "'first game'"),
            ("match key that is no text", lambda d: first(d).update(match_keys=[7]), "match key 7"),
            # Steam app ids: in one record at most, unsigned 32-bit.
            ("an id in two records", lambda d: d["game"][1].update(steam_app_ids=[11]),
             "Steam app id 11 is also listed by 'First Game'"),
            ("an id twice in one record", lambda d: first(d).update(steam_app_ids=[10, 10]), "Steam app id 10"),
            ("an id too large", lambda d: first(d).update(steam_app_ids=[2**32]), "unsigned 32-bit"),
            ("a negative id", lambda d: first(d).update(steam_app_ids=[-1]), "unsigned 32-bit"),
            ("an id as text", lambda d: first(d).update(steam_app_ids=["10"]), "unsigned 32-bit"),
            # Executables: lower case, .exe.
            ("upper-case executable", lambda d: first(d).update(exe_names=["First.exe"]), "'First.exe'"),
            ("executable without .exe", lambda d: first(d).update(exe_names=["first"]), "'first'"),
            # Sources: an address for every quoted statement, and the words.
            ("quote without an address", lambda d: first(d)["sources"][0]["quotes"][0].pop("address"),
             "has no address"),
            ("quote with an empty address", lambda d: first(d)["sources"][0]["quotes"][0].update(address=""),
             "has no address"),
            ("address that is no web address", lambda d: first(d)["sources"][0]["quotes"][0].update(
                address="example.com/statement"), "is not an http(s) address"),
            ("source without quotes", lambda d: first(d)["sources"][0].update(quotes=[]), "quoted words"),
            ("source without a shown text", lambda d: first(d)["sources"][0].pop("shown"), "has no 'shown'"),
            ("shown text holding the separator", lambda d: first(d)["sources"][0].update(shown="A; B"), '"; "'),
            ("two sources with one id", lambda d: first(d)["sources"].append(source()), "two sources have the id"),
            # Rules that differ from the general one name a source of the record, or "none found".
            ("differing rule without sources", lambda d: first(d)["rules"]["zoom"].pop("sources"),
             "rule zoom: differs from the general rule but names no source"),
            ("differing rule citing no source", lambda d: first(d)["rules"]["zoom"].update(sources=[]),
             "rule zoom: sources needs"),
            ("differing rule citing another record's source", lambda d: d["game"][1]["rules"].update(
                crosshair={"verdict": "Ok", "note": "No crosshair.", "sources": ["said"]}),
             "names the source 'said', which the record does not have"),
            ("a note alone differs", lambda d: first(d)["rules"].update(
                saturation={"verdict": "Check", "note": "Other words."}), "rule saturation: differs"),
            ("the general rule written out", lambda d: first(d)["rules"].update(
                vibrance={"verdict": "Check", "note": "General vibrance.", "sources": "none found"}),
             'write "general"'),
            # The shape of a record's rules.
            ("a feature missing", lambda d: first(d)["rules"].pop("crosshair"), "has no 'crosshair'"),
            ("an unknown feature", lambda d: first(d)["rules"].update(brightness="general"),
             "unknown key 'brightness'"),
            ("an unknown verdict", lambda d: first(d)["rules"]["zoom"].update(verdict="Maybe"), "'Maybe'"),
            ("a note that is not ASCII", lambda d: first(d)["rules"]["zoom"].update(note="Don\u2019t."),
             "printable ASCII"),
            ("two records with one name", lambda d: d["game"][1].update(name="First Game"),
             "another record has that name"),
        ]
        for label, breaking, message in cases:
            with self.subTest(label):
                data = valid_rules()
                breaking(data)
                with self.assertRaises(GEN.RulesError) as caught:
                    GEN.check_rules(data)
                self.assertIn(message, str(caught.exception))

    def test_the_generator_refuses_a_broken_file_and_writes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            folder = pathlib.Path(folder)
            (folder / "rules.toml").write_text(
                '[general]\n' + "".join(f'{key} = {{ verdict = "Ok", note = "Fine." }}\n' for key in FEATURES) +
                '[[game]]\nname = "Game"\nmatch_keys = ["game"]\nsteam_app_ids = []\nexe_names = []\n'
                'anti_cheat = ""\n[game.rules]\n' +
                "".join(f'{key} = "general"\n' for key in FEATURES[:5]) +
                'crosshair = { verdict = "No", note = "Never." }\n', encoding="utf-8")
            result = subprocess.run([sys.executable, str(ARGS.source / "tools" / "gen_game_rules.py"), "--data",
                                     str(folder / "rules.toml"), "--source", str(ARGS.source), "--out",
                                     str(folder / "out")], capture_output=True, text=True)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("rule crosshair: differs from the general rule but names no source", result.stderr)
            self.assertFalse((folder / "out").exists())


class Documents(unittest.TestCase):
    def test_the_readmes_get_the_number_of_records(self):
        self.assertEqual(GEN.with_record_count("It has records of 20 games: all.", 21, "README"),
                         "It has records of 21 games: all.")
        for text in ("It has twenty games.", "records of 2 games, records of 3 games"):
            with self.subTest(text):
                with self.assertRaises(GEN.RulesError):
                    GEN.with_record_count(text, 21, "README")

    def test_rules_text_keeps_to_80_columns_and_every_address_whole(self):
        data = GEN.load_rules(ARGS.source / "data" / "game-rules" / "rules.toml")
        text = GEN.rules_text(data)
        lines = text.split("\n")
        self.assertLessEqual(max(GEN.columns(line) for line in lines), 80)
        self.assertNotIn("\r", text)
        # An address broken over lines comes back whole when its lines are joined.
        joined = "".join(line.strip() for line in lines)
        for record in data["game"]:
            for item in record.get("sources", []):
                for quote in item["quotes"]:
                    self.assertIn(quote["address"], joined)

    def test_wrapping_counts_wide_characters_twice_and_breaks_long_words(self):
        self.assertEqual(GEN.wrapped("\u516c\u5f0f\u3068\u3057\u3066", 2, width=8), ["  \u516c\u5f0f\u3068", "  \u3057\u3066"])
        self.assertEqual(GEN.wrapped("ab https://example.com/x", 0, width=10), ["ab", "https://ex", "ample.com/", "x"])
        self.assertEqual(GEN.wrapped("one two three", 1, width=8, hanging=3), [" one two", "   three"])


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=str(pathlib.Path(__file__).resolve().parent.parent))
    ARGS, rest = parser.parse_known_args()
    ARGS.source = pathlib.Path(ARGS.source)
    GEN = load_generator(ARGS.source)
    unittest.main(argv=[sys.argv[0], *rest])
