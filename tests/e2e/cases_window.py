"""End-to-end cases of the screens in a console window under Wine in tmux, where the window is
the pane: a list of 100 games shown a page at a time, Enter going through every number once a
round, and a report that keeps the game's name on screen. NO_COLOR is set throughout, since
Wine's console counts the bytes of colour escapes as columns."""

import re
import time

from console import EXIT_LINE
from harness import SCREEN_VARIABLES, ConsoleCase, Run
from wine_prefix import CHECKER_WINDOWS_PATH, MACHINE_ENV


def steam_manifest(app_id, name):
    return f'"AppState"\n{{\n\t"appid"\t\t"{app_id}"\n\t"name"\t\t"{name}"\n}}\n'.encode()


# 99 games with plain names and Rust, whose report has four notes: 100 games.
GAME_NAMES = [f"Window Game {number:03}" for number in range(1, 100)]
WINDOW_MACHINE = {
    "registry": '[HKEY_CURRENT_USER\\Software\\Valve\\Steam]\n"SteamPath"="D:\\\\Steam"\n',
    "files": {
        **{f"Steam/steamapps/appmanifest_{5000 + i}.acf": steam_manifest(5000 + i, name)
           for i, name in enumerate(GAME_NAMES)},
        "Steam/steamapps/appmanifest_252490.acf": steam_manifest(252490, "Rust"),
    },
}
RUST_NUMBER = 1  # "Rust" sorts before "Window Game ..."
TITLE = "  \u263e  DUSKMERE GAME CHECKER"
PAGE_LINE = re.compile(r"^  Games (\d+)-(\d+) of 100\. Press Enter for the next ones\.$", re.MULTILINE)
ROW = re.compile(r"^ +(\d+)\. ", re.MULTILINE)
SIZES = ((80, 25), (120, 30))


class WindowCase(ConsoleCase):
    machine = WINDOW_MACHINE

    def start_in(self, width, height):
        prefix = Run.prefix
        report, windows_report = prefix.start_report()
        env = dict(MACHINE_ENV, NO_COLOR="1")
        unset = tuple(name for name in SCREEN_VARIABLES if name != "NO_COLOR")
        command = prefix.launcher_command(CHECKER_WINDOWS_PATH, (), env=env, unset=unset, report=windows_report)

        def check_started(screen):
            status = EXIT_LINE.findall(screen)
            prefix.check_started(report, int(status[-1][5:]) if status else None, screen)

        return self.console.start(command, width=width, height=height, check_started=check_started)

    def pane(self, run, text, timeout=20):
        """The pane's lines once it shows `text` and has been drawn whole: Wine's console draws
        a screen over several updates of the pane, so it is read until it ends with the prompt
        and stays the same for a while."""
        screen = self.console.wait_for(run, text)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            time.sleep(0.2)
            again = self.console.screen(run)
            if again == screen and text in screen and screen.rstrip("\n").endswith("  >"):
                break
            screen = again
        return screen.split("\n")

    def assert_fits(self, lines, width, height):
        # capture-pane gives the pane's rows; the last row that is not empty is the prompt, so
        # nothing has scrolled off the top.
        shown = lines[:height]
        while shown and shown[-1] == "":
            shown.pop()
        self.assertEqual(shown[-1], "  >", "\n".join(lines))
        self.assertLessEqual(len(shown), height)
        for line in shown:
            self.assertLessEqual(len(line), width, line)


class ListInPages(WindowCase):
    def test_enter_goes_through_every_number_once_a_round(self):
        for width, height in SIZES:
            with self.subTest(size=f"{width}x{height}"):
                run = self.start_in(width, height)
                lines = self.pane(run, "Press Enter for the next ones.")
                seen = []
                first_page = None
                while True:
                    self.assert_fits(lines, width, height)
                    text = "\n".join(lines)
                    # The banner is on every page, on the pane's top rows.
                    self.assertEqual(lines[1], TITLE, text)
                    page = PAGE_LINE.search(text)
                    self.assertIsNotNone(page, text)
                    numbers = [int(n) for n in ROW.findall(text)]
                    self.assertEqual(numbers, list(range(int(page.group(1)), int(page.group(2)) + 1)), text)
                    if first_page is None:
                        # The window is the pane: below the banner's 3 lines, as many rows as
                        # leave 6 lines (the empty line, the page line, the hint that the
                        # settings were not found, the keys, the empty line, the prompt).
                        self.assertEqual(numbers, list(range(1, height - 3 - 6 + 1)), text)
                        first_page = numbers
                    elif numbers == first_page:
                        break
                    seen += numbers
                    self.console.enter(run)
                    after = 1 if numbers[-1] == 100 else numbers[-1] + 1
                    lines = self.pane(run, f"  Games {after}-")
                self.assertEqual(seen, list(range(1, 101)))
                # Numbers stay the whole list's: one on a later page works from the first.
                self.console.type(run, "100")
                self.console.enter(run)
                lines = self.pane(run, "  Window Game 099")
                self.assert_fits(lines, width, height)
                self.assertIn("  Window Game 099", lines)
                self.console.type(run, "q")
                self.console.enter(run)
                self.console.wait_for(run, "EXIT=0")


class ReportKeepsItsTop(WindowCase):
    def test_the_report_shows_the_name_and_the_prompt(self):
        for width, height in SIZES:
            with self.subTest(size=f"{width}x{height}"):
                run = self.start_in(width, height)
                self.pane(run, "Press Enter for the next ones.")
                self.console.type(run, str(RUST_NUMBER))
                self.console.enter(run)
                lines = self.pane(run, "Press Enter for the whole list")
                self.assert_fits(lines, width, height)
                self.assertEqual(lines[:4], ["", TITLE, "", "  Rust"])
                text = "\n".join(lines)
                self.assertIn("  Steam \u00b7 Easy Anti-Cheat", text)
                self.assertIn("        Seen as an unfair advantage in Rust. Turn it off.", text)
                self.assertIn("  A guide from what each game says publicly, not a promise.", text)
                self.console.type(run, "q")
                self.console.enter(run)
                self.console.wait_for(run, "EXIT=0")

    def test_a_short_window_shows_the_report_in_pages(self):
        # 15 rows: no room for the banner, and two pages of report, each from the game's name down.
        run = self.start_in(80, 15)
        self.pane(run, "Press Enter for the next ones.")
        self.console.type(run, str(RUST_NUMBER))
        self.console.enter(run)
        first = self.pane(run, "Press Enter for the rest of the report.")
        self.assert_fits(first, 80, 15)
        self.assertEqual(first[0], "  Rust")
        self.assertNotIn(TITLE, first)
        self.console.enter(run)
        rest = self.pane(run, "Press Enter for the whole list")
        self.assert_fits(rest, 80, 15)
        self.assertEqual(rest[0], "  Rust")
        self.assertIn("  A guide from what each game says publicly, not a promise.", rest)
        self.console.type(run, "q")
        self.console.enter(run)
        self.console.wait_for(run, "EXIT=0")
