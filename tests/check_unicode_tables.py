#!/usr/bin/env python3
"""Regenerates the Unicode tables from the committed Unicode Character Database files into a
folder of its own and fails on any difference from the committed src/text/unicode_tables.hpp/.cpp.

Usage: check_unicode_tables.py --out DIR [--source DIR]
(default: the checkout this script lies in; its data/unicode holds the files)
"""

import argparse
import pathlib
import sys

from generated_files import check_generated

TABLE_FILES = ("unicode_tables.hpp", "unicode_tables.cpp")


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder for the regenerated tables")
    parser.add_argument("--source", default=str(here.parent), help="the checkout")
    args = parser.parse_args()
    source = pathlib.Path(args.source)
    out = pathlib.Path(args.out)
    data = source / "data" / "unicode"
    generator = source / "tools" / "gen_unicode_tables.py"
    check_generated("check_unicode_tables", [generator, "--data", data, "--out", out], TABLE_FILES, out,
                    source / "src" / "text", data, "run tools/gen_unicode_tables.py")

if __name__ == "__main__":
    main()
