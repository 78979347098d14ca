"""A paste of 100,000 keys reaches the painter whole, in order, without the
painter's memory growing with it.

A first paste of 1,000 keys warms every path a typed key takes; the peak
resident size after it is the baseline. The big paste must end with the
screen the keys spell out, and the peak after it must stay within a small
allowance of that baseline: a queue or buffer that held the flood would grow
by at least a few bytes per key, hundreds of KiB for this one.
"""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

import floods  # noqa: E402
import harness  # noqa: E402

BIG = 100_000
SMALL = 1_000
# Page-granular noise of the allocator and ncurses; far below what keeping
# 100,000 keys around in any form would cost.
NOISE_KIB = 64
# Each line of the flood is one step of the undo history, which keeps the
# newest steps within 8 MiB (UNDO_MEMORY_LIMIT in editor/undo.h): the flood's
# 1,300 lines take about 600 KiB of it.
UNDO_HISTORY_KIB = 8192
GROWTH_ALLOWANCE_KIB = NOISE_KIB + UNDO_HISTORY_KIB
# Only a guard against a hung run; nothing here is timed.
FLOOD_TIMEOUT = 300.0
# In a sanitizer build, freed blocks wait in AddressSanitizer's quarantine,
# which grows with every key that allocates; without it the peak measures
# what the program keeps, as in a normal build.
ASAN_OPTIONS = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "quarantine_size_mb=0",
                                      "thread_local_quarantine_size_kb=0"]))
ENV = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "ASAN_OPTIONS": ASAN_OPTIONS}


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise AssertionError("no VmHWM for process %d" % pid)


def paste(session, text, workdir):
    """Hands `text` to the pane in one paste, as a terminal's paste would."""
    path = os.path.join(workdir, "paste.txt")
    with open(path, "w") as f:
        f.write(text)
    tmux = ["tmux", "-S", session.socket]
    subprocess.run(tmux + ["load-buffer", "-b", "flood", path], check=True)
    # -r: keep the line ends as the carriage returns they already are.
    subprocess.run(tmux + ["paste-buffer", "-r", "-d", "-b", "flood", "-t", "e2e"], check=True)


def status_shows(session, row, col, char):
    return ("ROW: %2d   COL: %2d   CHAR: %s" % (row, col, char)) in session.row(24)


class PasteFlood(unittest.TestCase):
    def test_every_key_lands_in_order_and_memory_stays_flat(self):
        with harness.Session(harness.painter(), env=ENV) as s:
            s.wait_started()
            pid = s.pid

            small, row0 = floods.one_row(SMALL)
            paste(s, small, s.dir)
            s.wait_until(lambda: status_shows(s, 0, 78, small[-1]), "the small paste to end",
                         FLOOD_TIMEOUT)
            self.assertEqual(s.row(0)[:79], row0)
            baseline = peak_rss_kib(pid)

            big, rows, col, last = floods.text_lines(BIG, first_row=1)
            paste(s, big, s.dir)
            s.wait_until(lambda: status_shows(s, 22, col, last), "the big paste to end",
                         FLOOD_TIMEOUT)
            screen = s.screen()
            peak = peak_rss_kib(pid)

            self.assertEqual(screen[0][:79], row0, "row 0 was typed before the big paste")
            for r, expected in enumerate(rows, start=1):
                self.assertEqual(screen[r][:79], expected, "row %d\n%s" % (r, s.dump()))
            self.assertEqual(s.cursor()[:2], (22, col))
            self.assertLessEqual(peak - baseline, GROWTH_ALLOWANCE_KIB,
                                 "peak RSS %d KiB after %d keys, %d KiB after %d"
                                 % (peak, BIG, baseline, SMALL))

            s.leave()
            self.assertEqual(s.wait_exit(), 0)
            s.assert_restored()


if __name__ == "__main__":
    unittest.main()
