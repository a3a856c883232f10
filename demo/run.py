"""Loads the bundled demo machine into a Wine prefix of its own and runs the checker in this terminal.

    python3 demo/run.py --exe duskmere-game-checker.exe --launcher launcher.exe [checker option]...
"""

import argparse
import fcntl
import os
import pty
import select
import subprocess
import sys
import termios
import tty
from pathlib import Path

from wine_prefix import CHECKER_WINDOWS_PATH, MACHINE_ENV, StartFailure, WineError, WinePrefix

DEMO = Path(__file__).resolve().parent


def run_on_own_terminal(command, env):
    """Runs `command` on a terminal of its own, copying this terminal's keys to it and its
    output back, and returns its exit status.

    Wine's console takes only a carriage return as Enter, while lines that reach a terminal
    from a pipe or a paste end in a line feed; this turns each line feed into a carriage
    return. The new terminal starts raw, so that nothing turns it back, and keys typed before
    the program's first screen wait until it has been written and the program is quiet (a
    fifth of a second): Wine's console drops keys that come while it is setting itself up."""
    master, slave = pty.openpty()
    tty.setraw(slave)
    try:
        fcntl.ioctl(slave, termios.TIOCSWINSZ, fcntl.ioctl(sys.stdin.fileno(), termios.TIOCGWINSZ, b"\0" * 8))
    except OSError:
        pass
    child = subprocess.Popen(command, env=env, stdin=slave, stdout=slave, stderr=slave, start_new_session=True)
    os.close(slave)
    saved = termios.tcgetattr(sys.stdin.fileno())
    tty.setraw(sys.stdin.fileno(), termios.TCSANOW)  # the default would drop keys typed already
    sources = [master, sys.stdin.fileno()]
    waiting = b""  # keys typed before the first screen
    shown = False  # the program has written something
    started = False  # ... and has been quiet since: keys go straight through
    try:
        while True:
            ready, _, _ = select.select(sources, [], [], None if started or not shown else 0.2)
            if not ready:
                started = True
                os.write(master, waiting)
                continue
            if master in ready:
                try:
                    data = os.read(master, 65536)
                except OSError:  # the program and everything it started have let go of the terminal
                    break
                if not data:
                    break
                os.write(sys.stdout.fileno(), data)
                shown = True
            if sys.stdin.fileno() in ready:
                data = os.read(sys.stdin.fileno(), 4096).replace(b"\n", b"\r")
                if data and started:
                    os.write(master, data)
                elif data:
                    waiting += data
                else:
                    sources.remove(sys.stdin.fileno())
    finally:
        termios.tcsetattr(sys.stdin.fileno(), termios.TCSADRAIN, saved)
        os.close(master)
    return child.wait()


def main():
    parser = argparse.ArgumentParser(usage="run.py --exe EXE --launcher EXE [checker option]...")
    parser.add_argument("--exe", required=True)
    parser.add_argument("--launcher", required=True)
    args, checker_args = parser.parse_known_args()
    prefix = WinePrefix(checker=args.exe, launcher=args.launcher)
    try:
        print("Starting Wine and loading the demo machine...", file=sys.stderr, flush=True)
        prefix.boot()
        prefix.load_machine_folder(DEMO)
        report, windows_report = prefix.start_report()
        command = prefix.launcher_command(CHECKER_WINDOWS_PATH, checker_args, env=MACHINE_ENV, report=windows_report)
        if sys.stdin.isatty() and sys.stdout.isatty():
            status = run_on_own_terminal(command, prefix.env)
        else:
            status = subprocess.run(command, env=prefix.env).returncode
        # Wine's error output went to this terminal.
        prefix.check_started(report, status, "(above)")
    except StartFailure as failure:
        sys.exit(f"The demo could not start the checker: {failure}")
    except WineError as failure:
        sys.exit(f"The demo could not set up Wine: {failure}")
    finally:
        prefix.close()
    sys.exit(status)


if __name__ == "__main__":
    main()
