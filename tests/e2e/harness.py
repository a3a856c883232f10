"""What every end-to-end case shares: the one Wine prefix of the run and the cases' base classes,
and the start of a test script that runs alone with the programs it is given."""

import argparse
import sys
import unittest
from pathlib import Path

from console import EXIT_LINE, TmuxConsole
from screens import ALT_SCREEN_OFF, ALT_SCREEN_ON, CLEAR, report_screen
from wine_prefix import CHECKER_WINDOWS_PATH, MACHINE_ENV


class Run:
    """The run's settings and its prefix, booted once for every case module."""
    args = None
    prefix = None


# The variables of the Linux environment that change the checker's screens (Wine hands the whole
# environment on): every run starts without them unless a case sets one.
SCREEN_VARIABLES = ("WT_SESSION", "NO_COLOR")


class CheckerCase(unittest.TestCase):
    machine = {"registry": "", "files": {}}

    @classmethod
    def setUpClass(cls):
        Run.prefix.load_machine(cls.machine.get("registry", ""), cls.machine.get("files", {}))

    def run_checker(self, *args, stdin=b"", env=None, unset=SCREEN_VARIABLES):
        environment = dict(MACHINE_ENV)
        environment.update(env or {})
        status, out, err = Run.prefix.run_checker(args, stdin=stdin, env=environment, unset=unset)
        self.assertEqual(status, 0, err.decode(errors="replace"))
        text = out.decode("utf-8")
        self.assertNotIn("\r", text)
        for line in text.split("\n"):
            line = line.removeprefix(ALT_SCREEN_ON).removesuffix(ALT_SCREEN_OFF)
            self.assertTrue(line == "" or line.startswith("  ") or line.startswith(CLEAR), repr(line))
        return text

    def assert_reports(self, listed, cases):
        """The report of each game of `cases`, (name, details line, rules, whether the rules are
        the game's own[, what its "Sources: " line shows]), picked by its number in the list
        `listed`."""
        for name, detail_text, rules, on_file, *sources in cases:
            with self.subTest(name=name):
                number = str(listed.index(name) + 1)
                self.assertEqual(self.run_checker("--game", number),
                                 report_screen(name, detail_text, rules, on_file=on_file,
                                               sources=sources[0] if sources else None))


class ConsoleCase(CheckerCase):
    """The loop in a real console: what the player sees, typed keys, the exit status."""

    def setUp(self):
        self.console = TmuxConsole(Run.prefix.env)
        self.addCleanup(self.console.close)

    def start(self, *args):
        prefix = Run.prefix
        report, windows_report = prefix.start_report()
        command = prefix.launcher_command(CHECKER_WINDOWS_PATH, args, env=MACHINE_ENV, unset=SCREEN_VARIABLES,
                                          report=windows_report)

        def check_started(screen):
            # The pane shows the launcher's and Wine's error output, and the status the shell printed.
            status = EXIT_LINE.findall(screen)
            prefix.check_started(report, int(status[-1][5:]) if status else None, screen)

        return self.console.start(command, check_started=check_started)

    def assert_rendered(self, screen):
        # Escapes are interpreted, not shown, and the moon arrives as one character.
        self.assertIn("\u263e  DUSKMERE GAME CHECKER", screen)
        self.assertNotIn("[0m", screen)
        self.assertNotIn("\ufffd", screen)


def main_with_programs(module):
    """Runs the cases of `module`, a test script run alone as

        script.py --exe CHECKER --launcher LAUNCHER [unittest option]...

    with the two paths in `module.ARGS` (`exe`, `launcher`); the other arguments go to unittest."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True, type=Path)
    parser.add_argument("--launcher", required=True, type=Path)
    module.ARGS, rest = parser.parse_known_args()
    unittest.main(module=module, argv=[sys.argv[0], *rest], verbosity=2)
