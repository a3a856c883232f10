"""Runs the Windows unit-test binary under Wine in a fresh prefix of its own."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "demo"))  # the Wine prefix module
from wine_prefix import WinePrefix  # noqa: E402


def main():
    test_binary = sys.argv[1]
    with WinePrefix() as prefix:
        result = prefix.wine(test_binary, *sys.argv[2:], timeout=900)
    sys.exit(result.returncode)


if __name__ == "__main__":
    main()
