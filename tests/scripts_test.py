"""The scripts themselves, cheaply: scripts/test's verdict from its stages, with the tools it
calls replaced by stubs that pass or fail as a case says; every script's --help, which must
print its own usage and start nothing.

    scripts_test.py --source DIR
"""

import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ARGS = None
SCRIPTS = ["demo", "format", "fuzz", "hostile", "release", "screens", "test"]

# A stand-in for a tool or a script: logs how it was called, and fails when the call matches
# the shell pattern in STUB_FAIL.
STUB = """#!/bin/sh
call="$(basename "$0") $*"
echo "$call" >> "$STUB_LOG"
case "$call" in
    $STUB_FAIL) echo "stub: $call fails"; exit 1 ;;
esac
exit 0
"""
# need_packages asks dpkg-query whether each package is installed: every one is but those named
# in STUB_MISSING.
DPKG_QUERY = """#!/bin/sh
echo "dpkg-query $*" >> "$STUB_LOG"
for name in $STUB_MISSING; do
    [ "$name" = "$3" ] && exit 1
done
printf 'install ok installed'
"""

# The calls of a run where every stage runs, in order.
ALL_CALLS = [
    "format --check",
    "cmake --preset host-tests", "cmake --build --preset host-tests", "ctest --preset host-tests",
    "cmake --preset windows-tests", "cmake --build --preset windows-tests", "ctest --preset windows-tests",
    "fuzz 5",
]


def executable(path, text):
    path.write_text(text)
    path.chmod(path.stat().st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


class Sandbox:
    """A copy of scripts/ in a folder of its own, with stubs for the tools and the inner scripts."""

    def __init__(self, temp):
        self.root = Path(tempfile.mkdtemp(dir=temp))
        shutil.copytree(ARGS.source / "scripts", self.root / "scripts")
        self.bin = self.root / "stub-bin"
        self.bin.mkdir()
        for tool in ("cmake", "ctest", "apt-get", "sudo"):
            executable(self.bin / tool, STUB)
        executable(self.bin / "dpkg-query", DPKG_QUERY)
        self.log = self.root / "calls.log"
        self.log.write_text("")

    def stub_scripts(self, *names):
        for name in names:
            executable(self.root / "scripts" / name, STUB)

    def run(self, script, *args, fail="no call fails", missing=""):
        self.log.write_text("")
        env = dict(os.environ, PATH=f"{self.bin}:{os.environ['PATH']}", STUB_LOG=str(self.log), STUB_FAIL=fail,
                   STUB_MISSING=missing)
        path = self.root / script if "/" in script else self.root / "scripts" / script
        result = subprocess.run([str(path), *args], env=env, capture_output=True, text=True,
                                stdin=subprocess.DEVNULL, timeout=120)
        return result, self.log.read_text().splitlines()


class SandboxCase(unittest.TestCase):
    """Cases whose sandboxes live in one temporary folder of the class, removed after them."""

    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.mkdtemp(prefix="duskmere-scripts-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.temp, ignore_errors=True)


class TestCommandVerdict(SandboxCase):
    def test_every_stage_runs_and_the_last_line_is_the_verdict(self):
        for failing, verdict, calls in [
            ("no call fails", "6 passed, 0 failed", ALL_CALLS),
            ("format --check", "5 passed, 1 failed: format", ALL_CALLS),
            ("ctest --preset windows-tests", "5 passed, 1 failed: windows tests", ALL_CALLS),
            ("fuzz 5", "5 passed, 1 failed: fuzz", ALL_CALLS),
            # A build that fails: its tests are not run, and count as failed.
            ("cmake --build --preset host-tests", "4 passed, 2 failed: host build, host tests (not run)",
             [call for call in ALL_CALLS if call != "ctest --preset host-tests"]),
            ("cmake --preset windows-tests", "4 passed, 2 failed: windows build, windows tests (not run)",
             [call for call in ALL_CALLS if "windows-tests" not in call or call == "cmake --preset windows-tests"]),
            ("ctest --preset *", "4 passed, 2 failed: host tests, windows tests", ALL_CALLS),
        ]:
            with self.subTest(failing=failing):
                sandbox = Sandbox(self.temp)
                sandbox.stub_scripts("format", "fuzz")
                result, logged = sandbox.run("test", fail=failing)
                self.assertEqual([call for call in logged if not call.startswith("dpkg-query")], calls)
                lines = result.stdout.splitlines()
                self.assertEqual(lines[-1], verdict, result.stdout)
                self.assertEqual(result.returncode, 0 if verdict.endswith(" 0 failed") else 1)
                # The table above the verdict names every stage with its result.
                table = lines[lines.index("==> summary") + 1:-1]
                self.assertEqual([line.split()[0] for line in table].count("passed"), int(verdict.split()[0]))
                self.assertEqual(len(table), 6)


# A fuzz target's stand-in: logs its arguments; with BREAK set, writes what a broken property
# writes, keeps its input as libFuzzer does and fails.
FUZZ_TARGET = """#!/bin/sh
echo "target $*" >> "$STUB_LOG"
if [ -n "$BREAK" ]; then
    for arg in "$@"; do
        case "$arg" in -artifact_prefix=*) prefix="${arg#-artifact_prefix=}" ;; esac
    done
    echo "*** property broken: a stand-in property"
    echo input > "${prefix}crash-0123"
    exit 1
fi
echo "stat::number_of_executed_units: 7"
"""


class FuzzSeed(SandboxCase):
    def sandbox_with_target(self):
        sandbox = Sandbox(self.temp)
        (sandbox.root / "tests/fuzz/corpus/one").mkdir(parents=True)
        (sandbox.root / "tests/fuzz/corpus/one/seed").write_text("x")
        (sandbox.root / "tests/fuzz/one_fuzz.cpp").write_text("")
        (sandbox.root / "build/fuzz/tests/fuzz").mkdir(parents=True)
        (sandbox.root / "build/fuzz/CMakeCache.txt").write_text("")
        executable(sandbox.root / "build/fuzz/tests/fuzz/one_fuzz", FUZZ_TARGET)
        return sandbox

    def test_every_run_prints_its_seed_and_a_broken_property_says_how_to_replay_it(self):
        for args, breaks in [(["--seed", "12345", "3"], False), (["3"], False), (["--seed", "777", "3"], True)]:
            with self.subTest(args=args, breaks=breaks):
                sandbox = self.sandbox_with_target()
                os.environ["BREAK"] = "1" if breaks else ""
                try:
                    result, logged = sandbox.run("fuzz", *args)
                finally:
                    del os.environ["BREAK"]
                self.assertEqual(result.returncode, 1 if breaks else 0, result.stdout + result.stderr)
                seeds = [line.split("-seed=")[1].split()[0] for line in logged if line.startswith("target -seed=")]
                self.assertEqual(len(seeds), 1, logged)
                seed = seeds[0]
                if args[0] == "--seed":
                    self.assertEqual(seed, args[1])
                self.assertTrue(1 <= int(seed) <= 2147483647)
                first = result.stdout.splitlines()[0]
                self.assertEqual(first, f"fuzz seed: {seed} (the same run again: scripts/fuzz --seed {seed} 3)")
                if breaks:
                    self.assertIn("*** property broken: a stand-in property", result.stdout)
                    self.assertIn(f"   seed: {seed} (the same run again: scripts/fuzz --seed {seed} 3)", result.stdout)
                    self.assertIn("(replay an input: build/fuzz/tests/fuzz/one_fuzz build/fuzz/crashes/one/<input>)",
                                  result.stdout)
                    self.assertTrue((sandbox.root / "build/fuzz/crashes/one/crash-0123").exists())

    def test_a_seed_or_a_time_that_is_no_whole_number_in_range_is_refused(self):
        for args in (["--seed"], ["--seed", "0"], ["--seed", "2147483648"], ["--seed", "x", "3"], ["0"], ["3", "4"]):
            with self.subTest(args=args):
                result, logged = self.sandbox_with_target().run("fuzz", *args, fail="*")
                self.assertEqual(result.returncode, 2)
                self.assertTrue(result.stderr.startswith("usage: scripts/fuzz [--seed N]"), result.stderr)
                self.assertEqual([call for call in logged if not call.startswith("dpkg-query")], [])


class HelpOfEveryScript(SandboxCase):
    def test_help_prints_the_scripts_own_usage_and_does_nothing_else(self):
        self.assertEqual(sorted(path.name for path in (ARGS.source / "scripts").iterdir()
                                if os.access(path, os.X_OK)), SCRIPTS)
        for script in SCRIPTS:
            for spelling in ("--help", "-h"):
                with self.subTest(script=script, spelling=spelling):
                    sandbox = Sandbox(self.temp)
                    before = sorted(path.name for path in sandbox.root.iterdir())
                    # Any tool the script called would fail, and be logged.
                    result, logged = sandbox.run(script, spelling, fail="*")
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertTrue(result.stdout.startswith(f"usage: scripts/{script}"), result.stdout)
                    self.assertEqual(result.stderr, "")
                    self.assertEqual(logged, [])
                    self.assertEqual(sorted(path.name for path in sandbox.root.iterdir()), before)


class BenchPackages(SandboxCase):
    """bench/run installs what it takes as the scripts do, before it builds anything."""

    def test_missing_bench_packages_are_installed_before_the_build(self):
        for missing, count_calls, installed in [
            ("hyperfine libbenchmark-dev", False, "hyperfine libbenchmark-dev"),
            ("libbenchmark-dev wine", False, "wine libbenchmark-dev"),
            ("strace", True, "strace"),
            ("strace", False, None),
            ("", False, None),
        ]:
            with self.subTest(missing=missing, count_calls=count_calls):
                sandbox = Sandbox(self.temp)
                for folder in ("bench", "demo"):
                    shutil.copytree(ARGS.source / folder, sandbox.root / folder)
                # The build fails at once, so that nothing runs after it.
                args = ["--no-micro", "--scales", ""] + (["--count-calls"] if count_calls else [])
                result, logged = sandbox.run("bench/run", *args, fail="cmake *", missing=missing)
                self.assertNotEqual(result.returncode, 0)
                # As root apt-get is called itself, otherwise through sudo.
                installs = [call[call.index("apt-get install"):] for call in logged if "apt-get install" in call]
                if installed is None:
                    self.assertEqual(installs, [], logged)
                else:
                    self.assertEqual(installs, [f"apt-get install -y -qq --no-install-recommends {installed}"], logged)
                # The check and any install come before the first build step.
                builds = [i for i, call in enumerate(logged) if call.startswith("cmake ")]
                self.assertTrue(builds, logged)
                self.assertTrue(all(i < builds[0] for i, call in enumerate(logged)
                                    if call.startswith(("dpkg", "apt", "sudo"))))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=Path)
    ARGS, rest = parser.parse_known_args()
    ARGS.source = ARGS.source.resolve()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
