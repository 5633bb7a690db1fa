#!/usr/bin/env python3
"""Printers that do not drain or that fail: a command that never ends, a named pipe
whose reader stopped reading, a spooler command that refuses the job. The program is
never held: keys and signals keep working, and the failure is shown on the F8 that
sent the job, or at exit when a key ended the wait for it."""
import fcntl
import os
import signal
import subprocess
import sys
import time

import tmuxlib as t
from tmuxlib import check, dat

NOT_RESPONDING = r"Printer not responding!"
F_SETPIPE_SZ = 1031


def message(s):
    """The message row's text (the selector's window frame stands beside it)."""
    return s.row(23, 12, 38).strip()


def open_selector(s):
    s.keys("F7")
    s.wait_row(13, r"DEFAULT")


def timed_message(s, limit):
    """Waits for the printer message on row 23; returns the seconds it took."""
    t0 = time.monotonic()
    s.wait_row(23, NOT_RESPONDING, limit)
    return time.monotonic() - t0


def signal_ends_at_once(s, sig):
    pid = s.program_pid()
    t0 = time.monotonic()
    os.kill(pid, sig)
    t.wait_for(lambda: not t.process_alive(pid), 5, "the program to end after %s" % sig.name)
    took = time.monotonic() - t0
    check(took < 1.0, "%s took %.2fs to end the program" % (sig.name, took))
    status = s.wait_exit()
    check(status == 128 + sig, "exit status %d after %s" % (status, sig.name))
    check(not s.alternate_on(), "the alternate screen is still on")
    check(s.stty("before") == s.stty("after"), "terminal settings not restored")


def command_that_never_ends(r):
    for sig in [signal.SIGTERM, signal.SIGINT]:
        s = r.session("sleep")
        try:
            s.write("DEFAULT.DAT", dat.sample_image().bytes())
            s.start(env={"ZQ5270_PRINTER": "|sleep 100"})
            t.wait_main_screen(s)
            open_selector(s)
            if sig == signal.SIGTERM:
                s.keys("F8")
                took = timed_message(s, 15)
                check(3.0 < took < 10.0, "the message came after %.1fs" % took)
                s.keys("Escape")                  # keys work: the selector closes
                s.wait_row(24, r"F9\s*Send")
                open_selector(s)
            s.keys("F8")
            time.sleep(1.0)                       # waiting for the command's verdict
            check(s.running(), "the program ended")
            signal_ends_at_once(s, sig)
        finally:
            s.close()


class StuckReader:
    """A named pipe whose reader holds it open and never reads, filled to the brim."""

    def __init__(self, path):
        self.path = path
        os.mkfifo(path)
        self.reader = subprocess.Popen(["sh", "-c", "exec sleep 1000 < " + path])
        fd = os.open(path, os.O_WRONLY)           # waits for the reader to open it
        fcntl.fcntl(fd, F_SETPIPE_SZ, 4096)
        os.set_blocking(fd, False)
        try:
            while True:
                os.write(fd, b"x" * 4096)
        except BlockingIOError:
            pass
        os.close(fd)                               # the bytes stay: the reader holds it

    def stop(self):
        self.reader.kill()
        self.reader.wait()


def pipe_that_stopped_reading(r):
    s = r.session("fifo")
    fifo = None
    try:
        s.write("DEFAULT.DAT", dat.sample_image().bytes())
        fifo = StuckReader(os.path.join(s.dir, "lp.fifo"))
        s.start(env={"ZQ5270_PRINTER": fifo.path})
        t.wait_main_screen(s)
        open_selector(s)
        s.keys("F8")
        took = timed_message(s, 15)
        check(3.0 < took < 10.0, "the message came after %.1fs" % took)
        # A key stops a listing held by the printer, at once, is taken by it, and shows
        # no message: the next F8 starts a listing of its own.
        s.keys("F8")
        t.wait_for(lambda: message(s) == "", 2, "F8 to clear the message")
        time.sleep(0.5)
        s.type("x")
        time.sleep(0.5)
        check(message(s) == "", "a message after a key stopped it: %r" % message(s))
        s.keys("F8")
        took = timed_message(s, 15)
        check(3.0 < took < 10.0, "the next listing's message came after %.1fs" % took)
        check(s.row(24, 43, 50).strip() == "DEFAULT",
              "the key went on to the name field: %r" % s.row(24))
        s.keys("F8")
        time.sleep(1.0)
        signal_ends_at_once(s, signal.SIGHUP)
    finally:
        if fifo:
            fifo.stop()
        s.close()


def failing_command(r):
    s = r.session("lpfail")
    try:
        s.write("DEFAULT.DAT", dat.sample_image().bytes())
        out = os.path.join(s.dir, "out.txt")
        flag = os.path.join(s.dir, "failed")
        # As lp does without a destination: it ends at once with an error, unread.
        setting = "|if [ -e %s ]; then cat > %s; else touch %s; exit 1; fi" % (flag, out, flag)
        s.start(env={"ZQ5270_PRINTER": setting})
        t.wait_main_screen(s)
        open_selector(s)
        s.keys("F8")
        timed_message(s, 5)
        s.keys("F8")                              # the next F8 prints again
        t.wait_for(lambda: os.path.exists(out) and b"BANK 0" in open(out, "rb").read(), 10,
                   "the second listing")
        time.sleep(0.5)
        check(message(s) == "", "the second F8 showed %r" % message(s))
        check(b"Page 2 of 2" in open(out, "rb").read(), "the second listing is incomplete")
        s.keys("Escape")
        s.wait_row(24, r"F9\s*Send")
        s.escape()
        check(s.wait_exit() == 0, "exit status")
    finally:
        s.close()


def rendition_of(s, row, text):
    """The escape sequences in force where text begins on row (1-based) of the pane."""
    line = s.tmux("capture-pane", "-p", "-e", "-t", "main").split("\n")[row - 1]
    at = line.find(text)
    check(at >= 0, "%s not on row %d: %r" % (text, row, line))
    return line[:at].rsplit("m", 1)[0].rsplit("\x1b[", 1)[-1]


def key_during_a_stuck_spoolers_end(r):
    """A key pressed while the listing waits for the spooler to end is acted on at once;
    the spooler is stopped when its 5 seconds are up and collected at once (no zombie);
    the next F8 prints as ever; the failures come on standard error at exit, which says
    at once that it waits for a spooler still running."""
    for at_exit in [False, True]:
        s = r.session("stuck")
        try:
            s.write("DEFAULT.DAT", dat.sample_image().bytes())
            s.write("ZULU.DAT", dat.sample_image().bytes())
            pidfile = os.path.join(s.dir, "spooler.pid")
            out = os.path.join(s.dir, "out.txt")
            s.start(env={"ZQ5270_PRINTER": "|echo $$ > %s; cat > %s; sleep 100" % (pidfile, out)})
            t.wait_main_screen(s)
            open_selector(s)
            plain = rendition_of(s, 14, "ZULU")
            spoolers = []
            for listing in range(1 if at_exit else 2):
                if spoolers:
                    os.unlink(pidfile)
                    os.unlink(out)
                s.keys("F8")
                t.wait_for(lambda: os.path.exists(out) and open(out, "rb").read().endswith(b"\f"),
                           10, "the whole listing %d with the spooler" % (listing + 1))
                t.wait_for(lambda: os.path.exists(pidfile) and open(pidfile).read().strip(), 5,
                           "the spooler's pid")
                spoolers.append(int(open(pidfile).read()))
                time.sleep(1.0)                   # a second into the wait for its end
                s.keys("Down" if listing == 0 else "Up")
                # Acted on while the wait would still run: no verdict shown, the spooler alive.
                t.wait_for(lambda: (rendition_of(s, 14, "ZULU") != plain) == (listing == 0), 10,
                           "the key acted on")
                check(message(s) == "", "a message after the key: %r" % message(s))
                check(t.process_alive(spoolers[-1]), "the key stopped the spooler")
                if at_exit:
                    break
                t.wait_for(lambda: not os.path.exists("/proc/%d" % spoolers[-1]), 10,
                           "the spooler to be stopped and collected")
                check(not t.children(s.program_pid()), "the program has children left")
            s.keys("Escape")
            s.wait_row(24, r"F9\s*Send")
            t0 = time.monotonic()
            s.escape()
            if at_exit:
                # Said while it waits, not after.
                t.wait_for(lambda: "waiting for the printer command" in s.stderr(), 2,
                           "the exit to say it waits for the spooler")
                check(time.monotonic() - t0 < 2.5, "the exit was silent while it waited")
                check(t.process_alive(spoolers[-1]), "the spooler was not waited for")
            check(s.wait_exit() == 0, "exit status")
            told = "the printer command failed on %s" % ("1 listing" if at_exit else "2 listings")
            check(told in s.stderr(), "standard error: %r" % s.stderr())
            check(("waiting" in s.stderr()) == at_exit, "standard error: %r" % s.stderr())
            for spooler in spoolers:
                check(not os.path.exists("/proc/%d" % spooler), "a spooler outlived the exit")
        finally:
            s.close()


CASES = [
    ("a printer command that never ends", command_that_never_ends),
    ("a named pipe whose reader stopped reading", pipe_that_stopped_reading),
    ("a printer command that fails", failing_command),
    ("a key while a stuck spooler is waited for", key_during_a_stuck_spoolers_end),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
