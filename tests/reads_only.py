#!/usr/bin/env python3
"""Runs a Python script as its own program, failing it at the first file it opens outside the
given folders (Python's own library apart), so that a generator is proven to read nothing of
the host's: what it is made from must be in the repository.

Usage: reads_only.py --allow DIR [--allow DIR]... SCRIPT [ARGUMENT]...
"""

import argparse
import os
import runpy
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--allow", action="append", required=True, help="a folder the script may open files in")
    parser.add_argument("script")
    parser.add_argument("arguments", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    allowed = [os.path.realpath(folder) for folder in args.allow]
    # What the interpreter itself loads: the folders of its module search path (never its
    # whole prefix, which is /usr for Debian's Python).
    allowed += [os.path.realpath(path) for path in sys.path if path and os.path.isdir(path)]
    script = os.path.realpath(args.script)

    def inside(path):
        return any(path == folder or path.startswith(folder + os.sep) for folder in allowed)

    def refuse_outside(event, event_args):
        if event != "open" or not isinstance(event_args[0], (str, bytes, os.PathLike)):
            return
        path = os.fsdecode(event_args[0])
        real = os.path.realpath(path)
        if real != script and not inside(real):
            raise PermissionError(f"reads_only: {os.path.basename(script)} opened {path}, outside "
                                  f"{', '.join(args.allow)}")

    sys.argv = [script, *args.arguments]
    sys.addaudithook(refuse_outside)
    runpy.run_path(script, run_name="__main__")


if __name__ == "__main__":
    main()
