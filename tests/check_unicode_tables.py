#!/usr/bin/env python3
"""Regenerates the Unicode tables from the Unicode Character Database into a folder of its
own and fails on any difference from the committed src/text/unicode_tables.hpp/.cpp.

Usage: check_unicode_tables.py --out DIR [--data DIR] [--source DIR]
(defaults: /usr/share/unicode, the checkout this script lies in)
"""

import argparse
import difflib
import pathlib
import subprocess
import sys

TABLE_FILES = ("unicode_tables.hpp", "unicode_tables.cpp")
MAX_DIFF_LINES = 40


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder for the regenerated tables")
    parser.add_argument("--data", default="/usr/share/unicode", help="the Unicode Character Database files")
    parser.add_argument("--source", default=str(here.parent), help="the checkout")
    args = parser.parse_args()
    source = pathlib.Path(args.source)
    out = pathlib.Path(args.out)
    data = pathlib.Path(args.data)

    if not (data / "UnicodeData.txt").is_file():
        sys.exit(f"check_unicode_tables: no UnicodeData.txt in {data} (install the unicode-data package)")
    # Tables left by an earlier run must not pass for new ones.
    out.mkdir(parents=True, exist_ok=True)
    for name in TABLE_FILES:
        (out / name).unlink(missing_ok=True)
    generator = source / "tools" / "gen_unicode_tables.py"
    result = subprocess.run([sys.executable, str(generator), "--data", str(data), "--out", str(out)])
    if result.returncode != 0:
        sys.exit(f"check_unicode_tables: {generator.name} failed with status {result.returncode}")

    committed_folder = source / "src" / "text"
    missing = [name for name in TABLE_FILES if not (out / name).is_file()]
    if missing:
        sys.exit(f"check_unicode_tables: the generator did not write {', '.join(missing)}")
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
        sys.exit(f"check_unicode_tables: {', '.join(differing)}: not what {generator.name} makes from {data}; "
                 f"run tools/gen_unicode_tables.py and commit the result")
    print(f"check_unicode_tables: {', '.join(TABLE_FILES)} match the tables generated from {data}")


if __name__ == "__main__":
    main()
