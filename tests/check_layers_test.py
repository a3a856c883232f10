#!/usr/bin/env python3
"""check_layers.py on small source trees of its own: an include of a source's header from a file
that the sources include fails, the driver, the report's facts and a source's own header pass;
and the real tree's sources are all seen as sources."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import check_layers  # noqa: E402

ARCHITECTURE = "| rank | folder | what |\n|---|---|---|\n| 1 | `src/text` | text |\n| 4 | `src/scan` | scan |\n"
# The scan folder of a small tree: a source, the game's place that every source includes, the
# driver and the report's facts.
SCAN = {
    "steam.hpp": '#include "scan/game_place.hpp"\nvoid add_steam_games(const Platform& machine, int& found);\n',
    "steam.cpp": '#include "scan/steam.hpp"\n#include "text/utf.hpp"\n',
    "game_place.hpp": "struct GamePlace {};\n",
    "game_place.cpp": '#include "scan/game_place.hpp"\n',
    "discovery.hpp": "void find_installed_games();\n",
    "discovery.cpp": '#include "scan/discovery.hpp"\n#include "scan/steam.hpp"\n',
    "report_facts.hpp": '#include "scan/game_place.hpp"\n',
    "report_facts.cpp": '#include "scan/report_facts.hpp"\n#include "scan/steam.hpp"\n',
}


class SourceHeaders(unittest.TestCase):
    def check(self, changed):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "ARCHITECTURE.md").write_text(ARCHITECTURE)
            (root / "src" / "scan").mkdir(parents=True)
            (root / "src" / "text").mkdir()
            (root / "src" / "text" / "utf.hpp").write_text("")
            for name, text in {**SCAN, **changed}.items():
                (root / "src" / "scan" / name).write_text(text)
            result = subprocess.run([sys.executable, str(HERE / "check_layers.py"), str(root)], capture_output=True,
                                    text=True)
            return result.returncode, result.stdout

    def test_the_driver_the_report_facts_and_a_source_itself_may_include_a_source(self):
        code, output = self.check({})
        self.assertEqual(code, 0, output)

    def test_any_other_file_of_the_scan_layer_that_includes_a_source_fails(self):
        cases = [
            ("game_place.cpp", '#include "scan/game_place.hpp"\n#include "scan/steam.hpp"\n', "game_place.cpp:2"),
            ("game_place.hpp", '#include "scan/steam.hpp"\n', "game_place.hpp:1"),
            ("epic.cpp", '#include "scan/epic.hpp"\n#include "scan/steam.hpp"\n', "epic.cpp:2"),
            ("report_facts.hpp", '#include "scan/steam.hpp"\n', "report_facts.hpp:1"),
        ]
        for name, text, where in cases:
            with self.subTest(file=name):
                code, output = self.check({name: text, "epic.hpp": "void add_epic_games(int& found);\n"})
                self.assertEqual(code, 1, output)
                self.assertIn(f"src/scan/{where}: includes \"scan/steam.hpp\", a source's header", output)
                self.assertIn("1 include(s) against the layers", output)

    def test_every_source_of_the_real_tree_is_seen(self):
        headers = check_layers.source_headers(HERE.parent)
        for name in ("steam", "epic", "riot", "ubisoft_gog", "uninstall", "xbox"):
            self.assertIn(f"scan/{name}.hpp", headers)
        self.assertNotIn("scan/game_place.hpp", headers)
        self.assertNotIn("scan/installed_game.hpp", headers)


if __name__ == "__main__":
    unittest.main()
