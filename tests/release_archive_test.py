"""The release: the archive's layout and documents, its checksum file, the same bytes across two
runs in other folders, time zones and umasks and, when run as root, by another user; versions
that only a dated CHANGELOG section makes a release; and scripts/release refusing what is not
a release.

    release_archive_test.py --source DIR --exe EXE --version V
"""

import argparse
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import unicodedata
import unittest
import zipfile
from pathlib import Path

OTHER_USER = 65534  # nobody
ARGS = None
# The packer's inputs in the source tree, and what each is called in the archive.
DOCUMENTS = {"README.txt": "packaging/README.txt", "RULES.txt": "packaging/RULES.txt",
             "CHANGELOG.txt": "CHANGELOG.md",
             "THIRD-PARTY-NOTICES.txt": "THIRD-PARTY-NOTICES.txt"}
EXE = "duskmere-game-checker.exe"


def run_packer(folder, tz="UTC", umask=0o022, user=None, version=None, test_archive=True, changelog=None,
               check=True):
    """Runs the packer on its own copy of the inputs in `folder` (readable by `user`, who may
    not see the checkout), with `changelog` as CHANGELOG.md when given; returns the folder it
    wrote into, or the finished process when not `check`."""
    inputs = folder / "source"
    (inputs / "tools").mkdir(parents=True)
    shutil.copy(ARGS.source / "tools" / "make_release.py", inputs / "tools")
    for origin in DOCUMENTS.values():
        (inputs / origin).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(ARGS.source / origin, inputs / origin)
    if changelog is not None:
        (inputs / "CHANGELOG.md").write_text(changelog, encoding="utf-8")
    shutil.copy(ARGS.exe, inputs / EXE)
    if user is not None:
        for path in [folder, *folder.rglob("*")]:
            os.chown(path, user, user)
    out = folder / "dist"
    command = ["/usr/bin/python3", str(inputs / "tools" / "make_release.py"), "--exe", str(inputs / EXE),
               "--version", version or ARGS.version, "--source", str(inputs), "--out", str(out)]
    if test_archive:
        command.append("--test-archive")
    if user is not None:
        command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", *command]
    result = subprocess.run(command, cwd=folder, env=dict(os.environ, TZ=tz), capture_output=True, text=True,
                            preexec_fn=lambda: os.umask(umask))
    if not check:
        return result
    if result.returncode != 0:
        raise AssertionError(f"the packer failed: {result.stderr}")
    return out


def windows_text(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


class ReleaseArchive(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = Path(tempfile.mkdtemp(prefix="duskmere-release-"))
        os.chmod(cls.temp, 0o755)
        # The version under test is not a release between releases: its archive is a test archive.
        cls.top = f"duskmere-game-checker-{ARGS.version}-test-windows-x64"
        (cls.temp / "first").mkdir()
        cls.first = run_packer(cls.temp / "first")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.temp, ignore_errors=True)

    def archive(self):
        return self.first / f"{self.top}.zip"

    def test_holds_one_top_folder_with_the_program_and_its_documents(self):
        with zipfile.ZipFile(self.archive()) as archive:
            self.assertIsNone(archive.testzip())
            names = archive.namelist()
            self.assertEqual(names, [f"{self.top}/", f"{self.top}/{EXE}", f"{self.top}/README.txt",
                                     f"{self.top}/RULES.txt", f"{self.top}/CHANGELOG.txt",
                                     f"{self.top}/THIRD-PARTY-NOTICES.txt"])
            self.assertEqual(archive.read(f"{self.top}/{EXE}"), ARGS.exe.read_bytes())
            for name, origin in DOCUMENTS.items():
                data = archive.read(f"{self.top}/{name}")
                # The text of the source, every line ended by CRLF, as Notepad writes them.
                self.assertEqual(data, windows_text((ARGS.source / origin).read_bytes()), name)
                self.assertNotIn(b"\n", data.replace(b"\r\n", b""), name)
                self.assertTrue(data.endswith(b"\r\n"), name)
            for info in archive.infolist():
                self.assertEqual(info.extra, b"", info.filename)
            # A test archive carries no release date.
            self.assertEqual({info.date_time for info in archive.infolist()}, {(1980, 1, 1, 0, 0, 0)})

    def test_readme_for_players_is_plain_text_with_what_they_need(self):
        with zipfile.ZipFile(self.archive()) as archive:
            readme = archive.read(f"{self.top}/README.txt")
        text = readme.decode("ascii")  # plain ASCII: every Notepad opens it alike
        self.assertLessEqual(max(len(line) for line in text.split("\r\n")), 80)
        self.assertNotIn("](", text)  # no Markdown links to pictures that are not there
        # Every option of the developers' README, and the keys, the checksum and the notices.
        options = re.findall(r"^\| `(--[a-z]+)", (ARGS.source / "README.md").read_text(encoding="utf-8"),
                             re.MULTILINE)
        self.assertTrue(options)
        for needed in [*options, "q, then Enter", "SHA256SUMS", "Get-FileHash", "THIRD-PARTY-NOTICES.txt",
                       "It writes nothing"]:
            self.assertIn(needed, text)

    def test_rules_for_players_are_plain_text_of_80_columns_that_the_readme_names(self):
        with zipfile.ZipFile(self.archive()) as archive:
            rules = archive.read(f"{self.top}/RULES.txt").decode("utf-8")
            readme = archive.read(f"{self.top}/README.txt").decode("ascii")
        lines = rules.split("\r\n")
        self.assertEqual(lines[-1], "")
        # Columns as a console counts them: East Asian wide characters take two.
        widths = [sum(2 if unicodedata.east_asian_width(char) in "WF" else 1 for char in line) for line in lines]
        self.assertLessEqual(max(widths), 80)
        for needed in ("Escape from Tarkov", "Battlestate Games, 2023-02-14, reported by Insider Gaming",
                       "https://insider-gaming.com/tarkov-devs-block-filters/", "none found"):
            self.assertIn(needed, rules)
        self.assertIn("RULES.txt", readme)

    def test_notices_name_every_library_linked_into_the_program(self):
        notices = (ARGS.source / "THIRD-PARTY-NOTICES.txt").read_text(encoding="utf-8")
        for needed in ("nlohmann/json", "Niels Lohmann", "MIT License", "mingw-w64 runtime", "winpthreads",
                       "GCC Runtime Library Exception"):
            self.assertTrue(needed in notices, needed)

    def test_notices_carry_the_licences_of_the_data_the_program_is_made_from(self):
        notices = (ARGS.source / "THIRD-PARTY-NOTICES.txt").read_text(encoding="utf-8")
        for folder, name in (("anti-cheat-list", "AreWeAntiCheatYet"), ("unicode", "Unicode Character Database")):
            with self.subTest(folder=folder):
                licence = (ARGS.source / "data" / folder / "LICENSE").read_text(encoding="utf-8").rstrip("\n")
                self.assertIn(name, notices)
                self.assertIn(licence, notices)

    def test_checksum_file_checks(self):
        sums = (self.first / "SHA256SUMS").read_text(encoding="ascii")
        self.assertRegex(sums, rf"^[0-9a-f]{{64}}  {re.escape(self.top)}\.zip\n$")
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
        self.assertEqual(modes[EXE], stat.S_IFREG | 0o755)
        self.assertEqual(modes["README.txt"], stat.S_IFREG | 0o644)

    def test_only_a_plain_version_with_a_dated_section_is_released(self):
        changelog = ("# Changes\n\n## [9.9.0] - Unreleased\n\n- Next.\n\n## [9.8.7] - 2031-02-03\n\n- Then.\n\n"
                     "## [9.8.6] - 2030-01-02\n\n- First.\n")
        for version, test_archive, archive, date, refusal in [
            ("9.8.7", False, "duskmere-game-checker-9.8.7-windows-x64.zip", (2031, 2, 3), None),
            ("9.8.6", False, "duskmere-game-checker-9.8.6-windows-x64.zip", (2030, 1, 2), None),
            ("9.9.0", False, None, None, "no dated section for version 9.9.0"),
            ("9.9.0-dev", False, None, None, "not a release version: '9.9.0-dev'"),
            ("9.9.0-dev", True, "duskmere-game-checker-9.9.0-dev-test-windows-x64.zip", (1980, 1, 1), None),
            ("9.9", True, None, None, "not a version: '9.9'"),
        ]:
            with self.subTest(version=version, test_archive=test_archive):
                folder = Path(tempfile.mkdtemp(dir=self.temp))
                result = run_packer(folder, version=version, test_archive=test_archive, changelog=changelog,
                                    check=False)
                written = sorted(path.name for path in (folder / "dist").glob("*")) if (folder / "dist").exists() else []
                if refusal:
                    self.assertNotEqual(result.returncode, 0)
                    self.assertIn(refusal, result.stderr)
                    self.assertEqual(written, [])
                    continue
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(written, sorted(["SHA256SUMS", archive]))
                with zipfile.ZipFile(folder / "dist" / archive) as opened:
                    self.assertEqual({info.date_time for info in opened.infolist()}, {(*date, 0, 0, 0)})
                    self.assertEqual(opened.namelist()[0], archive[:-len(".zip")] + "/")

    def test_changelog_heads_with_the_version(self):
        """Between releases the version is "-dev" and CHANGELOG.md's newest section is that
        version, unreleased; in a release it is the plain version with its date."""
        number, _, suffix = ARGS.version.partition("-")
        headings = re.findall(r"^## (.*)$", (ARGS.source / "CHANGELOG.md").read_text(encoding="utf-8"), re.MULTILINE)
        if suffix:
            self.assertEqual(suffix, "dev")
            self.assertEqual(headings[0], f"[{number}] - Unreleased")
        else:
            self.assertRegex(headings[0], rf"^\[{re.escape(number)}\] - \d{{4}}-\d\d-\d\d$")
        self.assertEqual(sum("Unreleased" in heading for heading in headings), 1 if suffix else 0)
        self.assertEqual(len(set(headings)), len(headings))


def source_files(source):
    """The files of the checkout as they are now: tracked and new ones, never build output."""
    listed = subprocess.run(["git", "-C", str(source), "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, check=True).stdout
    return [name for name in listed.decode().split("\0") if name and (source / name).is_file()]


class ReleaseScript(unittest.TestCase):
    """scripts/release in a git copy of the source tree: one sentence and nothing built or
    written for a work tree with changes or a version that is not a release."""

    @classmethod
    def setUpClass(cls):
        if not (ARGS.source / ".git").exists():
            raise unittest.SkipTest("the source is not a git checkout")
        cls.temp = Path(tempfile.mkdtemp(prefix="duskmere-release-script-"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.temp, ignore_errors=True)

    def git(self, copy, *args):
        subprocess.run(["git", "-C", str(copy), "-c", "user.name=Release test", "-c", "user.email=release@test.invalid",
                        *args], check=True, capture_output=True)

    def copy_with_suffix(self, suffix):
        """A committed copy of the source whose version suffix is `suffix`."""
        copy = Path(tempfile.mkdtemp(dir=self.temp)) / "source"
        for name in source_files(ARGS.source):
            (copy / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(ARGS.source / name, copy / name)
        cmake = copy / "CMakeLists.txt"
        text, count = re.subn(r'^set\(DUSKMERE_VERSION_SUFFIX "[^"]*"\)$', f'set(DUSKMERE_VERSION_SUFFIX "{suffix}")',
                              cmake.read_text(encoding="utf-8"), flags=re.MULTILINE)
        self.assertEqual(count, 1, "CMakeLists.txt sets DUSKMERE_VERSION_SUFFIX once")
        cmake.write_text(text, encoding="utf-8")
        self.git(copy, "init", "-q")
        self.git(copy, "add", "-A")
        self.git(copy, "commit", "-q", "-m", "A copy")
        return copy

    def assert_refused(self, copy, *says):
        result = subprocess.run([str(copy / "scripts" / "release")], cwd=copy, capture_output=True, text=True,
                                stdin=subprocess.DEVNULL, timeout=600)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertEqual(lines[0].count(". "), 0, "one sentence")
        for text in ("--test-archive", *says):
            self.assertIn(text, lines[0])
        self.assertFalse((copy / "dist").exists())
        return copy

    def test_a_work_tree_with_changes(self):
        for change in ("an edited file", "a new file"):
            with self.subTest(change):
                copy = self.copy_with_suffix("")
                if change == "a new file":
                    (copy / "notes.txt").write_text("not committed\n")
                else:
                    with open(copy / "README.md", "a", encoding="utf-8") as readme:
                        readme.write("\nOne more line.\n")
                self.assert_refused(copy, "changes that are not committed")
                self.assertFalse((copy / "build").exists(), "refused before anything was built")

    def test_a_dev_version(self):
        self.assert_refused(self.copy_with_suffix("-dev"), "-dev, not a release", "DUSKMERE_VERSION_SUFFIX")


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
