"""Runs the Windows unit-test binary under Wine in a fresh prefix of its own.

The binary runs straight under Wine, with no Windows parent, so that a crash shows in its
status. A binary that Wine could not start is reported as such, with Wine's error output.
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "demo"))  # the Wine prefix module
from wine_prefix import StartFailure, WinePrefix  # noqa: E402

# What googletest's main prints before anything else.
GTEST_MAIN_BANNER = b"Running main() from"


def main():
    test_binary = sys.argv[1]
    with WinePrefix() as prefix:
        try:
            result = prefix.run_program(test_binary, *sys.argv[2:], timeout=900, started_marker=GTEST_MAIN_BANNER)
        except StartFailure as failure:
            sys.exit(f"not started under Wine: {failure}")
    sys.stdout.buffer.write(result.stdout)
    sys.stdout.flush()
    sys.stderr.buffer.write(result.stderr)
    sys.exit(result.returncode)


if __name__ == "__main__":
    main()
