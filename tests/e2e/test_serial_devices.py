#!/usr/bin/env python3
"""Which paths the program takes as COM1, and when: an adapter plugged in after start
works and one pulled out is refused again; a path that is not a serial line (a file,
/dev/tty, the program's own terminal) is refused and left untouched."""
import os
import subprocess
import sys

import tmuxlib as t
from tmuxlib import check, dat

REFUSED = r"Failure to initialize serial port!"


def clear_message(s):
    s.keys("Down", "Up")  # the next key clears the message row
    s.wait_row(23, r"^\s*$")


def late_adapter(r):
    s = r.session("late")
    try:
        link = os.path.join(s.dir, "ttyLATE")
        s.write("DEFAULT.DAT", dat.sample_image().bytes())
        s.start(com1=link)
        t.wait_main_screen(s)
        s.keys("F3")
        s.wait_row(23, REFUSED)
        clear_message(s)

        radio = s.start_radio(dat.sample_image(radio=True), link_name="ttyLATE")
        s.keys("F3")
        s.wait_row(12, r"REPEATER OUT", timeout=60)
        s.wait_row(23, r"^\s*$", timeout=30)

        radio.stop()
        s.radios.remove(radio)
        check(not os.path.lexists(link), "the radio left its link behind")
        s.keys("F3")
        s.wait_row(23, REFUSED)
        check(s.running(), "the program ended after the adapter was pulled")
        s.escape()
        check(s.wait_exit() == 0, "exit status after Esc")
    finally:
        s.close()


def not_a_line(r):
    for name in ("regular file", "/dev/tty", "own terminal"):
        s = r.session("notaline")
        try:
            link = os.path.join(s.dir, "ttyCOM1")
            original = b"\x55" * 64
            if name == "regular file":
                with open(link, "wb") as f:
                    f.write(original)
            elif name == "/dev/tty":
                os.symlink("/dev/tty", link)
            s.write("DEFAULT.DAT", dat.sample_image().bytes())
            s.start(com1=link)
            t.wait_main_screen(s)
            if name == "own terminal":
                # Pointed at the pane the program runs in only now: looked at per link.
                os.symlink(os.readlink("/proc/%d/fd/0" % s.program_pid()), link)
            s.keys("F3")
            s.wait_row(23, REFUSED)
            check("2M CALLING" in s.row(12), "%s: the page changed: %r" % (name, s.row(12)))
            if name == "regular file":
                check(open(link, "rb").read() == original, "the file named as COM1 was written")
            s.escape()
            check(s.wait_exit() == 0, "%s: exit status after Esc" % name)
        except t.Failure as e:
            raise t.Failure("%s: %s" % (name, e))
        finally:
            s.close()


def refusals_say_why(r):
    """A port that cannot be taken says why: no serial device (a file, a FIFO, /dev/null),
    or permission denied with the group to join; in the program on standard error at exit,
    its message row keeping the system's own text."""
    s = r.session("why")
    try:
        regular = os.path.join(s.dir, "file")
        with open(regular, "wb") as f:
            f.write(b"x")
        fifo = os.path.join(s.dir, "fifo")
        os.mkfifo(fifo)
        cases = [(regular, [], "is no serial device", "must name a serial device"),
                 (fifo, [], "is no serial device", "must name a serial device"),
                 ("/dev/null", [], "is no serial device", "must name a serial device")]
        master, slave = os.openpty()
        prefix = t.file_access_prefix()
        if prefix:
            # Another user's port of group dialout, for a root without its override.
            pty = os.ttyname(slave)
            os.chown(pty, 65534, 20)
            os.chmod(pty, 0o660)
            cases.append((pty, prefix, "permission denied (group dialout)", "join group dialout"))
        env = dict(os.environ, ZQ5270_DIR=s.data, TMPDIR=s.tmp)
        for path, pre, why, advice in cases:
            res = subprocess.run(pre + [os.path.join(s.build, "zq5270-cli"), "receive", "--port",
                                        path, "FIELD"], env=env, capture_output=True,
                                 text=True, stdin=subprocess.DEVNULL, timeout=30)
            check(res.returncode == 1, "%s: status %d" % (path, res.returncode))
            check(why in res.stderr and advice in res.stderr, "%s: %r" % (path, res.stderr))
            check("not there" not in res.stderr, "%s: said not there: %r" % (path, res.stderr))
            check("COM1 (" not in res.stderr and res.stderr.startswith("zq5270-cli: " + path)
                  and not res.stderr.startswith("zq5270-cli: " + path + " ("),
                  "%s: a device given by its path is named by it: %r" % (path, res.stderr))
        os.close(master)
        os.close(slave)

        s.start(com1=fifo)
        t.wait_main_screen(s)
        s.keys("F3")
        s.wait_row(23, REFUSED + r"\s*$")      # the system's text alone
        s.escape()
        check(s.wait_exit() == 0, "exit status after Esc")
        check("Failure to initialize serial port COM1 (%s): no serial device." % fifo
              in s.stderr(), "why, at exit: %r" % s.stderr())
    finally:
        s.close()


CASES = [
    ("an adapter plugged in after start, then pulled", late_adapter),
    ("a file, /dev/tty and the program's own terminal are refused", not_a_line),
    ("a port that cannot be taken says why", refusals_say_why),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
