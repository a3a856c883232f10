"""A throw-away Wine prefix for running the Windows build: boot, fixture machines, runs.

The one place that knows how to make a prefix. A machine is a registry text (written as a
.reg file, UTF-16LE with a byte-order mark, as Wine needs) and a tree of files that becomes
drive D:. Before each machine the registry keys that any source reads are deleted, so the
machines of one run do not see each other.
"""

import os
import shutil
import subprocess
import tempfile
import time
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


def wine_environment(prefix):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.update(
        LANG="C.UTF-8",
        LC_ALL="C.UTF-8",
        WINEARCH="win64",
        WINEDEBUG="-all",
        WINEDLLOVERRIDES="mscoree,mshtml=",
        WINEPREFIX=str(prefix),
    )
    return env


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
    an earlier process booted there (its server keeps running between processes)."""

    def __init__(self, checker=None, launcher=None, root=None):
        if root is None:
            self.root = Path(tempfile.mkdtemp(prefix="duskmere-wine-"))
        else:
            self.root = Path(root).resolve()
            self.root.mkdir(parents=True, exist_ok=True)
        self.prefix = self.root / "prefix"
        self.env = wine_environment(self.prefix)
        self.machine_dir = None
        self.booted = False
        self.checker = checker
        self.launcher = launcher

    def attach(self):
        """Uses the prefix booted in `root` by another process, leaving it running."""
        if not (self.prefix / "system.reg").exists():
            raise RuntimeError(f"no booted Wine prefix in {self.root}")
        # Keeps the server up between the processes (it may be up already).
        subprocess.run(["wineserver", "-p"], env=self.env, timeout=60, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.booted = True
        self.machine_dir = self.root / "machine"

    def __enter__(self):
        self.boot()
        return self

    def __exit__(self, *exc):
        self.close()

    def boot(self):
        shutil.rmtree(self.prefix, ignore_errors=True)
        # wineboot before the persistent server: the other order leaves console programs
        # blind to typed keys.
        subprocess.run(["wineboot", "-i"], env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=300)
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL, timeout=60)
        # Drive D: is there before the system's services start, which list the drives
        # (GetLogicalDrives) once; each machine loaded later only fills its folder.
        self.machine_dir = self.root / "machine"
        self.machine_dir.mkdir(exist_ok=True)
        link = self.prefix / "dosdevices" / "d:"
        if link.is_symlink() or link.exists():
            link.unlink()
        link.symlink_to(self.machine_dir)
        # The server outlives this process: it must not hold a caller's output pipe open.
        subprocess.run(["wineserver", "-p"], env=self.env, check=True, timeout=60, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.booted = True
        # Windows 10, as the players run.
        self.import_registry('[HKEY_CURRENT_USER\\Software\\Wine]\n"Version"="win10"\n', reset=False)
        if self.checker:
            target = self.drive_c / "checker"
            target.mkdir(parents=True, exist_ok=True)
            shutil.copy2(self.checker, target / "duskmere-game-checker.exe")

    def close(self):
        if self.booted:
            subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL, timeout=60)
            # The server may take a moment to let go of the prefix.
            for _ in range(50):
                if subprocess.run(["wineserver", "-k0"], env=self.env, stderr=subprocess.DEVNULL).returncode != 0:
                    break
                time.sleep(0.1)
        shutil.rmtree(self.root, ignore_errors=True)

    @property
    def drive_c(self):
        return self.prefix / "drive_c"

    def wine(self, *args, **kwargs):
        return subprocess.run(["wine", *map(str, args)], env=self.env, **kwargs)

    def import_registry(self, text, reset=True):
        prelude = "".join(f"[-{key}]\n\n" for key in READ_KEYS) if reset else ""
        path = self.root / "machine.reg"
        path.write_bytes(reg_file_bytes(prelude + text))
        self.wine("regedit", "/S", path, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                  stderr=subprocess.DEVNULL, timeout=120)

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

    def run_checker(self, args=(), stdin=b"", env=None, unset=(), timeout=120):
        """Runs the checker through the launcher with `env` set and `unset` removed. `stdin` is
        the bytes to pipe in, or a file object or subprocess constant to hand over as it is.

        Returns (exit status, standard output bytes, standard error bytes)."""
        settings = [f"{name}={value}" for name, value in (env or {}).items()] + [f"-{name}" for name in unset]
        command = ["wine", str(self.launcher), *settings, "--", CHECKER_WINDOWS_PATH, *args]
        piped = isinstance(stdin, bytes)
        result = subprocess.run(command, env=self.env, input=stdin if piped else None,
                                stdin=None if piped else stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=timeout)
        return result.returncode, result.stdout, result.stderr
