#!/usr/bin/env python3
"""zq5270-radio's options: what it cannot honour is refused before it makes its link;
every rate of the link is taken."""
import os
import subprocess
import sys
import tempfile

import tmuxlib as t
from tmuxlib import check, dat


def refusals(r):
    tool = os.path.join(os.path.abspath(r.args.build), "zq5270-radio")
    with tempfile.TemporaryDirectory(prefix="zqe2e-tool-") as d:
        link = os.path.join(d, "link")
        short = os.path.join(d, "SHORT.DAT")
        with open(short, "wb") as f:
            f.write(dat.sample_image().bytes()[:-1])
        # (arguments, status, text in the message)
        cases = [
            (["--baud", "1234"], 2, "not a rate"),
            (["--baud", "0"], 2, "not a rate"),
            (["--baud", "38400"], 2, "not a rate"),
            (["--noise", "1.5"], 2, "bad argument --noise"),
            (["--noise", "-0.1"], 2, "bad argument --noise"),
            (["--noise", "lots"], 2, "bad argument --noise"),
            (["--noise", "0.001", "--seed", "x"], 2, "bad argument --seed"),
            (["--memory", os.path.join(d, "NONE.DAT")], 1, "No such file"),
            (["--memory", short], 1, "not a memory image"),
            (["--memory", d], 1, "not a memory image"),
        ]
        for args, status, text in cases:
            res = subprocess.run([tool, "--link", link] + args, capture_output=True,
                                 text=True, stdin=subprocess.DEVNULL, timeout=10)
            check(res.returncode == status,
                  "%s: status %d, expected %d" % (args, res.returncode, status))
            check(text in res.stderr, "%s: %r not in %r" % (args, text, res.stderr))
            check(not os.path.lexists(link), "%s: the link was made" % args)


def every_rate_taken(r):
    s = r.session("rates")
    try:
        for baud in [110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200]:
            radio = s.start_radio(extra=["--baud", str(baud)], link_name="tty%d" % baud)
            radio.stop()
    finally:
        s.close()


def link_path_kept(r):
    """Only a link a radio that is gone left is replaced; at exit only its own link goes."""
    tool = os.path.join(os.path.abspath(r.args.build), "zq5270-radio")
    with tempfile.TemporaryDirectory(prefix="zqe2e-tool-") as d:
        link = os.path.join(d, "link")
        os.symlink(os.path.join(d, "pty-long-gone"), link)
        first = t.Radio(os.path.abspath(r.args.build), link, log=os.path.join(d, "first.log"))
        try:
            target = os.readlink(link)
            check(target.startswith("/dev/pts/"), "the stale link is replaced: %r" % target)
            res = subprocess.run([tool, "--link", link], capture_output=True, text=True,
                                 stdin=subprocess.DEVNULL, timeout=10)
            check(res.returncode == 1 and "something is there already" in res.stderr,
                  "a second radio on the same link: %d %r" % (res.returncode, res.stderr))
            check(os.readlink(link) == target, "the first radio's link stays")
            # Someone puts a file of their own where the link was.
            os.unlink(link)
            with open(link, "w") as f:
                f.write("mine")
        finally:
            first.stop()
        check(os.path.isfile(link) and open(link).read() == "mine",
              "a file at the link's path is not removed at exit")


CASES = [
    ("an unknown rate or an unusable memory file is refused", refusals),
    ("every rate of the link is taken", every_rate_taken),
    ("the radio replaces only a stale link and removes only its own", link_path_kept),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
