"""End-to-end runs of the Windows build under Wine: fixture machines, exact output bytes.

Every module named cases_*.py beside this file holds cases; all of them share one prefix,
booted once for the run.
"""

import argparse
import sys
import unittest
from pathlib import Path

from harness import Run
from wine_prefix import WinePrefix


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--launcher", required=True)
    parser.add_argument("pattern", nargs="*", help="only the cases whose names hold one of these")
    Run.args = parser.parse_args()
    here = Path(__file__).resolve().parent
    loader = unittest.TestLoader()
    if Run.args.pattern:
        loader.testNamePatterns = [f"*{p}*" for p in Run.args.pattern]
    suite = unittest.TestSuite()
    for module in sorted(here.glob("cases_*.py")):
        suite.addTests(loader.loadTestsFromName(module.stem))
    Run.prefix = WinePrefix(checker=Run.args.exe, launcher=Run.args.launcher)
    try:
        Run.prefix.boot()
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        Run.prefix.close()
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
