"""End-to-end cases of the console left as it was found: in a real console, a probe sets a code
page, an output mode and a window title of its own, runs the checker, and reads all three again
once it has ended. Every normal end puts them back, and so does Ctrl+C. The loop runs in the
console's alternate screen, so once it has ended the console shows what it showed before; what
is printed once stays."""

import shlex
import uuid

from harness import SCREEN_VARIABLES, ConsoleCase, Run
from wine_prefix import CHECKER_WINDOWS_PATH, MACHINE_ENV, STEAM_KEY, reg_key, reg_string, wine_command

# What the probe sets before the run: code page 437, its output mode without virtual-terminal
# processing, its own title. The checker sets 65001, adds processing (0x4) and its own title.
PROBE_STATE = "437", "[Console Probe Start]"
CHECKER_TITLE = "Duskmere Game Checker"
BEFORE_RUN = "before-the-checker"
VT_PROCESSING = 0x4


def manifest(app_id, name):
    return f'"AppState"\n{{\n\t"appid"\t\t"{app_id}"\n\t"name"\t\t"{name}"\n}}\n'.encode()


def windows(path):
    """`path` of the host as the prefix's programs see it, through drive Z:."""
    return "Z:" + str(path).replace("/", "\\")


def state(line):
    """(code page, mode, title) of a report line such as 'AFTER 437 0x00000003 [title]'."""
    _, code_page, mode, title = line.split(" ", 3)
    return code_page, int(mode, 16), title


class ConsoleLeftAsFound(ConsoleCase):
    machine = {"registry": reg_key(STEAM_KEY, [("SteamPath", reg_string("D:\\Steam"))]),
               "files": {"Steam/steamapps/appmanifest_730.acf": manifest(730, "Counter-Strike 2")}}

    def probe(self, *args, keys=(), size=(120, 60), env=()):
        """Runs the checker with `args` under the probe, in a window of `size` (columns, rows) and
        with the variables `env` (name, value) set; for each (text, key) of `keys`, once the
        screen shows the text, types the key and Enter, or has the probe send Ctrl+C for the key
        "C-c". Returns the probe's report as {"BEFORE": (code page, mode, title), ...,
        "STATUS": text}, and keeps the screen at the end in `self.last_screen`."""
        name = uuid.uuid4().hex[:8]
        report, ctrl_c = Run.prefix.root / f"probe-{name}.txt", Run.prefix.root / f"ctrl-c-{name}"
        self.addCleanup(lambda: report.unlink(missing_ok=True))
        self.addCleanup(lambda: ctrl_c.unlink(missing_ok=True))
        settings = [f"{name}={value}" for name, value in [*MACHINE_ENV.items(), *env]]
        settings += [f"-{name}" for name in SCREEN_VARIABLES if name not in dict(env)]
        options = ["--ctrl-c", windows(ctrl_c)] if any(key == "C-c" for _, key in keys) else []
        probe = wine_command("wine", Run.args.console_probe, windows(report), *options, *settings,
                             "--", CHECKER_WINDOWS_PATH, *args)
        # A line of the player's own on the console before the checker starts.
        run = self.console.start(["sh", "-c", f"echo {BEFORE_RUN}; {shlex.join(probe)}"], width=size[0],
                                 height=size[1])
        for text, key in keys:
            self.assert_rendered(self.console.wait_for(run, text))
            if key == "C-c":
                ctrl_c.touch()
                continue
            if key == "C-z":
                self.console.tmux("send-keys", "-t", run, "C-z")
            else:
                self.console.type(run, key)
            self.console.enter(run)
        screen = self.console.wait_for(run, "EXIT=0")
        self.last_screen = screen
        self.assertIn(BEFORE_RUN, screen)
        if keys:
            # The loop's screens went with its alternate screen.
            self.assertNotIn("DUSKMERE GAME CHECKER", screen)
        else:
            self.assert_rendered(screen)
        lines = report.read_text().splitlines()
        found = {line.split(" ", 1)[0]: line for line in lines}
        self.assertIn("BEFORE", found, lines)
        self.assertIn("AFTER", found, lines)
        return {name: state(line) if name != "STATUS" else line.split(" ", 1)[1] for name, line in found.items()}

    def assert_left_as_found(self, report):
        before, after = report["BEFORE"], report["AFTER"]
        # The probe really set its own state, which the checker changes, so that a checker that
        # puts nothing back cannot pass.
        self.assertEqual((before[0], before[2]), PROBE_STATE)
        self.assertEqual(before[1] & VT_PROCESSING, 0)
        self.assertEqual(after, before)

    def test_every_normal_end_puts_back_code_page_mode_and_title(self):
        ends = {
            "list once": (("--list",), ()),
            "report once": (("--game", "1"), ()),
            "leaving the loop": ((), (("  >", "q"),)),
            "a report, then leaving the loop": ((), (("  >", "1"), ("Press Enter for the whole list", ""), ("  >", "q"))),
            "end of input": ((), (("  >", "C-z"),)),
        }
        for name, (args, keys) in ends.items():
            with self.subTest(name):
                report = self.probe(*args, keys=keys)
                self.assert_left_as_found(report)
                self.assertEqual(report["STATUS"], "0")

    def test_ctrl_c_puts_them_back_too(self):
        report = self.probe(keys=(("  >", "C-c"),))
        # Ctrl+C came while the checker had the console as it sets it up.
        self.assertEqual(report["DURING"], ("65001", report["BEFORE"][1] | VT_PROCESSING, f"[{CHECKER_TITLE}]"))
        self.assert_left_as_found(report)

    def test_the_screen_as_it_was_after_q_and_after_ctrl_c(self):
        # NO_COLOR set, as Wine's console counts escape bytes as columns.
        ends = {"q": (("  >", "q"),), "Ctrl+C": (("  >", "C-c"),),
                "Ctrl+C in a report": (("  >", "1"), ("Press Enter for the whole list", "C-c"))}
        # The report is taller than 25 rows.
        for size, names in (((80, 25), ("q", "Ctrl+C")), ((120, 30), tuple(ends))):
            for name in names:
                keys = ends[name]
                with self.subTest(size=size, end=name):
                    report = self.probe(keys=keys, size=size, env=(("NO_COLOR", "1"),))
                    self.assert_left_as_found(report)
                    # The player's line, then what the shell printed after: nothing of the loop's.
                    shown = [line for line in self.last_screen.splitlines() if line.strip()]
                    self.assertEqual(shown, [BEFORE_RUN, "EXIT=0"], self.last_screen)


class UnitTestsInConsole(ConsoleCase):
    """The Windows unit tests that need a real console (which CTest's runs have not), run in one."""

    def test_second_screen_buffer_against_wines_console(self):
        if not Run.args.unit_tests:
            self.skipTest("no --unit-tests given")
        run = self.console.start(wine_command("wine", windows(Run.args.unit_tests), "--gtest_filter=RealConsole.*",
                                              "--gtest_color=no"),
                                 width=80, height=25)
        screen = self.console.wait_for(run, "EXIT=")
        self.assertIn("EXIT=0", screen)
        self.assertIn("[  PASSED  ] 1 test.", screen)
