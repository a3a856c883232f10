"""Runs a generator into a folder of its own and compares what it wrote with the committed
files; used by the checks of the committed tables."""

import difflib
import pathlib
import subprocess
import sys

MAX_DIFF_LINES = 40


def check_generated(check, generator_command, names, out, committed_folder, made_from, advice, also_reads=()):
    """Runs `generator_command`, which writes the files `names` into `out` from what lies in the
    checkout (a file it opens anywhere else but `out` fails it: see reads_only.py), and exits
    with a message naming the check `check` when it fails or when one of them differs from the
    one of that name in `committed_folder`; prints the differences first. `made_from` says what
    the files are made from (a file or folder of the checkout), `advice` how to make them
    again. `also_reads` are further files or folders of the checkout it may read."""
    # Files left by an earlier run must not pass for new ones.
    out.mkdir(parents=True, exist_ok=True)
    for name in names:
        (out / name).unlink(missing_ok=True)
    reads_only = pathlib.Path(__file__).resolve().parent / "reads_only.py"
    result = subprocess.run([sys.executable, str(reads_only), "--allow", str(made_from), "--allow", str(out),
                             *[f"--allow={path}" for path in also_reads], *map(str, generator_command)])
    if result.returncode != 0:
        sys.exit(f"{check}: {generator_command[0].name} failed with status {result.returncode}")

    missing = [name for name in names if not (out / name).is_file()]
    if missing:
        sys.exit(f"{check}: the generator did not write {', '.join(missing)}")
    differing = []
    for name in names:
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
        sys.exit(f"{check}: {', '.join(differing)}: not what {generator_command[0].name} makes from {made_from}; "
                 f"{advice} and commit the result")
    print(f"{check}: {', '.join(names)} match what is generated from {made_from}")
