"""End-to-end cases of the front end: modes, the empty list, the loop's messages, the console."""

from harness import CheckerCase, ConsoleCase
from screens import CLEAR, PROMPT, list_screen, pick_message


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

