"""A large synthetic gaming PC for the whole-process timings, sized by a scale.

At scale 1 the machine holds 4 Steam libraries of 500 app manifests each (1 to 4 KB, with
the nested sections Steam writes), 300 Epic Games manifests (80% games; add-ons, plug-ins
and incomplete installs for the rest), the 4 Riot products, 100 Ubisoft Connect and 200 GOG
subkeys, 3,000 Uninstall subkeys over the three roots with the values installers write, and
a companion settings file with 50 per-game looks. Scale k multiplies every count by k (the
Steam libraries stay four, each k times fuller). The same scale and seed give the same
machine, byte for byte.

Beside the machine it gives what the floor program is told instead of working out itself:
the Steam library folders (the checker reads them from libraryfolders.vdf) and, per Uninstall
subkey, which of its values the checker's rules need (so that the floor makes the same
registry calls without matching anything).

    python3 bench/make_machine.py --scale 1                 # counts of the machine, no Wine needed
    python3 bench/make_machine.py --scale 1 --dump m.json   # and the machine for bench/scan_profile
"""

import argparse
import json
import os
import random
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "demo"))
import wine_prefix  # noqa: E402

STEAM_FOLDER = r"C:\Program Files (x86)\Steam"
# Steam writes its own path lower-case with forward slashes.
STEAM_PATH_VALUE = "c:/program files (x86)/steam"
OTHER_LIBRARIES = [r"D:\SteamLibrary", r"E:\SteamLibrary", r"F:\Games\Steam Library"]
EPIC_FOLDER = r"C:\ProgramData\Epic\EpicGamesLauncher\Data\Manifests"
RIOT_FOLDER = r"C:\ProgramData\Riot Games\Metadata"
UBISOFT_GAMES = "C:/Program Files (x86)/Ubisoft/Ubisoft Game Launcher/games"
GOG_GAMES = r"C:\Program Files (x86)\GOG Galaxy\Games"
PLAN_PATH = r"C:\bench\uninstall-plan.txt"

UNINSTALL = r"SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall"
# Registry roots of the three Uninstall places, as the .reg file names them, in the
# checker's order: the machine's 64-bit view, its 32-bit view, the current user.
UNINSTALL_REG_ROOTS = [wine_prefix.UNINSTALL_64, wine_prefix.UNINSTALL_32, wine_prefix.UNINSTALL_USER]
UNINSTALL_SHARES = [0.5, 0.33, 0.17]

# What the checker's Uninstall rules are, restated here only to tell the floor which values
# a program that decides from them must read; the call counts in docs/performance.md check
# that the two agree.
SKIP_PREFIXES = ["Steam App", "Uplay Install"]
SKIP_WORDS = ["battle.net", "ea app", "origin", "riot client", "riot vanguard", "launcher", "bsglauncher", "anti-cheat",
              "anticheat", "easyanticheat", "battleye", "redistributable", "redistributables", "uninstall", "helper",
              "studio"]
LABEL_WORDS = ["electronic arts", "blizzard", "activision", "battlestate", "roblox", "mojang", "microsoft studios"]
# The match keys of the built-in rules ("rust" matches only the whole name).
GAME_KEYS = ["robrun", "rainbowsixsiege", "rainbowsix", "r6siege", "fortnite", "valorant", "counterstrike2",
             "counterstrikeglobaloffensive", "apexlegends", "escapefromtarkov", "tarkov", "pubg",
             "playerunknownsbattlegrounds", "callofduty", "warzone", "overwatch", "marvelrivals", "thefinals", "dayz",
             "grandtheftautov", "gtav", "rocketleague", "leagueoflegends", "dota2", "minecraft", "roblox", "destiny2"]

# Games of the built-in rules that Steam sells, with their app ids.
STEAM_RULE_GAMES = [(730, "Counter-Strike 2"), (570, "Dota 2"), (252490, "Rust"), (578080, "PUBG: BATTLEGROUNDS"),
                    (1172470, "Apex Legends"), (271590, "Grand Theft Auto V"), (252950, "Rocket League"),
                    (359550, "Tom Clancy's Rainbow Six® Siege"), (221100, "DayZ"), (2073850, "THE FINALS"),
                    (2767030, "Marvel Rivals"), (2357570, "Overwatch® 2"), (1938090, "Call of Duty®")]
# Tools and runtimes that Steam installs like games: skipped by app id or by a name word.
STEAM_TOOLS = [(228980, "Steamworks Common Redistributables"), (1070560, "Steam Linux Runtime 1.0 (scout)"),
               (1391110, "Steam Linux Runtime 2.0 (soldier)"), (1628350, "Steam Linux Runtime 3.0 (sniper)"),
               (1493710, "Proton Experimental"), (431960, "Wallpaper Engine"), (None, "{} Soundtrack"),
               (None, "{} Dedicated Server"), (None, "{} SDK"), (None, "SteamVR Performance Test")]
# Names outside ASCII, with letters whose lower case is not the byte plus 32.
FOREIGN_NAMES = ["Ärger im Ödland {}", "Ωμέγα ΣΤΡΑΤΗΓΟΣ {}", "Café Crème Tycoon {}", "東方の夜明け {}",
                 "Żółta Łódź {}", "ПОСЛЕДНИЙ РУБЕЖ {}", "Ἀρχαῖα Θάλασσα {}", "Ìsland Ùnder {}"]

ADJECTIVES = ["Ancient", "Broken", "Crimson", "Distant", "Electric", "Forgotten", "Golden", "Hidden", "Iron",
              "Jagged", "Knightly", "Lonely", "Molten", "Nocturnal", "Obsidian", "Painted", "Quiet", "Restless",
              "Silent", "Twisted", "Undying", "Velvet", "Wandering", "Xenial", "Yonder", "Zealous", "Amber", "Bitter",
              "Cosmic", "Dusty", "Endless", "Frozen", "Grim", "Hollow", "Ivory", "Jade", "Lucky", "Misty", "Noble",
              "Orbital"]
NOUNS = ["Harbor", "Kingdom", "Frontier", "Colony", "Dungeon", "Orchard", "Circuit", "Citadel", "Voyage",
         "Horizon", "Garden", "Legion", "Meadow", "Nebula", "Outpost", "Paradox", "Quarry", "Refuge", "Summit",
         "Tundra", "Uprising", "Valley", "Warden", "Expanse", "Yard", "Zenith", "Archive", "Bastion", "Canyon",
         "Delta", "Ember", "Fjord", "Glacier", "Haven", "Island", "Jungle", "Keep", "Lantern", "Mire", "Nomad"]
SUFFIXES = ["", "", "", " II", " III", ": Remastered", " Chronicles", " Online", " Deluxe Edition", " Tactics",
            " Simulator", " Story", " Legacy", " Reborn", ": Director's Cut"]

PUBLISHERS = ["Microsoft Corporation", "Contoso Ltd.", "Fabrikam, Inc.", "Northwind Traders", "Adatum Corporation",
              "Litware, Inc.", "Tailspin Toys", "Wingtip Toys", "Proseware, Inc.", "Lucerne Publishing",
              "NVIDIA Corporation", "Advanced Micro Devices, Inc.", "Intel Corporation", "Realtek Semiconductor Corp.",
              "Mozilla", "The Git Development Community", "Python Software Foundation", "Igor Pavlov",
              "Don HO don.h@free.fr", "VideoLAN", "Discord Inc.", "Valve Corporation", "Zoom Video Communications, Inc."]
APP_NOUNS = ["Photo Editor", "Backup Agent", "Audio Driver", "Chipset Software", "Runtime", "PDF Reader",
             "Archive Manager", "Media Player", "Sync Client", "Printer Software", "Update Service",
             "Control Panel", "Network Tools", "Text Editor", "Screen Recorder", "Font Pack", "Codec Pack",
             "Firmware Updater", "Remote Desktop", "Password Safe"]
TOOL_NAMES = ["Microsoft Visual C++ 2015-2022 Redistributable (x64) - 14.{}", "Battle.net", "EA app",
              "Riot Vanguard", "EasyAntiCheat {}", "BattlEye Service {}", "Epic Games Launcher Prerequisites {}",
              "Ubisoft Connect Helper {}", "OBS Studio {}", "Uninstall Assistant {}", "Origin {}"]
LABELLED_GAMES = [("Electronic Arts", "Some EA Game {}"), ("Electronic Arts Inc.", "Battlefield™ {}"),
                  ("Blizzard Entertainment", "Diablo® {}"), ("Activision Blizzard", "Call of Duty® {}"),
                  ("Battlestate Games Limited", "Escape from Tarkov"), ("Roblox Corporation", "Roblox Player for root"),
                  ("Mojang", "Minecraft Dungeons {}"), ("Microsoft Studios", "Age of Empires {}")]
KNOWN_GAMES = ["Fortnite", "VALORANT", "League of Legends", "Overwatch", "Counter-Strike 2", "DayZ",
               "Rocket League®", "Apex Legends", "THE FINALS", "Marvel Rivals"]

EXES = ["cs2.exe", "r5apex.exe", "dota2.exe", "RocketLeague.exe", "TslGame.exe", "GTA5.exe", "VALORANT-Win64-Shipping.exe",
        "FortniteClient-Win64-Shipping.exe", "Overwatch.exe", "DayZ_x64.exe", "EscapeFromTarkov.exe",
        "RainbowSix.exe", "Discovery.exe", "Marvel-Win64-Shipping.exe", "javaw.exe", "RobloxPlayerBeta.exe"]


def normalised(name):
    return "".join(c.lower() for c in name if c.isascii() and c.isalnum())


def is_known_game(name):
    key = normalised(name)
    return key == "rust" or any(k in key for k in GAME_KEYS)


def reg_string(text):
    return ("sz", text)


def reg_dword(number):
    return ("dword", number)


def reg_line(name, value):
    kind, data = value
    return f"{wine_prefix.reg_string(name)}={wine_prefix.reg_dword(data) if kind == 'dword' else wine_prefix.reg_string(data)}"


@dataclass
class Machine:
    scale: int
    files: dict = field(default_factory=dict)  # Windows path -> bytes, or None for a folder
    keys: list = field(default_factory=list)  # (.reg key path, [(value name, (kind, data))])
    plan: list = field(default_factory=list)  # (root index, level, subkey name)
    libraries: list = field(default_factory=list)
    counts: dict = field(default_factory=dict)

    def key(self, path, values):
        self.keys.append((path, values))

    def reg_text(self):
        lines = []
        for path, values in self.keys:
            lines.append(f"[{path}]")
            lines += [reg_line(name, value) for name, value in values]
            lines.append("")
        return "\n".join(lines) + "\n"


class Names:
    """Unique made-up titles that match no built-in rule."""

    def __init__(self, rng):
        self.rng = rng
        self.used = set()

    def title(self):
        for _ in range(1000):
            name = f"{self.rng.choice(ADJECTIVES)} {self.rng.choice(NOUNS)}{self.rng.choice(SUFFIXES)}"
            if name in self.used:
                name += f" {self.rng.randint(2, 99)}"
            if name not in self.used and not is_known_game(name):
                self.used.add(name)
                return name
        raise RuntimeError("ran out of titles")


def steam_manifest(rng, app_id, name, target_size):
    lines = ['"AppState"', "{", f'\t"appid"\t\t"{app_id}"', '\t"universe"\t\t"1"',
             f'\t"LauncherPath"\t\t"{STEAM_FOLDER}\\steam.exe"'.replace("\\", "\\\\"),
             f'\t"name"\t\t"{name}"', '\t"StateFlags"\t\t"4"',
             f'\t"installdir"\t\t"{normalised(name) or app_id}"',
             f'\t"LastUpdated"\t\t"{rng.randint(1_600_000_000, 1_735_000_000)}"',
             f'\t"LastPlayed"\t\t"{rng.randint(1_600_000_000, 1_735_000_000)}"',
             f'\t"SizeOnDisk"\t\t"{rng.randint(10**8, 10**11)}"', '\t"StagingSize"\t\t"0"',
             f'\t"buildid"\t\t"{rng.randint(10**6, 2 * 10**7)}"', f'\t"LastOwner"\t\t"7656119{rng.randint(10**9, 10**10 - 1)}"',
             '\t"UpdateResult"\t\t"0"', '\t"BytesToDownload"\t\t"0"', '\t"BytesDownloaded"\t\t"0"',
             '\t"BytesToStage"\t\t"0"', '\t"BytesStaged"\t\t"0"', '\t"TargetBuildID"\t\t"0"',
             '\t"AutoUpdateBehavior"\t\t"0"', '\t"AllowOtherDownloadsWhileRunning"\t\t"0"',
             '\t"ScheduledAutoUpdate"\t\t"0"', '\t"InstalledDepots"', "\t{"]
    tail = ["\t}", '\t"SharedDepots"', "\t{", '\t\t"228988"\t\t"228980"', '\t\t"228990"\t\t"228980"', "\t}",
            '\t"UserConfig"', "\t{", '\t\t"language"\t\t"english"', "\t}", '\t"MountedConfig"', "\t{",
            '\t\t"language"\t\t"english"', "\t}", "}", ""]
    depot = app_id + 1 if isinstance(app_id, int) else 1000
    depots = []
    size = len("\n".join(lines + tail).encode())
    while True:
        block = [f'\t\t"{depot}"', "\t\t{", f'\t\t\t"manifest"\t\t"{rng.randint(10**18, 9 * 10**18)}"',
                 f'\t\t\t"size"\t\t"{rng.randint(10**5, 10**10)}"', "\t\t}"]
        if size >= target_size:
            break
        depots += block
        size += len("\n".join(block).encode()) + 1
        depot += 1
    return "\n".join(lines + depots + tail).encode()


def add_steam(m, rng, names):
    per_library = 500 * m.scale
    m.libraries = [STEAM_FOLDER] + OTHER_LIBRARIES
    m.key(wine_prefix.STEAM_KEY,
          [("SteamPath", reg_string(STEAM_PATH_VALUE)), ("SteamExe", reg_string(STEAM_PATH_VALUE + "/steam.exe")),
           ("Language", reg_string("english")), ("AutoLoginUser", reg_string("player")),
           ("RunningAppID", reg_dword(0))])
    next_id = 1_000_000
    vdf = ['"libraryfolders"', "{"]
    manifests = 0
    for index, library in enumerate(m.libraries):
        apps = []
        for i in range(per_library):
            kind = rng.random()
            if i < len(STEAM_RULE_GAMES) and index == 0:
                app_id, name = STEAM_RULE_GAMES[i]
            elif kind < 0.03:
                app_id, name = rng.choice(STEAM_TOOLS)
                if app_id in apps:
                    app_id, name = None, "{} Soundtrack"
                name = name.format(names.title())
            elif kind < 0.08:
                app_id, name = None, rng.choice(FOREIGN_NAMES).format(rng.randint(1, 10**6))
            else:
                app_id, name = None, names.title()
            if app_id is None:
                next_id += rng.randint(10, 500)
                app_id = next_id
            apps.append(app_id)
            text = steam_manifest(rng, app_id, name, rng.randint(1024, 3980))
            m.files[f"{library}\\steamapps\\appmanifest_{app_id}.acf"] = text
            manifests += 1
        # What else a library's steamapps folder holds.
        for folder in ["common", "downloading", "shadercache", "temp", "workshop"]:
            m.files[f"{library}\\steamapps\\{folder}"] = None
        vdf += [f'\t"{index}"', "\t{", f'\t\t"path"\t\t"{library}"'.replace("\\", "\\\\"), '\t\t"label"\t\t""',
                f'\t\t"contentid"\t\t"{rng.randint(10**18, 9 * 10**18)}"', f'\t\t"totalsize"\t\t"{rng.randint(10**11, 10**12)}"',
                '\t\t"update_clean_bytes_tally"\t\t"0"', '\t\t"time_last_update_corruption"\t\t"0"', '\t\t"apps"', "\t\t{"]
        vdf += [f'\t\t\t"{app}"\t\t"{rng.randint(10**7, 10**10)}"' for app in apps]
        vdf += ["\t\t}", "\t}"]
    vdf += ["}", ""]
    m.files[f"{STEAM_FOLDER}\\steamapps\\libraryfolders.vdf"] = "\n".join(vdf).encode()
    m.files[f"{STEAM_FOLDER}\\steamapps\\sourcemods"] = None
    m.counts["Steam manifests"] = manifests


def epic_manifest(rng, name, categories, incomplete):
    guid = "".join(rng.choice("0123456789ABCDEF") for _ in range(32))
    app = normalised(name)[:20] or "app"
    location = f"C:\\Program Files\\Epic Games\\{name}"
    document = {
        "FormatVersion": 0, "bIsIncompleteInstall": incomplete, "LaunchCommand": "",
        "LaunchExecutable": f"Binaries/Win64/{app}.exe", "ManifestLocation": r"C:\ProgramData\Epic\EpicGamesLauncher\Data/Manifests",
        "ManifestHash": "".join(rng.choice("0123456789abcdef") for _ in range(40)), "bIsApplication": True,
        "bIsExecutable": True, "bIsManaged": False, "bNeedsValidation": False, "bRequiresAuth": True,
        "bAllowMultipleInstances": False, "bCanRunOffline": True, "bAllowUriCmdArgs": False, "bLaunchElevated": False,
        "BaseURLs": [f"https://cdn{i}.example.invalid/Builds/Org/{guid}/default" for i in range(rng.randint(2, 6))],
        "BuildLabel": f"++Release+{rng.randint(1, 30)}.{rng.randint(0, 9)}-CL-{rng.randint(10**6, 10**8)}-Windows",
        "AppCategories": categories, "ChunkDbs": [], "CompatibleApps": [], "DisplayName": name,
        "InstallationGuid": guid, "InstallLocation": location, "InstallSessionId": guid[::-1],
        "InstallTags": [], "InstallComponents": [], "HostInstallationGuid": "0" * 32, "PrereqIds": [],
        "PrereqSHA1Hash": "", "LastPrereqSucceededSHA1Hash": "",
        "StagingLocation": location + r"\.egstore\bps", "TechnicalType": "games",
        "VaultThumbnailUrl": "", "VaultTitleText": "", "InstallSize": rng.randint(10**8, 10**11),
        "MainWindowProcessName": "", "ProcessNames": [], "BackgroundProcessNames": [], "IgnoredProcessNames": [],
        "DlcProcessNames": [], "MandatoryAppFolderName": app, "OwnershipToken": "false",
        "CatalogNamespace": guid[:32].lower(), "CatalogItemId": guid[::-1].lower(), "AppName": app,
        "AppVersionString": f"{rng.randint(1, 30)}.{rng.randint(0, 99)}.{rng.randint(0, 999)}",
        "MainGameCatalogNamespace": guid[:32].lower(), "MainGameCatalogItemId": guid[::-1].lower(),
        "MainGameAppName": app, "AllowedUriEnvVars": [],
    }
    return guid, json.dumps(document, indent="\t", ensure_ascii=False).encode()


def add_epic(m, rng, names):
    count = 300 * m.scale
    epic_rule_games = ["Fortnite", "Rocket League®", "Grand Theft Auto V"]
    for i in range(count):
        share = i / count
        incomplete = False
        if share < 0.80:
            categories = ["public", "games", "applications"]
            name = epic_rule_games[i] if i < len(epic_rule_games) else names.title()
        elif share < 0.88:
            categories = ["public", "addons", "addons/launchable"]
            name = names.title() + " - Expansion Pass"
        elif share < 0.94:
            categories = ["plugins", "engine/plugins"]
            name = names.title() + " Plugin"
        else:
            categories = ["public", "games", "applications"]
            name = names.title()
            incomplete = True
        guid, text = epic_manifest(rng, name, categories, incomplete)
        m.files[f"{EPIC_FOLDER}\\{guid}.item"] = text
    m.files[f"{EPIC_FOLDER}\\Pending"] = None
    m.counts["Epic manifests"] = count


def add_riot(m):
    products = ["valorant", "league_of_legends", "bacon", "lion"]
    patchlines = ["live", "pbe"] + [f"live{n}" for n in range(2, m.scale)]
    count = 0
    for patchline in patchlines[:m.scale]:
        for product in products:
            entry = f"{product}.{patchline}"
            m.files[f"{RIOT_FOLDER}\\{entry}\\{entry}.product_settings.yaml"] = (
                f'product_install_full_path: "C:/Riot Games/{product}"\nshould_autoupdate: true\n').encode()
            count += 1
    m.counts["Riot product entries"] = count


def add_ubisoft(m, rng, names):
    count = 100 * m.scale
    base = wine_prefix.UBISOFT_KEY
    m.key(base, [])
    for i in range(count):
        name = "Tom Clancy's Rainbow Six Siege" if i == 0 else names.title().replace(":", "")
        install_dir = f"{UBISOFT_GAMES}/{name}/"
        m.key(f"{base}\\{100 + i * 7}", [("InstallDir", reg_string(install_dir))])
        # A tenth of the keys outlive their game's folder.
        if i % 10 != 9:
            m.files[install_dir.replace("/", "\\").rstrip("\\")] = None
    m.counts["Ubisoft subkeys"] = count


def add_gog(m, rng, names):
    count = 200 * m.scale
    base = wine_prefix.GOG_KEY
    m.key(base, [])
    for i in range(count):
        game_id = str(1_207_658_000 + i * 13)
        name = names.title()
        path = f"{GOG_GAMES}\\{name.replace(':', '')}"
        exe = f"{path}\\{normalised(name)[:12]}.exe"
        m.key(f"{base}\\{game_id}", [
            ("buildId", reg_string(str(rng.randint(10**16, 10**17)))), ("dependsOn", reg_string("")),
            ("DLC", reg_string("")), ("exe", reg_string(exe)), ("exeFile", reg_string(exe.rsplit("\\", 1)[1])),
            ("gameID", reg_string(game_id)), ("gameName", reg_string(name)),
            ("installDate", reg_string(f"2024-{rng.randint(1, 12):02}-{rng.randint(1, 28):02} 12:00:00")),
            ("language", reg_string("english")), ("langCode", reg_string("en-US")),
            ("launchCommand", reg_string(f'"{exe}"')), ("launchParam", reg_string("")), ("path", reg_string(path)),
            ("productID", reg_string(game_id)), ("startMenu", reg_string(name)),
            ("startMenuLink", reg_string(f"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\GOG.com\\{name}")),
            ("supportLink", reg_string("https://www.example.invalid/support/" + game_id)),
            ("uninstallCommand", reg_string(f"{path}\\unins000.exe")), ("ver", reg_string(f"1.{rng.randint(0, 99)}")),
            ("workingDir", reg_string(path)),
        ])
    m.counts["GOG subkeys"] = count


def uninstall_values(rng, display_name, publisher, system_component, msi, guid):
    version = f"{rng.randint(1, 30)}.{rng.randint(0, 99)}.{rng.randint(0, 9999)}"
    folder = f"C:\\Program Files\\{(publisher or 'Vendor').split(',')[0]}\\{display_name or guid}"
    values = []
    if display_name is not None:
        values.append(("DisplayName", reg_string(display_name)))
    if publisher is not None:
        values.append(("Publisher", reg_string(publisher)))
    values += [("DisplayVersion", reg_string(version)), ("EstimatedSize", reg_dword(rng.randint(100, 5_000_000))),
               ("InstallDate", reg_string(f"2024{rng.randint(1, 12):02}{rng.randint(1, 28):02}")),
               ("InstallLocation", reg_string(folder))]
    if msi:
        values += [("UninstallString", reg_string(f"MsiExec.exe /X{guid}")),
                   ("ModifyPath", reg_string(f"MsiExec.exe /I{guid}")), ("WindowsInstaller", reg_dword(1)),
                   ("VersionMajor", reg_dword(int(version.split(".")[0]))),
                   ("VersionMinor", reg_dword(int(version.split(".")[1]))), ("Language", reg_dword(1033)),
                   ("NoModify", reg_dword(1)), ("NoRepair", reg_dword(rng.randint(0, 1)))]
    else:
        values += [("UninstallString", reg_string(f'"{folder}\\uninstall.exe"')),
                   ("QuietUninstallString", reg_string(f'"{folder}\\uninstall.exe" /S')),
                   ("DisplayIcon", reg_string(f"{folder}\\app.exe,0")),
                   ("URLInfoAbout", reg_string("https://www.example.invalid/")), ("NoModify", reg_dword(1)),
                   ("NoRepair", reg_dword(1))]
    if system_component is not None:
        values.append(("SystemComponent", reg_dword(system_component)))
    return values


def words_of(text):
    """The runs of letters and digits of `text`."""
    return re.findall(r"[^\W_]+", text)


def has_skip_word(display_name):
    """Whether a skip word stands in the lower-cased `display_name` as whole words, one after another."""
    words = words_of(display_name.lower())
    for skip_word in SKIP_WORDS:
        wanted = words_of(skip_word)
        if any(words[start:start + len(wanted)] == wanted for start in range(len(words) - len(wanted) + 1)):
            return True
    return False


def plan_level(subkey, display_name, publisher, system_component):
    """0: not opened; 1: DisplayName read; 2: and Publisher; 3: and SystemComponent, for a program
    that would be kept as a game (where it is installed is read only for its report)."""
    if any(subkey.startswith(prefix) for prefix in SKIP_PREFIXES):
        return 0
    if display_name is None or has_skip_word(display_name):
        return 1
    lower_publisher = (publisher or "").lower()
    if any(word in lower_publisher for word in LABEL_WORDS) or is_known_game(display_name):
        return 3
    return 2


def add_uninstall(m, rng, names):
    total = 3000 * m.scale
    kinds = {}
    for root_index, (root, share) in enumerate(zip(UNINSTALL_REG_ROOTS, UNINSTALL_SHARES)):
        m.key(root, [])
        count = round(total * share) if root_index < 2 else total - sum(round(total * s) for s in UNINSTALL_SHARES[:2])
        used = set()
        for i in range(count):
            guid = "{" + "-".join("".join(rng.choice("0123456789ABCDEF") for _ in range(n)) for n in (8, 4, 4, 4, 12)) + "}"
            kind = rng.random()
            msi = False
            system_component = None
            publisher = rng.choice(PUBLISHERS)
            if kind < 0.05:
                subkey = f"Steam App {rng.randint(10, 3_000_000)}"
                display_name, publisher = names.title(), "Valve"
                kinds["Steam App"] = kinds.get("Steam App", 0) + 1
            elif kind < 0.07:
                subkey = f"Uplay Install {rng.randint(1, 20000)}"
                display_name, publisher = names.title(), "Ubisoft"
            elif kind < 0.17:
                # Leftovers of updates and bundles: no display name.
                subkey, display_name, msi = guid, None, True
            elif kind < 0.27:
                subkey, display_name = guid, rng.choice(TOOL_NAMES).format(rng.randint(10, 99999))
                publisher, msi = "Microsoft Corporation", True
            elif kind < 0.30:
                publisher, display_name = rng.choice(LABELLED_GAMES)
                display_name = display_name.format(rng.randint(1, 9999))
                subkey = guid if rng.random() < 0.5 else f"{normalised(display_name)[:16]}_{i}"
                system_component = 0 if rng.random() < 0.5 else None
            elif kind < 0.32:
                display_name, publisher = rng.choice(KNOWN_GAMES), rng.choice(["Riot Games, Inc", "Epic Games, Inc.", None])
                subkey = normalised(display_name) + f"_{i}"
                system_component = 1 if rng.random() < 0.3 else None
            else:
                vendor = publisher.split(",")[0].split(" ")[0]
                display_name = f"{vendor} {rng.choice(APP_NOUNS)} {rng.randint(1, 20)}.{rng.randint(0, 9)}"
                if is_known_game(display_name):
                    display_name = "Tool " + str(i)
                msi = rng.random() < 0.4
                subkey = guid if msi else display_name.replace(" ", "")
                # Parts of a bundle hide themselves from the list of programs.
                system_component = 1 if msi and rng.random() < 0.3 else None
            if subkey in used:
                subkey += f".{i}"
            used.add(subkey)
            m.key(f"{root}\\{subkey}", uninstall_values(rng, display_name, publisher, system_component, msi, guid))
            m.plan.append((root_index, plan_level(subkey, display_name, publisher, system_component), subkey))
    m.counts["Uninstall subkeys"] = total


def add_settings(m, rng, user):
    looks = 50 * m.scale
    games = []
    for i in range(looks):
        exe = EXES[i] if i < len(EXES) else f"{rng.choice(ADJECTIVES)}{rng.choice(NOUNS)}{i}.exe"
        look = {"saturation": rng.choice([100, 115, 130, 150]), "gamma": rng.choice([100, 95, 110]),
                "brightness": rng.randint(-20, 20), "shadows": rng.randint(-10, 10), "blacks": 0,
                "highlights": rng.randint(-10, 10), "whites": 0}
        if rng.random() < 0.5:
            look["vibrance"] = rng.randint(0, 80)
        games.append({"exe": exe, "name": f"Look {i} for {exe[:-4]}", "look": look})
    document = {"version": 3, "enabled": True, "autoSwitch": True, "hotkey": "Ctrl+Alt+D",
                "defaultLook": {"saturation": 110, "vibrance": 20, "gamma": 100, "brightness": 0},
                "darkBoost": {"enabled": True, "strength": 40}, "zoom": {"enabled": False, "level": 150},
                "crosshair": {"enabled": True, "style": "dot", "color": "#00FF00"}, "games": games}
    path = f"C:\\users\\{user}\\AppData\\Roaming\\Duskmere Saturation\\config.json"
    m.files[path] = json.dumps(document, indent=2).encode()
    m.counts["per-game looks"] = looks


def build_machine(scale, user="root", seed=20240601):
    rng = random.Random(seed * 1000 + scale)
    names = Names(rng)
    m = Machine(scale=scale)
    add_settings(m, rng, user)
    add_steam(m, rng, names)
    add_epic(m, rng, names)
    add_riot(m)
    add_ubisoft(m, rng, names)
    add_gog(m, rng, names)
    add_uninstall(m, rng, names)
    plan = "".join(f"{root} {level} {name}\n" for root, level, name in m.plan)
    m.files[PLAN_PATH] = plan.encode()
    return m


# A big Unreal game's install folder, for the look at one game's folder.
BIG_GAME_FOLDER = r"C:\Games\Tundra"
BIG_GAME_ENGINE_FOLDERS = 3000


def big_game_folder(folder=BIG_GAME_FOLDER, engine_folders=BIG_GAME_ENGINE_FOLDERS, flat=False):
    """The files (Windows path -> bytes, None for a folder) of an Unreal game as shipped: the
    bootstrap executable in the root, the project's Binaries\Win64 and Content, Easy
    Anti-Cheat's folder, and an Engine tree of exactly `engine_folders` folders (third-party
    libraries, plug-ins each with Binaries\Win64, Content, Resources and Config, and content
    folders), with one to three files in each folder. `flat` puts all of those folders but
    Binaries and Binaries\Win64 straight into Engine: the worst case for the listing of Engine."""
    rng = random.Random(20240717)
    files = {}

    def add(relative, content=b"MZ"):
        files[f"{folder}\\{relative}"] = content

    add("Tundra.exe")
    add("Manifest_NonUFSFiles_Win64.txt", b"Tundra.exe\n")
    add("Manifest_DebugFiles_Win64.txt", b"\n")
    add("Tundra\\Binaries\\Win64\\Tundra-Win64-Shipping.exe")
    for i in range(20):
        add(f"Tundra\\Binaries\\Win64\\tundra_lib{i:02}.dll")
    for i in range(3):
        add(f"Tundra\\Content\\Paks\\Tundra-WindowsNoEditor_{i}.pak")
    for i in range(30):
        add(f"Tundra\\Content\\Movies\\Intro{i:02}\\movie.mp4")
    add("EasyAntiCheat\\EasyAntiCheat_EOS_Setup.exe")
    add("EasyAntiCheat\\Settings.json", b"{}")
    add("EasyAntiCheat\\Certificates\\base.cer")
    add("EasyAntiCheat\\Licenses\\license.txt")

    engine = ["Binaries", "Binaries\\Win64"]  # the Engine's folders, parents before children
    if flat:
        engine += [f"Module{i:04}" for i in range(engine_folders - len(engine))]
    else:
        engine.append("Binaries\\ThirdParty")
        for i in range(30):
            engine += [f"Binaries\\ThirdParty\\Library{i:02}", f"Binaries\\ThirdParty\\Library{i:02}\\Win64"]
        engine += ["Plugins", "Content", "Extras", "Extras\\Redist", "Extras\\Redist\\en-us"]
        plugin = 0
        while len(engine) + 7 <= engine_folders - 100:
            base = f"Plugins\\Category{plugin % 12:02}"
            if plugin < 12:
                engine.append(base)
            base += f"\\Plugin{plugin:03}"
            engine += [base, f"{base}\\Binaries", f"{base}\\Binaries\\Win64", f"{base}\\Content",
                       f"{base}\\Resources", f"{base}\\Config"]
            plugin += 1
        content = 0
        while len(engine) < engine_folders:
            engine.append(f"Content\\Slate\\Part{content:04}" if content else "Content\\Slate")
            content += 1
    assert len(engine) == engine_folders
    files[f"{folder}\\Engine"] = None
    for relative in engine:
        files[f"{folder}\\Engine\\{relative}"] = None
        for j in range(rng.randint(1, 3)):
            add(f"Engine\\{relative}\\file{j}.uasset", b"")
    add("Engine\\Binaries\\Win64\\CrashReportClient.exe")
    return files


def folders_in(files, folder):
    """How many folders the `files` of big_game_folder hold below `folder`."""
    found = set()
    for path, content in files.items():
        parts = path[len(folder) + 1:].split("\\")
        for depth in range(1, len(parts) + (content is None)):
            found.add("\\".join(parts[:depth]))
    return len(found)


def wine_user(prefix):
    users = [p.name for p in (prefix.drive_c / "users").iterdir() if p.name != "Public"]
    return users[0] if users else "root"


def host_path(prefix, windows_path):
    drive, rest = windows_path.split(":", 1)
    parts = [p for p in rest.split("\\") if p]
    if drive.upper() == "C":
        return prefix.drive_c.joinpath(*parts)
    return (prefix.root / f"drive_{drive.lower()}").joinpath(*parts)


def install(prefix, machine):
    """Writes `machine` into the booted `prefix`: drives D: to F:, files, the registry."""
    for letter in "def":
        target = prefix.root / f"drive_{letter}"
        target.mkdir(exist_ok=True)
        prefix.link_drive(letter, target)
    write_files(prefix, machine.files)
    prefix.import_registry(machine.reg_text(), reset=False)


def write_files(prefix, files):
    """Writes `files` (Windows path -> bytes, None for a folder) into the booted `prefix`."""
    wine_prefix.write_file_tree({host_path(prefix, path): content for path, content in files.items()})


def registry_place(reg_path):
    """The tree and key path of a .reg key: HKCU, or HKLM's 64-bit or 32-bit view."""
    root, _, path = reg_path.partition("\\")
    if root == "HKEY_CURRENT_USER":
        return "user", path
    if path.upper().startswith("SOFTWARE\\WOW6432NODE\\"):
        return "machine32", "SOFTWARE\\" + path[len("SOFTWARE\\WOW6432Node\\"):]
    return "machine64", path


def write_dump(machine, path, user="root"):
    """The machine as one JSON file, for the host profile (bench/scan_profile.cpp)."""
    document = {
        "environment": {"APPDATA": f"C:\\users\\{user}\\AppData\\Roaming", "ProgramData": r"C:\ProgramData"},
        "folders": [p for p, content in machine.files.items() if content is None],
        "files": {p: content.decode("utf-8") for p, content in machine.files.items() if content is not None},
        "keys": [[*registry_place(key), [[name, kind, data] for name, (kind, data) in values]]
                 for key, values in machine.keys],
    }
    Path(path).write_text(json.dumps(document, ensure_ascii=False), encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--dump", help="also write the machine as JSON to this file, for bench/scan_profile.cpp")
    args = parser.parse_args()
    m = build_machine(args.scale)
    if args.dump:
        write_dump(m, args.dump)
    sizes = [len(v) for k, v in m.files.items() if k.endswith(".acf")]
    for name, count in m.counts.items():
        print(f"{name:24} {count}")
    print(f"{'manifest sizes':24} {min(sizes)} to {max(sizes)} bytes, {sum(sizes) / 1e6:.1f} MB in all")
    print(f"{'registry keys':24} {len(m.keys)}")


if __name__ == "__main__":
    main()
