"""Runs build/zq5270 on a spare Linux virtual console: what it shows is read back from
the console's own memory (/dev/vcsaN: a 4-byte header of rows, columns and cursor, then
a character and an attribute byte per cell), keys are typed with TIOCSTI on its tty.

Only a console that is neither the one on screen nor one in use is taken (VT 2-6)."""
import fcntl
import os
import signal
import struct
import time

import tmuxlib as t
from tmuxlib import check

VT_OPENQRY = 0x5600
VT_GETSTATE = 0x5603
TIOCSTI = 0x5412

# Linux console key sequences.
KEYS = {"F3": b"\x1b[[C", "F7": b"\x1b[18~", "F1": b"\x1b[[A", "Escape": b"\x1b",
        "Down": b"\x1b[B", "Enter": b"\r"}


def has_alternate_screen():
    """Whether this kernel's console keeps an alternate screen (Linux 6.18 and later)."""
    try:
        major, minor = (int(x) for x in os.uname().release.split(".")[:2])
    except ValueError:
        return False
    return (major, minor) >= (6, 18)


def spare_console():
    """(number, None) of a free VT 2-6 that is not the active one, or (None, reason)."""
    try:
        fd = os.open("/dev/tty0", os.O_RDONLY | os.O_NOCTTY)
    except OSError as e:
        return None, "no virtual console here (/dev/tty0: %s)" % e.strerror
    try:
        active = struct.unpack("HHH", fcntl.ioctl(fd, VT_GETSTATE, b"\0" * 6))[0]
        free = struct.unpack("i", fcntl.ioctl(fd, VT_OPENQRY, b"\0" * 4))[0]
    except OSError as e:
        return None, "the virtual consoles cannot be asked (%s)" % e.strerror
    finally:
        os.close(fd)
    if free < 2 or free > 6 or free == active:
        return None, "no free virtual console among 2-6 (first free %d, active %d)" % (
            free, active)
    return free, None


class Console:
    """The program on VT n, started with env over the session's own settings."""

    def __init__(self, session, n):
        self.s = session
        self.n = n
        self.tty = "/dev/tty%d" % n
        self.vcsa = "/dev/vcsa%d" % n
        if not os.path.exists(self.vcsa):
            # No udev to make the node: one of our own in the scratch directory.
            self.vcsa = os.path.join(session.dir, "vcsa%d" % n)
            os.mknod(self.vcsa, 0o600 | 0o020000, os.makedev(7, 128 + n))
        self.fd = os.open(self.tty, os.O_RDWR | os.O_NOCTTY)
        self.pid = None

    def write(self, text):
        os.write(self.fd, text)

    def start(self, env=None, args=()):
        environ = dict(os.environ)
        environ.update({
            "ZQ5270_DIR": self.s.data,
            "ZQ5270_COM1": os.path.join(self.s.dir, "no-such-port"),
            "ZQ5270_COM2": os.path.join(self.s.dir, "no-such-port2"),
            "ZQ5270_PRINTER": self.s.printer,
            "TERM": "linux",
            "TMPDIR": self.s.tmp,
            "XDG_STATE_HOME": self.s.state,
        })
        environ.pop("NO_COLOR", None)
        environ.pop("COLORTERM", None)
        environ.update(env or {})
        err = os.open(os.path.join(self.s.dir, "stderr.txt"), os.O_WRONLY | os.O_CREAT, 0o600)
        pid = os.fork()
        if pid == 0:
            try:
                os.setsid()
                tty = os.open(self.tty, os.O_RDWR)  # becomes the controlling terminal
                os.dup2(tty, 0)
                os.dup2(tty, 1)
                os.dup2(err, 2)
                os.chdir(self.s.dir)
                os.execve(self.s.program, [self.s.program] + list(args), environ)
            finally:
                os._exit(127)
        os.close(err)
        self.pid = pid

    def cells(self):
        with open(self.vcsa, "rb") as f:
            raw = f.read()
        rows, cols = raw[0], raw[1]
        body = raw[4:]
        return rows, cols, [[(body[2 * (r * cols + c)], body[2 * (r * cols + c) + 1])
                             for c in range(cols)] for r in range(rows)]

    def text(self, row):
        """Row (1-based) as text; box glyphs and the shade read as '#'."""
        _, _, cells = self.cells()
        return "".join(chr(ch) if 32 <= ch < 127 else "#" for ch, _ in cells[row - 1])

    def attrs(self, row, first=1, last=80):
        _, _, cells = self.cells()
        return [a for _, a in cells[row - 1][first - 1:last]]

    def wait_row(self, row, predicate, what, timeout=10.0):
        return t.wait_for(lambda: predicate(self.text(row)), timeout, what)

    def keys(self, *names):
        for name in names:
            for b in KEYS.get(name, name.encode() if isinstance(name, str) else name):
                fcntl.ioctl(self.fd, TIOCSTI, bytes([b]))

    def wait_exit(self, timeout=10.0):
        def ended():
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            return (pid, status) if pid else None
        _, status = t.wait_for(ended, timeout, "the program to end")
        self.pid = None
        return os.waitstatus_to_exitcode(status)

    def close(self):
        if self.pid:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.fd)
        # Leave the console blank and in its default modes for whoever comes next (the
        # program's end hung up the descriptor that was open).
        fd = os.open(self.tty, os.O_RDWR | os.O_NOCTTY)
        os.write(fd, b"\x1b[0m\x1b[H\x1b[2J")
        os.close(fd)


def wait_stable(console, quiet=0.2, timeout=5.0):
    """Waits until the console's memory stops changing for `quiet` seconds."""
    deadline = time.monotonic() + timeout
    last, since = None, time.monotonic()
    while time.monotonic() < deadline:
        now = console.cells()
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return
        time.sleep(0.02)
