"""Pictures of the checker's screens: the real .exe under Wine on the demo machine, its ANSI
output drawn as an SVG terminal window in Windows Terminal's default colours.

    python3 demo/draw_screens.py --exe duskmere-game-checker.exe --launcher launcher.exe --out docs/screens

Needs Debian's python3-rich (run it with /usr/bin/python3).
"""

import argparse
import io
import re
import sys
from pathlib import Path

from rich.cells import cell_len
from rich.console import Console
from rich.terminal_theme import TerminalTheme
from rich.text import Text

from wine_prefix import MACHINE_ENV, WinePrefix

DEMO = Path(__file__).resolve().parent
ANSI_ESCAPE = re.compile(r"\x1b\[[0-9;]*[A-Za-z]")

# The game whose report is shown: its rules say no to a feature the demo player has on.
REPORT_GAME = "Rust"
# A game without rules of its own: its folder shows its anti-cheat, and the demo player gave it
# a look of its own.
FOLDER_GAME = "ELDEN RING"

# Windows Terminal's default scheme, "Campbell".
CAMPBELL = TerminalTheme(
    (12, 12, 12),
    (204, 204, 204),
    [(12, 12, 12), (197, 15, 31), (19, 161, 14), (193, 156, 0),
     (0, 55, 218), (136, 23, 152), (58, 150, 221), (204, 204, 204)],
    [(118, 118, 118), (231, 72, 86), (22, 198, 12), (249, 241, 165),
     (59, 120, 255), (180, 0, 158), (97, 214, 214), (242, 242, 242)],
)

# Rich's own page, without the web fonts it would fetch: the console fonts of the machine.
SVG_FORMAT = """\
<svg class="rich-terminal" viewBox="0 0 {width} {height}" xmlns="http://www.w3.org/2000/svg">
    <!-- Drawn by scripts/screens from the checker's output on the demo machine. -->
    <style>
    .{unique_id}-matrix {{
        font-family: "Cascadia Mono", Consolas, "DejaVu Sans Mono", monospace;
        font-size: {char_height}px;
        line-height: {line_height}px;
        font-variant-east-asian: full-width;
    }}

    .{unique_id}-title {{
        font-size: 18px;
        font-weight: bold;
        font-family: "Segoe UI", arial, sans-serif;
    }}

    {styles}
    </style>

    <defs>
    <clipPath id="{unique_id}-clip-terminal">
      <rect x="0" y="0" width="{terminal_width}" height="{terminal_height}" />
    </clipPath>
    {lines}
    </defs>

    {chrome}
    <g transform="translate({terminal_x}, {terminal_y})" clip-path="url(#{unique_id}-clip-terminal)">
    {backgrounds}
    <g class="{unique_id}-matrix">
    {matrix}
    </g>
    </g>
</svg>
"""


def capture(prefix, args):
    """The checker's standard output on the machine loaded in `prefix`, as text. Raises
    StartFailure when Wine could not start it."""
    # The pictures show the colours, whatever NO_COLOR says where they are drawn.
    status, out, err = prefix.run_checker(args, env=MACHINE_ENV, unset=("WT_SESSION", "NO_COLOR"))
    if status != 0:
        raise SystemExit(f"the checker ended with status {status}: {err.decode(errors='replace')}")
    return out.decode("utf-8")


def render(ansi, title):
    """`ansi` drawn as an SVG terminal window just wide enough for its longest line."""
    text = Text.from_ansi(ansi.rstrip("\n"))
    width = max(cell_len(line.plain) for line in text.split("\n")) + 2
    console = Console(record=True, width=width, file=io.StringIO(), force_terminal=True,
                      color_system="truecolor", legacy_windows=False)
    console.print(text, soft_wrap=True)
    return console.export_svg(title=title, theme=CAMPBELL, code_format=SVG_FORMAT, unique_id="screen")


def list_number(list_screen, name):
    """The number the list screen gives the game `name`."""
    for line in ANSI_ESCAPE.sub("", list_screen).split("\n"):
        number, _, listed = line.strip().partition(". ")
        if listed == name and number.isdigit():
            return number
    raise SystemExit(f"{name} is not on the demo machine's list")


def draw(prefix):
    """Each picture's file name and SVG text, from the demo machine loaded into `prefix`."""
    prefix.load_machine_folder(DEMO)
    game_list = capture(prefix, ("--list", "--emoji"))
    report = capture(prefix, ("--game", list_number(game_list, REPORT_GAME), "--emoji"))
    folder_report = capture(prefix, ("--game", list_number(game_list, FOLDER_GAME), "--emoji"))
    return {
        "game-list.svg": render(game_list, "Duskmere Game Checker"),
        "report.svg": render(report, f"Duskmere Game Checker: {REPORT_GAME}"),
        "report-own-folder.svg": render(folder_report, f"Duskmere Game Checker: {FOLDER_GAME}"),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()
    prefix = WinePrefix(checker=args.exe, launcher=args.launcher)
    try:
        print("Starting Wine and loading the demo machine...", file=sys.stderr, flush=True)
        prefix.boot()
        pictures = draw(prefix)
    finally:
        prefix.close()
    args.out.mkdir(parents=True, exist_ok=True)
    for name, svg in pictures.items():
        (args.out / name).write_text(svg, encoding="utf-8")
        print(args.out / name)


if __name__ == "__main__":
    main()
