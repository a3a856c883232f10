"""The release archive: its layout, its checksum file, and the same bytes across two runs in
other folders, time zones and umasks and, when run as root, by another user.

    release_archive_test.py --source DIR --exe EXE --version V
"""

import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

OTHER_USER = 65534  # nobody
ARGS = None


def run_packer(folder, tz, umask, user=None):
    """Runs the packer on its own copy of the inputs in `folder` (readable by `user`, who may
    not see the checkout); returns the folder it wrote."""
    inputs = folder / "source"
    (inputs / "tools").mkdir(parents=True)
    shutil.copy(ARGS.source / "tools" / "make_release.py", inputs / "tools")
    for name in ("README.md", "CHANGELOG.md", "THIRD-PARTY-NOTICES.txt"):
        shutil.copy(ARGS.source / name, inputs)
    shutil.copy(ARGS.exe, inputs / "duskmere-game-checker.exe")
    if user is not None:
        for path in [folder, *folder.rglob("*")]:
            os.chown(path, user, user)
    out = folder / "dist"
    command = ["/usr/bin/python3", str(inputs / "tools" / "make_release.py"), "--exe",
               str(inputs / "duskmere-game-checker.exe"), "--version", ARGS.version, "--source", str(inputs),
               "--out", str(out)]
    if user is not None:
        command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", *command]
    subprocess.run(command, cwd=folder, env=dict(os.environ, TZ=tz), check=True, stdout=subprocess.DEVNULL,
                   preexec_fn=lambda: os.umask(umask))
    return out


class ReleaseArchive(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = Path(tempfile.mkdtemp(prefix="duskmere-release-"))
        os.chmod(cls.temp, 0o755)
        cls.top = f"duskmere-game-checker-{ARGS.version}-windows-x64"
        (cls.temp / "first").mkdir()
        cls.first = run_packer(cls.temp / "first", "UTC", 0o022)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.temp, ignore_errors=True)

    def archive(self):
        return self.first / f"{self.top}.zip"

    def test_holds_one_top_folder_with_the_program_and_its_documents(self):
        with zipfile.ZipFile(self.archive()) as archive:
            self.assertIsNone(archive.testzip())
            names = archive.namelist()
            self.assertEqual(names, [f"{self.top}/", f"{self.top}/duskmere-game-checker.exe", f"{self.top}/README.md",
                                     f"{self.top}/CHANGELOG.md", f"{self.top}/THIRD-PARTY-NOTICES.txt"])
            self.assertEqual(archive.read(f"{self.top}/duskmere-game-checker.exe"), ARGS.exe.read_bytes())
            for name in ("README.md", "CHANGELOG.md", "THIRD-PARTY-NOTICES.txt"):
                self.assertEqual(archive.read(f"{self.top}/{name}"), (ARGS.source / name).read_bytes(), name)
            for info in archive.infolist():
                self.assertEqual(info.extra, b"", info.filename)
            self.assertEqual({info.date_time for info in archive.infolist()}, {(2026, 12, 30, 0, 0, 0)})

    def test_notices_name_every_library_linked_into_the_program(self):
        notices = (ARGS.source / "THIRD-PARTY-NOTICES.txt").read_text(encoding="utf-8")
        for needed in ("nlohmann/json", "Niels Lohmann", "MIT License", "mingw-w64 runtime", "winpthreads",
                       "GCC Runtime Library Exception"):
            self.assertTrue(needed in notices, needed)

    def test_notices_carry_the_licence_of_the_anti_cheat_list(self):
        notices = (ARGS.source / "THIRD-PARTY-NOTICES.txt").read_text(encoding="utf-8")
        licence = (ARGS.source / "data" / "anti-cheat-list" / "LICENSE").read_text(encoding="utf-8").rstrip("\n")
        self.assertIn("AreWeAntiCheatYet", notices)
        self.assertIn(licence, notices)

    def test_checksum_file_checks(self):
        sums = (self.first / "SHA256SUMS").read_text(encoding="ascii")
        self.assertRegex(sums, rf"^[0-9a-f]{{64}}  {self.top}\.zip\n$")
        result = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=self.first, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        # And it fails on a changed archive, so the check above means something.
        changed = self.temp / "changed"
        shutil.copytree(self.first, changed)
        data = bytearray((changed / f"{self.top}.zip").read_bytes())
        data[len(data) // 2] ^= 1
        (changed / f"{self.top}.zip").write_bytes(bytes(data))
        self.assertNotEqual(subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=changed,
                                           capture_output=True).returncode, 0)

    def test_same_bytes_in_another_folder_zone_umask_and_user(self):
        user = OTHER_USER if os.geteuid() == 0 else None
        second_parent = self.temp / "an other" / "deeper"
        second_parent.mkdir(parents=True)
        os.chmod(self.temp / "an other", 0o755)
        second = run_packer(second_parent, "Asia/Kathmandu", 0o077, user)
        for name in (f"{self.top}.zip", "SHA256SUMS"):
            self.assertEqual((second / name).read_bytes(), (self.first / name).read_bytes(), name)
        # The umask of the run must not reach the archive's permission bits.
        with zipfile.ZipFile(second / f"{self.top}.zip") as archive:
            modes = {info.filename.rsplit("/", 1)[-1]: info.external_attr >> 16 for info in archive.infolist()}
        self.assertEqual(modes[""], stat.S_IFDIR | 0o755)
        self.assertEqual(modes["duskmere-game-checker.exe"], stat.S_IFREG | 0o755)
        self.assertEqual(modes["README.md"], stat.S_IFREG | 0o644)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=Path)
    parser.add_argument("--exe", required=True, type=Path)
    parser.add_argument("--version", required=True)
    ARGS, rest = parser.parse_known_args()
    ARGS.source = ARGS.source.resolve()
    ARGS.exe = ARGS.exe.resolve()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
