"""Runs the Windows unit-test binary under Wine in a fresh prefix of its own."""

import subprocess
import sys

from wine_prefix import WinePrefix


def main():
    test_binary = sys.argv[1]
    with WinePrefix() as prefix:
        result = prefix.wine(test_binary, *sys.argv[2:], timeout=900)
    sys.exit(result.returncode)


if __name__ == "__main__":
    main()
