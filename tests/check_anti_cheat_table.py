#!/usr/bin/env python3
"""Regenerates the anti-cheat table from the committed data/anti-cheat-list/extract.json into a
folder of its own and fails on any difference from the committed src/rules/anti_cheat_list.hpp/.cpp.

Usage: check_anti_cheat_table.py --out DIR [--source DIR]
(default: the checkout this script lies in)
"""

import argparse
import difflib
import pathlib
import subprocess
import sys

TABLE_FILES = ("anti_cheat_list.hpp", "anti_cheat_list.cpp")
MAX_DIFF_LINES = 40


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder for the regenerated table")
    parser.add_argument("--source", default=str(here.parent), help="the checkout")
    args = parser.parse_args()
    source = pathlib.Path(args.source)
    out = pathlib.Path(args.out)
    extract = source / "data" / "anti-cheat-list" / "extract.json"

    # A table left by an earlier run must not pass for a new one.
    out.mkdir(parents=True, exist_ok=True)
    for name in TABLE_FILES:
        (out / name).unlink(missing_ok=True)
    generator = source / "tools" / "gen_anti_cheat_table.py"
    result = subprocess.run([sys.executable, str(generator), "generate", "--extract", str(extract), "--out", str(out)])
    if result.returncode != 0:
        sys.exit(f"check_anti_cheat_table: {generator.name} failed with status {result.returncode}")

    committed_folder = source / "src" / "rules"
    missing = [name for name in TABLE_FILES if not (out / name).is_file()]
    if missing:
        sys.exit(f"check_anti_cheat_table: the generator did not write {', '.join(missing)}")
    differing = []
    for name in TABLE_FILES:
        committed = committed_folder / name
        generated = out / name
        if not committed.is_file():
            differing.append(name)
            print(f"{committed} is missing")
            continue
        committed_bytes = committed.read_bytes()
        generated_bytes = generated.read_bytes()
        if committed_bytes == generated_bytes:
            continue
        differing.append(name)
        diff = list(difflib.unified_diff(committed_bytes.decode("utf-8", "replace").splitlines(),
                                         generated_bytes.decode("utf-8", "replace").splitlines(),
                                         str(committed), str(generated), lineterm=""))
        if not diff:
            diff = ["(the lines are the same; the files differ in line endings or the final line feed)"]
        print("\n".join(diff[:MAX_DIFF_LINES]))
        if len(diff) > MAX_DIFF_LINES:
            print(f"... {len(diff) - MAX_DIFF_LINES} more diff lines")
    if differing:
        sys.exit(f"check_anti_cheat_table: {', '.join(differing)}: not what {generator.name} makes from {extract}; "
                 f"run tools/gen_anti_cheat_table.py generate and commit the result")
    print(f"check_anti_cheat_table: {', '.join(TABLE_FILES)} match the table generated from {extract}")


if __name__ == "__main__":
    main()
