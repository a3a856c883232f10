"""The hostile machine of hostile_machine.py at its quick size, and hostile standard input and
output: every run ends by itself with status 0, keeps every line indented, lets no control
character from the machine through, stays within its memory bound, and still shows what the
readable parts of the machine hold; a sparse file of 2 GiB of each kind the checker reads changes
nothing but the file's own part of the screen; install folders no look may use and game folders of
links, many files and deep trees each give their report at once, byte for byte. scripts/hostile
runs the same at full size."""

import unittest

import hostile_machine as hostile
from harness import Run

SIZE = hostile.SIZES["quick"]


class HostileCase(unittest.TestCase):
    def assert_survives(self, case):
        outcome = hostile.run_case(Run.prefix, case, SIZE.timeout)
        self.assertEqual(outcome.failures, [], f"{case.name}: {case.what} (status {outcome.status}, "
                                               f"{outcome.seconds} s, peak {outcome.peak_kib} KiB)")
        # The peak was really measured on the process that ran the .exe.
        self.assertGreater(outcome.peak_kib, 0)
        return outcome


class HostileInput(HostileCase):
    @classmethod
    def setUpClass(cls):
        hostile.load_input_machine(Run.prefix)

    def test_every_line_is_answered_and_only_q_end_of_input_or_invalid_utf8_end_the_loop(self):
        for case in hostile.input_cases(SIZE):
            with self.subTest(case.name):
                self.assert_survives(case)


class HostileLimits(HostileCase):
    @classmethod
    def setUpClass(cls):
        hostile.load_limits_machine(Run.prefix)

    def test_a_sparse_2_gib_file_of_each_kind_ends_at_once_with_the_screen_as_without_it(self):
        for outcome in hostile.limit_runs(Run.prefix, SIZE.timeout):
            with self.subTest(outcome.case.name):
                self.assertEqual(outcome.failures, [], f"{outcome.case.what} (status {outcome.status}, "
                                                       f"{outcome.seconds} s, peak {outcome.peak_kib} KiB)")
                self.assertGreater(outcome.peak_kib, 0)


class HostileMachine(HostileCase):
    @classmethod
    def setUpClass(cls):
        cls.machine = hostile.HostileMachine(SIZE)
        cls.machine.load(Run.prefix)

    def list_rows(self):
        return hostile.list_rows(self.assert_survives(hostile.list_case(SIZE)).output.text)

    def test_list_shows_every_readable_game_once_and_no_value_of_a_wrong_type(self):
        self.assertGreater(len(self.list_rows()), 50)

    def test_report_once_and_picks_of_hostile_names_in_the_loop(self):
        for case in hostile.hostile_cases(SIZE, self.list_rows()):
            if case.stdout == "pipe":
                with self.subTest(case.name):
                    self.assert_survives(case)

    def test_standard_output_closed_or_on_a_full_device(self):
        for case in hostile.hostile_cases(SIZE, {}):
            if case.stdout != "pipe":
                with self.subTest(case.name):
                    self.assert_survives(case)

    def assert_each_survives(self, use, usual, cases):
        """Each (kind, case) of `cases`, run with `use(prefix, kind)` in place and `usual` put back after it."""
        for kind, case in cases:
            with self.subTest(case.name):
                use(Run.prefix, kind)
                try:
                    self.assert_survives(case)
                finally:
                    use(Run.prefix, usual)

    def test_settings_file_as_a_folder_nested_deep_or_huge(self):
        self.assert_each_survives(self.machine.use_settings, "hostile", hostile.settings_cases(SIZE))

    def test_steam_path_of_the_wrong_type_or_very_long(self):
        self.assert_each_survives(self.machine.use_steam_path, "string", hostile.steam_path_cases(SIZE))


class HostileFolders(HostileCase):
    """Install folders that are no folder to look at, or lead where the checker must not go, and
    game folders of links, many files and deep trees: each report comes at once and names only
    what the folder's own reachable files show."""

    @classmethod
    def setUpClass(cls):
        cls.addClassCleanup(hostile.unload_folders_machine, Run.prefix)
        cls.games = hostile.load_folders_machine(Run.prefix, SIZE)

    def test_each_report_ends_at_once_with_what_its_folder_shows(self):
        for outcome in hostile.folder_runs(Run.prefix, self.games, SIZE.timeout):
            with self.subTest(outcome.case.name):
                self.assertEqual(outcome.failures, [], f"{outcome.case.what} (status {outcome.status}, "
                                                       f"{outcome.seconds} s, peak {outcome.peak_kib} KiB)")
                self.assertGreater(outcome.peak_kib, 0)
