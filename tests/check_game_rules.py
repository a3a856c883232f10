#!/usr/bin/env python3
"""Regenerates the rules table and the documents made from data/game-rules/rules.toml into a
folder of its own and fails on any difference from the committed ones (src/rules/game_rules.*,
src/rules/general_rules_values.hpp, docs/rules.md, packaging/RULES.txt and the number of
records in README.md and packaging/README.txt).

Usage: check_game_rules.py --out DIR [--source DIR]
(default: the checkout this script lies in)
"""

import argparse
import importlib.util
import pathlib

from generated_files import check_generated


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder for the regenerated files")
    parser.add_argument("--source", default=str(here.parent), help="the checkout")
    args = parser.parse_args()
    source = pathlib.Path(args.source)
    out = pathlib.Path(args.out)
    generator = source / "tools" / "gen_game_rules.py"
    spec = importlib.util.spec_from_file_location("gen_game_rules", generator)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    data = source / "data" / "game-rules" / "rules.toml"
    readmes = [source / "README.md", source / "packaging" / "README.txt"]
    check_generated("check_game_rules", [generator, "--data", data, "--source", source, "--out", out],
                    module.GENERATED_FILES, out, source, data, "run tools/gen_game_rules.py", also_reads=readmes)


if __name__ == "__main__":
    main()
