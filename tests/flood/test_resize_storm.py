"""A burst of terminal resizes leaves the painter's screen as it was.

Each burst is sent without waiting between sizes, so the painter sees the
changes pile up while it redraws. The first ends on a size too small for the
painter, and the test waits for its notice there: from then on the pane
holds the notice, not the painting, so only a full redraw at the end brings
the painting back. The second burst ends on 80 x 25.
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

import harness  # noqa: E402

ENV = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
SIZES = [(100, 30), (60, 20), (132, 43), (80, 24), (79, 25), (10, 3), (81, 26), (20, 5),
         (200, 60), (80, 25), (30, 30), (120, 25)]
SMALL = (40, 10)


class ResizeStorm(unittest.TestCase):
    def paint(self, s):
        s.type("Resize storm")
        s.keys("Enter")
        s.type("second row with more text")
        # A box from (3, 5) to (8, 40): its corners, edges and colours must survive.
        s.keys("Down", "Down", "Home")
        s.keys(*["Right"] * 5, "F5", "F5", *["Down"] * 5, *["Right"] * 35, "F5")
        s.wait_row(8, "\u255d")
        s.keys("F2")
        s.wait_row(24, "F2 MARK UL")
        s.keys("Escape")                      # no field marked; status line shows DATA
        s.wait_until(lambda: "DATA" in s.row(24) and "F1 FOR HELP" in s.row(24), "the DATA mode text")

    def test_screen_is_whole_after_a_burst_of_resizes(self):
        with harness.Session(harness.painter(), env=ENV) as s:
            s.wait_started()
            self.paint(s)
            before = s.screen()
            before_styles = [s.styled_row(r) for r in range(25)]
            before_cursor = s.cursor()

            for cols, rows in SIZES * 3 + [SMALL]:
                s.resize(cols, rows)
            s.wait_for("80 x 24")
            for cols, rows in SIZES * 3 + [(80, 25)]:
                s.resize(cols, rows)

            s.wait_until(lambda: s.screen() == before, "the screen to come back")
            for r in range(25):
                self.assertEqual(s.styled_row(r), before_styles[r], "row %d" % r)
            self.assertEqual(s.cursor(), before_cursor)

            # Still reading keys, and in the same state: typing goes on at the cursor.
            s.type("Z")
            row, col, _ = before_cursor
            s.wait_until(lambda: s.row(row)[col] == "Z", "the typed key")
            s.leave()
            self.assertEqual(s.wait_exit(), 0)
            s.assert_restored()


if __name__ == "__main__":
    unittest.main()
