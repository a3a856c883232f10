"""The demo as scripts/demo runs it (demo/run.py): the checker on the bundled demo machine,
once with --list, in a terminal where q quits the loop, and a launcher that Wine cannot start
told as such.

    demo_test.py --exe CHECKER --launcher LAUNCHER [unittest option]...
"""

import shlex
import subprocess
import sys
import unittest
from pathlib import Path

DEMO = Path(__file__).resolve().parents[2] / "demo"
sys.path.insert(0, str(DEMO))  # the Wine prefix module, which the harness uses
import harness  # noqa: E402

RUN = DEMO / "run.py"
ARGS = None
# Games of the demo machine (demo/registry.reg and demo/files), from three of its sources.
DEMO_GAMES = ["Counter-Strike 2", "Rust", "VALORANT"]


def demo(*options, launcher=None, terminal_input=None):
    command = ["/usr/bin/python3", str(RUN), "--exe", str(ARGS.exe), "--launcher", str(launcher or ARGS.launcher),
               *options]
    if terminal_input is not None:
        # In a terminal of its own (util-linux's script), with keys typed ahead.
        command = ["script", "-qec", shlex.join(command), "/dev/null"]
    return subprocess.run(command, input=(terminal_input or "").encode(), capture_output=True, timeout=600)


class Demo(unittest.TestCase):
    def test_list_once(self):
        result = demo("--list")
        self.assertEqual(result.returncode, 0, result.stderr)
        out = result.stdout.decode("utf-8")
        self.assertIn("DUSKMERE GAME CHECKER", out)
        for game in DEMO_GAMES:
            self.assertIn(f" {game}\n", out)
        self.assertNotIn("\n  >", out)  # printed once: no prompt

    def test_loop_in_a_terminal_ends_on_q(self):
        result = demo(terminal_input="q\n")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        out = result.stdout.decode("utf-8", errors="replace")
        self.assertIn("Type a number or a name and press Enter", out)
        for game in DEMO_GAMES:
            self.assertIn(game, out)

    def test_a_launcher_wine_cannot_start(self):
        result = demo("--list", launcher=Path(ARGS.launcher).parent / "no-such-launcher.exe")
        self.assertEqual(result.returncode, 1)
        err = result.stderr.decode(errors="replace")
        self.assertIn("The demo could not start the checker", err)
        self.assertIn("before the launcher ran", err)


if __name__ == "__main__":
    harness.main_with_programs(sys.modules[__name__])
