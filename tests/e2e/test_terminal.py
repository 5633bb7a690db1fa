#!/usr/bin/env python3
"""The terminal around the program: a window too small for it, and the monochrome look."""
import re
import signal
import sys

import tmuxlib as t
import vtlib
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


def underlined(shown):
    """Rows (1-based) of a captured pane where an underline is switched on."""
    return [n + 1 for n, line in enumerate(shown)
            if any("4" in sgr.split(";") for sgr in re.findall(r"\x1b\[([0-9;]*)m", line))]


def monochrome_selector_highlight(r):
    """In monochrome the highlighted file differs from the others by more than bold, and
    nothing is underlined: not the list's frame, not the settings panel."""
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
        check(not underlined(shown), "underline in the file selector: %s" % underlined(shown))
        s.keys("Escape")
        s.wait_row(24, r"F9\s*Send")
        # The settings panel: its rows are one attribute, the chosen value another.
        s.keys("F1")
        s.wait_text(r"LF insert")
        s.wait_stable()
        shown = s.tmux("capture-pane", "-p", "-e", "-t", "main").split("\n")
        check(not underlined(shown), "underline in the settings panel: %s" % underlined(shown))
        s.keys("Escape")
        s.wait_row(24, r"F9\s*Send")
        s.escape()
        check(s.wait_exit() == 0, "exit status")
    finally:
        s.close()


def console_or_skip():
    n, why = vtlib.spare_console()
    if n is None:
        raise t.Skip(why)
    return n


def linux_console_colours(r):
    """On a virtual console: the cells hold exactly the system's attributes (no bold left
    over from a bright colour), and the screen it started on comes back at exit."""
    n = console_or_skip()
    s = r.session("vt")
    c = None
    try:
        s.write("DEFAULT.DAT", dat.sample_image().bytes())
        radio = s.start_radio(dat.sample_image(radio=True), extra=["--baud", "9600"])
        c = vtlib.Console(s, n)
        c.write(b"\x1b[0m\x1b[H\x1b[2Jzq5270 e2e: the text before\r\n")
        c.start(env={"ZQ5270_COM1": radio.link})
        c.wait_row(24, lambda row: "F9 Send" in row, "the command bar")
        vtlib.wait_stable(c)
        # Bank numbers: the current bank, two more in use, the rest unused.
        banks = c.attrs(6, 17, 34)
        check(banks == [0x4F] * 3 + [0x1E] * 2 + [0x47] * 3 + [0x1E] * 2 + [0x47] * 3 +
              [0x1E] * 2 + [0x17] * 3, "bank numbers: %s" % " ".join("%02X" % a for a in banks))
        check(c.attrs(12, 24, 33) == [0x2F] * 10, "the current channel's frequency")
        c.keys("F3")
        c.wait_row(23, lambda row: "#" in row, "the progress bar", timeout=20)
        bar = [a for ch, a in c.cells()[2][22][9:] if ch != ord(" ")]
        check(bar and set(bar) == {0x74}, "progress bar: %s" % sorted(set(bar)))
        c.wait_row(12, lambda row: "REPEATER OUT" in row, "the received memory", timeout=30)
        c.keys("F7")
        c.wait_row(24, lambda row: "F8 Print" in row, "the file selector")
        vtlib.wait_stable(c)
        check(c.attrs(13, 40, 51) == [0x7F] * 12, "highlighted file: %s" % c.attrs(13, 40, 51))
        check(c.attrs(14, 42, 49) == [0x70] * 8, "other entries: %s" % c.attrs(14, 42, 49))
        c.keys("Escape")
        c.wait_row(24, lambda row: "F9 Send" in row, "the main screen again")
        c.keys("Escape")
        check(c.wait_exit() == 0, "exit status")
        if vtlib.has_alternate_screen():
            c.wait_row(1, lambda row: row.startswith("zq5270 e2e: the text before"),
                       "the console's own text back", timeout=2)
        else:
            c.wait_row(1, lambda row: row.strip() == "", "the console cleared", timeout=2)
    finally:
        if c:
            c.close()
        s.close()


def linux_console_monochrome(r):
    """NO_COLOR on a virtual console: the console's own underline and faint are colours
    (cyan, grey); monochrome shows there as its shades: normal, bright, reverse."""
    n = console_or_skip()
    s = r.session("vtmono")
    c = None
    try:
        s.write("DEFAULT.DAT", dat.sample_image().bytes())
        c = vtlib.Console(s, n)
        c.start(env={"NO_COLOR": "1"})
        c.wait_row(24, lambda row: "F9 Send" in row, "the command bar")
        c.keys("F7")
        c.wait_row(24, lambda row: "F8 Print" in row, "the file selector")
        vtlib.wait_stable(c)
        check(c.attrs(13, 42, 49) == [0x7F] * 8, "highlighted file: %s" % c.attrs(13, 42, 49))
        check(c.attrs(14, 42, 49) == [0x70] * 8, "other entries: %s" % c.attrs(14, 42, 49))
        check(c.attrs(14, 40, 41) == [0x7F] * 2, "the list's frame: %s" % c.attrs(14, 40, 41))
        _, _, cells = c.cells()
        used = {a for row in cells for _, a in row}
        check(used <= {0x07, 0x0F, 0x70, 0x7F}, "attributes on screen: %s" %
              " ".join("%02X" % a for a in sorted(used)))
        c.keys("Escape")
        c.wait_row(24, lambda row: "F9 Send" in row, "the main screen again")
        c.keys("Escape")
        check(c.wait_exit() == 0, "exit status")
    finally:
        if c:
            c.close()
        s.close()


CASES = [
    ("a terminal too small says how to quit", too_small_says_how_to_quit),
    ("the monochrome selector's highlight", monochrome_selector_highlight),
    ("the Linux console's colours and its screen kept", linux_console_colours),
    ("monochrome on the Linux console", linux_console_monochrome),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
