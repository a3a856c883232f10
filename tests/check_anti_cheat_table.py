#!/usr/bin/env python3
"""Regenerates the anti-cheat table from the committed data/anti-cheat-list/extract.json into a
folder of its own and fails on any difference from the committed src/rules/anti_cheat_list.hpp/.cpp.

Usage: check_anti_cheat_table.py --out DIR [--source DIR]
(default: the checkout this script lies in)
"""

import argparse
import pathlib

from generated_files import check_generated

TABLE_FILES = ("anti_cheat_list.hpp", "anti_cheat_list.cpp")


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder for the regenerated table")
    parser.add_argument("--source", default=str(here.parent), help="the checkout")
    args = parser.parse_args()
    source = pathlib.Path(args.source)
    out = pathlib.Path(args.out)
    extract = source / "data" / "anti-cheat-list" / "extract.json"
    generator = source / "tools" / "gen_anti_cheat_table.py"
    check_generated("check_anti_cheat_table", [generator, "generate", "--extract", extract, "--out", out],
                    TABLE_FILES, out, source / "src" / "rules", extract, "run tools/gen_anti_cheat_table.py generate")

if __name__ == "__main__":
    main()
