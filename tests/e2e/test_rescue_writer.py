#!/usr/bin/env python3
"""The terminal front-end runs the writer the program registered to keep its
work, once and after giving the terminal back, whenever the program ends
abruptly: the window layer's fatal error, an exit with another status than
0, a termination signal; never on a normal exit."""

import os
import signal
import sys
import tempfile

from harness import Session

PROBE = os.environ["SCREENWRIGHT_RESCUE_PROBE"]

# ending, what ends the probe (a key or a signal), exit status, kept
ENDINGS = [
    ("window_fatal", "f", 1, True),
    ("exit status 3", "x", 3, True),
    ("SIGTERM", signal.SIGTERM, 128 + signal.SIGTERM, True),
    ("SIGHUP", signal.SIGHUP, 128 + signal.SIGHUP, True),
    ("F10, status 0", "F10", 0, False),
]


def main() -> int:
    for name, end, status, kept in ENDINGS:
        with tempfile.TemporaryDirectory(prefix="sw-rescue-writer-") as work:
            marker = os.path.join(work, "kept")
            with Session([PROBE], env={"LANG": "C.UTF-8", "RESCUE_PROBE_FILE": marker}) as s:
                s.wait_row(0, "rescue probe")
                if isinstance(end, str):
                    s.keys(end)
                else:
                    s.kill(end)
                assert s.wait_exit() == status, f"{name}: exit status"
                s.assert_restored()
            if kept:
                with open(marker) as f:
                    assert f.read() == "kept\n", f"{name}: the writer did not run exactly once"
            else:
                assert not os.path.exists(marker), f"{name}: the writer ran on a normal exit"
    return 0


if __name__ == "__main__":
    sys.exit(main())
