"""End-to-end cases of the front end: modes, the empty list, the loop's messages, the console,
games found by name, help, version, the exit status and colour switched off."""

from harness import SCREEN_VARIABLES, CheckerCase, ConsoleCase, Run
from screens import (ALT_SCREEN_OFF, ALT_SCREEN_ON, BACK, BOLD, CLEAR, GENERAL_RULES, GREEN, GREY, LILAC, PROMPT, RED,
                     RESET, YELLOW, details, in_alternate_screen, list_screen, pick_message, report_screen)
from wine_prefix import GOG_KEY, MACHINE_ENV, reg_key, reg_string

# A case that does not set one of the variables that change the screens unsets it, whatever
# the environment of the test run holds.


def message(text):
    return f"  {YELLOW}{text}{RESET}\n"


NO_GAMES = message("No games to pick from. Type q and press Enter to quit.")


class FrontCase(CheckerCase):
    def run_checker(self, *args, stdin=b"", env=None, unset=None):
        if unset is None:
            unset = tuple(name for name in SCREEN_VARIABLES if name not in (env or {}))
        return super().run_checker(*args, stdin=stdin, env=env, unset=unset)


def run_raw(*args, stdin=b"", env=None):
    """Runs the checker and returns (exit status, standard output text, standard error bytes)."""
    environment = dict(MACHINE_ENV)
    environment.update(env or {})
    unset = tuple(name for name in SCREEN_VARIABLES if name not in (env or {}))
    status, out, err = Run.prefix.run_checker(args, stdin=stdin, env=environment, unset=unset)
    return status, out.decode("utf-8"), err


class EmptyMachine(FrontCase):
    def test_list_once(self):
        self.assertEqual(self.run_checker("--list"), list_screen([]))

    def test_list_wins_over_game_in_either_order(self):
        self.assertEqual(self.run_checker("--game", "1", "--list"), list_screen([]))
        self.assertEqual(self.run_checker("--list", "--game", "1"), list_screen([]))

    def test_game_number_fails_with_a_message_on_standard_error(self):
        for number, shown in (("0", "0"), ("1", "1"), ("+1", "1"), ("18446744073709551615", "18446744073709551615")):
            with self.subTest(number=number):
                status, out, err = run_raw("--game", number)
                self.assertEqual((status, out), (1, ""))
                self.assertEqual(err, f"There is no game {shown}: no games were found.\n".encode())

    def test_game_with_a_blank_name_starts_the_loop(self):
        self.assertEqual(self.run_checker("--game", "  ", stdin=b""),
                         in_alternate_screen(CLEAR + list_screen([], keys=True) + PROMPT))

    def test_game_name_without_a_console_fails_when_it_finds_no_game(self):
        # Any other text after it is a name, and there are no games to find it in.
        for args, shown in ((["--game", "abc"], "abc"), (["--game", " 1"], "1"), (["--game", "+"], "+"),
                            (["--game", "-1"], "-1"), (["--game", "--LIST"], "--LIST"),
                            (["--game", "18446744073709551616"], "18446744073709551616")):
            with self.subTest(args=args):
                status, out, err = run_raw(*args)
                self.assertEqual((status, out), (1, ""))
                self.assertEqual(err, f'No game matches "{shown}".\n'.encode())

    def test_unknown_option_fails_before_anything_with_a_message_on_standard_error(self):
        for args, shown in ((["--bogus"], "--bogus"), (["/list"], "/list"), (["--game=1"], "--game=1"),
                            (["--list", "--LIST"], "--LIST"), (["--game", "x", "-y"], "-y"),
                            (["--version", "x\x1by"], "x\ufffdy")):
            with self.subTest(args=args):
                status, out, err = run_raw(*args)
                self.assertEqual((status, out), (2, ""))
                self.assertEqual(err, f'Unknown option "{shown}". Run with --help to see the options.\n'.encode())
        game_errors = (
            (["--game", "3", "--game", "4"], "The option --game is given twice. Run with --help to see the options."),
            (["--list", "--game"], "The option --game needs a number or a name. Run with --help to see the options."),
            (["--game", "ELDEN", "RING"],
             'Unknown option "RING". A name of several words goes in quotes: --game "ELDEN RING".'),
        )
        for args, error in game_errors:
            with self.subTest(args=args):
                status, out, err = run_raw(*args)
                self.assertEqual((status, out), (2, ""))
                self.assertEqual(err, (error + "\n").encode())
        # Help still wins.
        status, out, err = run_raw("--bogus", "-h")
        self.assertEqual((status, err), (0, b""))
        self.assertIn("Usage: duskmere-game-checker", out)

    def test_loop_messages_and_quit(self):
        screen = CLEAR + list_screen([], keys=True)
        expected = (screen + PROMPT                       # first drawing
                    + screen + NO_GAMES + PROMPT          # "1" picks nothing: there are no games
                    + screen + PROMPT                     # an empty line clears the message
                    + screen + NO_GAMES + PROMPT)         # nor is there a game to find by name
        self.assertEqual(self.run_checker(stdin=b"1\n\r\nquit\n  Q \n"), in_alternate_screen(expected))

    def test_loop_ends_at_invalid_utf8(self):
        self.assertEqual(self.run_checker(stdin=b"\xff\xfe\n2\n"),
                         in_alternate_screen(CLEAR + list_screen([], keys=True) + PROMPT))

    def test_loop_ends_at_end_of_input_without_line_feed(self):
        screen = CLEAR + list_screen([], keys=True)
        self.assertEqual(self.run_checker(stdin=b"x"), in_alternate_screen(screen + PROMPT + screen + NO_GAMES + PROMPT))


class EmptyMachineInConsole(ConsoleCase):
    def test_typed_picks_and_quit(self):
        run = self.start()
        screen = self.console.wait_for(run, "  >")
        self.assert_rendered(screen)
        self.assertIn("No games found.", screen)
        self.console.type(run, "\u00e9t\u00e9")
        self.console.enter(run)
        screen = self.console.wait_for(run, "No games to pick from.")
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



# Four GOG games, none with rules of its own; in list order.
NAMED_GAMES = ["ELDEN RING", "Star Wars Outlaws", "Stardew Valley", "\u539f\u795e"]  # the last: 原神
NAMED_MACHINE = {
    "registry": "".join(reg_key(f"{GOG_KEY}\\{1207600000 + i}", [("gameName", reg_string(name))])
                        for i, name in enumerate(reversed(NAMED_GAMES))),
}


def named_report(name):
    return report_screen(name, details("GOG"), GENERAL_RULES, on_file=False)


def named_list(rows=None, keys=True):
    """The list screen of NAMED_MACHINE with only the rows of the numbers `rows`, or all; as the
    loop draws it, or without `keys` as --list prints it."""
    shown = list_screen(NAMED_GAMES, keys=keys)
    if rows is None:
        return shown
    lines = shown.split("\n")
    # The banner's three lines, the rows kept, then the empty line and the two hints.
    kept = [line for number, line in enumerate(lines[3:3 + len(NAMED_GAMES)], 1) if number in rows]
    return "\n".join(lines[:3] + kept + lines[3 + len(NAMED_GAMES):])


def without_colour(text):
    """`text` without the colour and bold escapes; the screen clear stays."""
    for escape in (LILAC, BOLD, GREY, YELLOW, RED, GREEN, RESET):
        text = text.replace(escape, "")
    return text


class GamesByNameInConsole(ConsoleCase):
    machine = NAMED_MACHINE

    def test_a_short_name_and_a_slip_typed_in_the_loop(self):
        run = self.start()
        self.assert_rendered(self.console.wait_for(run, "  >"))
        for typed, shown in (("swo", "Star Wars Outlaws"), ("eldn rign", "ELDEN RING")):
            self.console.type(run, typed)
            self.console.enter(run)
            # The report of the one game found: its name over its source, on a cleared screen.
            screen = self.console.wait_for(run, f"  {shown}\n  GOG\n")
            self.assert_rendered(screen)
            self.assertEqual(screen.count("DUSKMERE GAME CHECKER"), 1)
            self.console.wait_for(run, "Q to quit.\n\n  >")
        self.console.type(run, "q")
        self.console.enter(run)
        self.console.wait_for(run, "EXIT=0")


class GamesByName(FrontCase):
    machine = NAMED_MACHINE

    def test_list(self):
        self.assertEqual(self.run_checker("--list"), named_list(keys=False))

    def test_one_match_prints_its_report_once(self):
        for search, name in (("elden", "ELDEN RING"), ("STARDEW valley", "Stardew Valley"),
                             (" \u539f\u795e ", "\u539f\u795e"), ("star wars", "Star Wars Outlaws")):
            with self.subTest(search=search):
                self.assertEqual(self.run_checker("--game", search), named_report(name))

    def test_short_names_find_games(self):
        # Once, and at either prompt of the loop.
        self.assertEqual(self.run_checker("--game", "SWO"), named_report("Star Wars Outlaws"))
        expected = (CLEAR + named_list() + PROMPT + CLEAR + named_report("Stardew Valley") + BACK
                    + CLEAR + named_report("ELDEN RING") + BACK)
        self.assertEqual(self.run_checker(stdin=b"sv\ner\n"), in_alternate_screen(expected))

    def test_a_slip_finds_its_game(self):
        # A letter left out of each word: nothing has the words or holds them, one slip each.
        self.assertEqual(self.run_checker("--game", "stardw valey"), named_report("Stardew Valley"))
        expected = (CLEAR + named_list() + PROMPT + CLEAR + named_report("Star Wars Outlaws") + BACK
                    + CLEAR + named_report("Stardew Valley") + BACK + CLEAR + named_report("ELDEN RING") + BACK)
        self.assertEqual(self.run_checker(stdin=b"swo\nstardw valey\neldn rign\nq\n"), in_alternate_screen(expected))

    def test_several_or_no_matches_without_a_console_fail(self):
        # Several: listed once, as --list lists them, and what to do on standard error.
        status, out, err = run_raw("--game", "star")
        self.assertEqual((status, out), (1, named_list({2, 3}, keys=False)))
        self.assertEqual(err, b'2 games match "star": add to the name, or use one of their numbers.\n')
        status, out, err = run_raw("--game", "zelda", stdin=b"3\nq\n")
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err, b'No game matches "zelda".\n')

    def test_searches_in_the_loop(self):
        expected = (CLEAR + named_list() + PROMPT
                    + CLEAR + named_list({2, 3}) + message('2 of 4 games match "star". Press Enter to see them all.')
                    + PROMPT + CLEAR + named_report("\u539f\u795e") + BACK
                    + CLEAR + named_report("ELDEN RING") + BACK)
        self.assertEqual(self.run_checker(stdin="star\n\u539f\u795e\nring\nQ\n".encode()), in_alternate_screen(expected))

    def test_number_outside_the_list_fails_with_a_message_on_standard_error(self):
        for number in ("0", "5", "0005"):
            with self.subTest(number=number):
                status, out, err = run_raw("--game", number)
                self.assertEqual((status, out), (1, ""))
                self.assertEqual(err, f"There is no game {int(number)}: pick a number from 1 to 4.\n".encode())

    def test_help_in_each_spelling(self):
        help_text = None
        for spelling in ("--help", "-h", "-?", "/?"):
            with self.subTest(spelling=spelling):
                status, out, err = run_raw("--list", spelling)
                self.assertEqual((status, err), (0, b""))
                if help_text is None:
                    help_text = out
                self.assertEqual(out, help_text)
        self.assertNotIn("\x1b", help_text)
        self.assertNotIn("\r", help_text)
        self.assertTrue(help_text.endswith("\n"))
        for line in help_text.split("\n"):
            self.assertLessEqual(len(line), 80, line)
        for told in ("--list", "--game NAME", "--help", "--version", "WT_SESSION", "NO_COLOR", "APPDATA",
                     "ProgramData"):
            self.assertIn(told, help_text)

    def test_version(self):
        self.assertIsNotNone(Run.args.version, "run with --version")
        for args in (("--version",), ("--list", "--version", "--game", "1")):
            with self.subTest(args=args):
                self.assertEqual(run_raw(*args), (0, f"Duskmere Game Checker {Run.args.version}\n", b""))

    def test_no_color(self):
        report = named_report("ELDEN RING")
        loop = in_alternate_screen(CLEAR + named_list() + PROMPT + CLEAR + report + BACK)
        for value, plain in (("1", True), ("no", True), ("", False)):
            with self.subTest(NO_COLOR=value):
                shown = without_colour if plain else (lambda text: text)
                env = {"NO_COLOR": value}
                self.assertEqual(self.run_checker("--list", env=env), shown(named_list(keys=False)))
                self.assertEqual(self.run_checker("--game", "1", env=env), shown(report))
                self.assertEqual(self.run_checker(env=env, stdin=b"1\n"), shown(loop))
        plain_report = self.run_checker("--game", "1", env={"NO_COLOR": "1"})
        self.assertNotIn("\x1b", plain_report)
        # Neither the screen clear nor the alternate screen is colour.
        plain_loop = self.run_checker(env={"NO_COLOR": "1"}, stdin=b"")
        self.assertTrue(plain_loop.startswith(ALT_SCREEN_ON + CLEAR) and plain_loop.endswith(PROMPT + ALT_SCREEN_OFF))


class GamesByNameInConsole(ConsoleCase):
    machine = NAMED_MACHINE

    def test_several_or_no_matches_start_the_loop_with_the_search(self):
        for args, shown in ((("--game", "star"), '2 of 4 games match "star". Press Enter to see them all.'),
                            (("--game", "zelda"), 'No game matches "zelda". Pick a number from 1 to 4.')):
            with self.subTest(args=args):
                run = self.start(*args)
                screen = self.console.wait_for(run, shown)
                self.assert_rendered(screen)
                self.console.type(run, "q")
                self.console.enter(run)
                self.console.wait_for(run, "EXIT=0")
