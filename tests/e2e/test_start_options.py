#!/usr/bin/env python3
"""Ways the program ends before it draws: /VER and an improper configuration file."""
import os
import sys

import tmuxlib as t
from tmuxlib import check


def version(r):
    for arg in ["/VER", "/ver"]:
        s = r.session("ver")
        try:
            s.start_with_output_to_pane([arg])
            status = s.wait_exit()
            screen = s.screen()
            check(status == 0, "%s: exit status %d" % (arg, status))
            check("#M101001" in screen, "%s: no version line on the terminal:\n%s" % (arg, screen))
            check(os.listdir(s.data) == [], "%s created files: %s" % (arg, os.listdir(s.data)))
            check(not s.alternate_on(), "%s left the alternate screen on" % arg)
        finally:
            s.close()


def improper_configuration(r):
    for size in [9, 11]:
        s = r.session("cfg%d" % size)
        try:
            raw = bytes(range(1, size + 1))
            s.write("ZQ5270.CFG", raw)
            s.start_with_output_to_pane()
            status = s.wait_exit()
            shown = s.screen() + s.stderr()
            check("Improper configuration file:  C:\\ZQ5270.CFG" in shown,
                  "%d-byte CFG: message missing:\n%s" % (size, shown))
            check(status == 1, "%d-byte CFG: exit status %d, expected 1" % (size, status))
            check(s.read("ZQ5270.CFG") == raw, "%d-byte CFG was changed" % size)
            check(os.listdir(s.data) == ["ZQ5270.CFG"], "files created: %s" % os.listdir(s.data))
            check(not s.alternate_on(), "alternate screen left on")
        finally:
            s.close()


CASES = [
    ("/VER prints the version and creates nothing", version),
    ("an improper configuration file stops the program", improper_configuration),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
