"""The checker changes nothing: on a machine where every source has something to read, runs in
every mode leave every file and every registry key as they were.

Files are compared by content, size and modification time (drive D:, and the prefix's users,
ProgramData and program folders on drive C:); registry keys by the text that regedit exports,
since Wine rewrites its own registry files with time stamps whenever it likes.
"""

import json
import os
import pwd
import shutil

from harness import CheckerCase, Run
from hostile_machine import differences, file_snapshot, registry_snapshot
from screens import ALT_SCREEN_OFF, ALT_SCREEN_ON, CLEAR, PROMPT, list_screen
from wine_prefix import READ_KEYS

SETTINGS = json.dumps({
    "enabled": True,
    "games": [{"exe": "cs2.exe", "name": "Ranked", "look": {"saturation": 130}}],
    "defaultLook": {"vibrance": 40},
    "zoom": {"enabled": True, "level": 150},
}).encode()

# Below the folders that APPDATA and ProgramData name.
APPDATA_FILES = {"Duskmere Saturation/config.json": SETTINGS}
PROGRAM_DATA_FILES = {
    "Epic/EpicGamesLauncher/Data/Manifests/some.item":
        json.dumps({"AppCategories": ["games"], "DisplayName": "Some Epic Game"}).encode(),
    "Riot Games/Metadata/valorant.live/valorant.live.product_settings.yaml": b"product: valorant\n",
}

FILES = {
    "Steam/steamapps/libraryfolders.vdf":
        b'"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"D:\\\\Steam"\n\t}\n'
        b'\t"1"\n\t{\n\t\t"path"\t\t"D:\\\\SteamLibrary"\n\t}\n}\n',
    "Steam/steamapps/appmanifest_730.acf": b'"AppState"\n{\n\t"appid"\t\t"730"\n\t"name"\t\t"Counter-Strike 2"\n}\n',
    "SteamLibrary/steamapps/appmanifest_252490.acf": b'"AppState"\n{\n\t"appid"\t\t"252490"\n\t"name"\t\t"Rust"\n}\n',
    "Games/Some Ubisoft Game/game.exe": b"MZ",
    **{f"Users/player/AppData/Roaming/{path}": content for path, content in APPDATA_FILES.items()},
    **{f"ProgramData/{path}": content for path, content in PROGRAM_DATA_FILES.items()},
}

REGISTRY = r"""[HKEY_CURRENT_USER\Software\Valve\Steam]
"SteamPath"="d:/steam"

[HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\Ubisoft\Launcher\Installs\635]
"InstallDir"="D:/Games/Some Ubisoft Game/"

[HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\GOG.com\Games\1207658924]
"gameName"="Some GOG Game"

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\SomeEATitle]
"DisplayName"="Some EA Title"
"Publisher"="Electronic Arts"

[HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\EscapeFromTarkov]
"DisplayName"="Escape from Tarkov"
"Publisher"="Battlestate Games Limited"

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\roblox-player]
"DisplayName"="Roblox Player for player"
"Publisher"="Roblox Corporation"
"""

# The keys that REGISTRY writes, among those the checker reads.
FIXTURE_KEYS = [key for key in READ_KEYS if key.endswith(("Valve", "Uninstall")) or "WOW6432Node" in key]

# One game from each source, in list order.
GAMES = ["Counter-Strike 2", "Escape from Tarkov", "Roblox", "Rust", "Some EA Title", "Some Epic Game",
         "Some GOG Game", "Some Ubisoft Game", "VALORANT"]

MODES = [("--list", ("--list",), b""), ("--game 1", ("--game", "1"), b""), ("loop", (), b"1\n\nq\n")]


class NothingChanges(CheckerCase):
    machine = {"registry": REGISTRY, "files": FILES}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The same settings and launcher folders where Wine's own APPDATA and ProgramData point,
        # for the runs that keep Wine's environment.
        drive_c = Run.prefix.drive_c
        cls.wine_folders = [drive_c / "users" / pwd.getpwuid(os.getuid()).pw_name / "AppData" / "Roaming",
                            drive_c / "ProgramData"]
        cls.placed = []
        for folder, files in zip(cls.wine_folders, (APPDATA_FILES, PROGRAM_DATA_FILES)):
            for relative, content in files.items():
                target = folder / relative
                target.parent.mkdir(parents=True, exist_ok=True)
                target.write_bytes(content)
            cls.placed += [folder / relative.split("/")[0] for relative in files]

    @classmethod
    def tearDownClass(cls):
        for path in cls.placed:
            shutil.rmtree(path, ignore_errors=True)

    def file_roots(self):
        drive_c = Run.prefix.drive_c
        return [Run.prefix.machine_dir, drive_c / "users", drive_c / "ProgramData", drive_c / "checker"]

    def snapshot(self):
        return file_snapshot(self.file_roots()), registry_snapshot(Run.prefix, READ_KEYS + ["HKEY_CURRENT_USER"])

    def run_in(self, where, args, stdin):
        if where == "D:":
            return self.run_checker(*args, stdin=stdin)
        status, out, err = Run.prefix.run_checker(args, stdin=stdin, env={}, unset=("WT_SESSION", "NO_COLOR"))
        self.assertEqual(status, 0, err.decode(errors="replace"))
        return out.decode("utf-8")

    def test_no_mode_changes_a_file_or_a_registry_key(self):
        machine_before = registry_snapshot(Run.prefix, ["HKEY_LOCAL_MACHINE"])
        files_before, keys_before = self.snapshot()
        self.assertEqual([key for key in FIXTURE_KEYS if not keys_before[key]], [], "fixture keys that did not export")
        for where in ("D:", "Wine's own folders"):
            for mode, args, stdin in MODES:
                with self.subTest(where=where, mode=mode):
                    out = self.run_in(where, args, stdin)
                    # The runs compared really read every source and the settings.
                    if mode == "--list":
                        self.assertEqual(out, list_screen(GAMES, settings_found=True))
                    else:
                        self.assertIn('Steam · VAC · uses its own look "Ranked"', out)
                    if mode == "loop":
                        self.assertTrue(out.startswith(ALT_SCREEN_ON + CLEAR) and out.endswith(PROMPT + ALT_SCREEN_OFF),
                                        out[-200:])
                    files_after, keys_after = self.snapshot()
                    self.assertEqual(differences(files_before, files_after), [])
                    self.assertEqual(differences(keys_before, keys_after), [])
                    files_before, keys_before = files_after, keys_after
        self.assertEqual(differences(machine_before, registry_snapshot(Run.prefix, ["HKEY_LOCAL_MACHINE"])), [])
