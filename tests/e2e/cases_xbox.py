"""End-to-end cases of the Xbox app source: library folders that .GamingRoot names on C: and D:, the
older ModifiableWindowsApps layout, games named by their config, their manifest (one in UTF-16) or
their folder, a game Steam also found, and a drive that is not a fixed disk."""

import shutil
import struct

from harness import CheckerCase, Run
from screens import GENERAL_RULES, MINECRAFT_RULES, details, list_screen
from wine_prefix import write_file_tree


def gaming_root(*names):
    """A drive's .GamingRoot: "RGBX", the count, then each name in UTF-16LE ending in a NUL unit."""
    return b"RGBX" + struct.pack("<I", len(names)) + b"".join(n.encode("utf-16-le") + b"\0\0" for n in names)


def game_config(display_name):
    """MicrosoftGame.config as the Xbox app installs it."""
    return ('<?xml version="1.0" encoding="utf-8"?>\r\n<Game configVersion="1">\r\n'
            '  <Identity Name="Maker.Game" Publisher="CN=Maker" Version="1.0.4.0"/>\r\n'
            '  <ExecutableList>\r\n    <Executable Name="game.exe" Id="Game"/>\r\n  </ExecutableList>\r\n'
            f'  <ShellVisuals DefaultDisplayName="{display_name}" PublisherDisplayName="Maker"\r\n'
            '                StoreLogo="StoreLogo.png" Square150x150Logo="Logo.png"/>\r\n</Game>\r\n').encode()


def app_manifest_text(properties_name, visuals_name, encoding="utf-8"):
    return (f'<?xml version="1.0" encoding="{encoding}"?>\r\n'
            '<Package xmlns="http://schemas.microsoft.com/appx/manifest/foundation/windows10"\r\n'
            '         xmlns:uap="http://schemas.microsoft.com/appx/manifest/uap/windows10">\r\n'
            '  <Identity Name="Maker.Game" Publisher="CN=Maker" Version="1.0.4.0" ProcessorArchitecture="x64"/>\r\n'
            f'  <Properties>\r\n    <DisplayName>{properties_name}</DisplayName>\r\n'
            '    <PublisherDisplayName>Maker</PublisherDisplayName>\r\n  </Properties>\r\n'
            '  <Applications>\r\n'
            '    <Application Id="Game" Executable="game.exe" EntryPoint="Windows.FullTrustApplication">\r\n'
            f'      <uap:VisualElements DisplayName="{visuals_name}" Description="A game"\r\n'
            '                          BackgroundColor="transparent"/>\r\n'
            '    </Application>\r\n  </Applications>\r\n</Package>\r\n')


def app_manifest(properties_name, visuals_name):
    return app_manifest_text(properties_name, visuals_name).encode()


def steam_manifest(app_id, name, installdir):
    return (f'"AppState"\n{{\n\t"appid"\t\t"{app_id}"\n\t"name"\t\t"{name}"\n'
            f'\t"installdir"\t\t"{installdir}"\n}}\n').encode()


# Drive D: is the machine folder. Its .GamingRoot names two library folders, one with a leading
# separator; the older layout's folder is read as well.
XBOX_MACHINE = {
    "registry": '[HKEY_CURRENT_USER\\Software\\Valve\\Steam]\n"SteamPath"="D:\\\\Steam"\n',
    "files": {
        "Steam/steamapps/appmanifest_1240440.acf": steam_manifest(1240440, "Halo Infinite", "Halo Infinite"),
        # Its folder ships Easy Anti-Cheat; the public list names Arbiter as well.
        "Steam/steamapps/common/Halo Infinite/HaloInfinite.exe": b"",
        "Steam/steamapps/common/Halo Infinite/EasyAntiCheat/EasyAntiCheat_EOS_Setup.exe": b"",
        ".GamingRoot": gaming_root("XboxGames", "\\More Games"),
        # Named by its config; the manifest's names are references.
        "XboxGames/ForzaHorizon5/Content/MicrosoftGame.config": game_config("Forza Horizon 5"),
        "XboxGames/ForzaHorizon5/Content/appxmanifest.xml":
            app_manifest("ms-resource:PackageDisplayName", "ms-resource:AppDisplayName"),
        # Named by its manifest alone.
        "XboxGames/BethesdaStarfield/Content/appxmanifest.xml": app_manifest("Starfield", "Starfield Game"),
        # Every name a reference: the folder's name shows.
        "XboxGames/Grounded/Content/MicrosoftGame.config": game_config("ms-resource:ApplicationDisplayName"),
        "XboxGames/Grounded/Content/appxmanifest.xml": app_manifest("MS-RESOURCE:Title", "ms-resource:Title"),
        # Also found by Steam, which comes first: its entry, with Steam's spelling, stays.
        "XboxGames/HaloInfinite/Content/MicrosoftGame.config": game_config("HALO INFINITE"),
        # Saves and a folder without either file are no games.
        "XboxGames/GameSave/wgs/containers.index": b"\0" * 16,
        "XboxGames/Leftovers/Content/readme.txt": b"uninstalled\r\n",
        # A manifest in UTF-16LE with its mark; its Properties name is a reference.
        "More Games/OkamiHD/Content/appxmanifest.xml":
            b"\xff\xfe" + app_manifest_text("ms-resource:Name", "\u014ckami HD", encoding="utf-16").encode("utf-16-le"),
        # The older layout: no Content folder; the name ties it to its rules.
        "Program Files/ModifiableWindowsApps/Minecraft/appxmanifest.xml":
            app_manifest("Minecraft for Windows", "Minecraft"),
    },
}
# On drive C:, the prefix's own disk.
DRIVE_C_FILES = {
    ".GamingRoot": gaming_root("XboxGames"),
    "XboxGames/Pentiment/Content/MicrosoftGame.config": game_config("Pentiment"),
    # A game folder on C: whose files show BattlEye.
    "XboxGames/Pentiment/Content/BattlEye/BEService_x64.exe": b"",
}
XBOX_LIST = ["Forza Horizon 5", "Grounded", "Halo Infinite", "Minecraft for Windows", "Pentiment", "Starfield",
             "\u014ckami HD"]


def remove_from_drive_c(files):
    """Removes what `files` put on drive C: (the top folder of each path), so that no other case sees it."""
    for top in {relative.split("/")[0] for relative in files}:
        path = Run.prefix.drive_c / top
        if path.is_dir():
            shutil.rmtree(path)
        elif path.exists():
            path.unlink()


class XboxMachine(CheckerCase):
    machine = XBOX_MACHINE

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.addClassCleanup(remove_from_drive_c, DRIVE_C_FILES)
        write_file_tree(DRIVE_C_FILES, Run.prefix.drive_c)

    def test_list(self):
        self.assertEqual(self.run_checker("--list"), list_screen(XBOX_LIST))

    def test_reports(self):
        cases = [
            ("Forza Horizon 5", details("Xbox"), GENERAL_RULES, False),
            ("Grounded", details("Xbox"), GENERAL_RULES, False),
            ("Halo Infinite", details("Steam", "Easy Anti-Cheat found in its folder", "Arbiter per AreWeAntiCheatYet"),
             GENERAL_RULES, False),
            ("Minecraft for Windows", details("Xbox"), MINECRAFT_RULES, True),
            ("Pentiment", details("Xbox", "BattlEye found in its folder"), GENERAL_RULES, False),
            ("Starfield", details("Xbox"), GENERAL_RULES, False),
            ("\u014ckami HD", details("Xbox"), GENERAL_RULES, False),
        ]
        self.assert_reports(XBOX_LIST, cases)


# A drive that Wine is told is a CD-ROM, and one it is told is a network share, each with a
# library folder of its own: they are never read.
OTHER_DRIVES = {"e": "cdrom", "n": "network"}


class DrivesThatAreNotFixed(CheckerCase):
    machine = {"files": {".GamingRoot": gaming_root("XboxGames"),
                         "XboxGames/Pentiment/Content/MicrosoftGame.config": game_config("Pentiment")}}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.addClassCleanup(Run.prefix.remove_drives, OTHER_DRIVES)
        Run.prefix.add_drives({letter: (kind, {".GamingRoot": gaming_root("XboxGames"),
                                               "XboxGames/Other/Content/MicrosoftGame.config":
                                                   game_config(f"Drive {letter} Game")})
                               for letter, kind in OTHER_DRIVES.items()})

    def test_only_the_fixed_drive_is_read(self):
        self.assertEqual(self.run_checker("--list"), list_screen(["Pentiment"]))
