"""A program under a pseudo-terminal, timed key by key.

PtyProgram starts a command in a fresh pty of a fixed size with the
controlling terminal set, so programs that open /dev/tty work. send_key()
writes one key's bytes in one write and collects the answer: the time to the
first byte of output and every byte until the output has been quiet for
`quiet` seconds. Only the standard library is used.
"""

import fcntl
import os
import pty
import select
import struct
import termios
import time


def _set_size(fd, rows, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


class KeyAnswer:
    """What one key brought back from the program."""

    def __init__(self, latency, data, done=None):
        self.latency = latency   # seconds to the first byte, None when nothing came
        self.data = data         # every byte until the output went quiet
        self.done = done         # seconds to the last byte before the quiet, or None


class PtyProgram:
    def __init__(self, argv, env, cwd, rows=25, cols=80):
        self.argv = argv
        self.started = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                _set_size(0, rows, cols)
                os.chdir(cwd)
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid = pid
        self.fd = fd
        self.output = bytearray()
        self.status = None
        self.rusage = None

    def _read_some(self, timeout):
        """Appends what arrives within `timeout` seconds; returns the bytes read
        (empty on timeout, None once the program's side of the pty is gone)."""
        ready, _, _ = select.select([self.fd], [], [], max(timeout, 0.0))
        if not ready:
            return b""
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return None
        if not data:
            return None
        self.output += data
        return data

    def wait_for(self, marker, timeout):
        """Reads until `marker` (or, for a tuple, one of its markers) is in the
        output; returns the moment it arrived."""
        deadline = time.monotonic() + timeout
        markers = marker if isinstance(marker, tuple) else (marker,)
        while not any(m in self.output for m in markers):
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("%s: %r did not appear within %.1f s; output tail %r"
                                   % (self.argv[0], marker, timeout, bytes(self.output[-200:])))
            if self._read_some(left) is None:
                raise EOFError("%s ended before %r appeared" % (self.argv[0], marker))
        return time.monotonic()

    def settle(self, quiet):
        """Reads until nothing has come for `quiet` seconds; returns the moment of
        the last byte (or now, when nothing came)."""
        last = time.monotonic()
        while True:
            data = self._read_some(quiet)
            if not data:
                return last
            last = time.monotonic()

    def send_key(self, key, quiet, first_timeout):
        start = len(self.output)
        sent = time.monotonic()
        os.write(self.fd, key)
        data = self._read_some(first_timeout)
        if not data:
            return KeyAnswer(None, b"")
        latency = time.monotonic() - sent
        done = self.settle(quiet) - sent
        return KeyAnswer(latency, bytes(self.output[start:]), max(done, latency))

    def send(self, data):
        os.write(self.fd, data)

    def peak_rss_kib(self):
        """VmHWM of the running program, in KiB, or None if it cannot be read."""
        try:
            with open("/proc/%d/status" % self.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return None

    def finish(self, timeout=5.0):
        """Drains output until the program exits; returns its exit status
        (negative: killed by that signal). Kills it after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pid, status, rusage = os.wait4(self.pid, os.WNOHANG)
            if pid == self.pid:
                return self._reaped(status, rusage)
            if self._read_some(0.05) is None:
                _, status, rusage = os.wait4(self.pid, 0)
                return self._reaped(status, rusage)
        os.kill(self.pid, 9)
        _, status, rusage = os.wait4(self.pid, 0)
        self._reaped(status, rusage)
        raise TimeoutError("%s did not exit within %.1f s" % (self.argv[0], timeout))

    def _reaped(self, status, rusage):
        os.close(self.fd)
        self.rusage = rusage
        self.status = os.waitstatus_to_exitcode(status)
        return self.status
