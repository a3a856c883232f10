"""End-to-end cases of the companion settings: a per-game look, zoom on, a paused file, rules-only mode."""

import json

from cases_sources import steam_manifest
from harness import CheckerCase
from screens import (COUNTER_STRIKE_2_RULES, GENERAL_RULES, RUST_RULES, SOURCES, details, off, on, own_look,
                     list_screen, report_screen, turn_off)

CONFIG = "Users/player/AppData/Roaming/Duskmere Saturation/config.json"
GAMES = ["Counter-Strike 2", "Rust", "Stardew Valley"]


def settings_machine(config):
    """Three Steam games and `config` as the companion settings file (bytes; None: no file in the folder)."""
    files = {
        "Steam/steamapps/appmanifest_730.acf": steam_manifest(730, "Counter-Strike 2"),
        "Steam/steamapps/appmanifest_252490.acf": steam_manifest(252490, "Rust"),
        "Steam/steamapps/appmanifest_413150.acf": steam_manifest(413150, "Stardew Valley"),
    }
    if config is None:
        files[CONFIG.rsplit("/", 1)[0]] = None
    else:
        files[CONFIG] = config
    return {"registry": '[HKEY_CURRENT_USER\\Software\\Valve\\Steam]\n"SteamPath"="D:\\\\Steam"\n', "files": files}


FOUND = {
    "enabled": True,
    "autoSwitch": True,
    "defaultLook": {"saturation": 100, "vibrance": 40},
    "games": [
        # The whole text is compared, not its last part: this entry claims nothing.
        {"exe": "C:\\Games\\cs2.exe", "name": "Full path", "look": {"saturation": 50}},
        {"exe": "CS2.EXE", "name": "Ranked", "look": {"saturation": 130, "gamma": 110, "shadows": 15}},
    ],
    "darkBoost": {"enabled": True},
    # 1.25 is halfway: it rounds to the even digit.
    "zoom": {"enabled": True, "level": 125},
    "crosshair": {"enabled": False},
}


class SettingsFound(CheckerCase):
    machine = settings_machine(json.dumps(FOUND, indent=2).encode() + b"\r\n")

    def test_list_has_no_rules_only_hint(self):
        self.assertEqual(self.run_checker("--list"), list_screen(GAMES, settings_found=True))

    def test_game_with_its_own_look(self):
        settings = [on("130%"), off("Off"), on("gamma 1.10, shadows +15"), on("On"), on("On, 1.2x"), off("Off")]
        self.assertEqual(self.run_checker("--game", "1"),
                         report_screen("Counter-Strike 2", details("Steam", "VAC", own_look("Ranked")),
                                       COUNTER_STRIKE_2_RULES, settings, sources=SOURCES["Counter-Strike 2"]))

    def test_features_on_that_the_game_forbids(self):
        settings = [off("100% (normal)"), on("40%"), off("Off"), on("On"), on("On, 1.2x"), off("Off")]
        self.assertEqual(self.run_checker("--game", "2"),
                         report_screen("Rust", details("Steam", "Easy Anti-Cheat"), RUST_RULES, settings,
                                       summary=turn_off("Bright night (Dark Boost)", "Zoom")))

    def test_game_without_rules_gets_the_default_look(self):
        settings = [off("100% (normal)"), on("40%"), off("Off"), on("On"), on("On, 1.2x"), off("Off")]
        self.assertEqual(self.run_checker("--game", "3"),
                         report_screen("Stardew Valley", details("Steam"), GENERAL_RULES, settings, on_file=False))


class SettingsPaused(CheckerCase):
    machine = settings_machine(json.dumps({
        "enabled": False,
        "games": [{"exe": "cs2.exe", "name": "Ranked", "look": {"saturation": 130}}],
        "darkBoost": {"enabled": True},
        "zoom": {"enabled": True, "level": 150},
    }).encode())

    def test_list_has_no_rules_only_hint(self):
        self.assertEqual(self.run_checker("--list"), list_screen(GAMES, settings_found=True))

    def test_every_feature_is_paused_and_nothing_needs_turning_off(self):
        paused = [off("Off (paused)")] * 6
        cases = [
            ("1", report_screen("Counter-Strike 2", details("Steam", "VAC", own_look("Ranked")),
                                COUNTER_STRIKE_2_RULES, paused, sources=SOURCES["Counter-Strike 2"])),
            ("2", report_screen("Rust", details("Steam", "Easy Anti-Cheat"), RUST_RULES, paused)),
        ]
        for number, expected in cases:
            with self.subTest(number=number):
                self.assertEqual(self.run_checker("--game", number), expected)


class RulesOnlyChecks:
    """What every machine without usable settings shows."""

    def test_list_shows_rules_only_hint(self):
        self.assertEqual(self.run_checker("--list"), list_screen(GAMES, settings_found=False))

    def test_report_has_rules_only(self):
        self.assertEqual(self.run_checker("--game", "2"),
                         report_screen("Rust", details("Steam", "Easy Anti-Cheat"), RUST_RULES))


class RulesOnlyWhenFileMissing(RulesOnlyChecks, CheckerCase):
    machine = settings_machine(None)


class RulesOnlyWhenFileStartsWithByteOrderMark(RulesOnlyChecks, CheckerCase):
    machine = settings_machine(b"\xef\xbb\xbf" + json.dumps(FOUND).encode())


class RulesOnlyWhenFileHasTrailingComma(RulesOnlyChecks, CheckerCase):
    machine = settings_machine(b'{\n  "enabled": true,\n  "zoom": {"enabled": true, "level": 150},\n}\n')

