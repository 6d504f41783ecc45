#!/usr/bin/env python3
"""The level check against a small tree with planted wrong includes."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import check_layers  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture")


class CheckLayers(unittest.TestCase):
    def test_planted_includes_are_reported_and_nothing_else(self):
        problems = check_layers.check(FIXTURE, os.path.join(FIXTURE, "levels.md"))
        # "where: what", shortened to where and the header it names
        found = sorted(re.sub(r': includes "([^"]+)".*', r" \1", p).split(": ")[0] for p in problems)
        self.assertEqual(found, sorted([
            "src/draw/Pen.cpp:2 paint/Brush.h",     # sideways: two modes on one level
            "src/draw/Pen.cpp:5 views/paint/BrushView.h",  # a peer's generated view is the peer's
            "src/engine/Node.h:3 paint/Brush.h",    # upwards
            "src/stray/Lost.cpp",                   # a folder the table does not list
        ]))
        self.assertTrue(any("upwards" in p for p in problems))
        self.assertTrue(any("sideways" in p for p in problems))

    def test_missing_table_is_an_error(self):
        problems = check_layers.check(FIXTURE, os.path.join(FIXTURE, "src", "base", "Value.h"))
        self.assertEqual(len(problems), 1)
        self.assertIn("no level table", problems[0])


if __name__ == "__main__":
    unittest.main()
