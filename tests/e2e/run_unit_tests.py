"""Runs the Windows unit-test binary under Wine in a fresh prefix of its own.

The binary runs straight under Wine, with no Windows parent, so that a crash shows in its
status. A binary that Wine could not start is reported as such, with Wine's error output.

Before the run it makes, on drive C:, the folder links the tests cannot make from inside Wine
(Wine shows a host symbolic link to a folder as a reparse point, and cannot make one), and
names the folder in DUSKMERE_LINK_FIXTURE."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "demo"))  # the Wine prefix module
from wine_prefix import StartFailure, WinePrefix  # noqa: E402

# What googletest's main prints before anything else.
GTEST_MAIN_BANNER = b"Running main() from"

LINK_FIXTURE = r"C:\duskmere-links"


def make_link_fixture(prefix):
    """A game folder holding links to itself and to a folder beside it with an executable and
    Easy Anti-Cheat's files, which a look at the game folder must not find."""
    base = prefix.drive_c / LINK_FIXTURE[3:]
    elsewhere, game = base / "Elsewhere", base / "Game Folder"
    (elsewhere / "EasyAntiCheat").mkdir(parents=True)
    game.mkdir()
    for file in (elsewhere / "eldenring.exe", elsewhere / "EasyAntiCheat" / "EasyAntiCheat_x64.dll",
                 game / "Tundra.exe"):
        file.write_bytes(b"MZ")
    (game / "Loop").symlink_to(game)
    (game / "Game").symlink_to(elsewhere)
    (game / "EasyAntiCheat").symlink_to(elsewhere / "EasyAntiCheat")
    prefix.env["DUSKMERE_LINK_FIXTURE"] = LINK_FIXTURE


def main():
    test_binary = sys.argv[1]
    with WinePrefix() as prefix:
        make_link_fixture(prefix)
        try:
            result = prefix.run_program(test_binary, *sys.argv[2:], timeout=900, started_marker=GTEST_MAIN_BANNER)
        except StartFailure as failure:
            sys.exit(f"not started under Wine: {failure}")
    sys.stdout.buffer.write(result.stdout)
    sys.stdout.flush()
    sys.stderr.buffer.write(result.stderr)
    sys.exit(result.returncode)


if __name__ == "__main__":
    main()
