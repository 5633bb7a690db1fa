#!/usr/bin/env python3
"""The line trace of the full-screen program and the history its exit save keeps: a
receive traced into ZQ5270_TRACE, the memory it replaced kept in .history/DEFAULT/, and
the companion bringing it back."""
import os
import subprocess
import sys

import tmuxlib as t
from tmuxlib import check, dat


def traced_receive_keeps_the_old_memory(r):
    s = r.session("trace")
    try:
        old = dat.sample_image(radio=False).bytes()
        s.write("DEFAULT.DAT", old)
        radio = s.start_radio(dat.sample_image(radio=True))
        trace = os.path.join(s.dir, "trace.txt")
        s.start(com1=radio.link, env={"ZQ5270_TRACE": trace})
        t.wait_main_screen(s)
        s.keys("F3")
        s.wait_row(12, r"REPEATER OUT", timeout=60)
        s.escape()
        check(s.wait_exit() == 0, "exit status: %s" % s.stderr())

        lines = open(trace).read().splitlines()
        check(lines[0].startswith("link ") and " 1200 baud 8N1" in lines[0],
              "trace header: %r" % lines[0])
        check(lines[-1].endswith(" ms  closed"), "last trace line: %r" % lines[-1])
        answers = [l for l in lines if "radio->PC  answer" in l]
        check(len(answers) == 111, "%d answers traced" % len(answers))
        check(any("PC->radio  sent    DD AA EE" in l for l in lines), "no request for 0xAA")

        folder = s.path(".history/DEFAULT")
        versions = sorted(n for n in os.listdir(folder) if n.endswith(".DAT")) \
            if os.path.isdir(folder) else []
        check(len(versions) == 1, "versions kept: %r" % versions)
        check(open(os.path.join(folder, versions[0]), "rb").read() == old,
              "the version is not the memory the receive replaced")

        cli = os.path.join(r.args.build, "zq5270-cli")
        env = dict(os.environ, ZQ5270_DIR=s.data)
        # Beside the version, what replaced it: the program's receive.
        res = subprocess.run([cli, "history", "DEFAULT"], env=env, capture_output=True, text=True)
        check(res.stdout.splitlines()[1].endswith("  F3 receive"), "history: %r" % res.stdout)
        res = subprocess.run([cli, "restore", "DEFAULT", "1"], env=env, capture_output=True)
        check(res.returncode == 0, "restore: %r" % res.stderr)
        check(s.read("DEFAULT.DAT") == old, "restore did not bring the old memory back")
    finally:
        s.close()


CASES = [("a traced receive, the replaced memory kept and restored",
          traced_receive_keeps_the_old_memory)]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
