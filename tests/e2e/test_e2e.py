"""End-to-end runs of the Windows build under Wine: fixture machines, exact output bytes.

Every module named cases_*.py beside this file holds cases. Alone, this runs them all in one
prefix booted for the run. Under CTest each module is a test of its own and all of them share
one prefix in --prefix-root, booted by a --setup run and removed by a --cleanup run:

    test_e2e.py --exe E --launcher L [--version V] [pattern]...
    test_e2e.py --exe E --launcher L --prefix-root DIR (--setup | --cleanup | --module NAME)
"""

import argparse
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "demo"))  # the Wine prefix module
from harness import Run  # noqa: E402
from wine_prefix import WinePrefix  # noqa: E402

HERE = Path(__file__).resolve().parent


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--version", help="the version the program's resources must carry")
    parser.add_argument("--console-probe", help="the probe that reads the console around a run (cases_console.py)")
    parser.add_argument("--unit-tests", help="the Windows unit tests, whose console tests run in tmux (cases_console.py)")
    parser.add_argument("--prefix-root", help="a prefix shared by several runs")
    action = parser.add_mutually_exclusive_group()
    action.add_argument("--setup", action="store_true", help="boot the shared prefix and leave it running")
    action.add_argument("--cleanup", action="store_true", help="stop and remove the shared prefix")
    action.add_argument("--module", help="run only the cases of cases_NAME.py")
    parser.add_argument("pattern", nargs="*", help="only the cases whose names hold one of these")
    Run.args = parser.parse_args()

    prefix = WinePrefix(checker=Run.args.exe, launcher=Run.args.launcher, root=Run.args.prefix_root)
    if Run.args.setup:
        prefix.boot()
        return
    if Run.args.cleanup:
        prefix.close()
        return

    loader = unittest.TestLoader()
    if Run.args.pattern:
        loader.testNamePatterns = [f"*{p}*" for p in Run.args.pattern]
    modules = [f"cases_{Run.args.module}"] if Run.args.module else [m.stem for m in sorted(HERE.glob("cases_*.py"))]
    suite = unittest.TestSuite()
    for module in modules:
        suite.addTests(loader.loadTestsFromName(module))
    Run.prefix = prefix
    shared = Run.args.prefix_root is not None
    try:
        if shared:
            prefix.attach()
        else:
            prefix.boot()
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    except KeyboardInterrupt:
        # Ctrl+C ends the whole run: the shared prefix goes too, as no cleanup run will follow.
        prefix.close()
        raise
    finally:
        if not shared:
            prefix.close()
    sys.exit(0 if result.wasSuccessful() and result.testsRun > 0 else 1)


if __name__ == "__main__":
    main()
