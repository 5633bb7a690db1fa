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


# The ways to ask for colour or monochrome: NO_COLOR (not set, empty, set) and /M.
LOOKS = [(env, args) for env in (None, "", "1") for args in ((), ("/M",))]


def look_name(env, args):
    return "NO_COLOR %s%s" % ("not set" if env is None else repr(env), " with /M" if args else "")


def cell_looks(capture):
    """The rows (1-based) of a capture-pane -e as lists of (character, rendition), the
    rendition a tuple (foreground, background, bold, faint, reverse, hidden) after the
    SGR in force (it runs on from row to row)."""
    fg = bg = None
    bold = faint = reverse = hidden = False
    rows = [[]]
    for line in capture.split("\n"):
        cells = []
        for part in re.split(r"(\x1b\[[0-9;:]*m)", line):
            if part.startswith("\x1b["):
                codes = part[2:-1].split(";") if part[2:-1] else ["0"]
                i = 0
                while i < len(codes):
                    c = codes[i]
                    if c in ("", "0"):
                        fg = bg = None
                        bold = faint = reverse = hidden = False
                    elif c in ("38", "48"):
                        n = 3 if codes[i + 1] == "5" else 5
                        value = ":".join(codes[i + 1:i + n])
                        fg, bg = (value, bg) if c == "38" else (fg, value)
                        i += n - 1
                    elif c == "1":
                        bold = True
                    elif c == "2":
                        faint = True
                    elif c == "22":
                        bold = faint = False
                    elif c == "7":
                        reverse = True
                    elif c == "8":
                        hidden = True
                    elif c == "39":
                        fg = None
                    elif c == "49":
                        bg = None
                    elif c.isdigit() and (30 <= int(c) <= 37 or 90 <= int(c) <= 97):
                        fg = "%d" % (int(c) % 10 + (8 if int(c) >= 90 else 0))
                    elif c.isdigit() and (40 <= int(c) <= 47 or 100 <= int(c) <= 107):
                        bg = "%d" % (int(c) % 10 + (8 if int(c) >= 100 else 0))
                    i += 1
            else:
                cells += [(ch, (fg, bg, bold, faint, reverse, hidden)) for ch in part]
        rows.append(cells + [(" ", (fg, bg, bold, faint, reverse, hidden))] * (80 - len(cells)))
    return rows


def every_look_readable_with_the_selection_marked(r):
    """Each way of asking for colour or monochrome leaves every character of the main
    screen readable (not hidden, not in the colour of its background, not white on a
    16-colour light grey, which xterm shows next to white) and the
    selected channel apart from the others; an empty NO_COLOR asks for colour."""
    faults = []
    for term, (env, args) in [(term, look) for term in ("xterm-256color", "xterm")
                              for look in LOOKS]:
        name = "TERM %s, %s" % (term, look_name(env, args))
        s = r.session("looks")
        try:
            s.write("DEFAULT.DAT", dat.sample_image().bytes())
            s.start(args=args, env=dict({"TERM": term}, **({} if env is None else
                                                         {"NO_COLOR": env})))
            t.wait_main_screen(s)
            s.wait_stable()
            rows = cell_looks(s.tmux("capture-pane", "-p", "-e", "-t", "main"))
            if not s.row(25).strip():
                faults.append("%s: the maker's notice on row 25 is not shown" % name)
            # In 16 colours the terminal's light grey may be next to its white (xterm's).
            pale = {str(n) for n in range(9, 16)} if term == "xterm" else set()
            unreadable = [(n, col + 1, look) for n in range(1, 26)
                          for col, (ch, look) in enumerate(rows[n][:80])
                          if ch != " " and (look[5] or look[0] is not None and look[0] == look[1]
                                            or look[1] == "7" and look[0] in pale)]
            if unreadable:
                faults.append("%s: %d characters unreadable, the first at row %d column %d "
                              "(%s)" % (name, len(unreadable), *unreadable[0]))
            for column in (24, 37):                 # the frequency and the label
                selected, other = rows[12][column - 1][1], rows[13][column - 1][1]
                if selected == other:
                    faults.append("%s: the selected channel looks like the others in column "
                                  "%d (%s)" % (name, column, selected))
            coloured = any(look[0] is not None or look[1] is not None
                           for row in rows[1:] for _, look in row)
            if coloured != (env != "1"):
                faults.append("%s: %s" % (name, "colour on a monochrome screen" if coloured
                                          else "no colour"))
            s.escape()
            if s.wait_exit() != 0:
                faults.append("%s: exit status" % name)
        finally:
            s.close()
    check(not faults, "\n  ".join([""] + faults))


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


def linux_console_every_look(r):
    """On a virtual console, each way of asking for colour or monochrome: every character
    readable (its attribute not grey on grey, the maker's notice not black on black), the
    selected channel apart from the others, and with NO_COLOR only the attributes of the
    monochrome look."""
    n = console_or_skip()
    faults = []
    for env, args in LOOKS:
        name = look_name(env, args)
        s = r.session("vtlooks")
        c = None
        try:
            s.write("DEFAULT.DAT", dat.sample_image().bytes())
            c = vtlib.Console(s, n)
            c.start(env=None if env is None else {"NO_COLOR": env}, args=args)
            c.wait_row(24, lambda row: "F9 Send" in row, "the command bar")
            vtlib.wait_stable(c)
            _, _, cells = c.cells()
            unreadable = [(row + 1, col + 1, a) for row, line in enumerate(cells[:25])
                          for col, (ch, a) in enumerate(line[:80])
                          if ch != ord(" ") and a & 0x0F == (a >> 4) & 7]
            if unreadable:
                faults.append("%s: %d characters unreadable, the first at row %d column %d "
                              "(%02X)" % (name, len(unreadable), *unreadable[0]))
            for column in (24, 37):
                if c.attrs(12, column, column) == c.attrs(13, column, column):
                    faults.append("%s: the selected channel looks like the others in column "
                                  "%d (%02X)" % (name, column, c.attrs(12, column, column)[0]))
            used = {a for line in cells[:25] for _, a in line[:80]}
            if env == "1" and not used <= {0x07, 0x0F, 0x70, 0x7F, 0x87, 0x8F, 0xF0, 0xFF}:
                faults.append("%s: attributes %s" % (
                    name, " ".join("%02X" % a for a in sorted(used))))
            c.keys("Escape")
            if c.wait_exit() != 0:
                faults.append("%s: exit status" % name)
        finally:
            if c:
                c.close()
            s.close()
    check(not faults, "\n  ".join([""] + faults))


CASES = [
    ("every colour and monochrome choice readable, the selection marked",
     every_look_readable_with_the_selection_marked),
    ("a terminal too small says how to quit", too_small_says_how_to_quit),
    ("the monochrome selector's highlight", monochrome_selector_highlight),
    ("the Linux console's colours and its screen kept", linux_console_colours),
    ("monochrome on the Linux console", linux_console_monochrome),
    ("every colour and monochrome choice on the Linux console", linux_console_every_look),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
