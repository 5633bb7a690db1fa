#!/usr/bin/env python3
"""The terminal around the program: a window too small for it, and the monochrome look."""
import re
import signal
import sys

import tmuxlib as t
from tmuxlib import check, dat


def too_small_says_how_to_quit(r):
    s = r.session("small")
    try:
        s.start(width=60, height=20)
        s.wait_text(r"at least 80 x 25 \(now 60 x 20\)")
        s.wait_text(r"Ctrl-C to quit")
        s.type("q")                               # not taken while the screen is not shown
        s.keys("C-c")
        status = s.wait_exit()
        check(status == 128 + signal.SIGINT, "exit status %d after Ctrl-C" % status)
        check(not s.alternate_on(), "the alternate screen is still on")
        check(s.stty("before") == s.stty("after"), "terminal settings not restored")
    finally:
        s.close()


def monochrome_selector_highlight(r):
    """In monochrome the highlighted file differs from the others by more than bold."""
    s = r.session("mono")
    try:
        for name in ["ALPHA.DAT", "BRAVO.DAT", "DEFAULT.DAT"]:
            s.write(name, dat.sample_image().bytes())
        s.start(env={"NO_COLOR": "1"})
        t.wait_main_screen(s)
        s.keys("F7")
        s.wait_row(15, r"DEFAULT")
        s.wait_stable()
        shown = s.tmux("capture-pane", "-p", "-e", "-t", "main").split("\n")

        def sgr_of(row, name):
            line = shown[row - 1]
            at = line.find(name)
            check(at >= 0, "%s not on row %d: %r" % (name, row, line))
            state = set()
            for sgr in re.findall(r"\x1b\[([0-9;]*)m", line[:at]):
                for code in sgr.split(";"):
                    if code in ("", "0"):
                        state = set()
                    elif code not in ("39", "49"):
                        state.add(code)
            return state

        plain, highlighted = sgr_of(13, "ALPHA"), sgr_of(15, "DEFAULT")
        check(highlighted - {"1"} != plain - {"1"},
              "the highlight differs only by bold: %s against %s" % (highlighted, plain))
        colours = {str(n) for n in list(range(30, 39)) + list(range(40, 49)) +
                   list(range(90, 98)) + list(range(100, 108))}
        check(not (highlighted | plain) & colours,
              "colour in monochrome: %s %s" % (highlighted, plain))
        s.keys("Escape")
        s.wait_row(24, r"F9\s*Send")
        s.escape()
        check(s.wait_exit() == 0, "exit status")
    finally:
        s.close()


CASES = [
    ("a terminal too small says how to quit", too_small_says_how_to_quit),
    ("the monochrome selector's highlight", monochrome_selector_highlight),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
