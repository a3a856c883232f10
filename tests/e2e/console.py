"""Runs a Windows program in a real console: tmux running wine, keys typed, the screen read back."""

import re
import shlex
import subprocess
import time
import uuid


# What the shell prints once the program has ended.
EXIT_LINE = re.compile(r"^EXIT=[0-9]+$", re.MULTILINE)


class TmuxConsole:
    def __init__(self, wine_env):
        self.socket = "duskmere-" + uuid.uuid4().hex[:8]
        self.env = wine_env
        self.start_checks = {}
        # A keeper session keeps the server alive between the sessions of single runs.
        self.tmux("new-session", "-d", "-s", "keep", "sleep 3600")

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, *args], capture_output=True, text=True, check=check,
                              env=self.env)

    def start(self, command, width=120, height=60, check_started=None):
        """Starts `command` in a session of its own and gives its name. `check_started(screen)`,
        when given, raises when the command's program was never started; it is asked when the
        awaited text does not come."""
        name = "run" + uuid.uuid4().hex[:6]
        if check_started:
            self.start_checks[name] = check_started
        settings = []
        for key in ("LANG", "LC_ALL", "WINEPREFIX", "WINEARCH", "WINEDEBUG", "WINEDLLOVERRIDES",
                    "XDG_RUNTIME_DIR"):
            settings += ["-e", f"{key}={self.env[key]}"]
        # isig off so that Ctrl+Z reaches the program; the exit status is printed afterwards.
        shell = f"stty -isig; {' '.join(shlex.quote(part) for part in command)}; echo EXIT=$?; sleep 30"
        self.tmux("new-session", "-d", "-s", name, "-x", str(width), "-y", str(height), *settings, shell)
        return name

    def screen(self, name):
        return self.tmux("capture-pane", "-p", "-t", name, check=False).stdout

    def wait_for(self, name, text, timeout=30):
        """The screen once it holds `text`. When the program ends first (the shell has printed
        its exit status) or the time is up, a program that never started is told apart from
        one that did not show `text`."""
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen(name)
            if text in screen:
                return screen
            if EXIT_LINE.search(screen) or time.monotonic() >= deadline:
                break
            time.sleep(0.05)
        if name in self.start_checks:
            self.start_checks[name](screen)
        raise AssertionError(f"{text!r} did not appear; the screen holds:\n{screen}")

    def type(self, name, text):
        self.tmux("send-keys", "-t", name, "-l", text)

    def enter(self, name):
        self.tmux("send-keys", "-t", name, "Enter")

    def close(self):
        self.tmux("kill-server", check=False)
