"""End-to-end cases of discovery: a Steam machine, a machine with every other source, the demo machine."""

import json
import re
import shutil
from pathlib import Path

from harness import CheckerCase, ConsoleCase, Run
from screens import (COUNTER_STRIKE_2_RULES, FORTNITE_RULES, GENERAL_RULES, GREY, MINECRAFT_RULES, RESET, ROB_RUN_RULES,
                     ROBLOX_RULES, RUST_RULES, SOURCES, TARKOV_RULES, VALORANT_RULES, details, list_screen, off, on,
                     own_look, report_screen, turn_off)

DEMO = Path(__file__).resolve().parents[2] / "demo"


def steam_manifest(app_id, name, app_id_key="appid"):
    """An app manifest as Steam writes it; the name and id sit among the other state keys."""
    return (f'"AppState"\n{{\n\t"{app_id_key}"\t\t"{app_id}"\n\t"Universe"\t\t"1"\n\t"name"\t\t"{name}"\n'
            f'\t"StateFlags"\t\t"4"\n\t"installdir"\t\t"{name}"\n\t"LastUpdated"\t\t"1718900000"\n'
            f'\t"SizeOnDisk"\t\t"2147483648"\n\t"buildid"\t\t"14812345"\n\t"InstalledDepots"\n\t{{\n'
            f'\t\t"{app_id}1"\n\t\t{{\n\t\t\t"manifest"\t\t"5871234567890123456"\n\t\t\t"size"\t\t"2147483648"\n'
            f'\t\t}}\n\t}}\n}}\n').encode()


def epic_manifest(display_name, categories, incomplete=False):
    return json.dumps({
        "FormatVersion": 0,
        "bIsIncompleteInstall": incomplete,
        "LaunchExecutable": "Game.exe",
        "DisplayName": display_name,
        "InstallLocation": "D:\\Epic Games\\" + display_name,
        "AppName": re.sub(r"\W", "", display_name),
        "AppCategories": categories,
        "AppVersionString": "1.0.0",
    }, indent="\t").encode()


# The registry lists the Steam folder with forward slashes; libraryfolders.vdf names it again
# in another case and adds a second library.
STEAM_MACHINE = {
    "registry": '[HKEY_CURRENT_USER\\Software\\Valve\\Steam]\n"SteamPath"="d:/Steam"\n"Language"="english"\n',
    "files": {
        "Steam/steamapps/libraryfolders.vdf": (
            b'"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"D:\\\\Steam"\n\t\t"label"\t\t""\n'
            b'\t\t"apps"\n\t\t{\n\t\t\t"730"\t\t"35000000000"\n\t\t}\n\t}\n'
            b'\t"1"\n\t{\n\t\t"path"\t\t"D:\\\\SteamLibrary"\n\t\t"label"\t\t""\n\t}\n}\n'),
        # Tied to its rules by the app id alone: the name matches no record.
        "Steam/steamapps/appmanifest_730.acf": steam_manifest(730, "CS2"),
        # No record lists this id; the name finds the record.
        "Steam/steamapps/appmanifest_2345670.acf": steam_manifest(2345670, "ROB RUN", app_id_key="AppID"),
        "Steam/steamapps/appmanifest_413150.acf": steam_manifest(413150, "Stardew Valley"),
        # Skipped by id whatever the name, and by the words in the name.
        "Steam/steamapps/appmanifest_228980.acf": steam_manifest(228980, "Shared Files"),
        "Steam/steamapps/appmanifest_2348590.acf": steam_manifest(2348590, "Proton 8.0"),
        "Steam/steamapps/common": None,
        "SteamLibrary/steamapps/AppManifest_252490.ACF": steam_manifest(252490, "Rust"),
        "SteamLibrary/steamapps/appmanifest_570.acf.bak": steam_manifest(570, "Dota 2"),
        "SteamLibrary/steamapps/appmanifest_258550.acf": steam_manifest(258550, "Rust Dedicated Server"),
        "SteamLibrary/steamapps/appmanifest_1044720.acf": steam_manifest(1044720, "Celeste - Original SOUNDTRACK"),
        # Also in the first library: that one wins the merge.
        "SteamLibrary/steamapps/appmanifest_413151.acf": steam_manifest(413151, "STARDEW VALLEY"),
    },
}
STEAM_LIST = ["CS2", "ROB RUN", "Rust", "Stardew Valley"]


class SteamMachine(CheckerCase):
    machine = STEAM_MACHINE

    def test_list(self):
        self.assertEqual(self.run_checker("--list"), list_screen(STEAM_LIST))

    def test_rules_only_reports(self):
        cases = [
            ("1", report_screen("CS2", details("Steam", "VAC"), COUNTER_STRIKE_2_RULES,
                                sources=SOURCES["Counter-Strike 2"])),
            # A record without an anti-cheat: the details hold the source alone.
            ("2", report_screen("ROB RUN", details("Steam"), ROB_RUN_RULES)),
            ("4", report_screen("Stardew Valley", details("Steam"), GENERAL_RULES, on_file=False)),
        ]
        for number, expected in cases:
            with self.subTest(number=number):
                self.assertEqual(self.run_checker("--game", number), expected)

    def test_emoji_report_when_wt_session_is_set_empty(self):
        self.assertEqual(self.run_checker("--game", "3", env={"WT_SESSION": ""}, unset=("NO_COLOR",)),
                         report_screen("Rust", details("Steam", "Easy Anti-Cheat"), RUST_RULES, emoji=True))


class SteamMachineInConsole(ConsoleCase):
    machine = STEAM_MACHINE

    def test_pick_a_game_go_back_and_quit(self):
        run = self.start()
        screen = self.console.wait_for(run, "  >")
        self.assert_rendered(screen)
        self.assertIn("  3. Rust", screen)
        self.console.type(run, "3")
        self.console.enter(run)
        screen = self.console.wait_for(run, "Press Enter for the whole list")
        self.assert_rendered(screen)
        self.assertIn("  Rust\n", screen)
        self.assertIn("Steam \u00b7 Easy Anti-Cheat", screen)
        self.assertIn("Seen as an unfair advantage in Rust. Turn it off.", screen)
        self.assertNotIn("Type a number or a name and press Enter", screen)
        self.console.enter(run)
        screen = self.console.wait_for(run, "Type a number or a name and press Enter")
        self.assertNotIn("Press Enter for the whole list", screen)
        self.assertIn("  4. Stardew Valley", screen)
        self.console.type(run, "q")
        self.console.enter(run)
        self.console.wait_for(run, "EXIT=0")


# A Steam library whose path on D: is 300 characters long: without the machine's long-path
# policy Windows opens such a path only in its \\?\ form, which the checker gives it.
LONG_LIBRARY = "/".join(f"Library folder {i} moved over from an older disk and kept" for i in range(1, 6)) + "/SteamLibrary 2026"
LONG_LIBRARY_WINDOWS = "D:\\" + LONG_LIBRARY.replace("/", "\\")
assert len(LONG_LIBRARY_WINDOWS) == 300, len(LONG_LIBRARY_WINDOWS)
LONG_LIBRARY_MACHINE = {
    "registry": '[HKEY_CURRENT_USER\\Software\\Valve\\Steam]\n"SteamPath"="D:\\\\Steam"\n',
    "files": {
        "Steam/steamapps/libraryfolders.vdf": (
            '"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"'
            + LONG_LIBRARY_WINDOWS.replace("\\", "\\\\") + '"\n\t}\n}\n').encode(),
        LONG_LIBRARY + "/steamapps/appmanifest_252490.acf": steam_manifest(252490, "Rust"),
        LONG_LIBRARY + "/steamapps/appmanifest_413150.acf": steam_manifest(413150, "Stardew Valley"),
    },
}


class SteamLibraryOnALongPath(CheckerCase):
    machine = LONG_LIBRARY_MACHINE

    def test_its_games_are_listed(self):
        self.assertEqual(self.run_checker("--list"), list_screen(["Rust", "Stardew Valley"]))


# Two Steam libraries, each with a game that keeps Easy Anti-Cheat in its folder; the second
# library, D:\\Moved Library, is a host symbolic link to D:\\Elsewhere (Wine shows it as a reparse
# point, as Windows shows a library moved with a junction). Its manifests are read as any
# library's; its game's folder is never listed.
LINKED_LIBRARY_MACHINE = {
    "registry": '[HKEY_CURRENT_USER\\Software\\Valve\\Steam]\n"SteamPath"="D:\\\\Steam"\n',
    "files": {
        "Steam/steamapps/libraryfolders.vdf": (
            b'"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"D:\\\\Steam"\n\t}\n'
            b'\t"1"\n\t{\n\t\t"path"\t\t"D:\\\\Moved Library"\n\t}\n}\n'),
        "Steam/steamapps/appmanifest_3999990.acf": steam_manifest(3999990, "Lantern Keep"),
        "Steam/steamapps/common/Lantern Keep/LanternKeep.exe": b"MZ",
        "Steam/steamapps/common/Lantern Keep/EasyAntiCheat/EasyAntiCheat_x64.dll": b"MZ",
        "Elsewhere/steamapps/appmanifest_3999991.acf": steam_manifest(3999991, "Kiln Road"),
        "Elsewhere/steamapps/common/Kiln Road/KilnRoad.exe": b"MZ",
        "Elsewhere/steamapps/common/Kiln Road/EasyAntiCheat/EasyAntiCheat_x64.dll": b"MZ",
    },
}


class SteamLibraryBehindALink(CheckerCase):
    machine = LINKED_LIBRARY_MACHINE

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        (Run.prefix.machine_dir / "Moved Library").symlink_to(Run.prefix.machine_dir / "Elsewhere")

    def test_a_game_below_the_link_has_nothing_found_in_its_folder(self):
        self.assertEqual(self.run_checker("--list"), list_screen(["Kiln Road", "Lantern Keep"]))
        cases = [
            ("1", report_screen("Kiln Road", details("Steam"), GENERAL_RULES, on_file=False)),
            # The same files in a library that is no link are found.
            ("2", report_screen("Lantern Keep", details("Steam", "Easy Anti-Cheat found in its folder"), GENERAL_RULES,
                                on_file=False)),
        ]
        for number, expected in cases:
            with self.subTest(number=number):
                self.assertEqual(self.run_checker("--game", number), expected)


# Ubisoft Connect games on drive N:, which Wine is told is a network drive, and on a share that
# is not there: taken as the launcher recorded them, never asked about. On D:, a local disk, a
# folder that is gone still drops its game.
UBISOFT_INSTALLS = "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Ubisoft\\Launcher\\Installs"
SHARED_UBISOFT_MACHINE = {
    "registry": "".join(f'[{UBISOFT_INSTALLS}\\{subkey}]\n"InstallDir"="{folder}"\n\n' for subkey, folder in [
        ("1", "N:/Games/Far Harbor/"),
        ("2", "\\\\\\\\nohost\\\\share\\\\Games\\\\Share Harbor"),
        ("3", "D:\\\\Games\\\\Here"),
        ("4", "D:\\\\Games\\\\Gone"),
    ]),
    "files": {"Games/Here": None},
}
WINE_DRIVES_KEY = "HKEY_LOCAL_MACHINE\\Software\\Wine\\Drives"


class UbisoftGamesOnAShare(CheckerCase):
    machine = SHARED_UBISOFT_MACHINE

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        prefix = Run.prefix
        cls.addClassCleanup(cls.remove_drive)
        folder = prefix.root / "drive-n"
        folder.mkdir(exist_ok=True)
        link = prefix.prefix / "dosdevices" / "n:"
        if link.is_symlink() or link.exists():
            link.unlink()
        link.symlink_to(folder)
        prefix.set_drives(f'[{WINE_DRIVES_KEY}]\n"n:"="network"\n')

    @classmethod
    def remove_drive(cls):
        prefix = Run.prefix
        link = prefix.prefix / "dosdevices" / "n:"
        if link.is_symlink():
            link.unlink()
        shutil.rmtree(prefix.root / "drive-n", ignore_errors=True)
        prefix.set_drives(f'[{WINE_DRIVES_KEY}]\n"n:"=-\n')

    def test_listed_as_recorded(self):
        self.assertEqual(self.run_checker("--list"), list_screen(["Far Harbor", "Here", "Share Harbor"]))


UNINSTALL = r"SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall"


def uninstall_entry(root, subkey, display_name, publisher=None, system_component=None):
    text = f'[{root}\\{subkey}]\n"DisplayName"="{display_name}"\n'
    if publisher is not None:
        text += f'"Publisher"="{publisher}"\n'
    if system_component is not None:
        text += f'"SystemComponent"=dword:{system_component:08x}\n'
    return text + '"UninstallString"="D:\\\\Uninstall.exe"\n\n'


HKLM_64 = "HKEY_LOCAL_MACHINE\\" + UNINSTALL
HKLM_32 = "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\" + UNINSTALL[len("SOFTWARE\\"):]
HKCU = "HKEY_CURRENT_USER\\" + UNINSTALL

ALL_SOURCES_REGISTRY = "".join([
    '[HKEY_CURRENT_USER\\Software\\Valve\\Steam]\n"SteamPath"="D:\\\\Steam"\n\n',
    # Ubisoft Connect and GOG write to the 32-bit view; only there are they found.
    '[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Ubisoft\\Launcher\\Installs\\635]\n'
    '"InstallDir"="D:/Games/Ubisoft/Tom Clancy\'s Rainbow Six Siege/"\n\n',
    '[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Ubisoft\\Launcher\\Installs\\5595]\n'
    '"InstallDir"="D:/Games/Ubisoft/Far Cry 6/"\n\n',
    '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ubisoft\\Launcher\\Installs\\720]\n'
    '"InstallDir"="D:\\\\Games\\\\Ubisoft\\\\The Crew 2"\n\n',
    '[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\GOG.com\\Games\\1207664663]\n'
    '"gameName"="The Witcher 3: Wild Hunt"\n"path"="D:\\\\GOG Games\\\\The Witcher 3 Wild Hunt"\n\n',
    '[HKEY_LOCAL_MACHINE\\SOFTWARE\\GOG.com\\Games\\1423049311]\n"gameName"="Cyberpunk 2077"\n\n',
    uninstall_entry(HKLM_64, "{0C4C2D3A-7F41-4C9B-9E1B-2042BF2042AA}", "Battlefield 2042", "Electronic Arts"),
    uninstall_entry(HKLM_64, "Steam App 730", "Counter-Strike 2", "Valve"),
    uninstall_entry(HKLM_64, "EscapeFromTarkov", "Escape from Tarkov", "Battlestate Games Limited"),
    uninstall_entry(HKLM_64, "{4E21B6D0-3F0A-4A7B-8C11-0A1B2C3D4E5F}", "Minecraft: Java Edition", "Mojang Studios"),
    uninstall_entry(HKLM_64, "CoDRedist", "Call of Duty Redistributables", "Activision"),
    uninstall_entry(HKLM_32, "{6D1A9E2B-2042-4B00-9D3C-2042BF204232}", "BATTLEFIELD 2042", "Electronic Arts"),
    uninstall_entry(HKLM_32, "Diablo IV", "Diablo IV", "Blizzard Entertainment"),
    uninstall_entry(HKLM_32, "Overwatch", "Overwatch", "Blizzard Entertainment", system_component=1),
    uninstall_entry(HKLM_32, "Battle.net", "Battle.net", "Blizzard Entertainment"),
    uninstall_entry(HKLM_32, "COD HQ", "COD HQ", "Activision"),
    uninstall_entry(HKLM_32, "PUBG", "PUBG: BATTLEGROUNDS", "KRAFTON, Inc.", system_component=0),
    uninstall_entry(HKCU, "roblox-player", "Roblox Player for player", "Roblox Corporation"),
    uninstall_entry(HKCU, "Riot Game valorant.live", "VALORANT", "Riot Games, Inc"),
])


def riot_settings(folder):
    return f'product_install_full_path: "D:/Riot Games/{folder}"\nproduct_install_root: "D:/Riot Games"\n'.encode()


EPIC = "ProgramData/Epic/EpicGamesLauncher/Data/Manifests/"
RIOT = "ProgramData/Riot Games/Metadata/"
ALL_SOURCES_MACHINE = {
    "registry": ALL_SOURCES_REGISTRY,
    "files": {
        # Also in the Uninstall keys: Steam comes first, with its app id.
        "Steam/steamapps/appmanifest_1938090.acf": steam_manifest(1938090, "COD HQ"),
        EPIC + "4F1D2E3C5B6A7988.item": epic_manifest("Fortnite", ["public", "games", "applications"]),
        EPIC + "9A8B7C6D5E4F3021.ITEM": epic_manifest("Rocket League\u00ae", ["public", "games"]),
        EPIC + "0A1B2C3D4E5F6071.item": epic_manifest("Rocket League\u00ae Season Pass", ["public", "games", "addons"]),
        EPIC + "1C2D3E4F5A6B7C8D.item.bak": epic_manifest("Alan Wake 2", ["public", "games"]),
        RIOT + "valorant.live/valorant.live.product_settings.yaml": riot_settings("VALORANT/live"),
        RIOT + "league_of_legends.live/league_of_legends.live.product_settings.yaml":
            riot_settings("League of Legends"),
        RIOT + "riot_client/riot_client.product_settings.yaml": riot_settings("Riot Client"),
        # A product id the checker does not know, and a folder without its settings file.
        RIOT + "bacon.live/settings.yaml": b"\n",
        "Games/Ubisoft/Tom Clancy's Rainbow Six Siege/RainbowSix.exe": b"MZ",
        "Games/Ubisoft/The Crew 2/TheCrew2.exe": b"MZ",
    },
}
ALL_SOURCES_LIST = [
    "Battlefield 2042",
    "COD HQ",
    "Diablo IV",
    "Escape from Tarkov",
    "Fortnite",
    "League of Legends",
    "Minecraft: Java Edition",
    "PUBG: BATTLEGROUNDS",
    "Roblox",
    "Rocket League\u00ae",
    "The Witcher 3: Wild Hunt",
    "Tom Clancy's Rainbow Six Siege",
    "VALORANT",
]


class AllSourcesMachine(CheckerCase):
    machine = ALL_SOURCES_MACHINE

    def test_list(self):
        self.assertEqual(self.run_checker("--list"), list_screen(ALL_SOURCES_LIST))

    def test_reports_name_the_source_that_won(self):
        cases = [
            # The Steam entry beats the Battle.net one: its label, and its app id ties it to Call of Duty.
            ("COD HQ", details("Steam", "Ricochet"), GENERAL_RULES, True, SOURCES["Call of Duty"]),
            ("Battlefield 2042", details("EA app"), GENERAL_RULES, False),
            ("Diablo IV", details("Battle.net"), GENERAL_RULES, False),
            ("Escape from Tarkov", details("BSG Launcher", "BattlEye"), TARKOV_RULES, True,
             SOURCES["Escape from Tarkov"]),
            ("Minecraft: Java Edition", details("Minecraft"), MINECRAFT_RULES, True),
            ("PUBG: BATTLEGROUNDS", details("Installed", "BattlEye"), GENERAL_RULES, True,
             SOURCES["PUBG: Battlegrounds"]),
            ("Roblox", details("Roblox", "Hyperion"), ROBLOX_RULES, True),
            ("Fortnite", details("Epic Games", "Easy Anti-Cheat / BattlEye"), FORTNITE_RULES, True,
             SOURCES["Fortnite"]),
            ("VALORANT", details("Riot", "Riot Vanguard"), VALORANT_RULES, True, SOURCES["VALORANT"]),
            ("Tom Clancy's Rainbow Six Siege", details("Ubisoft Connect", "BattlEye"), GENERAL_RULES, True,
             SOURCES["Rainbow Six Siege"]),
            ("The Witcher 3: Wild Hunt", details("GOG"), GENERAL_RULES, False),
        ]
        self.assert_reports(ALL_SOURCES_LIST, cases)


# Every label a source can give.
SOURCE_LABELS = {"Steam", "Epic Games", "Riot", "Ubisoft Connect", "GOG", "EA app", "Battle.net", "BSG Launcher",
                 "Roblox", "Minecraft", "Installed", "Xbox"}

DEMO_LIST = [
    "Alan Wake 2",
    "Apex Legends",
    "Baldur's Gate 3",
    "Call of Duty\u00ae: Black Ops 6",
    "Counter-Strike 2",
    "Dead by Daylight",
    "Dota 2",
    "ELDEN RING",
    "Escape from Tarkov",
    "Fortnite",
    "Forza Horizon 5",
    "Halo Infinite",
    "League of Legends",
    "Marvel Rivals",
    "Minecraft: Java Edition",
    "Overwatch",
    "Roblox",
    "Rust",
    "Sea of Thieves",
    "Stardew Valley",
    "The Witcher 3: Wild Hunt",
    "Tom Clancy's Rainbow Six Siege",
    "VALORANT",
]


class DemoMachine(CheckerCase):
    """The machine that scripts/demo shows, loaded the way it loads it."""

    @classmethod
    def setUpClass(cls):
        Run.prefix.load_machine_folder(DEMO)

    def test_list_shows_settings_found(self):
        self.assertEqual(self.run_checker("--list"), list_screen(DEMO_LIST, settings_found=True))

    def test_every_source_label_appears(self):
        labels = set()
        for number in range(1, len(DEMO_LIST) + 1):
            # The details line, under the banner and the name, begins with the source label.
            detail_line = self.run_checker("--game", str(number)).split("\n")[4]
            self.assertTrue(detail_line.startswith("  " + GREY) and detail_line.endswith(RESET), repr(detail_line))
            labels.add(detail_line[len("  " + GREY):-len(RESET)].split(" \u00b7 ")[0])
        self.assertEqual(labels, SOURCE_LABELS)

    def test_games_outside_the_table_show_their_folders(self):
        # ELDEN RING (D:\SteamLibrary) keeps Easy Anti-Cheat beside its Game\eldenring.exe, and
        # the demo's settings give eldenring.exe a look of its own; Dead by Daylight (the Steam
        # folder's library) is an Unreal game with Easy Anti-Cheat in its root. The public list
        # names Easy Anti-Cheat for both, so it is said once, as found.
        elden_ring = report_screen(
            "ELDEN RING", details("Steam", "Easy Anti-Cheat found in its folder", own_look("Lands Between")),
            GENERAL_RULES, (on("125%"), on("30%"), on("gamma 0.95, shadows +6"), off("Off"), on("On, 1.5x"),
                            off("Off")), on_file=False)
        self.assertEqual(self.run_checker("--game", str(DEMO_LIST.index("ELDEN RING") + 1)), elden_ring)
        dead_by_daylight = report_screen(
            "Dead by Daylight", details("Steam", "Easy Anti-Cheat found in its folder"), GENERAL_RULES,
            (on("115%"), on("20%"), off("Off"), off("Off"), on("On, 1.5x"), off("Off")), on_file=False)
        self.assertEqual(self.run_checker("--game", str(DEMO_LIST.index("Dead by Daylight") + 1)), dead_by_daylight)

    def test_rust_says_what_to_turn_off(self):
        report = self.run_checker("--game", str(DEMO_LIST.index("Rust") + 1))
        self.assertIn(turn_off("Zoom"), report)
