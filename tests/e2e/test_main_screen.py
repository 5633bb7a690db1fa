#!/usr/bin/env python3
"""The real program on a fresh data directory: the first screen, one edit saved at exit,
and the terminal given back as it was found."""
import os
import struct
import sys
import time

import tmuxlib as t
from tmuxlib import check, dat


def first_screen_and_edit(r):
    s = r.session("edit")
    try:
        s.start()
        t.wait_main_screen(s)
        rows = s.rows()
        check(rows[1][10] == "\u2554" and rows[1][69] == "\u2557", "frame corners on row 1:\n" + rows[1])
        check(rows[22][10] == "\u255a" and rows[22][69] == "\u255d", "frame corners on row 22")
        check(rows[3][10] == "\u2560" and rows[3][69] == "\u2563", "double divider joins the frame")
        check(rows[7][10] == "\u255f" and rows[7][69] == "\u2562", "single divider joins the frame")
        for text, row in [("TAVREN Mobile Receiver", 2), ("ZQ5270", 2),
                          ("Interface Software 1.0", 2), ("ID:", 4), ("Priority:", 4),
                          ("Bank:", 8), ("BANK 1", 8), ("Channel    Frequency       Label", 10)]:
            check(text in rows[row], "row %d lacks %r:\n%s" % (row, text, rows[row]))
        check(rows[4][61:67] == " 1, 1 ", "priority shows bank 1 channel 1: %r" % rows[4][61:67])
        for n in range(10):
            check(rows[12 + n][16:18] == "%2d" % (n + 1), "channel number on row %d" % (12 + n))
            # The selected channel shows the editor's empty frequency field instead.
            want = " " * 10 if n == 0 else " -------- "
            check(rows[12 + n][23:33] == want, "empty channel %d: %r" % (n + 1, rows[12 + n][23:33]))
            check("L/O" in rows[12 + n][53:60], "empty channel %d is locked out" % (n + 1))
        check(rows[24].split() == ["F3", "Recv", "F5", "Updt", "F7", "DEFAULT", "F9", "Send"],
              "command bar: %r" % rows[24])
        check(rows[25][22:].strip() != "", "the maker's notice on row 25 is missing")

        s.type("146.52")
        s.keys("Enter")
        s.wait_row(12, r"146\.5200 MHZ")
        check(t.freq_text(s, 0) == "146.5200", "stored frequency shows rounded: %r" % t.freq_text(s, 0))
        check("L/O" not in s.row(12, 54, 60), "a new frequency unlocks the channel")
        s.keys("Enter")  # commits the offered label and moves to channel 2
        s.escape()
        status = s.wait_exit()
        check(status == 0, "exit status %d after Esc" % status)

        image = s.read("DEFAULT.DAT")
        check(len(image) == 2886, "DEFAULT.DAT is %d bytes" % len(image))
        check(image[0] == 0x20, "record 0 Flags 0x%02X, expected 0x20" % image[0])
        check(struct.unpack("<i", image[4:8])[0] == 1465200, "record 0 Freq %r" % image[4:8])
        check(image[8:24] == b"146.5200 MHZ    ", "record 0 Label %r" % image[8:24])
        check(image[25] & 0x10, "record 0 carries MARK_CHANGED: Marks %r" % image[24:26])
        img = dat.MemoryImage(image)
        check(img.bank_mask & 1, "bank 1 enabled")
        check(img.marks(dat.HEADER) & dat.MARK_CHANGED, "header marked changed (bank enabled)")
        check(all(img.flags(k) == 0x10 for k in range(1, 100)), "other channels untouched")
        cfg = s.read("ZQ5270.CFG")
        check(cfg == bytes([4, 0x10]) + b"DEFAULT\0", "ZQ5270.CFG %r" % cfg)

        # The terminal is back as it was: main screen left, settings restored.
        check(not s.alternate_on(), "the alternate screen is still on after exit")
        check(t.DONE_MARK in s.screen(), "the shell's output does not show after exit")
        before, after = s.stty("before"), s.stty("after")
        check(before and before == after, "terminal settings changed:\n%s\n---\n%s" % (before, after))
        check(s.stderr() == "", "unexpected standard error: %r" % s.stderr())
    finally:
        s.close()


def moves_and_alt_commands(r):
    """Keys the terminal sends as sequences reach the program as their DOS keys."""
    s = r.session("keys")
    try:
        s.write("DEFAULT.DAT", dat.sample_image().bytes())
        s.start()
        t.wait_main_screen(s)
        s.wait_row(12, r"2M CALLING")
        s.keys("Down")   # channel 2: the priority channel of the sample
        s.keys("M-l")    # lock it out
        s.wait_row(13, r"L/O")
        s.keys("PageDown")
        s.wait_row(8, r"AIRBAND")
        s.wait_row(12, r"AIR GUARD")
        s.keys("Up")     # back to channel 10 of bank 1
        s.wait_row(8, r"VHF & HF FM")
        s.keys("M-a")    # bank 1 disabled: still two enabled banks
        s.keys("Escape")
        s.wait_exit()
        img = dat.MemoryImage(s.read("DEFAULT.DAT"))
        check(img.flags(1) & dat.FLAG_LOCKOUT, "Alt-L locked channel 2 out")
        check(img.bank_mask == 0b110, "Alt-A left banks 2 and 3: mask 0x%X" % img.bank_mask)
    finally:
        s.close()


def wait_file_stable(path, quiet=0.3, timeout=10):
    last, since = None, None

    def stable():
        nonlocal last, since
        now = open(path, "rb").read()
        if now != last:
            last, since = now, time.monotonic()
            return None
        return now if time.monotonic() - since >= quiet else None
    return t.wait_for(stable, timeout, path + " to stop growing")


def print_listing(r):
    """F7 then F8 prints the highlighted file to $ZQ5270_PRINTER: a file, or a command."""
    for kind in ["file", "command"]:
        s = r.session("print")
        try:
            s.write("DEFAULT.DAT", dat.sample_image().bytes())
            out = s.printer if kind == "file" else s.printer + ".piped"
            setting = s.printer if kind == "file" else "|cat >> " + out
            s.start(env={"ZQ5270_PRINTER": setting})
            t.wait_main_screen(s)
            s.keys("F7")
            s.wait_row(13, r"DEFAULT")
            s.keys("F8")
            # Page 2 ends with the tenth bank; then the file stops growing.
            t.wait_for(lambda: os.path.exists(out) and b"BANK 0" in open(out, "rb").read(),
                       30, "the listing's second page on the %s printer" % kind)
            listing = wait_file_stable(out)
            for label in [b"2M CALLING", b"AIR GUARD", b"900 TOP", b"VHF & HF FM"]:
                check(label in listing, "%s printer: %r missing" % (kind, label))
            check("Printer not" not in s.row(23), "%s printer: %r" % (kind, s.row(23)))
            s.keys("Escape")
            s.wait_row(24, r"F9\s*Send")
            s.escape()
            check(s.wait_exit() == 0, "%s printer: exit status" % kind)
            check(open(out, "rb").read() == listing, "%s printer: printed more at exit" % kind)
        except t.Failure as e:
            raise t.Failure("%s printer: %s" % (kind, e))
        finally:
            s.close()


CASES = [
    ("first screen and one saved edit", first_screen_and_edit),
    ("moves and Alt commands from terminal keys", moves_and_alt_commands),
    ("a listing printed to a file and to a command", print_listing),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
