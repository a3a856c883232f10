"""The README's pictures show what the program prints on the demo machine today."""

import unittest
from pathlib import Path

import draw_screens

from harness import Run

SCREENS = Path(__file__).resolve().parents[2] / "docs" / "screens"


class ReadmePictures(unittest.TestCase):
    def test_committed_pictures_match_the_current_program(self):
        drawn = draw_screens.draw(Run.prefix)
        self.assertEqual(sorted(drawn), ["game-list.svg", "report-own-folder.svg", "report.svg"])
        for name, svg in drawn.items():
            committed = SCREENS / name
            self.assertTrue(committed.exists(), f"{committed} is missing: run scripts/screens")
            self.assertTrue(committed.read_text(encoding="utf-8") == svg,
                            f"{committed} no longer shows what the program prints: run scripts/screens")

    def test_report_picture_holds_each_verdict_and_the_summary(self):
        report = (SCREENS / "report.svg").read_text(encoding="utf-8")
        for shown in ("\u2705", "\u26a0", "\u274c", "Turn&#160;off&#160;before&#160;playing:&#160;Zoom"):
            self.assertIn(shown, report)

    def test_folder_picture_holds_what_the_folder_shows_and_the_own_look(self):
        report = (SCREENS / "report-own-folder.svg").read_text(encoding="utf-8").replace("&#160;", " ")
        for shown in ("ELDEN RING", "Easy Anti-Cheat found in its folder", "uses its own look &quot;Lands Between&quot;"):
            self.assertIn(shown, report)
