#!/usr/bin/env python3
"""reads_only.py, which the checks of the generated tables run their generators under, refuses a
file outside the folders it allows, whether or not that file exists, and lets the rest through."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
READS_ONLY = HERE / "reads_only.py"


class ReadsOnly(unittest.TestCase):
    def run_script(self, allowed, source, *arguments):
        with tempfile.TemporaryDirectory() as folder:
            script = pathlib.Path(folder) / "reader.py"
            script.write_text(source)
            allow = [folder if path is None else path for path in allowed]
            command = [sys.executable, str(READS_ONLY)] + [f"--allow={path}" for path in allow]
            return subprocess.run(command + [str(script), *arguments], capture_output=True, text=True)

    def test_a_file_outside_the_allowed_folders_fails_the_script(self):
        reader = "import sys\nopen(sys.argv[1]).read()\n"
        for path in ("/usr/share/unicode/ReadMe.txt", "/etc/os-release", "/nonexistent/UnicodeData.txt"):
            with self.subTest(path=path):
                result = self.run_script([None], reader, path)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(f"reader.py opened {path}, outside", result.stderr)

    def test_files_inside_the_allowed_folders_and_the_arguments_pass(self):
        with tempfile.TemporaryDirectory() as data:
            (pathlib.Path(data) / "input.txt").write_text("42\n")
            reader = ("import pathlib, sys\n"
                      "text = (pathlib.Path(sys.argv[1]) / 'input.txt').read_text()\n"
                      "(pathlib.Path(sys.argv[1]) / 'output.txt').write_text(text * 2)\n"
                      "print(sys.argv[1:])\n")
            result = self.run_script([data], reader, data)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual((pathlib.Path(data) / "output.txt").read_text(), "42\n42\n")
            self.assertEqual(result.stdout.strip(), repr([data]))


if __name__ == "__main__":
    unittest.main()
