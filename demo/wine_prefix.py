"""A throw-away Wine prefix for running the Windows build: boot, fixture machines, runs.

The one place that knows how to make a prefix and how to start a Wine process. A machine is a
registry text (written as a .reg file, UTF-16LE with a byte-order mark, as Wine needs) and a
tree of files that becomes drive D:. Before each machine the registry keys that any source
reads are deleted, so the machines of one run do not see each other.

Every Wine process starts with address-space randomisation off (`wine_command`): Debian 12's
Wine 8.0 has no preloader, and with randomisation on about one Wine process in 3,700 finds
its early heap over the page it must map for the shared user data and exits 1 before any
Windows code runs ("failed to map the shared user data"). A run that Wine could not start
raises StartFailure with Wine's error output; nothing is tried again.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import uuid
from pathlib import Path

# The keys the checker reads, as a .reg file names them.
STEAM_KEY = r"HKEY_CURRENT_USER\Software\Valve\Steam"
UBISOFT_KEY = r"HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\Ubisoft\Launcher\Installs"
GOG_KEY = r"HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\GOG.com\Games"
UNINSTALL_64 = r"HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall"
UNINSTALL_32 = r"HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall"
UNINSTALL_USER = r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall"

# Every key the checker reads from; a machine starts with none of them.
READ_KEYS = [
    r"HKEY_CURRENT_USER\Software\Valve",
    r"HKEY_LOCAL_MACHINE\SOFTWARE\Ubisoft",
    r"HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\Ubisoft",
    r"HKEY_LOCAL_MACHINE\SOFTWARE\GOG.com",
    r"HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\GOG.com",
    UNINSTALL_64,
    UNINSTALL_32,
    UNINSTALL_USER,
]

CHECKER_WINDOWS_PATH = r"C:\checker\duskmere-game-checker.exe"

# Where the machines (fixtures and the demo alike) keep the folders that Windows normally
# gives a program; the launcher hands them to the checker.
MACHINE_ENV = {"APPDATA": r"D:\Users\player\AppData\Roaming", "ProgramData": r"D:\ProgramData"}

# Address-space randomisation off (util-linux's setarch): for the process and everything it
# starts, so also for the Wine processes that a Wine process starts.
NO_RANDOMISATION = ("setarch", "x86_64", "-R")

# Wine's messages stay off but for its errors about memory and loading modules: the lines
# that say why a program could not be started.
WINEDEBUG = "-all,err+virtual,err+module"

# The launcher's own exit statuses (demo/launcher_win32.cpp).
LAUNCHER_USAGE = 120
LAUNCHER_NOT_STARTED = 121
LAUNCHER_NO_REPORT = 122


def wine_command(*argv):
    """`argv`, a Wine command (wine, wineboot, wineserver, or a program that starts them), as
    it must be started: with address-space randomisation off for Wine's loader."""
    return [*NO_RANDOMISATION, *map(str, argv)]


def wine_environment(prefix, runtime):
    """The environment of every Wine process of the prefix `prefix`. No display of any kind;
    `runtime` (a folder of mode 0700) as XDG_RUNTIME_DIR, which Wine 10 asks for: without
    one, every program it runs writes "error: XDG_RUNTIME_DIR is invalid or not set in the
    environment." to standard error (its Wayland driver, through libwayland-client)."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env.update(
        LANG="C.UTF-8",
        LC_ALL="C.UTF-8",
        WINEARCH="win64",
        WINEDEBUG=WINEDEBUG,
        WINEDLLOVERRIDES="mscoree,mshtml=",
        WINEPREFIX=str(prefix),
        XDG_RUNTIME_DIR=str(runtime),
    )
    return env


class WineError(RuntimeError):
    """A step of Wine's own failed: booting a prefix, importing registry text."""


class StartFailure(WineError):
    """Wine could not start the program: the run says nothing about the program itself."""


def _decoded(data):
    if isinstance(data, bytes):
        data = data.decode(errors="replace")
    return (data or "").strip() or "(none)"


def wine_errors_text(errors):
    """Wine's error output, indented under a heading, for a message."""
    return "Wine's error output:\n" + "\n".join("    " + line for line in _decoded(errors).splitlines())


# Registry text: the lines of a .reg file.

def reg_string(text):
    """`text` as a quoted .reg string (a value's data or a value's name)."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def reg_dword(number):
    return f"dword:{number:08x}"


def reg_hex(kind, data):
    """Raw bytes of value type `kind` (3 binary, 1 string, 2 expandable, 7 multi-string, ...)."""
    prefix = "hex:" if kind == 3 else f"hex({kind:x}):"
    return prefix + ",".join(f"{b:02x}" for b in data)


def reg_key(path, values):
    """The lines of key `path` with its (name, .reg data) values, and a blank line."""
    lines = [f"[{path}]"] + [f"{reg_string(name)}={value}" for name, value in values]
    return "\n".join(lines) + "\n\n"


def reg_file_bytes(text):
    """A .reg file as Wine reads it byte-exactly: UTF-16LE with a BOM and CRLF lines. Lone
    surrogates pass through, so that a key name can hold one."""
    body = "Windows Registry Editor Version 5.00\r\n\r\n" + text.replace("\r\n", "\n").replace("\n", "\r\n")
    return b"\xff\xfe" + body.encode("utf-16-le", "surrogatepass")


class WinePrefix:
    """A prefix in a throw-away folder, or in `root` when given: then `attach()` uses one that
    an earlier process booted there (its server keeps running between processes).

    Whatever stops a boot (a failed step, Ctrl+C) stops the prefix's own server and removes
    the folder before it goes on up; `close()` does the same for a booted prefix."""

    def __init__(self, checker=None, launcher=None, root=None):
        if root is None:
            self.root = Path(tempfile.mkdtemp(prefix="duskmere-wine-"))
        else:
            self.root = Path(root).resolve()
            self.root.mkdir(parents=True, exist_ok=True)
        self.prefix = self.root / "prefix"
        runtime = self.root / "runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        self.env = wine_environment(self.prefix, runtime)
        self.machine_dir = None
        self.booted = False
        self.checker = checker
        self.launcher = launcher

    def attach(self):
        """Uses the prefix booted in `root` by another process, leaving it running."""
        if not (self.prefix / "system.reg").exists():
            raise WineError(f"no booted Wine prefix in {self.root}")
        # Keeps the server up between the processes; when it is up already, this fails (status 2).
        self._step("starting the prefix's server", "wineserver", "-p", check=False)
        self.booted = True
        self.machine_dir = self.root / "machine"

    def __enter__(self):
        self.boot()
        return self

    def __exit__(self, *exc):
        self.close()

    def boot(self):
        """Makes the prefix, or raises WineError with Wine's error output of the step that
        failed; either way nothing of a failed boot is left behind."""
        try:
            self._boot()
        except BaseException:
            self.close()
            raise

    def _boot(self):
        # A prefix left by an earlier run that was stopped: its server goes first.
        self.stop_server()
        shutil.rmtree(self.prefix, ignore_errors=True)
        # wineboot before the persistent server: the other order leaves console programs
        # blind to typed keys. Everything that wineboot left running ends before the
        # persistent server starts, so that no late service brings up a server of its own.
        self._step("booting the prefix (wineboot -i)", "wineboot", "-i", timeout=300)
        self.stop_server()
        # Drive D: is there before the system's services start, which list the drives
        # (GetLogicalDrives) once; each machine loaded later only fills its folder.
        self.machine_dir = self.root / "machine"
        self.machine_dir.mkdir(exist_ok=True)
        link = self.prefix / "dosdevices" / "d:"
        if link.is_symlink() or link.exists():
            link.unlink()
        link.symlink_to(self.machine_dir)
        self._step("starting the prefix's server", "wineserver", "-p")
        self.booted = True
        # Windows 10, as the players run.
        self.import_registry('[HKEY_CURRENT_USER\\Software\\Wine]\n"Version"="win10"\n', reset=False)
        if self.checker:
            target = self.drive_c / "checker"
            target.mkdir(parents=True, exist_ok=True)
            shutil.copy2(self.checker, target / "duskmere-game-checker.exe")

    def _step(self, what, *argv, timeout=60, check=True):
        """Runs a Wine command of the prefix's own; raises WineError with its error output when
        it fails. Its output goes to a file, never a pipe: the server and the system's
        services that a step starts outlive it, and would hold a pipe open."""
        with tempfile.TemporaryFile() as output:
            try:
                result = subprocess.run(wine_command(*argv), env=self.env, stdin=subprocess.DEVNULL, stdout=output,
                                        stderr=output, timeout=timeout)
            except subprocess.TimeoutExpired:
                output.seek(0)
                raise WineError(f"{what}: `{' '.join(map(str, argv))}` did not end within {timeout} s. "
                                + wine_errors_text(output.read())) from None
            if check and result.returncode != 0:
                output.seek(0)
                raise WineError(f"{what}: `{' '.join(map(str, argv))}` exited with status {result.returncode}. "
                                + wine_errors_text(output.read()))

    def processes(self):
        """The processes started in this prefix (WINEPREFIX set to it): its server and its
        Wine processes, with any child that has not yet connected to the server."""
        wanted = f"WINEPREFIX={self.prefix}".encode()
        found = []
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit() or int(entry.name) == os.getpid():
                continue
            try:
                if wanted in (entry / "environ").read_bytes().split(b"\0"):
                    found.append(int(entry.name))
            except OSError:
                continue  # gone, a zombie, or not ours
        return found

    def set_drives(self, registry_text):
        """Imports `registry_text` (drive kinds under HKLM\\Software\\Wine\\Drives) and restarts
        the prefix's server: Wine's services read the drives and their kinds only when they start."""
        self.import_registry(registry_text, reset=False)
        quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        self.stop_server()
        # Started again as the prefix was booted: the persistent server first, then a program
        # whose output goes nowhere starts the services, which must not hold a caller's pipe.
        subprocess.run(wine_command("wineserver", "-p"), env=self.env, check=True, timeout=60, **quiet)
        self.wine("wineboot", timeout=120, **quiet)

    def stop_server(self):
        """Stops this prefix's own server and every Wine process of the prefix (found through
        the prefix, never by a process name), and waits until they are gone. `wineserver -k`
        ends the server's clients; a process still starting then (a service that the system
        was launching) is not one yet, and would start a server of its own: it is ended by
        its process id."""
        quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        for _ in range(300):
            if self.prefix.is_dir():
                subprocess.run(wine_command("wineserver", "-k"), env=self.env, timeout=60, **quiet)
            left = self.processes()
            if not left:
                return
            for pid in left:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            time.sleep(0.1)
        raise WineError(f"the Wine processes of {self.prefix} did not end: {self.processes()}")

    def close(self):
        self.stop_server()
        self.booted = False
        shutil.rmtree(self.root, ignore_errors=True)

    @property
    def drive_c(self):
        return self.prefix / "drive_c"

    def wine(self, *args, **kwargs):
        """`wine ARGS` in this prefix, as subprocess.run runs it (`env` replaces the prefix's)."""
        env = kwargs.pop("env", self.env)
        return subprocess.run(wine_command("wine", *args), env=env, **kwargs)

    def import_registry(self, text, reset=True):
        prelude = "".join(f"[-{key}]\n\n" for key in READ_KEYS) if reset else ""
        path = self.root / "machine.reg"
        path.write_bytes(reg_file_bytes(prelude + text))
        self._step("importing registry text", "wine", "regedit", "/S", path, timeout=120)

    def load_machine(self, registry="", files=None):
        """Makes `files` (relative path -> bytes, or None for a folder) drive D: and loads `registry`."""
        self.machine_dir = self.root / "machine"
        shutil.rmtree(self.machine_dir, ignore_errors=True)
        self.machine_dir.mkdir()
        for relative, content in (files or {}).items():
            target = self.machine_dir / relative
            if content is None:
                target.mkdir(parents=True, exist_ok=True)
            else:
                target.parent.mkdir(parents=True, exist_ok=True)
                target.write_bytes(content)
        link = self.prefix / "dosdevices" / "d:"
        if link.is_symlink() or link.exists():
            link.unlink()
        link.symlink_to(self.machine_dir)
        self.import_registry(registry)

    def load_machine_folder(self, folder):
        """Loads a machine kept as a folder: `registry.reg` (UTF-8 .reg lines without the header) and `files/`."""
        folder = Path(folder)
        files = {}
        root = folder / "files"
        for path in sorted(root.rglob("*")):
            relative = str(path.relative_to(root))
            files[relative] = None if path.is_dir() else path.read_bytes()
        registry = (folder / "registry.reg").read_text(encoding="utf-8") if (folder / "registry.reg").exists() else ""
        self.load_machine(registry, files)

    # Runs through the launcher, which tells whether it started the program.

    def start_report(self):
        """A new place for the launcher's start report: (Linux path, Windows path)."""
        folder = self.drive_c / "launcher-reports"
        folder.mkdir(parents=True, exist_ok=True)
        name = uuid.uuid4().hex + ".txt"
        return folder / name, "C:\\launcher-reports\\" + name

    def launcher_command(self, program, args=(), env=None, unset=(), report=None):
        """The command that starts Windows `program` with `args` through the launcher, with `env`
        set and `unset` removed; with `report` (a Windows path) the launcher says there whether
        it started the program."""
        settings = [f"{name}={value}" for name, value in (env or {}).items()] + [f"-{name}" for name in unset]
        options = ["--report", report] if report else []
        return wine_command("wine", self.launcher, *options, *settings, "--", program, *args)

    def check_started(self, report, status, errors, program=CHECKER_WINDOWS_PATH):
        """Raises StartFailure when the launcher's report at `report` (a Linux path) says that
        `program` was not started, or is missing: then Wine ended (with `status`) before the
        launcher ran (`status` None: it is still starting). `errors` is Wine's error output for
        the message."""
        try:
            said = report.read_text(encoding="utf-8", errors="replace").strip()
        except FileNotFoundError:
            said = None
        finally:
            report.unlink(missing_ok=True)
        if said == "started":
            return
        if said == "":
            raise StartFailure(f"the launcher left its start report empty (status {status}). "
                               + wine_errors_text(errors))
        if said is not None:
            raise StartFailure(f"the launcher could not start {program} ({said}), so it never ran. "
                               + wine_errors_text(errors))
        if status is None:
            raise StartFailure(f"Wine had not run the launcher by then, so {program} was never started. "
                               + wine_errors_text(errors))
        if status == LAUNCHER_NO_REPORT:
            raise StartFailure(f"the launcher could not write its start report (status {status}). "
                               + wine_errors_text(errors))
        raise StartFailure(f"Wine ended with status {status} before the launcher ran, so {program} was never "
                           "started. " + wine_errors_text(errors))

    def run_launched(self, program, args=(), stdin=b"", env=None, unset=(), timeout=120):
        """Runs Windows `program` through the launcher with `env` set and `unset` removed.
        `stdin` is the bytes to pipe in, or a file object or subprocess constant to hand over
        as it is.

        Returns (exit status, standard output bytes, standard error bytes) of a program that
        ran, whatever its status; raises StartFailure when Wine could not start it."""
        report, windows_report = self.start_report()
        command = self.launcher_command(program, args, env=env, unset=unset, report=windows_report)
        piped = isinstance(stdin, bytes)
        result = subprocess.run(command, env=self.env, input=stdin if piped else None,
                                stdin=None if piped else stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=timeout)
        # When the launcher never ran, what came out is Wine's alone (some of it on standard output).
        self.check_started(report, result.returncode, result.stderr + result.stdout, program)
        return result.returncode, result.stdout, result.stderr

    def run_checker(self, args=(), stdin=b"", env=None, unset=(), timeout=120):
        """`run_launched` for the checker."""
        return self.run_launched(CHECKER_WINDOWS_PATH, args, stdin=stdin, env=env, unset=unset, timeout=timeout)

    def run_program(self, path, *args, timeout=900, started_marker=None):
        """Runs the Windows program at Linux `path` straight under Wine, with no Windows parent
        (so that a crash shows in the status), output captured. When the run fails and its
        standard output lacks `started_marker` (bytes the program prints first), the program
        never ran: StartFailure."""
        result = self.wine(path, *args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=timeout)
        if result.returncode != 0 and started_marker is not None and started_marker not in result.stdout:
            raise StartFailure(f"Wine ended with status {result.returncode} before {Path(path).name} printed "
                               f"anything, so it never ran. " + wine_errors_text(result.stderr))
        return result
