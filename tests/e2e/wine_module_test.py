"""The Wine prefix module, as every run under Wine uses it: the launcher hands a program the
environment its command line asks for, a program that Wine could not start is told apart from a
program that failed, and a boot that fails or is stopped leaves no folder and no Wine process
behind.

    wine_module_test.py --exe CHECKER --launcher LAUNCHER [unittest option]...
"""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
DEMO = HERE.parents[1] / "demo"
sys.path.insert(0, str(DEMO))  # the Wine prefix module
import harness  # noqa: E402
from wine_prefix import (CHECKER_WINDOWS_PATH, LAUNCHER_USAGE, StartFailure, WineError, WinePrefix,  # noqa: E402
                         prefix_processes, wine_command)

ARGS = None
CMD = r"C:\windows\system32\cmd.exe"
REAL = "the launcher built with the program"


def wait_until(condition, timeout):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


class StartReports(unittest.TestCase):
    """One booted prefix; each case starts a program through the launcher, or fails to."""

    @classmethod
    def setUpClass(cls):
        cls.prefix = WinePrefix(checker=ARGS.exe, launcher=ARGS.launcher)
        cls.prefix.boot()
        cls.prefix.load_machine()

    @classmethod
    def tearDownClass(cls):
        cls.prefix.close()

    def setUp(self):
        self.prefix.launcher = ARGS.launcher

    def broken_launcher(self, content):
        """Makes the prefix's launcher a file holding `content`, or no file for None."""
        path = self.prefix.root / "broken-launcher.exe"
        path.unlink(missing_ok=True)
        if content is not None:
            path.write_bytes(content)
        self.prefix.launcher = path

    def test_programs_that_ran_give_their_own_status(self):
        for program, args, status in [
            (CMD, ("/c", "exit 1"), 1),
            (CMD, ("/c", "exit 0"), 0),
            (CHECKER_WINDOWS_PATH, ("--list",), 0),
        ]:
            with self.subTest(program=program, args=args):
                got, _, err = self.prefix.run_launched(program, args)
                self.assertEqual(got, status, err)

    def test_the_program_gets_the_environment_its_command_line_asks_for(self):
        # Set in order: a later spelling of a name in another case is the same variable, and a
        # variable set and then removed is gone.
        settings = {"DUSKMERE_SPACED": "one  two", "duskmere_twice": "first", "DUSKMERE_TWICE": "second",
                    "DUSKMERE_GONE": "set", "DUSKMERE_GONE_TOO": "set"}
        status, out, err = self.prefix.run_launched(CMD, ("/c", "set DUSKMERE_"), env=settings,
                                                    unset=("DUSKMERE_GONE", "duskmere_gone_too"))
        self.assertEqual(status, 0, err)
        self.assertEqual(sorted(line.lower() for line in out.decode().splitlines()),
                         ["duskmere_spaced=one  two", "duskmere_twice=second"])

    def test_a_command_line_without_a_program(self):
        for tail in ([], ["DUSKMERE_SET=1"], ["DUSKMERE_SET=1", "--"]):
            with self.subTest(tail=tail):
                report, windows_report = self.prefix.start_report()
                result = subprocess.run(wine_command("wine", ARGS.launcher, "--report", windows_report, *tail),
                                        env=self.prefix.env, stdin=subprocess.DEVNULL, capture_output=True,
                                        timeout=120)
                self.assertEqual(result.returncode, LAUNCHER_USAGE, result.stderr)
                self.assertEqual(report.read_text(), "not started: no program named after --\n")
                report.unlink()

    def test_runs_that_wine_could_not_start_raise_start_failure(self):
        reports = self.prefix.drive_c / "launcher-reports"
        before = set(reports.iterdir()) if reports.exists() else set()
        for label, launcher, program, says in [
            ("no launcher file", None, CHECKER_WINDOWS_PATH, ["before the launcher ran", "failed to open"]),
            ("launcher not a program", b"MZ and nothing a loader wants", CHECKER_WINDOWS_PATH,
             ["before the launcher ran", "could not be started"]),
            ("program missing", REAL, r"C:\checker\no-such-program.exe",
             ["could not start", "CreateProcessW failed with error 2", "launcher: could not start"]),
        ]:
            with self.subTest(label):
                if launcher is REAL:
                    self.prefix.launcher = ARGS.launcher
                else:
                    self.broken_launcher(launcher)
                with self.assertRaises(StartFailure) as caught:
                    self.prefix.run_launched(program, ("--list",))
                for text in says:
                    self.assertIn(text, str(caught.exception))
                # No report is left over for a later run to read.
                self.assertEqual(set(reports.iterdir()), before)

    def test_cases_raise_start_failure_not_a_failed_assertion(self):
        """The end-to-end cases' own runs, piped and in a console, with a launcher that Wine cannot start."""
        harness.Run.prefix = self.prefix
        self.broken_launcher(None)
        with self.assertRaises(StartFailure):
            harness.CheckerCase().run_checker("--list")
        case = harness.ConsoleCase()
        case.setUp()
        try:
            run = case.start("--list")
            started = time.monotonic()
            with self.assertRaises(StartFailure) as caught:
                case.console.wait_for(run, "  >", timeout=60)
            # Told as soon as the shell shows the status, not at the time-out.
            self.assertLess(time.monotonic() - started, 30)
            self.assertIn("status 53", str(caught.exception))
        finally:
            case.doCleanups()


class BootCleanUp(unittest.TestCase):
    """A boot made to fail, or stopped, takes its folder and its Wine processes with it."""

    def assert_nothing_left(self, prefix):
        self.assertTrue(wait_until(lambda: not prefix_processes(prefix.prefix), 15),
                        f"Wine processes of the prefix still running: {prefix_processes(prefix.prefix)}")
        self.assertFalse(prefix.root.exists())

    def test_a_step_failing_with_the_server_up(self):
        class FailingImport(WinePrefix):
            def import_registry(self, text, reset=True):
                # Reached with the prefix's persistent server running.
                self.running_then = prefix_processes(self.prefix)
                raise WineError("made to fail")

        prefix = FailingImport()
        with self.assertRaisesRegex(WineError, "made to fail"):
            prefix.boot()
        self.assertTrue(prefix.running_then, "the server was not running when the step failed")
        self.assert_nothing_left(prefix)

    def test_the_checker_missing_after_the_services_started(self):
        prefix = WinePrefix(checker=Path(tempfile.gettempdir()) / "no-such-checker.exe", launcher=ARGS.launcher)
        with self.assertRaises(FileNotFoundError):
            prefix.boot()
        self.assert_nothing_left(prefix)

    def test_wine_failing_shows_its_error_output(self):
        with tempfile.TemporaryDirectory() as parent:
            prefix = WinePrefix(root=Path(parent) / "root")
            prefix.prefix.write_text("a file where the prefix folder goes\n")
            with self.assertRaises(WineError) as caught:
                prefix.boot()
            message = str(caught.exception)
            self.assertIn("wineboot -i", message)
            self.assertIn("Not a directory", message)  # Wine's own words
            self.assert_nothing_left(prefix)

    def test_ctrl_c_while_booting(self):
        # The child says where its boot is; the persistent server's case holds the boot there.
        script = """import sys, time
sys.path.insert(0, sys.argv[1])
from wine_prefix import WinePrefix

class Told(WinePrefix):
    def _step(self, what, *argv, **options):
        print(what, flush=True)
        super()._step(what, *argv, **options)

    def import_registry(self, text, reset=True):
        print("importing", flush=True)
        if sys.argv[3] == "importing":
            time.sleep(600)
        super().import_registry(text, reset)

with Told(root=sys.argv[2]):
    print("booted", flush=True)
    time.sleep(600)
"""
        for moment in ("booting the prefix (wineboot -i)", "importing"):
            with self.subTest(moment), tempfile.TemporaryDirectory() as parent:
                root = Path(parent) / "root"
                child = subprocess.Popen([sys.executable, "-c", script, str(DEMO), str(root), moment],
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                try:
                    for line in child.stdout:
                        if line.strip() == moment:
                            break
                    # Wine runs in the prefix by then.
                    self.assertTrue(wait_until(lambda: prefix_processes(root / "prefix"), 60))
                    os.kill(child.pid, signal.SIGINT)
                    out, err = child.communicate(timeout=120)
                finally:
                    if child.poll() is None:
                        child.kill()
                        child.wait()
                self.assertNotIn("booted", out)
                self.assertIn("KeyboardInterrupt", err)
                self.assertTrue(wait_until(lambda: not prefix_processes(root / "prefix"), 15),
                                f"Wine processes of the prefix still running: {prefix_processes(root / 'prefix')}")
                self.assertFalse(root.exists())


if __name__ == "__main__":
    harness.main_with_programs(sys.modules[__name__])
