"""End-to-end runs of the Windows build under Wine: fixture machines, exact output bytes."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

from screens import (BACK, BANNER, CLEAR, PROMPT, list_screen, pick_message)
from console import TmuxConsole
from wine_prefix import CHECKER_WINDOWS_PATH, WinePrefix

PREFIX = None

# Where the fixture machines keep the folders that Windows normally gives a program.
MACHINE_ENV = {"APPDATA": r"D:\Users\player\AppData\Roaming", "ProgramData": r"D:\ProgramData"}


def setUpModule():
    global PREFIX
    PREFIX = WinePrefix(checker=ARGS.exe, launcher=ARGS.launcher)
    PREFIX.boot()


def tearDownModule():
    PREFIX.close()


class CheckerCase(unittest.TestCase):
    machine = {"registry": "", "files": {}}

    @classmethod
    def setUpClass(cls):
        PREFIX.load_machine(cls.machine.get("registry", ""), cls.machine.get("files", {}))

    def run_checker(self, *args, stdin=b"", env=None, unset=("WT_SESSION",)):
        environment = dict(MACHINE_ENV)
        environment.update(env or {})
        status, out, err = PREFIX.run_checker(args, stdin=stdin, env=environment, unset=unset)
        self.assertEqual(status, 0, err.decode(errors="replace"))
        text = out.decode("utf-8")
        self.assertNotIn("\r", text)
        for line in text.split("\n"):
            self.assertTrue(line == "" or line.startswith("  ") or line.startswith(CLEAR), repr(line))
        return text


class EmptyMachine(CheckerCase):
    def test_list_once(self):
        self.assertEqual(self.run_checker("--list"), list_screen([]))

    def test_list_wins_over_game_in_either_order(self):
        self.assertEqual(self.run_checker("--game", "1", "--list"), list_screen([]))
        self.assertEqual(self.run_checker("--list", "--game", "1"), list_screen([]))

    def test_game_number_outside_the_list_prints_nothing(self):
        for number in ("0", "1", "+1", "18446744073709551615"):
            with self.subTest(number=number):
                self.assertEqual(self.run_checker("--game", number), "")

    def test_malformed_game_number_starts_the_loop(self):
        loop_end = CLEAR + list_screen([]) + PROMPT
        for args in (["--game"], ["--game", "abc"], ["--game", " 1"], ["--game", "+"], ["--game", "-1"],
                     ["--game=1"], ["--LIST"], ["--game", "x", "--game", "1"],
                     ["--game", "18446744073709551616"]):
            with self.subTest(args=args):
                self.assertEqual(self.run_checker(*args, stdin=b""), loop_end)

    def test_loop_messages_and_quit(self):
        screen = CLEAR + list_screen([])
        expected = (screen + PROMPT                       # first drawing
                    + screen + pick_message(0) + PROMPT   # "1" picks nothing: there are no games
                    + screen + PROMPT                     # an empty line clears the message
                    + screen + pick_message(0) + PROMPT)  # "quit" is no number
        self.assertEqual(self.run_checker(stdin=b"1\n\r\nquit\n  Q \n"), expected)

    def test_loop_ends_at_invalid_utf8(self):
        self.assertEqual(self.run_checker(stdin=b"\xff\xfe\n2\n"), CLEAR + list_screen([]) + PROMPT)

    def test_loop_ends_at_end_of_input_without_line_feed(self):
        screen = CLEAR + list_screen([])
        self.assertEqual(self.run_checker(stdin=b"x"), screen + PROMPT + screen + pick_message(0) + PROMPT)


class ConsoleCase(CheckerCase):
    """The loop in a real console: what the player sees, typed keys, the exit status."""

    def setUp(self):
        self.console = TmuxConsole(PREFIX.env)
        self.addCleanup(self.console.close)

    def start(self, *args):
        settings = [f"{name}={value}" for name, value in MACHINE_ENV.items()]
        return self.console.start(["wine", str(PREFIX.launcher), *settings, "-WT_SESSION", "--", CHECKER_WINDOWS_PATH,
                                   *args])

    def assert_rendered(self, screen):
        # Escapes are interpreted, not shown, and the moon arrives as one character.
        self.assertIn("\u263e  DUSKMERE GAME CHECKER", screen)
        self.assertNotIn("[0m", screen)
        self.assertNotIn("\ufffd", screen)


class EmptyMachineInConsole(ConsoleCase):
    def test_typed_picks_and_quit(self):
        run = self.start()
        screen = self.console.wait_for(run, "  >")
        self.assert_rendered(screen)
        self.assertIn("No games found.", screen)
        self.console.type(run, "\u00e9t\u00e9")
        self.console.enter(run)
        screen = self.console.wait_for(run, "Pick a number from 1 to 0.")
        # The screen was cleared: one banner, not two.
        self.assertEqual(screen.count("DUSKMERE GAME CHECKER"), 1)
        self.console.type(run, " q ")
        self.console.enter(run)
        self.console.wait_for(run, "EXIT=0")

    def test_ctrl_z_at_the_start_of_a_line_ends_input(self):
        run = self.start()
        self.console.wait_for(run, "  >")
        self.console.tmux("send-keys", "-t", run, "C-z")
        self.console.enter(run)
        self.console.wait_for(run, "EXIT=0")


class WindowsBinary(unittest.TestCase):
    def test_imports_only_windows_system_dlls(self):
        dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", ARGS.exe], capture_output=True, text=True,
                              check=True).stdout
        dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)}
        self.assertTrue(dlls)
        self.assertLessEqual(dlls, {"kernel32.dll", "msvcrt.dll", "advapi32.dll"}, dlls)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--launcher", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
