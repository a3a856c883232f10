"""Loads the bundled demo machine into a Wine prefix of its own and runs the checker in this terminal.

    python3 demo/run.py --exe duskmere-game-checker.exe --launcher launcher.exe [checker option]...
"""

import argparse
import subprocess
import sys
from pathlib import Path

from wine_prefix import CHECKER_WINDOWS_PATH, MACHINE_ENV, WinePrefix

DEMO = Path(__file__).resolve().parent


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--launcher", required=True)
    args, checker_args = parser.parse_known_args()
    prefix = WinePrefix(checker=args.exe, launcher=args.launcher)
    try:
        print("Starting Wine and loading the demo machine...", file=sys.stderr, flush=True)
        prefix.boot()
        prefix.load_machine_folder(DEMO)
        settings = [f"{name}={value}" for name, value in MACHINE_ENV.items()]
        status = subprocess.run(["wine", str(prefix.launcher), *settings, "--", CHECKER_WINDOWS_PATH, *checker_args],
                                env=prefix.env).returncode
    finally:
        prefix.close()
    sys.exit(status)


if __name__ == "__main__":
    main()
