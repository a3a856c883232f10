#!/usr/bin/env python3
"""The instructions of each stage of the checker's --list run on a machine held in memory, without
those of the in-memory stand-ins: callgrind counts only inside one stage at a time, and the
inclusive cost of the stand-ins' calls made there (QuietFiles, QuietRegistry) is taken off.

    python3 bench/make_machine.py --scale 1 --dump /tmp/machine.json
    bench/stage_instructions.py build/bench-host/bench/scan_profile /tmp/machine.json [STAGE,...]

Each stage is one whole run of scan_profile --whole under callgrind (four at a time): about 10 s
each at scale 1, a few minutes at scale 10. Prints one line per stage: its instructions, those of
the stand-ins inside it, and the checker's own. The sources' figures are inside
find_installed_games, whose own figure less theirs is the merge; run_program is the whole run.
"""

import concurrent.futures
import re
import subprocess
import sys
import tempfile
from pathlib import Path

STAGES = ["load_companion_settings", "add_steam_games", "add_epic_games", "add_riot_games", "add_ubisoft_games",
          "add_gog_games", "add_uninstall_games", "add_xbox_games", "find_installed_games", "build_game_list",
          "show_game_list", "run_program"]
TOTAL = re.compile(r"^\s*([\d,]+) \(100.0%\)\s+PROGRAM TOTALS", re.MULTILINE)
STAND_IN = re.compile(r"^\s*([\d,]+) \([^)]*\)\s+\S*:\(anonymous namespace\)::Quiet(Files|Registry)::")


def count(text):
    return int(text.replace(",", ""))


def stage_figures(profile, machine, stage, folder):
    out = Path(folder) / f"{stage}.out"
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", "--collect-atstart=no",
                    f"--toggle-collect={stage}(*", profile, machine, "--whole"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    report = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", str(out)],
                            capture_output=True, text=True, check=True).stdout
    total = count(TOTAL.search(report).group(1))
    stand_ins = sum(count(m.group(1)) for m in map(STAND_IN.match, report.splitlines()) if m)
    return stage, total, stand_ins


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        sys.exit(0 if len(sys.argv) == 2 else 2)
    profile, machine = sys.argv[1], sys.argv[2]
    stages = sys.argv[3].split(",") if len(sys.argv) == 4 else STAGES
    with tempfile.TemporaryDirectory(prefix="duskmere-stages-") as folder:
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            jobs = [pool.submit(stage_figures, profile, machine, stage, folder) for stage in stages]
            print(f"{'stage':<24} {'instructions':>14} {'stand-ins':>14} {'own':>14}")
            for job in jobs:
                stage, total, stand_ins = job.result()
                print(f"{stage:<24} {total:>14,} {stand_ins:>14,} {total - stand_ins:>14,}", flush=True)


if __name__ == "__main__":
    main()
